"""Level 1, the training yard: movement, climbing and vaulting, the first gun, two soldiers and the goal."""
from levelkit import *


def build():
    objs = []
    # the yard: a low perimeter wall with a gate in the north side
    wall = "#9a9486"
    objs.append(group("Perimeter", [
        on_ground("South", 0, -30, 60, 2.4, 0.5, wall, "bricks"),
        on_ground("West", -30.25, 0, 0.5, 2.4, 61, wall, "bricks"),
        on_ground("East", 30.25, 0, 0.5, 2.4, 61, wall, "bricks"),
        on_ground("NorthL", -17.5, 30, 25, 2.4, 0.5, wall, "bricks"),
        on_ground("NorthR", 17.5, 30, 25, 2.4, 0.5, wall, "bricks"),
    ]))
    objs.append(building("Barracks", -18, -18, 12, 8, 4.5, door_side="north"))
    objs.append(building("Armoury", 18, -20, 8, 6, 4, wall="#a7a39a", roof="#39414d", door_side="north", windows=1))
    # the obstacle course beside the lane: vault wall, climb blocks
    objs.append(group("Course", [
        box("VaultWall", (-12, 0.8, 4), (4, 1.6, 0.4), "#b0b0c0", "stripes", tag="vault"),
        on_ground("Climb0", -18, 10, 3, 1.2, 3, "#d98841", "bricks"),
        on_ground("Climb1", -18, 14, 3, 2.2, 3, "#c45a3a", "bricks"),
    ]))
    objs.append(group("Crates", [crate("Crate0", 6, -4), crate("Crate1", 7.4, -4), crate("Crate2", 6.7, -4, y=1.2),
                                 crate("Crate3", -6, 12), crate("Crate4", 10, 18, 1.0)]))
    objs.append(group("Trees", [tree("Tree0", -38, 10), tree("Tree1", -40, -12, 7), tree("Tree2", 38, 4), tree("Tree3", 36, -22, 5.5),
                                tree("Tree4", -10, 42), tree("Tree5", 14, 45, 7.5)]))
    objs.append(on_ground("Lane", 0, 0, 4, 0.02, 56, "#b5a27a", solid=False, tag=None, layer=None, castShadows=False))
    objs.append(enemy("Enemy0", 1.1, 8))
    objs.append(enemy("Enemy1", 1.1, 14, yaw=180))
    objs.append(goal(0, 34, 2, 1))
    return common("level1",
                  {"top": "#4d86d6", "horizon": "#c8dcef", "ground": "#6b6355", "fog": True, "fogColor": "#c8dcef",
                   "fogDensity": 0.005, "fogStart": 90, "fogEnd": 220},
                  {"rotation": [55, -35, 0], "light": {"intensity": 1.15, "shadows": True, "color": "#fff4e2", "ambient": 0.42, "fill": 0.5}},
                  ground("#7d9461"), (0, 0, -8), 0, ["/#templates/Rifle:RaycastWeapon"], objs,
                  [{"prefab": "prefabs/rifle.json", "name": "Rifle"}])
