#!/usr/bin/env python3
"""Writes the campaign levels (data/levels/levelN.json) from the modules in scripts/levels/.

Each module there defines build() returning the level's JSON; the building blocks live in
scripts/levelkit.py. The levels are data; these scripts are how they were composed. Edit a module
and run this again (all levels, or the ones named), or edit the JSON by hand: nothing reads these
scripts at run time.
"""
import importlib.util, json, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, '..', 'data', 'levels')
sys.path.insert(0, HERE)


def level_modules():
    d = os.path.join(HERE, 'levels')
    return sorted(f[:-3] for f in os.listdir(d) if f.endswith('.py') and not f.startswith('_'))


def build(name):
    spec = importlib.util.spec_from_file_location(name, os.path.join(HERE, 'levels', name + '.py'))
    mod = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(mod)
    return mod.build()


if __name__ == "__main__":
    names = sys.argv[1:] or level_modules()
    for n in names:
        with open(os.path.join(DATA, n + ".json"), "w") as f:
            json.dump(build(n), f, indent=1)
            f.write("\n")
