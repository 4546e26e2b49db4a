"""Level 2, the village at dusk: a walled village on a crossroads with patrolling soldiers, a
sentry behind a cart in the square, the second gun and two scopes lying about, and the goal at the
north gate."""
from levelkit import *

WALL = "#8f8576"
PLASTER = ["#c9b48e", "#b8a07c", "#cdbb9b", "#a99478"]
ROOFS = ["#7a3b26", "#5f3324", "#6d4a2e", "#4f3a33"]
LIT = "#ffc866"


def lit_windows(bld, color=LIT):
    """Turns a building's window panes into lamplit ones: they glow in the dusk and cast nothing."""
    for p in bld["children"]:
        if p["name"].startswith("Window"):
            for c in p["components"]:
                if c["type"] == "MeshRenderer":
                    c["fields"]["color"] = color
                    c["fields"]["unlit"] = True
    return bld


def cart(name, x, z, yaw=0):
    """A hand cart: a solid bed to hide behind, two wheels and a shaft; parts laid out along local x."""
    import math
    a = math.radians(yaw)
    ca, sa = math.cos(a), math.sin(a)

    def at(lx, lz):
        # local (lx, lz) turned by yaw about the vertical axis (clockwise seen from above)
        return x + lx * ca + lz * sa, z - lx * sa + lz * ca

    bx, bz = at(0, 0)
    ax, az = at(0.3, 0)
    px, pz = at(-1.1, 0)
    parts = [box("Bed", (bx, 0.85, bz), (2.6, 0.7, 1.4), "#7b5633", rot=(0, yaw, 0), look=("street", "CartBed")),
             box("Axle", (ax, 0.25, az), (0.25, 0.5, 1.48), "#3b2a1c", rot=(0, yaw, 0), look=("street", "FenceRail")),
             box("Prop", (px, 0.25, pz), (0.15, 0.5, 0.15), "#3b2a1c", rot=(0, yaw, 0), look=("street", "FencePost"))]
    for i, side in enumerate((-1, 1)):
        wx, wz = at(0.3, side * 0.8)
        parts.append({"name": f"Wheel{i}", "position": [wx, 0.5, wz], "rotation": [90, yaw, 0], "scale": [1.0, 0.06, 1.0],
                      "components": [model("street", "CartWheel", "#4a3422")]})
    sx, sz = at(-1.9, 0)
    parts.append(box("Shaft", (sx, 0.6, sz), (1.2, 0.1, 0.5), "#5a3d24", solid=False, tag=None, layer=None, rot=(0, yaw, 0),
                     look=("street", "FenceRail")))
    return group(name, parts)


def lamp(name, x, z):
    """A lamp post whose lantern glows."""
    return group(name, [
        {"name": "Post", "tag": "Ground", "layer": "Default", "position": [x, 1.4, z], "scale": [0.16, 1.4, 0.16],
         "components": [{"type": "BoxCollider", "fields": {"size": [1, 2, 1]}}, model("street", "LampPoleRound", "#2c2a28")]},
        {"name": "Lantern", "position": [x, 3.0, z], "scale": [0.45, 0.45, 0.45],
         "components": [model("street", "Lantern", "#ffd27a", unlit=True, castShadows=False)]},
    ])


def pickup(name, item, x, z, qty, color):
    """An item lying in the level; walking up to it lists it on the pickup screen."""
    look, children = item_look(item, color)
    o = {"name": name, "position": [x, 0.25, z], "scale": [0.5, 0.5, 0.5],
         "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [5, 4, 5]}}, *look,
                        {"type": "ShowItem", "fields": {"item": item, "obj": ".", "qty": qty}}]}
    if children: o["children"] = children
    return o


def point(name, x, z):
    return {"name": name, "position": [x, 0, z], "components": []}


def build():
    objs = []
    # the village wall, too high to climb, with a gate gap in the north side where the goal waits
    objs.append(group("VillageWall", [
        on_ground("South", 0, -50, 80, 4.6, 0.6, WALL, "bricks"),
        on_ground("West", -40.3, -2, 0.6, 4.6, 96.6, WALL, "bricks"),
        on_ground("East", 40.3, -2, 0.6, 4.6, 96.6, WALL, "bricks"),
        on_ground("NorthL", -21.9, 46, 36.2, 4.6, 0.6, WALL, "bricks"),
        on_ground("NorthR", 21.9, 46, 36.2, 4.6, 0.6, WALL, "bricks"),
        on_ground("GatePostL", -3.4, 46, 0.8, 5.4, 0.8, "#7c7264", "bricks"),
        on_ground("GatePostR", 3.4, 46, 0.8, 5.4, 0.8, "#7c7264", "bricks"),
    ]))
    # streets: the high street north to the gate and the cross street through the square
    objs.append(group("Streets", [
        on_ground("HighStreet", 0, -2, 6, 0.02, 95, "#8a7659", "noise", solid=False, tag=None, layer=None, castShadows=False),
        on_ground("CrossStreetW", -21.5, 4, 37, 0.02, 5, "#8a7659", "noise", solid=False, tag=None, layer=None, castShadows=False),
        on_ground("CrossStreetE", 21.5, 4, 37, 0.02, 5, "#8a7659", "noise", solid=False, tag=None, layer=None, castShadows=False),
        on_ground("Square", 0, 4, 14, 0.03, 12, "#9a8a70", "bricks", ts=4.0, solid=False, tag=None, layer=None, castShadows=False),
    ]))
    # houses, doors towards the streets, their windows lit
    objs.append(lit_windows(building("Bakery", -15, -22, 10, 8, 4.5, PLASTER[0], ROOFS[0], door_side="north")))
    objs.append(lit_windows(building("Smithy", 15, -24, 9, 7, 4.2, PLASTER[1], ROOFS[1], door_side="north")))
    objs.append(lit_windows(building("Cottage", -29, -8, 7, 6, 3.8, PLASTER[2], ROOFS[2], door_side="north", windows=1)))
    objs.append(lit_windows(building("Barn", 28, -8, 9, 7, 5.0, "#9c6b4a", ROOFS[3], door_side="north")))
    objs.append(lit_windows(building("Inn", -15, 20, 12, 9, 5.5, PLASTER[3], ROOFS[0], door_side="south", windows=3)))
    objs.append(lit_windows(building("Hall", 15, 21, 10, 10, 6.0, PLASTER[0], ROOFS[3], door_side="south")))
    objs.append(lit_windows(building("Shed", -28, 34, 7, 6, 3.5, PLASTER[1], ROOFS[1], door_side="south", windows=1)))
    objs.append(lit_windows(building("Mill", 28, 34, 8, 7, 4.5, PLASTER[2], ROOFS[2], door_side="south")))
    # the square: a well, carts and crates to hide behind
    objs.append(group("Well", [
        {"name": "Rim", "tag": "Ground", "layer": "Ground", "position": [-5.5, 0.45, 8.5], "scale": [2.2, 0.45, 2.2],
         "components": [{"type": "CapsuleCollider", "fields": {}}, mesh("cylinder", "#7d7568", "bricks")]},
        {"name": "Water", "position": [-5.5, 0.91, 8.5], "scale": [1.7, 0.01, 1.7],
         "components": [mesh("cylinder", "#1d3550", castShadows=False)]},
    ]))
    objs.append(cart("CartSquare", 5, 8.5, yaw=0))
    objs.append(cart("CartSouth", -5.2, -12, yaw=90))
    objs.append(cart("CartNorth", 5.2, 30, yaw=15))
    objs.append(group("Crates", [
        crate("Crate0", 4.6, -33), crate("Crate1", 5.9, -33), crate("Crate2", 5.25, -33, y=1.2),
        crate("Crate3", -5, -2, 1.0), crate("Crate4", -6.2, -2.2, 1.0),
        crate("Crate5", 8.5, -13, 1.1), crate("Crate6", -7.5, 25.2, 1.2), crate("Crate7", -7.5, 26.6, 1.0),
        crate("Crate8", 6.2, 38, 1.2), crate("Crate9", -6.0, 37.5, 1.0),
    ]))
    # low garden walls along the street, waist high: cover for both sides
    objs.append(group("GardenWalls", [
        on_ground("WallSW", -5.5, -28, 0.5, 1.1, 8, WALL, "bricks"),
        on_ground("WallSE", 5.5, -20, 0.5, 1.1, 8, WALL, "bricks"),
        on_ground("WallNW", -5.5, 16, 0.5, 1.1, 6, WALL, "bricks"),
        on_ground("WallNE", 5.5, 19, 0.5, 1.1, 6, WALL, "bricks"),
    ]))
    objs.append(group("Lamps", [lamp("Lamp0", -3.6, -16), lamp("Lamp1", 3.6, -6), lamp("Lamp2", -3.6, 14),
                                lamp("Lamp3", 3.6, 26), lamp("Lamp4", -3.6, 42)]))
    objs.append(group("Trees", [tree("Tree0", -33, -30, 7), tree("Tree1", -22, -38, 6), tree("Tree2", 30, -36, 6.5),
                                tree("Tree3", 34, 14, 7.5), tree("Tree4", -34, 16, 6), tree("Tree5", -13, 38, 5.5),
                                tree("Tree6", 14, 38, 6), tree("Tree7", 22, -16, 5), tree("Tree8", -22, 8.5, 5.5)]))
    # the second gun lies by the supply crates at the start, the scopes by the square and the inn
    objs.append(pickups := group("Pickups", [
        pickup("SniperPickup", "sniper", 0.9, -31, 5, "#303840"),
        pickup("Scope2xPickup", "scope2x", -1.0, -2, 1, "#4080c0"),
        pickup("Scope4xPickup", "scope4x", -1.0, 12, 1, "#4080c0"),
        pickup("AmmoPickup", "ammosnip", -2.6, -10, 10, "#c0a040"),
        pickup("MedikitPickup", "medikit", 1.5, 22, 1, "#d04040"),
    ]))
    # the soldiers: two patrols across the streets, a sentry behind the square's cart, one walking
    # the high street and one at the gate
    objs.append(group("Patrols", [point("PatrolSouthA", -9, -13), point("PatrolSouthB", 9, -11),
                                  point("PatrolWestA", -24, 4), point("PatrolWestB", -7, 4),
                                  point("PatrolStreetA", 1.5, 20), point("PatrolStreetB", 1.5, 32),
                                  point("PatrolGateA", -8, 40), point("PatrolGateB", 8, 40),
                                  point("CartPost", 5, 10.2)]))
    objs.append(enemy("SentrySouth", -9, -13, yaw=90, state=5, roam1="/Patrols/PatrolSouthB", roam2="/Patrols/PatrolSouthA"))
    objs.append(enemy("SentryWest", -24, 4, yaw=90, state=5, roam1="/Patrols/PatrolWestB", roam2="/Patrols/PatrolWestA"))
    # a sentry: both patrol points are its post behind the cart, so it holds the cover until it sees,
    # hears or is shot by the player, and fights from there
    objs.append(enemy("CartGuard", 5, 10.2, yaw=180, state=5, roam1="/Patrols/CartPost", roam2="/Patrols/CartPost"))
    objs.append(enemy("StreetPatrol", 1.5, 32, yaw=180, state=5, roam1="/Patrols/PatrolStreetA", roam2="/Patrols/PatrolStreetB"))
    objs.append(enemy("GateGuard", 8, 40, yaw=270, state=5, roam1="/Patrols/PatrolGateA", roam2="/Patrols/PatrolGateB"))
    # halfway: past the square, a retry starts here
    objs.append(checkpoint(0, 16, ["SentrySouth", "SentryWest", "CartGuard", "StreetPatrol", "GateGuard"], size=(10, 4, 3),
                           pickups=[f"Pickups/{c['name']}" for c in pickups["children"]]))
    objs.append(goal(0, 43.5, 5, 2))
    objs.append(inventory(["/#templates/Rifle:RaycastWeapon"] * 3 + ["/#templates/Sniper:RaycastWeapon"]))
    level = common("level2",
                   {"top": "#1f2746", "horizon": "#e0894a", "ground": "#3b3530", "fog": True, "fogColor": "#8a6a5a",
                    "fogDensity": 0.008, "fogStart": 60, "fogEnd": 170},
                   {"rotation": [9, -62, 0], "light": {"intensity": 0.85, "shadows": True, "color": "#ffa860", "ambient": 0.27, "fill": 0.3}},
                   ground("#56603f", "noise", ts=6.0), (0, 0, -36), 0, ["/#templates/Rifle:RaycastWeapon"], objs,
                   [{"prefab": "prefabs/rifle.json", "name": "Rifle"}, {"prefab": "prefabs/sniper.json", "name": "Sniper"}],
                   hud_extra={"./ScopeChooser:ScopeDropdown": {"DropOptions": ["NoScope"], "icon": [""]},
                              "./ObjectivePanel/Text:Text": {"text": "Five soldiers hold the village. Defeat all five, "
                                                                    "then reach the green goal at the north gate."}},
                   fov_far=220, objective="Reach the green goal at the north gate")
    return level
