#!/usr/bin/env python3
"""Looks for level geometry a player would trip over: solid boxes that sink into each other and
solid boxes that float with nothing under them.

    scripts/check-level.py [--allow GLOB]... data/levels/level2.json [...]
    scripts/check-level.py --shipped      (every playable level of data/build.json)

Reads the level files and, of a prefab instance, the prefab's root object as the instance places
and overrides it (the prefab's children are checked where the prefab is made). A box is a BoxCollider that is not a trigger, sized by its object's scale and
the collider's size; rotations about the vertical axis are handled, others are skipped. Boxes
touching face to face are fine; an overlap deeper than 2 cm on every axis is reported, as is a box
whose bottom is above the ground (y = 0) with neither a box beneath it nor one beside it that
reaches as high and as low (the wall a lintel is set into). Exits 1 when
it finds something. --allow skips the overlaps of boxes whose path matches the pattern (joints
meant to cross, such as fence rails through their posts: --allow '*/Rail*'). --shipped checks
the levels the game ships (the build list's scenes after the two menus), fence rails allowed.
"""
import fnmatch, json, math, os, sys

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")

EPS = 0.02


def prefab_root(o):
    """The root object of the prefab instance `o` as the instance places and overrides it, without
    its children (a prefab whose root is itself an instance is followed to its own prefab)."""
    with open(os.path.join(DATA, o["prefab"])) as f:
        root = json.load(f)["root"]
    if "prefab" in root:
        root = prefab_root(root)
    root = dict(root)
    root.pop("children", None)
    root["components"] = [dict(c, fields=dict(c.get("fields", {}))) for c in root.get("components", [])]
    for gone in o.get("removeComponents", []):
        where, _, kind = gone.partition(":")
        if where == ".":
            for i, c in enumerate(root["components"]):
                if c["type"] == kind:
                    del root["components"][i]
                    break
    for k, v in o.items():
        if k not in ("prefab", "overrides", "removeComponents", "components", "children"):
            root[k] = v
    root["components"] += o.get("components", [])
    for key, fields in o.get("overrides", {}).items():
        where, _, kind = key.partition(":")
        if where != ".":
            continue
        if not kind:
            root.update(fields)
            continue
        for c in root["components"]:
            if c["type"] == kind:
                c["fields"].update(fields)
                break
    return root


def boxes(objs, path=""):
    for o in objs:
        if "prefab" in o:
            o = prefab_root(o)
        p = path + "/" + o.get("name", "?")
        rot = o.get("rotation", [0, 0, 0])
        for c in o.get("components", []):
            f = c.get("fields", {})
            if c["type"] == "BoxCollider" and not f.get("isTrigger"):
                s = o.get("scale", [1, 1, 1])
                size = f.get("size", [1, 1, 1])
                ext = [abs(s[i] * size[i]) for i in range(3)]
                tilted = abs(rot[0]) > 1e-6 or abs(rot[2]) > 1e-6
                yield {"path": p, "pos": o.get("position", [0, 0, 0]), "ext": ext, "yaw": rot[1], "tilted": tilted}
        yield from boxes(o.get("children", []), p)


def corners2d(b, grow=0.0):
    a = math.radians(b["yaw"])
    ca, sa = math.cos(a), math.sin(a)
    hx, hz = b["ext"][0] / 2 + grow, b["ext"][2] / 2 + grow
    x, z = b["pos"][0], b["pos"][2]
    # local x turns to (cos, -sin), local z to (sin, cos): a yaw clockwise seen from above
    return [(x + lx * ca + lz * sa, z - lx * sa + lz * ca) for lx, lz in ((-hx, -hz), (hx, -hz), (hx, hz), (-hx, hz))]


def overlap2d(a, b, grow=0.0):
    """Depth of the overlap of two boxes seen from above (separating axis test), 0 when apart;
    `grow` widens the first box, so that boxes touching side by side overlap."""
    pa, pb = corners2d(a, grow), corners2d(b)
    depth = float("inf")
    for poly in (pa, pb):
        for i in range(4):
            ex, ez = poly[(i + 1) % 4][0] - poly[i][0], poly[(i + 1) % 4][1] - poly[i][1]
            n = math.hypot(ex, ez)
            ax = (-ez / n, ex / n)
            ra = [ax[0] * x + ax[1] * z for x, z in pa]
            rb = [ax[0] * x + ax[1] * z for x, z in pb]
            d = min(max(ra), max(rb)) - max(min(ra), min(rb))
            if d <= 0:
                return 0.0
            depth = min(depth, d)
    return depth


def yrange(b):
    return b["pos"][1] - b["ext"][1] / 2, b["pos"][1] + b["ext"][1] / 2


def check(file, allow=()):
    level = json.load(open(file))
    bs = [b for b in boxes(level["objects"]) if not b["tilted"]]
    # the ground slab lies below y = 0 and everything stands on it
    ground = [b for b in bs if yrange(b)[1] <= EPS]
    solid = [b for b in bs if yrange(b)[1] > EPS]
    problems = []
    for i, a in enumerate(solid):
        for b in solid[i + 1:]:
            if a["path"] == b["path"]:
                continue  # the parts of one compound body (a car's) may cross
            (a0, a1), (b0, b1) = yrange(a), yrange(b)
            dy = min(a1, b1) - max(a0, b0)
            allowed = any(fnmatch.fnmatch(a["path"], g) or fnmatch.fnmatch(b["path"], g) for g in allow)
            if dy > EPS and not allowed and overlap2d(a, b) > EPS:
                problems.append(f"{file}: {a['path']} and {b['path']} sink into each other")
    for a in solid:
        bottom = yrange(a)[0]
        if bottom <= EPS:
            continue
        below = [b for b in solid if b is not a and abs(yrange(b)[1] - bottom) <= EPS and overlap2d(a, b) > EPS]
        # a lintel is held by the walls beside it
        (a0, a1) = yrange(a)
        beside = [b for b in solid if b is not a and yrange(b)[0] <= a0 + EPS and yrange(b)[1] >= a1 - EPS
                  and overlap2d(a, b, grow=EPS) > 0]
        if not below and not beside:
            problems.append(f"{file}: {a['path']} floats at y = {bottom:.2f} with nothing under it")
    if not ground:
        problems.append(f"{file}: no ground slab under y = 0")
    return problems


def shipped_levels():
    # index 0 is the main menu and 1 the level selection; every scene after them is played
    scenes = json.load(open(os.path.join(DATA, "build.json")))["scenes"]
    return [os.path.relpath(os.path.join(DATA, s["file"])) for s in scenes[2:]]


if __name__ == "__main__":
    args, allow = sys.argv[1:], []
    if args == ["--shipped"]:
        args, allow = shipped_levels(), ["*/Rail*"]
    while len(args) >= 2 and args[0] == "--allow":
        allow.append(args[1])
        args = args[2:]
    if not args:
        print(__doc__.strip())
        sys.exit(2)
    found = []
    for f in args:
        found += check(f, allow)
    for p in found:
        print(p)
    print(f"{len(found)} problem(s)")
    sys.exit(1 if found else 0)
