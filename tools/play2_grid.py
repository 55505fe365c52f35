"""The grid of the city "Play2": its road lines and blocks, the roads' width, top and colour, and the free
drive's start points. Shared by gen_play2.py and the city's traffic and walkers. Standard library only."""

GRID = 100.0          # distance between road centre lines
LINES = 9             # road lines each way: -400 .. 400
HALF = (LINES - 1) // 2 * GRID
ROAD_W = 12.0
ROAD_TOP = 0.0
ROAD_COLOR = (0.22, 0.22, 0.24, 1.0)
CAR_Y = 0.1            # a car's root above the road top when placed (its tyres touch at 0)


def line(i):
    """Centre coordinate of road line i (0..LINES-1)."""
    return -HALF + i * GRID


def mid(i):
    """Middle of the block row/column i (between line(i) and line(i+1))."""
    return line(i) + GRID / 2


# Free-drive start points: road line x = line(ix), mid-block of row iz, heading +z (1) or -z (-1).
# Entry 0 is never used by the game; it is kept so the list's indexes match the game's.
# No point lies on a gift (see gen_play2.free_gift_spots).
FREE_POINTS = [(4, 3, 1), (1, 1, 1), (7, 3, -1), (1, 6, -1), (7, 6, 1), (4, 1, 1), (2, 5, -1), (6, 3, 1)]


def free_point(p):
    ix, iz, d = p
    return (line(ix) + 3.0 * d, ROAD_TOP + CAR_Y, mid(iz)), (0.0 if d > 0 else 180.0)
