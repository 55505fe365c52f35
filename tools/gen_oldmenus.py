#!/usr/bin/env python3
"""Generates the scene "OldMenus": the game's older menu screens, which no other screen opens.

    python3 tools/gen_oldmenus.py            # writes assets/scenes/OldMenus.json
    python3 tools/gen_oldmenus.py --check    # only checks the file already written

`build/bin/game --scene OldMenus` opens it. It holds the older home screen with its own coin balance, the
settings box (control scheme, sound and music switches, the store page), the earn-coins box whose three links
pay once, the info box with the privacy policy, the exit dialog with a random picture, the start splash shown
once a run, a billboard ad slot tapped through the backdrop camera, and the loading screen with tips that
takes the player back to the game's home menu. The object, UI and checking helpers are scenekit.py's.
Output is deterministic. Standard library only.
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from play2_grid import ROAD_COLOR  # noqa: E402
from scenekit import (ASSETS, Scene, box, call, canvas, check_scene, dump, mesh, music_object, obj,  # noqa: E402
                      prefab_names, ref, report, ui_image, ui_rect, ui_text, write)
SCENE = "OldMenus"

BG = (0.05, 0.08, 0.15, 0.8)
BOX = (0.1, 0.13, 0.22, 0.98)
DIM = (0, 0, 0, 0.65)
BUTTON = (0.2, 0.45, 0.85, 1)
GREEN = (0.2, 0.62, 0.3, 1)
RED = (0.8, 0.22, 0.2, 1)
GOLD = (1, 0.8, 0.2, 1)
WHITE = (1, 1, 1, 1)
LIGHT = (0.82, 0.85, 0.9, 1)

TIPS = [
    "Back to the main menu...",
    "Tip: the classic menu keeps coins of its own.",
    "Tip: pick arrows or the steering wheel in the settings.",
    "Tip: every link in Earn Coins pays once.",
]

# Off-screen below the canvas until its tweener slides it up.
HIDDEN_Y = -1200


class OldUi:
    def __init__(self):
        self.sc = Scene()
        self.ref = {}

    def id(self, key):
        if key not in self.ref:
            self.ref[key] = self.sc.ids()
        return self.ref[key]

    def label(self, name, text, anchor, pos, size, font, key=None, color=WHITE):
        t = ui_text(text, font)
        t["color"] = list(color)
        return obj(name, self.id(key) if key else None, comps=[ui_rect(anchor, pos, size), dict(t, **(
            {"id": self.id(key + ".text")} if key else {}))])

    def button(self, name, target, handler, anchor, pos, text, size=(380, 110), color=BUTTON, sprite="Button",
               key=None, arg=None, font=40):
        calls = [call(target, handler, arg)] if handler else []
        return obj(name, self.id(key) if key else None, comps=[
            ui_rect(anchor, pos, size), ui_image(color if sprite == "Button" else WHITE, sprite),
            {"type": "Button", "onClick": calls}],
            children=[obj("Label", comps=[ui_rect(stretch=True), ui_text(text, font)])])

    def sliding_box(self, name, key, children):
        """A dialog below the screen; its TweenPosition brings it to the middle and back."""
        return obj(name, self.id(key), comps=[
            ui_rect((0.5, 0.5), (0, HIDDEN_Y), (1100, 760)), ui_image(BOX),
            {"type": "TweenPosition", "from": [0, HIDDEN_Y, 0], "to": [0, 0, 0], "duration": 0.35,
             "enabled": False}], children=children)

    def backdrop(self, name, key):
        """Shown while a box is open: dims the screen and catches the taps meant for what lies under it."""
        return obj(name, self.id(key), active=False, comps=[ui_rect(stretch=True), ui_image(DIM)])


def build_scene():
    ui = OldUi()
    R = ui.id
    setting, controller, earn, exit_, info, splash, loader = (R(k) for k in (
        "SettingScript", "UiControllerScript", "earnCoin", "ExitControl", "InfoScript", "StartPromp", "LoadingTips"))
    b = ui.button

    # -------- the home screen
    coins = obj("Coins", comps=[ui_rect((0, 1), (210, -80), (320, 90)), ui_image(DIM)], children=[
        obj("Icon", comps=[ui_rect((0, 0.5), (45, 0), (60, 60)), ui_image(GOLD, "Coin", raycastTarget=False)]),
        ui.label("Value", "500", (0.5, 0.5), (35, 0), (220, 80), 44, "coinlebel")])
    home_screen = obj("HomeScreen", comps=[ui_rect(stretch=True)], children=[
        ui.label("Title", "Classic Menu", (0.5, 1), (0, -110), (760, 140), 90),
        coins,
        b("Play", controller, "PLAY", (0.5, 0.5), (0, 170), "Play", size=(460, 140), color=GREEN, font=56),
        b("Settings", setting, "Setting", (0.5, 0.5), (-630, -60), "Settings"),
        b("EarnCoins", earn, "EarnCoin", (0.5, 0.5), (-210, -60), "Earn Coins"),
        b("Info", info, "Info", (0.5, 0.5), (210, -60), "Info"),
        b("MoreGames", controller, "moregames", (0.5, 0.5), (630, -60), "More Games"),
        b("Home", loader, "SetActive", (0, 0), (220, 90), "Main Menu", size=(340, 110), arg=True),
        b("Privacy", info, "privacypolicy", (0.5, 0), (0, 90), "Privacy Policy", size=(380, 100), key="privacy",
          font=34),
        b("Exit", exit_, "exit", (1, 0), (-180, 90), "Exit", size=(260, 110), color=RED),
    ])

    # -------- the start splash: a card beside the menu, so the menu stays usable while it shows
    splash_card = obj("Splash", R("splashScreen"), comps=[
        ui_rect((0, 0.5), (330, 230), (560, 250)), ui_image((0.12, 0.2, 0.38, 0.97))], children=[
        ui.label("Text", "Try the off-road missions too!", (0.5, 1), (0, -60), (520, 80), 34),
        b("Nothanks", splash, "Nothanks", (0.5, 0), (-130, 60), "No thanks", size=(230, 80), font=32,
          color=(0.35, 0.38, 0.45, 1)),
        b("Yes_sure", splash, "Yes_sure", (0.5, 0), (130, 60), "Yes, sure", size=(230, 80), font=32, color=GREEN)])

    # A sponsored slot of the UI: dark until a slot texture arrives, which no ad network here sends.
    ui_slot = obj("SponsoredSlot", comps=[
        ui_rect((1, 0.5), (-330, 230), (400, 200)), ui_image(WHITE, enabled=False),
        {"type": "Button", "interactable": False, "onClick": []},
        {"type": "RegisterMyGameObj", "defaultTexture": "", "unitId": "classic_menu_slot"}])

    # -------- the settings box
    def switch(name, key, handler, pos, text, sprite):
        return b(name, setting, handler, (0.5, 0.5), pos, text, size=(300, 110), sprite=sprite, key=key)

    settings = [
        ui.backdrop("SettingsBackground", "settings.bluebg"),
        ui.sliding_box("SettingsBox", "settings.box", [
            ui.label("Title", "Settings", (0.5, 1), (0, -70), (800, 100), 64),
            ui.label("ControlsLabel", "Controls", (0.5, 0.5), (-330, 160), (300, 70), 40, color=LIGHT),
            switch("Arrows", "arrowButton", "ArrowSelection", (0, 160), "Arrows", "button_select"),
            switch("Steering", "Steer", "SteeringSelection", (330, 160), "Steering", "steering_unselect"),
            ui.label("SoundLabel", "Audio", (0.5, 0.5), (-330, 20), (300, 70), 40, color=LIGHT),
            switch("SoundSwitch", "Soundon_off", "SoundControl", (0, 20), "Sound", "on"),
            switch("MusicSwitch", "musicon_off", "music", (330, 20), "Music", "on"),
            b("Share", setting, "Share", (0.5, 0.5), (0, -150), "Rate us on the store", size=(520, 110)),
            b("Back", setting, "Back", (0.5, 0), (0, 90), "Back", size=(300, 100), color=RED),
        ]),
    ]

    # -------- the earn-coins box
    def link(name, handler, pos, text):
        return b(name, earn, handler, (0.5, 0.5), pos, text, size=(760, 110), color=GREEN)

    earn_box = [
        ui.backdrop("EarnBackground", "earn.EArnObject"),
        ui.sliding_box("EarnBox", "earn.EarnCoinBox", [
            ui.label("Title", "Earn Coins", (0.5, 1), (0, -70), (800, 100), 64),
            link("GameDownload", "GameDownLOadCoin", (0, 150), "Get our off-road game  +5000"),
            link("Youtube", "youtube", (0, 20), "Subscribe on YouTube  +1000"),
            link("Facebook", "FbookCoin", (0, -110), "Like us on Facebook  +1000"),
            ui.label("Note", "Each link pays once.", (0.5, 0.5), (0, -210), (760, 60), 32, color=LIGHT),
            b("Close", earn, "Cross", (0.5, 0), (0, 90), "Close", size=(300, 100), color=RED),
        ]),
    ]

    # -------- the info box
    info_box = [
        ui.backdrop("InfoBackground", "info.bluebg"),
        ui.sliding_box("InfoBox", "info.box", [
            ui.label("Title", "About", (0.5, 1), (0, -70), (800, 100), 64),
            ui.label("Text", "City Driving: the classic menu.", (0.5, 0.5), (0, 150), (960, 70), 40),
            ui.label("Version", "Drive, earn coins and unlock new cars.", (0.5, 0.5), (0, 70), (960, 70), 36,
                     color=LIGHT),
            b("PrivacyPolicy", info, "privacypolicy", (0.5, 0.5), (0, -90), "Privacy Policy", size=(460, 110)),
            b("Back", info, "Back", (0.5, 0), (0, 90), "Back", size=(300, 100), color=RED),
        ]),
    ]

    # -------- the exit dialog: the picture fills the screen, the question and its answers on a band below
    exit_box = obj("ExitBox", R("exitbox"), active=False, comps=[ui_rect(stretch=True), ui_image(WHITE, "1e")],
                   children=[obj("Band", comps=[ui_rect((0.5, 0), (0, 170), (1920, 340)), ui_image((0, 0, 0, 0.72))],
                                 children=[
        ui.label("Question", "Leaving so soon?", (0.5, 1), (0, -60), (1200, 90), 60),
        b("Yes", exit_, "yes", (0.5, 0), (-450, 100), "Yes, exit", size=(340, 110), color=RED),
        b("No", exit_, "No", (0.5, 0), (0, 100), "No, stay", size=(340, 110), color=GREEN),
        b("Download", exit_, "Download", (0.5, 0), (450, 100), "Our other game", size=(340, 110))])])

    # -------- the loading screen that leads back to the main menu
    loading = obj("Loading", R("LoadingMenuObj"), active=False, comps=[ui_rect(stretch=True),
                                                                        ui_image((0.04, 0.06, 0.12, 1))], children=[
        ui.label("Title", "Loading", (0.5, 0.5), (0, 140), (1000, 120), 80),
        obj("Bar", comps=[ui_rect((0.5, 0.5), (0, -20), (1000, 44)), ui_image((0.2, 0.22, 0.3, 1))], children=[
            obj("Fill", R("fillImage"), comps=[ui_rect(stretch=True), dict(
                ui_image((0.2, 0.75, 0.35, 1), imageType=3, fillMethod=0, fillAmount=0, raycastTarget=False),
                id=R("fillImage.image"))])]),
        ui.label("Tip", TIPS[0], (0.5, 0.5), (0, -130), (1600, 80), 40, "loadingrandomTXT", color=LIGHT)])

    screens = canvas("Canvas", [obj("Background", comps=[ui_rect(stretch=True), ui_image(BG)]), home_screen,
                                splash_card, ui_slot] + settings + earn_box + info_box + [exit_box, loading],
                     match_mode=1)

    # -------- the screens' components
    scripts = [
        obj("SettingScript", setting, comps=[{
            "type": "SettingScript", "box": ref(R("settings.box")), "bluebg": ref(R("settings.bluebg")),
            "Steer": ref(R("Steer")), "arrowButton": ref(R("arrowButton")), "Soundon_off": ref(R("Soundon_off")),
            "musicon_off": ref(R("musicon_off"))}]),
        obj("UiControllerScript", controller, comps=[
            {"type": "UiControllerScript", "coinlebel": ref(R("coinlebel.text"))}]),
        obj("earnCoin", earn, comps=[{
            "type": "earnCoin", "EarnCoinBox": ref(R("earn.EarnCoinBox")), "EArnObject": ref(R("earn.EArnObject")),
            "privacy": ref(R("privacy"))}]),
        obj("ExitControl", exit_, comps=[{"type": "ExitControl", "exitbox": ref(R("exitbox"))}]),
        obj("InfoScript", info, comps=[{"type": "InfoScript", "box": ref(R("info.box")),
                                        "bluebg": ref(R("info.bluebg"))}]),
        obj("StartPromp", splash, comps=[{"type": "StartPromp", "splashScreen": ref(R("splashScreen"))}]),
        obj("LoadingTips", loader, active=False, comps=[{
            "type": "LoadingTips", "LoadingMenuObj": ref(R("LoadingMenuObj")), "fillImage": ref(R("fillImage.image")),
            "loadingrandomTXT": ref(R("loadingrandomTXT.text")), "randomtxtvales": TIPS}]),
    ]

    # -------- the backdrop: a street corner with a billboard ad slot, tapped through the camera's ray
    slot = R("billboard.slot")
    backdrop = obj("Backdrop", children=[
        obj("AdCamera", pos=(0, 2, -9), rot=(8, 0, 0), comps=[
            {"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.3, "farClipPlane": 120},
            {"type": "AudioListener"},
            {"type": "AdSlot3dClickSR", "inGameAdsObjad": ref(slot)}]),
        obj("Street", pos=(0, -0.25, 10), comps=[mesh((40, 0.5, 40), ROAD_COLOR)]),
        obj("ad", pos=(7, 3.2, 8), comps=[
            mesh((4, 2.2, 0.2), (1, 0.92, 0.55, 1)), box((4, 2.2, 0.2)),
            {"type": "RegisterMy3DGameObj", "id": slot, "defaultTexture": "", "unitId": "classic_menu_billboard"}]),
        obj("Post", pos=(7, 1, 8.2), comps=[mesh((0.3, 2, 0.3), (0.3, 0.3, 0.32, 1))]),
    ])

    # The music comes first: the settings box looks its source up when it is created.
    return {"objects": [music_object(), backdrop, screens] + scripts}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", default=ASSETS, help="assets folder to write into")
    ap.add_argument("--check", action="store_true", help="only check the written file")
    args = ap.parse_args()

    scene_path = os.path.join(args.assets, "scenes", SCENE + ".json")
    text = dump(build_scene())
    if not args.check:
        write(scene_path, text)
    problems = check_scene(scene_path, prefab_names(args.assets), text, "gen_oldmenus.py")
    try:
        with open(os.path.join(args.assets, "scenes", "build.json"), encoding="utf-8") as f:
            if SCENE not in json.load(f):
                problems.append("the build list assets/scenes/build.json lacks \"%s\"" % SCENE)
    except (OSError, ValueError) as e:
        problems.append("assets/scenes/build.json: %s" % e)
    return report(problems, lambda: "%s.json %d bytes, checks passed" % (SCENE, os.path.getsize(scene_path)))


if __name__ == "__main__":
    sys.exit(main())
