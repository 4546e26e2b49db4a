#!/usr/bin/env python3
"""Lists the solid pieces of a level file that interpenetrate, and the ones floating in the air.

Reads data/levels/NAME.json (or a path), places every object with a collider (boxes with their
yaw, tree trunks and other capsules as upright boxes) and prints each pair whose boxes overlap
by more than 2 cm on every axis, then every solid piece whose bottom is above the ground with
nothing under it, beside it at both ends or through it. Pieces of one group (a building's walls, a bridge's rails and pillars) may
touch and overlap each other; pass --all to list those too. Prefab instances are skipped: they
are checked where they are made. Exit status 1 when something is listed.

    scripts/check-overlaps.py level5
"""
import json, math, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))


def pieces(objs, parent=(0.0, 0.0, 0.0), group=None, out=None):
    out = [] if out is None else out
    for o in objs:
        if "prefab" in o:
            continue
        p = o.get("position", [0, 0, 0])
        pos = (parent[0] + p[0], parent[1] + p[1], parent[2] + p[2])
        scale = o.get("scale", [1, 1, 1])
        yaw = math.radians(o.get("rotation", [0, 0, 0])[1])
        name = (group + "/" if group else "") + o.get("name", "?")
        for c in o.get("components", []):
            f = c.get("fields", {})
            if c["type"] == "BoxCollider" and not f.get("isTrigger"):
                size = [s * k for s, k in zip(f.get("size", [1, 1, 1]), scale)]
                centre = [a + b for a, b in zip(pos, f.get("center", [0, 0, 0]))]
            elif c["type"] == "CapsuleCollider" and not f.get("isTrigger"):
                size = [scale[0], 2 * scale[1], scale[2]]
                centre = list(pos)
            else:
                continue
            # the box's extent on the world axes after its yaw
            hx = abs(math.cos(yaw)) * size[0] / 2 + abs(math.sin(yaw)) * size[2] / 2
            hz = abs(math.sin(yaw)) * size[0] / 2 + abs(math.cos(yaw)) * size[2] / 2
            out.append({"name": name, "group": group or name, "min": (centre[0] - hx, centre[1] - size[1] / 2, centre[2] - hz),
                        "max": (centre[0] + hx, centre[1] + size[1] / 2, centre[2] + hz)})
        kids = o.get("children", [])
        if kids:
            pieces(kids, pos, group or o.get("name", "?"), out)
    return out


def overlap(a, b):
    return min(min(a["max"][i], b["max"][i]) - max(a["min"][i], b["min"][i]) for i in range(3))


def main(argv):
    args = [a for a in argv if not a.startswith("--")]
    path = args[0] if args[0].endswith(".json") else os.path.join(HERE, "..", "data", "levels", args[0] + ".json")
    level = json.load(open(path))
    ps = pieces(level["objects"])
    bad = 0
    for i, a in enumerate(ps):
        for b in ps[i + 1:]:
            if a["group"] == b["group"] and "--all" not in argv:
                continue
            if a["max"][1] <= 0.01 or b["max"][1] <= 0.01:
                continue  # the ground
            d = overlap(a, b)
            if d > 0.02:
                print(f"overlap {d:.2f} m: {a['name']} and {b['name']}")
                bad += 1
    for a in ps:
        if a["min"][1] <= 0.02:
            continue
        below = [b for b in ps if b is not a and abs(b["max"][1] - a["min"][1]) < 0.05 and
                 all(min(a["max"][i], b["max"][i]) > max(a["min"][i], b["min"][i]) for i in (0, 2))]
        # a lintel is held by the walls at its two ends
        beside = [b for b in ps if b is not a and min(a["max"][1], b["max"][1]) > max(a["min"][1], b["min"][1]) and
                  any(abs(a["min"][i] - b["max"][i]) < 0.05 or abs(a["max"][i] - b["min"][i]) < 0.05 for i in (0, 2))]
        # a rail is held by the posts it passes through
        through = [b for b in ps if b is not a and b["group"] == a["group"] and overlap(a, b) > 0]
        if not below and len(beside) < 2 and not through:
            print(f"floating {a['min'][1]:.2f} m up: {a['name']}")
            bad += 1
    print(f"{len(ps)} solid pieces, {bad} findings")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
