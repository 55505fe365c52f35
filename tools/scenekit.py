"""The scene kit every generator builds with: object and UI helpers, the objects every game scene holds,
the scene's JSON writer and the checks a written scene must pass.

    obj, ref, call, mesh, box            objects, references, button calls and what is drawn and collides
    ui_rect, ui_image, ui_text, canvas   the UI's rectangles, pictures, texts and full-screen canvases
    Scene, Ui, touch_controls            a scene's objects and ids, the button/label/panel builder, the drive
                                         controls of the driving scenes
    drive_controls, hud_button, HUD_*    the one HUD kit: drawn pedals, arrows and wheel, styled buttons in
                                         the same slots in every driving scene
    music_object, shared_objects         the run's music and the sounds, fade and sky every game scene holds
    dump, write, check_scene, ...        writing a scene, and checking it against the game's own sources

It imports no generator; the generators import it. Standard library only, deterministic.
"""
import json
import math
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")

# ---------------------------------------------------------------- numbers


def r3(v):
    return [round(float(x), 3) for x in v]


class Rng:
    """A small deterministic generator (the output must not depend on Python's random)."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF

    def next(self):
        self.s = (1103515245 * self.s + 12345) & 0x7FFFFFFF
        return self.s / 0x7FFFFFFF

    def range(self, lo, hi):
        return lo + (hi - lo) * self.next()


# ---------------------------------------------------------------- objects

class Ids:
    def __init__(self):
        self.n = 0

    def __call__(self):
        self.n += 1
        return self.n


def ref(i, path=None):
    r = {"ref": i}
    if path:
        r["path"] = path
    return r


def obj(name, oid=None, pos=None, rot=None, scale=None, tag=None, layer=None, active=None, comps=None,
        children=None):
    o = {"name": name}
    if oid is not None:
        o["id"] = oid
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = r3(pos)
    if rot is not None:
        o["rotation"] = r3(rot)
    if scale is not None:
        o["scale"] = r3(scale)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def mesh(size, color, center=None, shape=None, enabled=None, emission=None, night_only=False):
    """What is drawn of an object: a shape of that size in that colour; `emission` (0..1) makes it
    shine by its own light (lamps, head- and tail-lights), `night_only` draws it only at night (the
    pools of light lamps throw)."""
    c = {"type": "MeshRenderer", "size": r3(size), "color": [round(v, 3) for v in color]}
    if shape:
        c["shape"] = shape
    if center is not None:
        c["center"] = r3(center)
    if enabled is not None:
        c["enabled"] = enabled
    if emission:
        c["emission"] = round(emission, 3)
    if night_only:
        c["nightOnly"] = True
    return c


# ---------------------------------------------------------------- vehicle and lamp looks

HEADLIGHT = (1.0, 0.96, 0.82, 1)
TAILLIGHT = (0.95, 0.06, 0.04, 1)
TRIM = (0.1, 0.1, 0.11, 1)
LAMPLIGHT = (0.95, 0.82, 0.55, 1)


def car_trim(w, l, y, paint, cabin=None, beam_y=None, material=None):
    """The drawn-only parts round a car body of width w and length l (front at +z) whose lamps sit at
    height y: bumpers, head- and tail-lights and, for `cabin` = (width, height, length, centre), a
    painted top and a pillar splitting its windows. With `beam_y` (the ground under the car), the
    headlights throw a pool of light ahead at night; `material` is the body's paint when the garage
    recolours it (the painted parts then take it over white). Colliders are never added here."""
    parts = [
        obj("BumperFront", comps=[mesh((w * 1.02, 0.13, 0.14), TRIM, center=(0, y - 0.2, l / 2 + 0.04))]),
        obj("BumperRear", comps=[mesh((w * 1.02, 0.13, 0.14), TRIM, center=(0, y - 0.2, -l / 2 - 0.04))]),
    ]
    for side, sx in (("L", -1), ("R", 1)):
        parts.append(obj("Headlight" + side, comps=[
            mesh((0.34, 0.15, 0.06), HEADLIGHT, center=(sx * (w / 2 - 0.27), y, l / 2 + 0.02), emission=1.0)]))
        parts.append(obj("Taillight" + side, comps=[
            mesh((0.3, 0.13, 0.06), TAILLIGHT, center=(sx * (w / 2 - 0.24), y, -l / 2 - 0.02), emission=0.9)]))
    if cabin:
        cw, ch, cl, (cx, cy, cz) = cabin
        for name, size, centre in (("CabinTop", (cw * 1.02, 0.08, cl * 1.02), (cx, cy + ch / 2 + 0.03, cz)),
                                   ("Pillar", (cw * 1.02, ch, 0.14), (cx, cy, cz))):
            m = mesh(size, (1, 1, 1, 1) if material else paint, center=centre)
            if material:
                m["material"] = material
            parts.append(obj(name, comps=[m]))
    if beam_y is not None:
        # A wide spill round the front, which shows beside the car from the chase camera behind it,
        # and the beam reaching down the road.
        parts.append(obj("HeadlightBeam", comps=[
            mesh((w * 3.6, 0.02, 12), (0.72, 0.68, 0.54, 1), center=(0, beam_y + 0.2, l / 2 + 4), emission=0.45,
                 night_only=True)]))
        parts.append(obj("HeadlightBeamFar", comps=[
            mesh((w * 2.6, 0.02, 30), (0.78, 0.74, 0.6, 1), center=(0, beam_y + 0.19, l / 2 + 22), emission=0.5,
                 night_only=True)]))
    return parts


def wheel_hub(radius, width):
    """A light hub across a tyre (a child of the tyre's upright cylinder), so a turning wheel shows it."""
    return [obj("Hub", comps=[mesh((radius * 1.3, width * 1.08, radius * 0.28), (0.72, 0.72, 0.74, 1))])]


def street_lamp_head(arm, height, toward, road_y):
    """The glowing arm of a street lamp whose pole top is `height` above the object's origin, reaching
    `arm` metres along `toward` (a unit x, z), and the pool of light it throws at night on the road
    `road_y` below the origin. Drawn only: the pole's collider stays what it is."""
    dx, dz = toward
    end = (dx * arm, dz * arm)
    along = (arm, 0.14, 0.3) if dx else (0.3, 0.14, arm)
    return [
        obj("LampHead", comps=[mesh(along, LAMPLIGHT, center=(dx * arm / 2, height - 0.07, dz * arm / 2), emission=1.0)]),
        obj("LampPool", comps=[mesh((11, 0.02, 11), (0.62, 0.55, 0.4, 1), center=(end[0], road_y + 0.03, end[1]),
                                    shape="cylinder", emission=0.55, night_only=True)]),
    ]


def shade(k, base, spread=0.12):
    """A colour near `base`, varied by the number k so neighbours differ."""
    f = ((k * 2654435761) % 1000) / 1000.0 - 0.5
    return tuple(min(1.0, max(0.0, v + f * spread)) for v in base) + (1.0,)


def box(size, center=None, trigger=False, cid=None):
    c = {"type": "BoxCollider", "size": r3(size)}
    if cid is not None:
        c["id"] = cid
    if center is not None:
        c["center"] = r3(center)
    if trigger:
        c["isTrigger"] = True
    return c


def call(target, handler, arg=None, component=None):
    c = {"target": ref(target), "handler": handler}
    if component:
        c["component"] = component
    if arg is not None:
        c["arg"] = arg
    return c


def patch_refs(node, refs):
    """Replaces every ("REF", key) placeholder under node by a reference to the id refs[key]: how a field
    names a UI object made after its user."""
    if isinstance(node, dict):
        for k, v in list(node.items()):
            if isinstance(v, tuple) and v and v[0] == "REF":
                node[k] = ref(refs[v[1]])
            else:
                patch_refs(v, refs)
    elif isinstance(node, list):
        for v in node:
            patch_refs(v, refs)


# ---------------------------------------------------------------- UI


def ui_rect(anchor=(0.5, 0.5), pos=(0, 0), size=(200, 80), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def ui_image(color=(1, 1, 1, 1), sprite=None, cid=None, **extra):
    c = {"type": "Image", "color": list(color)}
    if cid is not None:
        c["id"] = cid
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


def ui_text(text, size=40, cid=None):
    c = {"type": "Text", "text": text, "fontSize": size, "alignment": 4, "color": [1, 1, 1, 1],
         "raycastTarget": False}
    if cid is not None:
        c["id"] = cid
    return c


def canvas(name, children, oid=None, active=None, match_mode=None):
    """A full-screen UI canvas laid out for 1920 x 1080; `match_mode` 1 scales it by the screen's height."""
    c = {"type": "Canvas", "referenceResolution": [1920, 1080]}
    if match_mode is not None:
        c["screenMatchMode"] = match_mode
    return obj(name, oid, layer=5, active=active, comps=[c, ui_rect(stretch=True)], children=children)


def touch_controls(tc, parts, touch, arrows=(("<",), (">",)), wheel_image=None):
    """The on-screen drive controls every driving scene carries: arrow buttons or a steering wheel, gas, brake
    and handbrake. `parts` are the ids of gas, brake, left, right, handbrake, wheel, the arrow set and the wheel
    set; `touch(name, id, anchor, pos, *args)` makes one button; `arrows` are the extra arguments of the two
    arrow buttons."""
    gas, brake, left, right, hb, wheel, arrow_set, wheel_set = parts
    if wheel_image is None:
        wheel_image = ui_image((1, 1, 1, 0.5))
    return obj("TouchControls", tc, comps=[ui_rect(stretch=True), {
        "type": "VehicleTouchControls", "controllerType": 0,
        "gasButton": ref(gas), "brakeButton": ref(brake), "leftButton": ref(left), "rightButton": ref(right),
        "handbrakeButton": ref(hb), "steeringWheel": ref(wheel), "arrowControls": ref(arrow_set),
        "wheelControls": ref(wheel_set)}], children=[
        obj("ArrowControls", arrow_set, comps=[ui_rect(stretch=True)], children=[
            touch("Left", left, (0, 0), (140, 140), *arrows[0]),
            touch("Right", right, (0, 0), (360, 140), *arrows[1])]),
        obj("WheelControls", wheel_set, active=False, comps=[ui_rect(stretch=True)], children=[
            obj("SteeringWheel", wheel, comps=[ui_rect((0, 0), (250, 250), (360, 360)), wheel_image,
                                               {"type": "SteeringWheel"}])]),
        touch("Gas", gas, (1, 0), (-140, 160), "Gas"), touch("Brake", brake, (1, 0), (-360, 140), "Brake"),
        touch("Handbrake", hb, (1, 0), (-560, 140), "Hand")])


# The one HUD kit of the driving scenes: the styled button face in the city's blue, the drawn pedals, arrows and
# steering wheel, and the slots of the right-hand column of buttons, so that a control looks the same and sits in
# the same place in the city, the off-road drives and the dinosaur levels. Slots are (anchor, position) on the
# 1920 x 1080 canvas, anchored at the top right.
HUD_BUTTON = (0.2, 0.45, 0.85, 1)
HUD_BUTTON_SIZE = (260, 90)
HUD_SLOTS = {"Pause": (-120, -60), "Reset": (-120, -200), "View": (-120, -340), "Music": (-120, -480),
             "Settings": (-380, -60), "Gear": (-380, -200), "Door": (-380, -340), "Horn": (-380, -480)}


HUD_ROW_STEP = 140


def hud_slot(name, closed_rows=()):
    """The anchor and position of the HUD button `name` (a key of HUD_SLOTS). `closed_rows` are the rows (0 at
    the top) a scene has no button in: the rows under them move up, so the column keeps no gap."""
    x, y = HUD_SLOTS[name]
    row = round((-60 - y) / HUD_ROW_STEP)
    if row in closed_rows:
        raise ValueError("the HUD slot %s is in a closed row" % name)
    return (1, 1), (x, y + HUD_ROW_STEP * sum(1 for r in closed_rows if r < row))


# The health bar and the level clock, placed the same way in every driving scene: the bar at the top left with
# its caption on it, the clock's box under the banner ad in the middle (as wide as its text needs).
HUD_HEALTH = ((0, 1), (220, -60), (320, 40))
HUD_HEALTH_FILL = (0.2, 0.9, 0.2, 1)
HUD_CLOCK_ANCHOR, HUD_CLOCK_POS, HUD_CLOCK_HEIGHT = (0.5, 1), (0, -160), 80


def health_bar(name, oid, bar_name, bar_id, active=None, label=True):
    """The HUD kit's health bar: a dark base, the fill image (`bar_id`, filled 0..1) and its caption."""
    anchor, pos, size = HUD_HEALTH
    children = [obj(bar_name, comps=[ui_rect(stretch=True), ui_image(HUD_HEALTH_FILL, cid=bar_id, imageType=3,
                                                                       fillMethod=0, fillAmount=1.0)])]
    if label:
        children.append(obj("Label", comps=[ui_rect(stretch=True), ui_text("Health", 26)]))
    return obj(name, oid, active=active, comps=[ui_rect(anchor, pos, size),
                                                ui_image((0, 0, 0, 0.6), raycastTarget=False)], children=children)


def clock_rect(width=260):
    """The RectTransform of the level clock's box."""
    return ui_rect(HUD_CLOCK_ANCHOR, HUD_CLOCK_POS, (width, HUD_CLOCK_HEIGHT))


# The stored vehicle choices and the side views they name (tools/side_views.py draws them, 2:1): the city car
# "CarID" 0..5, the off-road vehicle "SELECTED_BUS" 1..6, where a stored 0 means nothing is chosen yet.
CITY_CHOICE = {"key": "CarID", "pattern": "side_CityCar{N}", "first": 0, "last": 5}
OFFROAD_CHOICE = {"key": "SELECTED_BUS", "pattern": "side_OffroadVehicle{N}", "first": 1, "last": 6, "zeroIsUnset": True}


def vehicle_picture(name, anchor, pos, width, choice):
    """The side view of the vehicle the player chose (ChosenVehiclePicture sets it from the stored choice when
    its box opens); it shows the first vehicle in the scene file and lets taps through."""
    first = choice["pattern"].replace("{N}", str(choice["first"]))
    return obj(name, comps=[ui_rect(anchor, pos, (width, width // 2)), ui_image((1, 1, 1, 1), first, raycastTarget=False),
                            dict({"type": "ChosenVehiclePicture"}, **choice)])


def styled_image(color=HUD_BUTTON, cid=None):
    """The styled button face tinted `color`: every button of the game wears it."""
    return ui_image(color, "Button", cid=cid)


def hud_button(name, oid, slot, label, calls, active=None, extra=(), font=36, closed_rows=()):
    """A styled HUD button in its slot of the right-hand column (see HUD_SLOTS and hud_slot)."""
    anchor, pos = hud_slot(slot, closed_rows)
    return obj(name, oid, active=active, comps=[ui_rect(anchor, pos, HUD_BUTTON_SIZE), styled_image(),
                                                {"type": "Button", "onClick": list(calls)}] + list(extra),
               children=[obj("Label", comps=[ui_rect(stretch=True), ui_text(label, font)])])


def drive_button(name, oid, anchor, pos, label, sprite="Pedal", active=None):
    """One drawn drive control (a pedal, or an arrow with `sprite` ArrowLeft / ArrowRight and no label)."""
    return obj(name, oid, active=active, comps=[ui_rect(anchor, pos, (180, 180)), ui_image((1, 1, 1, 0.6), sprite),
                                                {"type": "TouchButton"}],
               children=[obj("Label", comps=[ui_rect(stretch=True), ui_text(label, 40)])])


def drive_controls(tc, parts, active=None):
    """touch_controls in the HUD kit's look: drawn pedals, arrows and steering wheel. `active(name)` gives a
    control's starting active flag (None: as the prefab has it)."""
    def touch(name, oid, anchor, pos, label, sprite="Pedal"):
        return drive_button(name, oid, anchor, pos, label, sprite, active(name) if active else None)

    return touch_controls(tc, parts, touch, arrows=(("", "ArrowLeft"), ("", "ArrowRight")),
                          wheel_image=ui_image((1, 1, 1, 0.7), "SteeringWheel"))


class Scene:
    def __init__(self):
        self.ids = Ids()
        self.objects = []


class Ui:
    """Builds the HUD and the panels; remembers the ids LevelManager refers to."""

    def __init__(self, sc, lm):
        self.sc, self.lm = sc, lm
        self.ref = {}

    def id(self, key):
        i = self.sc.ids()
        self.ref[key] = i
        return i

    def button(self, name, handler, anchor, pos, label, key=None, size=(260, 90), target=None, component=None,
               arg=None, active=None, extra_calls=()):
        oid = self.id(key) if key else None
        calls = [call(target if target is not None else self.lm, handler, arg, component)] if handler else []
        calls += list(extra_calls)
        return obj(name, oid, active=active, comps=[
            ui_rect(anchor, pos, size), ui_image((0.2, 0.45, 0.85, 1), "Button"),
            {"type": "Button", "onClick": calls}],
            children=[obj("Label", comps=[ui_rect(stretch=True), ui_text(label, 36)])])

    def label(self, name, text, anchor, pos, key, size=(300, 70), font=40):
        tid = self.id(key)
        return obj(name, tid, comps=[ui_rect(anchor, pos, size), ui_text(text, font)])

    def panel(self, name, key, children, active=False, color=(0, 0, 0, 0.75)):
        pid = self.id(key) if key else None
        return obj(name, pid, active=active, comps=[ui_rect(stretch=True), ui_image(color)], children=children)


# ---------------------------------------------------------------- objects every game scene holds


UI_CLIPS = {"BtnSound": "click", "BackSound": "back", "EngineSound": "engine_start",
            "LevComptSound": "level_complete", "HornSound": "horn", "CheckPointSound": "checkpoint"}


def music_object(oid=None):
    """The run's background music: the first scene's copy is kept across loads, later copies remove
    themselves before they play. Its object is the "Music" the menus and the level pause and switch."""
    return obj("Music", oid, comps=[
        {"type": "AudioSource", "clip": "music_menu", "loop": True, "playOnAwake": True, "volume": 0.5},
        {"type": "PlayBackGroundMusic"}])


def shared_objects(ids):
    """The UI sounds on their own source, the full-screen fade over everything, and the day or night sky."""
    source, fade_img = ids(), ids()
    sound = obj("SoundController", comps=[
        dict({"type": "SoundController", "audioSources": [ref(source)]}, **UI_CLIPS),
        {"type": "AudioSource", "id": source, "loop": False, "playOnAwake": False}])
    fade = obj("FadeManager", comps=[
        {"type": "FadeManager", "imgFade": ref(fade_img)},
        {"type": "Canvas", "sortingOrder": 90, "referenceResolution": [1920, 1080]}, ui_rect(stretch=True)],
        children=[obj("Fade", active=False, comps=[ui_rect(stretch=True), ui_image((0, 0, 0, 0), cid=fade_img)])])
    sky = obj("CheckTimeSkyBox", comps=[{"type": "CheckTimeSkyBox"}])
    return [sound, fade, sky]



# ---------------------------------------------------------------- drawn parts and cameras


def drawn_parts(node):
    """The parts of a prefab object that are drawn (its MeshRenderers and the objects holding them), or None."""
    children = [c for c in (drawn_parts(c) for c in node.get("children", [])) if c]
    comps = [dict(c) for c in node.get("components", []) if c.get("type") == "MeshRenderer"]
    if not comps and not children:
        return None
    out = {"name": node["name"]}
    for key in ("position", "rotation", "scale"):
        if key in node:
            out[key] = node[key]
    if comps:
        out["components"] = comps
    if children:
        out["children"] = children
    return out



def look_at(eye, target):
    """Euler angles (pitch, yaw, 0) of a camera at eye looking at target."""
    dx, dy, dz = (t - e for t, e in zip(target, eye))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return (pitch, yaw, 0)


# ---------------------------------------------------------------- source facts


def source_texts():
    """The text of every C++ source and header under engine/ and game/, in a stable order."""
    for top in ("engine", "game"):
        for dirpath, _, files in sorted(os.walk(os.path.join(ROOT, top))):
            for f in sorted(files):
                if f.endswith((".cpp", ".h")):
                    yield open(os.path.join(dirpath, f), encoding="utf-8", errors="replace").read()


REFLECT_BODY = re.compile(r'void\s+(?:\w+::)?(\w+)::Reflect\w*\(|static void Reflect\w*\(\s*(?:engine::)?TypeBuilder<(\w+)>')


def reflect_bodies(text):
    """(type name, body) of each Reflect function in a source text."""
    for m in REFLECT_BODY.finditer(text):
        body = text[m.end():m.end() + 6000]
        end = body.find("\n}")
        yield m.group(1) or m.group(2), body[:end if end >= 0 else len(body)]


def reflected_types():
    """Registered component type names and the fields each type's Reflect names (own, not inherited)."""
    registered, fields = set(), {}
    for text in source_texts():
        for m in re.finditer(r'RegisterComponent<[\w:]+>\("(\w+)"\)', text):
            registered.add(m.group(1))
        for name, body in reflect_bodies(text):
            fields.setdefault(name, set()).update(re.findall(r'\.Field\("(\w+)"', body))
    return registered, fields



def source_facts():
    """Registered types, their fields and handlers, with what a Reflect body takes from a helper it calls.

    reflected_types() sees the literal names of each Reflect body; a garage's ladder fields come from
    GarageTools' table and reach CarSelect through ReflectGarageTools(t), which this adds."""
    registered, fields = reflected_types()
    handlers, helpers, owner = {}, {}, {}
    for text in source_texts():
        for m in re.finditer(r'void\s+(\w+)::(Reflect\w+)\(', text):
            owner[m.group(2)] = m.group(1)
        for name, body in reflect_bodies(text):
            handlers.setdefault(name, set()).update(re.findall(r'\.Handler\("(\w+)"', body))
            helpers.setdefault(name, set()).update(re.findall(r'\b(Reflect\w+)\(t\)', body))
        if "kGarageLadderFields[" in text:
            table = text[text.find("kGarageLadderFields["):]
            table = table[:table.find("};")]
            names = re.findall(r'"(\w+)"', table)
            bars_prices = set(names)
            prices = {n for n in names if not n.endswith("_Bar")}
            fields.setdefault("GarageTools", set()).update(bars_prices | {p + "_nextupdate" for p in prices})
    for t, calls in helpers.items():
        for h in calls:
            base = owner.get(h)
            if base and base != t:
                fields.setdefault(t, set()).update(fields.get(base, set()))
                handlers.setdefault(t, set()).update(handlers.get(base, set()))
    return registered, fields, handlers


# ---------------------------------------------------------------- writing and checking


def dump(data):
    """Compact JSON with one object per line, so diffs of the generated files stay readable."""
    out = []

    def emit(o, depth):
        pad = " " * depth
        out.append(pad + "{")
        keys = list(o.keys())
        parts = []
        for k in keys:
            if k == "children":
                continue
            parts.append(json.dumps(k) + ": " + json.dumps(o[k], separators=(", ", ": "), ensure_ascii=False))
        line_ = pad + "{" + ", ".join(parts)
        out[-1] = line_
        if "children" in o:
            out[-1] += ', "children": ['
            for i, c in enumerate(o["children"]):
                emit(c, depth + 1)
                if i + 1 < len(o["children"]):
                    out[-1] += ","
            out.append(pad + "]}")
        else:
            out[-1] += "}"

    out.append('{"objects": [')
    for i, o in enumerate(data["objects"]):
        emit(o, 1)
        if i + 1 < len(data["objects"]):
            out[-1] += ","
    out.append("]}")
    return "\n".join(out) + "\n"


# Fields reflected by the shared helpers of base classes (ReflectBase, ReflectSelectable, Graphic).
BASE_FIELDS = {"Collider": {"center", "isTrigger"}, "Graphic": {"color", "raycastTarget"},
               "Selectable": {"interactable", "color", "raycastTarget"}}


def check_file(path, prefab_names, registered=None, fields=None):
    """JSON well-formed, ids unique, every {"ref": id} resolves, prefabs exist; returns a list of problems."""
    problems = []
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, ValueError) as e:
        return ["%s: %s" % (path, e)]
    ids, refs = {}, []
    inherit = {"VehicleController": ["CarController"], "BoxCollider": ["Collider"], "SphereCollider": ["Collider"],
               "WheelCollider": ["Collider"], "Image": ["Graphic"], "Text": ["Graphic"],
               "Button": ["Selectable"], "Toggle": ["Selectable"], "Slider": ["Selectable"],
               "TouchButton": ["Selectable"], "SteeringWheel": ["Selectable"]}

    def walk(node, where):
        if isinstance(node, dict):
            if "ref" in node and set(node.keys()) <= {"ref", "path"}:
                refs.append((node["ref"], where))
                return
            if "id" in node and isinstance(node.get("id"), int) and ("name" in node or "type" in node
                                                                     or "prefab" in node):
                if node["id"] in ids:
                    problems.append("%s: id %d used twice (%s)" % (path, node["id"], where))
                ids[node["id"]] = where
            if "prefab" in node and node["prefab"] not in prefab_names:
                problems.append("%s: %s: no prefab %s" % (path, where, node["prefab"]))
            if "type" in node and registered is not None:
                t = node["type"]
                if t not in registered:
                    problems.append("%s: %s: component type %s is not registered" % (path, where, t))
                elif fields is not None:
                    known = set(fields.get(t, set())) | {"type", "id", "enabled"}
                    for base in inherit.get(t, []):
                        known |= fields.get(base, set()) | BASE_FIELDS.get(base, set())
                    for k in node:
                        if k not in known and fields.get(t):
                            problems.append("%s: %s: %s has no field %s" % (path, where, t, k))
            name = node.get("name", node.get("type", where))
            for k, v in node.items():
                walk(v, where + "/" + str(name) if k == "children" else where)
        elif isinstance(node, list):
            for v in node:
                walk(v, where)

    walk(data.get("objects"), "")
    for r, where in refs:
        if r not in ids:
            problems.append("%s: %s: reference to id %s matches nothing" % (path, where, r))
    return problems


def check_bindings(data, handlers):
    """Every call of a button, slider or tile names a handler the target's components register."""
    problems, by_id = [], {}

    def index(node, owner):
        if isinstance(node, dict):
            if "name" in node or "prefab" in node:
                owner = node
            if isinstance(node.get("id"), int) and ("name" in node or "type" in node or "prefab" in node):
                by_id[node["id"]] = owner
            for v in node.values():
                index(v, owner)
        elif isinstance(node, list):
            for v in node:
                index(v, owner)

    def walk(node, where):
        if isinstance(node, dict):
            if "handler" in node and "target" in node:
                target = by_id.get(node["target"].get("ref"))
                h = node["handler"]
                if target is None or "prefab" in target or h == "SetActive":
                    return
                types = [c["type"] for c in target.get("components", [])]
                if node.get("component"):
                    types = [t for t in types if t == node["component"]]
                if not any(h in handlers.get(t, set()) for t in types):
                    problems.append("%s: handler %s is not registered on %s (%s)" % (where, h, target.get("name"),
                                                                                    ", ".join(types) or "nothing"))
                return
            if node.get("name"):
                where = where + "/" + node["name"]
            for v in node.values():
                walk(v, where)
        elif isinstance(node, list):
            for v in node:
                walk(v, where)

    index(data["objects"], None)
    walk(data["objects"], "")
    return problems



def write(path, text):
    """Writes a generated file as it is committed: UTF-8 with Unix line ends."""
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def prefab_names(assets):
    """The names of the prefabs in an assets folder."""
    return {os.path.splitext(f)[0] for f in os.listdir(os.path.join(assets, "prefabs"))}


def stale(path, expected_text, generator):
    """[] when the file at `path` is `expected_text`, what tools/`generator` writes; else the one problem."""
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == expected_text:
                return []
    except OSError as e:
        return ["%s: %s" % (path, e)]
    return ["%s is not what tools/%s writes; run it and commit the result" % (path, generator)]


def check_scene(path, prefab_names, expected_text, generator, facts=None, extra_checks=()):
    """Every check of a written scene or prefab: check_file against the game's sources, every button's handler
    (check_bindings), the `extra_checks` (functions from the scene's data to a list of problems) and that the
    file is `expected_text`, what tools/`generator` writes. `facts` is what source_facts() returns, if known."""
    registered, fields, handlers = facts or source_facts()
    problems = check_file(path, prefab_names, registered, fields)
    if problems:
        return problems
    with open(path, encoding="utf-8") as f:
        text = f.read()
    data = json.loads(text)
    found = check_bindings(data, handlers)
    for check in extra_checks:
        found += check(data)
    problems += ["%s: %s" % (path, p) for p in found]
    if text != expected_text:
        problems.append("%s is not what tools/%s writes; run it and commit the result" % (path, generator))
    return problems


def report(problems, summary):
    """A generator's exit status: prints each problem, or when there is none the line `summary()` returns."""
    for p in problems:
        print("error:", p, file=sys.stderr)
    if not problems:
        print(summary())
    return 1 if problems else 0
