"""Level 5, the country road: a sedan by a farmhouse, a long curving road over a stream and past
fields and fences, cones and crates to knock over, and the finish in a little town, reached by car."""
import copy, json, math, os

from levelkit import *

ROAD = "#3b3f45"
ROAD_W = 14.0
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


def fence(name, x0, z0, x1, z1, colour="#8a6a48"):
    """A post-and-rail fence from one point to another; posts every 4 m, two rails."""
    dx, dz = x1 - x0, z1 - z0
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz))
    parts = []
    n = max(1, int(length // 4))
    for k in range(n + 1):
        t = k / n
        parts.append(box(f"Post{k}", (x0 + dx * t, 0.7, z0 + dz * t), (0.22, 1.4, 0.22), colour, tag=None, layer="Default"))
    for j, y in enumerate((0.55, 1.1)):
        parts.append(box(f"Rail{j}", ((x0 + x1) / 2, y, (z0 + z1) / 2), (0.08, 0.14, length), colour, tag=None, layer="Default",
                         rot=(0, yaw, 0)))
    return group(name, parts)


def bridge(z, width=12.0, length=22.0):
    """A stream across the map at `z` with a plank bridge for the road: the water is a strip of
    its own colour under the deck between stone banks; the deck's rails keep the car on it."""
    parts = []
    parts.append(box("Stream", (0, 0.012, z), (398, 0.02, width), "#3f7fa8", "noise", ts=6.0, solid=False, tag=None, layer=None,
                     castShadows=False))
    for side, dz in (("S", -width / 2 - 0.6), ("N", width / 2 + 0.6)):
        parts.append(box(f"Bank{side}", (0, 0.015, z + dz), (398, 0.03, 1.2), "#8d8a80", "noise", ts=4.0, solid=False, tag=None,
                         layer=None, castShadows=False))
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
                              "components": [mesh("cylinder", "#6f8a3a" if j else "#5d7a31", castShadows=False)]})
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
                box("Post", (x, 2.2, z), (0.25, 4.4, 0.25), "#3a3f46", tag=None, layer="Default"),
                {"name": "Lamp", "position": [x, 4.6, z], "scale": [0.6, 0.4, 0.6], "components": [mesh("sphere", "#fff2c0", castShadows=False)]},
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
    town.append(group("FinishLine", line))
    objs.append(group("Town", town))

    # hedges round the edge of the country, so nobody drives off the end of the world
    hedge = "#3d6130"
    objs.append(group("Hedges", [
        on_ground("HedgeS", 0, -200, 400, 1.8, 2, hedge, "noise", layer="Default"),
        on_ground("HedgeN", 0, 200, 400, 1.8, 2, hedge, "noise", layer="Default"),
        on_ground("HedgeW", -200, 0, 2, 1.8, 398, hedge, "noise", layer="Default"),
        on_ground("HedgeE", 200, 0, 2, 1.8, 398, hedge, "noise", layer="Default"),
    ]))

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
