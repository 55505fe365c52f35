"""Pedestrians and dogs of the "Play2" city: pavements round every block and zebra crossings, which the
navigation mesh is baked from, two pedestrian templates, their spawner with one point per block, and dogs
that follow their owners.

Called by gen_play2.py (add_walkers). The pavements lie a few metres back from the road edge, between the
street lamps and the buildings, and crossings sit only where no career route and no free-drive start is
near, so the scripted level drives never meet a walker. The colliders the mesh is built from are buried
just under the grass and road tops, so the cars never touch them; what is drawn sits on top.

After changing anything here, bake the mesh again:
    build/bin/game --headless --scene Play2 --script tools/bake_navmesh.script
"""

import math

from play2_grid import FREE_POINTS, GRID, LINES, ROAD_TOP, ROAD_W, free_point, line, mid
from scenekit import box, mesh, obj, r3, ref

NAV_FILE = "Play2.nav"
WALK_LAYER = 10          # the pavements' and crossings' colliders, the only geometry of the mesh
CROSSING_AREA = 1        # navigation area of the crossings; dogs wander on area 0 (mask 1) only
PAVE_BACK = 2.4          # from the road edge to the pavement, behind the lamps
PAVE_W = 3.0
BURY = 0.03              # the walk colliders' top under the grass and road tops
CROSS_OFFSET = 20.0      # crossings this far from the middle of a block side, clear of the benches
ROUTE_MARGIN = 30.0      # no crossing within this of a career route or a free-drive start
PAVE_COLOR = (0.68, 0.66, 0.62, 1)
STRIPE_COLOR = (0.93, 0.93, 0.9, 1)
# Dogs and the blocks of their owners: near free-drive starts, where a player meets them.
DOG_BLOCKS = [(3, 3), (1, 1), (6, 3), (1, 5), (6, 6), (3, 1)]
SKIN = [(0.85, 0.68, 0.55, 1), (0.55, 0.38, 0.26, 1)]
CLOTHES = [(0.2, 0.35, 0.7, 1), (0.75, 0.2, 0.25, 1)]
HAIR = [(0.25, 0.17, 0.1, 1), (0.08, 0.07, 0.07, 1)]


def _route_segments(levels):
    """Every career route as two axis-aligned legs ((x0, z0), (x1, z1))."""
    segs = []
    for lvls in levels.values():
        for lv in lvls:
            x0 = line(lv.sx)
            segs.append(((x0, lv.start[1]), lv.corner))
            segs.append((lv.corner, lv.target))
    return segs


def _near_segment(p, seg, margin):
    (ax, az), (bx, bz) = seg
    x = min(max(p[0], min(ax, bx)), max(ax, bx))
    z = min(max(p[1], min(az, bz)), max(az, bz))
    return math.hypot(p[0] - x, p[1] - z) < margin


def crossing_spots(levels):
    """(x, z, along_x) of every crossing: across the inner roads, where no route or free start is near."""
    segs = _route_segments(levels)
    starts = [(x, z) for (x, _, z), _ in map(free_point, FREE_POINTS)]
    spots = []
    for i in range(1, LINES - 1):
        for j in range(LINES - 1):
            # Across road x = line(i) (walkers cross along x), and across road z = line(i) (along z).
            for p, along_x in (((line(i), mid(j) + CROSS_OFFSET), True),
                               ((mid(j) + CROSS_OFFSET, line(i)), False)):
                if any(_near_segment(p, s, ROUTE_MARGIN) for s in segs):
                    continue
                if any(math.hypot(p[0] - x, p[1] - z) < ROUTE_MARGIN for x, z in starts):
                    continue
                spots.append((p[0], p[1], along_x))
    return spots


def _walk_slab(name, center, size, drawn=None, children=None):
    """A buried collider of the walk layer, and (optionally) a drawn slab on top of the ground."""
    y = ROAD_TOP - BURY - 0.1
    comps = [box((size[0], 0.2, size[1]))]
    if drawn:
        comps.append(mesh((size[0], 0.04, size[1]), drawn, center=(0, 0.1 + BURY, 0)))
    return obj(name, pos=(center[0], y, center[1]), layer=WALK_LAYER, comps=comps, children=children)


def pavements():
    inner = GRID - ROAD_W
    near = inner / 2 - PAVE_BACK          # block centre to the pavement's road side
    mid_off = near - PAVE_W / 2
    out = []
    for ix in range(LINES - 1):
        for iz in range(LINES - 1):
            cx, cz = mid(ix), mid(iz)
            side = 2 * near                    # the north and south strips run the whole ring
            short = side - 2 * PAVE_W
            for k, (c, size) in enumerate((((cx, cz + mid_off), (side, PAVE_W)), ((cx, cz - mid_off), (side, PAVE_W)),
                                           ((cx + mid_off, cz), (PAVE_W, short)),
                                           ((cx - mid_off, cz), (PAVE_W, short)))):
                out.append(_walk_slab("Pavement_%d_%d_%d" % (ix, iz, k), c, size, PAVE_COLOR))
    return out


def crossings(spots):
    length = ROAD_W + 2 * PAVE_BACK
    out = []
    for k, (x, z, along_x) in enumerate(spots):
        size = (length, PAVE_W) if along_x else (PAVE_W, length)
        stripes = []
        for s in range(6):
            off = -ROAD_W / 2 + 1 + s * 2.0
            sp = (off, 0.1 + BURY + 0.005, 0) if along_x else (0, 0.1 + BURY + 0.005, off)
            stripes.append(obj("Stripe%d" % s, pos=sp, comps=[
                mesh((1.0, 0.02, PAVE_W) if along_x else (PAVE_W, 0.02, 1.0), STRIPE_COLOR)]))
        out.append(_walk_slab("Crossing%d" % k, (x, z), size, None, stripes))
    return out


def person(name, oid, ids, look, voice):
    """A pedestrian: a body of boxes whose legs switch between two poses while it walks."""
    skin, cloth = SKIN[look], CLOTHES[look]
    pose_a, pose_b = ids(), ids()

    def legs(pose_name, pid, spread):
        # Each arm swings against the leg on its side.
        return obj(pose_name, pid, active=pose_name == "StepA", children=[
            obj("Leg%d" % s, comps=[mesh((0.18, 0.85, 0.2), (0.15, 0.15, 0.2, 1),
                                         center=(0.12 * s, 0.42, spread * s))]) for s in (-1, 1)] + [
            obj("Arm%d" % s, pos=(0.31 * s, 1.5, 0), rot=(-160 * spread * s, 0, 0), comps=[
                mesh((0.12, 0.62, 0.14), cloth, center=(0, -0.3, 0))]) for s in (-1, 1)])

    body = [obj("Body", comps=[mesh((0.5, 0.7, 0.3), cloth, center=(0, 1.2, 0))], children=[
                obj("Hips", comps=[mesh((0.44, 0.14, 0.26), (0.15, 0.15, 0.2, 1), center=(0, 0.86, 0))])]),
            obj("Head", comps=[mesh((0.26, 0.3, 0.27), skin, center=(0, 1.73, 0), shape="sphere")], children=[
                obj("Hair", comps=[mesh((0.28, 0.12, 0.28), HAIR[look], center=(0, 1.86, -0.02), shape="sphere")])]),
            legs("StepA", pose_a, 0.14), legs("StepB", pose_b, -0.14)]
    comps = [{"type": "NavMeshAgent", "speed": 1.4 - 0.2 * look, "angularSpeed": 240, "acceleration": 4,
              "stoppingDistance": 0.3, "radius": 0.3, "height": 1.8},
             {"type": "Animator", "states": [
                 {"name": "StepA", "length": 0.4, "pose": ref(pose_a)},
                 {"name": "StepB", "length": 0.4, "pose": ref(pose_b)}],
              "transitions": [{"from": "StepA", "to": "StepB", "exitTime": 1.0},
                              {"from": "StepB", "to": "StepA", "exitTime": 1.0}]},
             box((0.7, 1.8, 0.7), center=(0, 0.9, 0), trigger=True),
             {"type": "AiHuman", "hitSound": ref(voice)}]
    return obj(name, oid, comps=comps, children=body)


def dog(name, oid, ids, target, voice):
    pose_a, pose_b = ids(), ids()
    fur = (0.55, 0.4, 0.22, 1)

    def legs(pose_name, pid, spread):
        return obj(pose_name, pid, active=pose_name == "StepA", children=[
            obj("Leg%d" % k, comps=[mesh((0.1, 0.3, 0.1), fur, center=(0.12 * sx, 0.15, sz * 0.3 + spread * sx))])
            for k, (sx, sz) in enumerate(((-1, 1), (1, 1), (-1, -1), (1, -1)))])

    body = [obj("Body", comps=[mesh((0.32, 0.3, 0.8), fur, center=(0, 0.42, 0))], children=[
                obj("Tail", pos=(0, 0.5, -0.4), rot=(-35, 0, 0), comps=[mesh((0.06, 0.06, 0.3), fur, center=(0, 0, -0.14))])]),
            obj("Head", comps=[mesh((0.24, 0.24, 0.3), fur, center=(0, 0.62, 0.48))], children=[
                obj("Snout", comps=[mesh((0.14, 0.12, 0.14), (0.3, 0.2, 0.12, 1), center=(0, 0.58, 0.68))]),
                obj("Ears", comps=[mesh((0.26, 0.1, 0.06), (0.35, 0.24, 0.12, 1), center=(0, 0.76, 0.42))])]),
            legs("StepA", pose_a, 0.06), legs("StepB", pose_b, -0.06)]
    comps = [{"type": "NavMeshAgent", "speed": 4, "angularSpeed": 360, "acceleration": 10,
              "stoppingDistance": 1.5, "radius": 0.3, "height": 0.7, "avoidancePriority": 40},
             {"type": "Animator", "states": [
                 {"name": "StepA", "length": 0.25, "pose": ref(pose_a)},
                 {"name": "StepB", "length": 0.25, "pose": ref(pose_b)}],
              "transitions": [{"from": "StepA", "to": "StepB", "exitTime": 1.0},
                              {"from": "StepB", "to": "StepA", "exitTime": 1.0}]},
             box((0.5, 0.8, 1.0), center=(0, 0.4, 0.1), trigger=True),
             {"type": "AiDog", "target": ref(target), "hitSound": ref(voice)}]
    return obj(name, oid, comps=comps, children=body)


def spawn_spots():
    """One point per block, on the pavement, on a side that turns with the block."""
    inner = GRID - ROAD_W
    mid_off = inner / 2 - PAVE_BACK - PAVE_W / 2
    spots = []
    for ix in range(LINES - 1):
        for iz in range(LINES - 1):
            cx, cz = mid(ix), mid(iz)
            k = (ix * 3 + iz) % 4
            along = ((ix * 7 + iz * 13) % 5 - 2) * 8.0
            spots.append(((cx + along, cz + mid_off), (cx + along, cz - mid_off),
                          (cx + mid_off, cz + along), (cx - mid_off, cz + along))[k])
    return spots


def add_walkers(sc, levels):
    """Adds the walkers' objects to the scene `sc` of gen_play2."""
    ids = sc.ids
    spots = crossing_spots(levels)
    walk_y = ROAD_TOP

    sc.objects.append(obj("Pavements", children=pavements()))
    sc.objects.append(obj("Crossings", comps=[{"type": "NavMeshArea", "area": CROSSING_AREA}],
                          children=crossings(spots)))
    sc.objects.append(obj("WalkerNavMesh", comps=[{"type": "NavMeshSurface", "file": NAV_FILE,
                                                   "layerMask": 1 << WALK_LAYER, "cellSize": 0.5,
                                                   "cellHeight": 0.1, "agentRadius": 0.3, "agentHeight": 1.8,
                                                   "agentMaxClimb": 0.3, "tileSize": 128}]))

    cry, bark = ids(), ids()
    sc.objects.append(obj("WalkerVoices", children=[
        obj("Cry", comps=[{"type": "AudioSource", "clip": "walker_voice", "playOnAwake": False, "volume": 0.8,
                           "id": cry}]),
        obj("Bark", comps=[{"type": "AudioSource", "clip": "dog_bark", "playOnAwake": False, "volume": 0.8,
                            "id": bark}])]))
    templates = [ids(), ids()]
    sc.objects.append(obj("WalkerTemplates", active=False, children=[
        person("Pedestrian%d" % (k + 1), templates[k], ids, k, cry) for k in range(2)]))
    parent = ids()
    points = []
    point_objs = []
    for k, (x, z) in enumerate(spawn_spots()):
        pid = ids()
        points.append(pid)
        point_objs.append(obj("Point%d" % k, pid, pos=(x, walk_y, z)))
    sc.objects.append(obj("Walkers", parent))
    sc.objects.append(obj("WalkerSpawner", comps=[{"type": "AiHumanSpawner",
                                                   "aiPrefab": [ref(t) for t in templates],
                                                   "parent": ref(parent),
                                                   "spawnPoint": [ref(p) for p in points]}],
                          children=point_objs))

    inner = GRID - ROAD_W
    mid_off = inner / 2 - PAVE_BACK - PAVE_W / 2
    pets = []
    for k, (ix, iz) in enumerate(DOG_BLOCKS):
        cx, cz = mid(ix), mid(iz)
        owner = ids()
        walker = person("Owner%d" % k, owner, ids, k % 2, cry)
        walker["position"] = r3((cx - mid_off, walk_y, cz - 10))
        pets.append(walker)
        # The dog starts a few steps behind its owner.
        pets.append(dog("Dog%d" % k, ids(), ids, owner, bark))
        pets[-1]["position"] = r3((cx - mid_off, walk_y, cz - 13))
    sc.objects.append(obj("DogWalks", children=pets))
    return {"crossings": len(spots), "walkers": len(points), "dogs": len(DOG_BLOCKS)}
