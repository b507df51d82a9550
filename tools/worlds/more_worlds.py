"""Worlds 4 to 8: each built round one or two of the section kinds with height, sideways shifts
and gaps, in its own theme, each harder than the one before."""

import math
import random

from make_worlds import clouds, mesh, node, stars, tree
from sections import Course

TEMPLE = {
    "sky": "#BFE3C8", "ambient": "#6F8470", "fog_start": 70, "fog_end": 290,
    "floors": ["#E6D6A8", "#D2C08C", "#E6D6A8", "#C9B98A", "#DCCB98"], "line": "#FFF6DA", "wall": "#6E8B5A",
    "obstacle": ["#D9A21B", "#F2C94C"], "accent_light": "#FFF1C2", "dark": "#3F4A3A", "post": "#EDE3C6",
    "lamp": "#FF7A2F", "lamp_glow": "#6A2A00", "gate": "#2F8F6F", "stripe": "#FFF1C2", "frame": "#7A6A4A",
    "frame_light": "#9C8A62", "weight": "#2F8F6F", "rod": "#E6D6A8", "wood": "#B98A55", "wood_dark": "#8A6238",
    "disc": "#2F8F6F", "disc_dark": "#1F6A52", "blade": "#FFF6DA", "banner": "#D9A21B", "banner_glow": "#3A2800",
    "water": "#2E7F86", "grid_rows": 6.5, "hill": "#5FA35A", "trunk": "#6B4A30", "crown": "#3F8F4A",
    "cloud": "#FFFFFF", "stone": "#A9A37F", "stone_dark": "#7F7A5C",
}


def ziggurats(look, rng, spots):
    """Stepped stone temples on wooded islands, each with a shrine on top."""
    out = []
    for i, (x, z, s) in enumerate(spots):
        kids = [mesh("Island", "Cylinder", look["hill"], (0, 0.2, 0), (s * 1.9, 0.6, s * 1.9), smooth=0.05)]
        for k in range(4):
            w = s * (1 - 0.2 * k)
            kids.append(mesh("Step %d" % k, "Cube", look["stone"] if k % 2 == 0 else look["stone_dark"],
                             (0, 1.5 * k + 1.45, 0), (w, 1.5, w), smooth=0.05))
        kids.append(mesh("Shrine", "Cube", look["gate"], (0, 7.6, 0), (s * 0.25, 1.8, s * 0.25), smooth=0.2))
        for t in range(4):
            a = rng.uniform(0, 2 * math.pi)
            r = rng.uniform(0.62, 0.85) * s
            kids.append(tree(look, "Tree %d" % t, (round(r * math.cos(a), 2), 0.7, round(r * math.sin(a), 2)),
                             rng.choice((1.0, 1.3, 1.6))))
        out.append(node("Temple %d" % i, (x, -9, z), rot=(0, rng.uniform(-20, 20), 0), children=kids))
    return out


def world4():
    """Terraces of a jungle temple: ramps up and down, steps to lower floors and side-steps."""
    w = Course(4, TEMPLE)
    w.start()
    w.point()
    with w.here():
        w.gates(timings=((0, 1.8, 1.0), (0, 1.8, 1.0)), speed=3.4)
    w.cp("Gates Done", 1, 1)
    w.flat_here("Stair Foot", 2)
    w.ramp("First Stair", 14, 3)
    w.flat_here("First Terrace", 3)
    w.side_step("Terrace Turn", 10, 5)
    w.flat_here("Terrace Walk", 3)
    w.cp("Upper Terrace", -1.5, 0)
    with w.here():
        w.pendulums([(55, 70, 20), (55, 70, 20, True)], spacing=8, lead=5)
    w.cp("Pendulums Done", -1, 1.5)
    w.flat_here("Terrace Edge", 3)
    w.drop("Lower Terrace", 1.5, run=5)
    with w.here():
        w.sweeper(speed=-80)
    w.cp("Sweeper Done", -1, 1.5)
    w.side_step("Back Across", 13, -8)
    w.flat_here("Slope Head", 3)
    w.ramp("Long Slope", 16, -3)
    w.flat_here("Slope Foot", 4)
    w.cp("Slope Done", -2, 0)
    w.drop("Court Step", 1.2, run=3)
    with w.here():
        w.tile_checkpoint("Tiles Ahead", ["FRRR", "RRRF", "FRRF"])
    w.flat_here("Tile Landing", 3)
    w.ramp("Second Stair", 12, 2.2)
    w.flat_here("High Court", 2)
    w.cp("High Court", -1, 0)
    with w.here():
        w.fans([(1, 4.5), (-1, 12)], speed=7.2, reach=7)
    w.side_step("Court Turn", 8, 4)
    w.cp("Home Straight", 2, 0)
    w.finish(run_in=14, run_out=10)
    w.check_course()
    rng = random.Random(4)
    scenery = (ziggurats(TEMPLE, rng, [(-34, 10, 22), (36, 60, 26), (-38, 120, 24), (34, 175, 22), (-30, 225, 20)])
               + clouds(TEMPLE, [(-50, 36, 60, 1.2), (55, 40, 140, 1.0), (0, 46, 260, 1.5)]))
    fz = w.finish_z
    path = [((w.cx + 30, 26, fz + 20), (30, 235, 0)),
            ((-32, 18, fz - 70), (22, 150, 0)),
            ((30, 16, 70), (22, 300, 0)),
            ((14, 14, -30), (26, 335, 0)),
            ((0, 8.7, -18.3), (36, 0, 0))]
    return w, path, scenery


WORLDS = (world4,)
