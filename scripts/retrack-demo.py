#!/usr/bin/env python3
"""Writes a demo's track again from a headless play of it.

A demo (data/demos/NAME.json) may carry a "track": where the player was every few frames, which a
replay must follow within its tolerance. A change that moves the player a little (a gun carried
differently, a camera that turns otherwise) makes a demo that still plays through stray from its
old track; this plays the demo with the track left out, the same way the runner replays it, and
puts the positions it read in place of the old ones (the path, spacing and tolerance are kept).

    scripts/retrack-demo.py level1 [level2 ...]      rewrite data/demos/level1.json ...
    scripts/retrack-demo.py --check level1           write nothing; exit 1 when a track moved

The binary is build/release/app/strikeline unless --build DIR names another build folder. Look at
the play first (it must still win): a track only says where the player went.
"""
import argparse, json, os, subprocess, sys, tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))


def play(binary, level, script, seconds, path, every):
    env = dict(os.environ, SDL_VIDEODRIVER='offscreen', ALSOFT_DRIVERS='null', SDL_AUDIODRIVER='dummy')
    with tempfile.NamedTemporaryFile('w', suffix='.json', delete=False) as f:
        json.dump(script, f)
        name = f.name
    try:
        out = subprocess.run([binary, 'run', '--headless', '--level', level, '--script', name, '--prefs', ':memory:',
                              '--seconds', str(seconds), '--watch', path, '--every', str(every)],
                             env=env, capture_output=True, text=True)
    finally:
        os.unlink(name)
    if out.returncode == 2:
        sys.exit(f"{level}: the runner refused the play: {out.stderr.strip()}")
    positions = {}
    for line in out.stdout.splitlines():
        j = json.loads(line)
        if 'watch' in j and j['frame'] % every == 0 and isinstance(j['watch'].get(path), list):
            positions[j['frame']] = [round(v, 3) for v in j['watch'][path]]
    return positions


def dump(demo):
    """The demos' own layout: one event a line, then the other keys, so a rewrite changes only what moved."""
    out = '{"events":[\n' + ',\n'.join(' ' + json.dumps(e, separators=(',', ':')) for e in demo['events']) + '\n],\n'
    rest = [k for k in demo if k != 'events']
    return out + ',\n'.join(json.dumps(k) + ':' + json.dumps(demo[k], separators=(',', ':')) for k in rest) + '}\n'


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('levels', nargs='+')
    ap.add_argument('--build', default=os.path.join(ROOT, 'build', 'release'))
    ap.add_argument('--check', action='store_true')
    a = ap.parse_args()
    binary = os.path.join(a.build, 'app', 'strikeline')
    if not os.access(binary, os.X_OK):
        sys.exit(f"no game binary at {binary} (build it, or name the build folder with --build)")
    moved = False
    for level in a.levels:
        file = os.path.join(ROOT, 'data', 'demos', level + '.json')
        with open(file) as f:
            demo = json.load(f)
        track = demo.get('track')
        if not track:
            print(f"{level}: no track; nothing to do")
            continue
        every, count = track['every'], len(track['positions'])
        untracked = {k: v for k, v in demo.items() if k != 'track'}
        seconds = (count * every + 1) / 60.0
        got = play(binary, level, untracked, seconds, track['path'], every)
        new = [got.get((i + 1) * every) for i in range(count)]
        if any(p is None for p in new):
            sys.exit(f"{level}: the play gave no position for frame {(new.index(None) + 1) * every}")
        worst = max(sum((x - y) ** 2 for x, y in zip(p, q)) ** 0.5 for p, q in zip(new, track['positions']))
        changed = new != track['positions']
        moved |= changed
        print(f"{level}: {count} positions, the furthest {worst:.2f} m from the old track")
        if changed and not a.check:
            track['positions'] = new
            with open(file, 'w') as f:
                f.write(dump(demo))
    sys.exit(1 if a.check and moved else 0)


if __name__ == '__main__':
    main()
