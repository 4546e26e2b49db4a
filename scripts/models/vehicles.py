"""The cars (data/models/cars.glb): the sedan's and the police car's bodies and a wheel."""
from meshkit import box, cylinder, join


def models():
    """The two cars in their prefabs' metres (9 long, 3.8 wide), wheels apart (the prefabs turn them)."""
    out = {}
    for name, paint, dark in (("Sedan", "#c0392b", "#a93226"), ("PoliceCar", "#f2f2f2", "#1c2a48")):
        glass, black, chrome = "#22313f", "#2b2b2b", "#b0b4b8"
        parts = [box((0, 1.3, 0), (3.8, 1.5, 8.6), paint),
                 box((0, 1.25, 4.35), (3.7, 1.1, 0.5), paint, taper=0.95), box((0, 1.25, -4.35), (3.7, 1.1, 0.5), paint, taper=0.95),
                 box((0, 2.5, -0.5), (3.3, 1.0, 4.4), dark, taper=0.82),
                 box((0, 2.5, 1.78), (3.0, 0.8, 0.06), glass, rot=(-28, 0, 0)),
                 box((0, 2.5, -2.78), (3.0, 0.8, 0.06), glass, rot=(28, 0, 0)),
                 box((-1.62, 2.5, -0.5), (0.04, 0.7, 3.6), glass), box((1.62, 2.5, -0.5), (0.04, 0.7, 3.6), glass),
                 box((0, 0.75, 4.6), (3.9, 0.4, 0.25), black), box((0, 0.75, -4.6), (3.9, 0.4, 0.25), black),
                 box((0, 1.25, 4.6), (1.4, 0.4, 0.05), "#1a1a1a"),
                 box((-1.25, 1.45, 4.58), (0.8, 0.32, 0.05), "#fff4c8"), box((1.25, 1.45, 4.58), (0.8, 0.32, 0.05), "#fff4c8"),
                 box((-1.35, 1.55, -4.58), (0.8, 0.28, 0.05), "#ff2a1a"), box((1.35, 1.55, -4.58), (0.8, 0.28, 0.05), "#ff2a1a")]
        for x in (-1.9, 1.9):
            for z in (2.9, -2.9):
                parts.append(box((x, 1.1, z), (0.1, 0.5, 2.0), black))  # wheel arches
        if name == "PoliceCar":
            parts += [box((0, 3.05, -0.5), (1.6, 0.22, 0.5), black), box((-0.45, 3.2, -0.5), (0.6, 0.2, 0.4), "#2050ff"),
                      box((0.45, 3.2, -0.5), (0.6, 0.2, 0.4), "#ff2020"), box((-1.91, 1.3, 0), (0.02, 0.5, 5.0), "#1c2a48"),
                      box((1.91, 1.3, 0), (0.02, 0.5, 5.0), "#1c2a48")]
        out[name + "Body"] = join(*parts)
    # A wheel round x (the prefabs' wheel objects spin it), 1.5 across and 0.7 wide.
    out["Wheel"] = join(cylinder((0, 0, 0), 0.75, 0.7, "#1b1b1b", rot=(0, 0, 90), sides=12),
                        cylinder((0, 0, 0), 0.42, 0.74, "#b0b4b8", rot=(0, 0, 90), sides=8),
                        box((0, 0, 0), (0.76, 0.2, 0.6), "#6a6e72"))
    return out
