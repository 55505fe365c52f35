#!/usr/bin/env python3
"""Stitches PNG pictures into one contact sheet, each scaled to a cell with its caption's strip below it.

    python3 tools/contact_sheet.py OUT.png --columns 3 --cell 640x360 A.png "Caption A" B.png "Caption B" ...

Reads 8-bit RGB and RGBA PNGs (every filter type, no interlace) and writes an RGB PNG, with zlib and the
standard library only. Captions are drawn in a small built-in block font (capitals, digits and a few signs).
"""
import argparse
import struct
import sys
import zlib

BACK = (18, 22, 30)
STRIP = 28

# A 5 x 7 block font: each glyph seven rows of five bits.
FONT = {
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01111 10000 10000 10000 10000 10000 01111", "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111", "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01111 10000 10000 10111 10001 10001 01111", "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "01110 00100 00100 00100 00100 00100 01110", "J": "00111 00010 00010 00010 00010 10010 01100",
    "K": "10001 10010 10100 11000 10100 10010 10001", "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001", "N": "10001 11001 10101 10011 10001 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110", "P": "11110 10001 10001 11110 10000 10000 10000",
    "Q": "01110 10001 10001 10001 10101 10010 01101", "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110", "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110", "V": "10001 10001 10001 10001 10001 01010 00100",
    "W": "10001 10001 10001 10101 10101 10101 01010", "X": "10001 10001 01010 00100 01010 10001 10001",
    "Y": "10001 10001 01010 00100 00100 00100 00100", "Z": "11111 00001 00010 00100 01000 10000 11111",
    "0": "01110 10011 10101 10101 10101 11001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111", "3": "11110 00001 00001 01110 00001 00001 11110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00010 01100",
    "-": "00000 00000 00000 11111 00000 00000 00000", ",": "00000 00000 00000 00000 00000 00100 01000",
    ".": "00000 00000 00000 00000 00000 00000 00100", "'": "00100 00100 01000 00000 00000 00000 00000",
    ":": "00000 00100 00000 00000 00000 00100 00000", "/": "00001 00010 00010 00100 01000 01000 10000",
    "(": "00010 00100 01000 01000 01000 00100 00010", ")": "01000 00100 00010 00010 00010 00100 01000",
    " ": "00000 00000 00000 00000 00000 00000 00000",
}


def read_png(path):
    """(width, height, rows of RGB tuples) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is not a PNG" % path)
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, lace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or lace:
                raise ValueError("%s: only 8-bit RGB or RGBA, not interlaced" % path)
            bpp = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    prev = bytearray(stride)
    rows = []
    for y in range(h):
        ft = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ft == 1:
                line[i] = (line[i] + a) & 255
            elif ft == 2:
                line[i] = (line[i] + b) & 255
            elif ft == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ft == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(w)])
        prev = line
    return w, h, rows


def write_png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 3:(y + 1) * w * 3]) for y in range(h))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("out")
    ap.add_argument("--columns", type=int, default=3)
    ap.add_argument("--cell", default="640x360", help="each picture's size on the sheet, WxH")
    ap.add_argument("items", nargs="+", help="pairs of picture and caption")
    args = ap.parse_args()
    if len(args.items) % 2:
        ap.error("give each picture its caption")
    cw, ch = (int(v) for v in args.cell.split("x"))
    pairs = list(zip(args.items[::2], args.items[1::2]))
    cols = min(args.columns, len(pairs))
    rows = (len(pairs) + cols - 1) // cols
    gap = 8
    W = cols * cw + (cols + 1) * gap
    H = rows * (ch + STRIP) + (rows + 1) * gap
    px = bytearray(BACK * (W * H))
    for k, (path, caption) in enumerate(pairs):
        w, h, src = read_png(path)
        ox = gap + (k % cols) * (cw + gap)
        oy = gap + (k // cols) * (ch + STRIP + gap)
        for y in range(ch):  # a box filter of the source pixels each sheet pixel covers
            sy0, sy1 = y * h // ch, max(y * h // ch + 1, (y + 1) * h // ch)
            for x in range(cw):
                sx0, sx1 = x * w // cw, max(x * w // cw + 1, (x + 1) * w // cw)
                r = g = b = n = 0
                for sy in range(sy0, sy1, max(1, (sy1 - sy0) // 2)):
                    row = src[sy]
                    for sx in range(sx0, sx1, max(1, (sx1 - sx0) // 2)):
                        p = row[sx]
                        r += p[0]
                        g += p[1]
                        b += p[2]
                        n += 1
                i = ((oy + y) * W + ox + x) * 3
                px[i:i + 3] = bytes((r // n, g // n, b // n))
        tx, ty = ox + 6, oy + ch + 6
        for c in caption.upper():
            glyph = FONT.get(c, FONT[" "]).split()
            for gy, bits in enumerate(glyph):
                for gx, bit in enumerate(bits):
                    if bit == "1":
                        for dy in range(2):
                            for dx in range(2):
                                i = ((ty + gy * 2 + dy) * W + tx + gx * 2 + dx) * 3
                                if 0 <= i < len(px) - 2 and tx + gx * 2 + dx < ox + cw:
                                    px[i:i + 3] = b"\xf0\xf0\xf0"
            tx += 12
    write_png(args.out, W, H, px)
    print("wrote %s (%d x %d, %d pictures)" % (args.out, W, H, len(pairs)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
