"""Shapes and the binary glTF writer that the model scripts share.

Every model is low-poly and flat-shaded: boxes, prisms, cylinders, cones and faceted balls, each
part with its own colour (baked into the vertices' COLOR_0), joined into one mesh per node. Named
empty nodes under a mesh's node mark points the game holds things by (a gun's "Grip", "Support"
and "Muzzle"). Nothing but the Python standard library is used, and the output is the same bytes
on every run.
"""
import json, math, struct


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


# ---- glTF writing ----------------------------------------------------------------------------

def pack_glb(doc, buf):
    """A binary glTF file: the JSON document and the buffer (a bytearray, padded here), each
    chunk padded to four bytes as the format wants."""
    js = json.dumps(doc, separators=(",", ":"), sort_keys=True).encode()
    while len(js) % 4:
        js += b" "
    while len(buf) % 4:
        buf.append(0)
    total = 12 + 8 + len(js) + 8 + len(buf)
    return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<I4s", len(js), b"JSON") + js +
            struct.pack("<I4s", len(buf), b"BIN\0") + bytes(buf))


def glb(meshes, sockets=None):
    """One binary glTF holding one node per named mesh, with the named empty nodes `sockets`
    ({mesh: {name: (x, y, z)}}) under their mesh's node."""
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
        for sname, at in sorted((sockets or {}).get(name, {}).items()):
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
    return pack_glb(doc, buf)


