"""Level 3, the harbour: a south quay with warehouses, containers and a crane, a basin to swim
across, a sniper perch on a container stack, breakable crates with supplies inside, eight guards
and the goal at the far end of the north quay."""
import math

from levelkit import *

SURFACE = -1.0   # the basin's water line
BED = -7.0       # the basin floor
QUAY_DEPTH = 8.0 # quay blocks reach from the top (y = 0) down below the bed
CONCRETE = "#80868c"
WALL = "#7b8087"

CONTAINER_COLOURS = ["#b4472f", "#2f6a9b", "#c8962c", "#3f7d4a", "#8a3b5c", "#c4c0b4", "#2d8a8a"]


def concrete(name, x0, x1, z0, z1, steps="/#templates/FootSteps/Concrete:FootStepCollection"):
    """A quay block with its top at y = 0, reaching down into the water."""
    o = box(name, ((x0 + x1) / 2, -QUAY_DEPTH / 2, (z0 + z1) / 2), (x1 - x0, QUAY_DEPTH, z1 - z0), CONCRETE, "grid", 8.0,
            castShadows=False)
    o["components"].append({"type": "SurfaceType", "fields": {"footStepCollection": steps}})
    return o


def container(name, x, z, y=0.0, along_x=True, colour=0):
    """A shipping container, 6 m long, 2.4 m wide and 2.6 m high, standing on y."""
    size = (6.0, 2.6, 2.4) if along_x else (2.4, 2.6, 6.0)
    return box(name, (x, y + 1.3, z), size, CONTAINER_COLOURS[colour % len(CONTAINER_COLOURS)], "stripes", 2.0, surface="metal")


def gantry_crane(name, x, z, reach_north, height=11.0, colour="#d8a21c"):
    """A quay crane from boxes: four legs, a portal beam and a jib reaching out over the water."""
    legs = []
    for i, (dx, dz) in enumerate(((-3, -3), (3, -3), (-3, 3), (3, 3))):
        legs.append(box(f"Leg{i}", (x + dx, height / 2, z + dz), (0.6, height, 0.6), colour, "stripes", 0.5, tag=None, layer="Default"))
    parts = legs + [
        box("BeamW", (x - 3, height + 0.4, z), (0.8, 0.8, 6.6), colour, tag=None, layer="Default"),
        box("BeamE", (x + 3, height + 0.4, z), (0.8, 0.8, 6.6), colour, tag=None, layer="Default"),
        box("CrossS", (x, height + 0.4, z - 3), (5.2, 0.8, 0.8), colour, tag=None, layer="Default"),
        box("CrossN", (x, height + 0.4, z + 3), (5.2, 0.8, 0.8), colour, tag=None, layer="Default"),
        box("Cab", (x + 1.8, height + 1.8, z - 1.5), (2.0, 2.0, 3.0), "#3b4656", "grid", tag=None, layer="Default"),
        box("Jib", (x, height + 1.2, z + reach_north / 2), (1.0, 0.8, abs(reach_north) + 7.0), colour, "stripes", 0.5,
            tag=None, layer="Default"),
    ]
    # the trolley rides under the jib's tip with the hook line hanging from it; neither has a collider
    tip = z + reach_north - math.copysign(2.0, reach_north)
    parts.append(box("Hoist", (x, height + 0.4, tip), (1.4, 0.8, 1.4), "#30343a", solid=False, tag=None, layer=None))
    parts.append(box("Cable", (x, height - 3.0, tip), (0.06, 6.0, 0.06), "#222222", solid=False, tag=None,
                     layer=None, castShadows=False))
    return group(name, parts)


def bollards(name, z, xs, side):
    """Mooring posts along a quay edge (side: +1 the edge faces north, -1 south)."""
    return group(name, [{"name": f"Bollard{i}", "position": [x, 0.35, z - side * 0.6], "scale": [0.35, 0.35, 0.35],
                         "components": [model("street", "Bollard", "#2e3238")]} for i, x in enumerate(xs)])


def slipway(name, x, edge_z, side):
    """A ramp rising from under the surface to a quay edge at edge_z (side +1: the quay lies
    north of it, -1: south): a swimmer reaching it is lifted out of the water and walks up."""
    rise, run, th = 4.0, 10.0, 0.6
    ang = math.degrees(math.atan2(rise, run))
    length = math.hypot(rise, run)
    cz, cy = edge_z - side * run / 2, -rise / 2
    # the centre of the slab sits half its thickness below the middle of its top face
    cy -= th / 2 * math.cos(math.radians(ang))
    cz += side * th / 2 * math.sin(math.radians(ang))
    o = box(name, (x, cy, cz), (5, th, length), "#7d8288", "grid", 2.0, rot=(-ang, 0, 0) if side > 0 else (-ang, 180, 0))
    o["components"].append({"type": "SurfaceType", "fields": {"footStepCollection": "/#templates/FootSteps/Concrete:FootStepCollection"}})
    return o


def pickup(name, item, qty, x, y, z, colour):
    look, children = item_look(item, colour)
    o = {"name": name, "position": [x, y + 0.25, z], "scale": [0.5, 0.5, 0.5],
         "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [5, 4, 5]}}, *look,
                        {"type": "ShowItem", "fields": {"item": item, "obj": ".", "qty": qty}}]}
    if children: o["children"] = children
    return o


ITEM_COLOURS = {"pistol": "#606060", "rifle": "#606060", "smg": "#606060", "sniper": "#606060", "scope2x": "#4080c0",
                "scope4x": "#4080c0", "medikit": "#d04040", "ammo7mm": "#c0a040", "ammo5mm": "#c0a040", "ammo9mm": "#c0a040",
                "ammosnip": "#c0a040", "water": "#40a0d0", "energy": "#40a0d0", "key": "#e0c020"}
ITEM_QTY = {"pistol": 12, "rifle": 30, "smg": 25, "sniper": 5, "ammosnip": 10}


def breakable_crate(name, x, z, drop, qty):
    """A crate that bullets break; its pieces fly apart and leave the supplies that were inside.
    Returns the crate and its fractured template (which the crate copies where it stood)."""
    s = 1.2
    crate_obj = {"name": name, "position": [x, s / 2, z],
                 "components": [{"type": "RigidBody", "fields": {"mass": 20, "isKinematic": True}},
                                {"type": "BoxCollider", "fields": {"size": [s, s, s]}},
                                model("props", "Crate"),
                                {"type": "ObjectChang", "fields": {"orginalobj": ".", "Fracturobj": f"/#templates/{name}Pieces",
                                                                   "Strength": 40}}]}
    pieces = []
    for i, (dx, dy) in enumerate(((-0.3, -0.3), (0.3, -0.3), (-0.3, 0.3), (0.3, 0.3))):
        pieces.append({"name": f"Piece{i}", "position": [dx, dy, 0], "scale": [0.55, 0.55, 1.1],
                       "components": [{"type": "RigidBody", "fields": {"mass": 2}}, {"type": "BoxCollider", "fields": {}},
                                      mesh("box", "#a0703c")]})
    # what was packed inside stays on the ground where the crate stood; the fractured copy clears
    # its children after DestroyDelay, so the supplies wait a good while for the player
    loot = pickup("Supplies", drop, qty, 0, -s / 2, 0, ITEM_COLOURS[drop])
    tpl = {"name": f"{name}Pieces", "position": [x, s / 2, z],
           "components": [{"type": "ExplodeObj", "fields": {"DestroyDelay": 120}}], "children": pieces + [loot]}
    return crate_obj, tpl


def water_basin(name, x0, x1, z0, z1):
    """The swim volume (tag "Water": the body swims while in it), the volume named "Water" that the
    head trigger tests for diving, and the surface."""
    cx, cz, w, d = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    swim_top = SURFACE - 2.0  # the body floats chest deep
    return group(name, [
        {"name": "SwimZone", "tag": "Water", "layer": "Water", "position": [cx, (swim_top + BED) / 2 - 0.5, cz],
         "scale": [w, swim_top - BED + 1.0, d], "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1, 1, 1]}}]},
        {"name": "Water", "layer": "Water", "position": [cx, (SURFACE + BED) / 2 - 0.5, cz], "scale": [w, SURFACE - BED + 1.0, d],
         "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1, 1, 1]}}]},
        {"name": "WaterSurface", "layer": "Water", "position": [cx, SURFACE, cz], "scale": [w / 10, 1, d / 10],
         "components": [mesh("plane", "#2a78a6c8", transparent=True, castShadows=False, renderQueue=3000, shader="water",
                             texture="_WaterFXTexture")]},
    ])


def footsteps():
    def coll(n, steps, land):
        return {"name": n, "components": [{"type": "FootStepCollection",
                                           "fields": {"footstepSounds": steps, "jumpSound": "jump", "landSound": land}}]}
    return {"name": "FootSteps", "children": [
        coll("Concrete", ["footstep_concrete", "footstep_concrete", "footstep_concrete"], "land"),
        coll("Wood", ["footstep_wood", "footstep_wood", "footstep_wood"], "land_wood"),
        coll("Rock", ["footstep_rock", "footstep_rock", "footstep_rock_b"], "land")]}


def build():
    objs = []
    templates = [{"prefab": "prefabs/rifle.json", "name": "Rifle"}, {"prefab": "prefabs/sniper.json", "name": "Sniper"}, footsteps()]

    # --- the ground: two quays of concrete either side of the basin, and the sea all round ---
    quays = group("Ground", [
        concrete("SouthQuay", -32, 32, -36, 0),
        concrete("NorthQuay", -32, 32, 30, 66),
        box("BasinBed", (0, BED - 0.5, 15), (64, 1, 30), "#4d5a52", "noise", 4.0, castShadows=False),
    ])

    # the open sea beyond the harbour wall, seen from the perch and the cranes: four stretches of
    # surface round the harbour's rectangle (x -32..32, z -36..66) and a bed far below
    def sea(n, x0, x1, z0, z1):
        return {"name": n, "position": [(x0 + x1) / 2, SURFACE, (z0 + z1) / 2], "scale": [(x1 - x0) / 10, 1, (z1 - z0) / 10],
                "components": [mesh("plane", "#24698fd0", transparent=True, castShadows=False, renderQueue=3000, shader="water",
                                    texture="_WaterFXTexture")]}
    objs.append(group("Sea", [
        sea("SeaWest", -232, -32, -236, 266), sea("SeaEast", 32, 232, -236, 266),
        sea("SeaSouth", -32, 32, -236, -36), sea("SeaNorth", -32, 32, 66, 266),
        box("SeaBed", (0, -QUAY_DEPTH - 0.5, 15), (464, 1, 502), "#3c4a48", "noise", 20.0, solid=False, tag=None, layer=None,
            castShadows=False),
    ]))
    objs.append(water_basin("Basin", -31, 31, 0, 30))

    # --- the harbour wall: too high to climb, all round; breakwaters close the basin's ends ---
    top = 4.5
    objs.append(group("HarbourWall", [
        on_ground("South", 0, -35.5, 62, top, 1, WALL, "grid"),
        on_ground("North", 0, 65.5, 62, top, 1, WALL, "grid"),
        on_ground("WestS", -31.5, -18, 1, top, 36, WALL, "grid"),
        on_ground("EastS", 31.5, -18, 1, top, 36, WALL, "grid"),
        on_ground("WestN", -31.5, 48, 1, top, 36, WALL, "grid"),
        on_ground("EastN", 31.5, 48, 1, top, 36, WALL, "grid"),
        box("BreakwaterW", (-31.5, (BED + top) / 2, 15), (1, top - BED, 30), WALL, "grid"),
        box("BreakwaterE", (31.5, (BED + top) / 2, 15), (1, top - BED, 30), WALL, "grid"),
    ]))

    # --- the south quay: where the player lands, two warehouses, a crane and the sniper perch ---
    objs.append(building("WarehouseSW", -21, -24, 14, 10, 6.0, wall="#9c8f7a", roof="#4a5560", door_side="north", windows=2))
    objs.append(building("WarehouseSE", 21, -25, 12, 10, 6.0, wall="#8f9a8c", roof="#5b3a30", door_side="north", windows=2))
    objs.append(gantry_crane("CraneSouth", 20, -6, 12))
    # the perch: a single container to climb first (from the south, along its length, since a
    # climb carries the player a good 3 m on), then a stack two high and two wide west of it, climbed the same
    # way, with the sniper rifle and its scope on top
    objs.append(group("Perch", [
        container("Step", -9.6, -6.0, along_x=False, colour=2),
        container("StackLowS", -14.4, -6.0, along_x=True, colour=1),
        container("StackLowN", -14.4, -3.6, along_x=True, colour=4),
        container("StackHighS", -14.4, -6.0, y=2.6, along_x=True, colour=0),
        container("StackHighN", -14.4, -3.6, y=2.6, along_x=True, colour=6),
    ]))
    objs.append(group("ContainersSouth", [
        container("C0", -24, -12, colour=3), container("C1", -24, -9.4, colour=4), container("C2", -24, -9.4, y=2.6, colour=5),
        container("C3", 9, -16, along_x=False, colour=6), container("C4", 11.6, -16, along_x=False, colour=1),
        container("C5", 26, -13, along_x=False, colour=2),
    ]))
    objs.append(group("CratesSouth", [crate("Crate0", -5, -31), crate("Crate1", -3.7, -31), crate("Crate2", -4.35, -31, y=1.2),
                                      crate("Crate3", 6, -4, 1.0), crate("Crate4", 14, -30)]))
    # the pier reaching out into the basin from the middle of the quay
    pier = [box("Deck", (0, 0.1, 2.5), (3, 0.3, 5), "#9a6b3f", "stripes", tag="Ground", layer="Ground")]
    pier[0]["components"].append({"type": "SurfaceType", "fields": {"footStepCollection": "/#templates/FootSteps/Wood:FootStepCollection"}})
    for i, z in enumerate((1.5, 4.5)):
        for sx, nm in ((-1.3, "L"), (1.3, "R")):
            h = (-0.05) - BED
            pier.append({"name": f"Post{i}{nm}", "position": [sx, BED + h / 2, z], "scale": [0.35, h / 2, 0.35],
                         "components": [mesh("cylinder", "#6b4a2c")]})
    objs.append(group("Pier", pier))
    # a second slipway west of the pier, so a swimmer can always come back to the south quay
    objs.append(slipway("SlipwaySouth", -22, 0, -1))
    objs.append(bollards("BollardsSouth", 0, [-26, -18, -10, 8, 16, 26], -1))
    objs.append(bollards("BollardsNorth", 30, [-26, -18, -10, 10, 18, 26], 1))

    # --- the north quay: a slipway out of the water, warehouses, containers, a crane, the goal ---
    objs.append(slipway("Slipway", 0, 30, 1))
    objs.append(building("WarehouseNW", -20, 52, 14, 10, 6.5, wall="#a39a86", roof="#3d4a58", door_side="south", windows=2))
    objs.append(building("WarehouseNE", 21, 53, 12, 9, 6.0, wall="#9a8c80", roof="#4d5b45", door_side="south", windows=2))
    objs.append(gantry_crane("CraneNorth", -22, 37, -12, colour="#c9492c"))
    objs.append(group("ContainersNorth", [
        container("N0", -7, 36, along_x=False, colour=0), container("N1", 7, 44, along_x=False, colour=3),
        container("N2", 9.6, 44, along_x=False, colour=5), container("N3", 9.6, 44, y=2.6, along_x=False, colour=6),
        container("N4", 26, 38, along_x=False, colour=4), container("N5", -9, 58, colour=2),
    ]))
    objs.append(group("CratesNorth", [crate("Crate5", -4, 46), crate("Crate6", 4.5, 56), crate("Crate7", 5.7, 56)]))

    # --- supplies: breakable crates with something inside, and things lying about ---
    # (the first cartridges of a kind taken set that kind's reserve rather than add to it: the
    # crates hold medikits and a drink, no rifle rounds lie about to cut the 120 the player
    # starts with, and the perch's sniper rounds outnumber the 15 carried)
    breakables = [breakable_crate("BreakCrateA", -6, -22, "medikit", 1), breakable_crate("BreakCrateB", 6, -20, "energy", 1),
                  breakable_crate("BreakCrateC", -4, 40, "medikit", 1)]
    objs.append(group("Breakables", [b[0] for b in breakables]))
    templates += [b[1] for b in breakables]
    objs.append(supplies := group("Supplies", [
        pickup("Sniper", "sniper", 5, -15.0, 5.2, -4.8, ITEM_COLOURS["sniper"]),
        pickup("Scope4x", "scope4x", 1, -16.2, 5.2, -3.8, ITEM_COLOURS["scope4x"]),
        pickup("SniperAmmo", "ammosnip", 20, -14.0, 5.2, -5.8, ITEM_COLOURS["ammosnip"]),
        pickup("Medikit", "medikit", 1, -21, 0, -22, ITEM_COLOURS["medikit"]),
        pickup("Water", "water", 1, 21, 0, -24, ITEM_COLOURS["water"]),
        pickup("Scope2x", "scope2x", 1, 19, 0, 53, ITEM_COLOURS["scope2x"]),
        pickup("Medikit2", "medikit", 1, -20, 0, 53, ITEM_COLOURS["medikit"]),
    ]))
    names = ["pistol", "rifle", "smg", "sniper", "scope2x", "scope4x", "medikit", "ammo7mm", "ammo5mm", "ammo9mm", "ammosnip",
             "water", "energy", "key"]
    for n in names:
        t = pickup(f"Pickup_{n}", n, ITEM_QTY.get(n, 30 if n.startswith("ammo") else 1), 0, 0, 0, ITEM_COLOURS[n])
        templates.append(t)
    objs.append(inventory(["/#templates/Rifle:RaycastWeapon"] * 3 + ["/#templates/Sniper:RaycastWeapon"],
                          [f"/#templates/Pickup_{n}" for n in names]))

    # --- eight guards: two on the south quay between the start and the pier, six over the water ---
    # Sentries: each patrols to its own post and stays there, so it stands its ground until it
    # sees or hears the player or is shot, and then fights (an idle soldier never would).
    # They stand in pairs, and a guard who is shot alarms the other of its pair.
    guards = [("Guard0", 1.1, -14, 180), ("Guard1", 1.1, -8, 180), ("Guard2", 1.1, 34, 0), ("Guard3", 1.1, 40, 0),
              ("Guard4", 13.4, 31.4, 90), ("Guard5", 15.9, 36.9, 90), ("Guard6", -11.4, 32.3, 270), ("Guard7", -13.8, 37.8, 270)]
    objs.append(group("Posts", [{"name": f"{n}Post", "position": [x, 0, z], "components": []} for n, x, z, _ in guards]))
    mate = lambda i: guards[i ^ 1][0]
    # the dock guards wear caps
    objs.append(group("Guards", [enemy(n, x, z, yaw=yaw, state=5, look="cap", roam1=f"/Posts/{n}Post", roam2=f"/Posts/{n}Post",
                                       colleage=f"/Guards/{mate(i)}:AiAgent")
                                 for i, (n, x, z, yaw) in enumerate(guards)]))
    # halfway: the pier, once the south quay is behind; a retry starts here, ready to swim
    objs.append(checkpoint(0, 3.5, [f"Guards/{n}" for n, _, _, _ in guards], size=(3, 3, 3), y=1.5,
                           pickups=[f"Supplies/{c['name']}" for c in supplies["children"]]))
    objs.append(goal(0, 60, 8, 3))

    objective = ("Defeat all eight guards, then reach the green goal.\n"
                 "Climb the containers for the sniper rifle,\n"
                 "then swim across the basin to the north quay.")
    return common("level3",
                  {"top": "#7f93a8", "horizon": "#d3d9dc", "ground": "#55605e", "fog": True, "fogColor": "#c9d0d4",
                   "fogDensity": 0.008, "fogStart": 60, "fogEnd": 200},
                  {"rotation": [28, 120, 0], "light": {"intensity": 0.85, "shadows": True, "color": "#ffe6c8", "ambient": 0.55, "fill": 0.6}},
                  quays, (0, 0, -30), 0, ["/#templates/Rifle:RaycastWeapon"], objs, templates,
                  hud_extra={"./ObjectivePanel/Text:Text": {"text": objective},
                             "./ObjectivePanel:RectTransform": {"sizeDelta": [620, 120], "anchoredPosition": [0, -232]},
                             # no scope to begin with: the chooser lists the ones found in the level
                             "./ScopeChooser:ScopeDropdown": {"DropOptions": ["NoScope"], "icon": [""]}},
                  objective="Swim across to the north quay and reach the green goal")
