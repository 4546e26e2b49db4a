"""Level 1, the training yard: one lesson at a time, every action the game has, then two soldiers and the goal.

The yard is laid out in the order of the lessons, south to north: the start, a low wall across the
whole yard to vault, a block to climb, a crate with the rifle and a scope, a target, and beyond an inner wall the two soldiers who guard the north gate.
"""
from levelkit import *

P = "/Player"
LESSONS = [
    lesson("Move", "Walk forward", P, "position", "changesBy", 3, touch="the stick, bottom left", desktop="W A S D"),
    lesson("Look", "Look around", P + "/TpsCam:OrbitCamera", "xAxisValue", "changesBy", 45,
           touch="drag over the right half of the screen", desktop="move the mouse"),
    lesson("Jump", "Jump", P + ":Myplayer", "Grounded", "equals", False, touch="JUMP", action="Jump"),
    lesson("Crouch", "Crouch", P + ":Myplayer", "crouch", "equals", True, touch="CROUCH", action="Crouch"),
    lesson("Stand", "Stand up again", P + ":Myplayer", "crouch", "equals", False, touch="CROUCH", action="Crouch"),
    lesson("Vault", "Walk up to the low wall and vault over it", P, "position.z", "atLeast", -18.4,
           touch="CLIMB, when it shows", action="Climb"),
    lesson("Climb", "Climb onto the red block the same way", P, "position.y", "atLeast", 2.0,
           touch="CLIMB, when it shows", action="Climb"),
    lesson("Takedown", "Bare-handed: creep up behind the soldier by the east wall and strike at his back", "/Sentry:AiAgent",
           "stealthattacked", "equals", True, touch="FIRE, close behind him", action="Fire"),
    lesson("TakeRifle", "Take the rifle from the crate: stand by it and touch it in the list at the left",
           P + ":ActiveWeapon", "equipped_weapon", "isSet", True, touch="the list", action="PickUp"),
    lesson("Aim", "Lock your aim on", P + ":Myplayer", "Aimlock", "equals", True, touch="LOCK", action="Aim"),
    lesson("Shoot", "Shoot the target down", "/Target:RangeTarget", "down", "equals", True, touch="FIRE, the red button", action="Fire"),
    lesson("Reload", "Reload", P + ":ReloadWeapon", "Ammo7mm", "changesBy", 1, touch="RELOAD", action="Reload"),
    lesson("Scope", "Take the scope from the second crate, then look through it", P + ":ActiveWeapon", "scoped", "equals", True,
           touch="SCOPE", action="Scope"),
    lesson("Unscope", "Lower the scope", P + ":ActiveWeapon", "scoped", "equals", False, touch="SCOPE", action="Scope"),
    lesson("Heal", "Use your medikit", "/HUD/PlayerUI/HealButton:HealButton", "numberofkit", "changesBy", 1,
           touch="the medikit beside the health bar", action="Heal"),
    lesson("Fight", "Two soldiers hold the north gate beyond the inner wall: take cover and defeat them", "/Goal:CheckWin",
           "Deadenemy", "equals", 3, touch="FIRE", action="Fire"),
    lesson("Goal", "Walk out of the north gate into the green goal", "/HUD/WinPanel", "active", "equals", True,
           touch="the stick", desktop="W A S D"),
]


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
        # the inner wall keeps the gate's guards out of the lessons; its doorway leads to them
        on_ground("InnerL", -16.25, 14, 27.5, 2.6, 0.5, wall, "bricks"),
        on_ground("InnerR", 16.25, 14, 27.5, 2.6, 0.5, wall, "bricks"),
    ]))
    objs.append(building("Barracks", -18, -6, 12, 8, 4.5, door_side="north"))
    objs.append(building("Armoury", 20, 22, 8, 6, 4, wall="#a7a39a", roof="#39414d", door_side="south", windows=1))
    # the obstacle course: a low wall across the whole yard, then a block to climb
    objs.append(group("Course", [
        box("VaultWall", (0, 0.8, -19), (59.5, 1.6, 0.4), "#b0b0c0", "stripes", tag="vault"),
        on_ground("ClimbBlock", 5, -12, 3, 2.2, 3, "#c45a3a", "bricks"),
    ]))
    # the rifle on a crate, a scope on another, the target down the range behind them
    objs.append(crate("GunCrate", 0, -5))
    objs.append(crate("ScopeCrate", 5, -2))
    objs.append(group("Kit", [pickup("RiflePickup", 0, -5, "rifle", 30, "#606060", y=1.2),
                              pickup("ScopePickup", 5, -2, "scope2x", 1, "#4080c0", y=1.2)]))
    objs.append({"prefab": "prefabs/target.json", "name": "Target", "position": [0, 0, 8]})
    objs.append(group("Crates", [crate("Crate0", 8, 4), crate("Crate1", 9.4, 4), crate("Crate2", 8.7, 4, y=1.2),
                                 crate("Crate3", -3, 20), crate("Crate4", 4, 19, 1.0), crate("Crate5", -6, 24)]))
    objs.append(group("Trees", [tree("Tree0", -38, 10), tree("Tree1", -40, -12, 7), tree("Tree2", 38, 4), tree("Tree3", 36, -22, 5.5),
                                tree("Tree4", -10, 42), tree("Tree5", 14, 45, 7.5)]))
    objs.append(on_ground("Lane", 0, 0, 4, 0.02, 56, "#b5a27a", solid=False, tag=None, layer=None, castShadows=False))
    objs.append(group("Posts", [{"name": "SentryPost", "position": [12, 0, -8], "components": []},
                                {"name": "GatePostW", "position": [1.1, 0, 20], "components": []},
                                {"name": "GatePostE", "position": [1.1, 0, 24], "components": []}]))
    # the sentry looks east, away from the course, waiting to be taken down; the guards look south
    # at the doorway
    sentry = enemy("Sentry", 12, -8, yaw=90, state=5, roam1="/Posts/SentryPost", roam2="/Posts/SentryPost")
    sentry["overrides"][".:Animator"] = {"controller": "anim/enemy_knockout.json"}
    sentry["overrides"][".:AiWeapons"] = {"currentWeapon": None}  # unarmed: the lesson is the takedown
    sentry["overrides"]["./Gun"] = {"active": False}
    objs.append(sentry)
    objs.append(enemy("GuardWest", 1.1, 20, yaw=180, state=5, roam1="/Posts/GatePostW", roam2="/Posts/GatePostW",
                      colleage="/GuardEast:AiAgent"))
    objs.append(enemy("GuardEast", 1.1, 24, yaw=180, state=5, roam1="/Posts/GatePostE", roam2="/Posts/GatePostE",
                      colleage="/GuardWest:AiAgent"))
    for o in objs[-2:]:
        o["overrides"]["./Gun:RaycastWeapon"] = {"damage": 1}  # a lesson's soldiers: light rounds
    objs.append(goal(0, 34, 3, 1))
    objs.append(course(LESSONS))
    objs.append(inventory(["/#templates/Rifle:RaycastWeapon"] * 4))
    return common("level1",
                  {"top": "#4d86d6", "horizon": "#c8dcef", "ground": "#6b6355", "fog": True, "fogColor": "#c8dcef",
                   "fogDensity": 0.005, "fogStart": 90, "fogEnd": 220},
                  {"rotation": [55, -35, 0], "light": {"intensity": 1.15, "shadows": True, "color": "#fff4e2", "ambient": 0.42, "fill": 0.5}},
                  ground("#7d9461"), (0, 0, -24), 0, [], objs,
                  [{"prefab": "prefabs/rifle.json", "name": "Rifle"}],
                  hud_extra={"./ScopeChooser:ScopeDropdown": {"DropOptions": ["NoScope"], "icon": [""]},
                             "./ObjectivePanel/Text:Text": {"text": "Follow the lessons at the top of the screen, defeat the "
                                                                   "two soldiers at the gate, then walk out of the north gate."}},
                  hud_children=[training_panel()], objective="Walk out of the north gate into the green goal")
