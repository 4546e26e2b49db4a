"""Level 4, the compound: a fenced army post at night under floodlights. A quiet way in through a
cut in the west fence leads to a sentry's back; inside, soldiers pass the alarm along, two take
cover behind sandbags and two unarmed mechanics run to the weapon rack before they fight."""
from levelkit import *

FENCE = "#6f767c"
CONCRETE = "#8c8a84"
SAND = "#b59f72"
OLIVE = "#4f5a3a"
LAMP = "#fff1c4"

X0, X1, Z0, Z1 = -38.0, 38.0, -30.0, 30.0  # the fence line
GATE = 5.0                                  # half-width of the south gate
CUT = (7.5, 10.5)                           # the cut in the west fence (z range)


def fence():
    h, t = 3.2, 0.3
    kw = dict(tex="grid")
    parts = [
        on_ground("North", 0, Z1, X1 - X0 + t, h, t, FENCE, **kw),
        on_ground("SouthL", (X0 + -GATE) / 2, Z0, -GATE - X0 + t, h, t, FENCE, **kw),
        on_ground("SouthR", (GATE + X1) / 2, Z0, X1 - GATE + t, h, t, FENCE, **kw),
        on_ground("East", X1, 0, t, h, Z1 - Z0 - t, FENCE, **kw),
        on_ground("WestS", X0, (Z0 + t / 2 + CUT[0]) / 2, t, h, CUT[0] - Z0 - t / 2, FENCE, **kw),
        on_ground("WestN", X0, (CUT[1] + Z1 - t / 2) / 2, t, h, Z1 - CUT[1] - t / 2, FENCE, **kw),
        # the gate posts and the open boom beside the south gate
        on_ground("GatePostL", -GATE - 0.35, Z0 - 0.55, 0.5, 3.6, 0.5, "#c9b23a", "stripes"),
        on_ground("GatePostR", GATE + 0.35, Z0 - 0.55, 0.5, 3.6, 0.5, "#c9b23a", "stripes"),
        box("Boom", (GATE + 0.35, 3.2, Z0 - 4.0), (0.2, 0.2, 6.5), "#d8d8d8", "stripes", solid=False, tag=None, layer=None),
    ]
    # the wire on top, and the bent-back ends at the cut
    parts.append(box("WireN", (0, 3.35, Z1), (X1 - X0, 0.1, 0.5), "#3b3f42", solid=False, tag=None, layer=None, castShadows=False))
    parts.append(box("WireCutS", (X0 - 0.4, 1.6, CUT[0] - 0.1), (0.8, 2.4, 0.06), "#3b3f42", solid=False, tag=None, layer=None))
    return group("Fence", parts)


def watchtower(name, x, z):
    """Four legs, a platform with a rail at 6 m, a roof and a floodlight looking into the yard."""
    legs, top = 6.0, 3.4
    parts = []
    for i, (dx, dz) in enumerate(((-1.4, -1.4), (1.4, -1.4), (-1.4, 1.4), (1.4, 1.4))):
        parts.append(on_ground(f"Leg{i}", x + dx, z + dz, 0.35, legs, 0.35, "#5b4a36", "stripes"))
    parts.append(box("Platform", (x, legs + 0.15, z), (top, 0.3, top), "#6b5840", "stripes"))
    for i, (dx, dz, w, d) in enumerate(((0, -1.6, top, 0.15), (0, 1.6, top, 0.15), (-1.6, 0, 0.15, top - 0.3), (1.6, 0, 0.15, top - 0.3))):
        parts.append(box(f"Rail{i}", (x + dx, legs + 0.8, z + dz), (w, 1.0, d), "#6b5840", solid=False, tag=None, layer=None))
    for i, (dx, dz) in enumerate(((-1.55, -1.55), (1.55, -1.55), (-1.55, 1.55), (1.55, 1.55))):
        parts.append(box(f"Post{i}", (x + dx, legs + 1.9, z + dz), (0.15, 3.2, 0.15), "#5b4a36", solid=False, tag=None, layer=None))
    parts.append(box("Roof", (x, legs + 3.65, z), (top + 0.8, 0.3, top + 0.8), "#39414d", "stripes", solid=False, tag=None, layer=None))
    # the floodlight faces the middle of the yard
    sx = -1 if x > 0 else 1
    sz = -1 if z > 0 else 1
    parts.append(box("Lamp", (x + sx * 1.2, legs + 2.6, z + sz * 1.2), (0.7, 0.5, 0.7), LAMP, solid=False, tag=None, layer=None,
                     unlit=True, castShadows=False, look=("street", "Floodlight")))
    return group(name, parts)


def floodlight(name, x, z, h=7.0):
    return group(name, [
        on_ground("Pole", x, z, 0.25, h, 0.25, "#50555a", look=("street", "LampPole")),
        box("Head", (x, h + 0.25, z), (1.2, 0.5, 0.6), LAMP, solid=False, tag=None, layer=None, unlit=True, castShadows=False,
            look=("street", "Floodlight")),
    ])


def sandbags(name, x, z, facing):
    """A U of sandbags 1.2 m high, open towards `facing` ("north" or "south")."""
    s = 1 if facing == "north" else -1
    return group(name, [
        on_ground("Front", x, z - s * 1.6, 4.0, 1.2, 0.8, SAND, look=("street", "Sandbags")),
        # the sides turned a quarter round, so that their bags lie along them (same footprint)
        on_ground("Left", x - 1.6, z - s * 0.4, 1.6, 1.2, 0.8, SAND, rot=(0, 90, 0), look=("street", "Sandbags")),
        on_ground("Right", x + 1.6, z - s * 0.4, 1.6, 1.2, 0.8, SAND, rot=(0, 90, 0), look=("street", "Sandbags")),
    ])


def cover_point(name, x, z):
    """A spot on the "Hide" layer that a hiding soldier's sensor looks for."""
    return {"name": name, "layer": "Hide", "position": [x, 0.3, z],
            "components": [{"type": "SphereCollider", "fields": {"radius": 0.3, "isTrigger": True}}]}


def truck(name, x, z, yaw=0, color=OLIVE):
    """A parked army truck: cab, bed with a canvas cover and four wheels (static, a prop)."""
    import math
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))

    def at(dx, dz):  # local (right, forward) to world
        return x + dx * c + dz * s, z - dx * s + dz * c

    parts = []
    cx, cz = at(0, 2.6)
    parts.append(box("Cab", (cx, 1.6, cz), (2.6, 2.0, 2.0), color, solid=False, rot=(0, yaw, 0), look=("street", "TruckCab")))
    bx, bz = at(0, -1.0)
    parts.append(box("Bed", (bx, 1.05, bz), (2.6, 0.9, 5.0), color, solid=False, rot=(0, yaw, 0), look=("street", "CartBed")))
    parts.append(box("Canvas", (bx, 2.35, bz), (2.5, 1.7, 4.8), "#6a6b4c", solid=False, rot=(0, yaw, 0), look=("street", "TruckCover")))
    # one solid block from the ground up stands for the whole truck (it rides on its wheels)
    mx, mz = at(0, 0.1)
    parts.append({"name": "Hull", "tag": "Ground", "layer": "Ground", "position": [mx, 1.6, mz], "rotation": [0, yaw, 0],
                  "scale": [2.6, 3.2, 7.2], "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]})
    for i, (dx, dz) in enumerate(((-1.2, 2.6), (1.2, 2.6), (-1.2, -2.2), (1.2, -2.2))):
        wx, wz = at(dx, dz)
        parts.append({"name": f"Wheel{i}", "position": [wx, 0.5, wz], "rotation": [0, yaw, 90], "scale": [1.0, 0.2, 1.0],
                      "components": [model("street", "TruckWheel", "#1e1e1e")]})
    return group(name, parts)


def drum(name, x, z, color="#3d5a3a"):
    return {"name": name, "tag": "Ground", "layer": "Ground", "position": [x, 0.6, z], "scale": [0.8, 0.6, 0.8],
            "components": [{"type": "CapsuleCollider", "fields": {}}, model("street", "Drum", color)]}


def weapon_rack(x, z):
    """A rack of rifles in front of the armoury: touching it arms an unarmed soldier."""
    rack = [box("Frame", (x, 0.9, z), (2.4, 1.8, 0.3), "#5a3a22", solid=False, tag=None, layer=None, look=("street", "CartBed"))]
    for i in range(4):
        # The soldiers' rifle standing muzzle up, leaning back against the frame.
        rack.append({"name": f"Rifle{i}", "position": [x - 0.9 + i * 0.6, 1.0, z + 0.22], "rotation": [-100, 0, 0],
                     "components": [model("guns", "Carbine")]})
    return {"name": "WeaponRack", "position": [x, 0, z + 0.8],
            "components": [{"type": "SphereCollider", "fields": {"radius": 1.2, "isTrigger": True}},
                           {"type": "WeaponPickup", "fields": {"weaponTemplates": ["/#templates/EnemyRifle:RaycastWeapon"]}}],
            "children": [{"name": "Rack", "position": [-x, 0, -z - 0.8], "components": [], "children": rack}]}


def post(name, x, z):
    return {"name": name, "position": [x, 0, z], "components": []}


def soldier(name, x, z, yaw, state, colleague=None, roam=None, unarmed=False):
    """A soldier with a red marker for the minimap; `roam` names his two patrol points."""
    ai = {}
    if colleague: ai["colleage"] = f"/{colleague}:AiAgent"
    if roam: ai["roam1"], ai["roam2"] = f"/Posts/{roam[0]}", f"/Posts/{roam[1]}"
    # the compound's guards wear helmets and vests, its mechanics caps
    o = enemy(name, x, z, yaw=yaw, state=state, look="cap" if unarmed else "helmet", **ai)
    o["overrides"][".:Animator"] = {"controller": "anim/enemy_knockout.json"}
    # the compound's guards carry lighter rounds than the training yard's: ten of them can hunt together
    o["overrides"]["./Gun:RaycastWeapon"] = {"damage": 2}
    if unarmed:
        o["overrides"][".:AiWeapons"] = {"currentWeapon": None}
        o["overrides"]["./Gun"] = {"active": False}
    return o


def build():
    objs = []
    objs.append(fence())
    # outside: the dirt track the player comes up, trees and scrub along the west fence
    objs.append(group("Outside", [
        on_ground("Track", -47, 0, 5, 0.02, 70, "#6b5b45", "noise", solid=False, tag=None, layer=None, castShadows=False),
        on_ground("TrackToCut", -42.5, 9, 6, 0.02, 3, "#6b5b45", "noise", solid=False, tag=None, layer=None, castShadows=False),
        on_ground("GateRoad", 0, -40, 8, 0.02, 20, "#3f4146", "noise", solid=False, tag=None, layer=None, castShadows=False),
    ]))
    objs.append(group("Trees", [tree("Tree0", -52, 18, 7), tree("Tree1", -53, -2, 6), tree("Tree2", -51, -16, 7.5),
                                tree("Tree3", -43, 22, 6), tree("Tree4", -43, -6, 5.5), tree("Tree5", -20, -40, 7),
                                tree("Tree6", 22, -40, 6.5), tree("Tree7", 46, 12, 7), tree("Tree8", 0, 42, 8),
                                tree("Tree9", -30, 40, 6)]))
    # inside: concrete yard, the road from the gate to the HQ, the helipad
    objs.append(group("Yard", [
        on_ground("Parade", 0, 0, 40, 0.02, 26, CONCRETE, "grid", solid=False, tag=None, layer=None, castShadows=False),
        on_ground("Road", 0, -22, 7, 0.03, 16, "#3f4146", "noise", solid=False, tag=None, layer=None, castShadows=False),
        on_ground("Lane", -27, 9, 22, 0.03, 4, "#5e5a52", "noise", solid=False, tag=None, layer=None, castShadows=False),
        on_ground("Helipad", 0, 12, 9, 0.04, 9, "#33363a", "ring", solid=False, tag=None, layer=None, castShadows=False),
    ]))
    objs.append(building("BarracksNorth", -24, 19, 16, 8, 4.5, wall="#8d8a74", roof="#3f4a35", door_side="south", windows=3))
    objs.append(building("BarracksSouth", -24, -1, 16, 8, 4.5, wall="#8d8a74", roof="#3f4a35", door_side="north", windows=3))
    objs.append(building("HQ", 0, 24, 12, 8, 5.0, wall="#a09d94", roof="#30363f", door_side="south", windows=2))
    objs.append(building("Armoury", 24, -21, 10, 7, 4.0, wall="#8f9398", roof="#39414d", door_side="north", windows=1))
    objs.append(weapon_rack(24, -16.4))
    # the motor pool: an open shed over two trucks, fuel drums beside it
    mp = []
    for i, (dx, dz) in enumerate(((-7, -5), (7, -5), (-7, 5), (7, 5))):
        mp.append(on_ground(f"Post{i}", 26 + dx, 18 + dz, 0.4, 5.0, 0.4, "#50555a"))
    mp.append(box("ShedRoof", (26, 5.15, 18), (15, 0.3, 11), "#4a5058", "stripes"))
    mp.append(on_ground("Slab", 26, 18, 15, 0.04, 11, "#6f6d68", "grid", solid=False, tag=None, layer=None, castShadows=False))
    objs.append(group("MotorPool", mp))
    objs.append(truck("Truck0", 22, 18.5, yaw=180))
    objs.append(truck("Truck1", 31, 18.5, yaw=180, color="#56603f"))
    objs.append(group("Drums", [drum("Drum0", 35.5, 12), drum("Drum1", 35.5, 13.2), drum("Drum2", 34.3, 12.6, "#7a3b2a")]))
    # sandbag posts in the yard with the cover points the hiding soldiers run to
    objs.append(sandbags("SandbagsWest", 8, -9, "north"))
    objs.append(sandbags("SandbagsEast", 14, 6, "north"))
    objs.append(cover_point("CoverWest", 8, -8.6))
    objs.append(cover_point("CoverEast", 14, 6.4))
    objs.append(group("Crates", [crate("Crate0", -8, -14), crate("Crate1", -6.8, -14), crate("Crate2", -7.4, -14, y=1.2),
                                 crate("Crate3", 18, -10, 1.0), crate("Crate4", -34, 0, 1.2), crate("Crate5", -34, 1.4, 1.0),
                                 crate("Crate6", 12, 22, 1.2), crate("Crate7", -35, 20, 1.2)]))
    objs.append(group("Towers", [watchtower("TowerSW", -34, -26), watchtower("TowerNE", 34, 26), watchtower("TowerNW", -34, 26),
                                 watchtower("TowerSE", 34, -26)]))
    objs.append(group("Floodlights", [floodlight("Light0", -12, -6), floodlight("Light1", 12, -14), floodlight("Light2", -12, 14),
                                      floodlight("Light3", 18, 14), floodlight("Light4", -6, -26)]))
    objs.append({"name": "Flagpole", "position": [-4, 4.5, 2], "scale": [0.15, 4.5, 0.15], "components": [model("street", "Flagpole", "#c8c8c8")],
                 "children": []})
    objs.append(box("Flag", (-3.1, 8.3, 2), (1.6, 1.0, 0.05), "#8a3a2a", solid=False, tag=None, layer=None, look=("street", "Flag")))

    objs.append(group("Posts", [post("Sentry", -29, 9), post("GateW", -3, -27), post("GateE", 3, -27),
                                post("ParadeS", 16, -4), post("ParadeN", 16, 12), post("HQWest", -8, 17), post("HQEast", 8, 17),
                                post("HQDoor", 0, 18)]))
    # the sentry at the end of the lane watches the yard, his back to the cut in the fence
    objs.append(soldier("Sentry", -29, 9, 90, 5, roam=("Sentry", "Sentry")))
    objs.append(soldier("GateGuardW", -3, -27, 180, 5, colleague="GateGuardE", roam=("GateW", "GateW")))
    objs.append(soldier("GateGuardE", 3, -27, 180, 5, colleague="GateGuardW", roam=("GateE", "GateE")))
    objs.append(soldier("Patrol", 16, -4, 0, 5, colleague="GateGuardW", roam=("ParadeN", "ParadeS")))
    objs.append(soldier("HiderWest", 8, -4, 180, 6, colleague="Patrol"))
    objs.append(soldier("HiderEast", 14, 10.5, 180, 6, colleague="HQGuardW"))
    objs.append(soldier("HQGuardW", -8, 17, 90, 5, colleague="HQGuardDoor", roam=("HQWest", "HQEast")))
    objs.append(soldier("HQGuardDoor", 0, 18, 180, 5, colleague="HQGuardW", roam=("HQDoor", "HQDoor")))
    objs.append(soldier("MechanicA", 22, 15, 180, 3, colleague="MechanicB", unarmed=True))
    objs.append(soldier("MechanicB", 30, 15.5, 180, 3, colleague="MechanicA", unarmed=True))

    # the sentry's rifle and spare rounds on the crate by his post: the player comes in bare-handed
    objs.append(kit := group("SentryKit", [pickup("SentryRifle", -31.6, 11.2, "rifle", 30, "#606060", y=1.2),
                                    pickup("SentryAmmo", -30.4, 11.2, "ammo7mm", 60, "#c0a040", y=1.2)]))
    objs.append(crate("SentryCrate", -31, 11.6, 1.2))
    objs.append(inventory(["/#templates/Rifle:RaycastWeapon"] * 4, ["/#templates/Pickup_rifle", "/#templates/Pickup_ammo7mm"]))

    # inside the wire, past the sentry: a retry starts here
    objs.append(checkpoint(-25, 9, ["Sentry", "GateGuardW", "GateGuardE", "Patrol", "HiderWest", "HiderEast", "HQGuardW",
                                    "HQGuardDoor", "MechanicA", "MechanicB"], size=(3, 4, 6),
                           pickups=[f"SentryKit/{c['name']}" for c in kit["children"]]))
    objs.append(goal(0, 12, 10, 4))
    templates = [{"prefab": "prefabs/rifle.json", "name": "Rifle"},
                 pickup("Pickup_rifle", 0, 0, "rifle", 30, "#606060"), pickup("Pickup_ammo7mm", 0, 0, "ammo7mm", 30, "#c0a040"),
                 {"name": "EnemyRifle", "components": [
                     {"type": "RaycastWeapon", "fields": {"Aiweap": True, "fireRate": 4, "damage": 2, "ammoCount": 12, "clipSize": 12,
                                                          "raycastorigin": "./Muzzle", "layerMask": ["Default", "Ground"],
                                                          "WeaponName": "EnemyRifle"}}],
                  "children": [{"name": "Body", "components": [model("guns", "Carbine")]},
                               {"name": "Muzzle", "position": [0, 0.03, 0.47], "components": []}]}]
    return common("level4",
                  {"top": "#060a18", "horizon": "#27324a", "ground": "#15171b", "fog": True, "fogColor": "#1c2336",
                   "fogDensity": 0.012, "fogStart": 40, "fogEnd": 140},
                  {"rotation": [62, 40, 0], "light": {"intensity": 0.95, "shadows": True, "color": "#ffe3b0", "ambient": 0.3, "fill": 0.35}},
                  ground("#3c4433", "noise"), (-46, 0, -20), 0, [], objs, templates,
                  hud_extra={"./ObjectivePanel/Text:Text": {
                      "text": "Slip through the cut in the west fence, take the sentry down from behind and his rifle from the crate, "
                              "then defeat all ten soldiers and reach the helipad."}},
                  fov_far=200, objective="Reach the helipad")
