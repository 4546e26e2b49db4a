"""Building blocks the campaign levels are composed from: boxes, buildings, trees, crates,
enemies, the goal, and the objects every level shares (camera, sun, sky, minimap, player, HUD).

Used by scripts/make-levels.py and the level modules in scripts/levels/.
"""
import json, os, sys


def mesh(m, color, tex=None, ts=1.0, **kw):
    f = {"mesh": m, "color": color}
    if tex: f["texture"] = tex; f["textureScale"] = ts
    f.update(kw)
    return {"type": "MeshRenderer", "fields": f}


def model(file, node, color="#ffffff", **kw):
    """A renderer drawing node `node` of the model data/models/`file`.glb (see scripts/models/)."""
    f = {"model": f"models/{file}.glb", "mesh": node, "color": color}
    f.update(kw)
    return {"type": "MeshRenderer", "fields": f}


# What each item lying about looks like: a node of the pickups' models (in the unit cube, drawn at
# the pickup's half scale), or for a gun the gun itself at full size on its side.
ITEM_MODELS = {"medikit": "Medikit", "water": "WaterBottle", "energy": "EnergyCan", "key": "Key", "scope2x": "Scope2x",
               "scope4x": "Scope4x", "ammo7mm": "Ammo7mm", "ammo5mm": "Ammo5mm", "ammo9mm": "Ammo9mm", "ammosnip": "AmmoSniper"}
GUN_MODELS = {"rifle": "Rifle", "sniper": "Sniper", "smg": "Smg", "pistol": "Pistol"}


def item_look(item, color):
    """The components and children that draw an item pickup (an object at scale 0.5)."""
    if item in GUN_MODELS:
        return [], [{"name": "Model", "position": [0, -0.3, 0], "rotation": [0, 0, 90], "scale": [2, 2, 2],
                     "components": [model("guns", GUN_MODELS[item])]}]
    if item in ITEM_MODELS:
        return [model("pickups", ITEM_MODELS[item])], []
    return [mesh("box", color)], []


def box(name, pos, size, color, tex=None, ts=1.0, solid=True, tag="Ground", layer="Ground", rot=None, surface=None, look=None,
        **kw):
    """A box standing where `pos` is its centre and `size` its full extent. `surface` says what a
    bullet hitting it sounds like and leaves ("metal", "wood", ...); brick walls are stone.
    `look` = (file, node) draws a prop model filling the box, tinted by `color`, instead."""
    o = {"name": name, "position": list(pos), "scale": list(size), "components": []}
    if tag: o["tag"] = tag
    if layer: o["layer"] = layer
    if solid: o["components"].append({"type": "BoxCollider", "fields": {"size": [1, 1, 1]}})
    if surface is None and tex == "bricks": surface = "stone"
    if solid and surface: o["components"].append({"type": "ImpactSurface", "fields": {"surface": surface}})
    o["components"].append(model(look[0], look[1], color, **kw) if look else mesh("box", color, tex, ts, **kw))
    if rot: o["rotation"] = list(rot)
    return o


def group(name, children, pos=None):
    g = {"name": name, "components": [], "children": children}
    if pos: g["position"] = list(pos)
    return g


def on_ground(name, x, z, w, h, d, color, tex=None, **kw):
    return box(name, (x, h / 2, z), (w, h, d), color, tex, **kw)


def building(name, x, z, w, d, h, wall="#b9a88a", roof="#6a3b2a", door_side="south", windows=2):
    """Four walls on the ground with a door gap, glazed windows on the outside and a flat roof."""
    t = 0.4
    door_w, door_h = 1.8, 2.8
    parts = []
    # walls: the door side is cut in two beside the door with a lintel above
    sides = {"south": (z - d / 2 + t / 2, True), "north": (z + d / 2 - t / 2, True)}
    for side, (wz, horiz) in sides.items():
        if side == door_side:
            seg = (w - door_w) / 2
            parts.append(box(f"{side}WallL", (x - door_w / 2 - seg / 2, h / 2, wz), (seg, h, t), wall, "bricks"))
            parts.append(box(f"{side}WallR", (x + door_w / 2 + seg / 2, h / 2, wz), (seg, h, t), wall, "bricks"))
            parts.append(box(f"{side}Lintel", (x, door_h + (h - door_h) / 2, wz), (door_w, h - door_h, t), wall, "bricks"))
        else:
            parts.append(box(f"{side}Wall", (x, h / 2, wz), (w, h, t), wall, "bricks"))
    parts.append(box("westWall", (x - w / 2 + t / 2, h / 2, z), (t, h, d - 2 * t), wall, "bricks"))
    parts.append(box("eastWall", (x + w / 2 - t / 2, h / 2, z), (t, h, d - 2 * t), wall, "bricks"))
    parts.append(box("Roof", (x, h + 0.15, z), (w + 0.6, 0.3, d + 0.6), roof, "stripes"))
    # windows: thin panes flush on the outside of the side walls, no collider
    for i in range(windows):
        wz = z - d / 2 + d * (i + 1) / (windows + 1)
        for sx, nm in ((x - w / 2 - 0.03, "W"), (x + w / 2 + 0.03, "E")):
            parts.append(box(f"Window{nm}{i}", (sx, h * 0.55, wz), (0.06, 1.2, 1.4), "#27313d", solid=False,
                             tag=None, layer=None, castShadows=False))
    # the door itself stands open against the inside of the wall
    dz = sides[door_side][0] + (0.25 if door_side == "south" else -0.25)
    parts.append(box("Door", (x - door_w / 2 - 0.05 - 0.9, door_h / 2, dz + (0.05 if door_side == "south" else -0.05)),
                     (1.7, door_h - 0.05, 0.08), "#5a3a22", solid=False, tag=None, layer=None))
    return group(name, parts)


def tree(name, x, z, h=6.0, r=2.2):
    """A tree `h` m tall with a crown of radius `r`: data/prefabs/props/tree.json, its trunk and
    crown placed in the level's axes (the tree's own object stays at the origin)."""
    return {"prefab": "prefabs/props/tree.json", "name": name,
            "overrides": {"./Trunk": {"position": [x, h * 0.3, z], "scale": [0.5, h * 0.3, 0.5]},
                          "./Crown": {"position": [x, h * 0.6 + r * 0.8, z], "scale": [r * 2, r * 2, r * 2]}}}


def crate_look(name, x, z, s=1.2, y=0.0, color="#9b7440"):
    """A solid wooden crate of side `s` standing on height `y`: what prefabs/props/crate.json holds."""
    o = box(name, (x, y + s / 2, z), (s, s, s), color, "stripes", tag="Ground", layer="Ground", surface="wood")
    o["components"][-1] = model("props", "Crate")
    return o


def crate(name, x, z, s=1.2, y=0.0):
    """A crate of side `s` (the prefab's is 1.2 m) standing on height `y`."""
    o = {"prefab": "prefabs/props/crate.json", "name": name, "position": [x, y + s / 2, z]}
    if s != 1.2: o["scale"] = [s, s, s]
    return o


def enemy(name, x, z, yaw=180, state=2, look="", **ai):
    """A soldier; look "helmet" or "cap" takes that variant of the soldier's prefab."""
    prefab = f"prefabs/enemy_{look}.json" if look else "prefabs/enemy.json"
    o = {"prefab": prefab, "name": name, "position": [x, 0, z], "rotation": [0, yaw, 0]}
    ov = {"initialState": state}
    ov.update(ai)
    o["overrides"] = {".:AiAgent": ov}
    return o


def pickup(name, x, z, item, qty, color, y=0.0):
    """An item lying about: walking into it lists it on the pickup screen."""
    look, children = item_look(item, color)
    o = {"name": name, "position": [x, y + 0.25, z], "scale": [0.5, 0.5, 0.5],
         "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [5, 4, 5]}}, *look,
                        {"type": "ShowItem", "fields": {"item": item, "obj": ".", "qty": qty}}]}
    if children: o["children"] = children
    return o


def marker(color="#40ff80"):
    return {"name": "Marker", "position": [0, 2.5, 0], "layer": "MapMarker", "scale": [1.5, 0.2, 1.5],
            "components": [mesh("sphere", color)]}


def goal(x, z, total, levelno, size=(4, 2, 4), y=1.0):
    return {"name": "Goal", "position": [x, y, z],
            "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": list(size)}},
                           mesh("box", "#40e08060", transparent=True, castShadows=False),
                           {"type": "CheckWin", "fields": {"TotalEnemy": total, "levelno": levelno, "WinPanel": "/HUD/WinPanel",
                                                           "healthbarPointSystem": "/HUD/HealthBar:HealthBar"}}],
            "children": [marker()]}


def checkpoint(x, z, enemies, size=(8, 4, 4), y=2.0, name="Checkpoint", pickups=()):
    """Where a retry starts once the player has passed it: the player's health, cartridges and
    medikits, the damage and the dead counted so far, the `enemies` (names) that are down, the
    guns and scopes carried, and which of `pickups` (object paths without the leading /) were
    taken."""
    keep = ["/Player:PlayerHealth.currentHealth", "/HUD/HealthBar:HealthBar.healthAmount", "/HUD/HealthBar/Fill:Image.fillAmount",
            "/Player:ReloadWeapon.Ammo5mm", "/Player:ReloadWeapon.Ammo7mm", "/Player:ReloadWeapon.Ammo9mm",
            "/Player:ReloadWeapon.AmmoSnip", "/HUD/PlayerUI/HealButton:HealButton.numberofkit",
            "/Goal:CheckWin.Deadenemy", "/Goal:CheckWin.healthvalue"]
    return {"name": name, "position": [x, y, z],
            "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": list(size)}},
                           {"type": "Checkpoint", "fields": {"player": "/Player", "notice": "/HUD/CheckpointNotice", "keep": keep,
                                                             "enemies": ["/" + e for e in enemies],
                                                             "gear": "/Inventory:InventoryManager",
                                                             "pickups": ["/" + p for p in pickups]}}]}


def lesson(name, prompt, watch, field, test="equals", value=True, touch="", action="", desktop="", zone=None):
    """One lesson of a training course: its prompt, the control that does it and when it is done."""
    f = {"prompt": prompt, "touchControl": touch, "action": action, "desktopHint": desktop, "watch": watch, "field": field,
         "test": test, "value": json.dumps(value)}
    comps = []
    o = {"name": name, "components": comps}
    if zone:
        pos, size = zone
        o["position"] = list(pos)
        comps.append({"type": "BoxCollider", "fields": {"isTrigger": True, "size": list(size)}})
        f["needsZone"] = True
    comps.append({"type": "TrainingStep", "fields": f})
    return o


def course(lessons):
    """The lessons in order, shown one at a time on the HUD's training panel (training_panel())."""
    return {"name": "Training", "components": [{"type": "TrainingCourse", "fields": {
        "steps": [f"/Training/{l['name']}:TrainingStep" for l in lessons], "panel": "/HUD/TrainingPanel",
        "label": "/HUD/TrainingPanel/Text:Text", "progress": "/HUD/TrainingPanel/Progress:Text"}}],
        "children": list(lessons)}


def training_panel():
    """The HUD panel a training course writes its prompts into: top centre, under the pause button."""
    def rect(amin, amax, pos, size):
        return {"type": "RectTransform", "fields": {"anchorMin": amin, "anchorMax": amax, "pivot": [0.5, 0.5],
                                                    "anchoredPosition": pos, "sizeDelta": size}}
    return {"name": "TrainingPanel", "layer": "UI", "active": False,
            "components": [rect([0.5, 1], [0.5, 1], [0, -196], [820, 84]),
                           {"type": "Image", "fields": {"color": "#1b2433d8", "raycastTarget": False, "sprite": "rounded"}}],
            "children": [
                {"name": "Text", "layer": "UI", "components": [rect([0, 0], [1, 1], [-30, 0], [-120, 0]),
                    {"type": "Text", "fields": {"text": "", "fontSize": 24, "color": "#ffffff", "alignment": 1, "raycastTarget": False}}]},
                {"name": "Progress", "layer": "UI", "components": [rect([1, 0], [1, 1], [-40, 0], [70, 0]),
                    {"type": "Text", "fields": {"text": "", "fontSize": 20, "color": "#9fc4ff", "alignment": 1, "raycastTarget": False}}]}]}


def common(name, sky, sun, ground, player_pos, player_yaw, guns, objects, templates, extra_player=None, hud_extra=None,
           fov_far=260, hud_children=None, objective="Reach the green goal"):
    objs = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 4, -8],
         "components": [{"type": "Camera", "fields": {"fieldOfView": 55, "nearClip": 0.1, "farClip": fov_far, "cullingMask": 4294934527}}]},
        {"name": "Sun", "rotation": sun["rotation"], "components": [{"type": "Light", "fields": sun["light"]}]},
        {"name": "Sky", "components": [{"type": "Sky", "fields": sky}]},
        ground,
        {"prefab": "prefabs/minimapcamera.json"},
    ]
    objs += objects
    player = {"prefab": "prefabs/player.json", "name": "Player", "position": list(player_pos), "rotation": [0, player_yaw, 0],
              "overrides": {".:ReloadWeapon": {"Ammo7mm": 120, "Ammo5mm": 90, "Ammo9mm": 48, "AmmoSnip": 15}}}
    if extra_player: player.update(extra_player)
    objs.append(player)
    if guns:
        objs.append({"name": "Loadout", "components": [{"type": "StartingWeapons", "fields": {"guns": guns, "interval": 1.0}}]})
    hud = {"prefab": "prefabs/hud.json", "name": "HUD",
           "overrides": {"./HealthBar:HealthBar": {"pointsystem": "/Goal:CheckWin"},
                         "./WinPanel/Card/Continue:Button": {"onClick": [{"target": "/Goal:CheckWin", "op": "GotoMain"}]},
                         "./ScopeChooser:ScopeDropdown": {"DropOptions": ["NoScope", "2Xscope", "4Xscope"], "icon": ["", "", ""]},
                         # the way to the goal: the objective line and the minimap's arrow
                         "./ObjectiveLine:ObjectiveLine": {"goal": "/Goal", "goalText": objective},
                         "./Minimap/GoalArrow:MinimapGoalArrow": {"goal": "/Goal", "player": "/Player",
                                                                  "mapCamera": "/MinimapCamera:Camera"}}}
    if hud_extra: hud["overrides"].update(hud_extra)
    if hud_children: hud["children"] = list(hud_children)
    objs.append(hud)
    return {"format": 1, "name": name, "objects": objs, "templates": templates}


def ground(color, tex="grid", size=300, ts=3.0):
    return {"name": "Ground", "tag": "Ground", "layer": "Ground", "position": [0, -0.5, 0], "scale": [size, 1, size],
            "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}, mesh("box", color, tex, ts, castShadows=False)]}


def finish(x, z, size=(10, 3, 10), y=None, panel="/HUD/WinPanel"):
    """The goal of a driving level: a car that reaches it wins (GameComplete) and opens `panel`."""
    return {"name": "Goal", "position": [x, size[1] / 2 if y is None else y, z],
            "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": list(size)}},
                           mesh("box", "#40e08060", transparent=True, castShadows=False),
                           {"type": "GameComplete", "fields": {"WinPanel": panel}}],
            "children": [marker()]}


def inventory(weapon_templates, pickup_templates=None):
    """The player's inventory and the pickup list wired to the player and the HUD's screens.

    `weapon_templates` are the guns the inventory's weapon records name by their value (4 of them);
    `pickup_templates` the templates dropped items are copied from, by record id - 2 (none: the
    level has nothing to drop).
    """
    fields = {"activeWeapon": "/Player:ActiveWeapon", "reload": "/Player:ReloadWeapon", "dropdown": "/HUD/ScopeChooser:ScopeDropdown",
              "Medikit": "/HUD/PlayerUI/HealButton:HealButton", "player": "/Player"}
    if pickup_templates is not None:
        fields["pickupTemplates"] = list(pickup_templates)
    fields["weaponTemplates"] = list(weapon_templates)
    fields["ItemContent"] = "/HUD/InventoryScreens/InventoryPanel/ItemContent"
    fields["InventoryItem"] = "/HUD/InventoryScreens/InventoryPanel/InventoryEntry"
    return {"name": "Inventory", "components": [
        {"type": "InventoryManager", "fields": fields},
        {"type": "ItemManager", "fields": {
            "mancol": "/Player:CapsuleCollider", "manrig": "/Player:RigidBody",
            "ItemContent": "/HUD/InventoryScreens/PickupPanel/ItemContent",
            "InventoryItem": "/HUD/InventoryScreens/PickupPanel/PickupEntry"}}]}
