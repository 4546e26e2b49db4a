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
import json, math, os, struct, sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', '..', 'data', 'models')


def rgba(hexcol):
    h = hexcol.lstrip('#')
    c = [int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)]
    # glTF vertex colours are linear; the game's materials are given as they look, so keep them.
    return c + [1.0]


class Part:
    """Triangles with flat normals and one colour per face."""

    def __init__(self):
        self.pos, self.nrm, self.col = [], [], []

    def tri(self, a, b, c, colour):
        ux, uy, uz = b[0] - a[0], b[1] - a[1], b[2] - a[2]
        vx, vy, vz = c[0] - a[0], c[1] - a[1], c[2] - a[2]
        n = (uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx)
        ln = math.sqrt(n[0] ** 2 + n[1] ** 2 + n[2] ** 2)
        if ln < 1e-12:
            return
        n = (n[0] / ln, n[1] / ln, n[2] / ln)
        for p in (a, b, c):
            self.pos.append(p)
            self.nrm.append(n)
            self.col.append(colour)

    def quad(self, a, b, c, d, colour):
        self.tri(a, b, c, colour)
        self.tri(a, c, d, colour)

    def extend(self, other):
        self.pos += other.pos
        self.nrm += other.nrm
        self.col += other.col


def xform(p, centre, rot):
    """Rotates point p by Euler angles rot (degrees, x then y then z, as the engine's) and moves it."""
    x, y, z = p
    rx, ry, rz = (math.radians(a) for a in rot)
    # z, then x, then y (the engine's fromEuler order: yaw * pitch * roll)
    x, y = x * math.cos(rz) - y * math.sin(rz), x * math.sin(rz) + y * math.cos(rz)
    y, z = y * math.cos(rx) - z * math.sin(rx), y * math.sin(rx) + z * math.cos(rx)
    x, z = x * math.cos(ry) + z * math.sin(ry), -x * math.sin(ry) + z * math.cos(ry)
    return (x + centre[0], y + centre[1], z + centre[2])


def box(centre, size, colour, rot=(0, 0, 0), taper=1.0):
    """A box; taper < 1 narrows its top (x and z) for a wedge-like silhouette."""
    p = Part()
    c = rgba(colour)
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    tx, tz = hx * taper, hz * taper
    v = [(-hx, -hy, -hz), (hx, -hy, -hz), (hx, -hy, hz), (-hx, -hy, hz),
         (-tx, hy, -tz), (tx, hy, -tz), (tx, hy, tz), (-tx, hy, tz)]
    v = [xform(q, centre, rot) for q in v]
    for f in ((0, 1, 2, 3), (7, 6, 5, 4), (0, 4, 5, 1), (1, 5, 6, 2), (2, 6, 7, 3), (3, 7, 4, 0)):
        p.quad(v[f[0]], v[f[1]], v[f[2]], v[f[3]], c)
    return p


def cylinder(centre, radius, height, colour, rot=(0, 0, 0), sides=8, top=None, cap=True):
    """A prism round y (rot turns it); `top` is the radius at the top (a cone or a frustum)."""
    p = Part()
    c = rgba(colour)
    rt = radius if top is None else top
    h = height / 2
    ring = lambda r, y: [xform((r * math.cos(2 * math.pi * i / sides), y, r * math.sin(2 * math.pi * i / sides)), centre, rot)
                         for i in range(sides)]
    lo, hi = ring(radius, -h), ring(rt, h)
    b, t = xform((0, -h, 0), centre, rot), xform((0, h, 0), centre, rot)
    for i in range(sides):
        j = (i + 1) % sides
        if rt > 1e-6:
            p.quad(lo[i], hi[i], hi[j], lo[j], c)
            if cap:
                p.tri(t, hi[j], hi[i], c)
        else:
            p.tri(lo[i], t, lo[j], c)
        if cap:
            p.tri(b, lo[i], lo[j], c)
    return p


def ball(centre, radius, colour, scale=(1, 1, 1), rings=4, sides=8, wobble=0.0):
    """A faceted ball (a UV sphere with few rings); `wobble` dents its vertices for leaves."""
    p = Part()
    c = rgba(colour)
    pts = {}
    for r in range(rings + 1):
        th = math.pi * r / rings
        for s in range(sides):
            ph = 2 * math.pi * s / sides
            k = 1.0 + (wobble * math.sin(3 * ph + 2 * th) * math.sin(th) if 0 < r < rings else 0.0)
            pts[r, s] = (centre[0] + radius * scale[0] * k * math.sin(th) * math.cos(ph),
                         centre[1] + radius * scale[1] * k * math.cos(th),
                         centre[2] + radius * scale[2] * k * math.sin(th) * math.sin(ph))
    for r in range(rings):
        for s in range(sides):
            t = (s + 1) % sides
            a, b, cc, d = pts[r, s], pts[r, t], pts[r + 1, t], pts[r + 1, s]
            if r == 0:
                p.tri(a, cc, d, c)
            elif r == rings - 1:
                p.tri(a, b, d, c)
            else:
                p.quad(a, b, cc, d, c)
    return p


def join(*parts):
    out = Part()
    for q in parts:
        out.extend(q)
    return out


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


def guns():
    """The four guns in their prefabs' metres: +z the barrel, the origin at the receiver."""
    steel, dark, wood, poly = "#2b2e33", "#1b1d21", "#7a4a26", "#3a3f33"
    out = {}
    out["Rifle"] = join(box((0, 0.05, 0.1), (0.16, 0.24, 0.8), steel), box((0, 0.05, 0.62), (0.17, 0.16, 0.36), wood, taper=0.85),
                        cylinder((0, 0.08, 0.95), 0.03, 0.5, dark, rot=(90, 0, 0), sides=6),
                        box((0, -0.02, -0.55), (0.13, 0.22, 0.55), wood, taper=0.9),
                        box((0, -0.16, -0.12), (0.1, 0.24, 0.1), wood, rot=(-15, 0, 0)),
                        box((0, -0.22, 0.2), (0.1, 0.34, 0.15), dark, rot=(-20, 0, 0)),
                        box((0, 0.2, -0.15), (0.05, 0.06, 0.03), dark), box((0, 0.17, 0.9), (0.03, 0.07, 0.03), dark))
    out["Sniper"] = join(box((0, 0.05, 0.05), (0.14, 0.2, 0.7), "#3b3f2c"), cylinder((0, 0.07, 1.0), 0.028, 1.2, dark, rot=(90, 0, 0), sides=6),
                         box((0, -0.03, -0.65), (0.12, 0.26, 0.7), "#4a4f36", taper=0.9),
                         box((0, -0.15, -0.18), (0.09, 0.22, 0.09), "#4a4f36", rot=(-18, 0, 0)),
                         box((0, -0.12, 0.15), (0.09, 0.14, 0.16), dark), box((0, 0.16, -0.05), (0.04, 0.04, 0.1), dark),
                         box((0, -0.05, 0.45), (0.1, 0.04, 0.3), "#3b3f2c"))
    out["Smg"] = join(box((0, 0.04, 0.15), (0.15, 0.22, 0.6), poly), cylinder((0, 0.07, 0.55), 0.035, 0.25, dark, rot=(90, 0, 0), sides=6),
                      box((0, 0.02, -0.3), (0.04, 0.12, 0.35), dark), box((0, -0.02, -0.47), (0.05, 0.2, 0.04), dark),
                      box((0, -0.15, -0.02), (0.09, 0.22, 0.09), dark, rot=(-12, 0, 0)),
                      box((0, -0.25, 0.25), (0.07, 0.38, 0.1), dark))
    out["Pistol"] = join(box((0, 0.07, 0.12), (0.09, 0.1, 0.45), "#34373c"), box((0, 0.0, 0.12), (0.085, 0.06, 0.4), dark),
                         box((0, -0.12, -0.03), (0.08, 0.24, 0.12), dark, rot=(-15, 0, 0)),
                         box((0, -0.04, 0.08), (0.02, 0.06, 0.1), dark))
    return out


def cars():
    """The two cars in their prefabs' metres (9 long, 3.8 wide), wheels apart (the prefabs turn them)."""
    out = {}
    for name, paint, dark in (("Sedan", "#c0392b", "#a93226"), ("PoliceCar", "#f2f2f2", "#1c2a48")):
        glass, black, chrome = "#22313f", "#2b2b2b", "#b0b4b8"
        parts = [box((0, 1.3, 0), (3.8, 1.5, 8.6), paint),
                 box((0, 1.25, 4.35), (3.7, 1.1, 0.5), paint, taper=0.95), box((0, 1.25, -4.35), (3.7, 1.1, 0.5), paint, taper=0.95),
                 box((0, 2.5, -0.5), (3.3, 1.0, 4.4), dark, taper=0.82),
                 box((0, 2.5, 1.78), (3.0, 0.8, 0.06), glass, rot=(-28, 0, 0)),
                 box((0, 2.5, -2.78), (3.0, 0.8, 0.06), glass, rot=(28, 0, 0)),
                 box((-1.62, 2.5, -0.5), (0.04, 0.7, 3.6), glass), box((1.62, 2.5, -0.5), (0.04, 0.7, 3.6), glass),
                 box((0, 0.75, 4.6), (3.9, 0.4, 0.25), black), box((0, 0.75, -4.6), (3.9, 0.4, 0.25), black),
                 box((0, 1.25, 4.6), (1.4, 0.4, 0.05), "#1a1a1a"),
                 box((-1.25, 1.45, 4.58), (0.8, 0.32, 0.05), "#fff4c8"), box((1.25, 1.45, 4.58), (0.8, 0.32, 0.05), "#fff4c8"),
                 box((-1.35, 1.55, -4.58), (0.8, 0.28, 0.05), "#ff2a1a"), box((1.35, 1.55, -4.58), (0.8, 0.28, 0.05), "#ff2a1a")]
        for x in (-1.9, 1.9):
            for z in (2.9, -2.9):
                parts.append(box((x, 1.1, z), (0.1, 0.5, 2.0), black))  # wheel arches
        if name == "PoliceCar":
            parts += [box((0, 3.05, -0.5), (1.6, 0.22, 0.5), black), box((-0.45, 3.2, -0.5), (0.6, 0.2, 0.4), "#2050ff"),
                      box((0.45, 3.2, -0.5), (0.6, 0.2, 0.4), "#ff2020"), box((-1.91, 1.3, 0), (0.02, 0.5, 5.0), "#1c2a48"),
                      box((1.91, 1.3, 0), (0.02, 0.5, 5.0), "#1c2a48")]
        out[name + "Body"] = join(*parts)
    # A wheel round x (the prefabs' wheel objects spin it), 1.5 across and 0.7 wide.
    out["Wheel"] = join(cylinder((0, 0, 0), 0.75, 0.7, "#1b1b1b", rot=(0, 0, 90), sides=12),
                        cylinder((0, 0, 0), 0.42, 0.74, "#b0b4b8", rot=(0, 0, 90), sides=8),
                        box((0, 0, 0), (0.76, 0.2, 0.6), "#6a6e72"))
    return out


MODELS = {
    "props": lambda: {**crate(), **barrel(), **cone(), **fence(), **lamp()},
    "trees": trees,
    "pickups": lambda: {**medikit(), **drinks(), **ammo(), **key(), **scopes()},
    "guns": guns,
    "cars": cars,
}

# Points the game holds a gun by, in the gun's metres (the right palm, the left palm, the muzzle).
SOCKETS = {
    "Rifle": {"Grip": (0, -0.16, -0.12), "Support": (0, -0.07, 0.62), "Muzzle": (0, 0.02, 1.15)},
    "Sniper": {"Grip": (0, -0.15, -0.18), "Support": (0, -0.11, 0.45), "Muzzle": (0, 0.07, 1.6)},
    "Smg": {"Grip": (0, -0.15, -0.02), "Support": (0, -0.12, 0.3), "Muzzle": (0, 0.07, 0.68)},
    "Pistol": {"Grip": (0, -0.12, -0.03), "Support": (-0.1, -0.1, -0.03), "Muzzle": (0, 0.07, 0.35)},
}


# ---- glTF writing ----------------------------------------------------------------------------

def glb(meshes):
    """One binary glTF holding one node per named mesh (and the named sockets under guns)."""
    buf = bytearray()
    accessors, views, gl_meshes, nodes = [], [], [], []

    def add_view(data, target):
        while len(buf) % 4:
            buf.append(0)
        views.append({"buffer": 0, "byteOffset": len(buf), "byteLength": len(data), "target": target})
        buf.extend(data)
        return len(views) - 1

    for name in sorted(meshes):
        part = meshes[name]
        n = len(part.pos)
        pos = b"".join(struct.pack("<3f", *p) for p in part.pos)
        nrm = b"".join(struct.pack("<3f", *q) for q in part.nrm)
        col = b"".join(struct.pack("<4f", *c) for c in part.col)
        lo = [min(p[i] for p in part.pos) for i in range(3)]
        hi = [max(p[i] for p in part.pos) for i in range(3)]
        a0 = len(accessors)
        accessors.append({"bufferView": add_view(pos, 34962), "componentType": 5126, "count": n, "type": "VEC3",
                          "min": [round(v, 6) for v in lo], "max": [round(v, 6) for v in hi]})
        accessors.append({"bufferView": add_view(nrm, 34962), "componentType": 5126, "count": n, "type": "VEC3"})
        accessors.append({"bufferView": add_view(col, 34962), "componentType": 5126, "count": n, "type": "VEC4"})
        idx = b"".join(struct.pack("<I", i) for i in range(n))
        accessors.append({"bufferView": add_view(idx, 34963), "componentType": 5125, "count": n, "type": "SCALAR"})
        gl_meshes.append({"name": name, "primitives": [{"attributes": {"POSITION": a0, "NORMAL": a0 + 1, "COLOR_0": a0 + 2},
                                                        "indices": a0 + 3, "material": 0}]})
        node = {"name": name, "mesh": len(gl_meshes) - 1}
        kids = []
        for sname, at in sorted(SOCKETS.get(name, {}).items()):
            nodes.append({"name": sname, "translation": [float(v) for v in at]})
            kids.append(len(nodes) - 1)
        if kids:
            node["children"] = kids
        nodes.append(node)
    roots = [i for i, nd in enumerate(nodes) if "mesh" in nd]
    doc = {"asset": {"version": "2.0", "generator": "strikeline scripts/models/make-models.py"},
           "scene": 0, "scenes": [{"nodes": roots}], "nodes": nodes, "meshes": gl_meshes,
           "materials": [{"name": "Painted", "pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1], "metallicFactor": 0,
                                                                       "roughnessFactor": 1}}],
           "accessors": accessors, "bufferViews": views, "buffers": [{"byteLength": len(buf)}]}
    js = json.dumps(doc, separators=(",", ":"), sort_keys=True).encode()
    while len(js) % 4:
        js += b" "
    while len(buf) % 4:
        buf.append(0)
    total = 12 + 8 + len(js) + 8 + len(buf)
    return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<I4s", len(js), b"JSON") + js +
            struct.pack("<I4s", len(buf), b"BIN\0") + bytes(buf))


def main():
    check = sys.argv[1:] == ["--check"]
    os.makedirs(OUT, exist_ok=True)
    stale = []
    for name, make in sorted(MODELS.items()):
        data = glb(make())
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
