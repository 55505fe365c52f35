#!/usr/bin/env python3
"""Generates the loading scene "Loading" (build index 0) and the remote values the stand-in service serves.

    python3 tools/gen_loading.py            # writes assets/scenes/Loading.json and assets/config/remote_config.json
    python3 tools/gen_loading.py --check    # only checks the files already written

The scene holds the start-up services, which no code creates: the facade with its controllers (analytics,
mobile ads, mediation, community links, sharing, review), the remote configuration, the connectivity
monitor's creator, attribution, the consent flow whose completion starts the loading, the loading panel
with its bar, percentage and tips, and the kept canvas of the native overlay. The object, UI and checking
helpers are scenekit.py's. Output is deterministic. Standard library only.
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenekit import (ASSETS, call, check_scene, dump, music_object, obj, prefab_names, ref, report,  # noqa: E402
                      stale, ui_image, ui_rect, ui_text, write)

TIPS = [
    "Loading...",
    "Tip: hold the brake to slow down before sharp corners.",
    "Tip: pass every checkpoint in order to open the finish.",
    "Tip: finish with time to spare for three stars.",
    "Tip: upgrade acceleration and brakes in the garage.",
    "Tip: watch a video to double your reward.",
    "Tip: crashes at speed cost health. Drive with care!",
]

# What the remote configuration serves by default: the happy path a fresh install meets.
REMOTE_VALUES = {
    "internetRequire": True,
    "levelCheckInternet": 2,
    "firstTime": True,
    "levelAllowInter": 2,
    "timeIntersitial": 20,
    "totalLevelPlayToShowInter": 2,
    "allowShowInterIngame": False,
    "timeShowInterIngame": 40,
    "allowShowAOA": True,
    "countShowAOA": 1,
    "allowShowNative": True,
    "timeRefreshNative": 15,
    "timeNativeOverlay": 30,
    "showAdsPlay": False,
}

# The mediation account's SDK key: a build setting of 86 letters and digits (a stand-in value).
MEDIATION_SDK_KEY = ("StandInMediationKey" * 5)[:86]
ATTRIBUTION_APP_KEY = "standin-attribution-app-key"

BG = (0.08, 0.1, 0.16, 1)
LIGHT = (0.8, 0.8, 0.8, 1)


def label(name, text, pos, size, font, oid=None, color=(1, 1, 1, 1)):
    t = ui_text(text, font, cid=oid)
    t["color"] = list(color)
    return obj(name, comps=[ui_rect((0.5, 0.5), pos, size), t])


def build_scene():
    ids = iter(range(1, 1000))
    ID = {k: next(ids) for k in ("facade", "analytics", "mobile", "mediation", "community", "share", "loading",
                                 "panel", "tips", "percent", "fill", "overlay", "main", "icon", "title", "body",
                                 "cta", "advertiser", "choices", "nativeRoot", "music", "connPanel", "connDialog",
                                 "connection", "templateOverlay", "templateClose")}

    facade = obj("BridgeController", ID["facade"], comps=[
        {"type": "BridgeController", "testGame": False, "analytics": ref(ID["analytics"]),
         "DirectAds": ref(ID["mobile"]), "AdsManager": ref(ID["mediation"]), "Communnity": ref(ID["community"]),
         "SocialShare": ref(ID["share"])}], children=[
        obj("AnalyticsManager", ID["analytics"], comps=[{"type": "AnalyticsManager"}]),
        obj("MobileAdsController", ID["mobile"], comps=[{"type": "MobileAdsController", "_testAds": False}]),
        obj("MediationManager", ID["mediation"], comps=[
            {"type": "MediationManager", "MediationSdkKey": MEDIATION_SDK_KEY, "isDebugger": False}]),
        obj("CommunityController", ID["community"], comps=[{"type": "CommunityController"}]),
        obj("SocialShareController", ID["share"], comps=[{"type": "SocialShareController"}]),
        obj("InAppReviewManager", comps=[{"type": "InAppReviewManager"}]),
    ])

    services = [
        facade,
        obj("RemoteConfig", comps=[{"type": "RemoteConfig"}]),
        obj("MyTime", comps=[{"type": "MyTime", "isAllowGetTimeOnline": True}]),
        obj("AttributionManager", comps=[{"type": "AttributionManager", "AppKey": ATTRIBUTION_APP_KEY}]),
        # Dormant: nothing turns it on; its media lists come from config/services.json.
        obj("CrossPromotionManager", comps=[{"type": "CrossPromotionManager", "EnableCrossPromotion": False}]),
        obj("CMP", comps=[{"type": "CMP", "consentCallback": [call(ID["loading"], "LoadScene")]}]),
        obj("LoadingManager", ID["loading"], comps=[
            {"type": "LoadingManager", "LoadingMenuObj": ref(ID["panel"]), "txtLoading": ref(ID["tips"]),
             "txtProgress": ref(ID["percent"]), "progessValue": ref(ID["fill"]), "randomtxtvales": TIPS}]),
    ]

    panel = obj("Canvas", ID["panel"], layer=5, comps=[{"type": "Canvas"}, {"type": "RectTransform"}], children=[
        obj("Background", comps=[ui_rect(stretch=True), ui_image(BG)]),
        label("Title", "City Driving", (0, 160), (1200, 160), 96),
        obj("Bar", comps=[ui_rect((0.5, 0.5), (0, -120), (1000, 44)), ui_image((0.2, 0.22, 0.3, 1))], children=[
            obj("Fill", comps=[ui_rect(stretch=True),
                               ui_image((0.2, 0.75, 0.35, 1), cid=ID["fill"], imageType=3, fillMethod=0,
                                        fillAmount=0, raycastTarget=False)])]),
        label("Progress", "0%", (0, -200), (400, 80), 44, ID["percent"], LIGHT),
        label("Tips", TIPS[0], (0, -300), (1600, 80), 40, ID["tips"], LIGHT),
    ])

    def overlay_text(name, oid, text, pos, size, font):
        return obj(name, comps=[ui_rect((0.5, 0.5), pos, size), ui_text(text, font, cid=oid)])

    # The overlay covers the whole screen with an opaque backdrop that takes every tap landing on it, so
    # nothing of the screen below shows through or answers until its close control is pressed.
    card = obj("Card", comps=[
        ui_rect((0.5, 0.5), (0, 0), (900, 700)), ui_image((0.12, 0.14, 0.2, 1))], children=[
        overlay_text("Label", None, "Sponsored (stand-in native ad)", (0, 310), (860, 60), 34),
        obj("MainImage", comps=[ui_rect((0.5, 0.5), (0, 110), (200, 200)),
                                ui_image((1, 1, 1, 0), cid=ID["main"], raycastTarget=False)]),
        obj("Icon", comps=[ui_rect((0.5, 0.5), (-330, -90), (120, 120)),
                           ui_image((1, 1, 1, 0), cid=ID["icon"], raycastTarget=False)]),
        overlay_text("Title", ID["title"], "", (60, -60), (620, 60), 40),
        overlay_text("Description", ID["body"], "", (60, -130), (620, 60), 30),
        overlay_text("Advertiser", ID["advertiser"], "", (60, -190), (620, 50), 26),
        obj("AdChoices", ID["choices"], comps=[ui_rect((0, 1), (30, -30), (40, 40)),
                                               ui_image((0.3, 0.6, 0.9, 1), raycastTarget=False)]),
        obj("CallToAction", comps=[ui_rect((0.5, 0.5), (0, -280), (360, 80)), ui_image((0.2, 0.7, 0.3, 1))],
            children=[obj("Label", comps=[ui_rect(stretch=True), ui_text("", 36, cid=ID["cta"])])]),
    ])
    # The close control sits in the card's top-right corner.
    close = obj("Close", comps=[ui_rect((0.5, 0.5), (400, 300), (90, 90)), ui_image((0.85, 0.2, 0.2, 1)),
                                {"type": "Button", "onClick": [call(ID["nativeRoot"], "Close", component="NativeInterAds")]}],
                children=[obj("Label", comps=[ui_rect(stretch=True), ui_text("X", 48)])])
    overlay_panel = obj("NativeOverlay", ID["overlay"], active=False, comps=[
        ui_rect(stretch=True), ui_image((0.03, 0.04, 0.06, 1))], children=[card, close])
    native = obj("NativeCanvas", layer=5, comps=[
        {"type": "Canvas", "sortingOrder": 100}, {"type": "RectTransform"}, {"type": "NativeDontDestroy"},
        {"type": "CheckSizeCanvas"}], children=[
        obj("NativeInterAds", ID["nativeRoot"], comps=[
            {"type": "NativeInterAds", "adUnitId": "standin/native-overlay/0001", "nativeAds": ref(ID["overlay"]),
             "rawMainImage": ref(ID["main"]), "rawIconImage": ref(ID["icon"]), "rawAdChoices": ref(ID["choices"]),
             "txtTitle": ref(ID["title"]), "txtDescription": ref(ID["body"]), "txtButton": ref(ID["cta"]),
             "adAdvertiser": ref(ID["advertiser"]), "maxWidth": 200, "maxHeght": 200}], children=[overlay_panel]),
        template_overlay(ID),
    ])
    return {"objects": services + [panel, native, music_object(ID["music"]), connection_dialog(ID)]}


def template_overlay(ID):
    """The native overlay the ads SDK draws with its own template: it loads at start and waits, since no
    screen of the game shows it; its close panel shows while the SDK's ad is up."""
    close_panel = obj("pnlAdsClose", ID["templateClose"], active=False, comps=[
        ui_rect((0.5, 0), (0, 40), (1200, 80)), ui_image((0.12, 0.14, 0.2, 0.9))], children=[
        label("Label", "Sponsored (stand-in native overlay)", (0, 0), (1100, 70), 34)])
    return obj("NativeOverlayAds", ID["templateOverlay"], comps=[
        {"type": "NativeOverlayAds", "_adUnitId": "standin/native-overlay-template/0001",
         "pnlAdsClose": ref(ID["templateClose"])}], children=[close_panel])


def connection_dialog(ID):
    """The no-connection dialog: kept for the run from this scene, which loads once (a copy would pause and
    listen twice), over every other canvas while it pauses the game."""
    dialog = obj("Dialog", ID["connDialog"], comps=[ui_rect((0.5, 0.5), (0, 0), (1000, 520)),
                                                    ui_image((0.12, 0.14, 0.2, 0.98))], children=[
        label("Title", "No internet connection", (0, 150), (900, 100), 60),
        label("Text", "The game needs a connection. Check it and try again.", (0, 30), (900, 80), 34, color=LIGHT),
        obj("TryAgain", comps=[ui_rect((0.5, 0.5), (0, -150), (360, 100)), ui_image((0.2, 0.45, 0.85, 1), "Button"),
                               {"type": "Button", "onClick": [call(ID["connection"], "OnClickButtonTryAgain")]}],
            children=[obj("Label", comps=[ui_rect(stretch=True), ui_text("Try again", 40)])])])
    return obj("UIConnectionError", ID["connection"], layer=5, comps=[
        {"type": "UIConnectionError", "pnlConnectionError": ref(ID["connPanel"]), "dialog": ref(ID["connDialog"])},
        {"type": "Canvas", "sortingOrder": 120, "referenceResolution": [1920, 1080]}, ui_rect(stretch=True)],
        children=[obj("Panel", ID["connPanel"], active=False, comps=[ui_rect(stretch=True), ui_image((0, 0, 0, 0.7))],
                      children=[dialog])])


def remote_text():
    return json.dumps(REMOTE_VALUES, indent=2) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", default=ASSETS, help="assets folder to write into")
    ap.add_argument("--check", action="store_true", help="only check the written files")
    args = ap.parse_args()

    scene_path = os.path.join(args.assets, "scenes", "Loading.json")
    remote_path = os.path.join(args.assets, "config", "remote_config.json")
    text = dump(build_scene())
    if not args.check:
        os.makedirs(os.path.dirname(remote_path), exist_ok=True)
        write(scene_path, text)
        write(remote_path, remote_text())
    problems = check_scene(scene_path, prefab_names(args.assets), text, "gen_loading.py")
    problems += stale(remote_path, remote_text(), "gen_loading.py")
    return report(problems, lambda: "Loading.json %d bytes, checks passed" % os.path.getsize(scene_path))


if __name__ == "__main__":
    sys.exit(main())
