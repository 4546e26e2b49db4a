"""The guns, their sights and scopes, and the magazine (data/models/guns.glb).

A gun is in its prefab's metres: +z along the barrel, +y up, the origin at the receiver. The gun's
body is one node; the parts the game moves on their own are nodes of their own, drawn by objects
of the gun prefab: the magazine (taken out and dropped while reloading; it fills the unit cube
and the prefab scales it), the iron sights (unit cube, scaled) and the four scopes (in metres,
shown one at a time). Under each body, empty nodes name where it is held: "Grip" (the right palm),
"Support" (the left palm) and "Muzzle"; the prefabs put their objects of the same names there.
"""
from meshkit import box, cylinder, join

STEEL, DARK, WOOD, POLY = "#2b2e33", "#1b1d21", "#7a4a26", "#3a3f33"
OLIVE, OLIVE2 = "#3b3f2c", "#4a4f36"
GLASS = "#7fc8ff"


def rifle():
    return join(
        box((0, 0.05, 0.1), (0.16, 0.24, 0.8), STEEL),                       # receiver
        box((0, 0.16, 0.1), (0.1, 0.03, 0.55), DARK),                        # top rail
        box((0.081, 0.08, 0.15), (0.01, 0.06, 0.18), DARK),                  # ejection port cover
        box((0, 0.05, 0.62), (0.17, 0.16, 0.36), WOOD, taper=0.85),          # handguard
        box((0, 0.12, 0.62), (0.08, 0.05, 0.3), WOOD),                       # upper guard
        cylinder((0, 0.08, 0.95), 0.03, 0.5, DARK, rot=(90, 0, 0), sides=6),  # barrel
        cylinder((0, 0.08, 1.16), 0.04, 0.08, DARK, rot=(90, 0, 0), sides=6),  # muzzle brake
        box((0, -0.02, -0.55), (0.13, 0.22, 0.55), WOOD, taper=0.9),         # stock
        box((0, -0.04, -0.83), (0.14, 0.26, 0.04), DARK),                    # butt plate
        box((0, -0.16, -0.12), (0.1, 0.24, 0.1), WOOD, rot=(-15, 0, 0)),     # pistol grip
        box((0, -0.1, 0.02), (0.04, 0.02, 0.2), DARK),                       # trigger guard
        box((0, -0.07, 0.02), (0.015, 0.06, 0.02), DARK, rot=(20, 0, 0)),    # trigger
        box((0, 0.2, -0.15), (0.05, 0.06, 0.03), DARK), box((0, 0.17, 0.9), (0.03, 0.07, 0.03), DARK))


def sniper():
    return join(
        box((0, 0.05, 0.05), (0.14, 0.2, 0.7), OLIVE),
        cylinder((0, 0.07, 1.0), 0.028, 1.2, DARK, rot=(90, 0, 0), sides=6),
        cylinder((0, 0.07, 1.58), 0.04, 0.06, DARK, rot=(90, 0, 0), sides=6),
        box((0, -0.03, -0.65), (0.12, 0.26, 0.7), OLIVE2, taper=0.9),
        box((0, 0.12, -0.55), (0.1, 0.08, 0.35), OLIVE2),                    # cheek rest
        box((0, -0.15, -0.18), (0.09, 0.22, 0.09), OLIVE2, rot=(-18, 0, 0)),
        box((0.09, 0.12, 0.0), (0.08, 0.025, 0.025), DARK),                  # bolt handle
        cylinder((0.14, 0.12, 0.0), 0.02, 0.03, DARK, rot=(0, 0, 90), sides=6),
        box((0, -0.05, 0.45), (0.1, 0.04, 0.3), OLIVE),
        box((-0.06, -0.14, 1.2), (0.02, 0.22, 0.02), DARK, rot=(0, 0, -20)),  # bipod legs
        box((0.06, -0.14, 1.2), (0.02, 0.22, 0.02), DARK, rot=(0, 0, 20)),
        box((0, -0.1, 0.02), (0.04, 0.02, 0.18), DARK))


def smg():
    return join(
        box((0, 0.04, 0.15), (0.15, 0.22, 0.6), POLY),
        box((0, 0.16, 0.15), (0.08, 0.03, 0.4), DARK),
        cylinder((0, 0.07, 0.55), 0.035, 0.25, DARK, rot=(90, 0, 0), sides=6),
        box((0, 0.02, -0.3), (0.04, 0.12, 0.35), DARK),                      # wire stock
        box((0, -0.02, -0.47), (0.05, 0.2, 0.04), DARK),
        box((0, -0.15, -0.02), (0.09, 0.22, 0.09), DARK, rot=(-12, 0, 0)),
        box((0, -0.1, 0.3), (0.06, 0.1, 0.07), POLY),                        # fore grip stub
        box((0, -0.09, 0.1), (0.04, 0.02, 0.16), DARK))


def pistol():
    return join(
        box((0, 0.07, 0.12), (0.09, 0.1, 0.45), "#34373c"),
        box((0, 0.0, 0.12), (0.085, 0.06, 0.4), DARK),
        box((0.046, 0.09, 0.05), (0.004, 0.04, 0.12), DARK),                 # slide serrations
        box((0, -0.12, -0.03), (0.08, 0.24, 0.12), DARK, rot=(-15, 0, 0)),
        box((0, -0.04, 0.08), (0.02, 0.06, 0.1), DARK),
        box((0, 0.13, 0.32), (0.015, 0.02, 0.015), DARK), box((0, 0.13, -0.07), (0.04, 0.02, 0.015), DARK))


def carbine():
    """The soldiers' rifle, laid out as their gun object is (the body round the origin, 0.9 long)."""
    return join(
        box((0, 0, 0), (0.12, 0.18, 0.5), "#222222"),
        box((0, 0.0, 0.33), (0.13, 0.14, 0.2), "#3a3325", taper=0.85),
        cylinder((0, 0.03, 0.4), 0.025, 0.16, DARK, rot=(90, 0, 0), sides=6),
        box((0, -0.02, -0.35), (0.1, 0.16, 0.22), "#3a3325", taper=0.9),
        box((0, -0.12, -0.2), (0.08, 0.2, 0.1), "#222222", rot=(-12, 0, 0)),
        box((0, 0.11, 0.0), (0.05, 0.04, 0.2), DARK))


def magazine():
    """Fills the unit cube: the box the reload takes out, drops and puts back."""
    return join(box((0, 0.04, 0), (0.9, 0.92, 0.9), DARK),
                box((0, -0.46, 0), (1.0, 0.08, 1.0), "#3a3d42"),
                box((0.46, 0.05, 0), (0.06, 0.7, 0.3), "#3a3d42"), box((-0.46, 0.05, 0), (0.06, 0.7, 0.3), "#3a3d42"),
                box((0, 0.47, 0.25), (0.5, 0.06, 0.3), "#c8a040"))  # the top round


def sights():
    """Iron sights, each filling the unit cube: a notched rear sight and a hooded front post."""
    rear = join(box((0, -0.25, 0), (1.0, 0.5, 1.0), DARK), box((-0.33, 0.25, 0), (0.34, 0.5, 1.0), DARK),
                box((0.33, 0.25, 0), (0.34, 0.5, 1.0), DARK))
    front = join(box((0, -0.3, 0), (1.0, 0.4, 1.0), DARK), box((0, 0.2, 0), (0.3, 0.6, 0.6), DARK),
                 box((-0.42, 0.15, 0), (0.16, 0.7, 1.0), DARK), box((0.42, 0.15, 0), (0.16, 0.7, 1.0), DARK))
    return {"RearSight": rear, "FrontSight": front}


def scopes():
    """The four scopes in metres round their object's origin (the tube's centre): a red dot
    sight and three magnifying scopes, longer and wider with their power."""
    out = {}
    for n, (r, half, bell) in enumerate(((0.045, 0.18, 0.061), (0.05, 0.22, 0.067), (0.055, 0.26, 0.073),
                                         (0.06, 0.3, 0.079)), start=1):
        parts = [cylinder((0, 0, 0), r, half * 2, DARK, rot=(90, 0, 0), sides=10),
                 cylinder((0, 0, half), bell, 0.06, DARK, rot=(90, 0, 0), sides=10, top=bell * 0.92),
                 cylinder((0, 0, half + 0.031), bell * 0.8, 0.004, GLASS, rot=(90, 0, 0), sides=10),
                 cylinder((0, 0, -half), r * 1.25, 0.06, DARK, rot=(90, 0, 0), sides=10),   # eyepiece
                 box((0, -0.06, 0), (0.05, 0.06, 0.12), STEEL),                             # mount
                 box((0, -0.035, -half * 0.5), (0.03, 0.03, 0.03), STEEL), box((0, -0.035, half * 0.5), (0.03, 0.03, 0.03), STEEL)]
        if n > 1:  # turrets on the magnifying scopes
            parts += [cylinder((0, r + 0.012, 0.0), 0.018, 0.025, STEEL, sides=8),
                      cylinder((r + 0.012, 0, 0.0), 0.018, 0.025, STEEL, rot=(0, 0, 90), sides=8)]
        else:
            parts += [box((0, r + 0.005, half * 0.4), (0.03, 0.012, 0.05), "#a02020")]
        out["Sight%d" % n] = join(*parts)
    # The glass a scoped eye looks through: a disc filling the unit ball's silhouette, thin in z.
    out["ScopeLens"] = cylinder((0, 0, 0), 0.5, 1.0, "#ffffff", rot=(90, 0, 0), sides=16)
    return out


def models():
    return {"Rifle": rifle(), "Sniper": sniper(), "Smg": smg(), "Pistol": pistol(), "Carbine": carbine(),
            "Magazine": magazine(), **sights(), **scopes()}


# Points the game holds a gun by, in the gun's metres (the right palm, the left palm, the muzzle).
SOCKETS = {
    "Rifle": {"Grip": (0, -0.16, -0.12), "Support": (0, -0.07, 0.62), "Muzzle": (0, 0.02, 1.15)},
    "Sniper": {"Grip": (0, -0.15, -0.18), "Support": (0, -0.11, 0.45), "Muzzle": (0, 0.02, 1.6)},
    "Smg": {"Grip": (0, -0.15, -0.02), "Support": (0, -0.12, 0.3), "Muzzle": (0, 0.02, 0.75)},
    "Pistol": {"Grip": (0, -0.12, -0.03), "Support": (-0.1, -0.1, -0.03), "Muzzle": (0, 0.02, 0.36)},
    "Carbine": {"Grip": (0, -0.12, -0.2), "Support": (0, -0.1, 0.33), "Muzzle": (0, 0.03, 0.47)},
}
