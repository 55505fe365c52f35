"""The traffic of the city scene "Play2": closed waypoint loops round blocks, the cars that drive them with
their sensors, roof trigger and wheel models, and braking zones before the junctions.

Called by gen_play2.py; standard library only, deterministic.

Each loop runs clockwise round one block in the right-hand lane (3 m in from the road's centre line), so its
cars only ever turn right, inside the crossing. Career routes share some sides with the loops (in the other lane, on the centre line
beside the traffic, or now and then in a traffic lane); the career level scripts (gen_play2.py
--level-scripts) are the check that every level is still won with the traffic moving.
"""
import math

from play2_grid import ROAD_TOP, ROAD_W, line
from scenekit import box, car_trim, mesh, obj, ref, wheel_hub

LANE = 3.0           # lane centre from the road's centre line
TURN_R = 8.0         # radius of the right turns at the corners
STEP = 20.0          # waypoint spacing along a straight
ROOT_Y = 0.9         # a traffic car's root above the road top: the height its rays look at
CAR_COLORS = [(0.75, 0.2, 0.2, 1), (0.2, 0.45, 0.75, 1), (0.85, 0.7, 0.2, 1), (0.25, 0.6, 0.35, 1),
              (0.6, 0.6, 0.65, 1), (0.5, 0.3, 0.6, 1)]

# (group name, block ix, block iz, cars spread round it, cars placed at these spots). Block (7, 7) lies off every
# route; the others share sides with routes (see above) or meet them at junctions. The city's
# three parked cars stood at the spots, by the roads of the last three blocks; they drive from there now.
LOOPS = [("Paths", 7, 7, 2, []), ("Paths2", 5, 7, 2, []), ("Paths5", 0, 0, 2, []),
         ("Paths3", 7, 3, 0, [(310, -50)]), ("Paths4", 7, 6, 0, [(310, 245)]), ("Paths6", 2, 6, 0, [(-110, 210)])]


def loop_points(ix, iz):
    """Waypoints (x, z, heading in degrees) clockwise round block (ix, iz), starting at its south-west corner."""
    x0, x1 = line(ix) + LANE, line(ix + 1) - LANE
    z0, z1 = line(iz) + LANE, line(iz + 1) - LANE
    # Corners of the lane rectangle and the heading of the side that leaves each.
    corners = [((x0, z0), 0.0), ((x0, z1), 90.0), ((x1, z1), 180.0), ((x1, z0), 270.0)]
    pts = []
    for k, ((cx, cz), heading) in enumerate(corners):
        (nx, nz), _ = corners[(k + 1) % 4]
        hx, hz = math.sin(math.radians(heading)), math.cos(math.radians(heading))
        # Leave the corner's arc, run the straight, enter the next arc.
        a = (cx + hx * TURN_R, cz + hz * TURN_R)
        b = (nx - hx * TURN_R, nz - hz * TURN_R)
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        n = max(1, int(round(length / STEP)))
        for s in range(n + 1):
            f = s / n
            pts.append((a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f, heading))
        # The right turn into the next side: a quarter circle round a centre inside the block.
        rx, rz = math.sin(math.radians(heading + 90)), math.cos(math.radians(heading + 90))
        ox, oz = nx - hx * TURN_R + rx * TURN_R, nz - hz * TURN_R + rz * TURN_R
        for deg in (30, 60):
            t = math.radians(deg)
            # From the arc's start (-r along the right) turning towards the next heading.
            px = ox - rx * TURN_R * math.cos(t) + hx * TURN_R * math.sin(t)
            pz = oz - rz * TURN_R * math.cos(t) + hz * TURN_R * math.sin(t)
            pts.append((px, pz, heading + deg))
    return pts


def sensor(name, center, size):
    return obj(name, pos=center, tag="sensor", comps=[box(size, trigger=True), {"type": "SensorSR"}])


def traffic_car(ids, name, color, pos, yaw, group_id, next_index, horn_delay):
    ids_root = ids()
    radius, susp, mass = 0.34, 0.3, 1100
    track, base = 0.78, 1.3
    w, h, l = 1.8, 1.1, 4.2
    wheel_y = radius + susp * 0.5 - ROOT_Y  # the wheel's centre: the top of its travel
    wheels, models, wheel_ids = [], [], {}
    for key, x, z in (("FL", -track, base), ("FR", track, base), ("RL", -track, -base), ("RR", track, -base)):
        wid = ids()
        wheel_ids[key] = wid
        wheels.append(obj("Wheel" + key, wid, pos=(x, wheel_y, z), comps=[{
            "type": "WheelCollider", "radius": radius, "suspensionDistance": susp, "mass": 20,
            "suspensionSpring": {"spring": round(mass * 45.0, 1), "damper": round(mass * 4.0, 1),
                                 "targetPosition": 0.5},
            "forwardStiffness": 1.0, "sidewaysStiffness": 1.2}]))
        models.append(obj("Mesh" + key, pos=(x, wheel_y - susp * 0.5, z), tag="wheel", comps=[
            {"type": "AIWheelScript", "myWheelCollider": ref(wid)}], children=[
            obj("Tyre", rot=(0, 0, 90), comps=[mesh((2 * radius, 0.25, 2 * radius), (0.08, 0.08, 0.08, 1),
                                                   shape="cylinder")], children=wheel_hub(radius, 0.25))]))
    bottom = wheel_y + 0.1  # the body stays above the wheels' rays
    body_c = bottom + h / 2
    front = l / 2
    children = [
        # The body's box: what the braking trigger of a car behind (and the roof trigger of a car below) sees.
        obj("Body", tag="Car Collider", comps=[box((w, h, l), center=(0, body_c, 0)),
                                               mesh((w, h * 0.6, l), color, center=(0, bottom + h * 0.3, 0))], children=[
            obj("Cabin", comps=[mesh((w * 0.9, h * 0.4, l * 0.5), (0.55, 0.7, 0.8, 1),
                                     center=(0, bottom + h * 0.8, -l * 0.05))])] +
            car_trim(w, l, bottom + h * 0.42, color, cabin=(w * 0.9, h * 0.4, l * 0.5, (0, bottom + h * 0.8, -l * 0.05)))),
        # Whatever stands in the lane just ahead holds the car's braking (and its backing up).
        sensor("BRSensor", (0, body_c, front + 2.5), (w - 0.2, 0.8, 4.5)),
        sensor("FSRSensor", (w / 2 - 0.2, body_c, front + 1.0), (0.4, 0.6, 1.6)),
        sensor("FSLSensor", (-w / 2 + 0.2, body_c, front + 1.0), (0.4, 0.6, 1.6)),
        sensor("FMLSensor", (0, body_c, front + 0.6), (0.6, 0.6, 0.8)),
        sensor("RSSensor", (w / 2 + 0.4, body_c, 0), (0.6, 0.6, 2.0)),
        sensor("LSLSensor", (-w / 2 - 0.4, body_c, 0), (0.6, 0.6, 2.0)),
        obj("Roof", pos=(0, bottom + h + 0.2, 0), tag="top", comps=[
            box((w - 0.2, 0.4, l - 0.6), trigger=True), {"type": "Respawn"}]),
        obj("EngineSound", comps=[
            {"type": "AudioSource", "clip": "traffic_engine", "loop": True, "playOnAwake": False, "volume": 0},
            {"type": "TrafficSound", "hornClip": "traffic_horn", "hornDelay": horn_delay}]),
    ] + wheels + models
    car = obj(name, ids_root, pos=(pos[0], ROAD_TOP + ROOT_Y, pos[1]), rot=(0, yaw, 0), tag="AI", comps=[
        {"type": "Rigidbody", "mass": mass, "drag": 0.05, "angularDrag": 0.5},
        {"type": "AICarScript", "centerOfMass": [0, -0.3, 0], "pathGroup": ref(group_id),
         "wheelFL": ref(wheel_ids["FL"]), "wheelFR": ref(wheel_ids["FR"]),
         "wheelRL": ref(wheel_ids["RL"]), "wheelRR": ref(wheel_ids["RR"]),
         "currentPathObj": next_index, "maxSteer": 35, "distFromPath": 6, "maxTorque": 320, "topSpeed": 32,
         "decellarationSpeed": 1800, "sensorLength": 7, "frontSensorStartPoint": front + 0.1,
         "frontSensorSideDist": 0.8, "frontSensorsAngle": 25, "sidewaySensorLength": 1.8, "avoidSpeed": 10},
    ], children=children)
    return car


def braking_zones(ix, iz):
    """A zone in the lane before each junction the loop drives into."""
    x0, x1 = line(ix), line(ix + 1)
    z0, z1 = line(iz), line(iz + 1)
    reach = ROAD_W / 2 + 6  # zone centre before the crossing's edge
    zones = [((x0 + LANE, z1 - reach), 0.0), ((x1 - reach, z1 - LANE), 90.0),
             ((x1 - LANE, z0 + reach), 180.0), ((x0 + reach, z0 + LANE), 270.0)]
    # Tagged as a sensor so that a car's own braking trigger never takes the zone for something in its way.
    return [obj("BrakingSector%d" % k, pos=(x, ROAD_TOP + 1.0, z), rot=(0, yaw, 0), tag="sensor", comps=[
        box((5.0, 2.0, 10.0), trigger=True),
        {"type": "BrakingSectorScript", "maxBreakTorque": 1200, "minCarSpeed": 15}])
        for k, ((x, z), yaw) in enumerate(zones)]


def add_traffic(sc, ids):
    """Adds the loops, the cars and the braking zones to the scene; returns the ids of the cars, which the level
    controller switches by their distance to the player."""
    car_ids, cars, groups, zones = [], [], [], []
    k = 0
    for name, ix, iz, count, spots in LOOPS:
        gid = ids()
        pts = loop_points(ix, iz)
        wps = [obj("Waypoint%d" % n, pos=(x, ROAD_TOP + ROOT_Y, z), rot=(0, hd % 360, 0))
               for n, (x, z, hd) in enumerate(pts)]
        groups.append(obj(name, gid, comps=[{"type": "PathScripts"}], children=wps))
        zones.append(obj("BrakingSectors%s" % name[5:], children=braking_zones(ix, iz)))
        starts = [(c * len(pts)) // count for c in range(count)]
        starts += [min(range(len(pts)), key=lambda n: math.hypot(pts[n][0] - sx, pts[n][1] - sz)) for sx, sz in spots]
        for at in starts:
            x, z, hd = pts[at]
            car = traffic_car(ids, "AICar%d" % k, CAR_COLORS[k % len(CAR_COLORS)], (x, z), hd % 360, gid,
                              (at + 1) % len(pts), 3.0 + k)
            car_ids.append(car["id"])
            cars.append(car)
            k += 1
    sc.objects.append(obj("Traffic", comps=[{"type": "AICarZones"}], children=cars))
    sc.objects.append(obj("TrafficPaths", children=groups + zones))
    return car_ids
