#!/usr/bin/env python3
"""Generates the home menu scene "Home".

    python3 tools/gen_home.py            # writes assets/scenes/Home.json
    python3 tools/gen_home.py --check    # only checks the file already written

The scene is the hub between the loading scene and the play scenes: the home panel with its mode
tiles, the career, free-mode and dinosaur panels, the city garage with its display cars, upgrade
ladder, paint and customisation, the career level page, and the side panels (info, coin store,
settings, exit dialog, consent). Every button is bound to the handler its component registers.
The object, UI and checking helpers are scenekit.py's. Output is deterministic: same tree in, same
bytes out. Standard library only.
"""
import argparse
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import play2_native  # noqa: E402
from scenekit import (ASSETS, Scene, Ui, call, canvas, check_scene, drawn_parts, dump, look_at, mesh,  # noqa: E402
                      music_object, obj, prefab_names, ref, report, shared_objects, ui_image, ui_rect, ui_text,
                      write)

# ---------------------------------------------------------------- game data shown by the scene

CAR_NAMES = ["Rover", "Swift", "Cruiser", "Falcon", "Titan", "Blaze"]
CAR_PRICES = [0, 15000, 30000, 50000, 100000, 150000]
# The paint buttons "0".."13", by button number.
PAINTS = [(0.85, 0.1, 0.1, 1), (0.95, 0.45, 0.1, 1), (0.95, 0.8, 0.15, 1), (0.3, 0.7, 0.2, 1),
          (0.1, 0.45, 0.2, 1), (0.15, 0.7, 0.75, 1), (0.15, 0.35, 0.85, 1), (0.1, 0.15, 0.45, 1),
          (0.5, 0.25, 0.7, 1), (0.9, 0.45, 0.65, 1), (0.95, 0.95, 0.95, 1), (0.6, 0.6, 0.62, 1),
          (0.2, 0.2, 0.22, 1), (0.45, 0.3, 0.15, 1)]
# The start fill of each ladder bar: the first step's threshold, so all three steps are for sale.
LADDER_START = [(0.5, 0.2, 0.4), (0.5, 0.3, 0.42), (0.5, 0.3, 0.42), (0.5, 0.3, 0.42), (0.64, 0.4, 0.5),
                (0.6, 0.45, 0.5)]
STATS = ("Acceleration", "Brake", "Torque")
STEP_HANDLERS = [("BUS%d_Acceleration" % n, "BUS%d_BRAKES" % n, "BUS%d_TOURQUE" % n) for n in range(1, 6)] + [
    ("BUS6_Acceleration", "Bus6_BRAKES", "Bus6_TOURQUE")]
LEVELS = 10

# Colours of the menu.
PANEL = (0.04, 0.06, 0.12, 0.82)
BAR = (0.02, 0.03, 0.08, 0.9)
BUTTON = (0.2, 0.45, 0.85, 1)
TILE = (0.12, 0.2, 0.4, 1)
GOLD = (1, 0.8, 0.2, 1)
DARK = (0, 0, 0, 0.6)
WHITE = (1, 1, 1, 1)  # pictures drawn in their own colours


def ladder_names(slot):
    """The garage fields of one slot's three rows: (bar, price label) per stat, as GarageTools names them."""
    if slot == 1:
        return [("Bus1_AccelationFill_Bar", "AccelationValue"), ("BrakeFill_Bar", "BrakeFillValue"),
                ("Bus1_TourqueFill_Bar", "Bus1_TourqueFillValue")]
    return [("Bus%d_AccelationFill_Bar" % slot, "Bus%d_AccelationValue" % slot),
            ("Bus%d_BrakeFill_Bar" % slot, "Bus%d_BrakeFillValue" % slot),
            ("Bus%d_TourqueFill_Bar" % slot, "Bus%d_TourqueFillValue" % slot)]


# ---------------------------------------------------------------- builders


class HomeUi(Ui):
    """The kit's UI builder with ids made on first use, so a field may name an object built later."""

    def id(self, key):
        if key not in self.ref:
            self.ref[key] = self.sc.ids()
        return self.ref[key]

    def box(self, name, anchor, pos, size, children=(), key=None, active=None, color=DARK, sprite=None,
            blocks=True):
        """A rectangle with a picture; unless told otherwise it catches taps, so a prompt covers what lies under it."""
        return obj(name, self.id(key) if key else None, active=active,
                   comps=[ui_rect(anchor, pos, size), ui_image(color, sprite, raycastTarget=blocks)],
                   children=list(children))

    def group(self, name, children, key=None, active=None):
        """A full-size holder without a picture: it only switches its children on and off together."""
        return obj(name, self.id(key) if key else None, active=active, comps=[ui_rect(stretch=True)],
                   children=list(children))

    def text(self, name, text, anchor, pos, size=(400, 70), font=40, key=None):
        return obj(name, self.id(key) if key else None, comps=[ui_rect(anchor, pos, size), ui_text(text, font)])

    def title(self, text, y=-150):
        # Below the banner, which takes the middle of the top edge; a panel with a row of tabs there keeps
        # its title above them.
        return self.text("Title", text, (0.5, 1), (0, y), (900, 100), 64)

    def coins(self, key, anchor=(1, 1), pos=(-200, -70)):
        return self.box("Coins", anchor, pos, (300, 80), [
            obj("Icon", comps=[ui_rect((0, 0.5), (40, 0), (56, 56)), ui_image(GOLD, "Coin", raycastTarget=False)]),
            self.text("Value", "0", (0.5, 0.5), (30, 0), (220, 70), 40, key)])

    def back(self, handler, target=None, arg=None, component=None):
        return self.button("Back", handler, (0, 1), (120, -70), "Back", size=(180, 90), target=target, arg=arg,
                           component=component)

    def tab(self, name, handler, pos, label, key, target, interactable=True, active=None):
        """A customisation tab: the Image is the field the garage gives the selected or idle sprite."""
        button = {"type": "Button", "onClick": [call(target, handler)] if handler else []}
        if not interactable:
            button["interactable"] = False
        return obj(name, active=active, comps=[ui_rect((0.5, 1), pos, (240, 80)),
                                ui_image(WHITE, "TabWhite", cid=self.id(key)), button],
                   children=[obj("Label", comps=[ui_rect(stretch=True), ui_text(label, 30)])])

    def slider(self, name, label, pos, lo, hi, value, handler, target):
        sid = self.sc.ids()
        return obj(name, sid, comps=[
            ui_rect((0.5, 0.5), pos, (520, 50)), ui_image((0.25, 0.25, 0.3, 1)),
            {"type": "Slider", "minValue": lo, "maxValue": hi, "value": value,
             "onValueChanged": [call(target, handler, ref(sid), "VehicleCustomization")]}],
            children=[obj("Label", comps=[ui_rect((0.5, 0.5), (0, 55), (520, 50)), ui_text(label, 30)])])


def ladder_slots(ui, target, component, button_color, pictures=None):
    """The upgrade ladder of each of the six garage slots: a row per stat with its bar, its upgrade button (calling
    the step handler on `target`'s `component`) and the next step's price, as GarageTools names them; under the
    rows, the side view of the slot's vehicle (`pictures`, a sprite a slot)."""
    def row(slot, k, y):
        bar_key, price_key = ladder_names(slot)[k]
        handler = STEP_HANDLERS[slot - 1][k]
        return obj(STATS[k], comps=[ui_rect((0.5, 0.5), (0, y), (1500, 110))], children=[
            ui.text("Name", STATS[k], (0.5, 0.5), (-560, 0), (300, 80), 40),
            ui.box("Bar", (0.5, 0.5), (-140, 0), (500, 44), [
                obj("Fill", comps=[ui_rect(stretch=True), ui_image(
                    (0.2, 0.85, 0.3, 1), cid=ui.id(bar_key), imageType=3, fillMethod=0,
                    fillAmount=LADDER_START[slot - 1][k], raycastTarget=False)])], color=(0.15, 0.15, 0.18, 1),
                   blocks=False),
            obj("Upgrade", comps=[ui_rect((0.5, 0.5), (290, 0), (240, 90)), ui_image(button_color, "UpgradeButton"),
                                  {"type": "Button", "onClick": [call(target, handler, component=component)]}],
                children=[ui.text("Label", "500", (0.5, 0.5), (0, 0), (240, 90), 40, key=price_key)]),
            ui.text("Next", "Next step", (0.5, 0.5), (580, 0), (300, 70), 32, key=price_key + "_nextupdate"),
        ])

    def picture_of(slot):
        if not pictures:
            return []
        return [obj("Picture", comps=[ui_rect((0.5, 0.5), (0, -350), (440, 220)),
                                      ui_image((1, 1, 1, 1), pictures[slot - 1], raycastTarget=False)])]

    return [ui.group("Slot%d" % s, [row(s, k, 150 - 150 * k) for k in range(3)] + picture_of(s), key="slot%d" % s,
                     active=False)
            for s in range(1, 7)]


def picture(button, sprite, color=(0.2, 0.45, 0.85, 1)):
    """A button drawn as an icon instead of a labelled face."""
    image = next(c for c in button["components"] if c["type"] == "Image")
    image.update(color=list(color), sprite=sprite)
    return button


def display_car(assets, k, oid):
    """A garage display car: what the city car prefab draws, without its body, wheels and drive rules.

    A driven car would settle under gravity and, when it starts, switch every audio source of the
    scene by the car-sound setting, the menu music included."""
    with open(os.path.join(assets, "prefabs", "CityCar%d.json" % k), encoding="utf-8") as f:
        car = drawn_parts(json.load(f)["objects"][0])
    car = car or {"name": "CityCar%d" % k}
    car["id"] = oid
    car["active"] = False
    car["position"] = [0.0, 0.05, 0.0]  # shown 0.05 lower, with the tyres on the floor
    car["rotation"] = [0.0, 125.0, 0.0]
    return car


def frame(name, color, sprite, active=None, width=8):
    """A border drawn as four bars, so it frames its parent without covering it."""
    bars = [("Top", (0, 1), (1, 1), (0, -width / 2), (0, width)), ("Bottom", (0, 0), (1, 0), (0, width / 2), (0, width)),
            ("Left", (0, 0), (0, 1), (width / 2, 0), (width, 0)), ("Right", (1, 0), (1, 1), (-width / 2, 0), (width, 0))]
    return obj(name, active=active, comps=[ui_rect(stretch=True)], children=[
        obj(n, comps=[{"type": "RectTransform", "anchorMin": list(lo), "anchorMax": list(hi),
                       "anchoredPosition": list(p), "sizeDelta": list(sz)},
                      ui_image(color, sprite, raycastTarget=False)]) for n, lo, hi, p, sz in bars])


def level_button(ui, page, mode, i):
    """A level button as LevelSelect dresses it: twelve children addressed by index, then the best time.

    0 done tick (earlier levels), 1 the number, 2 lock, 3-5 star slots, 6-8 stars, 9 locked shade,
    10 plain frame (earlier levels), 11 the newest level's frame; the scene shows the locked look."""
    def deco(name, pos, size, color, sprite, active):
        return obj(name, active=active, comps=[ui_rect((0.5, 0.5), pos, size),
                                                ui_image(color, sprite, raycastTarget=False)])

    stars = [(-70 + 70 * k, -35) for k in range(3)]
    children = [
        deco("Done", (95, 70), (50, 50), (0.2, 0.9, 0.3, 1), "Tick", False),
        obj("Label", comps=[ui_rect((0.5, 0.5), (0, 30), (200, 90)), ui_text(str(i + 1), 64)]),
        # Under the number, where the stars go once the level is open, so a locked level still says which it is.
        deco("Lock", (0, -30), (52, 60), (0.75, 0.75, 0.78, 1), "Lock", True),
    ]
    children += [deco("StarSlot%d" % k, p, (60, 60), (0.3, 0.3, 0.3, 1), "StarEmpty", False)
                 for k, p in enumerate(stars)]
    children += [deco("Star%d" % k, p, (60, 60), (1, 0.85, 0.1, 1), "Star", False) for k, p in enumerate(stars)]
    children += [
        obj("Shade", comps=[ui_rect(stretch=True), ui_image((0, 0, 0, 0.55), raycastTarget=False)]),
        frame("Frame", (0.75, 0.8, 0.9, 1), "LevelFrame", width=6),
        frame("NewFrame", GOLD, "LevelFrameNew", active=False, width=10),
        ui.text("BestTime", "00:00:00", (0.5, 0), (0, 28), (220, 44), 28, key="%sTime%d" % (mode, i)),
    ]
    col, row = i % 5, i // 5
    return obj("Level%d" % i, ui.id("%sLevel%d" % (mode, i)), comps=[
        ui_rect((0.5, 0.5), (-640 + 320 * col, 40 - 260 * row), (260, 220)), ui_image(TILE, "LevelButton"),
        {"type": "Button", "onClick": [call(page, "LoadLevel", i, "LevelSelect")]}], children=children)


def dino_level_page(ui, menu):
    """The dinosaur level page: ten buttons per mode, each with its children in the order the page marks them:
    0 the label, 1 the lock, 2 the locked shade, 3 the passed tick, 4 the current level's frame."""
    page = ui.id("DinoModeSelectLevelObj")

    def deco(name, pos, size, color, sprite, active=False):
        return obj(name, active=active, comps=[ui_rect((0.5, 0.5), pos, size),
                                                ui_image(color, sprite, raycastTarget=False)])

    # Each level's tile shows one of the species of its mode (the biters for Hunting), in turn.
    import gen_dino
    species = {"Friendly": [sp[0] for sp in gen_dino.SPECIES if not sp[1]],
               "Hunting": [sp[0] for sp in gen_dino.SPECIES if sp[1]]}

    def label(mode, i):
        """The level's caption, with its species' picture under it (a child, so the page's child order stays)."""
        text = ui.text("Label", "Level %d" % (i + 1), (0.5, 0.5), (-8, 68), (200, 60), 36)
        names = species[mode]
        text["children"] = [obj("Species", comps=[
            ui_rect((0.5, 0.5), (8, -92), (192, 120)),
            ui_image((1, 1, 1, 1), "creature_" + names[i % len(names)], raycastTarget=False)])]
        return text

    def buttons(mode):
        out = []
        for i in range(10):
            col, row = i % 5, i // 5
            out.append(obj("DinoLevel%d" % i, ui.id("Dino%sLevel%d" % (mode, i)), comps=[
                ui_rect((0.5, 0.5), (-640 + 320 * col, 60 - 260 * row), (260, 220)), ui_image(TILE, "LevelButton"),
                {"type": "Button", "onClick": [call(page, "LoadLevel", i, "LevelDinoSelect")]}], children=[
                label(mode, i),
                deco("Lock", (0, -30), (60, 70), (0.75, 0.75, 0.78, 1), "Lock"),
                obj("Shade", active=False, comps=[ui_rect(stretch=True), ui_image((0, 0, 0, 0.55), raycastTarget=False)]),
                deco("Passed", (102, 82), (44, 44), (0.2, 0.9, 0.3, 1), "Tick"),
                frame("Current", GOLD, "LevelFrameNew", active=False, width=10)]))
        return out

    friendly = ui.group("FriendlyLevels", buttons("Friendly"), key="DinoFriendlyLevelsContainer", active=False)
    hunting = ui.group("HuntingLevels", buttons("Hunting"), key="DinoHuntingLevelsContainer", active=False)
    gift = ui.box("GiftPopup", (0.5, 0.5), (0, 0), (900, 420), [
        ui.text("Text", "A gift of 500 coins before you play?", (0.5, 0.7), (0, 0), (800, 100), 44),
        ui.button("Yes", "Yes", (0.5, 0.3), (-200, 0), "Yes", target=page, component="LevelDinoSelect"),
        ui.button("No", "NO", (0.5, 0.3), (200, 0), "No", target=page, component="LevelDinoSelect")],
        key="DinoGiftPopup", active=False)
    panel = ui.panel("DinoLevelPage", "DinoModeSelectLevelObj", [
        ui.title("Dinosaur levels"), ui.coins("dinoLevelCoinText"), ui.back("SelectDinoLevelToGarage"),
        friendly, hunting, gift], color=PANEL)
    panel["components"].append({
        "type": "LevelDinoSelect",
        "DinoFriendlyLevels": [ref(ui.id("DinoFriendlyLevel%d" % i)) for i in range(10)],
        "DinoHuntingLevels": [ref(ui.id("DinoHuntingLevel%d" % i)) for i in range(10)],
        "DinoFriendlyLevelsContainer": ref(ui.id("DinoFriendlyLevelsContainer")),
        "DinoHuntingLevelsContainer": ref(ui.id("DinoHuntingLevelsContainer")),
        "GiftPopup": ref(ui.id("DinoGiftPopup")), "moneyText": ref(ui.id("dinoLevelCoinText")), "mainmenuSR": ref(menu)})
    return panel


def build_scene(assets=ASSETS):
    sc = Scene()
    ids = sc.ids
    menu = ids()
    ui = HomeUi(sc, menu)
    R = ui.id
    garage, paint_holder, customise, rewarded, music, page = (ids() for _ in range(6))
    button = ui.button

    # -------- home panel: coins, the mode tiles and their Next, side buttons
    tiles, highlights = [], []
    for k, (name, select, label) in enumerate((("Career", "SelectCareer", "Career"),
                                               ("FreeMode", "SelectFreemode", "Free Drive"),
                                               ("Random", "SelectRandom", "Random Dino"),
                                               ("Dino", "SelectDino", "Dinosaurs"))):
        pos = (-540 + 360 * k, 60)
        # Behind its tile and a little larger: a frame round the selected one.
        highlights.append(obj(name + "Highlight", R("highlight%d" % k), active=k == 0, comps=[
            ui_rect((0.5, 0.5), pos, (344, 344)), ui_image(GOLD, "ModeHighlight", raycastTarget=False)]))
        tiles.append(obj(name, comps=[
            ui_rect((0.5, 0.5), pos, (320, 320)), ui_image(WHITE, "Mode" + name),
            {"type": "Button", "onClick": [call(menu, select)]}], children=[
            obj("Label", comps=[ui_rect((0.5, 0), (0, 50), (300, 80)), ui_text(label, 40)])]))
    home = ui.panel("HomePanel", "MainMenuObj", [
        ui.text("Title", "City Driving", (0.5, 1), (0, -180), (1200, 140), 96),
        ui.coins("homeCoinText", (0, 1), (200, -70)),
        button("Store", "CashStoreShow", (0, 1), (470, -70), "+ Coins", size=(200, 80)),
        button("Settings", "SettingMenu", (1, 1), (-130, -70), "Settings", size=(220, 90)),
        button("Info", "InfoMenu", (1, 1), (-370, -70), "Info", size=(200, 90)),
        ui.group("Modes", highlights + tiles),
        button("Next", "OnClickButtonNext", (0.5, 0), (0, 170), "Play", size=(460, 130)),
        button("Facebook", "Facebook", (0, 0), (150, 80), "Facebook", size=(240, 90)),
        button("Youtube", "Youtube", (0, 0), (410, 80), "Youtube", size=(240, 90)),
        button("Exit", "ExitMenu", (1, 0), (-130, 80), "Exit", size=(200, 90)),
    ], color=(0.04, 0.06, 0.12, 0.9))
    modes = [{"mode": k, "highlightBG": ref(R("highlight%d" % k)), "onClickAction": [call(menu, h)]}
             for k, h in enumerate(("HometoCArrierMode", "HometoFreeMenu", "RandomDinoMode", "HomeToDinoMode"))]

    def entry(name, handler, pos, label, target=None, arg=None, component=None):
        return button(name, handler, (0.5, 0.5), pos, label, size=(400, 200), target=target, arg=arg,
                      component=component)

    # -------- career, free-mode and dinosaur panels
    career = ui.panel("CareerPanel", "CarrierMode", [
        ui.title("Career"), ui.coins("CoinValueforArrive"), ui.back("CArrierModetoHome"),
        entry("Arrival", "ArrivalModetoGarageMenu", (-470, 130), "Arrival"),
        entry("CheckPoint", "CheckPointModetoGarageMenu", (0, 130), "CheckPoint"),
        entry("OffRoad", "CarrierToOffRoadGarage", (470, 130), "Off-road"),
        entry("QuickPlay", "ModeSelection", (-235, -140), "Quick Parking", page, "Parking", "LevelSelect"),
        entry("FreeDrive", "ModeSelection", (235, -140), "Free Drive", page, "FreeMode", "LevelSelect"),
    ], color=PANEL)
    free = ui.panel("FreeModePanel", "ModeMenuObj", [
        ui.title("Free Drive"), ui.coins("CoinValueforFree"), ui.back("FreeModetoHomeMenu"),
        entry("City", "FreeModetoCityGarage", (-250, 0), "City"),
        entry("OffRoad", "FreeModetoOffroadGarage", (250, 0), "Off-road"),
    ], color=PANEL)
    dino = ui.panel("DinoPanel", "DinoMenuObj", [
        ui.title("Dinosaurs"), ui.coins("dinoModeCoinText"), ui.back("DinoModeToHome"),
        entry("Friendly", "DinoModeToGarage", (-470, 100), "Friendly", arg="Friendly"),
        entry("Hunting", "DinoModeToGarage", (0, 100), "Hunting", arg="Hunting"),
        entry("Random", "RandomDinoMode", (470, 100), "Random level"),
        entry("Tutorial", "CheckTutorial", (0, -170), "Tutorial"),
    ], color=PANEL)
    dino_levels = dino_level_page(ui, menu)

    # -------- city garage
    cs = garage

    slots = ladder_slots(ui, cs, "CarSelect", BUTTON, pictures=["side_CityCar%d" % k for k in range(6)])
    upgrade = ui.panel("UpgradePanel", "upgradepanel", [
        ui.title("Upgrade"), ui.coins("CoinValueupgrade"),
        button("Back", "BackfromupgradetoGarage", (0, 1), (120, -70), "Back", size=(180, 90), target=cs,
               component="CarSelect")] + slots, color=PANEL)

    sliders_susp = ui.group("SuspensionBar", [
        ui.slider("FrontTarget", "Front stiffness", (-600, 120), 0, 1, 0.5, "SetFrontSuspensionTargetsBySlider",
                  customise),
        ui.slider("RearTarget", "Rear stiffness", (600, 120), 0, 1, 0.5, "SetRearSuspensionTargetsBySlider", customise),
        ui.slider("FrontDistance", "Front height", (-600, -60), 0, 0.5, 0.3, "SetFrontSuspensionDistancesBySlider",
                  customise),
        ui.slider("RearDistance", "Rear height", (600, -60), 0, 0.5, 0.3, "SetRearSuspensionDistancesBySlider",
                  customise),
        button("AllStiff", "SetAllSuspensionTargetsByButton", (0.5, 0.5), (0, -290), "All: medium", size=(320, 90),
               target=customise, arg=0.5, component="VehicleCustomization"),
    ], key="suspensionbar", active=False)
    sliders_camber = ui.group("CamberBar", [
        ui.slider("FrontCamber", "Front camber", (-600, 60), -10, 10, 0, "SetFrontCambersBySlider", customise),
        ui.slider("RearCamber", "Rear camber", (600, 60), -10, 10, 0, "SetRearCambersBySlider", customise),
    ], key="camberbar", active=False)
    custom = ui.panel("CustomisePanel", "custmisepanel", [
        ui.title("Customise", y=-70),
        button("Back", "BacktoCustmiseWithoutApply", (0, 1), (120, -70), "Back", size=(180, 90), target=cs,
               component="CarSelect"),
        # The window paint and number plate tabs open nothing in the city garage, so they are not shown.
        ui.group("Tabs", [
            ui.tab("BodyPaint", "BodyPaint", (-300, -190), "Paint", "bodypaintbutton", cs),
            ui.tab("WindowPaint", None, (-270, -190), "Windows", "windowpaintbutton", cs, interactable=False,
                   active=False),
            ui.tab("Suspension", "Suspension", (0, -190), "Suspension", "suspensionbutton", cs),
            ui.tab("Camber", "Camber", (300, -190), "Camber", "camberbutton", cs),
            ui.tab("Numberplate", "Numberplate", (540, -190), "Plate", "numberplatebutton", cs, active=False)]),
        sliders_susp, sliders_camber,
    ], color=(0.04, 0.06, 0.12, 0.4))
    apply_button = button("Apply", "Apply", (0.5, 0), (0, 110), "Apply", key="ApplyButton", size=(360, 110),
                          target=cs, component="CarSelect", active=False)

    paint_buttons = []
    for k, colour in enumerate(PAINTS):
        pid = R("paint%d" % k)  # each paint button recolours through its own component
        paint_buttons.append(obj(str(k), pid, comps=[
            ui_rect((0.5, 0.5), (-50 + 100 * (k % 2), 240 - 80 * (k // 2)), (72, 72)), ui_image(colour, "Paint"),
            {"type": "Button", "onClick": [call(pid, "changeCol", component="ChangeMaterials")]},
            {"type": "ChangeMaterials", "materials": ["CityCarBody%d" % c for c in range(len(CAR_NAMES))],
             "newcolor": [list(c) for c in PAINTS]}],
            children=[obj("Label", comps=[ui_rect(stretch=True), ui_text("", 24)])]))
    # Left of the car, clear of the browse arrow, the coins and the bottom bar's buttons.
    color_panel = ui.box("ColorPanel", (0, 0.5), (400, 20), (230, 600), paint_buttons, key="colorpanel",
                         active=False, color=BAR)

    prompt = ui.box("NotEnoughCoins", (0.5, 0.5), (0, 0), (1000, 500), [
        ui.text("Text", "Not enough coins for this car.", (0.5, 0.5), (0, 100), (900, 100), 48),
        button("GetCoins", "CashStoreShow", (0.5, 0.5), (-200, -120), "Get coins", size=(320, 100),
               extra_calls=[call(cs, "HidePrompt", component="CarSelect")]),
        button("Close", "HidePrompt", (0.5, 0.5), (200, -120), "Close", size=(320, 100), target=cs,
               component="CarSelect")], key="promptObj", active=False, color=(0.05, 0.05, 0.1, 0.95))

    def buy(name, key):
        return button(name, "BuyCar", (0.5, 0.5), (0, -20), "Buy", key=key, size=(360, 110), target=cs,
                      component="CarSelect", active=False)

    garage_panel = ui.panel("GaragePanel", "SelectionMenuObj", [
        ui.box("TopGarage", (0.5, 1), (0, -70), (1920, 140), [
            button("Back", "GarageSelectionBack", (0, 0.5), (120, 0), "Back", size=(180, 90)),
            ui.text("Title", "Garage", (0.5, 0.5), (0, 20), (600, 80), 56),
            ui.text("CarName", "", (0.5, 0.5), (0, -40), (600, 50), 36, key="playerName"),
            ui.text("BoughtName", "", (0.5, 0.5), (0, -40), (600, 50), 36, key="playerName2"),
            ui.coins("garageCoinText", (1, 0.5), (-200, 0))], key="TopGarage", color=BAR),
        picture(button("Prev", "PrevCar", (0, 0.5), (130, 0), "", key="prev", size=(160, 160), target=cs,
                       component="CarSelect"), "ArrowLeft"),
        picture(button("Next", "NextCar", (1, 0.5), (-130, 0), "", key="next", size=(160, 160), target=cs,
                       component="CarSelect"), "ArrowRight"),
        ui.box("Bottom", (0.5, 0), (0, 130), (1920, 260), [
            ui.text("OldPrice", "", (0.5, 0.5), (0, 108), (300, 40), 30, key="OldCarVlaue"),
            ui.text("Price", "", (0.5, 0.5), (0, 66), (300, 50), 40, key="CarValue"),
            button("Select", "SelectCar", (0.5, 0.5), (0, -20), "Select", key="Select", size=(360, 110), target=cs,
                   component="CarSelect"),
            buy("Buy", "Buy"), buy("Buy2ndLast", "Buy2ndLast"), buy("BuyLast", "BuyLast"),
            button("Upgrade", "Upgrade", (0.5, 0.5), (-560, -20), "Upgrade", size=(300, 110), target=cs,
                   component="CarSelect"),
            button("Customise", "Custmise", (0.5, 0.5), (560, -20), "Customise", size=(300, 110), target=cs,
                   component="CarSelect"),
            button("Paint", "CustomizationMenu", (0.5, 0.5), (830, -20), "Paint", size=(200, 110))],
            key="Bottom", color=BAR),
        ui.text("AllPower", "Upgrade and customise your car", (0.5, 0), (0, 300), (900, 60), 34,
                key="Allpowerprompt"),
        upgrade, custom, apply_button, color_panel, prompt,
    ], color=(0, 0, 0, 0))

    # -------- career level page
    def level_list(name, mode, key, stars_key, active_label):
        return ui.group(name, [
            ui.text("Stars", "0/30", (0.5, 1), (0, -250), (400, 70), 44, key=stars_key),
            ui.text("Caption", active_label, (0.5, 1), (-400, -250), (400, 70), 40)] +
            [level_button(ui, page, mode, i) for i in range(LEVELS)], key=key, active=False)

    def gift(name, key):
        return ui.box(name, (0.5, 0.5), (0, 0), (1100, 520), [
            ui.text("Text", "Watch a video for 500 coins before the level?", (0.5, 0.5), (0, 110), (1000, 120), 44),
            button("Yes", "buttonIndexShow", (0.5, 0.5), (-220, -130), "Yes", size=(320, 100), target=rewarded,
                   arg=8, component="RewardedAdController"),
            button("No", "NO", (0.5, 0.5), (220, -130), "No thanks", size=(320, 100), target=page,
                   component="LevelSelect")], key=key, active=False, color=(0.05, 0.05, 0.1, 0.95))

    def page_mode(name, handler, x, label, arg=None, target=page, component="LevelSelect"):
        return button(name, handler, (0.5, 1), (x, -170), label, size=(260, 80), target=target, arg=arg,
                      component=component)

    arrival = level_list("ArrivalLevels", "Arrival", "arrivalobj", "collectStarTxtAR", "Arrival")
    checkpoint = level_list("CheckPointLevels", "CheckPoint", "checkpointobj", "collectStarTxtCK", "CheckPoint")
    level_page = obj("LevelPage", page, active=False, comps=[
        ui_rect(stretch=True), ui_image((0.04, 0.06, 0.12, 0.95)),
        {"type": "LevelSelect",
         "ArrivalLevels": [ref(R("ArrivalLevel%d" % i)) for i in range(LEVELS)],
         "CkPointLevels": [ref(R("CheckPointLevel%d" % i)) for i in range(LEVELS)],
         "ArrivalbestTime": [ref(R("ArrivalTime%d" % i)) for i in range(LEVELS)],
         "CkPointTime": [ref(R("CheckPointTime%d" % i)) for i in range(LEVELS)],
         "ArrivalLevel": ref(R("arrivalobj")), "CheckPointLevel": ref(R("checkpointobj")),
         "mainmenuSR": ref(menu),
         "GiftPromptArriveMode": ref(R("GiftPromptArriveMode")),
         "GiftPromptCheckpointMode": ref(R("GiftPromptCheckpointMode"))}], children=[
        ui.title("Select level", y=-70), ui.coins("missionCoinText"), ui.back("LeveltoSelMenu"),
        page_mode("Arrival", "ModeSelection", -750, "Arrival", "Arrival"),
        page_mode("CheckPoint", "ModeSelection", -450, "CheckPoint", "CheckPoint"),
        page_mode("QuickPlay", "ModeSelection", -150, "Quick Parking", "Parking"),
        page_mode("FreeDrive", "ModeSelection", 150, "Free Drive", "FreeMode"),
        page_mode("OffRoad", "LeveltoMountainDrive", 450, "Off-road", target=menu, component=None),
        page_mode("Gift", "Gift", 750, "Gift"),
        arrival, checkpoint,
        gift("GiftPromptArrive", "GiftPromptArriveMode"), gift("GiftPromptCheckPoint", "GiftPromptCheckpointMode")])

    # -------- side panels
    def setting(name, key, handler, pos, label, active=True):
        return button(name, handler, (0.5, 0.5), pos, label, key, size=(340, 100), active=active)

    def choice(name, key, handler, pos, label, chosen, active=True, mark=None):
        """One option of a setting, in the chosen or the idle look; a mark keeps the look by the stored value."""
        b = setting(name, key, handler, pos, label, active)
        image = next(c for c in b["components"] if c["type"] == "Image")
        image.update(color=[1, 1, 1, 1], sprite="ChoiceOn" if chosen else "ChoiceOff")
        if mark:
            b["components"].append({"type": "ChoiceMark", "key": mark[0], "value": mark[1]})
        return b

    settings = ui.panel("SettingsPanel", "SettingMenuObj", [
        ui.title("Settings"),
        ui.text("Sound", "Sound", (0.5, 0.5), (-560, 200), (300, 80), 44),
        setting("MusicON", "MusicON", "gameSoundToOFF", (-200, 200), "Music: on"),
        setting("MusicOFF", "MusicOFF", "gameSoundToON", (-200, 200), "Music: off", False),
        setting("VehicleON", "vehicleON", "vehicleSoundToOFF", (200, 200), "Car sound: on"),
        setting("VehicleOFF", "vehicleOFF", "vehicleSoundToON", (200, 200), "Car sound: off", False),
        ui.text("Steering", "Steering", (0.5, 0.5), (-560, 50), (300, 80), 44),
        choice("WheelSteerON", "wheelSteerON", "ControllMenu", (-200, 50), "Wheel", True, False),
        choice("WheelSteerOFF", "wheelSteerOFF", "ControllMenu", (-200, 50), "Wheel", False),
        choice("ArrowSteerON", "ArrowSteerON", "ControllMenu", (200, 50), "Arrows", True),
        choice("ArrowSteerOFF", "ArrowSteerOFF", "ControllMenu", (200, 50), "Arrows", False, False),
        ui.text("Vibration", "Vibration", (0.5, 0.5), (-560, -100), (300, 80), 44),
        choice("VibrationON", None, "VibrationToON", (-200, -100), "Vibrate", True, mark=("vibration", 0)),
        choice("VibrationOFF", None, "VibrationToOFF", (200, -100), "Don't vibrate", False, mark=("vibration", 1)),
        button("Close", "SettingMenu", (0.5, 0), (0, 140), "Close", size=(320, 100)),
    ], color=(0.04, 0.06, 0.12, 0.95))
    info = ui.panel("InfoPanel", "InfomenuObj", [
        ui.title("How to play"),
        ui.text("Text", "Career: reach the finish before the clock runs out, or pass every checkpoint in order. "
                "Earn coins and stars, buy and upgrade cars in the garage.", (0.5, 0.5), (0, 40), (1400, 300), 40),
        button("Close", "InfoMenu", (0.5, 0), (0, 140), "Close", size=(320, 100)),
    ], color=(0.04, 0.06, 0.12, 0.95))
    store = ui.panel("CashStorePanel", "CashStoreObj", [
        ui.title("Coin store"), ui.coins("cashStoreCoinText"),
        button("Free500", "buttonIndexShow", (0.5, 0.5), (-260, 0), "Video: +500", size=(440, 200), target=rewarded,
               arg=0, component="RewardedAdController"),
        button("Free1000", "buttonIndexShow", (0.5, 0.5), (260, 0), "Video: +1000", size=(440, 200),
               target=rewarded, arg=10, component="RewardedAdController"),
        button("Close", "CashStoreHide", (0.5, 0), (0, 140), "Close", size=(320, 100)),
    ], color=(0.04, 0.06, 0.12, 0.95))
    exit_dialog = ui.panel("ExitDialog", "ExitMenuObj", [
        obj("Picture", comps=[ui_rect((0.5, 0.5), (0, 120), (900, 400)),
                              ui_image(WHITE, "ExitPicture0", cid=R("exitBg"), raycastTarget=False)]),
        ui.text("Text", "Leave the game?", (0.5, 0.5), (0, -150), (900, 90), 56),
        button("Yes", "quietgame", (0.5, 0.5), (-220, -300), "Quit", size=(320, 100)),
        button("No", "cancelMenu", (0.5, 0.5), (220, -300), "Stay", size=(320, 100)),
    ], color=(0.04, 0.06, 0.12, 0.95))
    consent = ui.panel("ConsentPanel", "gdprObj", [
        ui.title("Your privacy"),
        ui.text("Text", "We use your data to show ads and improve the game.", (0.5, 0.5), (0, 60), (1400, 200), 44),
        button("Accept", "SetActive", (0.5, 0), (0, 160), "OK", size=(320, 100), target=R("gdprObj"), arg=False),
    ], color=(0.04, 0.06, 0.12, 0.97))
    more_coins = ui.box("MoreCoinsPrompt", (0.5, 0.5), (0, 0), (1000, 460), [
        ui.text("Text", "Get more coins in the coin store.", (0.5, 0.5), (0, 90), (900, 100), 48),
        button("Store", "CashStoreShow", (0.5, 0.5), (-200, -110), "Store", size=(320, 100)),
        button("Close", "SetActive", (0.5, 0.5), (200, -110), "Close", size=(320, 100), target=R("moreCoinEarnprompt"),
               arg=False)], key="moreCoinEarnprompt", active=False, color=(0.05, 0.05, 0.1, 0.95))
    no_ads = ui.text("NoAds", "No video available", (0.5, 0.5), (0, -400), (800, 80), 44, key="noAdstext")
    no_ads["active"] = False

    menus = canvas("Canvas", [home, career, free, dino, garage_panel, level_page, dino_levels, info, store, settings,
                              exit_dialog, consent, more_coins, no_ads], match_mode=1)

    # -------- the 3D garage: display cars on a floor, and its camera
    car_ids = [ids() for _ in CAR_NAMES]
    cars = [display_car(assets, k, cid) for k, cid in enumerate(car_ids)]
    eye = (4.2, 1.9, -5.6)
    garage_obj = obj("Garage", garage, comps=[
        {"type": "CarSelect", "cars": [ref(c) for c in car_ids], "ID": 0, "Values": CAR_PRICES, "Names": CAR_NAMES,
         "Buy": ref(R("Buy")), "Buy2ndLast": ref(R("Buy2ndLast")), "BuyLast": ref(R("BuyLast")),
         "Select": ref(R("Select")), "PrevBtn": ref(R("prev")), "NextBtn": ref(R("next")),
         "CarValue": ref(R("CarValue")), "OldCarVlaue": ref(R("OldCarVlaue")),
         "playerName": ref(R("playerName")), "playerName2": ref(R("playerName2")), "promptObj": ref(R("promptObj")),
         "carsAnimation": [ref(c) for c in car_ids], "materialScript": ref(paint_holder),
         "colorpanel": ref(R("colorpanel")), "gamemanagerObj": ref(menu),
         "homeCoinText": ref(R("homeCoinText")), "garageCoinText": ref(R("garageCoinText")),
         "missionCoinText": ref(R("missionCoinText")), "cashStoreCoinText": ref(R("cashStoreCoinText")),
         "dinoModeCoinText": ref(R("dinoModeCoinText")), "CoinValueupgrade": ref(R("CoinValueupgrade")),
         "upgradepanel": ref(R("upgradepanel")), "upgradeprompt": [ref(R("slot%d" % s)) for s in range(1, 7)],
         **{name: ref(R(name)) for s in range(1, 7) for pair in ladder_names(s) for name in pair},
         **{price + "_nextupdate": ref(R(price + "_nextupdate")) for s in range(1, 7) for _, price in ladder_names(s)},
         "dull_button": "UpgradeButtonDull", "custmisepanel": ref(R("custmisepanel")),
         "ApplyButton": ref(R("ApplyButton")), "suspensionbar": ref(R("suspensionbar")),
         "camberbar": ref(R("camberbar")),
         **{tab: ref(R(tab)) for tab in ("bodypaintbutton", "windowpaintbutton", "suspensionbutton", "camberbutton",
                                         "numberplatebutton")},
         "white": "TabWhite", "orange": "TabOrange",
         "TopGarage": ref(R("TopGarage")), "next": ref(R("next")), "prev": ref(R("prev")), "Bottom": ref(R("Bottom")),
         "Allpowerprompt": ref(R("Allpowerprompt"))},
        {"type": "ChangeMaterials", "id": paint_holder,
         "materials": ["CityCarBody%d" % c for c in range(len(CAR_NAMES))], "newcolor": [list(c) for c in PAINTS]}],
        children=[
            obj("Floor", pos=(0, -0.25, 0), comps=[mesh((24, 0.5, 24), (0.32, 0.33, 0.36, 1))]),
            obj("BackWall", pos=(-3, 3, 6), rot=(0, -30, 0), comps=[mesh((16, 6, 0.3), (0.55, 0.57, 0.62, 1))]),
            obj("Cars", children=cars),
            obj("GarageCamera", pos=eye, rot=look_at(eye, (0, 0.7, 0)), comps=[
                {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.3, "farClipPlane": 200},
                {"type": "AudioListener"}])])

    main_menu = obj("MainMenu", menu, comps=[{
        "type": "MainMenu", "HomeMode": 0,
        **{f: ref(R(f)) for f in ("MainMenuObj", "CarrierMode", "ModeMenuObj", "DinoMenuObj", "SelectionMenuObj")},
        "LevelPageObj": ref(page), "arrivalobj": ref(R("arrivalobj")), "checkpointobj": ref(R("checkpointobj")),
        **{f: ref(R(f)) for f in ("DinoModeSelectLevelObj", "InfomenuObj", "CashStoreObj", "SettingMenuObj",
                                  "ExitMenuObj", "gdprObj", "moreCoinEarnprompt")},
        "colorListObj": ref(R("colorpanel")),
        **{f: ref(R(f)) for f in ("MusicON", "MusicOFF", "vehicleON", "vehicleOFF", "wheelSteerON", "wheelSteerOFF",
                                  "ArrowSteerON", "ArrowSteerOFF")},
        "collectStarTxtAR": ref(R("collectStarTxtAR")), "collectStarTxtCK": ref(R("collectStarTxtCK")),
        "CoinValueforArrive": ref(R("CoinValueforArrive")), "CoinValueforFree": ref(R("CoinValueforFree")),
        "exitBg": ref(R("exitBg")), "exitSp": ["ExitPicture%d" % k for k in range(5)],
        "modes": modes, "selectedMode": 0,
        "SelGarageObj": ref(garage), "rewardedAdsObj": ref(rewarded)}])

    objects = [
        main_menu,
        garage_obj,
        obj("VehicleCustomization", customise, comps=[{"type": "VehicleCustomization"}]),
        obj("RewardedAds", rewarded, comps=[
            {"type": "RewardedAdController", "noAdstext": ref(R("noAdstext")), "mainmenuObj": ref(menu)}]),
        music_object(music),
        # The scene loader's panel and the notice banner come with their templates.
        {"prefab": "SceneLoader", "name": "SceneLoader"},
        {"prefab": "UnLockModeChecker", "name": "UnLockModeChecker"},
        menus,
    ] + shared_objects(ids)
    play2_native.add_home_panels(objects, ids)
    return {"objects": objects}


# ---------------------------------------------------------------- checking


def check_level_buttons(data):
    """LevelSelect addresses its buttons' first twelve children by index."""
    problems = []

    def walk(node):
        if isinstance(node, dict):
            for c in node.get("components", []):
                if c.get("type") == "LevelSelect":
                    for key in ("ArrivalLevels", "CkPointLevels"):
                        if len(c.get(key, [])) != LEVELS:
                            problems.append("LevelSelect.%s holds %d buttons, not %d" % (key, len(c.get(key, [])),
                                                                                        LEVELS))
            if re.fullmatch(r"Level\d", node.get("name", "")) and len(node.get("children", [])) < 12:
                problems.append("level button %s has %d children, LevelSelect needs 12" % (
                    node["name"], len(node.get("children", []))))
            for v in node.values():
                walk(v)
        elif isinstance(node, list):
            for v in node:
                walk(v)

    walk(data["objects"])
    return problems




def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", default=ASSETS, help="assets folder to write into")
    ap.add_argument("--check", action="store_true", help="only check the written file")
    args = ap.parse_args()

    scene_path = os.path.join(args.assets, "scenes", "Home.json")
    text = dump(build_scene(args.assets))
    if not args.check:
        write(scene_path, text)
    problems = check_scene(scene_path, prefab_names(args.assets), text, "gen_home.py",
                           extra_checks=[check_level_buttons])
    return report(problems, lambda: "Home.json %d bytes, checks passed" % os.path.getsize(scene_path))


if __name__ == "__main__":
    sys.exit(main())
