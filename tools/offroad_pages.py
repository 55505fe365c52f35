"""The menu scenes of the off-road play, for tools/gen_offroad.py: the mission page "missionScene" and the
off-road garage "GarageScene". Standard library only."""
import json
import os

import gen_home as home
from scenekit import HUD_BUTTON, OFFROAD_CHOICE, Scene, vehicle_picture, styled_image, box, call, canvas, drawn_parts, look_at, mesh, obj, ref, ui_image, ui_rect, ui_text

PANEL = (0.05, 0.07, 0.1, 0.85)
BUTTON = HUD_BUTTON
GOLD = (1, 0.8, 0.2, 1)
DARK = (0, 0, 0, 0.6)
LOCKED = (0.25, 0.25, 0.28, 1)


class PageUi(home.HomeUi):
    def btn(self, name, handler, anchor, pos, label, target, key=None, component=None, arg=None, size=(300, 100),
            color=BUTTON, active=None, extra=()):
        oid = self.id(key) if key else None
        calls = [call(target, handler, arg, component)] if handler else []
        return obj(name, oid, active=active,
                   comps=[ui_rect(anchor, pos, size), styled_image(color), {"type": "Button", "onClick": calls}] + list(extra),
                   children=[obj("Label", comps=[ui_rect(stretch=True), ui_text(label, 36)])])


# ---------------------------------------------------------------- "missionScene"


# The grid of mission buttons: five columns, four rows, under the page's title (which ends 340 above the
# middle of the 1080-high layout) with a gap between rows that no mark crosses.
BUTTON_W, BUTTON_H = 260, 170
COLUMN_STEP, ROW_STEP = 320, 200
TOP_ROW_Y = 230


def mission_button(ui, page, n):
    """Mission n's button; the page reads its children by index: 0 lock, 1..3 stars, 4 locked-only,
    5 done mark, 6 number, 7 next-mission mark. Every mark stays inside the button: the "Locked"
    caption and the "Next" mark share the top strip (a mission is never both), the lock stands left of
    the number, the stars along the foot."""
    col, row = (n - 1) % 5, (n - 1) // 5
    bid = ui.id("mission%d" % n)
    children = [
        obj("Lock", comps=[ui_rect((0.5, 0.5), (-80, -4), (52, 52)), dict(ui_image((0.92, 0.92, 0.95, 1), "lock",
                                                                                 raycastTarget=False), enabled=False)]),
    ]
    for s in range(3):
        children.append(obj("Star%d" % (s + 1), active=False, comps=[
            ui_rect((0.5, 0), (-55 + 55 * s, 30), (46, 46)), ui_image(GOLD, "star_dark", raycastTarget=False)]))
    children += [
        obj("Locked", comps=[ui_rect((0.5, 1), (0, -34), (200, 36)), ui_text("Locked", 26)]),
        obj("Done", active=False, comps=[ui_rect((1, 1), (-52, -34), (68, 34)), ui_image((0.2, 0.7, 0.3, 1), "done",
                                                                                         raycastTarget=False)],
            children=[obj("Label", comps=[ui_rect(stretch=True), ui_text("Done", 22)])]),
        obj("Number", comps=[ui_rect((0.5, 0.5), (0, -2), (100, 56)), ui_text(str(n), 50)]),
        obj("Next", active=False, comps=[ui_rect((0.5, 1), (0, -34), (124, 36)), ui_image(GOLD, "next", raycastTarget=False)],
            children=[obj("Label", comps=[ui_rect(stretch=True), ui_text("Next", 26)])]),
    ]
    return obj("Mission%d" % n, bid, comps=[
        ui_rect((0.5, 0.5), (-2 * COLUMN_STEP + COLUMN_STEP * col, TOP_ROW_Y - ROW_STEP * row), (BUTTON_W, BUTTON_H)),
        ui_image((0.16, 0.3, 0.5, 1), "LevelFrame"),
        {"type": "Button", "onClick": [call(page, "level%d" % n, component="level")]},
        box((BUTTON_W, BUTTON_H, 1))], children=children)


def mission_title(ui):
    """The page's title, only as wide as its word, so the vehicle's picture fits beside it."""
    title = ui.title("Missions")
    next(c for c in title["components"] if c["type"] == "RectTransform")["sizeDelta"] = [500, 100]
    return title


def build_mission_page():
    sc = Scene()
    ids = sc.ids
    page = ids()
    ui = PageUi(sc, page)
    R = ui.ref
    rewarded = ids()
    buttons = [mission_button(ui, page, n) for n in range(1, 21)]
    gift_yes = ids()
    gift = obj("GiftBox", ui.id("giftBox"), comps=[
        ui_rect((0.5, 0.5), (0, -1400), (1000, 560)), ui_image((0.08, 0.1, 0.14, 1)),
        {"type": "TweenPosition", "from": [0, -1400, 0], "to": [0, 0, 0], "duration": 0.35, "enabled": False}], children=[
        ui.text("Title", "Free coins!", (0.5, 1), (0, -70), (900, 90), 60),
        ui.text("Offer", "Watch a video and get 500 coins before the mission.", (0.5, 0.6), (0, 0), (900, 80), 34),
        obj("Yes", gift_yes, comps=[ui_rect((0.5, 0), (-200, 110), (320, 110)), ui_image((0.2, 0.7, 0.3, 1)),
                                    {"type": "Button", "onClick": [call(gift_yes, "buttonIndexShow", 100,
                                                                        "RewardedAdController")]},
                                    {"type": "RewardedAdController"}],
            children=[obj("Label", comps=[ui_rect(stretch=True), ui_text("Watch", 40)])]),
        ui.btn("NO", "NO", (0.5, 0), (200, 110), "No thanks", page, component="level", size=(320, 110),
               color=(0.4, 0.4, 0.45, 1)),
    ])
    dim = obj("Transparent", ui.id("transparent"), comps=[ui_rect(stretch=True),
                                                         dict(ui_image((0, 0, 0, 0.6)), enabled=False)])
    loading = obj("Loading", ui.id("_loadingScreen"), active=False, comps=[ui_rect(stretch=True), ui_image((0, 0, 0, 1))],
                  children=[ui.text("Text", "Loading mission", (0.5, 0.55), (0, 0), (800, 100), 56),
                            ui.text("Number", "01", (0.5, 0.45), (0, 0), (300, 100), 72, "levelnoShow")])
    top = [
        obj("Background", comps=[ui_rect(stretch=True), ui_image((0.1, 0.16, 0.22, 1), raycastTarget=False)]),
        mission_title(ui),
        ui.btn("Back", "back", (0, 1), (120, -70), "Back", page, component="level", size=(180, 90)),
        ui.box("Stars", (0, 1), (420, -70), (260, 80), [
            obj("Icon", comps=[ui_rect((0, 0.5), (40, 0), (56, 56)), ui_image(GOLD, "star_yellow", raycastTarget=False)]),
            ui.text("Value", "0", (0.5, 0.5), (30, 0), (180, 70), 40, "StarCount")]),
        ui.coins("coinValue"),
        # The vehicle the missions are driven on, right of the title, clear of the banner and the coins.
        vehicle_picture("Vehicle", (1, 1), (-505, -150), 250, OFFROAD_CHOICE),
    ]
    page_obj = obj("Page", page, comps=[ui_rect(stretch=True), {
        "type": "level", "_allLevelList": [ref(R["mission%d" % n]) for n in range(1, 21)],
        "_loadingScreen": ("REF", "_loadingScreen"), "levelnoShow": ("REF", "levelnoShow"),
        "StarCount": ("REF", "StarCount"), "coinValue": ("REF", "coinValue"), "giftBox": ("REF", "giftBox"),
        "transparent": ("REF", "transparent")}], children=buttons)
    sc.objects.append(canvas("Canvas", top + [page_obj, dim, gift, loading]))
    sc.objects.append(obj("RewardedAds", rewarded, comps=[{"type": "RewardedAdController"}]))
    sc.objects.append(obj("MenuCamera", pos=(0, 1, -10), comps=[{"type": "Camera", "fieldOfView": 60},
                                                                {"type": "AudioListener"}]))
    return sc, R


def _rect(node, parent):
    """(x0, y0, x1, y1) of a fixed-size UI object inside its parent's rectangle (pivot in the middle)."""
    rt = next(c for c in node["components"] if c["type"] == "RectTransform")
    (ax, ay), (px, py), (w, h) = rt["anchorMin"], rt["anchoredPosition"], rt["sizeDelta"]
    cx = parent[0] + (parent[2] - parent[0]) * ax + px
    cy = parent[1] + (parent[3] - parent[1]) * ay + py
    return (cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2)


def _overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def mission_page_layout_problems(sc):
    """What would hide a part of the mission page in its 1920 x 1080 layout: a button over the title or over
    another button, a mark outside its own button, marks that show at once lying on each other (the lock
    under the number)."""
    screen = (0, 0, 1920, 1080)
    canvas_node = next(o for o in sc.objects if o["name"] == "Canvas")
    kids = {c["name"]: c for c in canvas_node["children"]}
    title = _rect(kids["Title"], screen)
    buttons = kids["Page"]["children"]
    problems = []
    rects = []
    for b in buttons:
        r = _rect(b, screen)
        rects.append(r)
        where = "missionScene: %s" % b["name"]
        if _overlap(r, title):
            problems.append("%s covers the page's title" % where)
        if r[0] < 0 or r[1] < 0 or r[2] > 1920 or r[3] > 1080:
            problems.append("%s reaches off the screen" % where)
        marks = {c["name"]: _rect(c, r) for c in b["children"]}
        for name, m in marks.items():
            if m[0] < r[0] or m[1] < r[1] or m[2] > r[2] or m[3] > r[3]:
                problems.append("%s: its %s reaches outside the button" % (where, name))
        # What shows at once: a locked button its lock, caption and number; an open one its number, stars
        # and either mark.
        together = [("Lock", "Number"), ("Lock", "Locked"), ("Locked", "Number")]
        together += [(a, c) for a in ("Next", "Done", "Number") for c in ("Star1", "Star2", "Star3")]
        together += [("Next", "Number"), ("Done", "Number")]
        for a, c in together:
            if _overlap(marks[a], marks[c]):
                problems.append("%s: its %s and %s lie on each other" % (where, a, c))
    # The vehicle's picture beside the title: clear of the title, the top row's boxes, the phone banner over
    # the middle of the top edge (640 x 100) and the mission buttons.
    vehicle = _rect(kids["Vehicle"], screen)
    others = {n: _rect(kids[n], screen) for n in ("Title", "Back", "Stars", "Coins")}
    others["the banner"] = (640, 980, 1280, 1080)
    others.update((b["name"], r) for b, r in zip(buttons, rects))
    for name, r in others.items():
        if _overlap(vehicle, r):
            problems.append("missionScene: the vehicle's picture covers %s" % name)
    for i, a in enumerate(rects):
        for j in range(i + 1, len(rects)):
            if _overlap(a, rects[j]):
                problems.append("missionScene: %s and %s overlap" % (buttons[i]["name"], buttons[j]["name"]))
    return problems


# ---------------------------------------------------------------- "GarageScene"


def shown_only(node):
    """The object without its children that start hidden (the open door, the poses not taken)."""
    out = dict(node)
    out["children"] = [shown_only(c) for c in node.get("children", []) if c.get("active", True)]
    return out


def display_vehicle(assets, model, k, oid):
    with open(os.path.join(assets, "prefabs", model[0] + ".json"), encoding="utf-8") as f:
        car = drawn_parts(shown_only(json.load(f)["objects"][0]))
    car = car or {"name": model[0]}
    car["id"] = oid
    car["active"] = k == 0
    car["position"] = [0.0, 0.0, 0.0]
    car["rotation"] = [0.0, 145.0, 0.0]
    return car


def build_garage(assets, models, names, prices):
    sc = Scene()
    ids = sc.ids
    gp, gui = ids(), ids()
    ui = PageUi(sc, gp)
    R = ui.ref

    def G(name, handler, anchor, pos, label, key=None, size=(300, 100), arg=None, active=None, color=BUTTON):
        return ui.btn(name, handler, anchor, pos, label, gp, key=key, component="GaragePage", size=size, arg=arg,
                      active=active, color=color)

    vehicle_ids = [ids() for _ in models]
    vehicles = [display_vehicle(assets, m, k, vehicle_ids[k]) for k, m in enumerate(models)]
    eye = (5.5, 3.2, -7.5)
    sc.objects.append(obj("Stage", children=[
        obj("Floor", pos=(0, -0.25, 0), comps=[mesh((30, 0.5, 30), (0.36, 0.33, 0.3, 1))]),
        obj("BackWall", pos=(-4, 4, 8), rot=(0, -30, 0), comps=[mesh((22, 8, 0.3), (0.55, 0.5, 0.45, 1))]),
        obj("Vehicles", children=vehicles),
        obj("GarageCamera", pos=eye, rot=look_at(eye, (0, 1.0, 0)), comps=[
            {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.3, "farClipPlane": 300},
            {"type": "AudioListener"}])]))

    details = []
    for k, name in enumerate(names):
        details.append(ui.box("Detail%d" % (k + 1), (0.5, 0), (0, 260), (700, 90), [
            ui.text("Name", name, (0.5, 0.5), (0, 0), (680, 80), 48)], key="detail%d" % (k + 1), active=k == 0,
            blocks=False))
    price_tags = []
    for n in range(2, 7):
        price_tags.append(ui.box("Price%d" % n, (0.5, 0), (0, 130), (700, 120), [
            obj("Icon", comps=[ui_rect((0, 0.5), (50, 0), (60, 60)), ui_image(GOLD, "Coin", raycastTarget=False)]),
            ui.text("Value", str(prices[n - 1]), (0, 0.5), (210, 0), (260, 80), 44),
            G("Buy", "BuyBus%d" % n, (1, 0.5), (-140, 0), "Buy", size=(240, 90))],
            key="price%d" % n, active=False, color=(0.05, 0.05, 0.1, 0.9)))
    top = ui.group("TopGarage", [
        ui.title("Off-road garage"),
        ui.btn("Back", "BacktoHome", (0, 1), (120, -70), "Back", gui, component="GarageuiController", size=(180, 90)),
        ui.btn("Shop", "OpenShop", (0, 1), (340, -70), "Shop", gui, component="GarageuiController", size=(200, 90)),
        ui.coins("coinShow")], key="TopGarage")
    bottom = ui.group("Bottom", details + price_tags + [
        G("Play", "nextWork", (1, 0), (-200, 110), "Play", key="_nextButton", size=(320, 120)),
        G("Upgrade", "Upgrade", (0, 0), (200, 110), "Upgrade", size=(300, 100)),
        G("Customise", "Custmise", (0, 0), (200, 230), "Customise", size=(300, 100))], key="Bottom")
    arrows = [G("Prev", "LeftArrow", (0, 0.5), (110, 0), "<", key="prev", size=(140, 160), active=False),
              G("Next", "RightArrow", (1, 0.5), (-110, 0), ">", key="next", size=(140, 160))]
    R["LeftArrowObject"], R["RightArrowObject"] = R["prev"], R["next"]

    slots = home.ladder_slots(ui, gp, "GaragePage", BUTTON, pictures=["side_" + m[0] for m in models])
    upgrade = ui.panel("UpgradePanel", "upgradepanel", [
        ui.title("Upgrade"), ui.coins("coinShowupgrade"),
        G("Back", "BackfromupgradetoGarage", (0, 1), (120, -70), "Back", size=(180, 90))] + slots, color=PANEL)
    customise = ids()
    sliders_susp = ui.group("SuspensionBar", [
        ui.slider("FrontDistance", "Front height", (-600, 60), 0, 0.5, 0.2, "SetFrontSuspensionDistancesBySlider",
                  customise),
        ui.slider("RearDistance", "Rear height", (600, 60), 0, 0.5, 0.2, "SetRearSuspensionDistancesBySlider",
                  customise)], key="suspensionbar", active=False)
    sliders_camber = ui.group("CamberBar", [
        ui.slider("FrontCamber", "Front camber", (-600, 60), -10, 10, 0, "SetFrontCambersBySlider", customise),
        ui.slider("RearCamber", "Rear camber", (600, 60), -10, 10, 0, "SetRearCambersBySlider", customise)],
        key="camberbar", active=False)
    custom = ui.panel("CustomisePanel", "custmisepanel", [
        ui.title("Customise"),
        G("Back", "BacktoGarageWithoutApply", (0, 1), (120, -70), "Back", size=(180, 90)),
        ui.group("Tabs", [
            ui.tab("BodyPaint", None, (-540, -190), "Paint", "bodypaintbutton", gp, interactable=False),
            ui.tab("WindowPaint", None, (-270, -190), "Windows", "windowpaintbutton", gp, interactable=False),
            ui.tab("Suspension", "Suspension", (0, -190), "Suspension", "suspensionbutton", gp),
            ui.tab("Camber", "Camber", (270, -190), "Camber", "camberbutton", gp),
            ui.tab("Numberplate", "Numberplate", (540, -190), "Plate", "numberplatebutton", gp)]),
        sliders_susp, sliders_camber], color=(0.04, 0.06, 0.12, 0.4))
    apply_button = G("Apply", "Apply", (0.5, 0), (0, 110), "Apply", key="ApplyButton", size=(360, 110), active=False)
    popup = ui.box("NotEnough", (0.5, 0.5), (0, 0), (1000, 460), [
        ui.text("Text", "You cannot buy this vehicle.", (0.5, 0.5), (0, 80), (900, 100), 48),
        G("Close", "Cross", (0.5, 0.5), (0, -110), "OK", size=(320, 100))], key="black", active=False,
        color=(0.05, 0.05, 0.1, 0.95))
    loading = obj("Loading", ui.id("_loadingScreen"), active=False, comps=[ui_rect(stretch=True), ui_image((0, 0, 0, 1))],
                  children=[ui.text("Text", "Loading...", (0.5, 0.5), (0, 0), (800, 100), 56)])
    garage_panel = ui.group("GaragePanel", [top, bottom] + arrows + [upgrade, custom, apply_button], key="garagePanel")
    shop = ui.panel("ShopPanel", "ShopPanel", [
        ui.title("Shop"), ui.coins("shopCoin"),
        ui.text("Text", "Watch a video for 500 coins.", (0.5, 0.6), (0, 0), (1000, 80), 44),
        ui.btn("Video", "buttonIndexShow", (0.5, 0.4), (0, 0), "Watch", ids_rewarded := ids(),
               component="RewardedAdController", arg=0, size=(320, 110)),
        ui.btn("Back", "backtogarageFromShop", (0, 1), (120, -70), "Back", gui, component="GarageuiController",
               size=(180, 90))], color=PANEL)
    home_loading = obj("HomeLoading", ui.id("LoadingMenuObj"), active=False,
                       comps=[ui_rect(stretch=True), ui_image((0, 0, 0, 1))],
                       children=[ui.text("Text", "Loading...", (0.5, 0.5), (0, 0), (800, 100), 56)])
    sc.objects.append(canvas("Canvas", [garage_panel, shop, popup, loading, home_loading]))
    sc.objects.append(obj("RewardedAds", ids_rewarded, comps=[{"type": "RewardedAdController"}]))
    sc.objects.append(obj("VehicleCustomization", customise, comps=[{"type": "VehicleCustomization"}]))
    sc.objects.append(obj("GarageUI", gui, comps=[{
        "type": "GarageuiController", "LoadingMenuObj": ref(R["LoadingMenuObj"]), "ShopPanel": ref(R["ShopPanel"]),
        "garagePanel": ref(R["garagePanel"])}]))
    gpc = {"type": "GaragePage", "LeftArrowObject": ref(R["prev"]), "RightArrowObject": ref(R["next"]),
           "busdetaillist": [ref(R["detail%d" % n]) for n in range(1, 7)],
           "_AllBusList": [ref(v) for v in vehicle_ids],
           "_AllBusPriceList": [ref(R["price%d" % n]) for n in range(2, 7)],
           "_nextButton": ref(R["_nextButton"]), "coinShow": ref(R["coinShow"]),
           "coinShowupgrade": ref(R["coinShowupgrade"]), "shopCoin": ref(R["shopCoin"]), "black": ref(R["black"]),
           "_loadingScreen": ref(R["_loadingScreen"]),
           "upgradepanel": ref(R["upgradepanel"]), "upgradeprompt": [ref(R["slot%d" % s]) for s in range(1, 7)],
           "dull_button": "UpgradeButtonDull", "custmisepanel": ref(R["custmisepanel"]),
           "ApplyButton": ref(R["ApplyButton"]), "suspensionbar": ref(R["suspensionbar"]),
           "camberbar": ref(R["camberbar"]), "white": "TabWhite", "orange": "TabOrange",
           "TopGarage": ref(R["TopGarage"]), "next": ref(R["next"]), "prev": ref(R["prev"]), "Bottom": ref(R["Bottom"])}
    for s in range(1, 7):
        for bar, price in home.ladder_names(s):
            gpc[bar] = ref(R[bar])
            gpc[price] = ref(R[price])
            gpc[price + "_nextupdate"] = ref(R[price + "_nextupdate"])
    for tab in ("bodypaintbutton", "windowpaintbutton", "suspensionbutton", "camberbutton", "numberplatebutton"):
        gpc[tab] = ref(R[tab])
    sc.objects.insert(0, obj("GaragePage", gp, comps=[gpc]))
    return sc, R
