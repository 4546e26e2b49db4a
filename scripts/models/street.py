"""Props that furnish the levels (data/models/street.glb): fence posts and rails, lamp posts and
lanterns, floodlights, bollards, oil drums, carts, flags, signposts and the crowbar.

Each fills the primitive it stands in for, so that the level keeps the object's position, scale
and collider: the unit cube round its origin (posts, rails, planks, lamp heads), the unit ball
(lanterns) or the unit cylinder (radius 0.5, y from -1 to 1: bollards, drums, wheels, poles).
They are drawn in light colours with darker trim; the level's colour for the object tints them.
"""
from meshkit import ball, box, cylinder, join

LIGHT, TRIM, DARK = "#f2f2f2", "#c4c4c4", "#8c8c8c"


def fence():
    # A squared post with a pointed cap and a weathered band; a rail with bevelled edges.
    post = join(box((0, -0.06, 0), (1.0, 0.88, 1.0), LIGHT), box((0, 0.44, 0), (1.0, 0.12, 1.0), TRIM, taper=0.1),
                box((0, -0.42, 0), (1.02, 0.06, 1.02), DARK))
    rail = join(box((0, 0, 0), (0.9, 0.8, 1.0), LIGHT), box((0, 0.42, 0), (0.8, 0.16, 1.0), TRIM),
                box((0, -0.42, 0), (0.8, 0.16, 1.0), TRIM))
    return {"FencePost": post, "FenceRail": rail}


def lamps():
    # A pole (unit cube, the level stretches it tall) with a plinth and a collar; a lantern (unit
    # ball) with a cap, a glowing glass and a frame; a floodlight housing with its lens forward (+z).
    pole = join(box((0, 0, 0), (0.7, 1.0, 0.7), LIGHT), box((0, -0.47, 0), (1.0, 0.06, 1.0), TRIM),
                box((0, 0.45, 0), (0.9, 0.04, 0.9), TRIM))
    lantern = join(box((0, -0.02, 0), (0.62, 0.7, 0.62), "#ffffff", taper=1.15),
                   box((0, 0.4, 0), (0.8, 0.12, 0.8), DARK, taper=0.5), cylinder((0, 0.47, 0), 0.12, 0.06, DARK, sides=6),
                   box((0, -0.4, 0), (0.5, 0.1, 0.5), DARK))
    for sx in (-1, 1):
        for sz in (-1, 1):
            lantern.extend(box((0.31 * sx, -0.02, 0.31 * sz), (0.06, 0.72, 0.06), DARK))
    flood = join(box((0, 0, -0.1), (1.0, 1.0, 0.8), DARK), box((0, 0, 0.35), (0.86, 0.8, 0.3), "#ffffff"),
                 box((0, 0.5, 0.2), (1.0, 0.06, 0.7), DARK))
    # The same pole in the unit cylinder, for lamp posts drawn as cylinders.
    round_pole = join(cylinder((0, 0, 0), 0.36, 2.0, LIGHT, sides=8), cylinder((0, -0.94, 0), 0.5, 0.12, TRIM, sides=8),
                      cylinder((0, 0.9, 0), 0.44, 0.08, TRIM, sides=8))
    return {"LampPole": pole, "LampPoleRound": round_pole, "Lantern": lantern, "Floodlight": flood}


def harbour():
    # A mooring bollard (unit cylinder): a waisted post with a wide cap.
    bollard = join(cylinder((0, -0.8, 0), 0.5, 0.4, TRIM, sides=10), cylinder((0, 0.0, 0), 0.36, 1.2, LIGHT, sides=10),
                   cylinder((0, 0.75, 0), 0.5, 0.5, TRIM, top=0.42, sides=10))
    # An oil drum (unit cylinder) with two rolling rings and a bung on the lid.
    drum = join(cylinder((0, 0, 0), 0.48, 2.0, LIGHT, sides=12),
                cylinder((0, -0.35, 0), 0.5, 0.1, TRIM, sides=12), cylinder((0, 0.35, 0), 0.5, 0.1, TRIM, sides=12),
                cylinder((0.22, 1.01, 0.1), 0.07, 0.04, DARK, sides=6))
    return {"Bollard": bollard, "Drum": drum}


def cart():
    # The bed (unit cube): planks with side boards; a spoked wheel (unit cylinder, round its y).
    bed = join(box((0, -0.2, 0), (1.0, 0.5, 1.0), LIGHT), box((0, 0.2, 0.47), (1.0, 0.5, 0.06), TRIM),
               box((0, 0.2, -0.47), (1.0, 0.5, 0.06), TRIM), box((0.48, 0.2, 0), (0.04, 0.5, 1.0), TRIM),
               box((-0.48, 0.2, 0), (0.04, 0.5, 1.0), TRIM))
    for x in (-0.3, 0.0, 0.3):
        bed.extend(box((x, 0.06, 0), (0.02, 0.02, 1.0), DARK))  # plank joints
    wheel = join(cylinder((0, 0, 0), 0.5, 2.0, TRIM, sides=12, top=0.5), cylinder((0, 0, 0), 0.4, 2.2, DARK, sides=12),
                 cylinder((0, 0, 0), 0.12, 2.6, TRIM, sides=8))
    for a in range(4):
        wheel.extend(box((0, 0, 0), (0.9, 2.1, 0.1), LIGHT, rot=(0, a * 45, 0)))
    return {"CartBed": bed, "CartWheel": wheel}


def flag():
    # A pole (unit cylinder) with a ball on top; a flag (unit cube) in three folds.
    pole = join(cylinder((0, -0.05, 0), 0.4, 1.9, LIGHT, sides=8, top=0.3), ball((0, 0.96, 0), 0.5, TRIM, rings=3, sides=8))
    cloth = join(box((-0.34, 0, -0.1), (0.34, 1.0, 0.5), LIGHT, rot=(0, 12, 0)), box((0, 0, 0.1), (0.34, 1.0, 0.5), TRIM),
                 box((0.34, 0, -0.1), (0.34, 1.0, 0.5), LIGHT, rot=(0, -12, 0)))
    return {"Flagpole": pole, "Flag": cloth}


def signs():
    # A signpost: the post (unit cube, tall), a plank (unit cube) with a border, its arrow tip.
    post = join(box((0, 0, 0), (0.8, 1.0, 0.8), LIGHT), box((0, 0.47, 0), (1.0, 0.06, 1.0), TRIM, taper=0.3))
    plank = join(box((0, 0, 0), (1.0, 0.8, 0.8), LIGHT), box((0, 0.44, 0), (1.0, 0.12, 1.0), TRIM),
                 box((0, -0.44, 0), (1.0, 0.12, 1.0), TRIM))
    tip = join(box((0, 0, 0), (0.9, 0.9, 0.8), LIGHT), box((0, 0, 0), (1.0, 1.0, 0.6), TRIM))
    return {"SignPost": post, "SignPlank": plank, "SignTip": tip}


def crowbar():
    # In the unit cube along z: the shaft, a hooked claw at the front and a flat end at the back.
    return {"Crowbar": join(box((0, 0, 0), (0.5, 0.5, 0.86), "#c03030"), box((0, 0.15, 0.45), (0.5, 0.8, 0.1), DARK, rot=(-20, 0, 0)),
                            box((0, 0, -0.46), (0.4, 0.7, 0.08), DARK))}


def country():
    # A tuft of reeds (unit cylinder): blades leaning out from the middle; a boulder (unit ball).
    reed = join(*[cylinder((0.18 * dx, 0, 0.18 * dz), 0.16, 2.0, LIGHT if i % 2 else TRIM, rot=(dz * 8, 0, -dx * 8), top=0.02, sides=4)
                  for i, (dx, dz) in enumerate(((0, 0), (1, 0), (-1, 0.5), (0.3, -1), (-0.6, -0.6)))])
    boulder = ball((0, 0, 0), 0.5, LIGHT, rings=4, sides=7, wobble=0.14)
    return {"Reeds": reed, "Boulder": boulder}


def truck():
    # An army truck's parts, each filling the unit cube: the cab (windscreen and grille at +z), the
    # canvas cover over the bed (hoops under the cloth) and a wheel (unit cylinder, round its y).
    cab = join(box((0, -0.15, 0), (1.0, 0.7, 1.0), LIGHT), box((0, 0.33, -0.1), (0.96, 0.34, 0.8), LIGHT, taper=0.92),
               box((0, 0.33, 0.31), (0.86, 0.26, 0.02), "#22313f"), box((0, -0.2, 0.51), (0.7, 0.3, 0.02), DARK),
               box((-0.35, 0.0, 0.51), (0.16, 0.1, 0.02), "#fff4c8"), box((0.35, 0.0, 0.51), (0.16, 0.1, 0.02), "#fff4c8"))
    tarp = join(box((0, -0.1, 0), (1.0, 0.8, 1.0), LIGHT), box((0, 0.35, 0), (0.9, 0.3, 1.0), LIGHT, taper=0.8))
    for z in (-0.3, 0.0, 0.3):
        tarp.extend(box((0, 0.05, z), (1.02, 0.9, 0.03), TRIM))
    wheel = join(cylinder((0, 0, 0), 0.5, 2.0, DARK, sides=12), cylinder((0, 0, 0), 0.28, 2.1, TRIM, sides=8),
                 cylinder((0, 0, 0), 0.08, 2.3, LIGHT, sides=6))
    return {"TruckCab": cab, "TruckCover": tarp, "TruckWheel": wheel}


def sandbags():
    # A wall of sandbags filling the unit cube: three courses of squashed bags, each course offset.
    bags = join()
    for row in range(3):
        y = -0.34 + row * 0.33
        n = 4
        for i in range(n + (row % 2)):
            x = -0.5 + (i + (0.5 if row % 2 == 0 else 0.0)) / n
            if abs(x) > 0.5:
                continue
            w = min(1.0 / n + 0.02, 2 * (0.5 - abs(x)) + 0.5 / n)
            bags.extend(box((x, y, 0), (w * 0.96, 0.32, 0.98), LIGHT if (row + i) % 2 else TRIM, taper=0.86))
    return {"Sandbags": bags}


def models():
    return {**fence(), **lamps(), **harbour(), **cart(), **flag(), **signs(), **crowbar(), **country(), **truck(), **sandbags()}
