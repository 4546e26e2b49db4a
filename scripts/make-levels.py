#!/usr/bin/env python3
"""Writes the campaign levels (data/levels/levelN.json) from the modules in scripts/levels/.

Each module there defines build() returning the level's JSON; the building blocks live in
scripts/levelkit.py. The levels are data; these scripts are how they were composed. Edit a module
and run this again (all levels, or the ones named), or edit the JSON by hand: nothing reads these
scripts at run time.

    scripts/make-levels.py [NAME]...           write the levels
    scripts/make-levels.py --check [NAME]...   write nothing; exit 1 naming every committed level
                                               that differs from what its module builds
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


def text(name):
    return json.dumps(build(name), indent=1) + "\n"


if __name__ == "__main__":
    args = sys.argv[1:]
    check = args[:1] == ["--check"]
    names = args[1:] if check else args
    names = names or level_modules()
    stale = []
    for n in names:
        path = os.path.join(DATA, n + ".json")
        if check:
            try:
                with open(path, encoding="utf-8", newline="") as f:
                    same = f.read() == text(n)
            except FileNotFoundError:
                same = False
            if not same:
                stale.append(path)
                print(f"{os.path.relpath(path)}: differs from scripts/levels/{n}.py (run scripts/make-levels.py {n})")
        else:
            # Built before the file is opened, so a name without a module leaves no empty level.
            t = text(n)
            with open(path, "w") as f:
                f.write(t)
    if check:
        print(f"{len(names) - len(stale)} of {len(names)} level(s) as their modules build them")
    sys.exit(1 if stale else 0)
