#!/usr/bin/env python3
"""Checks that includes point down the layers only.

    scripts/check-includes.py

The layers, top first: app/ -> game/ -> engine/ (engine/ includes nothing of game/ or app/, game/
nothing of app/). Inside game/ the folders are layers too, lowest first:

    core  flow  weapons  player  ai  inventory  vehicles  menus  render  ads

A folder includes only its own files and those of the folders before it (game/GameComponents,
which registers every folder, sits above them all). Where two folders talk both ways the lower one
declares an interface that the upper one implements (flow/ScoreBoard, player/TakedownTarget,
player/RagdollCharacter, weapons/WeaponTaker, core/ItemListEntry). The one exception left is
listed in ALLOWED below: the player's weapon handling still reads the player's published
instances (Myplayer::Instance, Actionanim::Instance). Exits 1 naming every include that runs
back up.
"""
import os, re, sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
GAME_ORDER = ["core", "flow", "weapons", "player", "ai", "inventory", "vehicles", "menus", "render", "ads"]
LAYERS = {"engine": 0, "game": 1, "app": 2}
# file -> includes it may keep although they run back up
ALLOWED = {
    "game/weapons/ActiveWeapon.cpp": {"game/player/Actionanim.h", "game/player/Myplayer.h"},
    "game/weapons/MyButton.cpp": {"game/player/Actionanim.h", "game/player/Myplayer.h"},
}
INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


def rank(path):
    """(layer, folder rank) of a repository path, or None outside the layered code."""
    parts = path.split("/")
    if parts[0] not in LAYERS:
        return None
    folder = 0
    if parts[0] == "game":
        folder = GAME_ORDER.index(parts[1]) if len(parts) > 2 and parts[1] in GAME_ORDER else len(GAME_ORDER)
    return LAYERS[parts[0]], folder


def problems():
    found = []
    for top in LAYERS:
        for d, _, files in os.walk(os.path.join(ROOT, top)):
            for f in sorted(files):
                if not f.endswith((".h", ".cpp")):
                    continue
                rel = os.path.relpath(os.path.join(d, f), ROOT).replace(os.sep, "/")
                if top == "game" and rel.count("/") > 1 and rel.split("/")[1] not in GAME_ORDER:
                    found.append(f"{rel}: game/{rel.split('/')[1]}/ is in no layer (add it to GAME_ORDER and the README)")
                    continue
                mine = rank(rel)
                with open(os.path.join(d, f), encoding="utf-8") as src:
                    for n, line in enumerate(src, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        theirs = rank(m.group(1))
                        if theirs is None or theirs <= mine or m.group(1) in ALLOWED.get(rel, ()):
                            continue
                        found.append(f"{rel}:{n}: includes {m.group(1)}, which is above it")
    return found


if __name__ == "__main__":
    found = problems()
    for p in found:
        print(p)
    print(f"{len(found)} include(s) running back up")
    sys.exit(1 if found else 0)
