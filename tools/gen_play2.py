#!/usr/bin/env python3
"""Generates the city scene "Play2" and its six city car prefabs.

    python3 tools/gen_play2.py            # writes assets/scenes/Play2.json, assets/prefabs/CityCar0..5.json
    python3 tools/gen_play2.py --check    # only checks the files already written
    python3 tools/gen_play2.py --layout   # prints the start/target of every level

The city is a square grid of roads; every level drives along roads from its start point to its
target, so a route is an L (one straight, one turn, one straight) and its time limit follows from
its length at a modest city speed. The grid itself is play2_grid.py's; the traffic, the walkers, the
HUD's map and door, the music player and the native-ad panels come from the other play2_*.py modules,
and the object, UI and checking helpers from scenekit.py. Output is deterministic: same tree in, same
bytes out. Standard library only.
"""
import argparse
import json
import math
import os
import sys

import play2_hud
import play2_music
import play2_native
import play2_traffic
import play2_walkers
from play2_grid import CAR_Y, FREE_POINTS, GRID, HALF, LINES, ROAD_COLOR, ROAD_TOP, ROAD_W, free_point, line, mid
from scenekit import (ASSETS, Ids, Rng, Scene, Ui, box, call, canvas, car_trim, check_file, dump, mesh, music_object, obj,
                      patch_refs, prefab_names, r3, ref, reflected_types, report, shade, shared_objects, street_lamp_head,
                      wheel_hub, clock_rect, drive_controls, health_bar, ui_image, ui_rect, ui_text, write, CITY_CHOICE,
                      vehicle_picture)

# ---------------------------------------------------------------- city layout

SLAB = 0.5            # thickness of road and grass slabs
KERB = 6.0            # free strip between a road edge and a building
CITY_SPEED = 30 / 3.6  # m/s the time limits are planned for
TIME_MARGIN = 1.6      # turns and traffic
TIME_EXTRA = 20.0      # seconds for the start and the stop
WATER_BLOCKS = [(1, 6), (6, 1)]  # blocks (ix, iz) that are lakes, not built on
CAR_COUNT = 6
FINISH_DEPTH = 6.0     # the finish trigger's length along the road
FINISH_SHORT = 2.5     # how far before the target a level's drive aims: inside the gate's trigger
OPAQUE = (0.03, 0.04, 0.09, 1)  # a dialog that covers whatever panel lies under it
GRASS_COLOR = (0.30, 0.55, 0.25, 1.0)
CAR_COLORS = [(0.85, 0.15, 0.12, 1), (0.15, 0.35, 0.85, 1), (0.95, 0.75, 0.1, 1), (0.2, 0.7, 0.3, 1),
              (0.9, 0.9, 0.9, 1), (0.15, 0.15, 0.15, 1)]


# ---------------------------------------------------------------- car prefabs

CAR_MODELS = [
    # name, body size (w, h, l), wheel base half, track half, radius, mass, torque, top speed, drive
    ("CityCar0", (1.8, 1.1, 4.2), 1.35, 0.78, 0.34, 1200, 650, 140, 1),
    ("CityCar1", (1.75, 1.0, 4.0), 1.30, 0.76, 0.33, 1100, 600, 135, 0),
    ("CityCar2", (1.9, 1.2, 4.5), 1.45, 0.82, 0.36, 1400, 800, 150, 2),
    ("CityCar3", (1.85, 1.05, 4.4), 1.40, 0.80, 0.35, 1300, 750, 160, 1),
    ("CityCar4", (2.0, 1.5, 4.8), 1.55, 0.86, 0.38, 1800, 950, 130, 2),
    ("CityCar5", (1.8, 1.0, 4.3), 1.38, 0.79, 0.34, 1250, 900, 180, 1),
]


def car_prefab(model):
    name, (w, h, l), base, track, radius, mass, torque, top, drive = model
    ids = Ids()
    root = ids()
    body = ids()
    susp = 0.3
    # The wheel's center is the top of its travel, so at the rest point the tyre just touches the
    # ground under the root. The body stays clear above the wheel centers: a wheel's ray must not
    # start inside the car's own box.
    wheel_y = radius + susp * 0.5  # the rest point is half way down the travel
    wheels, meshes = [], []
    wheel_ids, mesh_ids = {}, {}
    for key, x, z in (("FL", -track, base), ("FR", track, base), ("RL", -track, -base), ("RR", track, -base)):
        wid, mid = ids(), ids()
        wheel_ids[key], mesh_ids[key] = wid, mid
        wheels.append(obj("Wheel" + key, wid, pos=(x, wheel_y, z), comps=[{
            "type": "WheelCollider", "radius": radius, "suspensionDistance": susp, "mass": 20,
            # Stiff enough that the car's weight takes under half the travel below the rest point.
            "suspensionSpring": {"spring": round(mass * 45.0, 1), "damper": round(mass * 4.0, 1),
                                 "targetPosition": 0.5},
            "forwardStiffness": 1.0, "sidewaysStiffness": 1.2}]))
        meshes.append(obj("Mesh" + key, mid, pos=(x, radius, z), children=[
            obj("Tyre", rot=(0, 0, 90), comps=[mesh((2 * radius, 0.25, 2 * radius), (0.08, 0.08, 0.08, 1),
                                                    shape="cylinder")], children=wheel_hub(radius, 0.25))]))
    driver, sparkle = ids(), ids()
    controller = {
        "type": "VehicleController",
        "frontLeftWheel": ref(wheel_ids["FL"]), "frontRightWheel": ref(wheel_ids["FR"]),
        "rearLeftWheel": ref(wheel_ids["RL"]), "rearRightWheel": ref(wheel_ids["RR"]),
        "frontLeftMesh": ref(mesh_ids["FL"]), "frontRightMesh": ref(mesh_ids["FR"]),
        "rearLeftMesh": ref(mesh_ids["RL"]), "rearRightMesh": ref(mesh_ids["RR"]),
        "driveType": drive, "engineTorque": torque, "maxSpeed": top, "maxReverseSpeed": 25,
        "brakeTorque": 2500, "handbrakeTorque": 5000, "steerAngle": 35, "highSpeedSteerAngle": 10,
        "highSpeedSteerAngleAtSpeed": 100, "contactSparkle": ref(sparkle), "crashClips": ["crash"],
    }
    # The engine's note: loops the car mixes by speed (km/h at which each is loudest).
    engine_loops = [(ids(), "engine_" + k, v) for k, v in (("idle", 0), ("low", 30), ("mid", 60), ("high", 100))]
    body_y = wheel_y + 0.1 + h / 2
    # The body's paint is the shared material the garage recolours.
    paint = {"name": "CityCarBody%s" % name[-1], "_Color": list(CAR_COLORS[int(name[-1]) % len(CAR_COLORS)])}
    cabin = (w * 0.9, h * 0.45, l * 0.5, (0, body_y + h * 0.3, -l * 0.05))
    children = [
        obj("Body", body, tag="playercollider", comps=[
            dict(mesh((w, h * 0.6, l), (1, 1, 1, 1), center=(0, body_y - h * 0.2, 0)), material=paint)],
            children=[obj("Cabin", comps=[mesh(cabin[:3], (0.6, 0.75, 0.85, 1), center=cabin[3])])] +
            car_trim(w, l, body_y - h * 0.08, None, cabin=cabin, beam_y=0.0, material=paint)),
    ] + wheels + meshes + [
        obj("Driver", driver, pos=(-0.4, body_y, 0.1), comps=[{"type": "Drivercharacter"}]),
        obj("HoodCam", pos=(0, body_y + h / 2 + 0.1, l / 2 - 1.2)),
        obj("WheelCam", pos=(track + 0.3, radius, base - 0.6)),
        obj("Sparkle", sparkle, comps=[{"type": "ParticleEffect", "duration": 0.5, "loop": False,
                                        "playOnAwake": False}]),
        obj("EngineSound", comps=[{"type": "EngineSound", "loops": [ref(i) for i, _, _ in engine_loops],
                                   "speeds": [v for _, _, v in engine_loops], "volume": 0.6}],
            children=[obj("Loop" + clip[7:].capitalize(), i, comps=[
                {"type": "AudioSource", "clip": clip, "loop": True, "playOnAwake": True, "volume": 0}])
                for i, clip, _ in engine_loops]),
    ]
    # The body's collider sits on the root, tagged "Player": pick-ups, people and the finish test the
    # collider that touches them.
    car = obj(name, root, tag="Player", comps=[
        {"type": "Rigidbody", "mass": mass, "drag": 0.05, "angularDrag": 0.5,
         "interpolation": 1},
        box((w, h, l), center=(0, body_y, 0)),
        controller,
        {"type": "AudioSource", "loop": True, "playOnAwake": False, "volume": 0.6},
        # The player's mark on the minimap, turning with the car.
        {"type": "MiniMapItem", "Icon": "PlayerCar", "Size": 34, "OffScreen": False},
    ], children=children)
    return {"objects": [car]}


# ---------------------------------------------------------------- levels


class Level:
    """An L-shaped route: along road x = line(sx) from z0 to line(tz), then along road z = line(tz) to x1."""

    def __init__(self, mode, index, sx, z0, tz, x1):
        self.mode, self.index = mode, index
        self.sx, self.tz = sx, tz
        x0, zt = line(sx), line(tz)
        self.start = (x0 + 3.0 * (1 if zt > z0 else -1), z0)  # right-hand lane
        self.corner = (x0, zt)
        self.target = (x1, zt)
        self.heading = 0.0 if zt > z0 else 180.0
        self.length = abs(zt - z0) + abs(x1 - x0)
        t = self.length / CITY_SPEED * TIME_MARGIN + TIME_EXTRA
        t = int(math.ceil(t / 5.0) * 5)
        self.minutes, self.seconds = t // 60, t % 60

    def point_along(self, f):
        """A point f (0..1) of the way along the route, and the road's direction there (degrees)."""
        (x0, z0), (cx, cz), (x1, z1) = (line(self.sx), self.start[1]), self.corner, self.target
        d1 = abs(cz - z0)
        s = f * self.length
        if s <= d1:
            return (x0, z0 + math.copysign(s, cz - z0)), (0.0 if cz > z0 else 180.0)
        s -= d1
        return (cx + math.copysign(s, x1 - cx), cz), (90.0 if x1 > cx else 270.0)


def finish_gate():
    """What marks the finish from afar: two posts beside the road and a chequered banner over it. Only the
    stripe on the road goes when the car crosses; the gate stays."""
    post_x = ROAD_W / 2 + 0.6
    parts = [obj("Post%d" % k, pos=(sx * post_x, 3.5, 0), comps=[mesh((0.7, 7.0, 0.7), (0.9, 0.1, 0.1, 1))])
             for k, sx in enumerate((-1, 1))]
    squares = 8
    w = (2 * post_x + 0.7) / squares
    parts += [obj("Banner%d" % k, pos=(-post_x - 0.35 + w * (k + 0.5), 6.4, 0),
                  comps=[mesh((w, 1.2, 0.3), (0.95, 0.95, 0.95, 1) if k % 2 == 0 else (0.08, 0.08, 0.08, 1))])
              for k in range(squares)]
    return obj("Gate", children=parts)


def make_levels():
    """Ten levels per list; routes grow with the level id, from a couple of blocks to across town."""
    levels = {"Arrival": [], "CheckPoint": [], "Parking": []}
    for mode, seed, base in (("Arrival", 11, 150), ("CheckPoint", 23, 250), ("Parking", 37, 120)):
        rng = Rng(seed)
        for i in range(10):
            want = base + i * 70
            while True:
                sx = int(rng.range(0, LINES - 0.001))
                tz = int(rng.range(1, LINES - 1.001))
                dirz = 1 if rng.next() < 0.5 else -1
                a = 1 + int(rng.range(0, 3.999))
                z0 = line(tz) - dirz * (a * GRID - GRID / 2)
                dxs = 1 if rng.next() < 0.5 else -1
                b = int(rng.range(1, 6.999))
                x1 = line(sx) + dxs * (b * GRID - GRID / 2)
                if mode == "Parking":
                    x1 += dxs * round(rng.range(-12, 12), 1)
                if abs(z0) > HALF - 10 or abs(x1) > HALF - 10:
                    continue
                lv = Level(mode, i, sx, z0, tz, x1)
                if abs(lv.length - want) <= 60:
                    break
            levels[mode].append(lv)
    return levels


def free_gift_spots(count=16):
    """Mid-block spots in the left-hand lanes for the free drive's gifts: each its own, none on a start point
    (a gift drawn onto a taken spot moves on to the next block of its road)."""
    taken = {(round(x, 1), round(z, 1)) for (x, _, z), _ in map(free_point, FREE_POINTS)}
    spots, rng = [], Rng(99)
    for _ in range(count):
        ix, iz = int(rng.range(0, LINES - 0.01)), int(rng.range(0, LINES - 1.01))
        while (line(ix) - 3, mid(iz)) in taken:
            iz = (iz + 1) % (LINES - 1)
        taken.add((line(ix) - 3, mid(iz)))
        spots.append((line(ix) - 3, mid(iz)))
    return spots


# ---------------------------------------------------------------- scene



def road_markings(seg, along_x):
    """A block side's paint: a yellow centre line and a white line at each edge, drawn only (the slab's
    collider is the road); they catch a little light at night."""
    def stripe(name, across, width, colour):
        size = (seg - 2, 0.02, width) if along_x else (width, 0.02, seg - 2)
        centre = (0, SLAB / 2 + 0.005, across) if along_x else (across, SLAB / 2 + 0.005, 0)
        return obj(name, comps=[mesh(size, colour, center=centre, emission=0.15)])
    return [stripe("CentreLine", 0, 0.22, (0.92, 0.78, 0.2, 1))]


def build_city(sc, rng):
    roads, grass, buildings, props, water = [], [], [], [], []
    # Roads are one slab per block side and one per crossing, never a slab the length of the town:
    # the wheels' ray casts are unreliable on very long thin boxes.
    seg = GRID - ROAD_W
    for i in range(LINES):
        for j in range(LINES):
            roads.append(obj("Crossing_%d_%d" % (i, j), pos=(line(i), ROAD_TOP - SLAB / 2, line(j)), tag="Road",
                             comps=[box((ROAD_W, SLAB, ROAD_W)), mesh((ROAD_W, SLAB, ROAD_W), ROAD_COLOR)]))
        for j in range(LINES - 1):
            roads.append(obj("RoadZ_%d_%d" % (i, j), pos=(line(i), ROAD_TOP - SLAB / 2, mid(j)), tag="Road",
                             comps=[box((ROAD_W, SLAB, seg)), mesh((ROAD_W, SLAB, seg), ROAD_COLOR)],
                             children=road_markings(seg, False)))
            roads.append(obj("RoadX_%d_%d" % (i, j), pos=(mid(j), ROAD_TOP - SLAB / 2, line(i)), tag="Road",
                             comps=[box((seg, SLAB, ROAD_W)), mesh((seg, SLAB, ROAD_W), ROAD_COLOR)],
                             children=road_markings(seg, True)))
    inner = GRID - ROAD_W
    for ix in range(LINES - 1):
        for iz in range(LINES - 1):
            cx, cz = mid(ix), mid(iz)
            grass.append(obj("Grass_%d_%d" % (ix, iz), pos=(cx, ROAD_TOP - SLAB / 2 - 0.01, cz), tag="Grass",
                             comps=[box((inner, SLAB, inner)), mesh((inner, SLAB, inner), GRASS_COLOR)]))
            if (ix, iz) in WATER_BLOCKS:
                water.append(obj("Lake_%d_%d" % (ix, iz), pos=(cx, ROAD_TOP + 0.5, cz), tag="Water",
                                 comps=[box((inner - 2 * KERB, 2.0, inner - 2 * KERB), trigger=True),
                                        mesh((inner - 2 * KERB, 0.1, inner - 2 * KERB), (0.2, 0.4, 0.8, 1),
                                             center=(0, -0.45, 0))]))
                continue
            lot = (inner - 2 * KERB) / 2
            for bx in (0, 1):
                for bz in (0, 1):
                    w = rng.range(lot * 0.55, lot * 0.9)
                    d = rng.range(lot * 0.55, lot * 0.9)
                    hgt = rng.range(8, 60)
                    px = cx + (bx - 0.5) * lot
                    pz = cz + (bz - 0.5) * lot
                    k = len(buildings)
                    buildings.append(obj("Building_%d_%d_%d" % (ix, iz, bx * 2 + bz), pos=(px, hgt / 2, pz),
                                         comps=[box((w, hgt, d)), mesh((w, hgt, d), shade(k, (0.62, 0.58, 0.52)))]))
            # A street lamp at each corner of the block, on the kerb.
            # Two of the four lamps round each crossing are lit, one reaching over each road.
            off = inner / 2 - 2.0
            for k, (sx, sz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
                lit = street_lamp_head(4.0, 2.5, (sx, 0) if k == 0 else (0, sz), -2.5) if k in (0, 3) else None
                props.append(obj("Lamp_%d_%d_%d" % (ix, iz, k), pos=(cx + sx * off, 2.5, cz + sz * off),
                                 comps=[box((0.3, 5.0, 0.3)), mesh((0.3, 5.0, 0.3), (0.3, 0.3, 0.32, 1))],
                                 children=lit))
            # A bench in the middle of one side.
            props.append(obj("Bench_%d_%d" % (ix, iz), pos=(cx, 0.4, cz - off),
                             comps=[box((2.0, 0.8, 0.6)), mesh((2.0, 0.8, 0.6), (0.45, 0.3, 0.15, 1))]))
    # A wide ground under everything and walls round the city keep a car in the world.
    edge = HALF + GRID / 2
    ground = obj("Ground", pos=(0, ROAD_TOP - SLAB - 0.5, 0), tag="Grass",
                 comps=[box((2 * edge + 40, 1.0, 2 * edge + 40)),
                        mesh((2 * edge + 40, 1.0, 2 * edge + 40), (0.27, 0.48, 0.22, 1))])
    walls = [obj("Wall%d" % k, pos=p, comps=[box(s), mesh(s, (0.5, 0.5, 0.52, 1))]) for k, (p, s) in enumerate((
        ((0, 3, edge), (2 * edge, 6, 1)), ((0, 3, -edge), (2 * edge, 6, 1)),
        ((edge, 3, 0), (1, 6, 2 * edge)), ((-edge, 3, 0), (1, 6, 2 * edge))))]
    sc.objects.append(obj("City", children=[
        obj("Roads", children=roads), obj("Grass", children=grass + [ground]),
        obj("Buildings", children=buildings), obj("Props", children=props + walls),
        obj("Water", children=water)]))


def build_scene(levels):
    sc = Scene()
    rng = Rng(7)
    build_city(sc, rng)
    play2_walkers.add_walkers(sc, levels)
    ids = sc.ids
    lm = ids()
    ui = Ui(sc, lm)
    R = ui.ref

    # -------- cars
    car_ids = []
    cars = []
    for k, m in enumerate(CAR_MODELS):
        cid = ids()
        car_ids.append(cid)
        cars.append({"prefab": m[0], "name": m[0], "id": cid, "active": False,
                     "position": r3((-HALF + 3 + 4 * k, ROAD_TOP + CAR_Y, line(0) - 30))})
    sc.objects.append(obj("Cars", children=cars))

    traffic_ids = play2_traffic.add_traffic(sc, ids)  # switched off 400 units or more from the car

    # -------- levels, start points, road blocks, health items, checkpoints
    def finish_line(minutes, seconds, text_key, milli_key):
        return {"type": "FinishLine", "minutes": minutes, "seconds": seconds, "miliseconds": 60.0,
                "finishtext": ("REF", "finishtext"), "levelcomptobj": ("REF", "levcomptObj"),
                "besttimeUITXT": ("REF", text_key), "_text": ("REF", text_key), "_text2": ("REF", milli_key)}

    def finish_obj(lv, name):
        comps = [box((ROAD_W, 4.0, FINISH_DEPTH), center=(0, 2.0, 0), trigger=True),
                 mesh((ROAD_W, 0.05, 1.5), (0.95, 0.95, 0.95, 1), center=(0, 0.03, 0)),
                 finish_line(float(lv.minutes), float(lv.seconds), "besttimeTXT", "milliTXT")]
        # Pinned to the map's edge while far away, still big enough to find.
        return obj(name, comps=comps + [{"type": "MiniMapItem", "Icon": "Target", "Size": 30, "OffScreenSize": 24}],
                   children=[finish_gate()])

    level_lists = {}
    start_lists = {}
    start_objs = []
    level_objs = []
    for mode, lvls in levels.items():
        level_lists[mode], start_lists[mode] = [], []
        for lv in lvls:
            lid, sid = ids(), ids()
            level_lists[mode].append(lid)
            start_lists[mode].append(sid)
            yaw = lv.point_along(0.999)[1]
            level_objs.append(obj("%sLevel%d" % (mode, lv.index), lid, pos=(lv.target[0], ROAD_TOP, lv.target[1]),
                                  rot=(0, yaw, 0), active=False, children=[finish_obj(lv, "Finish")]))
            start_objs.append(obj("%sStart%d" % (mode, lv.index), sid,
                                  pos=(lv.start[0], ROAD_TOP + CAR_Y, lv.start[1]), rot=(0, lv.heading, 0)))
    free_ids = []
    for k, p in enumerate(FREE_POINTS):
        fid = ids()
        free_ids.append(fid)
        pos, yaw = free_point(p)
        start_objs.append(obj("FreeStart%d" % k, fid, pos=pos, rot=(0, yaw, 0)))
    sc.objects.append(obj("Levels", children=level_objs))
    sc.objects.append(obj("StartPoints", children=start_objs))

    # Road blocks for Arrival 3..9: behind the start, and straight on past the turn.
    block_ids, blocks = [], []
    for lv in levels["Arrival"][3:]:
        bid = ids()
        block_ids.append(bid)
        x0 = line(lv.sx)
        back = -1 if lv.heading == 0 else 1
        past = line(lv.tz) + (-back) * (ROAD_W / 2 + 10)
        items = [obj("Barrier0", pos=(x0, 0.6, lv.start[1] + back * 15), comps=[box((ROAD_W, 1.2, 1.0))])]
        if -HALF <= past <= HALF:
            items.append(obj("Barrier1", pos=(x0, 0.6, past), comps=[box((ROAD_W, 1.2, 1.0))]))
        blocks.append(obj("RoadBlock%d" % lv.index, bid, active=False, children=items))
    sc.objects.append(obj("RoadBlocks", children=blocks))

    health = {"Arrival": [], "CheckPoint": []}
    hobjs = []
    for mode in health:
        for lv in levels[mode]:
            hid = ids()
            health[mode].append(hid)
            # Half way along the route, in the lane the car drives in (3 m right of the centre line).
            (px, pz), yaw = lv.point_along(0.5)
            px += 3.0 * math.cos(math.radians(yaw))
            pz -= 3.0 * math.sin(math.radians(yaw))
            vis = ids()
            fx = ids()
            comps = [box((3.0, 2.0, 3.0), trigger=True),
                     {"type": "HealItem", "healObject": ref(vis), "effectHealing": ref(fx),
                      "iconTemplate": ("REF", "HealthIconTemplate"), "Icon": "Health", "Size": 20}]
            hobjs.append(obj("%sHealth%d" % (mode, lv.index), hid, active=False, children=[
                obj("HealthItem", pos=(px, 1.0, pz), comps=comps, children=[
                    obj("Visual", vis, comps=[mesh((1.2, 1.2, 1.2), (0.9, 0.15, 0.2, 1))]),
                    obj("HealEffect", fx, comps=[{"type": "ParticleEffect", "duration": 1.0, "loop": False}])])]))
    sc.objects.append(obj("HealthItems", children=hobjs))

    def strip(name, key, fillers, indicators):
        sid = ui.id(key)
        kids = [obj("Frame%d" % k, comps=[ui_rect((0, 0.5), (20 + 40 * k, 0), (30, 30))]) for k in range(fillers)]
        kids += [obj("Indicator%d" % k, comps=[ui_rect((0, 0.5), (300 + 60 * k, 0), (48, 48)),
                                               ui_image((1, 0.8, 0.1, 1))]) for k in range(indicators)]
        return obj(name, sid, comps=[ui_rect((0.5, 1), (0, -160), (700, 60))], children=kids)

    def checkpoint_manager(name, lvls, used, strip_key, strip_obj):
        mid_ = ids()
        groups, entries = [], []
        for lv in lvls:
            if lv.index not in used:
                entries.append(None)
                continue
            gid = ids()
            entries.append(ref(gid))
            cps = []
            fracs = (0.2, 0.45, 0.7, 0.9)
            for n, f in enumerate(fracs):
                (px, pz), yaw = lv.point_along(f)
                cps.append(obj("CheckPoint%d" % n, pos=(px, ROAD_TOP, pz), rot=(0, yaw, 0), comps=[
                    box((ROAD_W, 4.0, 2.0), center=(0, 2.0, 0), trigger=True),
                    {"type": "CheckPointSR", "checkpointNo": n},
                    {"type": "MiniMapItem", "Icon": "CheckPoint", "Size": 24, "enabled": n == 0},
                    mesh((ROAD_W, 0.05, 1.5), (1.0, 0.85, 0.1, 1), center=(0, 0.03, 0), enabled=n == 0)],
                    children=[obj("Marker", pos=(0, 4.5, 0), comps=[
                        mesh((1.5, 1.5, 1.5), (1.0, 0.85, 0.1, 1), shape="sphere", enabled=n == 0)])]))
            groups.append(obj("Group%d" % lv.index, gid, active=False, children=cps))
        comp = {"type": "CheckPointManger", "checkpoints": entries, "checkPointBG": ("REF", strip_key)}
        # The HUD strip shows with its manager, on a canvas of its own.
        strip_canvas = canvas("StripCanvas", [strip_obj], match_mode=1)
        return mid_, obj(name, mid_, active=False, comps=[comp], children=[strip_canvas] + groups)

    cpm, cpm_obj = checkpoint_manager("CheckPointManager", levels["CheckPoint"], set(range(10)), "CheckPTStrip",
                                      strip("CheckPointStrip", "CheckPTStrip", 6, 4))
    ppm, ppm_obj = checkpoint_manager("CheckPointManagerParking", levels["Parking"], set(range(5, 10)),
                                      "ParkingStrip", strip("ParkingCheckPointStrip", "ParkingStrip", 5, 4))
    sc.objects.append(cpm_obj)
    sc.objects.append(ppm_obj)

    # -------- world odds and ends
    gifts = []
    for k, (gx, gz) in enumerate(free_gift_spots()):
        gifts.append(obj("Gift%d" % k, pos=(gx, 1.0, gz), tag="Gift", comps=[
            {"type": "SphereCollider", "radius": 1.2, "isTrigger": True},
            mesh((1.0, 1.0, 1.0), (1.0, 0.8, 0.15, 1)),
            {"type": "MiniMapItem", "Icon": "Gift", "Size": 20},
            {"type": "GiftIconHinding", "gifticonsbaseObj": ("REF", "GiftHints"), "checkpointNo": k}]))
    giftset = ids()
    # The free drive's elapsed clock and crash watch; it is switched on with the gifts.
    gifts.append(obj("FreeDriveClock", comps=[finish_line(0.0, 0.0, "freeTimeTXT", "freeMilliTXT")]))
    sc.objects.append(obj("GiftSet", giftset, active=False, children=gifts))

    # Breakable props on the grass beside the roads, away from the level routes.
    props = []
    off = (GRID - ROAD_W) / 2 - 2.0
    for k, (ix, iz) in enumerate([(0, 0), (7, 0), (0, 7), (7, 7)]):
        x, z = mid(ix) + 3.0, mid(iz) - off
        props.append(obj("Cone%d" % k, pos=(x, ROAD_TOP + 0.5, z), comps=[
            {"type": "Rigidbody", "mass": 5}, box((0.6, 1.0, 0.6)),
            mesh((0.6, 1.0, 0.6), (1.0, 0.45, 0.05, 1), shape="cylinder"), {"type": "BrakableItems"}]))
    sc.objects.append(obj("BreakableProps", children=props))

    # The reward dispatcher of the level's rewarded buttons.
    rewarded = ids()
    sc.objects.append(obj("RewardedAds", rewarded, comps=[
        {"type": "RewardedAdController", "noAdstext": ("REF", "noAdstext")}]))
    sc.objects.append(music_object())
    # The level's own song, which the music panel plays instead of the background music.
    sc.objects.append(obj("MusicSelection", comps=[{"type": "AudioSource", "clip": "music_level", "loop": True,
                                                    "playOnAwake": False}]))
    sc.objects += shared_objects(ids)
    cam = ids()
    sc.objects.append(obj("VehicleCamera", cam, pos=(0, 5, -10), tag="MainCamera", comps=[
        {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 1500},
        {"type": "AudioListener"},
        {"type": "VehicleCamera", "distance": 6, "height": 2, "heightOffset": 0.75}]))
    mapcam = ids()
    sc.objects.append(obj("MinimapCamera", mapcam, pos=(0, 200, 0), rot=(90, 0, 0), comps=[
        # The map is square: its view must not take the screen's shape.
        {"type": "Camera", "orthographic": True, "orthographicSize": 120, "aspect": 1}]))

    # -------- HUD and panels
    tc = ids()
    gas, brake, left, right, hb, wheel, arrows, wheelset = (ids() for _ in range(8))

    touch_obj = drive_controls(tc, (gas, brake, left, right, hb, wheel, arrows, wheelset))


    minimap_ui = ids()
    icon_root = ids()
    hud = [
        touch_obj,
        obj("SpeedBox", comps=[ui_rect((1, 0), (-200, 330), (220, 90)), ui_image((0, 0, 0, 0.5))],
            children=[ui.label("Speed", "0", (0.5, 0.5), (0, 0), "speedtxt")]),
        obj("FreeSpeedBox", active=False, comps=[ui_rect((1, 0), (-200, 330), (220, 90)), ui_image((0, 0, 0, 0.5))],
            children=[ui.label("Speed", "0", (0.5, 0.5), (0, 0), "speedtxt2")]),
        obj("BestTimeUI", ui.id("besttimeUI"), comps=[clock_rect(), ui_image((0, 0, 0, 0.5))],
            children=[ui.label("Time", "00:00", (0.5, 0.5), (-20, 0), "besttimeTXT", (180, 70)),
                      ui.label("Milli", ":00", (0.5, 0.5), (90, 0), "milliTXT", (60, 50), 28)]),
        obj("FreemodeTimer", ui.id("FreemodeTimer"), active=False,
            comps=[clock_rect(), ui_image((0, 0, 0, 0.5))],
            children=[ui.label("Time", "00:00", (0.5, 0.5), (-20, 0), "freeTimeTXT", (180, 70)),
                      ui.label("Milli", ":00", (0.5, 0.5), (90, 0), "freeMilliTXT", (60, 50), 28)]),
        health_bar("HealthBase", ui.id("HealthBase"), "HealthBar", ui.id("HeathBar"), active=False),
        ui.button("ResetButton", "RePositionPlayer", (1, 1), (-120, -200), "Reset", "ResetButton", active=False),
        ui.button("PauseButton", "PauseMenu1", (1, 1), (-120, -60), "Pause", "levelPauseButton", active=False),
        obj("LevelButton", ui.id("LevelButton"), comps=[
            ui_rect((0, 1), (120, -140), (200, 80)), ui_image((0.2, 0.45, 0.85, 1), sprite="LevelButton",
                                                              cid=ui.id("levelBtnImg")),
            {"type": "Button", "onClick": [call(lm, "ToLevelPage")]}],
            children=[obj("Label", comps=[ui_rect(stretch=True), ui_text("Levels", 36)])]),
        ui.button("CameraButton", "ChangeCamera", (1, 1), (-120, -340), "View", target=cam, component="VehicleCamera"),
        ui.button("SettingsButton", "OptionMenu", (1, 1), (-380, -60), "Settings"),
        ui.button("MusicButton", "musicWork", (1, 1), (-120, -480), "Music"),
        obj("GiftIcon", ui.id("GiftIcon"), active=False, comps=[ui_rect((0, 1), (120, -240), (160, 70)),
                                                                 ui_image((1, 0.8, 0.2, 1), sprite="Gift")],
            children=[obj("GiftHints", ui.id("GiftHints"), comps=[ui_rect((1, 0.5), (370, 0), (700, 40))], children=[
                obj("Hint%d" % k, comps=[ui_rect((0, 0.5), (20 + 40 * k, 0), (30, 30)),
                                         ui_image((1, 0.8, 0.2, 0.8))]) for k in range(5 + 16)])]),
        obj("HealthIconTemplate", ui.id("HealthIconTemplate"), active=False,
            comps=[ui_rect((0.5, 0.5), (0, 0), (20, 20)), ui_image((0.9, 0.2, 0.2, 1), sprite="Health")]),
        obj("NoAdsText", ui.id("noAdstext"), active=False, comps=[ui_rect((0.5, 0.5), (0, -300), (700, 80)),
                                                                    ui_text("No video available", 40)]),
        obj("GiftCoin", comps=[ui_rect((0.5, 0.5), (0, 200), (200, 200)), ui_image((1, 0.8, 0.2, 1), sprite="Coin")]),
        obj("Minimap", ui.id("MinimapObj"), comps=[
            # Between the gift strip and the steering wheel (hud_layout_problems keeps them apart).
            ui_rect((0, 1), (200, -460), (320, 320)), ui_image((0, 0, 0, 0.4)),
            {"type": "MiniMapController", "AllCars": [ref(c) for c in car_ids], "mapCamera": ref(mapcam),
             "iconRoot": ref(icon_root)}],
            children=[obj("Icons", icon_root, comps=[ui_rect(stretch=True)])]),
        ui.button("PlayPause", "playpauseSelection", (0.5, 0), (0, 120), "Song", key="playpause", active=False),
    ]
    R["playpauseBtnImg"] = R["playpause"]

    def help_panel(name, key, tick_key):
        return ui.panel(name, key, [
            ui.label("Text", "Drive to the target before the time runs out.", (0.5, 0.6), (0, 0), key + "Text",
                     (1200, 200)),
            ui.button("OK", "ReadytoStartMenu", (0.5, 0.3), (0, 0), "OK"),
            obj("DontShow", comps=[ui_rect((0.5, 0.2), (0, -40), (420, 70)), ui_image((0.3, 0.3, 0.3, 1)),
                                   {"type": "Button", "onClick": [call(lm, "OFFReminder")]}],
                children=[obj("Tick", ui.id(tick_key), active=False, comps=[ui_rect((0, 0.5), (35, 0), (50, 50)),
                                                                           ui_image((0.2, 1, 0.2, 1))]),
                          obj("Label", comps=[ui_rect(stretch=True), ui_text("Don't show again", 30)])])])

    stars = [obj("Star%d" % k, ui.id("star%d" % k), active=False,
                 comps=[ui_rect((0.5, 0.7), (-160 + 160 * k, 0), (120, 120)), ui_image((1, 0.85, 0.1, 1), "Star")])
             for k in range(3)]
    finish_labels = [ui.label(n, "0", (0.5, 0.55), (160, -60 * k), "finishTXT%d" % k)
                     for k, n in enumerate(("YourTime", "BestTime", "LevelReward", "Bonus", "Total"))]
    finish_labels += [obj(n + "Caption", comps=[ui_rect((0.5, 0.55), (-160, -60 * k), (360, 70)), ui_text(t, 36)])
                      for k, (n, t) in enumerate((("YourTime", "Your time"), ("BestTime", "Time limit"),
                                                  ("LevelReward", "Level reward"), ("Bonus", "Bonus"),
                                                  ("Total", "Total")))]
    # The car driven, beside the result's rows.
    finish_labels.append(vehicle_picture("Vehicle", (0.5, 0.55), (-620, -120), 420, CITY_CHOICE))
    # The result shows the caption and badge of the stars earned; the others stay hidden.
    captions = []
    for k, t in enumerate(("Good", "Great", "Excellent")):
        caption = ui.label("Caption%d" % k, t, (0.5, 0.83), (0, 0), "jobdoneTXT%d" % k, (800, 90), 64)
        caption["active"] = False
        captions.append(caption)
    badges = [obj("Badge%d" % k, ui.id("jobsdone%d" % k), active=False,
                  comps=[ui_rect((0.5, 0.83), (0, -65), (220, 50)), ui_image((0.95, 0.6, 0.1, 1), "JobDone%d" % k)],
                  children=[obj("Label", comps=[ui_rect(stretch=True), ui_text(("Job done", "Well done", "Perfect")[k], 32)])])
              for k in range(3)]

    def setting_button(name, key, handler, pos, label, active=True, chosen=None):
        b = ui.button(name, handler, (0.5, 0.5), pos, label, key, active=active)
        if chosen is not None:  # one option of a choice, in the chosen or the idle look
            image = next(c for c in b["components"] if c["type"] == "Image")
            image.update(color=[1, 1, 1, 1], sprite="ChoiceOn" if chosen else "ChoiceOff")
        return b

    # The water's fade: under every dialog that can open after it (the pause menu by the back key), with
    # its own way out.
    water_fade = ui.panel("LevelFailFade", "levelFailFade", [
        ui.label("Title", "You drove into the water", (0.5, 0.65), (0, 0), "waterTitle", (1200, 120), 64),
        ui.button("Retry", "RetryLev", (0.5, 0.4), (170, 0), "Retry"),
        ui.button("Home", "BacktoHome", (0.5, 0.4), (-170, 0), "Home")], color=(0, 0.1, 0.3, 0.85))
    panels = [
        water_fade,
        ui.panel("Tutorial", "Tutorial", [ui.button("Close", "TurnOffTut", (0.5, 0.2), (0, 0), "OK")]),
        help_panel("ArrivalHelp", "ArrivalHelp", "ArrowObjARR"),
        help_panel("CheckPTHelp", "CheckPTHelp", "ArrowObjCK"),
        ui.panel("PauseMenu", "pauseMenuObj", [
            ui.label("Title", "Paused", (0.5, 0.8), (0, 0), "pauseTitle", (600, 100), 64),
            ui.button("Resume", "ResumeMenu", (0.5, 0.55), (0, 0), "Resume"),
            ui.button("Levels", "ToLevelPage", (0.5, 0.42), (0, 0), "Levels"),
            ui.button("Home", "PausetoHome", (0.5, 0.29), (0, 0), "Home"),
            ui.button("Settings", "OptionMenu", (0.5, 0.16), (0, 0), "Settings")]),
        # Opaque, so the pause menu it may open from does not show through.
        ui.panel("SettingMenu", "SettingMenuObj", [
            ui.label("Title", "Settings", (0.5, 0.8), (0, 0), "settingsTitle", (600, 100), 64),
            setting_button("MusicON", "MusicON", "gameSoundToOFF", (-200, 150), "Music: on"),
            setting_button("MusicOFF", "MusicOFF", "gameSoundToON", (-200, 150), "Music: off", False),
            setting_button("VehicleON", "vehicleON", "vehicleSoundToOFF", (200, 150), "Sound: on"),
            setting_button("VehicleOFF", "vehicleOFF", "vehicleSoundToON", (200, 150), "Sound: off", False),
            setting_button("WheelSteerON", "wheelSteerON", "ControllMenu", (-200, 0), "Wheel", False, True),
            setting_button("WheelSteerOFF", "wheelSteerOFF", "ControllMenu", (-200, 0), "Wheel", chosen=False),
            setting_button("ArrowSteerON", "ArrowSteerON", "ControllMenu", (200, 0), "Arrows", chosen=True),
            setting_button("ArrowSteerOFF", "ArrowSteerOFF", "ControllMenu", (200, 0), "Arrows", False, False),
            ui.button("Close", "OptionMenu", (0.5, 0.2), (0, 0), "Close")], color=OPAQUE),
        ui.panel("LevelComplete", "levcomptObj", stars + finish_labels + captions + badges + [
            ui.button("Next", "NextLev", (0.5, 0.12), (300, 0), "Next", "NextBtnquickmode"),
            ui.button("Retry", "RetryLev", (0.5, 0.12), (0, 0), "Retry"),
            ui.button("Home", "LevComptBacktoHome", (0.5, 0.12), (-300, 0), "Home"),
            ui.button("DoubleReward", "buttonIndexShow", (0.5, 0.25), (0, 0), "x2 Reward", "dbrewardBtn",
                      target=rewarded, component="RewardedAdController", arg=3)]),
        ui.panel("FinishText", "finishtext", [ui.label("Text", "Finish!", (0.5, 0.6), (0, 0), "finishBanner",
                                                        (800, 150), 96)], color=(0, 0, 0, 0)),
        ui.panel("TimeUp", "levFailedObjwithContinue", [
            ui.label("Title", "Time up!", (0.5, 0.75), (0, 0), "timeUpTitle", (800, 120), 72),
            ui.button("Continue", "buttonIndexShow", (0.5, 0.45), (0, 0), "+30 s", "timeUpContinue",
                      target=rewarded, component="RewardedAdController", arg=1),
            ui.button("NoThanks", "DonotContinue", (0.5, 0.3), (0, 0), "No thanks")]),
        ui.panel("LevelFailed", "levFailedObj2", [
            ui.label("Title", "Level failed", (0.5, 0.75), (0, 0), "failTitle", (800, 120), 72),
            obj("Buttons", ui.id("buttonsLevFailed"), active=False, comps=[ui_rect(stretch=True)], children=[
                ui.button("Retry", "RetryLev", (0.5, 0.3), (180, 0), "Retry"),
                ui.button("Home", "BacktoHome", (0.5, 0.3), (-180, 0), "Home")])], color=OPAQUE),
        ui.panel("FreeFailWithContinue", "FreeFailwithContinue", [
            ui.button("Continue", "buttonIndexShow", (0.5, 0.45), (0, 0), "Continue",
                      target=rewarded, component="RewardedAdController", arg=6),
            ui.button("NoThanks", "DoNotContinueFreeMode", (0.5, 0.3), (0, 0), "No thanks")]),
        ui.panel("FreeFail2", "FreeFail2", [
            ui.label("Distance", "0", (0.5, 0.6), (0, 0), "DistanceValue"),
            ui.label("Cash", "0", (0.5, 0.5), (0, 0), "CashValue"),
            ui.button("DoubleReward", "buttonIndexShow", (0.5, 0.3), (0, 0), "x2 Reward", "doublerdfreemodeBtn",
                      target=rewarded, component="RewardedAdController", arg=7),
            ui.button("Retry", "RetryLev", (0.5, 0.15), (180, 0), "Retry"),
            ui.button("Home", "BacktoHome", (0.5, 0.15), (-180, 0), "Home")]),
        ui.panel("CrashDialog", "CrashDialog", [
            ui.label("Title", "Crashed!", (0.5, 0.75), (0, 0), "crashTitle", (800, 120), 72),
            ui.button("Revive", "OnClickButtonRevive", (0.5, 0.45), (0, 0), "Revive"),
            ui.button("Retry", "OnClickButtonRetry", (0.5, 0.3), (180, 0), "Retry"),
            ui.button("Home", "OnClickButtonHome", (0.5, 0.3), (-180, 0), "Home")]),
        ui.panel("FreePrompt", "FreePrompt", [
            ui.label("Text", "Drive freely and collect the gifts.", (0.5, 0.6), (0, 0), "freePromptText", (1200, 150)),
            ui.button("OK", "OKFor_mapPrompt", (0.5, 0.3), (0, 0), "OK", extra_calls=[])]),
        ui.panel("TapToMap", "taptoMAp", [ui.label("Text", "Tap the map to see the whole city.", (0.5, 0.6), (0, 0),
                                                    "tapText", (1200, 150))]),
        ui.panel("MusicCanvas", "musicCanvas", [
            ui.button("Back", "musicBAcktoGamePlay", (0.5, 0.15), (-200, 0), "Back"),
            ui.button("Play", "PlaySelectedMusic1", (0.5, 0.15), (200, 0), "Play", "playmusicBtn")]),
        ui.panel("MusicTutorial", "musictutorial", []),
        ui.panel("TextCanvas", "textcanvas", []),
        ui.panel("LoadingMusic", "loadingMusicObj", []),
        ui.panel("Loading", "loadingObj", [ui.label("Text", "Loading...", (0.5, 0.5), (0, 0), "loadingText",
                                                     (600, 100))], color=(0, 0, 0, 1)),
    ]
    # The free-drive prompt closes itself as well.
    for p in panels:
        if p["name"] == "FreePrompt":
            p["children"][1]["components"][2]["onClick"].append(call(R["FreePrompt"], "SetActive", False))
        if p["name"] == "TapToMap":
            p["children"].append(ui.button("OK", "SetActive", (0.5, 0.3), (0, 0), "OK", target=R["taptoMAp"],
                                           arg=False))
    play2_hud.add_hud(sc, ui, hud, cam)
    hud_canvas = canvas("HUD", hud + panels, match_mode=1)
    sc.objects.append(hud_canvas)

    def refs(keys):
        return [ref(R[k]) for k in keys]

    lmc = {
        "type": "LevelManager",
        "Tutorial": ref(R["Tutorial"]), "levcomptObj": ref(R["levcomptObj"]),
        "pauseMenuObj": ref(R["pauseMenuObj"]), "levFailedObjwithContinue": ref(R["levFailedObjwithContinue"]),
        "levFailedObj2": ref(R["levFailedObj2"]), "buttonsLevFailed": ref(R["buttonsLevFailed"]),
        "FreeFailwithContinue": ref(R["FreeFailwithContinue"]), "FreeFail2": ref(R["FreeFail2"]),
        "Controller": [ref(tc)], "loadingObj": ref(R["loadingObj"]), "SettingMenuObj": ref(R["SettingMenuObj"]),
        "carAIZone1": [ref(i) for i in traffic_ids],
        "MusicON": ref(R["MusicON"]), "MusicOFF": ref(R["MusicOFF"]),
        "vehicleON": ref(R["vehicleON"]), "vehicleOFF": ref(R["vehicleOFF"]),
        "wheelSteerON": ref(R["wheelSteerON"]), "wheelSteerOFF": ref(R["wheelSteerOFF"]),
        "ArrowSteerON": ref(R["ArrowSteerON"]), "ArrowSteerOFF": ref(R["ArrowSteerOFF"]),
        "AllCars": [ref(c) for c in car_ids],
        "ArrivalLevels": [ref(i) for i in level_lists["Arrival"]],
        "CheckPTLevels": [ref(i) for i in level_lists["CheckPoint"]],
        "ParkingLevels": [ref(i) for i in level_lists["Parking"]],
        "checkPTManagerObj": ref(cpm), "checkPTManagerObjParking": ref(ppm),
        "PlayerPosArrival": [ref(i) for i in start_lists["Arrival"]],
        "PlayerPosCheckPT": [ref(i) for i in start_lists["CheckPoint"]],
        "PlayerPosParking": [ref(i) for i in start_lists["Parking"]],
        "PlayerPosFree": [ref(i) for i in free_ids],
        "speedtxt": ref(R["speedtxt"]), "speedtxt2": ref(R["speedtxt2"]),
        "AllStars": refs(["star0", "star1", "star2"]),
        "finishTXT": refs(["finishTXT%d" % k for k in range(5)]),
        "jobdoneTXTObj": refs(["jobdoneTXT%d" % k for k in range(3)]),
        "Jobsdone": refs(["jobsdone%d" % k for k in range(3)]),
        "Bonusvalue": 100,
        "roadblocks": [ref(b) for b in block_ids],
        "besttimeUI": ref(R["besttimeUI"]), "FreemodeTimer": ref(R["FreemodeTimer"]),
        "MinimapObj": ref(R["MinimapObj"]), "LevelDist": 1.5,
        "ArrivalHelp": ref(R["ArrivalHelp"]), "CheckPTHelp": ref(R["CheckPTHelp"]),
        "ArrowObjARR": ref(R["ArrowObjARR"]), "ArrowObjCK": ref(R["ArrowObjCK"]),
        "dbrewardBtn": ref(R["dbrewardBtn"]), "levelBtnImg": ref(R["levelBtnImg"]), "modeSP": "LevelButtonParking",
        "HealthBase": ref(R["HealthBase"]), "ResetButton": ref(R["ResetButton"]), "HeathBar": ref(R["HeathBar"]),
        "DistanceValue": ref(R["DistanceValue"]), "CashValue": ref(R["CashValue"]),
        "FreePrompt": ref(R["FreePrompt"]), "GiftSet": ref(giftset), "LevelButton": ref(R["LevelButton"]),
        "musicCanvas": ref(R["musicCanvas"]), "musictutorial": ref(R["musictutorial"]),
        "textcanvas": ref(R["textcanvas"]), "loadingMusicObj": ref(R["loadingMusicObj"]),
        "NextBtnquickmode": ref(R["NextBtnquickmode"]),
        "mobileButtonScript": ref(tc), "vehicleCamObj": ref(cam), "taptoMAp": ref(R["taptoMAp"]),
        "playpauseBtn": ref(R["playpause"]), "play": "SongPlay", "pause": "SongPause",
        "playpause": ref(R["playpause"]), "GiftIcon": ref(R["GiftIcon"]),
        "doublerdfreemodeBtn": ref(R["doublerdfreemodeBtn"]), "CrashDialog": ref(R["CrashDialog"]),
        "healthItemsArrival": [ref(h) for h in health["Arrival"]],
        "healthItemsCheckPoint": [ref(h) for h in health["CheckPoint"]],
        "levelPauseButton": ref(R["levelPauseButton"]), "levelFailFade": ref(R["levelFailFade"]),
        "rewardedAdsObj": ref(rewarded),
    }
    sc.objects.insert(0, obj("LevelManager", lm, comps=[lmc]))
    # The dialogs that need an answer are drawn over every panel, the music player's among them.
    play2_music.add_music_player(sc, ui, lm, lmc, hud_canvas, above=(
        "FinishText", "LevelComplete", "TimeUp", "LevelFailed", "FreeFailWithContinue", "FreeFail2", "CrashDialog",
        "Loading"))

    patch_refs(sc.objects, R)  # late references to UI objects made after their users
    play2_native.add_native_panels(sc.objects, ids)
    return {"objects": sc.objects}


# The HUD pieces down the left edge, which must keep apart (in canvas units; the canvas scales with the
# screen's height, so what is apart at one screen size is apart at all): paths under the HUD canvas.
LEFT_HUD = ("HealthBase", "LevelButton", "GiftIcon", "GiftIcon/GiftHints", "Minimap",
            "TouchControls/WheelControls/SteeringWheel")  # the wheel stands higher than the arrows it replaces
HUD_GAP = 10


def hud_layout_problems(scene, height=1080, width=1920):
    """The pairs of LEFT_HUD pieces closer than HUD_GAP to each other (rectangles with fixed anchors)."""
    hud = next(o for o in scene["objects"] if o.get("name") == "HUD")

    def rect_of(o, parent):
        r = next(c for c in o["components"] if c["type"] == "RectTransform")
        if r["anchorMin"] != r["anchorMax"]:  # stretched over its parent
            return parent
        (ax, ay), (px, py), (w, h) = r["anchorMin"], r.get("anchoredPosition", (0, 0)), r.get("sizeDelta", (0, 0))
        x0, y0, pw, ph = parent
        cx, cy = x0 + ax * pw + px, y0 + ay * ph + py
        return (cx - w / 2, cy - h / 2, w, h)

    rects = {}
    for path in LEFT_HUD:
        node, rect = hud, (0, 0, width, height)
        for name in path.split("/"):
            node = next(c for c in node["children"] if c.get("name") == name)
            rect = rect_of(node, rect)
        rects[path] = rect
    problems = []
    for i, a in enumerate(LEFT_HUD):
        for b in LEFT_HUD[i + 1:]:
            if b.startswith(a + "/"):
                continue
            (ax, ay, aw, ah), (bx, by, bw, bh) = rects[a], rects[b]
            gap = max(bx - (ax + aw), ax - (bx + bw), by - (ay + ah), ay - (by + bh))
            if gap < HUD_GAP:
                problems.append("Play2: HUD/%s and HUD/%s are %g apart (at least %d)" % (a, b, gap, HUD_GAP))
    return problems


def layout_text(levels):
    rows = []
    for mode, lvls in levels.items():
        for lv in lvls:
            rows.append("%-10s %d  start (%7.1f, %.1f, %7.1f) yaw %5.1f  target (%7.1f, 0, %7.1f)  route %5.0f m  "
                        "limit %d:%02d" % (mode, lv.index, lv.start[0], CAR_Y, lv.start[1], lv.heading,
                                           lv.target[0], lv.target[1], lv.length, lv.minutes, lv.seconds))
    for k, p in enumerate(FREE_POINTS):
        (x, y, z), yaw = free_point(p)
        rows.append("Free       %d  start (%7.1f, %.1f, %7.1f) yaw %5.1f%s" % (k, x, y, z, yaw,
                                                                          "  (never used)" if k == 0 else ""))
    return "\n".join(rows)


MODE_KEYS = {"Arrival": (1, "ArrivalLevelID", "ArrivalHelp"), "CheckPoint": (2, "CkPointLevelID", "CheckPTHelp"),
             "Parking": (3, "ParkingLevelID", "ArrivalHelp")}


def drive_scripts(levels, mode, index, car=0):
    """Two game scripts: one storing the settings that select the level, one driving its route.

    The drive gives each leg its share of the level's time limit, so it fails when the route
    cannot be driven in time."""
    lv = levels[mode][index]
    code, key, help_key = MODE_KEYS[mode]
    prefs = ["set-pref int CityMode %d" % code, "set-pref int %s %d" % (key, index),
             "set-pref int %s 1" % help_key, "set-pref int CheckPTHelp 1", "set-pref int CarID %d" % car,
             "set-pref float SuspenFront 0.3", "set-pref float SuspenRear 0.3"]
    limit = lv.minutes * 60 + lv.seconds
    (cx, cz), (tx, tz) = lv.corner, lv.target
    leg1 = abs(cz - lv.start[1])
    # Aim a little into the crossing on the near side, so the turn starts from the right lane.
    back = -1 if cz > lv.start[1] else 1
    aim = (lv.start[0], cz + back * 3)
    share = limit * leg1 / lv.length
    drive = ["frames 3", "expect-near Cars/%s %.1f %.1f 2" % (CAR_MODELS[car][0], lv.start[0], lv.start[1])]
    if leg1 > 0:
        drive.append("drive-to %.1f %.1f %.0f" % (aim[0], aim[1], max(share, 5)))
    # The finish stops the car as it drives into the gate, a little before the target itself: the drive
    # aims a few metres short, then the result must open and the car stay stopped with the throttle on.
    (ex, ez), _ = lv.point_along(1 - FINISH_SHORT / lv.length)
    drive.append("drive-to %.1f %.1f %.0f" % (ex, ez, max(limit - share, 5)))
    drive += ["wait 3", "expect-active HUD/LevelComplete true", "hold throttle 3",
              "expect-near Cars/%s %.1f %.1f 4" % (CAR_MODELS[car][0], ex, ez)]
    return "\n".join(prefs) + "\n", "\n".join(drive) + "\n"


def level_script(levels, mode, index):
    """The committed e2e script of one career level."""
    prefs, drive = drive_scripts(levels, mode, index)
    head = ("# args: --scene Play2\n"
            "# %s level %d: the car starts at the level's start and reaches its target by road within the level's "
            "time limit;\n# the finish stops it and the result opens.\n"
            "# Made by tools/gen_play2.py --level-scripts.\n" % (mode, index + 1))
    return head + prefs + drive


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", default=ASSETS, help="assets folder to write into")
    ap.add_argument("--check", action="store_true", help="only check the written files")
    ap.add_argument("--layout", action="store_true", help="print the level layout")
    ap.add_argument("--level-scripts", metavar="DIR", help="write the e2e script of every career level into DIR")
    ap.add_argument("--drive-script", nargs=3, metavar=("MODE", "ID", "OUT"),
                    help="write OUT.prefs and OUT.drive, game scripts that select and drive a level")
    args = ap.parse_args()

    registered, fields = reflected_types()
    levels = make_levels()
    if args.layout:
        print(layout_text(levels))
        return 0
    if args.level_scripts:
        for mode, lvls in levels.items():
            for lv in lvls:
                name = "%s_level_%d.e2e" % (mode.lower(), lv.index + 1)
                write(os.path.join(args.level_scripts, name), level_script(levels, mode, lv.index))
        return 0
    if args.drive_script:
        mode, index, out = args.drive_script
        prefs, drive = drive_scripts(levels, mode, int(index))
        with open(out + ".prefs", "w") as f:
            f.write(prefs)
        with open(out + ".drive", "w") as f:
            f.write(drive)
        return 0
    scene_path = os.path.join(args.assets, "scenes", "Play2.json")
    prefab_paths = [os.path.join(args.assets, "prefabs", m[0] + ".json") for m in CAR_MODELS]
    names = prefab_names(args.assets)
    if not args.check:
        for m, p in zip(CAR_MODELS, prefab_paths):
            write(p, dump(play2_hud.add_door(car_prefab(m))))
            names.add(m[0])
        write(scene_path, dump(build_scene(levels)))
    problems = []
    for p in prefab_paths + [scene_path]:
        problems += check_file(p, names, registered, fields)
    with open(scene_path) as f:
        problems += hud_layout_problems(json.load(f))
    return report(problems, lambda: "Play2.json %d bytes, %d car prefabs, checks passed" % (
        os.path.getsize(scene_path), len(prefab_paths)))


if __name__ == "__main__":
    sys.exit(main())
