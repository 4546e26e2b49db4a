"""The cars (data/models/cars.glb): the sedan's and the police car's bodies and the parts the cars
move or light on their own.

A body is in the car prefab's metres (9 long, 3.8 wide, +z forward, the origin on the ground
line of the car's object): the shell, the cabin with its glass, bumpers, grille and wheel arches.
The doors swing and the lamps glow, so they are nodes of their own that fill the unit cube and
the prefab's objects scale them as they did the boxes before: "DoorPanel", "DoorHandle",
"HeadLamp", "BrakeLamp" and the police car's "BeaconLamp". A "Wheel" (1.5 across, 0.7 wide) turns
round x.
"""
from meshkit import box, cylinder, join

GLASS, BLACK, CHROME = "#22313f", "#2b2b2b", "#b0b4b8"


def body(paint, roof, police=False):
    parts = [box((0, 1.15, 0), (3.8, 1.3, 8.6), paint),                                  # shell
             box((0, 1.95, 0.2), (3.7, 0.3, 8.0), paint, taper=0.96),                   # shoulder line
             box((0, 1.2, 4.35), (3.7, 1.0, 0.5), paint, taper=0.95),                   # nose
             box((0, 1.2, -4.35), (3.7, 1.0, 0.5), paint, taper=0.95),                  # tail
             box((0, 2.1, 2.9), (3.5, 0.06, 2.4), paint),                               # bonnet
             box((0, 2.1, -3.5), (3.5, 0.06, 1.6), paint),                              # boot lid
             box((0, 2.55, -0.5), (3.3, 0.9, 4.4), roof, taper=0.82),                   # cabin
             box((0, 2.55, 1.78), (3.0, 0.8, 0.06), GLASS, rot=(-28, 0, 0)),            # windscreen
             box((0, 2.55, -2.78), (3.0, 0.8, 0.06), GLASS, rot=(28, 0, 0)),            # rear window
             box((-1.5, 2.55, -0.5), (0.04, 0.66, 3.4), GLASS), box((1.5, 2.55, -0.5), (0.04, 0.66, 3.4), GLASS),
             box((-1.52, 2.55, -0.5), (0.06, 0.7, 0.12), roof), box((1.52, 2.55, -0.5), (0.06, 0.7, 0.12), roof),  # pillars
             box((0, 0.75, 4.55), (3.9, 0.45, 0.25), BLACK), box((0, 0.75, -4.55), (3.9, 0.45, 0.25), BLACK),
             box((0, 1.25, 4.61), (1.4, 0.4, 0.05), "#1a1a1a"),                         # grille
             box((0, 1.25, 4.64), (1.2, 0.04, 0.02), CHROME), box((0, 1.35, 4.64), (1.2, 0.04, 0.02), CHROME),
             box((0, 0.95, -4.68), (0.9, 0.3, 0.02), "#f2f2e0"),                        # number plate
             box((-1.95, 2.35, 1.55), (0.1, 0.12, 0.3), paint), box((1.95, 2.35, 1.55), (0.1, 0.12, 0.3), paint)]  # mirrors
    for x in (-1.9, 1.9):
        for z in (2.9, -2.9):
            parts.append(box((x, 1.0, z), (0.12, 0.3, 2.0), BLACK))                    # wheel arches
            parts.append(box((x, 0.55, z), (0.12, 0.2, 1.7), BLACK))
    if police:
        parts += [box((0, 3.05, -0.4), (2.6, 0.2, 0.6), "#202020"),                     # light bar
                  box((-1.92, 1.1, 0), (0.04, 0.5, 8.6), "#1f3a93"), box((1.92, 1.1, 0), (0.04, 0.5, 8.6), "#1f3a93"),
                  box((0, 2.12, 2.9), (1.6, 0.02, 1.2), "#1f3a93")]                     # bonnet badge
    return join(*parts)


def doors():
    # Filling the unit cube as the door's box did: the panel, its window frame line and a crease.
    panel = join(box((0, 0, 0), (0.96, 1.0, 1.0), "#ffffff"),
                 box((0, 0.42, 0), (1.0, 0.06, 0.98), "#d8d8d8"),
                 box((0, -0.1, 0), (1.0, 0.04, 0.98), "#c8c8c8"))
    handle = join(box((0, 0, 0), (1.0, 0.6, 1.0), CHROME), box((0, -0.4, 0), (0.6, 0.2, 0.8), "#6a6e72"))
    return {"DoorPanel": panel, "DoorHandle": handle}


def lamps():
    # A lens in a dark rim; white so that the lamp's colour shows (the prefab tints it).
    # `out` is the side the lens faces: +z at the front of the car, -z at the back.
    def lamp(rim, out):
        return join(box((0, 0, -0.2 * out), (1.0, 1.0, 0.6), rim), box((0, 0, 0.1 * out), (0.86, 0.8, 0.6), "#ffffff"),
                    box((0, 0, 0.35 * out), (0.6, 0.5, 0.3), "#ffffff"))
    beacon = join(box((0, -0.3, 0), (1.0, 0.4, 1.0), "#303030"), box((0, 0.2, 0), (0.92, 0.6, 0.92), "#ffffff", taper=0.8))
    return {"HeadLamp": lamp("#404040", 1), "BrakeLamp": lamp("#303030", -1), "BeaconLamp": beacon}


def wheel():
    # Round x (the prefabs' wheel objects spin it), 1.5 across and 0.7 wide.
    parts = [cylinder((0, 0, 0), 0.75, 0.7, "#1b1b1b", rot=(0, 0, 90), sides=14),
             cylinder((0, 0, 0), 0.62, 0.72, "#262626", rot=(0, 0, 90), sides=14),
             cylinder((0, 0, 0), 0.42, 0.74, CHROME, rot=(0, 0, 90), sides=10),
             cylinder((0, 0, 0), 0.1, 0.78, "#6a6e72", rot=(0, 0, 90), sides=6)]
    for a in range(5):  # spokes, so that the turning shows
        parts.append(box((0, 0, 0), (0.76, 1.1, 0.1), "#6a6e72", rot=(a * 36, 0, 0)))
    return join(*parts)


def models():
    return {"SedanBody": body("#c0392b", "#a93226"), "PoliceCarBody": body("#ecf0f1", "#d5dbdb", police=True),
            **doors(), **lamps(), "Wheel": wheel()}
