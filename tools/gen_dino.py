#!/usr/bin/env python3
"""Generates the dinosaur scene "Dino", its creature prefabs and the dinosaur singletons' templates.

    python3 tools/gen_dino.py            # writes assets/scenes/Dino.json and assets/prefabs/Dino*.json, ...
    python3 tools/gen_dino.py --check    # checks the written files and that they are what this script writes
    python3 tools/gen_dino.py --layout   # prints every level's start, goal and time limit
    python3 tools/gen_dino.py --drive-script MODE ID OUT   # writes OUT, a game script that drives the level

The map is an open plain of 2800 x 2800 m (the spawner's grid) with rocks and trees that never stand on a
level's route: each level drives straight from its start point to its goal, so its time limit follows from
the route's length at the speed a script driver keeps. The navigation mesh is baked from this scene by the
game (`game --bake-navmesh Dino`). Output is deterministic. Standard library only.
"""
import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import play2_native  # noqa: E402
import scenekit as kit  # noqa: E402
from gen_play2 import CAR_MODELS  # noqa: E402  (the city's cars drive here too)
from scenekit import ASSETS, box, mesh, obj, r3, ref, ui_image, ui_rect, ui_text  # noqa: E402

HALF_MAP = 1400.0
CAR_Y = 0.1
DRIVE_SPEED = 12.5 / 1.4  # m/s a script driver averages, with room for the start
TIME_EXTRA = 20.0
NAV_FILE = "Dino.nav"

# Species: name, biting, body (w, h, l), colour, speeds (default, chasing), detection range, damage.
SPECIES = [
    ("Brachiosaurus", False, (3.0, 5.0, 9.0), (0.55, 0.6, 0.45), (2.0, 3.0), 30, 0),
    ("Ouranosaurus", False, (1.6, 2.4, 5.0), (0.7, 0.55, 0.35), (3.0, 4.0), 30, 0),
    ("Parasaurolophus", False, (1.6, 2.6, 5.5), (0.45, 0.55, 0.7), (3.0, 4.0), 30, 0),
    ("Styracosaurus", False, (1.8, 2.0, 4.5), (0.6, 0.45, 0.4), (2.5, 4.0), 30, 0),
    ("Carnotaurus", True, (1.6, 2.6, 5.5), (0.7, 0.25, 0.2), (3.0, 7.5), 45, 0.2),
    ("Troodon", True, (0.6, 1.0, 1.8), (0.35, 0.5, 0.3), (3.0, 6.5), 35, 0.05),
    ("Velociraptor", True, (0.7, 1.1, 2.2), (0.55, 0.45, 0.3), (3.5, 7.0), 40, 0.08),
    ("Baryonyx", True, (1.5, 2.4, 6.0), (0.35, 0.4, 0.5), (3.0, 5.5), 40, 0.15),
]
CLIPS = ("idle", "chasing", "patrol", "attack", "walk")


def clip_name(species, kind):
    return "dino_%s_%s" % (species.lower(), kind)


class Level:
    def __init__(self, index, start, heading, length):
        self.index = index
        self.start = start
        self.heading = heading
        rad = math.radians(heading)
        self.goal = (start[0] + math.sin(rad) * length, start[1] + math.cos(rad) * length)
        self.length = length
        limit = int(math.ceil(length / DRIVE_SPEED + TIME_EXTRA))
        self.minutes, self.seconds = divmod(limit, 60)

    def near_route(self, x, z, margin):
        ax, az = self.start
        bx, bz = self.goal
        dx, dz = bx - ax, bz - az
        t = max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / (dx * dx + dz * dz)))
        px, pz = ax + t * dx, az + t * dz
        return math.hypot(x - px, z - pz) < margin


def make_levels():
    # Spread round the middle of the map, each a straight drive a little longer than the last.
    specs = [((-60, -40), 0, 300), ((120, -200), 90, 320), ((-300, 150), 45, 360), ((400, 300), 180, 380),
             ((-500, -450), 30, 420), ((600, -600), 300, 450), ((-700, 700), 135, 480), ((800, 200), 225, 520),
             ((-200, 900), 200, 560), ((200, -900), 20, 600)]
    return [Level(i, s, h, l) for i, (s, h, l) in enumerate(specs)]


TUTORIAL = Level(-1, (0, 300), 270, 220)


def creature_prefab(sp):
    name, biting, (w, h, l), color, (dspeed, cspeed), detect, damage = sp
    ids = kit.Ids()
    root, model, head, sound_src = ids(), ids(), ids(), ids()
    pose_ids = {k: ids() for k in ("Idle", "Walk", "Chase", "Attack")}
    dark = tuple(max(0.0, c * 0.7) for c in color) + (1.0,)
    col = tuple(color) + (1.0,)

    big = h > 3.5
    leg_len = h * (0.46 if biting else 0.4)
    body_len, body_h = l * (0.36 if biting else 0.42), h * (0.34 if biting else 0.4)
    neck_len = h * (0.75 if big else 0.3)
    head_len = l * (0.16 if name == "Baryonyx" else 0.12) * (0.6 if big else 1.0)
    tail_len = l * (0.42 if biting else 0.36)
    light = tuple(min(1.0, c * 1.2 + 0.08) for c in color) + (1.0,)

    def part(pname, size, pos=None, rot=None, colour=col, shape=None, kids=None, center=None):
        return obj(pname, pos=pos, rot=rot, comps=[mesh(size, colour, center=center, shape=shape)], children=kids)

    def feature(where):
        """What tells the species apart, on its body or on its head."""
        if name == "Ouranosaurus" and where == "body":
            return [part("Sail", (w * 0.08, body_h * 0.9, body_len * 0.8), center=(0, body_h * 0.85, 0), colour=light)]
        if name == "Parasaurolophus" and where == "head":
            return [part("Crest", (w * 0.1, w * 0.12, head_len * 1.6), pos=(0, w * 0.2, -head_len * 0.2), rot=(-25, 0, 0),
                         center=(0, 0, -head_len * 0.5), colour=light)]
        if name == "Styracosaurus" and where == "head":
            return [part("Frill", (w * 0.75, w * 0.55, w * 0.08), pos=(0, w * 0.18, 0), rot=(-20, 0, 0), colour=light),
                    part("Horn", (w * 0.08, w * 0.4, w * 0.08), pos=(0, w * 0.2, head_len * 0.8), rot=(20, 0, 0),
                         colour=(0.9, 0.88, 0.8, 1), center=(0, w * 0.15, 0))]
        if name == "Carnotaurus" and where == "head":
            return [part("Horns", (w * 0.5, w * 0.12, w * 0.1), pos=(0, w * 0.2, head_len * 0.3), colour=dark)]
        if name in ("Velociraptor", "Troodon") and where == "body":
            return [part("Stripes", (w * 0.5, body_h * 0.05, body_len * 0.8), center=(0, body_h * 0.5, 0), colour=dark)]
        return []

    def leg(k, x, z, swing, length):
        return obj("Leg%d" % k, pos=(x, length, z), rot=(swing, 0, 0), children=[
            part("Thigh", (w * 0.22, length * 0.6, w * 0.3), center=(0, -length * 0.28, 0), colour=col),
            part("Shin", (w * 0.17, length * 0.52, w * 0.24), center=(0, -length * 0.74, w * 0.06), colour=dark)])

    def pose(state, neck_up, head_dip, stride, crouch, jaw, tail_lift):
        body_y = leg_len + body_h * 0.25 - h * crouch
        jaw_part = part("Jaw", (w * 0.3, w * 0.09, head_len * 0.9), pos=(0, -w * 0.14, 0), rot=(jaw, 0, 0),
                        center=(0, 0, head_len * 0.45), colour=dark)
        head = part("Head", (w * 0.36, w * 0.3, head_len), pos=(0, 0, neck_len), rot=(neck_up + head_dip, 0, 0),
                    center=(0, 0, head_len * 0.45), colour=dark, kids=[jaw_part] + feature("head"))
        neck = part("Neck", (w * 0.3, w * 0.3, neck_len), pos=(0, body_y + body_h * 0.2, body_len * 0.4),
                    rot=(-neck_up, 0, 0), center=(0, 0, neck_len / 2), kids=[head])
        tail = part("Tail", (w * 0.32, body_h * 0.45, tail_len * 0.5), pos=(0, body_y + body_h * 0.05, -body_len * 0.42),
                    rot=(-tail_lift, 0, 0), center=(0, 0, -tail_len * 0.25), kids=[
                        part("TailTip", (w * 0.16, body_h * 0.22, tail_len * 0.55), pos=(0, 0, -tail_len * 0.48),
                             rot=(tail_lift * 0.5 + 6, 0, 0), center=(0, 0, -tail_len * 0.27))])
        parts = [part("Body", (w, body_h, body_len), center=(0, body_y, 0), shape="sphere",
                      kids=[obj("Back", children=feature("body"))] if feature("body") else None),
                 neck, tail]
        if biting:
            hip = -body_len * 0.12
            parts += [leg(0, -w * 0.3, hip, stride, leg_len + h * crouch * 0.2),
                      leg(1, w * 0.3, hip, -stride, leg_len + h * crouch * 0.2)]
            for k, sx in enumerate((-1, 1)):
                parts.append(part("Arm%d" % k, (w * 0.1, h * 0.18, w * 0.1), pos=(sx * w * 0.35, body_y, body_len * 0.35),
                                  rot=(40 + (20 if state == "Attack" else 0), 0, 0), center=(0, -h * 0.08, 0), colour=dark))
        else:
            front = leg_len * (1.25 if name == "Brachiosaurus" else 1.0)
            for k, (sx, sz) in enumerate(((-1, 1), (1, 1), (-1, -1), (1, -1))):
                phase = stride if (sx * sz) > 0 else -stride
                parts.append(leg(k, sx * w * 0.32, sz * body_len * 0.32, phase, front if sz > 0 else leg_len))
        return obj(state, pose_ids[state], active=state == "Idle", children=parts)

    # Idle stands tall; walking swings the legs; the chase crouches, head low and tail out; the bite
    # drops the head and opens the jaw.
    up = 60 if big else 30
    poses = [pose("Idle", up, 0, 0, 0, 5, 5), pose("Walk", up * 0.9, 5, 18, 0.02, 5, 8),
             pose("Chase", up * 0.4, -5, 32, 0.08, 12, 15), pose("Attack", up * 0.1, 22, 10, 0.1, 40, 10)]
    animator = {"type": "Animator", "states": [
        {"name": "Idle", "length": 2.0, "pose": ref(pose_ids["Idle"])},
        {"name": "Walk", "length": 1.2, "pose": ref(pose_ids["Walk"])},
        {"name": "Chase", "length": 0.8, "pose": ref(pose_ids["Chase"])},
        {"name": "Attack", "length": 1.0, "pose": ref(pose_ids["Attack"])}], "defaultState": "Idle"}
    controller = {"type": name + "EnemyController", "detectionRange": detect, "offsetChasing": 2.0 if biting else 4.0,
                  "canHunting": biting, "defaultSpeed": dspeed, "chasingSpeed": cspeed}
    if biting:
        controller["damage"] = damage
    sound = {"type": "EnemySound"}
    for kind, field in zip(CLIPS, ("idleSound", "chasingSound", "patrolSound", "attackSound", "walkSound")):
        sound[field] = clip_name(name, kind)
    comps = [{"type": "NavMeshAgent", "speed": dspeed, "angularSpeed": 240, "acceleration": 12, "radius": w / 2,
              "height": h, "stoppingDistance": 0.5},
             controller, {"type": "EnemyStateMachine"},
             {"type": "MiniMapItem", "Icon": "mark_" + name, "Size": 22}]
    children = [
        obj("Model", model, comps=[animator, {"type": "MultiAimConstraint", "constrainedObject": ref(head),
                                               "weight": 0, "maxAngle": 60}],
            children=poses + [obj("HeadAim", head, pos=(0, h * 0.8, l * 0.4))]),
        obj("Sound", comps=[sound], children=[
            obj("Voice", sound_src, comps=[{"type": "AudioSource", "playOnAwake": False, "loop": False,
                                            "volume": 0.8}])]),
    ]
    return {"objects": [obj("Dino_" + name, root, comps=comps, children=children)]}


def singleton_template(type_name, comps_extra=None):
    return {"objects": [obj(type_name, comps=[{"type": type_name}] + (comps_extra or []))]}


class Ui(kit.Ui):
    def __init__(self, sc, target):
        super().__init__(sc, target)

    def toggle_pair(self, name, on_key, off_key, on_handler, off_handler, pos, on_label, off_label):
        return [self.button(name + "ON", on_handler, (0.5, 0.5), pos, on_label, on_key),
                self.button(name + "OFF", off_handler, (0.5, 0.5), pos, off_label, off_key, active=False)]


def build_world(sc, levels):
    rng = kit.Rng(2024)
    # The ground is a grid of slabs: one box the size of the map is drawn and ray-cast poorly.
    n = 14
    size = (2 * HALF_MAP + 100) / n
    tiles = []
    for i in range(n):
        for j in range(n):
            x = -HALF_MAP - 50 + size * (i + 0.5)
            z = -HALF_MAP - 50 + size * (j + 0.5)
            tiles.append(obj("Ground_%d_%d" % (i, j), pos=(x, -0.5, z), tag="Grass", comps=[
                box((size, 1.0, size)), mesh((size, 1.0, size), kit.shade(i * n + j, (0.42, 0.55, 0.27), 0.05))]))
    ground = obj("Ground", children=tiles)
    edge = HALF_MAP + 30
    walls = [obj("Wall%d" % k, pos=p, comps=[box(s), mesh(s, (0.45, 0.4, 0.35, 1))]) for k, (p, s) in enumerate((
        ((0, 4, edge), (2 * edge, 8, 2)), ((0, 4, -edge), (2 * edge, 8, 2)),
        ((edge, 4, 0), (2, 8, 2 * edge)), ((-edge, 4, 0), (2, 8, 2 * edge))))]
    props = []
    routes = levels + [TUTORIAL]
    k = 0
    while len(props) < 360:
        x = rng.range(-HALF_MAP + 20, HALF_MAP - 20)
        z = rng.range(-HALF_MAP + 20, HALF_MAP - 20)
        k += 1
        if any(lv.near_route(x, z, 25) for lv in routes):
            continue
        if len(props) % 3 == 0:
            s = rng.range(3, 9)
            props.append(obj("Rock%d" % len(props), pos=(x, s * 0.3, z), rot=(0, rng.range(0, 90), 0), comps=[
                box((s, s * 0.6, s * 0.8)), mesh((s, s * 0.6, s * 0.8), kit.shade(k, (0.5, 0.48, 0.45)))]))
        else:
            t = rng.range(6, 14)
            props.append(obj("Tree%d" % len(props), pos=(x, 0, z), children=[
                obj("Trunk", pos=(0, t * 0.25, 0), comps=[box((0.8, t * 0.5, 0.8)),
                                                          mesh((0.8, t * 0.5, 0.8), (0.4, 0.28, 0.15, 1),
                                                               shape="cylinder")]),
                obj("Crown", pos=(0, t * 0.65, 0), comps=[mesh((t * 0.5, t * 0.5, t * 0.5), kit.shade(k, (0.2, 0.45, 0.2)),
                                                               shape="sphere")])]))
    sc.objects.append(obj("World", children=[ground] + walls + [obj("Props", children=props), tracks(routes)]))


def tracks(routes):
    """A dirt track along every level's route, from its start to its goal: drawn only (no collider, so the drive
    and the navigation mesh stay as they are), a little above the ground, so the minimap shows the ways."""
    out = []
    for lv in routes:
        mx, mz = (lv.start[0] + lv.goal[0]) / 2, (lv.start[1] + lv.goal[1]) / 2
        name = "Tutorial" if lv.index < 0 else "Level%d" % lv.index
        out.append(obj(name + "Track", pos=(mx, 0, mz), rot=(0, lv.heading, 0), children=[
            obj("Edge", comps=[mesh((11, 0.04, lv.length + 14), (0.48, 0.4, 0.28, 1), center=(0, 0.02, 0))]),
            obj("Dirt", comps=[mesh((8, 0.04, lv.length + 12), (0.62, 0.53, 0.38, 1), center=(0, 0.04, 0))])]))
    return obj("Tracks", children=out)


def placed_creatures(sc, levels, hunting):
    """Creatures of every species beside the level routes; the spawner adds more over the whole map."""
    items = []
    for lv in levels:
        for n, sp in enumerate(SPECIES):
            if (lv.index + n) % 3:
                continue
            frac = 0.25 + 0.2 * (n % 4)
            rad = math.radians(lv.heading)
            side = 30 if n % 2 else -30
            x = lv.start[0] + math.sin(rad) * lv.length * frac + math.cos(rad) * side
            z = lv.start[1] + math.cos(rad) * lv.length * frac - math.sin(rad) * side
            inst = {"prefab": "Dino_" + sp[0], "name": "%s_L%d" % (sp[0], lv.index), "position": r3((x, 0, z))}
            if not hunting and sp[1]:
                inst["overrides"] = [{"component": sp[0] + "EnemyController", "field": "canHunting", "value": False}]
            items.append(inst)
    # In Hunting a Carnotaurus waits near level 1's start: it finds the car at once.
    if hunting:
        lv = levels[0]
        items.append({"prefab": "Dino_Carnotaurus", "name": "Carnotaurus_Start",
                      "position": r3((lv.start[0] + 12, 0, lv.start[1] + 25)),
                      "overrides": [{"component": "CarnotaurusEnemyController", "field": "detectionRange",
                                     "value": 150.0}]})
    return items


def build_scene(levels):
    sc = kit.Scene()
    build_world(sc, levels)
    ids = sc.ids
    gm = ids()
    hud_id = ids()
    ui = Ui(sc, hud_id)
    R = ui.ref
    R["_hud"] = hud_id

    # -------- cars
    car_ids = []
    cars = []
    for k, m in enumerate(CAR_MODELS):
        cid = ids()
        car_ids.append(cid)
        cars.append({"prefab": m[0], "name": m[0], "id": cid, "active": False,
                     "position": r3((-20 + 6 * k, CAR_Y, -1300)),
                     "overrides": [{"component": "VehicleController", "field": "crashClips",
                                    "value": ["crash"]}]})
    sc.objects.append(obj("Cars", children=cars))

    # -------- start points and goals
    starts, goals, goal_parents = [], [], []
    for lv in levels + [TUTORIAL]:
        sid, gid, pid = ids(), ids(), ids()
        name = "Tutorial" if lv.index < 0 else "Level%d" % lv.index
        starts.append(obj(name + "Start", sid, pos=(lv.start[0], CAR_Y, lv.start[1]), rot=(0, lv.heading, 0)))
        goal = obj("Goal", gid, comps=[
            box((14, 6, 14), center=(0, 3, 0), trigger=True),
            {"type": "FinishPoint", "minuteTimeOut": float(lv.minutes), "secondTimeOut": float(lv.seconds)},
            {"type": "MiniMapItem", "Icon": "Target", "Size": 30, "OffScreenSize": 24}], children=[
            obj("Ring", comps=[mesh((14, 0.1, 14), (1.0, 0.85, 0.1, 1), center=(0, 0.05, 0), shape="cylinder")]),
            obj("Beacon", pos=(0, 10, 0), comps=[mesh((1.5, 20, 1.5), (1.0, 0.85, 0.1, 0.8), shape="cylinder")])])
        goal_parents.append(obj(name + "Goal", pid, pos=(lv.goal[0], 0, lv.goal[1]), active=False, children=[goal]))
        lv.ids = (sid, gid)
    start_parent, goal_root = ids(), ids()
    sc.objects.append(obj("StartPoints", start_parent, children=starts[:-1]))
    sc.objects.append(obj("FinishPoints", goal_root, children=goal_parents[:-1]))

    # -------- creature groups, spawner and its level data
    hunt, friend, info = ids(), ids(), ids()
    sc.objects.append(obj("HuntingDinos", hunt, active=False, children=placed_creatures(sc, levels, True)))
    sc.objects.append(obj("FriendlyDinos", friend, active=False, children=placed_creatures(sc, levels, False)))
    sc.objects.append(obj("DinoLevelInfo", info, comps=[{
        "type": "DinoLevelInfoSO", "level": 0,
        "friendlyCreaturePrefabs": ["Dino_" + s[0] for s in SPECIES if not s[1]],
        "huntingCreaturePrefabs": ["Dino_" + s[0] for s in SPECIES if s[1]],
        "friendlySpawnAmount": 12, "huntingSpawnAmount": 12}]))
    sc.objects.append(obj("DinoSpawner", comps=[{"type": "DinoSpawner", "dinoLevelInfoSO": ref(info),
                                                  "huntingParent": ref(hunt), "friendlyParent": ref(friend)}]))
    sc.objects.append(obj("NavMesh", comps=[{"type": "NavMeshSurface", "file": NAV_FILE, "cellSize": 1.0,
                                              "cellHeight": 0.25, "agentRadius": 0.6, "agentHeight": 2.0,
                                              "agentMaxClimb": 0.5, "tileSize": 128}]))

    # -------- cameras
    main_cam, free_cam, inside_cam, map_cam = ids(), ids(), ids(), ids()
    sc.objects.append(obj("Main Camera", main_cam, pos=(0, 5, -10), tag="MainCamera", comps=[
        {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 1500},
        {"type": "AudioListener"},
        {"type": "CameraBrain", "defaultBlend": {"style": 0, "time": 0}}]))
    sc.objects.append(obj("FreeLookCamera", free_cam, comps=[
        {"type": "FreeLookCamera", "priority": 11, "xAxis": {"value": 0, "maxSpeed": 300},
         "yAxis": {"value": 0.5, "maxSpeed": 4, "minValue": 0, "maxValue": 1, "wrap": False},
         "topRig": [9, 8], "middleRig": [3.5, 10], "bottomRig": [1.2, 8]},
        {"type": "FreeLookCamController", "brain": ref(main_cam)}]))
    sc.objects.append(obj("InsideCarCamera", inside_cam, comps=[
        {"type": "VirtualCamera", "priority": 10, "fieldOfView": 70}]))
    sc.objects.append(obj("MinimapCamera", map_cam, pos=(0, 300, 0), rot=(90, 0, 0), comps=[
        {"type": "Camera", "orthographic": True, "orthographicSize": 150, "aspect": 1},
        {"type": "MiniMapDino"}]))

    # -------- HUD and dialogs
    tc = ids()
    gas, brake, left, right, hb, wheel, arrows, wheelset = (ids() for _ in range(8))

    touch_obj = kit.drive_controls(tc, (gas, brake, left, right, hb, wheel, arrows, wheelset))

    icon_root = ids()
    top = obj("Top", ui.id("topElement"), comps=[ui_rect(stretch=True)], children=[
        # Below the banner ad, which takes the top of the screen.
        # The clock and the health bar where the city's are.
        obj("TimeBox", ui.id("clockObj"), comps=[kit.clock_rect(), ui_image((0, 0, 0, 0.5))],
            children=[
            ui.label("Time", "00:00", (0.5, 0.5), (-20, 0), "time1Text", (180, 70), 40),
            ui.label("Milli", ":00", (0.5, 0.5), (90, 0), "time2Text", (60, 50), 28)]),
        kit.health_bar("HealthBase", None, "HealthBar", ui.id("healthImage")),
        ui.button("PauseButton", "OnClickButtonPause", *kit.hud_slot("Pause"), "Pause", component="DinoUIController"),
        ui.button("ViewButton", "ChangeCamera", *kit.hud_slot("View"), "View", target=gm,
                  component="DinoGameManager"),
        ui.button("ResetButton", "RePositionPlayer", *kit.hud_slot("Reset"), "Reset", target=gm,
                  component="DinoGameManager"),
        obj("Minimap", comps=[
            ui_rect((0, 1), (200, -400), (320, 320)), ui_image((0, 0, 0, 0.4)),  # where the city's sits
            {"type": "MiniMapController", "AllCars": [ref(c) for c in car_ids], "mapCamera": ref(map_cam),
             "iconRoot": ref(icon_root)}],
            children=[obj("Icons", icon_root, comps=[ui_rect(stretch=True)])])])
    R["minimapObj"] = top["children"][-1]
    minimap_id = ids()
    top["children"][-1]["id"] = minimap_id
    bottom = obj("Bottom", ui.id("botElement"), comps=[ui_rect(stretch=True)], children=[
        touch_obj,
        obj("SpeedBox", comps=[ui_rect((1, 0), (-200, 330), (220, 90)), ui_image((0, 0, 0, 0.5))],
            children=[ui.label("Speed", "0", (0.5, 0.5), (0, 0), "speedText")])])

    stars = [obj("Star%d" % k, ui.id("star%d" % k), active=False,
                 comps=[ui_rect((0.5, 0.70), (-160 + 160 * k, 0), (120, 120)), ui_image((1, 0.85, 0.1, 1), "Star")])
             for k in range(3)]
    figures = [ui.label(n, "0", (0.5, 0.58), (180, -60 * k), "finishText%d" % k)
               for k, n in enumerate(("PlayTime", "TimeLimit", "Reward", "Bonus", "Total"))]
    figures += [obj(n + "Caption", comps=[ui_rect((0.5, 0.58), (-180, -60 * k), (360, 70)), ui_text(t, 36)])
                for k, (n, t) in enumerate((("PlayTime", "Your time"), ("TimeLimit", "Time limit"),
                                            ("Reward", "Reward"), ("Bonus", "Bonus"), ("Total", "Total")))]

    def b(name, handler, pos, label, key=None, anchor=(0.5, 0.5), active=None):
        return ui.button(name, handler, anchor, pos, label, key, target=R["_hud"], component="DinoUIController",
                         active=active)

    def choice(name, key, pos, label, chosen, active=None):
        """One look of the steering toggle: the chosen or the idle option."""
        button = b(name, "ControllMenu", pos, label, key, active=active)
        image = next(c for c in button["components"] if c["type"] == "Image")
        image.update(color=[1, 1, 1, 1], sprite="ChoiceOn" if chosen else "ChoiceOff")
        return button

    panels = [
        ui.panel("PausePanel", "pausePanel", [
            ui.label("Title", "Paused", (0.5, 0.85), (0, 0), "pauseTitle", (600, 100), 64),
            b("Continue", "OnCLickButtonContinuePause", (0, 200), "Continue"),
            b("Retry", "OnClickButtonRetryPause", (0, 80), "Retry"),
            b("Home", "OnClickButtonHomePause", (0, -40), "Home"),
            b("VehicleSoundON", "vehicleSoundToOFF", (0, -160), "Sound: on", "vehicleON"),
            b("VehicleSoundOFF", "vehicleSoundToON", (0, -160), "Sound: off", "vehicleOFF", active=False),
            # Steering: the wheel and the arrows side by side, the scheme in use in the chosen look.
            choice("WheelSteerON", "wheelSteerON", (-150, -280), "Wheel", True, False),
            choice("WheelSteerOFF", "wheelSteerOFF", (-150, -280), "Wheel", False),
            choice("ArrowSteerON", "ArrowSteerON", (150, -280), "Arrows", True),
            choice("ArrowSteerOFF", "ArrowSteerOFF", (150, -280), "Arrows", False, False)]),
        ui.panel("TimeOutPanel", "timeOutPanel", [
            ui.label("Title", "Time up!", (0.5, 0.75), (0, 0), "timeUpTitle", (800, 120), 72),
            b("GetTime", "OnClickButtonGetTimeReward", (0, 0), "+30 s (video)"),
            b("Close", "OnClickButtonClosePopupTimeUp", (0, -140), "No thanks")]),
        ui.panel("LevelFailPanel", "levelFailPanel", [
            ui.label("Title", "Level failed", (0.5, 0.75), (0, 0), "failTitle", (800, 120), 72),
            obj("Buttons", ui.id("buttonFailContainer"), active=False, comps=[ui_rect(stretch=True)], children=[
                b("Retry", "OnClickButtonRetryFail", (150, -100), "Retry"),
                b("Home", "OnClickButtonHomePause", (-150, -100), "Home")])]),
        ui.panel("CrashPanel", "crashPanel", [
            ui.label("Title", "Crashed!", (0.5, 0.75), (0, 0), "crashTitle", (800, 120), 72),
            ui.button("Revive", "OnClickButtonReviveCarCrash", (0.5, 0.5), (0, 0), "Revive (video)", size=(360, 90),
                      target=R["_hud"], component="DinoUIController"),
            b("Retry", "OnClickButtonRetryCarCrash", (150, -140), "Retry"),
            b("Home", "OnClickButtonHomePause", (-150, -140), "Home")]),
        ui.panel("LevelFinishPanel", "levelFinishPanel", stars + figures + [
            ui.label("Title", "Level complete", (0.5, 0.795), (0, 0), "finishTitle", (800, 100), 64),
            b("Home", "OnClickButtonHomeFinish", (-300, -380), "Home"),
            b("Next", "OnClickButtonNextFinish", (300, -380), "Next"),
            b("DoubleReward", "OnClickButtonDoubleRewardFinish", (0, -380), "x2 Reward", "doubleRewardBtn")]),
        ui.panel("FinishNotice", "textFinishNotice", [
            ui.label("Text", "You made it!", (0.5, 0.6), (0, 0), "finishNoticeText", (900, 150), 96)],
            color=(0, 0, 0, 0)),
        ui.panel("TutorialPanel", "tutPanel", [
            ui.label("Text", "Dinosaurs roam this land. The hunters chase and bite your car:\n"
                             "keep away from them and drive to the goal before the time runs out.",
                     (0.5, 0.6), (0, 0), "tutText", (1400, 220), 40),
            b("GotIt", "OnClickButtonGotIt", (0, -160), "Got it")]),
        obj("Notice", ui.id("noticeObj"), active=False, comps=[ui_rect((0.5, 0.7), (0, 0), (1000, 90)),
                                                               ui_image((0, 0, 0, 0.6))],
            children=[ui.label("Text", "", (0.5, 0.5), (0, 0), "textNotice", (1000, 90), 44)]),
        ui.panel("LoadingPanel", "loadingPanel", [ui.label("Text", "Loading...", (0.5, 0.5), (0, 0), "loadingText",
                                                            (600, 100))], color=(0, 0, 0, 1)),
    ]
    sc.objects.append(kit.canvas("HUD", [top, bottom] + panels))

    hudc = {"type": "DinoUIController"}
    for f in ("levelFinishPanel", "levelFailPanel", "pausePanel", "timeOutPanel", "loadingPanel", "crashPanel",
              "topElement", "botElement", "speedText", "time1Text", "time2Text", "clockObj", "healthImage", "vehicleON",
              "vehicleOFF", "wheelSteerON", "wheelSteerOFF", "ArrowSteerON", "ArrowSteerOFF", "textFinishNotice",
              "doubleRewardBtn", "buttonFailContainer", "tutPanel", "noticeObj", "textNotice"):
        hudc[f] = ref(R[f])
    hudc["mobileButtonScript"] = ref(tc)
    hudc["AllStars"] = [ref(R["star%d" % k]) for k in range(3)]
    hudc["finishText"] = [ref(R["finishText%d" % k]) for k in range(5)]
    sc.objects.insert(0, obj("DinoUIController", hud_id, comps=[hudc]))

    # -------- tutorial
    tl, carn = ids(), ids()
    tut_start, tut_goal = TUTORIAL.ids
    rad = math.radians(TUTORIAL.heading)
    cx = TUTORIAL.start[0] + math.sin(rad) * 110 + 35
    cz = TUTORIAL.start[1] + math.cos(rad) * 110 + 35
    sc.objects.append(obj("Tutorial", comps=[
        {"type": "TutorialIntro", "timeline": ref(tl), "playerPosTut": ref(tut_start), "finishPointTut": ref(tut_goal),
         "freeLookCamController": ref(free_cam), "carnController": ref(carn), "minimap": ref(minimap_id)}],
        children=[obj("IntroTimeline", tl, comps=[{"type": "Timeline", "duration": 8, "realTime": True,
                                                    "activations": [{"target": ref(ids_banner := ids()),
                                                                     "start": 0.5, "end": 6}]}],
                      children=[kit.canvas("IntroBanner", [
                          obj("Text", comps=[ui_rect((0.5, 0.8), (0, 0), (1400, 120)), ui_image((0, 0, 0, 0.5)),
                                             ui_text("Welcome to the land of the dinosaurs", 56)])],
                          ids_banner, active=False)]),
                  {"prefab": "Dino_Carnotaurus", "name": "TutorialCarnotaurus", "id": carn,
                   "position": r3((cx, 0, cz))},
                  starts[-1], goal_parents[-1]]))
    sc.objects.append(obj("TutorialController", comps=[{"type": "TutorialController"}]))
    sc.objects.append(obj("Music", comps=[{"type": "AudioSource", "clip": "music_level", "loop": True,
                                           "playOnAwake": True, "volume": 0.4}]))

    gmc = {"type": "DinoGameManager", "playerCar": [ref(c) for c in car_ids],
           "playerPos": [ref(lv.ids[0]) for lv in levels], "finishPointParent": ref(goal_root),
           "finishPoints": [ref(lv.ids[1]) for lv in levels], "huntingDinoParent": ref(hunt),
           "friendlyDinoParent": ref(friend), "isFirstPersonView": True, "insideCarCam": ref(inside_cam)}
    sc.objects.insert(0, obj("DinoGameManager", gm, comps=[gmc]))
    play2_native.add_dino_panels(sc.objects, ids)
    return {"objects": sc.objects}


def drive_script(levels, index, mode):
    lv = levels[index]
    code = 6 if mode == "Friendly" else 7
    key = "LevelDinoFriendly" if mode == "Friendly" else "LevelDinoHunting"
    limit = lv.minutes * 60 + lv.seconds
    lines = ["# args: --scene Dino",
             "# %s level %d: the car starts at the level's start and reaches its goal within the time limit." % (
                 mode, index + 1),
             "# Made by tools/gen_dino.py --drive-script %s %d." % (mode, index),
             "set-pref int IsInTutorial 0", "set-pref int CityMode %d" % code, "set-pref int %s %d" % (key, index),
             "set-pref int CarID 0", "set-pref float SuspenFront 0.3", "set-pref float SuspenRear 0.3",
             "frames 3",
             "expect-near Cars/CityCar0 %.1f %.1f 2" % lv.start,
             "drive-to %.1f %.1f %d" % (lv.goal[0], lv.goal[1], limit),
             "frames 5",
             "expect-active HUD/FinishNotice true",
             "wait 2.5",
             "expect-active HUD/LevelFinishPanel true",
             "expect-pref %s %d" % (key, index + 1) if index < 8 or (mode == "Friendly" and index < 9)
             else "# the last levels draw the next one at random"]
    return "\n".join(lines) + "\n"


def layout_text(levels):
    rows = []
    for lv in levels + [TUTORIAL]:
        rows.append("%-9s start (%7.1f, %7.1f) heading %5.1f  goal (%7.1f, %7.1f)  %4.0f m  limit %d:%02d" % (
            "Tutorial" if lv.index < 0 else "Level %d" % (lv.index + 1), lv.start[0], lv.start[1], lv.heading,
            lv.goal[0], lv.goal[1], lv.length, lv.minutes, lv.seconds))
    return "\n".join(rows)


def outputs(levels):
    files = {os.path.join("scenes", "Dino.json"): kit.dump(build_scene(levels))}
    for sp in SPECIES:
        files[os.path.join("prefabs", "Dino_%s.json" % sp[0])] = kit.dump(creature_prefab(sp))
    for t in ("DinoGameManager", "DinoUIController", "TutorialController"):
        files[os.path.join("prefabs", t + ".json")] = kit.dump(singleton_template(t))
    return files


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", default=ASSETS)
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--layout", action="store_true")
    ap.add_argument("--drive-script", nargs=3, metavar=("MODE", "ID", "OUT"))
    args = ap.parse_args()
    levels = make_levels()
    if args.layout:
        print(layout_text(levels))
        return 0
    if args.drive_script:
        mode, index, out = args.drive_script
        with open(out, "w") as f:
            f.write(drive_script(levels, int(index), mode))
        return 0
    files = outputs(levels)
    if not args.check:
        for rel, text in files.items():
            kit.write(os.path.join(args.assets, rel), text)
    names = kit.prefab_names(args.assets)
    facts = kit.source_facts()
    problems = []
    for rel, text in files.items():
        problems += kit.check_scene(os.path.join(args.assets, rel), names, text, "gen_dino.py", facts)
    return kit.report(problems, lambda: "Dino.json and %d prefabs: checks passed" % (len(files) - 1))


if __name__ == "__main__":
    sys.exit(main())
