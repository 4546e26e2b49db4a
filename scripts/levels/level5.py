"""Level 5, the country road: a sedan by a farmhouse, a long curving road over a stream and past
fields and fences, cones and crates to knock over, and the finish in a little town, reached by car."""
import copy, json, math, os

from levelkit import *

ROAD = "#3b3f45"
ROAD_W = 14.0
# how far the boundary fences stand from the road's centre line, west and east
BOUND_W, BOUND_E = 34.0, 27.0
# the centre line of the road, south to north
PATH = [(0, -150), (0, -70), (36, -10), (36, 60), (0, 110), (0, 160)]


def road(points):
    """Flat road segments between the points with a round patch at every bend, dashed centre
    lines and white edges; visual only (the car drives on the ground below)."""
    parts = []
    for i, ((x0, z0), (x1, z1)) in enumerate(zip(points, points[1:])):
        dx, dz = x1 - x0, z1 - z0
        length = math.hypot(dx, dz)
        yaw = math.degrees(math.atan2(dx, dz))
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        parts.append(box(f"Seg{i}", (cx, 0.02, cz), (ROAD_W, 0.04, length), ROAD, "noise", solid=False, tag=None, layer=None,
                         rot=(0, yaw, 0), castShadows=False))
        ux, uz = dx / length, dz / length
        for side, off in (("L", -ROAD_W / 2 + 0.6), ("R", ROAD_W / 2 - 0.6)):
            parts.append(box(f"Edge{i}{side}", (cx + uz * off, 0.045, cz - ux * off), (0.3, 0.01, length - ROAD_W * 0.4), "#e8e8e8",
                             solid=False, tag=None, layer=None, rot=(0, yaw, 0), castShadows=False))
        n = int(length // 8)
        for k in range(1, n):
            t = k / n
            parts.append(box(f"Dash{i}_{k}", (x0 + dx * t, 0.045, z0 + dz * t), (0.3, 0.01, 3.0), "#f2d45c", solid=False, tag=None,
                             layer=None, rot=(0, yaw, 0), castShadows=False))
    for i, (x, z) in enumerate(points[1:-1], 1):
        o = box(f"Bend{i}", (x, 0.021, z), (ROAD_W, 0.04, ROAD_W), ROAD, "noise", solid=False, tag=None, layer=None, castShadows=False)
        o["components"][-1]["fields"]["mesh"] = "cylinder"
        parts.append(o)
    return group("Road", parts)


def along(points, s):
    """The point and unit direction `s` metres along the polyline."""
    for (x0, z0), (x1, z1) in zip(points, points[1:]):
        length = math.hypot(x1 - x0, z1 - z0)
        if s <= length:
            t = s / length
            return (x0 + (x1 - x0) * t, z0 + (z1 - z0) * t), ((x1 - x0) / length, (z1 - z0) / length)
        s -= length
    (x0, z0), (x1, z1) = points[-2], points[-1]
    length = math.hypot(x1 - x0, z1 - z0)
    return (x1, z1), ((x1 - x0) / length, (z1 - z0) / length)


PROP_MODELS = {"cone": "Cone", "barrel": "Barrel", "crate": "Crate"}


def prop(name, x, z, kind, yaw=0):
    """A light dynamic prop that a car knocks flying. (A kinematic prop that turns dynamic on
    the first contact stops the car dead in that contact, so these are dynamic from the start.)"""
    if kind == "cone":
        size, mass, colour, m, tex = (0.9, 1.2, 0.9), 8, "#ff7a1a", "cylinder", "stripes"
    elif kind == "barrel":
        size, mass, colour, m, tex = (1.1, 1.5, 1.1), 30, "#2f6fa8", "cylinder", "stripes"
    else:
        size, mass, colour, m, tex = (1.5, 1.5, 1.5), 25, "#a0703c", "box", "stripes"
    return {"name": name, "position": [x, size[1] / 2, z], "rotation": [0, yaw, 0],
            "components": [{"type": "RigidBody", "fields": {"mass": mass}}, {"type": "BoxCollider", "fields": {"size": list(size)}},
                           {"type": "AudioSource", "fields": {"minDistance": 4.0}},
                           {"type": "CarHit", "fields": {"hitSound": "hit_cone" if kind == "cone" else "hit_prop"}}],
            "children": [{"name": "Body", "scale": list(size), "components": [model("props", PROP_MODELS[kind])]}]}


FENCE_POST = "prefabs/props/fencepost.json"
FENCE_COLOUR = "#8a6a48"  # the post prefab's own colour


def fence_post(name, x, z, colour):
    """One post of a fence (the prefab: a solid box 1.4 m tall), standing at x, z."""
    post = {"prefab": FENCE_POST, "name": name, "position": [x, 0.7, z]}
    if colour != FENCE_COLOUR: post["overrides"] = {".:MeshRenderer": {"color": colour}}
    return post


def fence(name, x0, z0, x1, z1, colour=FENCE_COLOUR, spacing=4.0, ends=(True, True)):
    """A post-and-rail fence from one point to another; posts every `spacing` m, two rails.
    `ends` leaves out the first or last post where another fence's post stands already."""
    dx, dz = x1 - x0, z1 - z0
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz))
    parts = []
    n = max(1, int(length // spacing))
    for k in range(n + 1):
        if (k == 0 and not ends[0]) or (k == n and not ends[1]):
            continue
        t = k / n
        parts.append(fence_post(f"Post{k}", x0 + dx * t, z0 + dz * t, colour))
    for j, y in enumerate((0.55, 1.1)):
        parts.append(box(f"Rail{j}", ((x0 + x1) / 2, y, (z0 + z1) / 2), (0.08, 0.14, length), colour, tag=None, layer="Default",
                         rot=(0, yaw, 0), look=("street", "FenceRail")))
    return group(name, parts)


def offset_line(points, d):
    """The polyline `d` metres to the right of `points` (left when negative), mitred at the bends."""
    out = []
    for i, (x, z) in enumerate(points):
        segs = []
        if i > 0: segs.append((points[i - 1], points[i]))
        if i + 1 < len(points): segs.append((points[i], points[i + 1]))
        nx = nz = 0.0
        for (ax, az), (bx, bz) in segs:
            length = math.hypot(bx - ax, bz - az)
            nx += (bz - az) / length
            nz += -(bx - ax) / length
        n = math.hypot(nx, nz)
        nx, nz = nx / n, nz / n
        if len(segs) == 2:
            (ax, az), (bx, bz) = segs[0]
            length = math.hypot(bx - ax, bz - az)
            cos_half = nx * (bz - az) / length + nz * -(bx - ax) / length
            nx, nz = nx / cos_half, nz / cos_half
        out.append((round(x + nx * d, 2), round(z + nz * d, 2)))
    return out


def field_fence(name, points, colour="#7a5c3e", first_post=True, last_post=True):
    """A fence along a polyline, one run per straight piece, the bends sharing a post; the
    country's boundary along the road."""
    runs = list(zip(points, points[1:]))
    return group(name, [fence(f"Run{i}", x0, z0, x1, z1, colour, spacing=5.0,
                              ends=(first_post if i == 0 else False, last_post if i == len(runs) - 1 else True))
                        for i, ((x0, z0), (x1, z1)) in enumerate(runs)])


def rock(name, x, z, w, h, d, yaw=0, colour="#8b8a84"):
    """A boulder: a squat solid block with a rounded cap over it."""
    body = box("Block", (x, h * 0.4, z), (w, h * 0.8, d), colour, "noise", ts=2.0, tag=None, layer="Default", rot=(0, yaw, 0),
               surface="stone")
    cap = {"name": "Cap", "position": [x, h * 0.75, z], "rotation": [0, yaw, 0], "scale": [w * 1.15, h * 0.7, d * 1.15],
           "components": [model("street", "Boulder", colour)]}
    return group(name, [body, cap])


def hill(name, x, z, w, h, d, colour="#6f8f4e"):
    """A grassy hill at the edge of the country: scenery beyond the boundary, no collider."""
    return {"name": name, "position": [x, -h * 0.25, z], "scale": [w, h, d],
            "components": [mesh("sphere", colour, "noise", 8.0, castShadows=False)]}


def bridge(z, width=12.0, length=22.0):
    """A stream across the map at `z` with a plank bridge for the road: the water is a strip of
    its own colour under the deck between stone banks; the deck's rails keep the car on it."""
    parts = []
    parts.append(box("Stream", (0, 0.012, z), (398, 0.02, width), "#3f7fa8", "noise", ts=6.0, solid=False, tag=None, layer=None,
                     castShadows=False))
    for side, dz in (("S", -width / 2 - 0.6), ("N", width / 2 + 0.6)):
        parts.append(box(f"Bank{side}", (0, 0.015, z + dz), (398, 0.03, 1.2), "#8d8a80", "noise", ts=4.0, solid=False, tag=None,
                         layer=None, castShadows=False))
    # the stream runs knee-deep for a car: a translucent surface and, on the "Water" layer, the
    # volume a car drowns in; both stop at the bridge's rails
    for side, (x0, x1) in (("W", (-199, 36 - ROAD_W / 2 - 1.15)), ("E", (36 + ROAD_W / 2 + 1.15, 199))):
        cx, w = (x0 + x1) / 2, x1 - x0
        parts.append({"name": f"Water{side}", "layer": "Water", "position": [cx, 0.45, z], "scale": [w, 0.9, width],
                      "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1, 1, 1]}}]})
        parts.append(box(f"Surface{side}", (cx, 0.35, z), (w, 0.7, width), "#3f7fa8b0", solid=False, tag=None, layer=None,
                         castShadows=False, transparent=True))
    # the deck sits just above the road so the car rolls straight across it
    parts.append(box("Deck", (36, 0.03, z), (ROAD_W + 1.0, 0.06, length), "#8a6a48", "stripes", ts=4.0, solid=False, tag=None,
                     layer=None, castShadows=False))
    for side, dx in (("W", -ROAD_W / 2 - 1.0), ("E", ROAD_W / 2 + 1.0)):
        parts.append(box(f"Rail{side}", (36 + dx, 0.6, z), (0.3, 1.2, length), "#6e5238", "stripes", tag=None, layer="Default"))
        for k, pz in enumerate((-length / 2, 0, length / 2)):
            parts.append(box(f"Pillar{side}{k}", (36 + dx, 0.8, z + pz), (0.6, 1.6, 0.6), "#7f7a70", "bricks", tag=None,
                             layer="Default"))
    # reeds in tufts along both banks, clear of the bridge
    k = 0
    for x in range(-190, 191, 9):
        if abs(x - 36) < 12:
            continue
        for side, dz in (("S", -width / 2 - 0.2), ("N", width / 2 + 0.2)):
            for j, (ox, h) in enumerate(((0.0, 1.3), (0.5, 0.9))):
                rx, rz = x + ox + (k % 3) * 0.7, z + dz + (0.3 if j else -0.2) * (1 if side == "S" else -1)
                parts.append({"name": f"Reed{k}_{j}", "position": [rx, h / 2, rz], "scale": [0.16, h / 2, 0.16],
                              "components": [model("street", "Reeds", "#6f8a3a" if j else "#5d7a31", castShadows=False)]})
            k += 1
    return group("Bridge", parts)


def finish_panel():
    """The win panel of the road, on a canvas of its own above the car's controls (the car's
    canvas draws over the HUD, which would hide most of the HUD's own win panel). The HUD's
    panel is the model: the same card without the coin row, since the road pays no coins."""
    hud = json.load(open(os.path.join(os.path.dirname(__file__), "..", "..", "data", "prefabs", "hud.json")))["root"]
    panel = copy.deepcopy(next(c for c in hud["children"] if c["name"] == "WinPanel"))
    card = next(c for c in panel["children"] if c["name"] == "Card")
    card["children"] = [c for c in card["children"] if c["name"] != "Coins"]
    for c in card["children"]:
        for comp in c["components"]:
            if c["name"] == "Title" and comp["type"] == "Text":
                comp["fields"]["text"] = "ROAD COMPLETE"
            if c["name"] == "Score" and comp["type"] == "Text":
                comp["fields"]["text"] = "You drove it all the way to town."
                comp["fields"]["fontSize"] = 30
                c["components"][0]["fields"]["anchoredPosition"] = [0, -175]
            if c["name"] == "Continue" and comp["type"] == "Button":
                comp["fields"]["onClick"] = [{"target": "/Goal:GameComplete", "op": "GotoMain"}]
    return {"name": "FinishHUD", "layer": "UI",
            "components": [{"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortingOrder": 2}},
                           {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                                                "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}}],
            "children": [panel]}


def build():
    objs = [road(PATH)]

    # the farmyard at the start: the house, a barn and the sedan parked on the road
    objs.append(building("Farmhouse", -20, -152, 10, 8, 4.2, wall="#d9c9a3", roof="#7a3324", door_side="north", windows=2))
    objs.append(building("Barn", -22, -128, 12, 10, 5.5, wall="#9c3b2c", roof="#4a4a4a", door_side="south", windows=1))
    objs.append(group("Yard", [crate("Crate0", -12.5, -140), crate("Crate1", -12.5, -141.3), crate("Crate2", -12.5, -140.6, y=1.2),
                               on_ground("Trough", -14, -132, 1.0, 0.8, 3.0, "#7f7a70", "bricks", layer="Default", tag=None)]))
    objs.append(fence("YardFenceW", -30, -160, -30, -118))
    objs.append(fence("YardFenceN", -29.75, -118, -11, -118))

    # fields and fences along the road
    objs.append(fence("FenceW0", -11, -116, -11, -76))
    objs.append(fence("FenceE0", 11, -150, 11, -76))
    objs.append(fence("FenceE1", 50, -14, 50, 10))
    objs.append(fence("FenceW1", 22, 40, 22, 56))
    objs.append(on_ground("FieldE", 40, -110, 40, 0.03, 60, "#b8a54f", "stripes", ts=6.0, solid=False, tag=None, layer=None,
                          castShadows=False))
    objs.append(on_ground("FieldW", -40, -40, 50, 0.03, 70, "#93a957", "stripes", ts=6.0, solid=False, tag=None, layer=None,
                          castShadows=False))

    objs.append(bridge(25))

    # props to knock over, on the road and at its edges
    props = []
    for k, s in enumerate((95, 100, 105, 110)):
        (x, z), (ux, uz) = along(PATH, s)
        off = -2.5 + (k % 2) * 5
        props.append(prop(f"Cone{k}", x + uz * off, z - ux * off, "cone"))
    for k, s in enumerate((165, 169)):
        (x, z), (ux, uz) = along(PATH, s)
        props.append(prop(f"Barrel{k}", x + uz * 3.0, z - ux * 3.0 + k * 1.2, "barrel"))
    for k, s in enumerate((240, 243.5)):
        (x, z), (ux, uz) = along(PATH, s)
        props.append(prop(f"Crate{k}", x - uz * 2.5, z + ux * 2.5, "crate", yaw=15 * k))
    for k, s in enumerate((300, 304, 308, 312, 316)):
        (x, z), (ux, uz) = along(PATH, s)
        off = (k - 2) * 2.2
        props.append(prop(f"TownCone{k}", x + uz * off, z - ux * off, "cone"))
    objs.append(group("RoadProps", props))

    # trees lining the road, kept clear of the tarmac
    trees = []
    k = 0
    for s in range(10, 330, 18):
        (x, z), (ux, uz) = along(PATH, s)
        for side in (-1, 1):
            if 11 <= z <= 39:
                continue  # the stream
            off = side * (ROAD_W / 2 + 9 + (k % 3) * 2.5)
            tx, tz = x + uz * off, z - ux * off
            if (tx < 0 and tz < -112) or tz > 105:
                continue  # the farmyard and the town
            trees.append(tree(f"Tree{k}", round(tx, 2), round(tz, 2), h=5.5 + (k % 4) * 0.8, r=2.0 + (k % 3) * 0.3))
            k += 1
    objs.append(group("Trees", trees))

    # the town at the end of the road
    town = [
        building("Shop", -18, 122, 10, 10, 5, wall="#c9b48e", roof="#39414d", door_side="north", windows=2),
        building("Inn", 18, 126, 10, 14, 6, wall="#b9a88a", roof="#6a3b2a", door_side="north", windows=3),
        building("Garage", -18, 150, 12, 10, 4.5, wall="#a7a39a", roof="#4a4a4a", door_side="south", windows=1),
        building("Hall", 18, 154, 12, 12, 7, wall="#d8d0c0", roof="#7a3324", door_side="south", windows=2),
        box("Square", (0, 0.022, 168), (30, 0.04, 18), "#8d8a80", "grid", ts=3.0, solid=False, tag=None, layer=None, castShadows=False),
        on_ground("TownWallN", 0, 182, 44, 2.4, 0.5, "#9a9486", "bricks"),
    ]
    # street lamps down both sides of the high street
    for i, z in enumerate((118, 132, 146)):
        for side, x in (("W", -9.5), ("E", 9.5)):
            town.append(group(f"Lamp{side}{i}", [
                box("Post", (x, 2.2, z), (0.25, 4.4, 0.25), "#3a3f46", tag=None, layer="Default", look=("street", "LampPole")),
                {"name": "Lamp", "position": [x, 4.6, z], "scale": [0.6, 0.4, 0.6],
                 "components": [model("street", "Lantern", "#fff2c0", castShadows=False)]},
            ]))
    # the finish line across the square: a chequered banner on two posts, chequers on the ground
    line = [
        box("PostW", (-8.5, 3.0, 162), (0.5, 6.0, 0.5), "#d8d8d8", tag=None, layer="Default"),
        box("PostE", (8.5, 3.0, 162), (0.5, 6.0, 0.5), "#d8d8d8", tag=None, layer="Default"),
        box("Banner", (0, 5.4, 162), (16.5, 1.2, 0.2), "#f4f4f4", tag=None, layer="Default"),
        box("Line", (0, 0.046, 162), (14, 0.01, 1.0), "#f4f4f4", solid=False, tag=None, layer=None, castShadows=False),
    ]
    cw = 16.5 / 14
    for i in range(14):
        x = -8.25 + cw * (i + 0.5)
        for j, y in enumerate((5.1, 5.7)):
            if (i + j) % 2:
                for face, dz in (("S", -0.11), ("N", 0.11)):
                    line.append(box(f"Sq{face}{i}_{j}", (x, y, 162 + dz), (cw, 0.6, 0.02), "#1c1c1c", solid=False, tag=None,
                                    layer=None, castShadows=False))
        if i % 2 and abs(x) < 7:
            line.append(box(f"Mark{i}", (x, 0.05, 162), (cw, 0.01, 1.0), "#1c1c1c", solid=False, tag=None, layer=None,
                            castShadows=False))
    # two tall chequered towers with a lit band at the top mark the finish from far down the road
    for side, x in (("W", -11.5), ("E", 11.5)):
        for j in range(9):
            line.append(box(f"Tower{side}{j}", (x, 1.0 + 2.0 * j, 162), (1.6, 2.0, 1.6), "#1c1c1c" if (j % 2) else "#f4f4f4",
                            tag=None, layer="Default", solid=(j == 0)))
        line.append(box(f"Beacon{side}", (x, 18.6, 162), (2.2, 1.2, 2.2), "#40ff80", solid=False, tag=None, layer=None,
                        castShadows=False, unlit=True))
    line.append(box("ArchBanner", (0, 17.0, 162), (21.4, 1.6, 0.3), "#40ff80", solid=False, tag=None, layer=None,
                    castShadows=False, unlit=True))
    town.append(group("FinishLine", line))
    objs.append(group("Town", town))

    # The country's bounds: a fence on each side of the road, well off the tarmac, with the
    # fields, trees and the stream inside it, so a car that leaves the road can always find it
    # again; closed at both ends behind the farm and the town.
    west = offset_line([(0, -185)] + PATH[1:-1] + [(0, 186)], -BOUND_W)
    east = offset_line([(0, -185)] + PATH[1:-1] + [(0, 186)], BOUND_E)
    objs.append(group("Bounds", [field_fence("FenceW", west), field_fence("FenceE", east),
                                 field_fence("FenceS", [west[0], east[0]], first_post=False, last_post=False),
                                 field_fence("FenceN", [west[-1], east[-1]], first_post=False, last_post=False)]))
    # boulders along the road between the trees, where a car that runs wide meets them
    rocks = []
    for k, s in enumerate(range(30, 320, 37)):
        (x, z), (ux, uz) = along(PATH, s)
        side = -1 if k % 2 else 1
        off = side * (ROAD_W / 2 + 4.5 + (k % 3))
        rx, rz = x + uz * off, z - ux * off
        if 11 <= rz <= 39 or (rx < 0 and rz < -112) or rz > 105 or (abs(rx - 22) < 4 and 36 < rz < 60):
            continue  # the stream, the farmyard, the town and the field fence by the road
        rocks.append(rock(f"Rock{k}", round(rx, 2), round(rz, 2), 2.2 + (k % 3) * 0.6, 1.3 + (k % 2) * 0.5, 1.8 + (k % 4) * 0.4,
                          yaw=(k * 37) % 90))
    objs.append(group("Rocks", rocks))

    # The edge of the world: a ring of hills, woods and boulders beyond the fences, fading into
    # the fog; the old hedge line stays as the colliders that keep walkers in, unseen.
    edge = []
    for i, x in enumerate(range(-210, 211, 42)):
        for side, z in (("S", -222), ("N", 222)):
            edge.append(hill(f"Hill{side}{i}", x, z + (i % 2) * 6, 70 + (i % 3) * 14, 34 + (i % 4) * 7, 50))
    for i, z in enumerate(range(-210, 211, 42)):
        for side, x in (("W", -222), ("E", 222)):
            edge.append(hill(f"Hill{side}{i}", x + (i % 2) * 6, z, 50, 30 + (i % 3) * 8, 70 + (i % 4) * 12))
    woods = []
    k = 0
    for x in range(-186, 187, 14):
        for z in range(-186, 187, 14):
            inner = max(abs(x), abs(z))
            if inner < 150:
                continue  # the open country inside, left to the fields
            jx, jz = ((k * 7) % 5) - 2, ((k * 11) % 5) - 2
            woods.append(tree(f"Wood{k}", x + jx, z + jz, h=7.0 + (k % 4) * 1.2, r=2.6 + (k % 3) * 0.5))
            k += 1
    edge.append(group("Woods", woods))
    edge.append(group("Walls", [
        {"name": n, "layer": "Default", "position": [x, 1.5, z], "scale": [w, 3.0, d],
         "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]}
        for n, x, z, w, d in (("EdgeS", 0, -200, 400, 2), ("EdgeN", 0, 200, 400, 2), ("EdgeW", -200, 0, 2, 398), ("EdgeE", 200, 0, 2, 398))]))
    objs.append(group("WorldEdge", edge))

    # two soldiers keep watch at the edge of town; a driver can race past, a walker has the pistol
    objs.append(group("Watch", [{"name": n, "position": [x, 0, z], "components": []} for n, x, z in
                                (("RoamW1", -10.5, 103), ("RoamW2", -10.5, 115), ("RoamE1", 20, 100), ("RoamE2", 20, 113))]))
    objs.append(enemy("Enemy0", -10.5, 109, yaw=0, state=5, roam1="/Watch/RoamW2", roam2="/Watch/RoamW1"))
    objs.append(enemy("Enemy1", 20, 106, yaw=180, state=5, roam1="/Watch/RoamE1", roam2="/Watch/RoamE2"))

    # open country: a coarser voxel than the default bakes the 400 m square in half the time
    objs.append({"name": "Navigation", "components": [{"type": "NavMeshSettings", "fields": {"cellSize": 0.45}}]})

    objs.append(finish(0, 168, size=(14, 3, 10), panel="/FinishHUD/WinPanel"))
    objs.append(finish_panel())
    objs.append({"prefab": "prefabs/sedan.json", "name": "Sedan", "position": [5, 0.4, -140]})
    objs.append({"prefab": "prefabs/carhud.json", "name": "CarHUD"})

    player_extra = {"components": [
        {"type": "CarAnimationEvents", "fields": {}},
        {"type": "EnterExitCar", "fields": {"animationEvents": ".:CarAnimationEvents", "TargetCar": "/CarHUD:CarInputControl", "Player": ".",
                                            "feelookcam": "./TpsCam", "cam": "./FpsCam", "EnterButton": "/CarHUD/EnterButton",
                                            "ExitButton": "/CarHUD/ExitButton", "CarUI": "/CarHUD/CarUI", "PlayerUI": "/HUD/PlayerUI"}}]}
    hud_extra = {
        # no combat goal here: the health bar keeps no damage total and the HUD's win panel stays shut
        "./HealthBar:HealthBar": {"pointsystem": None},
        "./WinPanel/Card/Continue:Button": {"onClick": []},
        "./ObjectivePanel/Text:Text": {"text": "Get in the car and drive the road to the green goal in town. Soldiers watch the town's edge."},
    }
    level = common("level5",
                  {"top": "#5b8fd0", "horizon": "#f0d8b0", "ground": "#6b6355", "fog": True, "fogColor": "#ecd9b8",
                   "fogDensity": 0.004, "fogStart": 110, "fogEnd": 260},
                  {"rotation": [28, 115, 0], "light": {"intensity": 1.1, "shadows": True, "color": "#ffdcaa", "ambient": 0.42, "fill": 0.45}},
                  ground("#7f9a5a", size=420), (-4, 0, -140), 90, ["/#templates/Pistol:RaycastWeapon"], objs,
                  [{"prefab": "prefabs/pistol.json", "name": "Pistol"}], extra_player=player_extra, hud_extra=hud_extra,
                  objective="Drive to the chequered finish in the town square")
    # The player starts facing the car to the east; the orbit camera's heading is absolute, so it
    # starts east too, behind him, rather than looking north past his shoulder.
    for o in level["objects"]:
        if o.get("name") == "Player":
            o["overrides"]["./TpsCam:OrbitCamera"] = {"xAxisValue": 90}
    return level
