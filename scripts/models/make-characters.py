#!/usr/bin/env python3
"""Writes the game's characters (data/models/characters.glb, binary glTF 2.0 with one skin).

One skeleton, the humanoid's: its joints are named as the game's bones ("Hips", "LeftUpperArm"...)
and stand where the game's Humanoid puts them for a character 3.5 m tall (the bone offsets
below are the Humanoid's, in heights), at rest with the limbs hanging straight down and no
rotations, so that the animation's poses drive the mesh as they drive the bones.

Every character is one continuous low-poly body skinned to that skeleton: the torso, arms and
legs are tubes of rings along the bones, each ring at a joint weighted half to either bone so
that a bent joint stretches the skin instead of opening a gap, the limbs' top rings sitting
inside the torso and weighted to it; head, hands and feet are faceted solids on their bones.
Faces are flat-shaded with a colour each (COLOR_0), as the other models are.

    scripts/models/make-characters.py            write the file
    scripts/models/make-characters.py --check    write nothing; exit 1 when the file differs

Meshes (one node each, all on skin 0): "Player" (blue shirt), "Soldier" (red shirt, olive
trousers), "SoldierHelmet" (the soldier with a helmet and a vest), "SoldierCap" (with a cap).
Only the Python standard library and meshkit.py beside it are needed; the output is the same bytes on every run.
"""
import math, os, struct, sys

from meshkit import pack_glb, rgba  # the file writer and colours the other model scripts share

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', '..', 'data', 'models', 'characters.glb')

HEIGHT = 3.5

# The Humanoid's bones in its numbering: name, parent, offset from the parent (in heights).
BONES = [
    ("Hips", None, (0, 0.53, 0)),
    ("LeftUpperLeg", "Hips", (-0.055, -0.03, 0)),
    ("RightUpperLeg", "Hips", (0.055, -0.03, 0)),
    ("LeftLowerLeg", "LeftUpperLeg", (0, -0.24, 0)),
    ("RightLowerLeg", "RightUpperLeg", (0, -0.24, 0)),
    ("LeftFoot", "LeftLowerLeg", (0, -0.24, 0)),
    ("RightFoot", "RightLowerLeg", (0, -0.24, 0)),
    ("Spine", "Hips", (0, 0.06, 0)),
    ("Chest", "Spine", (0, 0.12, 0)),
    ("Neck", "Chest", (0, 0.15, 0)),
    ("Head", "Neck", (0, 0.05, 0)),
    ("LeftShoulder", "Chest", (-0.02, 0.13, 0)),
    ("RightShoulder", "Chest", (0.02, 0.13, 0)),
    ("LeftUpperArm", "LeftShoulder", (-0.09, 0, 0)),
    ("RightUpperArm", "RightShoulder", (0.09, 0, 0)),
    ("LeftLowerArm", "LeftUpperArm", (0, -0.17, 0)),
    ("RightLowerArm", "RightUpperArm", (0, -0.17, 0)),
    ("LeftHand", "LeftLowerArm", (0, -0.15, 0)),
    ("RightHand", "RightLowerArm", (0, -0.15, 0)),
    ("LeftToes", "LeftFoot", (0, -0.015, 0.075)),
    ("RightToes", "RightFoot", (0, -0.015, 0.075)),
]
INDEX = {b[0]: i for i, b in enumerate(BONES)}


def rest_positions():
    out = {}
    for name, parent, off in BONES:
        base = out[parent] if parent else (0.0, 0.0, 0.0)
        out[name] = tuple(base[i] + off[i] * HEIGHT for i in range(3))
    return out


REST = rest_positions()




class Skinned:
    """Flat-shaded triangles, each corner with its own joint weights."""

    def __init__(self):
        self.pos, self.nrm, self.col, self.jnt, self.wts = [], [], [], [], []

    def tri(self, a, b, c, colour):
        (pa, wa), (pb, wb), (pc, wc) = a, b, c
        u = [pb[i] - pa[i] for i in range(3)]
        v = [pc[i] - pa[i] for i in range(3)]
        n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
        ln = math.sqrt(sum(x * x for x in n))
        if ln < 1e-12:
            return
        n = tuple(x / ln for x in n)
        for p, w in ((pa, wa), (pb, wb), (pc, wc)):
            self.pos.append(p)
            self.nrm.append(n)
            self.col.append(rgba(colour))
            top = sorted(w.items(), key=lambda kv: (-kv[1], INDEX[kv[0]]))[:4]
            total = sum(x for _, x in top)
            j = [INDEX[k] for k, _ in top] + [0] * (4 - len(top))
            ww = [x / total for _, x in top] + [0.0] * (4 - len(top))
            self.jnt.append(j)
            self.wts.append(ww)

    def quad(self, a, b, c, d, colour):
        self.tri(a, b, c, colour)
        self.tri(a, c, d, colour)

    def extend(self, other):
        for k in ("pos", "nrm", "col", "jnt", "wts"):
            getattr(self, k).extend(getattr(other, k))


def ring(centre, a, b, weights, sides=8):
    """A ring of `sides` points round the vertical through centre: half-width a (x), half-depth b (z)."""
    cx, y, cz = centre
    return [((cx + a * math.cos(2 * math.pi * (i + 0.5) / sides), y, cz + b * math.sin(2 * math.pi * (i + 0.5) / sides)),
             weights) for i in range(sides)]


def tube(rings, colours, cap_top=True, cap_bottom=True):
    """Rings from the top down joined side by side; colours[i] paints the band below ring i."""
    s = Skinned()
    for i in range(len(rings) - 1):
        hi, lo = rings[i], rings[i + 1]
        n = len(hi)
        for k in range(n):
            m = (k + 1) % n
            s.quad(hi[k], hi[m], lo[m], lo[k], colours[i])
    for r, col, on, down in ((rings[0], colours[0], cap_top, False), (rings[-1], colours[-1], cap_bottom, True)):
        if not on:
            continue
        c = tuple(sum(p[0][i] for p in r) / len(r) for i in range(3))
        centre = (c, r[0][1])
        for k in range(len(r)):
            m = (k + 1) % len(r)
            if down:
                s.tri(centre, r[k], r[m], col)
            else:
                s.tri(centre, r[m], r[k], col)
    return s


def block(lo, hi, weight_of, colour, taper=1.0):
    """A box from corner lo to corner hi; each corner weighted by weight_of(point). taper < 1
    narrows the bottom face (x and z) round its centre."""
    s = Skinned()
    cx, cz = (lo[0] + hi[0]) / 2, (lo[2] + hi[2]) / 2
    pts = []
    for y in (lo[1], hi[1]):
        k = taper if y == lo[1] else 1.0
        for x, z in ((lo[0], lo[2]), (hi[0], lo[2]), (hi[0], hi[2]), (lo[0], hi[2])):
            p = (cx + (x - cx) * k, y, cz + (z - cz) * k)
            pts.append((p, weight_of(p)))
    for f in ((0, 1, 2, 3), (7, 6, 5, 4), (0, 4, 5, 1), (1, 5, 6, 2), (2, 6, 7, 3), (3, 7, 4, 0)):
        s.quad(pts[f[0]], pts[f[1]], pts[f[2]], pts[f[3]], colour)
    return s


def ball(centre, radii, weights, colour_of, rings=5, sides=8, upper=1.0):
    """A faceted ball; colour_of(height 0 bottom..1 top) paints each band. upper < 1 keeps only
    the top part of it (a dome), closed at its lower edge."""
    s = Skinned()
    pts = {}
    top_ring = int(round(rings * upper))
    for r in range(rings + 1):
        th = math.pi * r / rings
        for k in range(sides):
            ph = 2 * math.pi * (k + 0.5) / sides
            pts[r, k] = ((centre[0] + radii[0] * math.sin(th) * math.cos(ph), centre[1] + radii[1] * math.cos(th),
                          centre[2] + radii[2] * math.sin(th) * math.sin(ph)), weights)
    for r in range(min(rings, top_ring)):
        col = colour_of(1.0 - (r + 0.5) / rings)
        for k in range(sides):
            m = (k + 1) % sides
            a, b, c, d = pts[r, k], pts[r, m], pts[r + 1, m], pts[r + 1, k]
            if r == 0:
                s.tri(a, c, d, col)
            elif r == rings - 1:
                s.tri(a, b, d, col)
            else:
                s.quad(a, b, c, d, col)
    if top_ring < rings:
        y = centre[1] + radii[1] * math.cos(math.pi * top_ring / rings)
        c = ((centre[0], y, centre[2]), weights)
        for k in range(sides):
            s.tri(c, pts[top_ring, (k + 1) % sides], pts[top_ring, k], colour_of(0.0))
    return s


def join(*parts):
    out = Skinned()
    for p in parts:
        out.extend(p)
    return out


def mix(a, b, t):
    """Weights t of bone b and 1 - t of bone a."""
    if t <= 0:
        return {a: 1.0}
    if t >= 1:
        return {b: 1.0}
    return {a: 1.0 - t, b: t}


# ---- the body --------------------------------------------------------------------------------

def body(look):
    """A character: look holds its colours (skin, shirt, sleeve, glove, trousers, belt, boot, hair)."""
    parts = []
    R = REST
    shirt, trousers, skin = look["shirt"], look["trousers"], look["skin"]
    # Torso: crotch to neck, front a little forward of the bones.
    hips_y, spine_y, chest_y, neck_y = R["Hips"][1], R["Spine"][1], R["Chest"][1], R["Neck"][1]
    torso = [
        ring((0, neck_y + 0.2, 0.0), 0.085, 0.085, mix("Neck", "Head", 0.5)),
        ring((0, neck_y + 0.02, 0.0), 0.1, 0.1, mix("Chest", "Neck", 0.6)),
        ring((0, neck_y - 0.07, 0.0), 0.29, 0.16, {"Chest": 1.0}),
        ring((0, chest_y + 0.34, 0.02), 0.31, 0.2, {"Chest": 1.0}),
        ring((0, chest_y + 0.08, 0.03), 0.3, 0.2, mix("Spine", "Chest", 0.75)),
        ring((0, spine_y + 0.08, 0.02), 0.27, 0.18, mix("Spine", "Chest", 0.3)),
        ring((0, hips_y + 0.06, 0.0), 0.28, 0.18, mix("Hips", "Spine", 0.5)),
        ring((0, hips_y - 0.05, 0.0), 0.3, 0.19, {"Hips": 1.0}),
        ring((0, hips_y - 0.22, 0.0), 0.27, 0.17, {"Hips": 1.0}),
    ]
    parts.append(tube(torso, [skin, skin, shirt, shirt, shirt, shirt, look["belt"], trousers], cap_top=False))
    # Head: a faceted ball on the head bone, hair on its top; a nose.
    head_c = (0, R["Head"][1] + 0.23, 0.02)
    parts.append(ball(head_c, (0.19, 0.23, 0.2), {"Head": 1.0},
                      lambda h: look["hair"] if h > 0.72 else skin, rings=6, sides=8))
    parts.append(block((-0.035, head_c[1] - 0.06, 0.19), (0.035, head_c[1] + 0.03, 0.26), lambda p: {"Head": 1.0}, skin,
                       taper=1.0))
    for side in ("Left", "Right"):
        sx = -1 if side == "Left" else 1
        ua, la, hd = R[side + "UpperArm"], R[side + "LowerArm"], R[side + "Hand"]
        x = ua[0]
        # The arm hangs beside the torso: shoulder cap weighted to the shoulder, elbow and wrist
        # rings halved between their bones.
        arm = [
            ring((x - sx * 0.02, ua[1] + 0.1, 0), 0.06, 0.07, {side + "Shoulder": 1.0}),
            ring((x, ua[1] - 0.02, 0), 0.095, 0.095, mix(side + "Shoulder", side + "UpperArm", 0.6)),
            ring((x, ua[1] - 0.3, 0), 0.085, 0.085, {side + "UpperArm": 1.0}),
            ring((x, la[1], 0), 0.075, 0.075, mix(side + "UpperArm", side + "LowerArm", 0.5)),
            ring((x, la[1] - 0.28, 0), 0.07, 0.07, {side + "LowerArm": 1.0}),
            ring((x, hd[1] + 0.02, 0), 0.055, 0.06, mix(side + "LowerArm", side + "Hand", 0.5)),
        ]
        parts.append(tube(arm, [shirt, shirt, look["sleeve"], look["sleeve"], look["glove"]], cap_bottom=False))
        # The hand: a block from the wrist to the finger tips, the palm at its middle.
        parts.append(block((x - 0.045, hd[1] - 0.25, -0.075), (x + 0.045, hd[1] + 0.02, 0.075),
                           lambda p, s=side: {s + "Hand": 1.0}, look["glove"], taper=0.8))
        # Legs: from inside the pelvis to the ankle.
        ul, ll, ft, to = R[side + "UpperLeg"], R[side + "LowerLeg"], R[side + "Foot"], R[side + "Toes"]
        lx = ul[0] * 1.05
        leg = [
            ring((lx, ul[1] + 0.1, 0), 0.13, 0.14, {"Hips": 1.0}),
            ring((lx, ul[1] - 0.12, 0), 0.14, 0.15, mix("Hips", side + "UpperLeg", 0.7)),
            ring((lx, ul[1] - 0.45, 0), 0.125, 0.135, {side + "UpperLeg": 1.0}),
            ring((lx, ll[1], 0.01), 0.105, 0.11, mix(side + "UpperLeg", side + "LowerLeg", 0.5)),
            ring((lx, ll[1] - 0.3, -0.01), 0.1, 0.105, {side + "LowerLeg": 1.0}),
            ring((lx, ft[1] + 0.2, 0), 0.08, 0.085, mix(side + "LowerLeg", side + "Foot", 0.25)),
            ring((lx, ft[1] + 0.06, 0), 0.085, 0.09, mix(side + "LowerLeg", side + "Foot", 0.5)),
        ]
        parts.append(tube(leg, [trousers, trousers, trousers, trousers, trousers, look["boot"]], cap_top=False))

        # The boot: heel to toe cap, the front part on the toes.
        def foot_weight(p, s=side, toe_z=to[2]):
            return {s + "Toes": 1.0} if p[2] > toe_z - 0.02 else {s + "Foot": 1.0}
        parts.append(block((lx - 0.1, 0.0, -0.12), (lx + 0.1, ft[1] + 0.12, to[2] - 0.02), foot_weight, look["boot"]))
        parts.append(block((lx - 0.095, 0.0, to[2] - 0.02), (lx + 0.095, 0.09, to[2] + 0.1), foot_weight, look["boot"]))
    return parts


def helmet(colour):
    c = (0, REST["Head"][1] + 0.25, 0.01)
    return [ball(c, (0.24, 0.23, 0.25), {"Head": 1.0}, lambda h: colour, rings=6, sides=10, upper=0.5),
            tube([ring((0, c[1] + 0.01, 0.01), 0.26, 0.27, {"Head": 1.0}, sides=10),
                  ring((0, c[1] - 0.03, 0.01), 0.265, 0.275, {"Head": 1.0}, sides=10)], [colour], cap_top=False,
                 cap_bottom=False)]


def vest(colour, pocket):
    R = REST
    chest_y, spine_y = R["Chest"][1], R["Spine"][1]
    shell = tube([ring((0, chest_y + 0.4, 0.02), 0.27, 0.18, {"Chest": 1.0}),
                  ring((0, chest_y + 0.34, 0.02), 0.33, 0.225, {"Chest": 1.0}),
                  ring((0, chest_y + 0.08, 0.03), 0.325, 0.225, mix("Spine", "Chest", 0.75)),
                  ring((0, spine_y + 0.02, 0.02), 0.295, 0.205, mix("Spine", "Chest", 0.3))],
                 [colour, colour, colour], cap_top=False, cap_bottom=False)
    pockets = [block((x - 0.07, chest_y - 0.02, 0.2), (x + 0.07, chest_y + 0.14, 0.27),
                     lambda p: mix("Spine", "Chest", 0.75), pocket) for x in (-0.15, 0.0, 0.15)]
    return [shell] + pockets


def cap(colour):
    c = (0, REST["Head"][1] + 0.25, 0.02)
    return [ball(c, (0.205, 0.2, 0.215), {"Head": 1.0}, lambda h: colour, rings=6, sides=10, upper=0.5),
            block((-0.15, c[1] - 0.01, 0.12), (0.15, c[1] + 0.02, 0.36), lambda p: {"Head": 1.0}, colour)]


PLAYER = {"skin": "#e9bf98", "shirt": "#2f6fd0", "sleeve": "#e9bf98", "glove": "#e9bf98", "trousers": "#2a3140",
          "belt": "#3a2a1c", "boot": "#2a211a", "hair": "#4a3020"}
SOLDIER = {"skin": "#d9a982", "shirt": "#b3342a", "sleeve": "#b3342a", "glove": "#2a2a26", "trousers": "#3d4228",
           "belt": "#1e1e1a", "boot": "#1c1a16", "hair": "#241a14"}

MESHES = {
    "Player": lambda: join(*body(PLAYER)),
    "Soldier": lambda: join(*body(SOLDIER)),
    "SoldierHelmet": lambda: join(*body(SOLDIER), *helmet("#4b5232"), *vest("#3f452c", "#333824")),
    "SoldierCap": lambda: join(*body(SOLDIER), *cap("#8c2a22")),
}


# ---- glTF writing -----------------------------------------------------------------------------

def glb():
    buf = bytearray()
    accessors, views = [], []

    def add(data, target, **acc):
        while len(buf) % 4:
            buf.append(0)
        view = {"buffer": 0, "byteOffset": len(buf), "byteLength": len(data)}
        if target:
            view["target"] = target
        views.append(view)
        buf.extend(data)
        accessors.append(dict(bufferView=len(views) - 1, **acc))
        return len(accessors) - 1

    nodes = []
    for name, parent, off in BONES:
        node = {"name": name, "translation": [round(v * HEIGHT, 6) for v in off]}
        kids = [INDEX[b[0]] for b in BONES if b[1] == name]
        if kids:
            node["children"] = kids
        nodes.append(node)
    ibm = b"".join(struct.pack("<16f", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -REST[b[0]][0], -REST[b[0]][1], -REST[b[0]][2], 1)
                   for b in BONES)
    ibm_acc = add(ibm, None, componentType=5126, count=len(BONES), type="MAT4")
    meshes = []
    for name in sorted(MESHES):
        s = MESHES[name]()
        n = len(s.pos)
        lo = [min(p[i] for p in s.pos) for i in range(3)]
        hi = [max(p[i] for p in s.pos) for i in range(3)]
        a_pos = add(b"".join(struct.pack("<3f", *p) for p in s.pos), 34962, componentType=5126, count=n, type="VEC3",
                    min=[round(v, 6) for v in lo], max=[round(v, 6) for v in hi])
        a_nrm = add(b"".join(struct.pack("<3f", *q) for q in s.nrm), 34962, componentType=5126, count=n, type="VEC3")
        a_col = add(b"".join(struct.pack("<4f", *c) for c in s.col), 34962, componentType=5126, count=n, type="VEC4")
        a_jnt = add(b"".join(struct.pack("<4B", *j) for j in s.jnt), 34962, componentType=5121, count=n, type="VEC4")
        a_wts = add(b"".join(struct.pack("<4f", *w) for w in s.wts), 34962, componentType=5126, count=n, type="VEC4")
        a_idx = add(b"".join(struct.pack("<H", i) for i in range(n)), 34963, componentType=5123, count=n, type="SCALAR")
        meshes.append({"name": name, "primitives": [{"attributes": {"POSITION": a_pos, "NORMAL": a_nrm, "COLOR_0": a_col,
                                                                    "JOINTS_0": a_jnt, "WEIGHTS_0": a_wts},
                                                     "indices": a_idx, "material": 0}]})
        nodes.append({"name": name, "mesh": len(meshes) - 1, "skin": 0})
    doc = {"asset": {"version": "2.0", "generator": "strikeline scripts/models/make-characters.py"},
           "scene": 0, "scenes": [{"nodes": [0] + list(range(len(BONES), len(nodes)))}], "nodes": nodes,
           "meshes": meshes, "skins": [{"name": "Humanoid", "joints": list(range(len(BONES))), "skeleton": 0,
                                        "inverseBindMatrices": ibm_acc}],
           "materials": [{"name": "Painted", "pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1], "metallicFactor": 0,
                                                                       "roughnessFactor": 1}}],
           "accessors": accessors, "bufferViews": views, "buffers": [{"byteLength": len(buf)}]}
    return pack_glb(doc, buf)


def main():
    data = glb()
    path = os.path.normpath(OUT)
    if sys.argv[1:] == ["--check"]:
        try:
            same = open(path, "rb").read() == data
        except FileNotFoundError:
            same = False
        if not same:
            print(f"{os.path.relpath(path)}: differs from scripts/models/make-characters.py")
        sys.exit(0 if same else 1)
    with open(path, "wb") as f:
        f.write(data)
    print(f"{os.path.relpath(path)}: {len(data)} bytes")


if __name__ == "__main__":
    main()
