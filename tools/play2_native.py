"""The native-ad panels of the menus and the city level, and the `NativeAdsManager` through which their screens
show them.

Each panel is drawn as a labelled stand-in: a picture (the main image, or the icon for the small strips), the
headline, the body, the call to action and a red close control that takes the panel off (`DisplayNativeAds`
false) until its screen asks for it again. A panel sits inside the screen that shows it, so it goes with that
screen, in a space where it covers none of its buttons; its `NativeAds` component lives on a holder under the
manager, so the ad loads with the scene and is ready when the screen opens.

    add_native_panels(objects, ids)   # "Play2": the pause menu and the game-over box
    gen_home.py calls add_home_panels(objects, ids): the home panel and the settings panel
    gen_dino.py calls add_dino_panels(objects, ids): the dinosaur level's pause panel
"""
from scenekit import call, obj, ref, ui_image, ui_rect, ui_text

PANEL = (0.12, 0.14, 0.2, 0.97)
PICTURE = (1, 1, 1, 0)  # clear until an ad fills it
CTA = (0.2, 0.7, 0.3, 1)
CLOSE = (0.85, 0.2, 0.2, 1)


def _text(name, oid, text, anchor, pos, size, font):
    return obj(name, comps=[ui_rect(anchor, pos, size), ui_text(text, font, cid=oid)])


def _picture(name, oid, anchor, pos, size):
    return obj(name, comps=[ui_rect(anchor, pos, size), ui_image(PICTURE, cid=oid, raycastTarget=False)])


def native_panel(ids, name, holder_name, unit, anchor, pos, size, strip):
    """Returns (panel, holder): the panel to put into its screen and the `NativeAds` holder for the manager.

    A strip (wide and low) shows the icon, the texts and the call to action in a row and needs the icon; a
    card shows the main image above them and needs the main image."""
    pid, hid, main, icon, title, body, cta = (ids() for _ in range(7))
    w, h = size
    close_size = 44 if strip else 56
    close = obj("Close", comps=[
        ui_rect((1, 1), (-close_size / 2, -close_size / 2), (close_size, close_size)), ui_image(CLOSE),
        {"type": "Button", "onClick": [call(hid, "DisplayNativeAds", False, component="NativeAds")]}],
        children=[obj("Label", comps=[ui_rect(stretch=True), ui_text("X", int(close_size * 0.6))])])
    label = _text("Label", None, "Ad - sponsored (stand-in native ad)", (0.5, 1), (-30, -16), (w - 120, 28), 18)
    if strip:
        body_w = w - 400
        views = [
            _picture("Icon", icon, (0, 0.5), (80, -8), (100, 100)),
            _text("Title", title, "", (0.5, 0.5), (-50, 14), (body_w, 46), 32),
            _text("Description", body, "", (0.5, 0.5), (-50, -34), (body_w, 38), 22),
            obj("CallToAction", comps=[ui_rect((1, 0.5), (-150, -10), (200, 64)), ui_image(CTA)],
                children=[_text("Label", cta, "", (0.5, 0.5), (0, 0), (190, 60), 30)]),
        ]
    else:
        image_w = min(360, w - 120, (h - 250) / 0.5233)
        views = [
            # The main image in a 1200 x 628 ad's shape, over the texts and the call to action.
            _picture("MainImage", main, (0.5, 1), (0, -50 - image_w * 0.2617), (image_w, image_w * 0.5233)),
            _picture("Icon", icon, (0, 0), (60, 150), (80, 80)),
            _text("Title", title, "", (0.5, 0), (45, 172), (w - 130, 40), 28),
            _text("Description", body, "", (0.5, 0), (45, 128), (w - 130, 32), 20),
            obj("CallToAction", comps=[ui_rect((0.5, 0), (0, 55), (260, 64)), ui_image(CTA)],
                children=[_text("Label", cta, "", (0.5, 0.5), (0, 0), (250, 60), 30)]),
        ]
    panel = obj(name, pid, active=False, comps=[ui_rect(anchor, pos, size), ui_image(PANEL)],
                children=[label] + views + [close])
    holder = obj(holder_name, hid, comps=[{
        "type": "NativeAds", "adUnitId": unit, "isIconNative": strip, "nativeAds": ref(pid),
        "rawIconImage": ref(icon), "txtTitle": ref(title), "txtDescription": ref(body),
        "txtButton": ref(cta), **({} if strip else {"rawMainImage": ref(main)})}])
    return panel, holder


def manager(holders, pause=(), setting=(), game_over=None, home=None):
    fields = {"type": "NativeAdsManager", "nativePauseMenu": [ref(h["id"]) for h in pause],
              "nativeSetting": [ref(h["id"]) for h in setting]}
    if game_over is not None:
        fields["nativeGameOver"] = ref(game_over["id"])
    if home is not None:
        fields["nativeHome"] = ref(home["id"])
    return obj("NativeAdsManager", comps=[fields], children=holders)


def find(objects, path):
    """The object at a path of names ("HUD/PauseMenu") among objects and their children."""
    head, _, rest = path.partition("/")
    for o in objects:
        if o.get("name") == head:
            return find(o.get("children", []), rest) if rest else o
    raise KeyError("no object %s" % path)


def add_native_panels(objects, ids):
    """"Play2": a card beside the pause menu's buttons and one between the game-over box's title and buttons."""
    pause, pause_holder = native_panel(ids, "NativeAd", "NativePauseMenu", "standin/native/pause",
                                       (0.5, 0.5), (-540, -40), (560, 460), strip=False)
    over, over_holder = native_panel(ids, "NativeAd", "NativeGameOver", "standin/native/gameover",
                                     (0.5, 0.5), (0, 10), (900, 150), strip=True)
    find(objects, "HUD/PauseMenu")["children"].append(pause)
    find(objects, "HUD/LevelFailed")["children"].append(over)
    objects.append(manager([pause_holder, over_holder], pause=[pause_holder], game_over=over_holder))


def add_home_panels(objects, ids):
    """"Home": a strip between the mode tiles and Play, and one between the settings and their Close."""
    home, home_holder = native_panel(ids, "NativeAd", "NativeHome", "standin/native/home",
                                     (0.5, 0.5), (0, -200), (900, 150), strip=True)
    setting, setting_holder = native_panel(ids, "NativeAd", "NativeSetting", "standin/native/settings",
                                           (0.5, 0.5), (0, -250), (900, 150), strip=True)
    find(objects, "Canvas/HomePanel")["children"].append(home)
    find(objects, "Canvas/SettingsPanel")["children"].append(setting)
    objects.append(manager([home_holder, setting_holder], setting=[setting_holder], home=home_holder))


def add_dino_panels(objects, ids):
    """"Dino": a card left of the pause panel's buttons and its sound and steering row."""
    pause, holder = native_panel(ids, "NativeAd", "NativePauseMenu", "standin/native/pause",
                                 (0.5, 0.5), (-590, 20), (480, 420), strip=False)
    find(objects, "HUD/PausePanel")["children"].append(pause)
    objects.append(manager([holder], pause=[holder]))
