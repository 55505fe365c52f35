#!/usr/bin/env python3
"""Generates the off-road scenes and the six off-road vehicle prefabs.

    python3 tools/gen_offroad.py                 # writes assets/scenes/"level all".json, freemode.json,
                                                 # missionScene.json, GarageScene.json, assets/prefabs/OffroadVehicle1..6.json
    python3 tools/gen_offroad.py --check         # only checks the files already written
    python3 tools/gen_offroad.py --layout        # prints every mission's start, gate, corner and end
    python3 tools/gen_offroad.py --mission-scripts DIR   # writes DIR/mission_N.e2e, one drive per mission

The missions lie side by side on a mountain plateau: each drives north from its start to a gate
where three passengers wait, on north past checkpoints (and, on some, a road worker, a toll
barrier or bystanders), then turns east to its end point. Falling off the plateau's edge is the
"DownStage" fall. Route lengths follow each mission's time limit, so every mission can be driven
in time. The object, UI and checking helpers are scenekit.py's; the menus' builder is gen_home.py's.
Output is deterministic: same tree in, same bytes out. Standard library only.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_home as home  # noqa: E402
import offroad_pages as pages  # noqa: E402
import play2_music  # noqa: E402
import scenekit as kit  # noqa: E402
from scenekit import ASSETS, box, call, mesh, obj, patch_refs, ref, ui_image, ui_rect, ui_text  # noqa: E402

# ---------------------------------------------------------------- game data shown by the scenes

# Time limit (s) of each mission: the controller's table; routes are planned from it.
LIMITS = [110, 100, 95, 90, 55, 55, 65, 65, 210, 55, 85, 85, 85, 70, 70, 100, 90, 125, 130, 345]
VEHICLE_NAMES = ["Tuk-tuk", "Jeep", "Minibus", "Pick-up", "Coach", "Mountain bus"]
VEHICLE_PRICES = [0, 10000, 25000, 50000, 80000, 100000]
VEHICLE_COLORS = [(0.95, 0.75, 0.1, 1), (0.25, 0.45, 0.2, 1), (0.85, 0.85, 0.9, 1), (0.7, 0.15, 0.1, 1),
                  (0.15, 0.35, 0.75, 1), (0.9, 0.45, 0.1, 1)]
# name, body (w, h, l), wheel base half, track half, radius, mass, torque, top speed, drive
VEHICLE_MODELS = [
    ("OffroadVehicle1", (1.5, 1.6, 2.8), 0.95, 0.65, 0.32, 600, 450, 80, 1),
    ("OffroadVehicle2", (1.9, 1.5, 4.2), 1.35, 0.82, 0.40, 1400, 850, 120, 2),
    ("OffroadVehicle3", (2.0, 2.0, 5.0), 1.70, 0.86, 0.40, 1800, 1000, 110, 2),
    ("OffroadVehicle4", (2.0, 1.6, 5.0), 1.60, 0.86, 0.42, 1700, 1000, 120, 2),
    ("OffroadVehicle5", (2.3, 2.4, 7.0), 2.40, 0.98, 0.45, 2600, 1500, 100, 1),
    ("OffroadVehicle6", (2.4, 2.6, 8.0), 2.80, 1.00, 0.48, 3000, 1800, 100, 1),
]
SEATS = 4
PASSENGERS = 3

# The plateau: its top is the ground at height 0; past its edges the vehicle falls.
PLATEAU_X = 950.0
PLATEAU_Z = 520.0
CORRIDOR = 90.0        # distance between two missions' roads
START_Z = -470.0
TURN = 35.0            # the last leg runs east
ROAD_W = 10.0
PLAN_SPEED = 7.0       # m/s the route lengths are planned for (the drive reaches about 12)
STOP_TIME = 18.0       # seconds for the start, the boarding and the stop

GROUND = (0.42, 0.36, 0.26, 1)
ROAD = (0.55, 0.48, 0.36, 1)
ROCK = (0.45, 0.43, 0.42, 1)
GRASS = (0.33, 0.5, 0.25, 1)
PANEL = (0.05, 0.07, 0.1, 0.85)
BUTTON = kit.HUD_BUTTON
WHITE = (1, 1, 1, 1)  # pictures drawn in their own colours
GOLD = (1, 0.8, 0.2, 1)
SEAT_COLOR = (0.25, 0.17, 0.12, 1)
VERGE = (0.4, 0.34, 0.24, 1)
# The tag of everything solid the vehicle can run into (rocks, gate posts, the toll booth, the end flag):
# a hit costs health. Only the ground ("Road") and "ROck1C" are harmless to drive against.
OBSTACLE = "Obstacle"


def side_view(k):
    """The fail boxes' picture of vehicle k (0-based): its own side view, drawn by tools/side_views.py (2:1)."""
    return "side_" + VEHICLE_MODELS[k][0]


class Mission:
    """Mission n (1..20): north from the start through the gate to the corner, then east to the end."""

    def __init__(self, n):
        self.n = n
        self.x = -PLATEAU_X + 95 + (n - 1) * CORRIDOR
        length = min(920.0, (LIMITS[n - 1] - STOP_TIME) * PLAN_SPEED)
        north = length - TURN
        self.start = (self.x, START_Z)
        self.gate = (self.x, START_Z + max(40.0, 0.3 * north))
        self.corner = (self.x, START_Z + north)
        self.end = (self.x + TURN, START_Z + north)
        self.length = length
        self.worker = n % 4 == 1
        self.toll = n % 3 == 0
        self.civilians = n % 5 == 2

    def along(self, f):
        """A point f (0..1) of the way from the gate to the corner."""
        gz, cz = self.gate[1], self.corner[1]
        return (self.x, gz + (cz - gz) * f)


MISSIONS = [Mission(n) for n in range(1, 21)]


# ---------------------------------------------------------------- vehicle prefabs


def vehicle_prefab(k, model):
    name, (w, h, l), base, track, radius, mass, torque, top, drive = model
    ids = kit.Ids()
    root, sparkle = ids(), ids()
    susp = 0.3
    wheel_y = radius + susp * 0.5
    wheels, meshes, wid, mid = [], [], {}, {}
    for key, x, z in (("FL", -track, base), ("FR", track, base), ("RL", -track, -base), ("RR", track, -base)):
        wid[key], mid[key] = ids(), ids()
        wheels.append(obj("Wheel" + key, wid[key], pos=(x, wheel_y, z), comps=[{
            "type": "WheelCollider", "radius": radius, "suspensionDistance": susp, "mass": 20,
            "suspensionSpring": {"spring": round(mass * 45.0, 1), "damper": round(mass * 4.0, 1), "targetPosition": 0.5},
            "forwardStiffness": 1.0, "sidewaysStiffness": 1.2}]))
        meshes.append(obj("Mesh" + key, mid[key], pos=(x, radius, z), children=[
            obj("Tyre", rot=(0, 0, 90), comps=[mesh((2 * radius, 0.3, 2 * radius), (0.08, 0.08, 0.08, 1),
                                                    shape="cylinder")], children=kit.wheel_hub(radius, 0.3))]))
    body_y = wheel_y + 0.1 + h / 2
    seat_ids = [ids() for _ in range(SEATS)]
    door_ids = [ids(), ids()]
    # A seated passenger stands on its seat: low enough that its head stays under the cabin's roof.
    seat_y = body_y + 0.55 * h - 1.8
    seats = [obj("Seat%d" % s, seat_ids[s], pos=(-0.4 + 0.8 * (s % 2), seat_y, 0.4 - 0.9 * (s // 2)))
             for s in range(SEATS)]
    controller = {
        "type": "VehicleController",
        "frontLeftWheel": ref(wid["FL"]), "frontRightWheel": ref(wid["FR"]),
        "rearLeftWheel": ref(wid["RL"]), "rearRightWheel": ref(wid["RR"]),
        "frontLeftMesh": ref(mid["FL"]), "frontRightMesh": ref(mid["FR"]),
        "rearLeftMesh": ref(mid["RL"]), "rearRightMesh": ref(mid["RR"]),
        "driveType": drive, "engineTorque": torque, "maxSpeed": top, "maxReverseSpeed": 20,
        "brakeTorque": 2500 * mass / 1200.0, "handbrakeTorque": 5000, "steerAngle": 35, "highSpeedSteerAngle": 12,
        "highSpeedSteerAngleAtSpeed": 80, "contactSparkle": ref(sparkle), "crashClips": ["crash"],
    }
    # The engine's note: loops the vehicle mixes by speed (km/h at which each is loudest).
    engine_loops = [(ids(), "engine_" + k, v) for k, v in (("idle", 0), ("low", 25), ("mid", 50), ("high", 80))]
    color = VEHICLE_COLORS[k]
    # The driver sits with his head under the cabin's roof; on foot he stands, walks, and sits again.
    driver_y = body_y + 0.55 * h - 1.6
    driver_poses, dpose = poses((0.2, 0.22, 0.3, 1), ids, shown="sit")
    driver = obj("Driver", pos=(-0.4, driver_y, 0.8), tag="Driver", comps=[
        {"type": "Drivercharacter"},
        {"type": "Animator", "defaultState": "Sit", "states": [
            {"name": "Sit", "length": 1.0, "loop": True, "pose": ref(dpose["sit"])},
            {"name": "Stand", "length": 1.0, "loop": True, "pose": ref(dpose["stand"])},
            {"name": "Walk", "length": 1.0, "loop": True, "pose": ref(dpose["walk"])}],
         "transitions": [{"from": "Stand", "to": "Walk", "bool": "walking", "value": True, "duration": 0},
                         {"from": "Walk", "to": "Stand", "bool": "walking", "value": False, "duration": 0},
                         {"from": "Any", "to": "Sit", "trigger": "Seat", "duration": 0}]}], children=driver_poses)
    # The cabin is glass, so the seats and whoever sits on them show through it.
    cabin = (w * 0.92, h * 0.5, l * 0.6, (0, body_y + h * 0.3, -l * 0.08))
    seat_parts = []
    for s in range(SEATS):
        sx, sz = -0.4 + 0.8 * (s % 2), 0.4 - 0.9 * (s // 2)
        seat_parts.append(obj("SeatCushion%d" % s, comps=[
            mesh((0.55, 0.14, 0.5), SEAT_COLOR, center=(sx, seat_y + 0.32, sz - 0.05))]))
        seat_parts.append(obj("SeatBack%d" % s, comps=[
            mesh((0.55, 0.6, 0.1), SEAT_COLOR, center=(sx, seat_y + 0.65, sz - 0.33))]))
    children = [
        obj("Body", comps=[mesh((w, h * 0.55, l), color, center=(0, body_y - h * 0.2, 0))], children=[
            obj("Cabin", comps=[mesh(cabin[:3], (0.6, 0.75, 0.85, 0.4), center=cabin[3])])] +
            kit.car_trim(w, l, body_y - h * 0.1, color, cabin=cabin, beam_y=0.0) + seat_parts),
        # The collider the road's zones (worker crossings, toll barriers) react to.
        obj("AutoCollider", tag="autocol", comps=[box((w * 0.9, h * 0.5, l * 0.9), center=(0, body_y, 0))]),
    ] + wheels + meshes + seats + [
        # The driver's door, shut or swung open: the vehicle's animator shows one pose at a time.
        obj("DoorClosed", door_ids[0], pos=(-w / 2 - 0.03, body_y, l * 0.15), comps=[
            mesh((0.06, h * 0.5, 0.9), tuple(c * 0.8 for c in color[:3]) + (1,))]),
        obj("DoorOpen", door_ids[1], active=False, pos=(-w / 2 - 0.45, body_y, l * 0.15 + 0.45), rot=(0, 60, 0),
            comps=[mesh((0.06, h * 0.5, 0.9), tuple(c * 0.8 for c in color[:3]) + (1,))]),
        obj("SeatPosition", pos=(-0.4, driver_y, 0.8)),
        driver,
        # Where the driver stands on foot before a mission, by the door, facing out.
        obj("DoorStep", pos=(-w / 2 - 1.2, 0, l * 0.15), rot=(0, 270, 0)),
        # The passengers sit down as they walk into this zone (switched on while they board).
        obj("SeatZone", tag="stopforSeat", comps=[dict(box((w + 1.0, h, l + 5.0), center=(0, body_y, 0), trigger=True),
                                                       enabled=False)]),
        obj("WheelCam", pos=(track + 0.3, radius, base - 0.6)),
        obj("Sparkle", sparkle, comps=[{"type": "ParticleEffect", "duration": 0.5, "loop": False, "playOnAwake": False}]),
        obj("EngineSound", comps=[{"type": "EngineSound", "loops": [ref(i) for i, _, _ in engine_loops],
                                   "speeds": [v for _, _, v in engine_loops], "volume": 0.6}],
            children=[obj("Loop" + clip[7:].capitalize(), i, comps=[
                {"type": "AudioSource", "clip": clip, "loop": True, "playOnAwake": True, "volume": 0}])
                for i, clip, _ in engine_loops]),
    ]
    car = obj(name, root, tag="Player", comps=[
        {"type": "Rigidbody", "mass": mass, "drag": 0.05, "angularDrag": 0.5, "interpolation": 1},
        box((w, h, l), center=(0, body_y, 0)),
        controller,
        # Played when a person is run over.
        {"type": "AudioSource", "clip": "crash", "loop": False, "playOnAwake": False, "volume": 0.8},
        {"type": "PassengerWay", "SittingPositionObjects": [ref(s) for s in seat_ids]},
        {"type": "fallDown"},
        {"type": "Animator", "defaultState": "Closed", "states": [
            {"name": "Closed", "length": 1.0, "loop": True, "pose": ref(door_ids[0])},
            {"name": "Open", "length": 1.0, "loop": True, "pose": ref(door_ids[1])}],
         "transitions": [{"from": "Any", "to": "Open", "trigger": "open", "duration": 0},
                         {"from": "Any", "to": "Closed", "trigger": "close", "duration": 0}]},
    ], children=children)
    return {"objects": [car]}


# ---------------------------------------------------------------- the plateau


def world(sc, missions_drawn=True):
    """Ground, edge fall, scenery; returns nothing."""
    ground = obj("Plateau", pos=(0, -2.5, 0), tag="Road", comps=[
        box((2 * PLATEAU_X, 5, 2 * PLATEAU_Z)), mesh((2 * PLATEAU_X, 5, 2 * PLATEAU_Z), GROUND)])
    below = obj("Valley", pos=(0, -60, 0), comps=[mesh((6000, 1, 6000), GRASS)])
    fall = obj("EdgeFall", pos=(0, -25, 0), tag="DownStage", comps=[box((6000, 30, 6000), trigger=True)])
    rng = kit.Rng(5)
    rocks = []
    for k in range(60):
        x = rng.range(-PLATEAU_X + 20, PLATEAU_X - 20)
        z = rng.range(-PLATEAU_Z + 20, PLATEAU_Z - 20)
        # Keep the lanes of every mission clear.
        if any(abs(x - m.x) < 14 and m.start[1] - 5 < z < m.corner[1] + 10 for m in MISSIONS):
            continue
        if any(abs(z - m.corner[1]) < 10 and m.x - 5 < x < m.end[0] + 10 for m in MISSIONS):
            continue
        s = rng.range(2, 6)
        rocks.append(obj("Rock%d" % k, pos=(x, s / 2, z), tag=OBSTACLE, comps=[
            box((s, s, s)), mesh((s, s, s), kit.shade(k, ROCK[:3], 0.15))]))
    # The far hills: a green foot and a pale top each; drawn only, nothing to hit.
    peaks = []
    for k, (x, z, s) in enumerate([(-700, 700, 260), (-200, 760, 320), (350, 720, 280), (800, 690, 240),
                                   (-1100, 0, 260), (1100, 100, 300)]):
        peaks.append(obj("Peak%d" % k, pos=(x, s * 0.3 - 60, z), comps=[
            mesh((s, s * 0.9, s), kit.shade(k, (0.5, 0.47, 0.45), 0.1), shape="sphere")], children=[
            obj("Foot", comps=[mesh((s * 1.7, s * 0.5, s * 1.4), kit.shade(k, (0.36, 0.45, 0.26), 0.08),
                                    center=(s * 0.1, -s * 0.12, -s * 0.05), shape="sphere")]),
            obj("Top", comps=[mesh((s * 0.42, s * 0.2, s * 0.42), (0.86, 0.86, 0.84, 1),
                                   center=(0, s * 0.36, 0), shape="sphere")])]))
    roads = []
    if missions_drawn:
        for m in MISSIONS:
            north = m.corner[1] - m.start[1]
            # Each dirt track has darker, worn verges along both sides.
            roads.append(obj("Road%d" % m.n, pos=(m.x, 0.02, (m.start[1] + m.corner[1]) / 2 - 2),
                             comps=[mesh((ROAD_W, 0.04, north + 14), ROAD)], children=[
                                 obj("Verge%d" % k, comps=[mesh((0.8, 0.05, north + 14), VERGE,
                                                                center=(sx * (ROAD_W / 2 - 0.2), 0.005, 0))])
                                 for k, sx in enumerate((-1, 1))]))
            east = TURN + ROAD_W + 6
            roads.append(obj("RoadEast%d" % m.n, pos=((m.x + m.end[0]) / 2 + 3, 0.02, m.corner[1]),
                             comps=[mesh((east, 0.04, ROAD_W), ROAD)], children=[
                                 obj("Verge%d" % k, comps=[mesh((east, 0.05, 0.8), VERGE,
                                                                center=(0, 0.005, sx * (ROAD_W / 2 - 0.2)))])
                                 for k, sx in enumerate((-1, 1))]))
    sc.objects.append(obj("World", children=[ground, below, fall, obj("Rocks", children=rocks),
                                             obj("Peaks", children=peaks), obj("Roads", children=roads)]))


def person(name, pos, tag, color, comps=(), children=(), oid=None, yaw=0):
    return obj(name, oid, pos=(pos[0], 0, pos[1]), rot=(0, yaw, 0), tag=tag, comps=[
        box((0.7, 1.8, 0.7), center=(0, 0.9, 0), trigger=True),
        mesh((0.5, 1.2, 0.5), color, center=(0, 0.6, 0), shape="capsule")] + list(comps), children=[
        obj("Head", comps=[mesh((0.4, 0.4, 0.4), (0.9, 0.75, 0.6, 1), center=(0, 1.45, 0), shape="sphere")])
    ] + list(children))


def poses(color, ids, shown="stand"):
    """The three poses of a person the animator switches between: standing, walking (legs apart,
    leaning forward) and sitting (thighs forward); returns (pose objects, their ids)."""
    skin = (0.9, 0.75, 0.6, 1)
    leg = tuple(c * 0.6 for c in color[:3]) + (1,)
    stand, walk, sit = ids(), ids(), ids()
    objs = [
        obj("Standing", stand, active=None if shown == "stand" else False, children=[
            obj("Body", comps=[mesh((0.5, 1.2, 0.5), color, center=(0, 0.6, 0), shape="capsule")]),
            obj("Head", comps=[mesh((0.4, 0.4, 0.4), skin, center=(0, 1.45, 0), shape="sphere")])]),
        obj("Walking", walk, active=False, children=[
            obj("Body", pos=(0, 0.85, 0.05), rot=(10, 0, 0), comps=[
                mesh((0.45, 0.7, 0.4), color, center=(0, 0, 0), shape="capsule")]),
            obj("LegFront", pos=(0, 0.25, 0.12), rot=(-25, 0, 0), comps=[mesh((0.18, 0.55, 0.18), leg)]),
            obj("LegBack", pos=(0, 0.25, -0.12), rot=(25, 0, 0), comps=[mesh((0.18, 0.55, 0.18), leg)]),
            obj("Head", comps=[mesh((0.4, 0.4, 0.4), skin, center=(0, 1.45, 0.1), shape="sphere")])]),
        obj("Sitting", sit, active=None if shown == "sit" else False, children=[
            obj("Body", comps=[mesh((0.45, 0.65, 0.4), color, center=(0, 0.8, -0.05), shape="capsule")]),
            obj("Thighs", comps=[mesh((0.4, 0.18, 0.5), leg, center=(0, 0.45, 0.2))]),
            obj("Shins", comps=[mesh((0.36, 0.45, 0.16), leg, center=(0, 0.22, 0.45))]),
            obj("Head", comps=[mesh((0.4, 0.4, 0.4), skin, center=(0, 1.3, -0.05), shape="sphere")])]),
    ]
    return objs, {"stand": stand, "walk": walk, "sit": sit}


def passenger(name, pos, color, path_no, ids, yaw=270):
    """A waiting passenger: idles, walks in, sits, walks out and stands (animator states by trigger)."""
    objs, pose = poses(color, ids)
    states = [{"name": "Idle", "length": 2.0, "loop": True, "pose": ref(pose["stand"])}]
    states += [{"name": "Idle%d" % k, "length": 2.0, "loop": True, "pose": ref(pose["stand"])} for k in range(1, 6)]
    states += [
        # A walk ends in the seat it leads to; the exit walk is cut short by the "stop" zone's "stand".
        {"name": "Walk", "length": 1.5, "loop": False, "pose": ref(pose["walk"])},
        {"name": "Sit", "length": 1.0, "loop": True, "pose": ref(pose["sit"])},
        {"name": "Stand", "length": 1.0, "loop": True, "pose": ref(pose["stand"])}]
    # Idle draws switch between the idle states only: a draw left unused (the one already showing)
    # never cuts into a walk or a seat later.
    idles = ["Idle"] + ["Idle%d" % k for k in range(1, 6)]
    transitions = [{"from": f, "to": "Idle%d" % k, "trigger": "idle%d" % k, "duration": 0}
                   for f in idles for k in range(1, 6) if f != "Idle%d" % k]
    transitions += [{"from": "Any", "to": "Walk", "trigger": "walk", "duration": 0},
                    {"from": "Any", "to": "Sit", "trigger": "seat", "duration": 0},
                    {"from": "Any", "to": "Stand", "trigger": "stand", "duration": 0},
                    {"from": "Walk", "to": "Sit", "exitTime": 1.0, "duration": 0}]
    return obj(name, pos=(pos[0], 0, pos[1]), rot=(0, yaw, 0), tag="Passenger", comps=[
        box((0.7, 1.8, 0.7), center=(0, 0.9, 0), trigger=True),
        {"type": "Animator", "defaultState": "Idle", "states": states, "transitions": transitions},
        {"type": "AudioSource", "loop": False, "playOnAwake": False},
        {"type": "PassengersScript", "PathNo": path_no, "voiceSound": "passenger_voice"}], children=objs)


def points(name, pts):
    return obj(name, children=[obj("P%d" % i, pos=(x, 0, z)) for i, (x, z) in enumerate(pts)])


def mission_objects(m, ids):
    """Level<n>: the gate with its passengers and boarding zone, checkpoints and road life; Endpos<n>: the end."""
    gx, gz = m.gate
    kids = []
    # The gate: two posts and a beam over the road, and the zone the vehicle stops in.
    for side in (-1, 1):
        kids.append(obj("GatePost%d" % (side + 1), pos=(gx + side * (ROAD_W / 2 + 1), 2.5, gz + 7), tag=OBSTACLE,
                        comps=[box((0.6, 5, 0.6)), mesh((0.6, 5, 0.6), (0.5, 0.3, 0.15, 1))]))
    kids.append(obj("GateBeam", pos=(gx, 5.2, gz + 7), comps=[mesh((ROAD_W + 3, 0.5, 0.5), (0.5, 0.3, 0.15, 1))]))
    kids.append(obj("BoardingZone", pos=(gx, 0, gz), comps=[
        {"type": "WheelCountZone", "kind": 0, "size": [8, 4, 12]},
        mesh((8, 0.05, 12), (1, 0.85, 0.2, 0.9), center=(0, 0.05, 0))]))
    for k in range(PASSENGERS):
        path_no = 2 if k == 1 else 1
        kids.append(passenger("Passenger%d" % (k + 1), (gx + 5.5, gz - 3 + 3 * k),
                              kit.shade(k, (0.3, 0.4, 0.8), 0.5), path_no, ids))
    # The walks end inside the vehicle standing at the gate, in its "stopforSeat" zone.
    kids.append(points("Gate1Path", [(gx + 3.5, gz), (gx + 0.5, gz)]))
    kids.append(points("Gate2Path", [(gx + 3.5, gz + 1), (gx + 0.5, gz + 1)]))
    # The respawn points of the continues.
    for k, f in enumerate((0.35, 0.7)):
        cx, cz = m.along(f)
        kids.append(obj("CheckPoint%d" % k, pos=(cx, 0, cz), tag="CheckPoint", comps=[
            box((ROAD_W + 4, 4, 1.5), center=(0, 2, 0), trigger=True),
            mesh((ROAD_W, 0.05, 1.0), (0.95, 0.95, 0.95, 1), center=(0, 0.06, 0))]))
    if m.worker:
        wx, wz = m.along(0.55)
        wid = ids()
        kids.append(obj("WorkerZone", pos=(wx, 0, wz - 110), comps=[
            box((ROAD_W + 4, 4, 3), center=(0, 2, 0), trigger=True), {"type": "walkworker", "worker": ref(wid)}]))
        kids.append(person("Worker", (wx - 8, wz), "Worker", (1, 0.55, 0.1, 1), oid=wid, yaw=90))
        path = obj("WorkerPath", comps=[{"type": "TweenPath", "pathName": "workerpath"}],
                   children=[obj("P0", pos=(wx - 8, 0, wz)), obj("P1", pos=(wx + 8, 0, wz))])
        kids.append(path)
    if m.toll:
        tx, tz = m.along(0.85)
        bid = ids()
        kids.append(obj("TollZone", pos=(tx, 0, tz - 25), comps=[
            box((ROAD_W + 4, 4, 3), center=(0, 2, 0), trigger=True),
            {"type": "tollOpenTrigger", "tollOpen": ref(bid), "openSound": "toll_gate"}]))
        kids.append(obj("TollBooth", pos=(tx + ROAD_W / 2 + 2, 1.5, tz), tag=OBSTACLE,
                        comps=[box((2.5, 3, 2.5)), mesh((2.5, 3, 2.5), (0.8, 0.8, 0.75, 1))]))
        # The barrier swings up about its hinge beside the road; it has no collider of its own.
        kids.append(obj("TollBarrier", bid, pos=(tx - ROAD_W / 2, 1.1, tz), comps=[
            {"type": "TweenRotation", "from": [0, 0, 0], "to": [0, 0, 80], "duration": 1.0, "enabled": False},
            {"type": "AudioSource", "loop": False, "playOnAwake": False}],
            children=[obj("Arm", pos=(ROAD_W / 2, 0, 0), comps=[mesh((ROAD_W, 0.25, 0.25), (0.95, 0.95, 0.95, 1))],
                          children=[obj("Stripe%d" % k, comps=[mesh((ROAD_W / 10, 0.27, 0.27), (0.9, 0.1, 0.1, 1),
                                                                    center=(ROAD_W * (k / 5 - 0.4), 0, 0))])
                                    for k in range(5)])]))
    if m.civilians:
        for k, f in enumerate((0.25, 0.6)):
            cx, cz = m.along(f)
            kids.append(person("Bystander%d" % k, (cx - 8, cz), "civilian", (0.3, 0.7, 0.4, 1), yaw=90))
    ex, ez = m.end
    end = [
        obj("EndZone", pos=(ex, 0, ez), comps=[
            {"type": "WheelCountZone", "kind": 1, "size": [12, 4, 8]},
            mesh((12, 0.05, 8), (0.2, 0.9, 0.3, 0.9), center=(0, 0.05, 0))]),
        obj("Flag", pos=(ex + 7, 3, ez), tag=OBSTACLE, comps=[box((0.3, 6, 0.3)), mesh((0.3, 6, 0.3), (0.9, 0.9, 0.9, 1))],
            children=[obj("Cloth", pos=(0.8, 2.3, 0), comps=[mesh((1.6, 1.0, 0.05), (0.1, 0.8, 0.2, 1))])]),
        # The passengers stand up as they step out of the vehicle.
        obj("StopZone", pos=(ex + 0.5, 0, ez - 7), tag="stop", comps=[box((4, 3, 3), center=(0, 1.5, 0), trigger=True)]),
        points("Gate1OutPath", [(ex, ez - 3), (ex, ez - 8)]),
        points("Gate2OutPath", [(ex + 1, ez - 3), (ex + 1, ez - 8)]),
    ]
    return kids, end


# ---------------------------------------------------------------- HUD helpers


# The off-road HUD has no Reset and no gear button: their row of the kit's column is closed, so View, Door,
# Music and Horn sit right under Pause.
HUD_CLOSED_ROWS = (1,)
CLOCK_W = 340  # "00 : 00 : 00"


class OffUi(home.HomeUi):
    def panel_box(self, name, key, children, active=False, size=(1100, 800)):
        """A dimmed full-screen layer with a panel in the middle."""
        return obj(name, self.id(key) if key else None, active=active,
                   comps=[ui_rect(stretch=True), ui_image((0, 0, 0, 0.55))],
                   children=[obj("Panel", comps=[ui_rect((0.5, 0.5), (0, 0), size), ui_image(PANEL)],
                                 children=list(children))])

    def btn(self, name, handler, pos, label, target, key=None, component=None, arg=None, size=(300, 100),
            anchor=(0.5, 0.5), color=BUTTON):
        oid = self.id(key) if key else None
        calls = [call(target, handler, arg, component)] if handler else []
        return obj(name, oid, comps=[ui_rect(anchor, pos, size), kit.styled_image(color),
                                     {"type": "Button", "onClick": calls}],
                   children=[obj("Label", comps=[ui_rect(stretch=True), ui_text(label, 36)])])

    def hud(self, name, handler, slot, label, target, key=None, component=None):
        """A HUD button of the kit, in its slot of the right-hand column as in the city."""
        return kit.hud_button(name, self.id(key) if key else None, slot, label,
                              [call(target, handler, None, component)], closed_rows=HUD_CLOSED_ROWS)


def touch_controls(sc, ui, seated=True):
    """The HUD kit's drive controls (arrows or wheel, pedals); returns (object, its id). Not
    seated: the gas, brake and arrow buttons wait for the door to show them."""
    ids = sc.ids
    tc = ids()
    gas, brake, left, right, hb, wheel, arrows, wheelset = (ids() for _ in range(8))
    ui.ref["acc"], ui.ref["brk"], ui.ref["left"], ui.ref["right"] = gas, brake, left, right
    ui.ref["wheelset"] = wheelset

    o = kit.drive_controls(tc, (gas, brake, left, right, hb, wheel, arrows, wheelset),
                           active=lambda name: None if seated or name == "Handbrake" else False)
    return o, tc


def common_objects(sc, cam_pos):
    """Follow camera, music sources, the reward dispatcher and the scene loader's ad slots; returns ids."""
    ids = sc.ids
    cam, rewarded = ids(), ids()
    sc.objects.append(obj("VehicleCamera", cam, pos=cam_pos, tag="MainCamera", comps=[
        {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 2500},
        {"type": "AudioListener"},
        {"type": "VehicleCamera", "distance": 8, "height": 3, "heightOffset": 1.0}]))
    sc.objects.append(obj("Music", comps=[{"type": "AudioSource", "clip": "music_level", "loop": True,
                                           "playOnAwake": True, "volume": 0.5}]))
    horn = sc.ids()
    sc.objects.append(obj("HornSound", horn, comps=[{"type": "AudioSource", "clip": "horn", "loop": False,
                                                      "playOnAwake": False}]))
    sc.objects.append(obj("MusicSelection", comps=[{"type": "AudioSource", "loop": True, "playOnAwake": False}]))
    sc.objects.append(obj("RewardedAds", rewarded, comps=[{"type": "RewardedAdController"}]))
    return cam, rewarded, horn


def vehicle_templates(sc):
    ids = []
    objs = []
    for m in VEHICLE_MODELS:
        oid = sc.ids()
        ids.append(oid)
        objs.append({"prefab": m[0], "name": m[0], "id": oid, "active": False, "position": [0, -200, 0]})
    sc.objects.append(obj("VehicleTemplates", children=objs))
    return ids


def finish_scene(sc, R, name, oid, manager, keys, music_fields):
    """Puts the scene's manager first, its fields `manager` with a reference to each UI object of `keys`, the
    music player's and the song button's; then points the music and the late references at their objects."""
    for k in keys:
        manager[k] = ref(R[k])
    manager.update(music_fields)
    manager.update({"playpauseBtn": ref(R["playpause"]), "play": "SongPlay", "pauseimg": "SongPause"})
    sc.objects.insert(0, obj(name, oid, comps=[manager]))
    play2_music.finish(sc)
    patch_refs(sc.objects, R)
    return {"objects": sc.objects}


# ---------------------------------------------------------------- "level all"


def build_missions():
    sc = kit.Scene()
    ids = sc.ids
    world(sc)
    lm = ids()
    ui = OffUi(sc, lm)
    R = ui.ref

    # The spawner: its own object is point 0, mission n's start point n.
    spawns = [obj("SpawnPoint%d" % m.n, pos=(m.start[0], 0.1, m.start[1]), rot=(0, 0, 0)) for m in MISSIONS]
    templates = vehicle_templates(sc)
    sc.objects.append(obj("VehicleSpawner",
                          comps=[{"type": "tuktukManage", "TukTukTemplateList": [ref(t) for t in templates]}],
                          children=spawns))
    level_ids, end_ids, levels = [], [], []
    for m in MISSIONS:
        lid, eid = ids(), ids()
        level_ids.append(lid)
        end_ids.append(eid)
        kids, end = mission_objects(m, ids)
        levels.append(obj("Level%d" % m.n, lid, active=False, children=kids))
        levels.append(obj("Endpos%d" % m.n, eid, active=False, children=end))
    sc.objects.append(obj("Missions", children=levels))
    cam, rewarded, horn = common_objects(sc, (MISSIONS[0].start[0], 5, MISSIONS[0].start[1] - 10))
    sc.objects.append(obj("LastPosition", ui.id("LastPosition")))
    sc.objects.append(obj("InGameAds", comps=[{"type": "InGameAdsShow"}]))

    touch, tc = touch_controls(sc, ui, seated=False)
    pause_sr = ids()
    complete_sr = ids()
    fail_sr = ids()

    def hud_box(name, key, anchor, pos, size, children=(), color=(0, 0, 0, 0.5), active=None):
        return obj(name, ui.id(key), active=active, comps=[ui_rect(anchor, pos, size), ui_image(color, raycastTarget=False)],
                   children=list(children))

    joystick, knob = ids(), ids()
    hud = [
        obj("Controls", ui.id("Controls"), comps=[ui_rect(stretch=True)], children=[touch]),
        # The driver on foot: the stick walks him; the door button seats him and brings the drive buttons.
        obj("WalkJoystick", joystick, comps=[ui_rect((0, 0), (260, 260), (320, 320)), ui_image((1, 1, 1, 0.35)),
                                             {"type": "WalkJoystick", "radius": 140, "knob": ref(knob), "knobTravel": 100},
                                             {"type": "DriverWalk", "view": ref(cam)}], children=[
            obj("Knob", knob, comps=[ui_rect((0.5, 0.5), (0, 0), (120, 120)), ui_image((1, 1, 1, 0.7), raycastTarget=False)]),
            obj("Hint", comps=[ui_rect((0, 1), (560, 40), (900, 60)), ui_text("Walk to your vehicle, then press Door", 34)])]),
        obj("TimeBase", ui.id("timeBase"), comps=[kit.clock_rect(CLOCK_W), ui_image((0, 0, 0, 0.5), raycastTarget=False)],
            children=[ui.text("Clock", "00 : 00 : 00", (0.5, 0.5), (0, 0), (CLOCK_W - 20, 70), 40, "TimeValueShow1")]),
        hud_box("SpeedText", "speedtext", (1, 0), (-200, 330), (220, 90), [
            ui.text("Speed", "0", (0.5, 0.5), (0, 0), (200, 80), 44, "SpeedvalueTxt")]),
        kit.health_bar("Comfort", ui.id("Comfertbar"), "Bar", ui.id("helthbar"), active=False),
        ui.hud("Horn", "Play", "Horn", "Horn", horn, key="horn", component="AudioSource"),
        ui.hud("Pause", "Pause", "Pause", "Pause", pause_sr, key="pause", component="PauseScript"),
        ui.hud("Camera", "ChangeCamera", "View", "View", cam, component="VehicleCamera"),
        ui.hud("Music", "musicWork", "Music", "Music", lm),
        ui.btn("PlayPause", "playpauseSelection", (0, 120), "Song", lm, key="playpause", anchor=(0.5, 0)),
    ]
    hud[-1]["active"] = False
    door = ids()
    hud.append(kit.hud_button("DoorButton", door, "Door", "Door", [call(door, "door")], closed_rows=HUD_CLOSED_ROWS, extra=[
        {"type": "doorAction", "vehiclecamera": ref(cam), "joystickControl": ref(joystick),
         "openSound": "door_open", "closeSound": "door_close"}]))

    stars = [obj("Star%d" % k, ui.id("star%d" % k), comps=[ui_rect((0.5, 0.8), (-160 + 160 * k, 0), (120, 120)),
                                                           ui_image(GOLD, "star_dark", raycastTarget=False)])
             for k in range(3)]
    rows = [("Distance", "distanceShow"), ("Time taken", "timetakenshow"), ("Mission reward", "levelRewardShow"),
            ("Comfort bonus", "PassengerComfertBonusshow"), ("Time bonus", "TimeBonus"), ("Total", "TotalValueShow")]
    labels = []
    for k, (caption, key) in enumerate(rows):
        labels.append(ui.text(caption.replace(" ", ""), caption, (0.5, 0.6), (-200, 40 - 55 * k), (380, 55), 34))
        labels.append(ui.text(key, "0", (0.5, 0.6), (220, 40 - 55 * k), (380, 55), 34, key))
    claim = ids()
    complete = ui.panel_box("CompleteBox", "CompleteBox", [
        ui.text("Title", "Mission complete", (0.5, 1), (0, -60), (900, 90), 60),
        # The vehicle driven, left of the stars.
        kit.vehicle_picture("Vehicle", (0.5, 0.8), (-410, -20), 300, kit.OFFROAD_CHOICE)] + stars + labels + [
        ui.btn("Home", "Home", (-340, 70), "Home", complete_sr, anchor=(0.5, 0), component="completeScript"),
        ui.btn("Level", "Level", (0, 70), "Missions", complete_sr, anchor=(0.5, 0), component="completeScript"),
        ui.btn("Next", "next", (340, 70), "Next", complete_sr, key="nextButton", anchor=(0.5, 0),
               component="completeScript"),
        obj("Claim", claim, comps=[ui_rect((0.5, 0), (0, 190), (360, 90)), kit.styled_image((0.2, 0.7, 0.3, 1)),
                                   {"type": "Button", "onClick": [call(claim, "buttonIndexShow", 13, "RewardedAdController")]},
                                   {"type": "RewardedAdController"}],
            children=[obj("Label", comps=[ui_rect(stretch=True), ui_text("x2 Reward", 36)])]),
    ], size=(1200, 900))
    R["ClaimButton"] = claim

    fail = ui.panel_box("FailBox", "FailBox2", [
        ui.text("Title", "Failed", (0.5, 1), (0, -70), (900, 100), 64, "LevelFailText"),
        ui.text("Reason", "", (0.5, 0.65), (0, 0), (1000, 70), 40, "ReasonFail"),
        ui.text("Suggestion", "", (0.5, 0.55), (0, 0), (1000, 70), 34, "SuggestionFail"),
        ui.box("Car1", (0.5, 0.38), (0, 0), (300, 150), key="Car1", active=False, color=WHITE,
               sprite=side_view(0), blocks=False),
        ui.box("Car2", (0.5, 0.38), (0, 0), (300, 150), key="Car2", active=False, color=WHITE,
               sprite=side_view(2), blocks=False),
        ui.box("Car3", (0.5, 0.38), (0, 0), (300, 150), key="Car3", active=False, color=WHITE,
               sprite=side_view(4), blocks=False),
        ui.btn("Retry", "Retry", (-340, 70), "Retry", fail_sr, anchor=(0.5, 0), component="FailScript"),
        ui.btn("Home", "Home", (0, 70), "Home", fail_sr, anchor=(0.5, 0), component="FailScript"),
        ui.btn("Level", "Level", (340, 70), "Missions", fail_sr, anchor=(0.5, 0), component="FailScript"),
    ], size=(1200, 800))

    continues = []
    for k, (name, text) in enumerate((("TimeUp", "Time up!"), ("WorkerKilled", "You hit a road worker!"),
                                      ("Crashed", "Your vehicle is wrecked!"), ("DownHill", "You fell off the hill!"))):
        continues.append(ui.panel_box("Continue" + name, "failContinue%d" % k, [
            ui.text("Title", text, (0.5, 0.75), (0, 0), (1000, 100), 56),
            ui.text("Offer", "Watch a video to continue from the last checkpoint", (0.5, 0.6), (0, 0), (1000, 60), 32),
            ui.btn("Continue", "buttonIndexShow", (0, -40), "Continue", rewarded, component="RewardedAdController",
                   arg=4, size=(360, 100)),
            ui.btn("NoThanks", "DonotContinue", (0, -180), "No thanks", lm, size=(360, 90), color=(0.4, 0.4, 0.45, 1)),
        ], size=(1100, 650)))

    pause = ui.panel_box("PauseBox", "pauseBox", [
        obj("PausedText", ui.id("PausedText"), comps=[ui_rect((0.5, 1), (0, -80), (700, 100)), ui_text("Paused", 64),
                                                      {"type": "TweenPosition", "from": [0, 200, 0], "to": [0, -80, 0],
                                                       "duration": 0.3, "enabled": False}]),
        ui.btn("Continue", "Continue", (0, 180), "Continue", pause_sr, component="PauseScript", size=(360, 100)),
        ui.btn("Retry", "Retry", (0, 60), "Retry", pause_sr, component="PauseScript", size=(360, 100)),
        ui.btn("Level", "Level", (0, -60), "Missions", pause_sr, component="PauseScript", size=(360, 100)),
        ui.btn("Home", "Home", (0, -180), "Home", pause_sr, component="PauseScript", size=(360, 100)),
        ui.btn("Sound", "SoundControl", (-380, -300), "Sound", pause_sr, key="Soundon_off", component="PauseScript",
               size=(260, 90)),
        ui.btn("Arrows", "ArrowSelection", (0, -300), "Arrows", pause_sr, key="arrowButton", component="PauseScript",
               size=(260, 90)),
        ui.btn("Steer", "SteeringSelection", (380, -300), "Wheel", pause_sr, key="Steer", component="PauseScript",
               size=(260, 90)),
    ], size=(1100, 850))
    loading = obj("Loading", ui.id("_loadingScreen"), active=False, comps=[ui_rect(stretch=True),
                                                                           ui_image((0, 0, 0, 1))], children=[
        ui.text("Text", "Loading mission", (0.5, 0.55), (0, 0), (800, 100), 56),
        ui.text("Number", "01", (0.5, 0.45), (0, 0), (300, 100), 72, "levelnoShow")])
    music, music_roots, music_fields = play2_music.music_objects(ui, lm)
    sc.objects += music_roots
    # The dialogs that need an answer are drawn over every panel, the music player's among them: a crash or a
    # fall can end the mission while the music panel shows.
    sc.objects.append(kit.canvas("HUD", hud + music + [complete, fail] + continues + [pause, loading]))
    sc.objects.append(obj("PauseScript", pause_sr, comps=[{
        "type": "PauseScript", "box": ref(R["pauseBox"]), "Steer": ref(R["Steer"]), "arrowButton": ref(R["arrowButton"]),
        "PausedText": ref(R["PausedText"]), "Soundon_off": ref(R["Soundon_off"]), "controlObjs": ref(R["Controls"])}]))
    sc.objects.append(obj("CompleteScript", complete_sr, comps=[{
        "type": "completeScript", "Star1": ref(R["star0"]), "Star2": ref(R["star1"]), "Star3": ref(R["star2"]),
        "starSound": "star", "coinSound": "coin"}, {"type": "AudioSource", "loop": False, "playOnAwake": False}]))
    sc.objects.append(obj("FailScript", fail_sr, comps=[{"type": "FailScript"}]))

    keys = ["nextButton", "TimeValueShow1", "Comfertbar", "horn", "pause", "speedtext", "timeBase", "Controls",
            "CompleteBox", "FailBox2", "distanceShow", "timetakenshow", "levelRewardShow", "PassengerComfertBonusshow",
            "TimeBonus", "TotalValueShow", "LevelFailText", "ReasonFail", "SuggestionFail", "ClaimButton",
            "_loadingScreen", "levelnoShow", "LastPosition", "SpeedvalueTxt", "Car1", "Car2", "Car3", "musicCanvas",
            "playpause", "musictutorial", "loadingMusicObj", "textcanvas", "playmusicBtn", "helthbar"]
    lmc = {"type": "MountainLevelManager", "Level": [ref(i) for i in level_ids], "Endpos": [ref(i) for i in end_ids],
           "failContinue": [ref(R["failContinue%d" % k]) for k in range(4)],
           "Acceleration": ref(R["acc"]), "Break": ref(R["brk"]), "Left": ref(R["left"]), "Right": ref(R["right"]),
           "SteeringwheelObj": ref(R["wheelset"]), "mobileButtonScript": ref(tc), "vehicleCamObj": ref(cam),
           "pauseSRObj": ref(pause_sr), "completeSR": ref(complete_sr)}
    return finish_scene(sc, R, "MountainLevelManager", lm, lmc, keys, music_fields)


# ---------------------------------------------------------------- "freemode"

FREE_START = (-45.0, -470.0)   # on mission 10's road, heading north
FREE_GIFTS = [(-45.0, -430.0), (-45.0, -360.0), (-45.0, -200.0), (45.0, -400.0), (135.0, -380.0), (-135.0, -350.0),
              (225.0, -300.0), (-225.0, -300.0)]
FREE_CHECKPOINTS = [(-45.0, -400.0), (-45.0, -250.0), (-45.0, -100.0)]
FREE_WORKER = (-45.0, -320.0)  # a road worker standing in the lane


def build_free():
    sc = kit.Scene()
    ids = sc.ids
    world(sc)
    fm = ids()
    ui = OffUi(sc, fm)
    R = ui.ref
    templates = vehicle_templates(sc)
    sx, sz = FREE_START
    sc.objects.append(obj("VehicleSpawner", comps=[
        {"type": "tuktukManage", "TukTukTemplateList": [ref(t) for t in templates]}], children=[
        obj("SpawnPoint", pos=(sx, 0.1, sz)), obj("SpawnHeading", rot=(0, 0, 0))]))
    cam, rewarded, horn = common_objects(sc, (sx, 5, sz - 10))
    sc.objects.append(obj("LastPosition", ui.id("LastPosition"), pos=(sx, 0.1, sz)))
    life = []
    for k, (x, z) in enumerate(FREE_GIFTS):
        life.append(obj("Gift%d" % k, pos=(x, 1.0, z), tag="Gift", comps=[
            {"type": "SphereCollider", "radius": 1.4, "isTrigger": True}, mesh((1.0, 1.0, 1.0), GOLD)]))
    for k, (x, z) in enumerate(FREE_CHECKPOINTS):
        life.append(obj("CheckPoint%d" % k, pos=(x, 0, z), tag="CheckPoint", comps=[
            box((ROAD_W + 4, 4, 1.5), center=(0, 2, 0), trigger=True),
            mesh((ROAD_W, 0.05, 1.0), (0.95, 0.95, 0.95, 1), center=(0, 0.06, 0))]))
    life.append(person("RoadWorker", FREE_WORKER, "Worker", (1, 0.55, 0.1, 1), yaw=90))
    # A worker who crosses mission 11's road when a vehicle comes.
    wid = ids()
    life.append(obj("WorkerZone", pos=(45, 0, -420), comps=[
        box((ROAD_W + 4, 4, 3), center=(0, 2, 0), trigger=True), {"type": "walkworker", "worker": ref(wid)}]))
    life.append(person("CrossingWorker", (37, -300), "Worker", (1, 0.55, 0.1, 1), oid=wid, yaw=90))
    life.append(obj("WorkerPath", comps=[{"type": "TweenPath", "pathName": "workerpath"}],
                    children=[obj("P0", pos=(37, 0, -300)), obj("P1", pos=(53, 0, -300))]))
    sc.objects.append(obj("FreeDrive", children=life))

    touch, tc = touch_controls(sc, ui)

    def hud_box(name, key, anchor, pos, size, children=(), color=(0, 0, 0, 0.5)):
        return obj(name, ui.id(key), comps=[ui_rect(anchor, pos, size), ui_image(color, raycastTarget=False)],
                   children=list(children))

    hud = [
        obj("Controls", ui.id("Controls"), comps=[ui_rect(stretch=True)], children=[touch]),
        obj("TimeBase", ui.id("timeBase"), comps=[kit.clock_rect(), ui_image((0, 0, 0, 0.5), raycastTarget=False)],
            children=[ui.text("Clock", "00 : 00", (0.5, 0.5), (0, 0), (240, 70), 40, "TimeValueShow1")]),
        hud_box("SpeedText", "speedtext", (1, 0), (-200, 330), (220, 90), [
            ui.text("Speed", "0", (0.5, 0.5), (0, 0), (200, 80), 44, "SpeedvalueTxt")]),
        kit.health_bar("HealthBase", ui.id("HealthBAse"), "Bar", ui.id("helthbar")),
        ui.hud("Horn", "Play", "Horn", "Horn", horn, key="horn", component="AudioSource"),
        ui.hud("Pause", "mypause", "Pause", "Pause", fm, key="pause"),
        ui.hud("Camera", "ChangeCamera", "View", "View", cam, component="VehicleCamera"),
        ui.hud("Music", "musicWork", "Music", "Music", fm),
        ui.btn("PlayPause", "playpauseSelection", (0, 120), "Song", fm, key="playpause", anchor=(0.5, 0)),
        obj("GiftCoin", comps=[ui_rect((0.5, 0.5), (0, 250), (160, 160)), ui_image(GOLD, "Coin", raycastTarget=False)]),
    ]
    hud[-2]["active"] = False
    continues = [ui.panel_box("ContinueUnused", "failContinue0", [], size=(10, 10))]
    for k, (name, text) in enumerate((("WorkerKilled", "You hit a road worker!"), ("Crashed", "Your vehicle is wrecked!"),
                                      ("DownHill", "You fell off the hill!")), start=1):
        continues.append(ui.panel_box("Continue" + name, "failContinue%d" % k, [
            ui.text("Title", text, (0.5, 0.75), (0, 0), (1000, 100), 56),
            ui.text("Offer", "Watch a video to drive on from the last checkpoint", (0.5, 0.6), (0, 0), (1000, 60), 32),
            ui.btn("Continue", "buttonIndexShow", (0, -40), "Continue", rewarded, component="RewardedAdController",
                   arg=5, size=(360, 100)),
            ui.btn("NoThanks", "DonotContinue", (0, -180), "No thanks", fm, size=(360, 90), color=(0.4, 0.4, 0.45, 1)),
        ], size=(1100, 650)))
    fail_sr = ids()
    fail = ui.panel_box("FailBox", "FailBox2", [
        ui.text("Title", "Drive over", (0.5, 1), (0, -70), (900, 100), 64),
        ui.text("DistanceCaption", "Distance", (0.5, 0.7), (-200, 0), (380, 60), 40),
        ui.text("Distance", "0km", (0.5, 0.7), (200, 0), (380, 60), 40, "DistanceValue"),
        ui.text("CashCaption", "Coins", (0.5, 0.6), (-200, 0), (380, 60), 40),
        ui.text("Cash", "0", (0.5, 0.6), (200, 0), (380, 60), 40, "CashValue"),
        ui.box("Car1", (0.5, 0.42), (0, 0), (300, 150), key="Car1", active=False, color=WHITE,
               sprite=side_view(1), blocks=False),
        ui.btn("DoubleReward", "buttonIndexShow", (0, 190), "x2 Coins", rewarded, key="ClaimButton",
               component="RewardedAdController", arg=9, anchor=(0.5, 0), size=(360, 90), color=(0.2, 0.7, 0.3, 1)),
        ui.btn("Retry", "Retry", (-340, 70), "Retry", fail_sr, anchor=(0.5, 0), component="FailScript"),
        ui.btn("Home", "Home", (0, 70), "Home", fail_sr, anchor=(0.5, 0), component="FailScript"),
        ui.btn("Level", "Level", (340, 70), "Missions", fail_sr, anchor=(0.5, 0), component="FailScript"),
    ], size=(1200, 800))

    def mark(name, key, pos, label, active, color):
        return ui.box(name, (0.5, 0.5), pos, (240, 80), [ui.text("Label", label, (0.5, 0.5), (0, 0), (230, 70), 30)],
                      key=key, active=active, color=color, blocks=False)

    on, off = (0.2, 0.7, 0.3, 1), (0.35, 0.35, 0.4, 1)
    pause = ui.panel_box("PauseBox", "PauseBox", [
        ui.text("Title", "Paused", (0.5, 1), (0, -80), (700, 100), 64),
        ui.btn("Continue", "PauseToContinue", (0, 180), "Continue", fm, size=(360, 100)),
        ui.btn("Retry", "Retry", (0, 60), "Retry", fm, size=(360, 100)),
        ui.btn("Home", "Home", (0, -60), "Home", fm, size=(360, 100)),
        ui.btn("Sound", "SoundControl", (-380, -200), "Sound", fm, size=(260, 90)),
        ui.btn("Arrows", "ArrowSelection", (0, -200), "Arrows", fm, size=(260, 90)),
        ui.btn("Steer", "SteeringSelection", (380, -200), "Wheel", fm, size=(260, 90)),
        mark("SoundOn", "SoundOn", (-380, -300), "on", True, on), mark("SoundOff", "Soundoff", (-380, -300), "off", False, off),
        mark("ButtonOn", "ButtonOn", (0, -300), "chosen", True, on), mark("ButtonOff", "ButtonOff", (0, -300), "", False, off),
        mark("SteeringOn", "steeringOn", (380, -300), "chosen", False, on),
        mark("SteeringOff", "SteeringOff", (380, -300), "", True, off),
    ], size=(1100, 850))
    prompt_id = ui.id("FreePrompt")
    prompt = ui.panel_box("FreePrompt", "FreePrompt", [
        ui.text("Title", "Free drive", (0.5, 1), (0, -80), (900, 100), 64),
        ui.text("Text", "Roam the mountain, collect the gifts and drive as far as you like.", (0.5, 0.6), (0, 0),
                (1000, 80), 36),
        ui.text("Text2", "Mind the edge and the road workers.", (0.5, 0.5), (0, 0), (1000, 60), 32),
        ui.btn("OK", "SetActive", (0, -200), "OK", prompt_id, arg=False, size=(300, 100))], size=(1100, 650))
    loading = obj("Loading", ui.id("_loadingScreen"), active=False, comps=[ui_rect(stretch=True), ui_image((0, 0, 0, 1))],
                  children=[ui.text("Text", "Loading...", (0.5, 0.5), (0, 0), (800, 100), 56)])
    music, music_roots, music_fields = play2_music.music_objects(ui, fm)
    sc.objects += music_roots
    # The dialogs that need an answer are drawn over every panel, the music player's among them.
    sc.objects.append(kit.canvas("HUD", hud + music + continues + [fail, pause, prompt, loading]))
    sc.objects.append(obj("FailScript", fail_sr, comps=[{"type": "FailScript"}]))
    keys = ["helthbar", "TimeValueShow1", "DistanceValue", "CashValue", "SpeedvalueTxt", "horn", "pause", "speedtext",
            "timeBase", "HealthBAse", "Controls", "FailBox2", "ClaimButton", "_loadingScreen", "LastPosition",
            "PauseBox", "SoundOn", "Soundoff", "steeringOn", "SteeringOff", "ButtonOn", "ButtonOff", "Car1", "FreePrompt",
            "musicCanvas", "playpause", "musictutorial", "loadingMusicObj", "textcanvas", "playmusicBtn"]
    fmc = {"type": "FreeModeManeger", "failContinue": [ref(R["failContinue%d" % k]) for k in range(4)],
           "vehicleCamObj": ref(cam), "mobileButtonScript": ref(tc)}
    return finish_scene(sc, R, "FreeModeManeger", fm, fmc, keys, music_fields)


# ---------------------------------------------------------------- writing, checking, scripts


def build_mission_page():
    sc, R = pages.build_mission_page()
    patch_refs(sc.objects, R)
    return {"objects": sc.objects}


def build_garage():
    sc, R = pages.build_garage(ASSETS, VEHICLE_MODELS, VEHICLE_NAMES, VEHICLE_PRICES)
    patch_refs(sc.objects, R)
    return {"objects": sc.objects}


SCENES = {"level all": build_missions, "missionScene": build_mission_page, "GarageScene": build_garage,
          "freemode": build_free}


def layout_text():
    rows = []
    for m in MISSIONS:
        rows.append("mission %2d  limit %3d s  start (%7.1f, %7.1f)  gate (%7.1f, %7.1f)  corner (%7.1f, %7.1f)  "
                    "end (%7.1f, %7.1f)  route %4.0f m%s%s%s" % (
                        m.n, LIMITS[m.n - 1], m.start[0], m.start[1], m.gate[0], m.gate[1], m.corner[0], m.corner[1],
                        m.end[0], m.end[1], m.length, "  worker" if m.worker else "", "  toll" if m.toll else "",
                        "  bystanders" if m.civilians else ""))
    return "\n".join(rows)


def mission_script(m, bus=1):
    """A drive of mission m from its start through the boarding to its end zone, within its time limit."""
    limit = LIMITS[m.n - 1]
    name = VEHICLE_MODELS[bus - 1][0]
    lines = [
        '# args: --scene "level all"',
        "# Mission %d: the vehicle starts at its start, boards the passengers at the gate and stops in the end zone" % m.n,
        "# within the time limit. Made by tools/gen_offroad.py --mission-scripts.",
        "set-pref string MODE Challange", "set-pref int CityMode 5", "set-pref int Levelno %d" % m.n,
        "set-pref int SELECTED_BUS %d" % bus, "set-pref float SuspenFront 0.3", "set-pref float SuspenRear 0.3",
        "frames 3",
        "expect-near %s %.1f %.1f 2" % (name, m.start[0], m.start[1]),
        "tap HUD/DoorButton",
        "drive-to %.1f %.1f %d" % (m.gate[0], m.gate[1], limit),
        "hold brake 2",
        "wait 4.5",
        "expect-active %s/Passenger%d" % (name, PASSENGERS),
    ] + ["expect-active %s/Passenger%d/Sitting" % (name, k + 1) for k in range(PASSENGERS)] + [
        "drive-to %.1f %.1f %d" % (m.corner[0], m.corner[1] - 6, limit),
        "drive-to %.1f %.1f %d" % (m.end[0], m.end[1], limit),
        "hold brake 3",
        "expect-active HUD/CompleteBox",
        "expect-pref Mission 1",
        "expect-pref MISSION 1",
        "# The passengers walk out and stand up in the stop zone.",
        "wait 6",
    ] + ["expect-active %s/Passenger%d/Standing" % (name, k + 1) for k in range(PASSENGERS)]
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", default=ASSETS, help="assets folder to write into")
    ap.add_argument("--check", action="store_true", help="only check the written files")
    ap.add_argument("--layout", action="store_true", help="print the mission layout")
    ap.add_argument("--mission-scripts", metavar="DIR", help="write one drive script per mission into DIR")
    args = ap.parse_args()
    if args.layout:
        print(layout_text())
        return 0
    if args.mission_scripts:
        os.makedirs(args.mission_scripts, exist_ok=True)
        for m in MISSIONS:
            kit.write(os.path.join(args.mission_scripts, "mission_%d.e2e" % m.n), mission_script(m))
        return 0
    prefab_dir = os.path.join(args.assets, "prefabs")
    problems = []
    prefab_texts = {m[0]: kit.dump(vehicle_prefab(k, m)) for k, m in enumerate(VEHICLE_MODELS)}
    if not args.check:
        for name, text in prefab_texts.items():
            kit.write(os.path.join(prefab_dir, name + ".json"), text)
    names = kit.prefab_names(args.assets)
    facts = kit.source_facts()
    for name, text in prefab_texts.items():
        path = os.path.join(prefab_dir, name + ".json")
        problems += kit.check_scene(path, names, text, "gen_offroad.py", facts)
    for scene, build in SCENES.items():
        path = os.path.join(args.assets, "scenes", scene + ".json")
        text = kit.dump(build())
        if not args.check:
            kit.write(path, text)
        problems += kit.check_scene(path, names, text, "gen_offroad.py", facts)
    problems += pages.mission_page_layout_problems(pages.build_mission_page()[0])
    return kit.report(problems, lambda: "%d off-road scenes and %d vehicle prefabs, checks passed" % (
        len(SCENES), len(VEHICLE_MODELS)))


if __name__ == "__main__":
    sys.exit(main())
