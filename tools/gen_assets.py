#!/usr/bin/env python3
"""Generates the game's sounds and pictures: assets/audio/*.wav with clips.json, assets/sprites/*.png.

    python3 tools/gen_assets.py            # writes the files
    python3 tools/gen_assets.py --check    # checks the written files and that every clip and sprite
                                           # the scenes and prefabs name is there

Everything is synthesised here from a few lines of arithmetic: UI clicks, pick-up chimes, a crash, a
horn, the engine loops the car mixes by speed, water, and two short music loops; flat icons drawn
with signed distance functions. Output is deterministic. Standard library only.
"""
import argparse
import json
import math
import os
import struct
import sys
import wave
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
RATE = 22050
AUDIO_BUDGET = 5 * 1024 * 1024


# ---------------------------------------------------------------- sound


class Noise:
    """A small linear congruential generator: the same noise on every machine."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF

    def __call__(self):
        self.s = (self.s * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.s / 2147483648.0 - 1.0


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix(dst, src, at=0, gain=1.0):
    start = int(round(at * RATE))
    for i, v in enumerate(src):
        j = start + i
        if j >= len(dst):
            break
        dst[j] += v * gain


def tone(freq, seconds, wave_="sine", attack=0.005, release=0.05, vol=1.0, slide=0.0):
    """One note with a linear attack and an exponential-ish release; slide bends the pitch by that ratio."""
    n = int(round(seconds * RATE))
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq * (1 + slide * t / seconds)
        phase += f / RATE
        p = phase - math.floor(phase)
        if wave_ == "sine":
            v = math.sin(2 * math.pi * p)
        elif wave_ == "square":
            v = 1.0 if p < 0.5 else -1.0
        elif wave_ == "triangle":
            v = 4 * abs(p - 0.5) - 1
        else:  # saw
            v = 2 * p - 1
        env = min(1.0, t / attack) if attack > 0 else 1.0
        left = seconds - t
        if left < release:
            env *= max(0.0, left / release)
        out[i] = v * env * vol
    return out


def noise_burst(seconds, seed, decay, vol=1.0, smooth=0.0):
    """Noise that dies away with time constant decay; smooth > 0 low-passes it."""
    rnd = Noise(seed)
    n = int(round(seconds * RATE))
    out, last = [0.0] * n, 0.0
    for i in range(n):
        x = rnd()
        last = last * smooth + x * (1 - smooth)
        out[i] = last * math.exp(-i / RATE / decay) * vol
    return out


def click():
    s = tone(1800, 0.05, "sine", 0.001, 0.04, 0.6)
    mix(s, tone(900, 0.05, "triangle", 0.001, 0.045, 0.3))
    return s


def back():
    s = silence(0.14)
    mix(s, tone(700, 0.07, "triangle", 0.002, 0.05, 0.5))
    mix(s, tone(470, 0.07, "triangle", 0.002, 0.05, 0.5), 0.06)
    return s


def chime(notes, step, length, vol=0.45):
    s = silence(step * (len(notes) - 1) + length)
    for k, f in enumerate(notes):
        mix(s, tone(f, length, "sine", 0.003, length * 0.8, vol), k * step)
        mix(s, tone(f * 2, length, "sine", 0.003, length * 0.6, vol * 0.25), k * step)
    return s


def crash():
    s = noise_burst(0.7, 7, 0.15, 0.9, 0.3)
    mix(s, tone(70, 0.35, "sine", 0.002, 0.3, 0.7, slide=-0.5))
    mix(s, noise_burst(0.25, 11, 0.05, 0.5, 0.0), 0.05)
    return s


def horn():
    s = silence(0.6)
    for f in (400, 500):
        mix(s, tone(f, 0.6, "square", 0.02, 0.08, 0.18))
    return s


def engine_start():
    s = silence(1.0)
    for k in range(6):
        mix(s, noise_burst(0.08, 20 + k, 0.03, 0.5, 0.6), k * 0.09)
    mix(s, engine_wave(38, 0.5, 0.6), 0.5)
    return s


def level_complete():
    return chime([523.25, 659.25, 783.99, 1046.5], 0.12, 0.5, 0.4)


def engine_wave(freq, seconds, vol):
    """A firing engine: a few harmonics of freq, pulsed at the firing rate; whole cycles so it loops."""
    n = int(round(seconds * RATE))
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        p = 2 * math.pi * freq * t
        v = (math.sin(p) + 0.6 * math.sin(2 * p + 0.3) + 0.35 * math.sin(3 * p + 1.1) + 0.2 * math.sin(5 * p))
        v *= 0.65 + 0.35 * math.sin(p * 0.5) ** 2
        out[i] = v * vol / 2.15
    return out


def water():
    """A soft, loopable rush: low-passed noise faded in and out over the loop, cross-faded with itself."""
    n = 2 * RATE
    a = noise_burst(2.0, 31, 1e9, 1.0, 0.92)
    b = noise_burst(2.0, 47, 1e9, 1.0, 0.92)
    out = [0.0] * n
    for i in range(n):
        w = 0.5 - 0.5 * math.cos(2 * math.pi * i / n)
        out[i] = (a[i] * w + b[(i + n // 2) % n] * (1 - w)) * 2.2
    return out


NOTE = {n: 440 * 2 ** ((k - 9) / 12) for k, n in enumerate("C C# D D# E F F# G G# A A# B".split())}


def note(name, octave):
    return NOTE[name] * 2 ** (octave - 4)


def music(chords, bpm, melody, seed, lead="triangle"):
    """A loop of four bars: bass on each beat, a chord pad, a hi-hat and a kick, and a melody line."""
    beat = 60.0 / bpm
    bars = len(chords)
    s = silence(bars * 4 * beat)
    for b, (root, third, fifth) in enumerate(chords):
        t0 = b * 4 * beat
        for k in range(4):
            mix(s, tone(note(root, 2), beat * 0.9, "triangle", 0.01, 0.1, 0.35), t0 + k * beat)
            mix(s, tone(60, 0.12, "sine", 0.001, 0.1, 0.5, slide=-0.4), t0 + k * beat)
            mix(s, noise_burst(0.05, seed + b * 4 + k, 0.01, 0.12), t0 + (k + 0.5) * beat)
        for f in (note(root, 4), note(third, 4), note(fifth, 4)):
            mix(s, tone(f, 4 * beat * 0.95, "sine", 0.2, 0.4, 0.07), t0)
    for k, m in enumerate(melody):
        if m:
            name, octave = m[:-1], int(m[-1])
            mix(s, tone(note(name, octave), beat * 0.45, lead, 0.01, 0.15, 0.16), k * beat * 0.5)
    return s


def music_menu():
    chords = [("C", "E", "G"), ("A", "C", "E"), ("F", "A", "C"), ("G", "B", "D")]
    mel = ["E5", "", "G5", "E5", "D5", "", "C5", "",
           "C5", "", "E5", "C5", "A4", "", "", "",
           "F5", "", "A5", "F5", "E5", "", "C5", "",
           "D5", "", "B4", "", "G4", "", "", ""]
    return music(chords, 100, mel, 100, "triangle")


def music_level():
    chords = [("A", "C", "E"), ("F", "A", "C"), ("C", "E", "G"), ("G", "B", "D")]
    mel = ["A4", "C5", "E5", "C5", "A4", "", "E5", "",
           "F4", "A4", "C5", "A4", "F4", "", "C5", "",
           "G4", "C5", "E5", "G5", "E5", "", "C5", "",
           "B4", "D5", "G5", "D5", "B4", "", "D5", ""]
    return music(chords, 128, mel, 200, "square")


# The dinosaurs' five sounds, pitched by size: big ones rumble, small ones shriek.
DINO_PITCH = {"brachiosaurus": 0.55, "ouranosaurus": 0.8, "parasaurolophus": 0.9, "styracosaurus": 0.75,
              "carnotaurus": 0.7, "troodon": 1.6, "velociraptor": 1.4, "baryonyx": 0.8}


def dino_voice(kind, pitch, seed):
    if kind == "walk":  # a footfall: a dull thud
        s = silence(0.25)
        mix(s, tone(55 * pitch, 0.2, "sine", 0.002, 0.18, 0.8, slide=-0.4))
        mix(s, noise_burst(0.12, seed, 0.03, 0.35, 0.6))
        return s
    if kind == "attack":  # a snap of the jaws over a short roar
        s = noise_burst(0.45, seed, 0.12, 0.6, 0.5)
        mix(s, tone(140 * pitch, 0.4, "saw", 0.01, 0.2, 0.45, slide=-0.3))
        mix(s, noise_burst(0.05, seed + 1, 0.01, 0.9, 0.0), 0.02)
        return s
    length = {"idle": 0.5, "patrol": 0.7, "chasing": 0.6}[kind]
    base = {"idle": 90, "patrol": 120, "chasing": 160}[kind] * pitch
    s = noise_burst(length, seed, length * 0.6, 0.35, 0.85)
    mix(s, tone(base, length, "saw", 0.05, length * 0.5, 0.4, slide=-0.2 if kind != "chasing" else 0.15))
    mix(s, tone(base * 1.5, length, "triangle", 0.05, length * 0.5, 0.2))
    return s


# The clips, by the names the scenes and prefabs use; (make, loops).
CLIPS = {
    "click": (click, False),
    "back": (back, False),
    "checkpoint": (lambda: chime([880, 1318.5], 0.08, 0.3), False),
    "coin": (lambda: chime([987.8, 1318.5], 0.07, 0.35), False),
    "gift": (lambda: chime([659.25, 830.6, 987.8, 1318.5], 0.07, 0.4), False),
    "crash": (crash, False),
    "horn": (horn, False),
    "engine_start": (engine_start, False),
    "level_complete": (level_complete, False),
    "engine_idle": (lambda: engine_wave(30, 1.0, 0.5), True),
    "engine_low": (lambda: engine_wave(48, 1.0, 0.55), True),
    "engine_mid": (lambda: engine_wave(70, 1.0, 0.55), True),
    "engine_high": (lambda: engine_wave(96, 1.0, 0.5), True),
    "water": (water, True),
    "music_menu": (music_menu, True),
    "music_level": (music_level, True),
}
# ---- off-road play: the vehicle's door, the passengers, the toll barriers and the complete box's stars


def door_open():
    s = noise_burst(0.12, 31, 0.03, 0.5, 0.5)  # the latch
    s += silence(0.28)
    mix(s, tone(220, 0.3, "saw", 0.01, 0.2, 0.12, slide=0.6), 0.08)  # the hinge
    return s


def door_close():
    s = noise_burst(0.3, 37, 0.05, 0.9, 0.7)
    mix(s, tone(80, 0.2, "sine", 0.002, 0.18, 0.6, slide=-0.4))
    return s


def passenger_voice():
    """A short cheerful 'hello' made of two vowel-like glides."""
    s = silence(0.36)
    for at, f, slide in ((0.0, 260, 0.25), (0.17, 330, -0.2)):
        mix(s, tone(f, 0.17, "triangle", 0.01, 0.08, 0.35, slide=slide), at)
        mix(s, tone(f * 3.1, 0.17, "sine", 0.01, 0.08, 0.08, slide=slide), at)
    return s


def toll_gate():
    s = silence(1.0)
    mix(s, noise_burst(0.1, 41, 0.03, 0.6, 0.4))  # the catch lets go
    mix(s, tone(140, 0.9, "square", 0.05, 0.3, 0.06, slide=0.3), 0.05)  # the motor lifts the arm
    mix(s, noise_burst(0.12, 43, 0.03, 0.5, 0.6), 0.86)  # it stops at the top
    return s


CLIPS.update({
    "door_open": (door_open, False),
    "door_close": (door_close, False),
    "passenger_voice": (passenger_voice, False),
    "toll_gate": (toll_gate, False),
    "star": (lambda: chime([1046.5, 1568.0], 0.06, 0.3, 0.4), False),
})


for _n, (_species, _pitch) in enumerate(sorted(DINO_PITCH.items())):
    for _m, _kind in enumerate(("idle", "chasing", "patrol", "attack", "walk")):
        CLIPS["dino_%s_%s" % (_species, _kind)] = ((lambda k, p, sd: lambda: dino_voice(k, p, sd))(
            _kind, _pitch, 900 + 10 * _n + _m), False)


# The city HUD's door and horn buttons: a latch click with a thud, and a two-note car horn.
def car_door():
    s = silence(0.35)
    mix(s, noise_burst(0.05, 31, 0.012, 0.6, 0.2))
    mix(s, tone(95, 0.25, "sine", 0.002, 0.2, 0.8, slide=-0.3), 0.04)
    mix(s, noise_burst(0.2, 37, 0.04, 0.45, 0.7), 0.04)
    return s


def car_horn():
    s = silence(0.7)
    for f in (349.2, 440.0):
        mix(s, tone(f, 0.7, "saw", 0.015, 0.1, 0.16))
        mix(s, tone(f * 2, 0.7, "square", 0.015, 0.1, 0.04))
    return s


CLIPS["car_door"] = (car_door, False)
CLIPS["car_horn"] = (car_horn, False)


# ---- the city's walkers: a pedestrian's cry and a dog's bark when the car runs into them
def walker_voice():
    s = silence(0.45)
    mix(s, tone(420, 0.32, "triangle", 0.02, 0.12, 0.55, slide=0.35), 0.02)
    mix(s, tone(630, 0.28, "sine", 0.02, 0.1, 0.2, slide=0.3), 0.04)
    mix(s, noise_burst(0.08, 1501, 0.03, 0.15, 0.7))
    return s


def dog_bark():
    s = silence(0.5)
    for at in (0.0, 0.22):
        mix(s, tone(520, 0.12, "saw", 0.004, 0.08, 0.5, slide=-0.45), at)
        mix(s, noise_burst(0.1, 1601 + int(at * 100), 0.04, 0.35, 0.5), at)
    return s


CLIPS["walker_voice"] = (walker_voice, False)
CLIPS["dog_bark"] = (dog_bark, False)


# -------- traffic: a duller engine than the player's cars and a two-tone horn, heard from the traffic cars
def traffic_engine():
    """A 1 s loop of a small petrol engine at a steady city pace, with a little rumble."""
    s = engine_wave(42, 1.0, 0.45)
    mix(s, engine_wave(21, 1.0, 0.15))
    return s


def traffic_horn():
    s = silence(0.45)
    for f in (330, 415):
        mix(s, tone(f, 0.4, "square", 0.01, 0.06, 0.15))
    return s


CLIPS.update({"traffic_engine": (traffic_engine, True), "traffic_horn": (traffic_horn, False)})


def pcm16(samples):
    peak = max(1.0, max(abs(v) for v in samples))
    out = bytearray()
    for v in samples:
        out += struct.pack("<h", int(round(v / peak * 30000)))
    return bytes(out)


def wav_bytes(samples):
    """A 16-bit mono WAV file; the header is written by hand so the bytes never depend on the library."""
    data = pcm16(samples)
    return (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16) + b"data" + struct.pack("<I", len(data)) + data)


# ---------------------------------------------------------------- pictures


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


class Picture:
    """RGBA floats, drawn back to front with shapes given as signed distance functions (in pixels)."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def fill(self, sdf, color, box=None):
        x0, y0, x1, y1 = box or getattr(sdf, "box", None) or (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0) - 2), max(0, int(y0) - 2)
        x1, y1 = min(self.w, int(x1) + 3), min(self.h, int(y1) + 3)
        r, g, b, a = color
        for y in range(y0, y1):
            row = y * self.w
            for x in range(x0, x1):
                cov = clamp(0.5 - sdf(x + 0.5, y + 0.5))
                if cov <= 0:
                    continue
                sa = a * cov
                p = self.px[row + x]
                da = p[3]
                oa = sa + da * (1 - sa)
                if oa <= 0:
                    continue
                for c, v in enumerate((r, g, b)):
                    p[c] = (v * sa + p[c] * da * (1 - sa)) / oa
                p[3] = oa

    def fill_rows(self, color_at):
        """A background of a colour per row (a gradient), fully opaque."""
        for y in range(self.h):
            c = color_at(y / (self.h - 1))
            for x in range(self.w):
                self.px[y * self.w + x] = [c[0], c[1], c[2], 1.0]

    def png(self):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                raw += bytes(int(round(clamp(v) * 255)) for v in self.px[y * self.w + x])
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def boxed(f, x0, y0, x1, y1):
    """A shape with the box outside which it is surely empty, so drawing it visits only that box."""
    f.box = (x0, y0, x1, y1)
    return f


def circle(cx, cy, r):
    return boxed(lambda x, y: math.hypot(x - cx, y - cy) - r, cx - r, cy - r, cx + r, cy + r)


def ring(cx, cy, r, width):
    e = r + width / 2
    return boxed(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2, cx - e, cy - e, cx + e, cy + e)


def rrect(x0, y0, x1, y1, radius):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def f(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return boxed(f, x0, y0, x1, y1)


def segment(ax, ay, bx, by, width):
    def f(x, y):
        px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
        t = clamp((px * dx + py * dy) / (dx * dx + dy * dy))
        return math.hypot(px - dx * t, py - dy * t) - width / 2
    e = width / 2
    return boxed(f, min(ax, bx) - e, min(ay, by) - e, max(ax, bx) + e, max(ay, by) + e)


def polyline(points, width):
    segs = [segment(*points[k], *points[k + 1], width) for k in range(len(points) - 1)]
    return boxed(lambda x, y: min(s(x, y) for s in segs), min(s.box[0] for s in segs), min(s.box[1] for s in segs),
                 max(s.box[2] for s in segs), max(s.box[3] for s in segs))


def polygon(points):
    n = len(points)

    def f(x, y):
        d, inside = float("inf"), False
        for k in range(n):
            (ax, ay), (bx, by) = points[k], points[(k + 1) % n]
            dx, dy = bx - ax, by - ay
            t = clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy))
            d = min(d, math.hypot(x - ax - dx * t, y - ay - dy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * dx / dy:
                inside = not inside
        return -d if inside else d
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return boxed(f, min(xs), min(ys), max(xs), max(ys))


def inset(sdf, by):
    return boxed(lambda x, y: sdf(x, y) + by, *sdf.box)


def minus(a, b):
    return boxed(lambda x, y: max(a(x, y), -b(x, y)), *a.box)


def star_points(cx, cy, outer, inner, n=5, turn=-90):
    pts = []
    for k in range(2 * n):
        r = outer if k % 2 == 0 else inner
        a = math.radians(turn + 180.0 * k / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


WHITE = (1, 1, 1, 1)
LIGHT = (0.86, 0.86, 0.86, 1)
MID = (0.62, 0.62, 0.62, 1)
SHADE = (0.42, 0.42, 0.42, 1)
INK = (0.1, 0.1, 0.12, 1)


def shaded(pic, sdf, edge=SHADE, body=WHITE, width=6):
    """A shape with a darker rim, in grey tones: the scene's colour tints it."""
    pic.fill(sdf, edge)
    pic.fill(inset(sdf, width), body)


# Tinted pictures: white and greys, coloured by the image colour the scene gives them.

def star(empty=False):
    p = Picture(128, 128)
    pts = star_points(64, 68, 60, 25)
    if empty:
        p.fill(polygon(pts), MID)
        p.fill(inset(polygon(pts), 7), (0.35, 0.35, 0.35, 1))
    else:
        shaded(p, polygon(pts), SHADE, WHITE, 7)
        p.fill(polygon(star_points(58, 58, 18, 8)), (1, 1, 1, 0.9))
    return p


def coin():
    p = Picture(128, 128)
    shaded(p, circle(64, 64, 58), SHADE, WHITE, 8)
    p.fill(ring(64, 64, 38, 5), MID)
    p.fill(polygon(star_points(64, 66, 24, 10)), MID)
    return p


def lock():
    p = Picture(128, 128)
    p.fill(ring(64, 50, 26, 12), MID)
    p.fill(rrect(20, 50, 108, 120, 12), SHADE)
    p.fill(rrect(26, 56, 102, 114, 8), WHITE)
    p.fill(circle(64, 78, 9), SHADE)
    p.fill(segment(64, 80, 64, 100, 8), SHADE)
    return p


def tick():
    p = Picture(128, 128)
    shaded(p, circle(64, 64, 60), SHADE, WHITE, 6)
    p.fill(polyline([(32, 66), (54, 88), (96, 40)], 16), SHADE)
    return p


def gift():
    p = Picture(128, 128)
    p.fill(rrect(14, 50, 114, 120, 8), SHADE)
    p.fill(rrect(18, 54, 110, 116, 6), WHITE)
    p.fill(rrect(10, 36, 118, 58, 6), MID)
    p.fill(rrect(56, 36, 72, 120, 2), SHADE)
    for side in (-1, 1):
        p.fill(ring(64 + side * 20, 24, 13, 7), SHADE)
    return p


def health():
    p = Picture(128, 128)
    shaded(p, circle(64, 64, 60), SHADE, WHITE, 6)
    p.fill(rrect(52, 24, 76, 104, 4), SHADE)
    p.fill(rrect(24, 52, 104, 76, 4), SHADE)
    return p


def paint_swatch():
    p = Picture(128, 128)
    shaded(p, circle(64, 64, 58), SHADE, WHITE, 7)
    p.fill(circle(48, 46, 12), (1, 1, 1, 0.85))
    return p


def button_face(w=256, h=96, radius=26, rim=SHADE):
    """A raised button: rim, light face, a brighter top half."""
    p = Picture(w, h)
    p.fill(rrect(0, 0, w, h, radius), rim)
    p.fill(rrect(4, 4, w - 4, h - 6, radius - 4), LIGHT)
    p.fill(rrect(6, 6, w - 6, h / 2, radius - 6), WHITE)
    return p


def frame_box(new=False):
    """A level button's frame: a border and a clear middle."""
    p = Picture(128, 128)
    f = rrect(2, 2, 126, 126, 18)
    p.fill(minus(f, rrect(12, 12, 116, 116, 12)), WHITE)
    if new:
        p.fill(minus(rrect(14, 14, 114, 114, 10), rrect(20, 20, 108, 108, 8)), LIGHT)
    return p


def highlight():
    p = Picture(128, 128)
    p.fill(minus(rrect(0, 0, 128, 128, 24), rrect(10, 10, 118, 118, 16)), WHITE)
    return p


def song(playing):
    p = Picture(128, 128)
    shaded(p, circle(64, 64, 60), SHADE, WHITE, 6)
    if playing:  # the pause look
        p.fill(rrect(40, 36, 58, 92, 3), SHADE)
        p.fill(rrect(70, 36, 88, 92, 3), SHADE)
    else:
        p.fill(polygon([(48, 34), (96, 64), (48, 94)]), SHADE)
    return p


def job_done(k):
    """A ribbon badge with one to three dots."""
    p = Picture(256, 64)
    p.fill(polygon([(0, 8), (30, 32), (0, 56), (40, 56), (40, 8)]), MID)
    p.fill(polygon([(256, 8), (226, 32), (256, 56), (216, 56), (216, 8)]), MID)
    p.fill(rrect(24, 2, 232, 62, 10), SHADE)
    p.fill(rrect(28, 6, 228, 58, 8), WHITE)
    for i in range(k + 1):
        p.fill(circle(128 + (i - k / 2) * 36, 32, 10), SHADE)
    return p


def target_icon():
    p = Picture(128, 128)
    p.fill(circle(64, 64, 60), SHADE)
    p.fill(circle(64, 64, 48), WHITE)
    p.fill(circle(64, 64, 32), SHADE)
    p.fill(circle(64, 64, 16), WHITE)
    return p


def dino_icon(hunter):
    """A dinosaur's mark on the minimap: a green grazer, or a red hunter with teeth."""
    p = Picture(128, 128)
    body = (0.85, 0.2, 0.15, 1) if hunter else (0.25, 0.65, 0.3, 1)
    p.fill(circle(64, 64, 58), (0.1, 0.1, 0.1, 0.75))
    p.fill(polygon([(22, 84), (50, 56), (80, 52), (92, 34), (110, 34), (112, 48), (96, 54), (92, 80), (60, 92)]), body)
    p.fill(segment(48, 84, 44, 106, 9), body)
    p.fill(segment(76, 84, 80, 106, 9), body)
    if hunter:
        for x in (98, 104, 110):
            p.fill(polygon([(x - 3, 48), (x + 3, 48), (x, 56)]), WHITE)
    return p


def player_car_icon():
    """The player's mark on the minimap: an arrow pointing the way the car faces (up at heading 0)."""
    p = Picture(128, 128)
    tip = [(64, 8), (112, 116), (64, 90), (16, 116)]
    p.fill(polygon(tip), SHADE)
    p.fill(inset(polygon(tip), 10), WHITE)
    return p


def flag_icon():
    p = Picture(128, 128)
    p.fill(segment(30, 14, 30, 118, 10), SHADE)
    p.fill(polygon([(34, 16), (110, 36), (34, 62)]), WHITE)
    return p


def arrow(left):
    p = Picture(128, 128)
    shaded(p, circle(64, 64, 60), SHADE, WHITE, 6)
    pts = [(80, 30), (40, 64), (80, 98)] if left else [(48, 30), (88, 64), (48, 98)]
    p.fill(polyline(pts, 16), SHADE)
    return p


def pedal():
    p = Picture(128, 128)
    p.fill(rrect(8, 4, 120, 124, 18), SHADE)
    p.fill(rrect(14, 10, 114, 118, 14), LIGHT)
    for y in (20, 34, 86, 100):  # ridges above and below the label
        p.fill(rrect(26, y, 102, y + 8, 4), MID)
    return p


def steering_wheel():
    p = Picture(256, 256)
    p.fill(ring(128, 128, 108, 28), SHADE)
    p.fill(ring(128, 128, 108, 14), WHITE)
    p.fill(circle(128, 128, 30), SHADE)
    for a in (90, 210, 330):
        r = math.radians(a)
        p.fill(segment(128, 128, 128 + 100 * math.cos(r), 128 + 100 * math.sin(r), 24), SHADE)
    p.fill(circle(128, 128, 18), LIGHT)
    return p


# Full-colour pictures: the scene shows them in white.

ORANGE = (0.98, 0.55, 0.12, 1)
NAVY = (0.1, 0.17, 0.34, 1)
SKY = (0.35, 0.6, 0.9, 1)


def tab(selected):
    p = Picture(240, 80)
    if selected:
        p.fill(rrect(0, 0, 240, 80, 18), (0.75, 0.35, 0.02, 1))
        p.fill(rrect(4, 4, 236, 74, 14), ORANGE)
        p.fill(rrect(8, 8, 232, 40, 10), (1, 0.7, 0.35, 1))
    else:
        p.fill(rrect(0, 0, 240, 80, 18), (0.45, 0.5, 0.6, 1))
        p.fill(rrect(4, 4, 236, 74, 14), NAVY)
    return p


def choice(selected):
    """A settings option: the chosen one is bright with a tick, the other dim."""
    p = Picture(256, 96)
    if selected:
        p.fill(rrect(0, 0, 256, 96, 24), (0.1, 0.5, 0.15, 1))
        p.fill(rrect(5, 5, 251, 89, 20), (0.2, 0.72, 0.28, 1))
        p.fill(rrect(8, 8, 248, 46, 16), (0.38, 0.82, 0.44, 1))
        p.fill(polyline([(212, 50), (224, 62), (244, 36)], 8), WHITE)
    else:
        p.fill(rrect(0, 0, 256, 96, 24), (0.32, 0.34, 0.4, 1))
        p.fill(rrect(5, 5, 251, 89, 20), (0.16, 0.18, 0.24, 1))
    return p


def upgrade_dull():
    p = Picture(256, 96)
    p.fill(rrect(0, 0, 256, 96, 26), (0.3, 0.3, 0.32, 1))
    p.fill(rrect(4, 4, 252, 90, 22), (0.45, 0.45, 0.47, 1))
    return p


def tile_base(p, top, bottom):
    w, h = p.w, p.h
    p.fill_rows(lambda t: tuple(top[i] * (1 - t) + bottom[i] * t for i in range(3)))
    outline = rrect(0, 0, w, h, 28)
    for y in range(h):  # round the corners off
        for x in range(w):
            p.px[y * w + x][3] = clamp(0.5 - outline(x + 0.5, y + 0.5))
    p.fill(minus(outline, rrect(6, 6, w - 6, h - 6, 22)), (0.05, 0.07, 0.14, 1))


def tile_label_band(p):
    """A dark strip along the tile's foot, where the scene writes the mode's name."""
    p.fill(rrect(6, p.h - 86, p.w - 6, p.h - 6, 22), (0.03, 0.04, 0.1, 0.72))


def car_side(p, x, y, s, body):
    """A small side view of a car, x,y its lower left, s its length."""
    p.fill(rrect(x, y - s * 0.3, x + s, y - s * 0.08, s * 0.07), body)
    p.fill(polygon([(x + s * 0.22, y - s * 0.28), (x + s * 0.35, y - s * 0.48), (x + s * 0.68, y - s * 0.48),
                    (x + s * 0.82, y - s * 0.28)]), body)
    p.fill(polygon([(x + s * 0.3, y - s * 0.29), (x + s * 0.39, y - s * 0.43), (x + s * 0.5, y - s * 0.43),
                    (x + s * 0.5, y - s * 0.29)]), (0.75, 0.9, 1, 1))
    p.fill(polygon([(x + s * 0.54, y - s * 0.29), (x + s * 0.54, y - s * 0.43), (x + s * 0.66, y - s * 0.43),
                    (x + s * 0.75, y - s * 0.29)]), (0.75, 0.9, 1, 1))
    for wx in (0.22, 0.78):
        p.fill(circle(x + s * wx, y - s * 0.08, s * 0.11), INK)
        p.fill(circle(x + s * wx, y - s * 0.08, s * 0.05), (0.7, 0.7, 0.72, 1))


def mode_career():
    p = Picture(320, 320)
    tile_base(p, (0.2, 0.45, 0.9), (0.08, 0.18, 0.45))
    p.fill(polygon([(96, 60), (224, 60), (212, 140), (108, 140)]), (1, 0.8, 0.2, 1))
    p.fill(ring(90, 90, 26, 12), (1, 0.8, 0.2, 1), (54, 54, 126, 126))
    p.fill(ring(230, 90, 26, 12), (1, 0.8, 0.2, 1), (194, 54, 266, 126))
    p.fill(polygon([(112, 56), (208, 56), (196, 140), (124, 140)]), (1, 0.85, 0.3, 1))
    p.fill(rrect(148, 136, 172, 176, 4), (0.9, 0.65, 0.1, 1))
    p.fill(rrect(116, 172, 204, 196, 6), (0.9, 0.65, 0.1, 1))
    p.fill(polygon(star_points(160, 96, 24, 10)), WHITE)
    car_side(p, 196, 224, 90, (0.9, 0.15, 0.12, 1))
    tile_label_band(p)
    return p


def mode_free():
    p = Picture(320, 320)
    tile_base(p, (0.2, 0.7, 0.45), (0.05, 0.3, 0.2))
    p.fill(ring(160, 125, 85, 22), (0.15, 0.15, 0.17, 1))
    p.fill(circle(160, 125, 24), (0.15, 0.15, 0.17, 1))
    for a in (90, 210, 330):
        r = math.radians(a)
        p.fill(segment(160, 125, 160 + 75 * math.cos(r), 125 + 75 * math.sin(r), 18), (0.15, 0.15, 0.17, 1))
    p.fill(ring(160, 125, 85, 8), (0.4, 0.4, 0.44, 1))
    tile_label_band(p)
    return p


def mode_random():
    p = Picture(320, 320)
    tile_base(p, (0.75, 0.35, 0.85), (0.3, 0.1, 0.4))
    for cx, cy, dots in ((118, 95, (0, 4, 8)), (208, 160, (0, 2, 4, 6, 8))):
        p.fill(rrect(cx - 62, cy - 62, cx + 62, cy + 62, 18), (0.2, 0.1, 0.25, 1))
        p.fill(rrect(cx - 56, cy - 56, cx + 56, cy + 56, 14), WHITE)
        for d in dots:
            p.fill(circle(cx + (d % 3 - 1) * 32, cy + (d // 3 - 1) * 32, 11), (0.2, 0.1, 0.25, 1))
    tile_label_band(p)
    return p


def mode_dino():
    p = Picture(320, 320)
    tile_base(p, (0.95, 0.6, 0.2), (0.55, 0.25, 0.05))
    green = (0.2, 0.55, 0.25, 1)

    def at(pts, dy=-62):
        return [(x, y + dy) for x, y in pts]
    p.fill(polygon(at([(40, 230), (120, 170), (200, 160), (230, 120), (250, 80), (290, 80), (300, 110), (260, 120),
                       (250, 170), (230, 220), (200, 240), (120, 240)])), green)
    p.fill(segment(130, 168, 120, 228, 26), green)
    p.fill(segment(190, 168, 200, 228, 26), green)
    p.fill(segment(235, 98, 255, 123, 12), green)
    p.fill(circle(270, 33, 7), WHITE)
    for k in range(5):
        x = 120 + k * 24
        p.fill(polygon(at([(x, 172 - k * 2), (x + 12, 146 - k * 3), (x + 24, 170 - k * 3)])), (0.1, 0.35, 0.12, 1))
    tile_label_band(p)
    return p


def exit_picture(k):
    """Five small postcards of the city game for the exit dialog."""
    w, h = 480, 270
    p = Picture(w, h)
    skies = [((0.4, 0.65, 0.95), (0.8, 0.9, 1.0)), ((0.95, 0.55, 0.3), (1.0, 0.85, 0.55)),
             ((0.05, 0.08, 0.25), (0.2, 0.2, 0.45)), ((0.45, 0.75, 0.95), (0.9, 0.95, 1.0)),
             ((0.55, 0.35, 0.75), (0.95, 0.6, 0.6))]
    top, bottom = skies[k]
    p.fill_rows(lambda t: tuple(top[i] * (1 - t) + bottom[i] * t for i in range(3)))
    if k == 2:
        for sx, sy in ((60, 40), (140, 70), (300, 30), (420, 60), (380, 110), (200, 25)):
            p.fill(circle(sx, sy, 3), WHITE)
        p.fill(circle(400, 60, 26), (0.95, 0.95, 0.85, 1))
    elif k == 1:
        p.fill(circle(240, 170, 60), (1, 0.9, 0.5, 1))
    else:
        p.fill(circle(90 + 60 * k, 60, 30), (1, 0.95, 0.6, 1))
    rnd = Noise(500 + k)
    x = 0
    while x < w:
        bw, bh = 40 + int((rnd() + 1) * 25), 60 + int((rnd() + 1) * 55)
        shade_ = 0.25 + (rnd() + 1) * 0.1 if k != 2 else 0.12
        p.fill(rrect(x, 200 - bh, x + bw - 4, 201, 2), (shade_, shade_ + 0.03, shade_ + 0.08, 1),
               (x, 200 - bh, x + bw, 201))
        for wy in range(200 - bh + 10, 190, 22):
            for wx in range(x + 8, x + bw - 14, 16):
                lit = (1, 0.9, 0.5, 1) if k == 2 else (0.7, 0.85, 0.95, 1)
                p.fill(rrect(wx, wy, wx + 8, wy + 10, 1), lit, (wx, wy, wx + 8, wy + 10))
        x += bw
    p.fill(rrect(0, 200, w, h, 0), (0.3, 0.55, 0.25, 1), (0, 200, w, h))
    p.fill(rrect(0, 215, w, 262, 0), (0.22, 0.22, 0.24, 1), (0, 215, w, 262))
    for dx in range(10, w, 60):
        p.fill(rrect(dx, 236, dx + 30, 241, 1), (1, 1, 1, 1), (dx, 236, dx + 30, 241))
    colours = [(0.85, 0.15, 0.12, 1), (0.15, 0.35, 0.85, 1), (0.95, 0.75, 0.1, 1), (0.2, 0.7, 0.3, 1),
               (0.9, 0.45, 0.65, 1)]
    car_side(p, 120 + 50 * k, 252, 150, colours[k])
    return p


# The sprites, by the names the scenes use.
SPRITES = {
    "Star": lambda: star(False),
    "StarEmpty": lambda: star(True),
    "Coin": coin,
    "Lock": lock,
    "Tick": tick,
    "Gift": gift,
    "Health": health,
    "Paint": paint_swatch,
    "Button": button_face,
    "LevelButton": lambda: button_face(256, 96, 26),
    "LevelButtonParking": lambda: button_face(256, 96, 48, (0.2, 0.2, 0.2, 1)),
    "UpgradeButton": lambda: button_face(256, 96, 26),
    "UpgradeButtonDull": upgrade_dull,
    "LevelFrame": lambda: frame_box(False),
    "LevelFrameNew": lambda: frame_box(True),
    "ModeHighlight": highlight,
    "ModeCareer": mode_career,
    "ModeFreeMode": mode_free,
    "ModeRandom": mode_random,
    "ModeDino": mode_dino,
    "TabWhite": lambda: tab(False),
    "TabOrange": lambda: tab(True),
    "ChoiceOn": lambda: choice(True),
    "ChoiceOff": lambda: choice(False),
    "Pedal": pedal,
    "SteeringWheel": steering_wheel,
    "ArrowLeft": lambda: arrow(True),
    "ArrowRight": lambda: arrow(False),
    "SongPlay": lambda: song(False),
    "SongPause": lambda: song(True),
    "Target": target_icon,
    "Dino": lambda: dino_icon(False),
    "DinoHunter": lambda: dino_icon(True),
    "PlayerCar": player_car_icon,
    "CheckPoint": flag_icon,
    "JobDone0": lambda: job_done(0),
    "JobDone1": lambda: job_done(1),
    "JobDone2": lambda: job_done(2),
}
# The off-road scenes' names for the same pictures, and the pause box's switch looks.
SPRITES.update({
    "star_yellow": lambda: star(False), "star_dark": lambda: star(True), "lock": lock, "done": tick,
    "next": lambda: arrow(False),
    "button_select": lambda: choice(True), "button_unselect": lambda: choice(False),
    "steering_select": lambda: choice(True), "steering_unselect": lambda: choice(False),
    "on": lambda: choice(True), "off": lambda: choice(False),
})
for _k in range(5):
    SPRITES["ExitPicture%d" % _k] = (lambda k: lambda: exit_picture(k))(_k)
# The classic menu's exit dialog draws its picture by number: "1e" to "5e".
for _k in range(5):
    SPRITES["%de" % (_k + 1)] = (lambda k: lambda: exit_picture(k))(_k)
# The side view of every vehicle and the picture and minimap mark of every dinosaur species (tools/side_views.py).
import side_views  # noqa: E402
SPRITES.update(side_views.sprites(sys.modules[__name__]))


# ---------------------------------------------------------------- names the scenes use

# Component fields that hold a sprite name, and those that hold a clip name (or a list of them).
SPRITE_FIELDS = {"sprite", "Icon", "modeSP", "play", "pause", "white", "orange", "dull_button", "exitSp"}
CLIP_FIELDS = {"clip", "crashClips", "clips", "BtnSound", "BackSound", "EngineSound", "LevComptSound", "HornSound",
               "CheckPointSound", "idleSound", "chasingSound", "patrolSound", "attackSound", "walkSound"}


# ---------------------------------------------------------------- the music panel's built-in songs
# Four short loops (about 5 s each, under 1 MB together), named by the titles the panel shows.

def song_loop(chords, bpm, melody, seed, lead):
    return music(chords, bpm, melody, seed, lead)


SONGS = {
    "Sunny Drive": lambda: song_loop([("C", "E", "G"), ("G", "B", "D"), ("A", "C", "E"), ("F", "A", "C")], 176,
                                     ["E5", "G5", "C6", "G5", "D5", "G5", "B5", "G5",
                                      "C5", "E5", "A5", "E5", "C5", "F5", "A5", "C6",
                                      "E5", "", "G5", "", "D5", "", "B4", "",
                                      "C5", "", "E5", "", "F5", "", "", ""], 300, "triangle"),
    "Night Ride": lambda: song_loop([("D", "F", "A"), ("A#", "D", "F")], 90,
                                    ["D5", "", "F5", "A5", "", "F5", "E5", "",
                                     "D5", "", "A#4", "D5", "F5", "", "", ""], 310, "sine"),
    "Hill Climb": lambda: song_loop([("E", "G#", "B"), ("A", "C#", "E"), ("B", "D#", "F#"), ("E", "G#", "B")], 180,
                                    ["B4", "E5", "G#5", "B5", "A5", "E5", "C#5", "E5",
                                     "F#5", "D#5", "B4", "D#5", "E5", "G#5", "B5", "",
                                     "B4", "", "E5", "", "C#5", "", "A4", "",
                                     "D#5", "", "F#5", "", "E5", "", "", ""], 320, "square"),
    "City Lights": lambda: song_loop([("F", "A", "C"), ("G", "A#", "D")], 96,
                                     ["C5", "F5", "A5", "", "G5", "F5", "", "C5",
                                      "D5", "G5", "A#5", "", "A5", "G5", "D5", ""], 330, "triangle"),
}
for _name, _make in SONGS.items():
    CLIPS[_name] = (_make, True)
CLIP_FIELDS = CLIP_FIELDS | {"songs1"}
SPRITE_FIELDS = SPRITE_FIELDS | {"selectedGreen", "UnselectedGrey", "pauseimg"}


def song_row(color):
    p = Picture(256, 96)
    p.fill(rrect(0, 0, 256, 96, 20), color)
    return p


SPRITES.update({
    "SongRowGreen": lambda: song_row((0.25, 0.7, 0.35, 1)),
    "SongRowGrey": lambda: song_row((0.45, 0.45, 0.5, 1)),
})


def names_used(assets):
    """(sprite names, clip names) that the scenes and prefabs name, each with where it is used."""
    sprites, clips = {}, {}

    def walk(node, where):
        if isinstance(node, dict):
            if node.get("type") == "ChosenVehiclePicture":  # every picture its stored choice can name
                for n in range(node.get("first", 0), node.get("last", 0) + 1):
                    sprites.setdefault(node.get("pattern", "").replace("{N}", str(n)), "%s ChosenVehiclePicture" % where)
            if "type" in node:
                for k, v in node.items():
                    for field, into in ((SPRITE_FIELDS, sprites), (CLIP_FIELDS, clips)):
                        if k in field:
                            for name in (v if isinstance(v, list) else [v]):
                                if isinstance(name, str) and name:
                                    into.setdefault(name, "%s %s.%s" % (where, node["type"], k))
            here = where + "/" + str(node.get("name")) if "name" in node else where
            for v in node.values():
                walk(v, here)
        elif isinstance(node, list):
            for v in node:
                walk(v, where)

    for folder in ("scenes", "prefabs"):
        d = os.path.join(assets, folder)
        for f in sorted(os.listdir(d)) if os.path.isdir(d) else []:
            if f.endswith(".json") and f != "build.json":
                try:
                    with open(os.path.join(d, f), encoding="utf-8") as fh:
                        walk(json.load(fh), folder + "/" + f + ":")
                except (OSError, ValueError) as e:
                    sprites.setdefault("", "%s/%s: %s" % (folder, f, e))
    return sprites, clips


# ---------------------------------------------------------------- writing and checking


def png_pixels(data):
    """The raw scanlines of a PNG this tool wrote (filter 0 on every row), or None."""
    try:
        pos, idat = 8, b""
        while pos < len(data):
            n = struct.unpack(">I", data[pos:pos + 4])[0]
            kind = data[pos + 4:pos + 8]
            if kind == b"IDAT":
                idat += data[pos + 8:pos + 8 + n]
            elif kind == b"IHDR":
                head = data[pos + 8:pos + 8 + n]
            pos += 12 + n
        return head, zlib.decompress(idat)
    except (struct.error, zlib.error, UnboundLocalError):
        return None


def same_wav(a, b):
    """Byte-equal headers and samples within one step, so a last-bit difference of libm passes."""
    if len(a) != len(b) or a[:44] != b[:44]:
        return False
    n = (len(a) - 44) // 2
    sa, sb = struct.unpack("<%dh" % n, a[44:]), struct.unpack("<%dh" % n, b[44:])
    return all(abs(x - y) <= 1 for x, y in zip(sa, sb))


def build(only=None):
    """{relative path: bytes} of every generated file."""
    files, lengths = {}, {}
    for name, (make, _) in CLIPS.items():
        if only and name not in only:
            continue
        samples = make()
        files["audio/%s.wav" % name] = wav_bytes(samples)
        lengths[name] = round(len(samples) / RATE, 4)
    if not only:
        files["audio/clips.json"] = (json.dumps(lengths, indent=1, sort_keys=True) + "\n").encode()
    for name, make in SPRITES.items():
        if only and name not in only:
            continue
        files["sprites/%s.png" % name] = make().png()
    return files


def check(assets, files):
    problems = []
    for rel, want in sorted(files.items()):
        path = os.path.join(assets, rel)
        try:
            with open(path, "rb") as f:
                have = f.read()
        except OSError:
            problems.append("%s is missing (run tools/gen_assets.py)" % rel)
            continue
        if rel.endswith(".png"):
            ok = png_pixels(have) == png_pixels(want)
        elif rel.endswith(".wav"):
            ok = same_wav(have, want)
        else:
            ok = have == want
        if not ok:
            problems.append("%s is not what tools/gen_assets.py makes (run it again)" % rel)
    for folder, ext in (("audio", (".wav", ".json")), ("sprites", (".png",))):
        d = os.path.join(assets, folder)
        for f in sorted(os.listdir(d)) if os.path.isdir(d) else []:
            if f.endswith(ext) and folder + "/" + f not in files:
                problems.append("%s/%s is not made by tools/gen_assets.py" % (folder, f))
    total = sum(os.path.getsize(os.path.join(assets, "audio", f)) for f in os.listdir(os.path.join(assets, "audio"))) \
        if os.path.isdir(os.path.join(assets, "audio")) else 0
    if total >= AUDIO_BUDGET:
        problems.append("assets/audio holds %d bytes, over its %d" % (total, AUDIO_BUDGET))
    sprites, clips = names_used(assets)
    for name, where in sorted(sprites.items()):
        if not name:
            problems.append(where)
        elif name not in SPRITES:
            problems.append("%s names sprite '%s', which tools/gen_assets.py does not make" % (where, name))
    for name, where in sorted(clips.items()):
        if name not in CLIPS:
            problems.append("%s names clip '%s', which tools/gen_assets.py does not make" % (where, name))
    return problems, total


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", default=ASSETS, help="assets folder to write into")
    ap.add_argument("--check", action="store_true", help="only check the written files and the names in use")
    args = ap.parse_args()
    files = build()
    if not args.check:
        for folder in ("audio", "sprites"):
            os.makedirs(os.path.join(args.assets, folder), exist_ok=True)
        for rel, data in files.items():
            with open(os.path.join(args.assets, rel), "wb") as f:
                f.write(data)
    problems, total = check(args.assets, files)
    for p in problems:
        print("error:", p, file=sys.stderr)
    if not problems:
        print("%d clips (%d bytes), %d sprites, every name in use resolves" % (len(CLIPS), total, len(SPRITES)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
