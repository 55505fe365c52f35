#!/usr/bin/env python3
"""Writes the navigation-mesh files that once crashed the game, each one change away from a small good
mesh (two tiles of one square polygon each, joined by a portal), with the file's checksum recomputed so
that the change reaches the tile data. The good mesh itself goes to the fuzz seeds.

    python3 tests/fuzz/regressions/nav_mesh/make_inputs.py [--check]

--check only compares the files with what it would write (exit 1 when they differ).
"""
import struct
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
SEEDS = HERE.parent.parent / "seeds" / "nav_mesh"

DT_MAGIC = ord("D") << 24 | ord("N") << 16 | ord("A") << 8 | ord("V")
DT_VERSION = 7
DT_EXT_LINK = 0x8000
TILE = 10.0  # metres a side
QUANT = 2.0  # 1 / cell size


def fnv(data):
    h = 14695981039346656037
    for b in data:
        h ^= b
        h = (h * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return h


def header(x, **over):
    f = dict(magic=DT_MAGIC, version=DT_VERSION, x=x, y=0, layer=0, userId=0, polyCount=1, vertCount=4,
             maxLinkCount=6, detailMeshCount=1, detailVertCount=0, detailTriCount=2, bvNodeCount=1,
             offMeshConCount=0, offMeshBase=1)
    f.update(over)
    ints = [f[k] for k in ("magic", "version", "x", "y", "layer")]
    rest = [f[k] for k in ("polyCount", "vertCount", "maxLinkCount", "detailMeshCount", "detailVertCount",
                           "detailTriCount", "bvNodeCount", "offMeshConCount", "offMeshBase")]
    x0 = x * TILE
    return (struct.pack("<5iI9i", *ints, f["userId"], *rest) +
            struct.pack("<3f3f3f f", 2.0, 0.6, 0.5, x0, -1.0, 0.0, x0 + TILE, 1.0, TILE, QUANT))


def tile(x, **over):
    """One square polygon; its x+ edge (tile 0) or x- edge (tile 1) is a portal to the other tile."""
    x0 = x * TILE
    verts = struct.pack("<12f", x0, 0, 0, x0, 0, TILE, x0 + TILE, 0, TILE, x0 + TILE, 0, 0)
    neis = [DT_EXT_LINK | 4, 0, 0, 0] if x else [0, 0, DT_EXT_LINK | 0, 0]
    poly = struct.pack("<I6H6HHBB", 0xFFFFFFFF, 0, 1, 2, 3, 0, 0, *neis, 0, 0, 1, 4, 0)
    links = bytes(12 * 6)  # Detour fills them in
    detail = struct.pack("<IIBB2x", 0, 0, 0, 2)
    tris = bytes([0, 1, 2, 0x05, 0, 2, 3, 0x14])  # and which of their edges are the outline
    q = int(TILE * QUANT)
    bv = struct.pack("<3H3Hi", 0, 2, 0, q, 2, q, 0)
    return header(x, **over) + verts + poly + links + detail + tris + bv


def mesh(tiles, max_tiles=2, max_polys=1 << 21, count=None, tail=b""):
    body = struct.pack("<Q", 0x5EED)
    body += struct.pack("<5f2i", 0.0, -1.0, 0.0, TILE, TILE, max_tiles, max_polys)
    body += struct.pack("<I", len(tiles) if count is None else count)
    for x, data in tiles:
        body += struct.pack("<3i", x, 0, len(data)) + data
    body += tail
    return b"NAVMESH1" + struct.pack("<IQ", 1, fnv(body)) + body


def inputs():
    good = [(0, tile(0)), (1, tile(1))]
    cut = mesh([(0, tile(0)), (1, tile(1)[:99])])
    # The mesh's parameters asking for room for more tiles than memory holds, and a tile record cut
    # off two bytes in: 62 bytes in all.
    short = mesh([], max_tiles=0x7FFFFFFF, max_polys=1, count=1, tail=b"\0\0")
    assert len(short) == 62
    return {
        SEEDS / "two_tiles.nav": mesh(good),
        HERE / "link_count_past_the_tile.nav": mesh([(0, tile(0, maxLinkCount=100000)), good[1]]),
        HERE / "off_mesh_count_past_the_tile.nav": mesh([good[0], (1, tile(1, offMeshConCount=1000))]),
        HERE / "tile_of_99_bytes.nav": cut,
        HERE / "room_for_2_pow_30_tiles.nav": mesh(good, max_tiles=1 << 30),
        HERE / "file_of_62_bytes.nav": short,
    }


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for path, data in inputs().items():
        if check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(path)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
    for path in stale:
        print(f"{path} is not what {Path(__file__).name} writes", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
