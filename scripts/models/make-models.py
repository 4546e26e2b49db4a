#!/usr/bin/env python3
"""Writes the game's own models (data/models/*.glb, binary glTF 2.0) from the shapes below.

Every model is low-poly and flat-shaded: boxes, prisms, cylinders, cones and faceted balls, each
part with its own colour (baked into the vertices' COLOR_0), joined into one mesh per node. Named
empty nodes mark points the game holds things by (a gun's "Grip", "Support" and "Muzzle").

Sizes follow the primitives they stand in for, so that a level can swap a primitive for a model
without moving or rescaling anything: a prop fills the unit cube round its origin (a crate is
scaled like the box it replaces), a crown fills the unit ball, a trunk the unit cylinder
(radius 0.5, height 2). Guns and cars are in their prefabs' metres.

    scripts/models/make-models.py            write every model
    scripts/models/make-models.py --check    write nothing; exit 1 naming every model that differs

Nothing but the Python standard library is needed. The output is byte-for-byte the same on
every run, so the committed files can be checked against this script.
"""
import math, os, sys

from meshkit import Part, ball, box, cylinder, join, glb, rgba  # noqa: F401 (the shapes the models use)
import street, vehicles, weapons

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', '..', 'data', 'models')


# ---- the models ----------------------------------------------------------------------------

def crate():
    wood, dark = "#a47a45", "#6e4f2a"
    parts = [box((0, 0, 0), (0.96, 0.96, 0.96), wood)]
    # planks round the edges and a cross brace on every side
    for s in (-1, 1):
        for t in (-1, 1):
            parts.append(box((0.47 * s, 0, 0.47 * t), (0.08, 1.0, 0.08), dark))
            parts.append(box((0.47 * s, 0.47 * t, 0), (0.08, 0.08, 1.0), dark))
            parts.append(box((0, 0.47 * s, 0.47 * t), (1.0, 0.08, 0.08), dark))
    for axis in range(3):
        for s in (-1, 1):
            if axis == 0:
                parts.append(box((0.49 * s, 0, 0), (0.03, 1.2, 0.1), dark, rot=(45, 0, 0)))
            elif axis == 1:
                parts.append(box((0, 0.49 * s, 0), (1.2, 0.03, 0.1), dark, rot=(0, 45, 0)))
            else:
                parts.append(box((0, 0, 0.49 * s), (0.1, 1.2, 0.03), dark, rot=(0, 0, 45)))
    return {"Crate": join(*parts)}


def barrel():
    body, ring = "#b23a2a", "#5c5c60"
    parts = [cylinder((0, 0, 0), 0.46, 0.96, body, sides=12)]
    for y in (-0.3, 0.0, 0.3):
        parts.append(cylinder((0, y, 0), 0.48, 0.06, ring, sides=12))
    parts.append(cylinder((0.2, 0.49, 0.1), 0.06, 0.03, ring, sides=6))
    return {"Barrel": join(*parts)}


def cone():
    orange, white, base = "#f07020", "#f2f2f2", "#2a2a2a"
    return {"Cone": join(box((0, -0.47, 0), (0.8, 0.06, 0.8), base),
                         cylinder((0, -0.1, 0), 0.3, 0.7, orange, top=0.16, sides=10),
                         cylinder((0, 0.05, 0), 0.22, 0.12, white, top=0.19, sides=10),
                         cylinder((0, 0.35, 0), 0.16, 0.3, orange, top=0.02, sides=10))}


def fence():
    wood = "#8a6a48"
    return {"FencePanel": join(box((-0.45, 0, 0), (0.1, 1.0, 0.1), wood), box((0.45, 0, 0), (0.1, 1.0, 0.1), wood),
                               box((0, 0.25, 0), (1.0, 0.12, 0.05), wood), box((0, -0.15, 0), (1.0, 0.12, 0.05), wood))}


def lamp():
    pole, glass = "#3a3d42", "#ffe7a0"
    # A street lamp 1 unit tall round its origin: the post, an arm and a lantern.
    return {"LampPost": join(box((0, -0.48, 0), (0.14, 0.04, 0.14), pole),
                             cylinder((0, -0.05, 0), 0.03, 0.86, pole, sides=6),
                             box((0, 0.4, 0), (0.12, 0.12, 0.12), glass, taper=0.7),
                             cylinder((0, 0.48, 0), 0.09, 0.04, pole, top=0.0, sides=6))}


def trees():
    bark, leaf, leaf2 = "#5b4130", "#3f6b34", "#4f7e3c"
    # The trunk stands in for the unit cylinder (radius 0.5, y -1..1), the crown for the unit ball.
    trunk = join(cylinder((0, 0, 0), 0.5, 2.0, bark, top=0.36, sides=7),
                 cylinder((0.28, 0.55, 0.0), 0.12, 0.6, bark, rot=(0, 0, -40), top=0.06, sides=5))
    crown = join(ball((0, 0.02, 0), 0.5, leaf, rings=5, sides=9, wobble=0.12),
                 ball((0.16, 0.22, 0.1), 0.26, leaf2, rings=3, sides=7))
    return {"Trunk": trunk, "Crown": crown}


def medikit():
    white, red = "#f4f4f2", "#d02020"
    return {"Medikit": join(box((0, -0.1, 0), (1.0, 0.7, 0.7), white), box((0, 0.3, 0), (0.3, 0.1, 0.2), "#777777"),
                            box((0, -0.1, 0.36), (0.5, 0.14, 0.02), red), box((0, -0.1, 0.36), (0.14, 0.5, 0.02), red),
                            box((0, -0.1, -0.36), (0.5, 0.14, 0.02), red), box((0, -0.1, -0.36), (0.14, 0.5, 0.02), red))}


def drinks():
    # A can (energy drink) and a bottle (water), each in the unit cube.
    can = join(cylinder((0, 0, 0), 0.3, 0.9, "#20a040", sides=10), cylinder((0, 0.46, 0), 0.26, 0.04, "#c8c8c8", sides=10),
               cylinder((0, 0.05, 0), 0.31, 0.25, "#f0e020", sides=10))
    bottle = join(cylinder((0, -0.15, 0), 0.3, 0.7, "#6fb8e8", sides=10), cylinder((0, 0.3, 0), 0.3, 0.2, "#6fb8e8", top=0.12, sides=10),
                  cylinder((0, 0.45, 0), 0.12, 0.1, "#2060c0", sides=8), cylinder((0, -0.1, 0), 0.31, 0.25, "#ffffff", sides=10))
    return {"EnergyCan": can, "WaterBottle": bottle}


def ammo():
    out = {}
    for name, colour in (("Ammo7mm", "#5a6b3a"), ("Ammo5mm", "#4a5a6b"), ("Ammo9mm", "#6b5a3a"), ("AmmoSniper", "#3a3a3a")):
        out[name] = join(box((0, -0.15, 0), (1.0, 0.7, 0.6), colour), box((0, 0.22, 0), (1.0, 0.06, 0.62), "#2a2a2a"),
                         box((0, 0.28, 0), (0.3, 0.06, 0.1), "#9a9a9a"), box((0, -0.15, 0.31), (0.5, 0.2, 0.01), "#e0c060"))
    return out


def key():
    gold = "#e8c040"
    ring = [box((0.3 * math.cos(a), 0.3 * math.sin(a), 0), (0.12, 0.12, 0.08), gold, rot=(0, 0, math.degrees(a)))
            for a in [i * math.pi / 4 for i in range(8)]]
    return {"Key": join(*ring, box((0.0, -0.2, 0), (0.08, 0.7, 0.08), gold, rot=(0, 0, 90)),
                        box((-0.48, -0.3, 0), (0.08, 0.2, 0.08), gold), box((-0.3, -0.3, 0), (0.08, 0.16, 0.08), gold))}


def scopes():
    black = "#1b1d21"
    out = {}
    for name, length, bell in (("Scope2x", 0.6, 0.32), ("Scope4x", 0.9, 0.42)):
        out[name] = join(cylinder((0, 0.1, 0), 0.16, length, black, rot=(90, 0, 0), sides=8),
                         cylinder((0, 0.1, length / 2), bell / 2, 0.12, black, rot=(90, 0, 0), sides=8),
                         cylinder((0, 0.1, length / 2 + 0.061), bell / 2 - 0.03, 0.01, "#7fc8ff", rot=(90, 0, 0), sides=8),
                         box((0, -0.1, 0), (0.12, 0.2, 0.3), "#2b2e33"))
    return out


MODELS = {
    "props": lambda: {**crate(), **barrel(), **cone(), **fence(), **lamp()},
    "trees": trees,
    "pickups": lambda: {**medikit(), **drinks(), **ammo(), **key(), **scopes()},
    "guns": weapons.models,
    "cars": vehicles.models,
    "street": street.models,
}
# Named points under a model's nodes, per file.
SOCKETS = {"guns": weapons.SOCKETS}

def main():
    check = sys.argv[1:] == ["--check"]
    os.makedirs(OUT, exist_ok=True)
    stale = []
    for name, make in sorted(MODELS.items()):
        data = glb(make(), SOCKETS.get(name))
        path = os.path.join(OUT, name + ".glb")
        if check:
            try:
                same = open(path, "rb").read() == data
            except FileNotFoundError:
                same = False
            if not same:
                stale.append(path)
                print(f"{os.path.relpath(path)}: differs from scripts/models/make-models.py")
        else:
            with open(path, "wb") as f:
                f.write(data)
            print(f"{os.path.relpath(path)}: {len(data)} bytes")
    sys.exit(1 if stale else 0)


if __name__ == "__main__":
    main()
