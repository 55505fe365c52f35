#!/usr/bin/env python3
"""Prints the path of every object a scene file builds, one a line, in scene order: the names from the
scene root joined by "/", as runner scripts name objects (tap, expect-active, expect-text, ...).
Prefab instances are opened from assets/prefabs/, so the objects inside them are listed too. Objects the
game makes while it runs (spawned cars, walkers, creatures) are not in the file and not listed.

usage: tools/scene_paths.py SCENE [--assets DIR]     (SCENE is a name from assets/scenes/, e.g. Play2 or "level all")
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def walk(objects, prefix, prefabs_dir, out, opening=()):
    for o in objects:
        children = []
        name = o.get("name")
        if "prefab" in o:
            prefab = o["prefab"]
            if prefab in opening:
                sys.exit(f"scene_paths: prefab '{prefab}' contains itself")
            root = load(os.path.join(prefabs_dir, prefab + ".json"))["objects"][0]
            name = name if name is not None else root.get("name", "")
            children = [(root.get("children", []), opening + (prefab,))]
        path = f"{prefix}/{name}" if prefix else name
        out.append(path)
        children.append((o.get("children", []), opening))
        for kids, chain in children:
            walk(kids, path, prefabs_dir, out, chain)


def main():
    ap = argparse.ArgumentParser(description="Print every object path of a scene.")
    ap.add_argument("scene", help="scene name, as in assets/scenes/build.json")
    ap.add_argument("--assets", default=os.path.join(HERE, "..", "assets"), help="assets folder (default: the repository's)")
    args = ap.parse_args()
    path = os.path.join(args.assets, "scenes", args.scene + ".json")
    if not os.path.isfile(path):
        sys.exit(f"scene_paths: no scene '{args.scene}' ({path})")
    out = []
    walk(load(path)["objects"], "", os.path.join(args.assets, "prefabs"), out)
    print("\n".join(out))


if __name__ == "__main__":
    main()
