"""Pictures of the game's vehicles and creatures, for tools/gen_assets.py: a side view of every vehicle
("side_<vehicle>", for the garages, the fail and result boxes and the mission page) and of every dinosaur
species ("creature_<name>" for the level page, "mark_<name>" for its minimap mark), each drawn from the
sizes and colours its scene generator builds the model with, so a picture and its model agree.
Standard library only, deterministic; `sprites(kit)` takes gen_assets' drawing helpers."""
import gen_dino
import gen_offroad
import gen_play2

GLASS = (0.72, 0.88, 1.0, 1)


def vehicles():
    """(name, body (w, h, l), wheel base half, wheel radius, colour) of every city car and off-road vehicle."""
    out = []
    for m in gen_play2.CAR_MODELS:
        colour = gen_play2.CAR_COLORS[int(m[0][-1]) % len(gen_play2.CAR_COLORS)]
        out.append((m[0], m[1], m[2], m[4], colour))
    for k, m in enumerate(gen_offroad.VEHICLE_MODELS):
        out.append((m[0], m[1], m[2], m[4], gen_offroad.VEHICLE_COLORS[k % len(gen_offroad.VEHICLE_COLORS)]))
    return out


def darker(c, f=0.7):
    return (c[0] * f, c[1] * f, c[2] * f, c[3])


def side_view(g, name, body, base, radius, colour):
    """A 256 x 128 side view facing right: body, cabin or window row, wheels on a shadow."""
    w, h, l = body
    p = g.Picture(256, 128)
    span = max(l + 2 * radius, 2.6)
    s = min(236.0 / span, 100.0 / (h + 2 * radius + 0.6))
    cx, ground = 128.0, 116.0
    x0, x1 = cx - l / 2 * s, cx + l / 2 * s
    p.fill(g.rrect(x0 - 6, ground - 4, x1 + 6, ground + 4, 4), (0, 0, 0, 0.25))
    bottom = ground - radius * s * 1.1
    long_body = l / h > 2.6 and l > 6
    if long_body:  # a bus or a lorry: one tall box with a row of windows
        top = bottom - h * s
        p.fill(g.rrect(x0, top, x1, bottom, 8), darker(colour))
        p.fill(g.rrect(x0 + 2, top + 2, x1 - 2, bottom - 3, 7), colour)
        n = max(3, int(l / 1.4))
        step = (x1 - x0 - 24) / n
        for i in range(n):
            wx = x0 + 12 + i * step
            p.fill(g.rrect(wx + 2, top + 6, wx + step - 2, top + (bottom - top) * 0.45, 3), GLASS)
        p.fill(g.rrect(x1 - 8, top + 6, x1 - 2, top + (bottom - top) * 0.45, 2), GLASS)
    else:  # a car or a jeep: a lower body and a cabin with two windows
        mid = bottom - h * s * 0.5
        top = bottom - h * s
        p.fill(g.rrect(x0, mid, x1, bottom, 7), darker(colour))
        p.fill(g.rrect(x0 + 2, mid + 2, x1 - 2, bottom - 3, 6), colour)
        c0, c1 = x0 + (x1 - x0) * 0.2, x1 - (x1 - x0) * 0.18
        slope = (mid - top) * 0.45
        p.fill(g.polygon([(c0, mid + 1), (c0 + slope, top), (c1 - slope, top), (c1, mid + 1)]), colour)
        split = (c0 + c1) / 2
        p.fill(g.polygon([(c0 + 6, mid - 1), (c0 + slope + 4, top + 5), (split - 3, top + 5), (split - 3, mid - 1)]),
               GLASS)
        p.fill(g.polygon([(split + 3, mid - 1), (split + 3, top + 5), (c1 - slope - 4, top + 5), (c1 - 6, mid - 1)]),
               GLASS)
        p.fill(g.rrect(x1 - 10, mid + 5, x1 - 2, mid + 11, 2), (1, 0.95, 0.6, 1))  # head lamp
    for wx in (cx - base * s, cx + base * s):
        r = radius * s
        p.fill(g.circle(wx, ground - r, r), g.INK)
        p.fill(g.circle(wx, ground - r, r * 0.5), (0.72, 0.72, 0.75, 1))
    return p


def species_shape(g, p, sp, x0, y0, x1, y1):
    """Draws species `sp` (a row of gen_dino.SPECIES) facing right inside the box x0..x1, y0..y1."""
    name, biting, (w, h, l), colour = sp[0], sp[1], sp[2], sp[3]
    body = tuple(colour) + (1,)
    dark = darker(body, 0.65)
    bw, bh = x1 - x0, y1 - y0
    ground = y1
    if name == "Brachiosaurus":  # the long neck
        p.fill(g.polygon([(x0, ground - bh * 0.45), (x0 + bw * 0.3, ground - bh * 0.5), (x0 + bw * 0.3, ground - bh * 0.4)]),
               body)
        p.fill(g.segment(x0 + bw * 0.62, ground - bh * 0.5, x0 + bw * 0.82, ground - bh * 0.92, bh * 0.11), body)
        p.fill(g.circle(x0 + bw * 0.86, ground - bh * 0.92, bh * 0.08), body)
        legs = (0.32, 0.42, 0.58, 0.68)
        cy, ry = ground - bh * 0.46, bh * 0.17
        p.fill(g.polygon(ellipse_points(x0 + bw * 0.47, cy, bw * 0.2, ry)), body)
        for k, lx in enumerate(legs):
            p.fill(g.segment(x0 + bw * lx, cy, x0 + bw * lx, ground - 3, bw * 0.055), dark if k % 2 else body)
        return
    if biting:  # on two legs, a big head, a long straight tail
        cy = ground - bh * 0.52
        p.fill(g.polygon([(x0, cy - bh * 0.02), (x0 + bw * 0.45, cy - bh * 0.12), (x0 + bw * 0.45, cy + bh * 0.1)]),
               body)
        p.fill(g.polygon(ellipse_points(x0 + bw * 0.52, cy, bw * 0.17, bh * 0.15)), body)
        p.fill(g.segment(x0 + bw * 0.62, cy - bh * 0.05, x0 + bw * 0.74, cy - bh * 0.25, bh * 0.1), body)
        p.fill(g.rrect(x0 + bw * 0.7, cy - bh * 0.38, x0 + bw * 0.96, cy - bh * 0.2, bh * 0.05), body)
        for tx in (0.8, 0.86, 0.92):
            p.fill(g.polygon([(x0 + bw * tx, cy - bh * 0.2), (x0 + bw * (tx + 0.03), cy - bh * 0.2),
                              (x0 + bw * (tx + 0.015), cy - bh * 0.15)]), g.WHITE)
        p.fill(g.circle(x0 + bw * 0.8, cy - bh * 0.32, bh * 0.025), g.INK)
        if name == "Carnotaurus":
            p.fill(g.polygon([(x0 + bw * 0.74, cy - bh * 0.37), (x0 + bw * 0.76, cy - bh * 0.46),
                              (x0 + bw * 0.79, cy - bh * 0.37)]), dark)
        if name == "Baryonyx":  # the long snout
            p.fill(g.rrect(x0 + bw * 0.9, cy - bh * 0.31, x1, cy - bh * 0.22, bh * 0.03), body)
        p.fill(g.segment(x0 + bw * 0.6, cy + bh * 0.02, x0 + bw * 0.68, cy + bh * 0.1, bh * 0.035), dark)
        for k, lx in enumerate((0.46, 0.56)):
            p.fill(g.polyline([(x0 + bw * lx, cy + bh * 0.05), (x0 + bw * (lx + 0.04), cy + bh * 0.28),
                               (x0 + bw * lx, ground - 3)], bw * 0.05), dark if k else body)
        return
    # four legs, a tail and a short neck; the features that tell the grazers apart
    cy = ground - bh * 0.42
    p.fill(g.polygon([(x0, cy + bh * 0.02), (x0 + bw * 0.35, cy - bh * 0.1), (x0 + bw * 0.35, cy + bh * 0.08)]), body)
    p.fill(g.polygon(ellipse_points(x0 + bw * 0.5, cy, bw * 0.22, bh * 0.18)), body)
    neck_top = cy - bh * (0.3 if name == "Parasaurolophus" else 0.15)
    p.fill(g.segment(x0 + bw * 0.68, cy - bh * 0.05, x0 + bw * 0.8, neck_top, bh * 0.09), body)
    p.fill(g.polygon(ellipse_points(x0 + bw * 0.86, neck_top, bw * 0.08, bh * 0.07)), body)
    p.fill(g.circle(x0 + bw * 0.87, neck_top - bh * 0.02, bh * 0.02), g.INK)
    if name == "Ouranosaurus":  # the sail
        p.fill(g.polygon([(x0 + bw * 0.33, cy - bh * 0.12), (x0 + bw * 0.45, cy - bh * 0.42),
                          (x0 + bw * 0.6, cy - bh * 0.4), (x0 + bw * 0.68, cy - bh * 0.12)]), dark)
    if name == "Parasaurolophus":  # the crest
        p.fill(g.segment(x0 + bw * 0.84, neck_top - bh * 0.04, x0 + bw * 0.7, neck_top - bh * 0.16, bh * 0.04), dark)
    if name == "Styracosaurus":  # frill and horns
        p.fill(g.circle(x0 + bw * 0.8, neck_top - bh * 0.02, bh * 0.11), dark)
        p.fill(g.polygon(ellipse_points(x0 + bw * 0.86, neck_top, bw * 0.08, bh * 0.07)), body)
        p.fill(g.polygon([(x0 + bw * 0.9, neck_top - bh * 0.04), (x0 + bw * 0.95, neck_top - bh * 0.2),
                          (x0 + bw * 0.93, neck_top - bh * 0.02)]), g.LIGHT)
    for k, lx in enumerate((0.36, 0.44, 0.58, 0.66)):
        p.fill(g.segment(x0 + bw * lx, cy, x0 + bw * lx, ground - 3, bw * 0.05), dark if k % 2 else body)


def ellipse_points(cx, cy, rx, ry, n=28):
    import math
    return [(cx + rx * math.cos(2 * math.pi * k / n), cy + ry * math.sin(2 * math.pi * k / n)) for k in range(n)]


def species_picture(g, sp):
    """A 256 x 160 picture of the species on a patch of grass."""
    p = g.Picture(256, 160)
    p.fill(g.rrect(20, 146, 236, 156, 5), (0.3, 0.5, 0.2, 0.6))
    species_shape(g, p, sp, 16, 10, 240, 150)
    return p


def species_mark(g, sp):
    """The species' minimap mark: its picture on a disc, red-rimmed for a hunter, green for a grazer."""
    p = g.Picture(128, 128)
    rim = (0.85, 0.2, 0.15, 1) if sp[1] else (0.25, 0.65, 0.3, 1)
    p.fill(g.circle(64, 64, 60), rim)
    p.fill(g.circle(64, 64, 52), (0.1, 0.1, 0.1, 0.8))
    species_shape(g, p, sp, 18, 26, 112, 100)
    return p


def sprites(g):
    """The sprite makers of this module, by name."""
    out = {}
    for v in vehicles():
        out["side_" + v[0]] = (lambda v: lambda: side_view(g, *v))(v)
    for sp in gen_dino.SPECIES:
        out["creature_" + sp[0]] = (lambda sp: lambda: species_picture(g, sp))(sp)
        out["mark_" + sp[0]] = (lambda sp: lambda: species_mark(g, sp))(sp)
    return out
