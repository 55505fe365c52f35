"""The "Play2" HUD's camera and car controls, for tools/gen_play2.py: the chase camera on the vehicle camera,
the full-map view (a button over the minimap, its panel and its orthographic camera), and the door, horn and
gear buttons; plus the swinging driver's door of each city car prefab. Standard library only."""
from scenekit import call, obj, ref, ui_image, ui_rect, ui_text

# The full map: the city is 800 x 800 around the origin. The whole-map view shows a little more than
# that; the two views over the car zoom in twice and four times.
MAP_HEIGHT = 250.0
MAP_WHOLE = 430.0
MAP_2X = MAP_WHOLE / 2
MAP_4X = MAP_WHOLE / 4
BUTTON = (0.2, 0.45, 0.85, 1)
PANEL = (0.03, 0.05, 0.08, 0.96)


def add_hud(sc, ui, hud, cam):
    """Adds the chase camera to the vehicle camera object `cam` and the controls to the `hud` list."""
    ids = sc.ids
    for o in sc.objects:
        if o.get("id") == cam:
            # The third-person view of the view cycle: wheel and hood views still place the camera themselves.
            o["components"].append({"type": "follow", "distance": 6, "height": 2, "heightOffset": 0.75,
                                    "heightDamping": 2, "minimumFOV": 50, "maximumFOV": 70})

    def button(name, oid, anchor, pos, label, calls, size=(260, 90), font=36, extra=()):
        return obj(name, oid, comps=[ui_rect(anchor, pos, size), ui_image(BUTTON, "Button"),
                                     {"type": "Button", "onClick": calls}] + list(extra),
                   children=[obj("Label", comps=[ui_rect(stretch=True), ui_text(label, font)])])

    # -------- the full map
    script, panel, mapcam, centre, player_mark, target_mark = ids(), ids(), ids(), ids(), ids(), ids()
    sc.objects.append(obj("cameraposformap", centre, pos=(0, 0, 0)))
    sc.objects.append(obj("FullMapCamera", mapcam, pos=(0, MAP_HEIGHT, 0), rot=(90, 0, 0), comps=[
        {"type": "Camera", "orthographic": True, "orthographicSize": MAP_WHOLE, "aspect": 1,
         "nearClipPlane": 1, "farClipPlane": 1000, "enabled": False}]))

    def view(name, number, pos):
        return button(name, None, (1, 0.5), pos, name, [call(script, "FullMapSwitchView", number,
                                                             "mipmapopenScript")], size=(220, 90))

    # The minimap itself opens it ("Tap the map to see the whole city."), above its icons.
    for o in hud:
        if o.get("name") == "Minimap":
            o["children"].append(obj("FullMapButton", comps=[
                ui_rect(stretch=True), ui_image((0, 0, 0, 0)),
                {"type": "Button", "onClick": [call(script, "FullMapActive", True, "mipmapopenScript")]}],
                children=[obj("Caption", comps=[ui_rect((0.5, 0), (0, 24), (300, 40)), ui_text("Tap for map", 26)])]))

    # -------- the desktop picture keys (X hides the controls and the minimap, V switches the view)
    named = {o.get("name"): o.get("id") for o in hud}
    hud.append(obj("ScreenShot", comps=[{"type": "ScreenShot", "UI": [ref(named["TouchControls"])],
                                         "miniMap": [ref(named["Minimap"])], "cam": ref(cam)}]))

    # -------- door, horn and gear, in the second column from the right, under the settings button
    door, horn_, gear = ids(), ids(), ids()
    hud.append(button("DoorButton", door, (1, 1), (-380, -340), "Door",
                      [call(door, "DoorOpenAnim", None, "CarDoorAnimation")],
                      extra=[{"type": "AudioSource", "clip": "car_door", "playOnAwake": False, "volume": 0.8},
                             {"type": "CarDoorAnimation", "doorSound": ref(door)}]))
    hud.append(button("HornButton", horn_, (1, 1), (-380, -480), "Horn",
                      [call(horn_, "HornBlow", None, "horn")],
                      extra=[{"type": "AudioSource", "clip": "car_horn", "playOnAwake": False, "volume": 0.9},
                             {"type": "horn"}]))
    hud.append(button("GearButton", gear, (1, 1), (-380, -200), "D", [call(gear, "myGear", None, "GearControl")],
                      size=(130, 90), font=48, extra=[{"type": "GearControl"}]))

    # The map panel last, over every control of the HUD (the dialogs still come above it).
    hud.append(obj("FullMapPanel", panel, active=False, comps=[ui_rect(stretch=True), ui_image(PANEL)], children=[
        # Square, like the camera: at every screen shape it fits between the top and the bottom.
        obj("MapView", comps=[ui_rect((0.5, 0.5), (-120, 0), (1000, 1000)), ui_image((0, 0, 0, 1)),
                              {"type": "CameraView", "camera": ref(mapcam)}], children=[
            obj("Target", target_mark, active=False, comps=[ui_rect((0.5, 0.5), (0, 0), (44, 44)),
                                                            ui_image((1, 1, 1, 1), "Target")]),
            obj("Player", player_mark, active=False, comps=[ui_rect((0.5, 0.5), (0, 0), (48, 48)),
                                                            ui_image((1, 1, 1, 1), "PlayerCar")])]),
        view("City", 3, (-160, 180)), view("2x", 1, (-160, 60)), view("4x", 2, (-160, -60)),
        button("Close", None, (1, 0.5), (-160, -220), "Close",
               [call(script, "FullMapActive", False, "mipmapopenScript")], size=(220, 90))]))
    hud.append(obj("FullMap", script, comps=[{
        "type": "mipmapopenScript", "FullMapPanel": ref(panel), "FullMapCamera": ref(mapcam),
        "CamValue2x": MAP_2X, "CamValue4x": MAP_4X, "FullMap": MAP_WHOLE, "FullMapHeight": MAP_HEIGHT,
        "cameraposformap": ref(centre), "playerMarker": ref(player_mark), "targetMarker": ref(target_mark)}]))


def add_door(prefab):
    """A car prefab with a driver's door that swings open and shut: animator states "closedoor" and "opendoor"
    (and a half-open pose on the way each way), entered by the bools "opendoor" and "closedoor"."""
    car = prefab["objects"][0]
    used = []

    def collect(o):
        if isinstance(o, dict):
            if isinstance(o.get("id"), int):
                used.append(o["id"])
            for v in o.values():
                collect(v)
        elif isinstance(o, list):
            for v in o:
                collect(v)
    collect(prefab)
    next_id = [max(used) + 1]

    def new_id():
        next_id[0] += 1
        return next_id[0] - 1

    box = next(c for c in car["components"] if c["type"] == "BoxCollider")
    w, h, l = box["size"]
    body_y = box["center"][1]
    body = next(c for c in car["children"] if c["name"] == "Body")
    paint = next(c for c in body["components"] if c["type"] == "MeshRenderer")
    door_l, door_h = round(l * 0.28, 3), round(h * 0.55, 3)

    def pose(name, angle):
        pid = new_id()
        panel = dict(paint, size=[0.08, door_h, door_l], center=[0, 0, round(-door_l / 2, 3)])
        return pid, obj(name, pid, rot=(0, angle, 0), active=name == "DoorShut", comps=[panel])

    # A pose shows exactly while its state is current, so the two half-open states have one each.
    poses = [pose("DoorShut", 0), pose("DoorOpening", 35), pose("DoorWide", 70), pose("DoorClosing", 35)]
    (shut, _), (opening, _), (wide, _), (closing, _) = poses
    # The hinge at the front edge of the door, just outside the body's left side.
    hinge = obj("DriverDoor", pos=(round(-w / 2 - 0.05, 3), round(body_y - h * 0.05, 3), round(l * 0.12, 3)),
                children=[p for _, p in poses])
    car["children"].append(hinge)
    car["components"].append({
        "type": "Animator", "defaultState": "closedoor",
        "states": [{"name": "closedoor", "length": 0.2, "loop": False, "pose": ref(shut)},
                   {"name": "opening", "length": 0.15, "loop": False, "pose": ref(opening)},
                   {"name": "opendoor", "length": 0.2, "loop": False, "pose": ref(wide)},
                   {"name": "closing", "length": 0.15, "loop": False, "pose": ref(closing)}],
        "transitions": [
            {"from": "closedoor", "to": "opening", "bool": "opendoor", "value": True, "duration": 0},
            {"from": "opening", "to": "opendoor", "exitTime": 1.0, "duration": 0},
            {"from": "opening", "to": "closing", "bool": "closedoor", "value": True, "duration": 0},
            {"from": "opendoor", "to": "closing", "bool": "closedoor", "value": True, "duration": 0},
            {"from": "closing", "to": "closedoor", "exitTime": 1.0, "duration": 0},
            {"from": "closing", "to": "opening", "bool": "opendoor", "value": True, "duration": 0}]})
    return prefab
