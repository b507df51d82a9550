"""Worlds 4 to 8: each built round one or two of the section kinds with height, sideways shifts
and gaps, in its own theme, each harder than the one before."""

import math
import random

from make_worlds import clouds, crystals, mesh, node, stars, tree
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
    w.flat_here("Slope Head", 2)
    w.ramp("Long Slope", 12, -3)
    w.flat_here("Slope Foot", 3)
    w.cp("Slope Done", -2, 0)
    w.drop("Court Step", 1.2, run=3)
    with w.here():
        w.tile_checkpoint("Tiles Ahead", ["FRRR", "RRRF", "FRRF"])
    w.flat_here("Tile Landing", 3)
    w.ramp("Second Stair", 10, 2.2)
    w.flat_here("High Court", 2)
    w.cp("High Court", -1, 0)
    with w.here():
        w.fans([(1, 4.5), (-1, 12)], speed=7.2, reach=7)
    w.side_step("Court Turn", 8, 4)
    w.cp("Home Straight", 2, 0)
    w.finish(run_in=10, run_out=10)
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



NEON = {
    "sky": "#151A36", "ambient": "#5B618F", "fog_start": 60, "fog_end": 260,
    "floors": ["#4A5068", "#3E4459", "#4A5068", "#545A74", "#434960"], "line": "#FFD84F", "wall": "#2B3150",
    "obstacle": ["#FF3FA4", "#FF7FC4"], "accent_light": "#9FF3FF", "dark": "#1C2036", "post": "#C9D2F0",
    "lamp": "#3FF0FF", "lamp_glow": "#0F6E80", "gate": "#FF3FA4", "stripe": "#FFD84F", "frame": "#39407A",
    "frame_light": "#5560A8", "weight": "#3FF0FF", "rod": "#C9D2F0", "wood": "#8C93B8", "wood_dark": "#5F668C",
    "disc": "#7A4FFF", "disc_dark": "#4B2FB0", "blade": "#9FF3FF", "banner": "#FF3FA4", "banner_glow": "#6A0A3A",
    "water": "#0B0E22", "grid_rows": 6.8, "hill": "#2B3150", "tower": "#262B47", "tower_light": "#FFE27A",
    "neon": "#3FF0FF", "neon_glow": "#1A8CA0", "wall_height": 1.6,
}


def tower(look, name, pos, size, height, bands=4, sign=None):
    """A block of flats with lit window bands, standing on the ground far below the track."""
    w, d = size
    kids = [mesh("Block", "Cube", look["tower"], (0, height / 2, 0), (w, height, d), smooth=0.3)]
    for b in range(bands):
        y = height * (0.35 + 0.6 * b / max(1, bands - 1))
        kids.append(mesh("Windows %d" % b, "Cube", look["tower_light"], (0, y, 0), (w + 0.1, 0.5, d + 0.1),
                         emission="#6A5410", shadows=False))
    if sign:
        kids.append(mesh("Sign", "Cube", sign, (0, height + 0.4, 0), (w * 0.7, 0.8, 0.3), emission=sign,
                         shadows=False))
    return node(name, pos, children=kids)


def island_tower(w, x0, x1, z0, z1):
    """A tower between the ways of a fork, its roof a little above the track."""
    top = w.y + 2.5
    w.walls.append(node(w.unique("Island Tower"), ((x0 + x1) / 2, -9, (z0 + z1) / 2), children=[
        mesh("Block", "Cube", w.look["tower"], (0, (top + 9) / 2, 0), (x1 - x0, top + 9, z1 - z0), layer="Wall",
             collider=True, smooth=0.3),
        mesh("Roof Light", "Cube", w.look["neon"], (0, top + 9 + 0.1, 0), (x1 - x0 - 0.6, 0.2, z1 - z0 - 0.6),
             emission=w.look["neon_glow"], shadows=False)]))


def skyline(look, rng, n, length):
    out = []
    for i in range(n):
        side = -1 if i % 2 == 0 else 1
        x = side * rng.uniform(22, 60)
        z = rng.uniform(-20, length + 20)
        h = rng.uniform(12, 34)
        s = (rng.uniform(6, 12), rng.uniform(6, 12))
        sign = rng.choice((None, None, "#FF3FA4", "#3FF0FF", "#FFD84F"))
        out.append(tower(look, "Tower %d" % i, (round(x, 2), -9, round(z, 2)), s, h, bands=rng.choice((3, 4, 5)),
                         sign=sign))
    return out


def world5():
    """Rooftops of a city at night: forks round towers and narrow bridges between the roofs."""
    w = Course(5, NEON)
    w.start()
    w.point()
    with w.here():
        w.gates(timings=((0, 1.6, 1.0), (0, 1.6, 1.0)), speed=3.4)
    w.cp("Gates Done", 1, 1)
    w.flat_here("Roof Walk", 3)
    w.cp("Fork Ahead", 0, -1.5)
    w.fork("First Fork", 24, short_width=5.2, out=5, rails=((0, 10, -1), (14, 24, -1), (0, 4, 1), (8, 24, 1)), island=island_tower)
    w.flat_here("Fork Join", 4)
    w.cp("Bridge Ahead", -2, 0)
    w.narrow_bridge("Sky Bridge", 16, width=5.2, rails=((0, 10, -1), (14, 16, -1), (0, 4, 1), (8, 16, 1)))
    w.flat_here("Bridge Roof", 3)
    w.cp("Bridge Done", -1.5, 0)
    w.cp("Second Fork", 0, -1.5)
    w.fork("Second Fork", 26, short_width=4.8, out=5, rails=((0, 6, -1), (10, 26, -1), (0, 14, 1), (18, 26, 1)), island=island_tower)
    w.flat_here("Second Join", 3)
    with w.here():
        w.tile_checkpoint("Tiles Ahead", ["FRRF", "RRRF", "FRRR"])
    w.flat_here("Tile Roof", 3)
    w.cp("Last Bridge", -1.5, 0)
    w.narrow_bridge("Wire Bridge", 18, width=4.8, rails=((0, 12, 1), (16, 18, 1), (0, 4, -1), (8, 18, -1)))
    w.flat_here("Last Roof", 3)
    w.cp("Fans Ahead", -1.5, 0)
    with w.here():
        w.fans([(-1, 5), (1, 13)], speed=7.8, reach=7)
    w.cp("Home Straight", 1, 0)
    w.finish(run_in=12, run_out=10)
    w.check_course()
    rng = random.Random(5)
    scenery = skyline(NEON, rng, 26, w.finish_z) + stars(NEON, rng, 40)
    fz = w.finish_z
    path = [((-24, 30, fz + 24), (34, 135, 0)),
            ((-34, 20, fz - 60), (24, 110, 0)),
            ((-30, 18, 60), (22, 60, 0)),
            ((-16, 15, -28), (26, 25, 0)),
            ((0, 8.7, -18.3), (36, 0, 0))]
    return w, path, scenery



SKY = {
    "sky": "#8EC9FF", "ambient": "#7C8FB0", "fog_start": 90, "fog_end": 340,
    "floors": ["#E9C98A", "#D8B274", "#E9C98A", "#CFA86C", "#E2BE80"], "line": "#FFFFFF", "wall": "#5F8A4E",
    "obstacle": ["#FF6B4A", "#FFA24A"], "accent_light": "#FFF2D0", "dark": "#4A5A6A", "post": "#F6F2E8",
    "lamp": "#FFCF3F", "lamp_glow": "#6A4A00", "gate": "#FF6B4A", "stripe": "#FFFFFF", "frame": "#6A87B8",
    "frame_light": "#8CA6D2", "weight": "#4A6FB0", "rod": "#E8EEF8", "wood": "#C89A66", "wood_dark": "#946A40",
    "disc": "#4FB3E8", "disc_dark": "#2C7FB0", "blade": "#FFFFFF", "banner": "#FFCF3F", "banner_glow": "#4A3400",
    "water": "#B9D6F2", "grid_rows": 6.8, "hill": "#7CCB73", "trunk": "#8A5A3B", "crown": "#55B96B",
    "cloud": "#FFFFFF", "platform": "#FFCF3F", "platform_dark": "#C7962A", "rock": "#9A8A78",
}


def sky_islands(look, rng, spots):
    """Islands floating in the sky: a grassy top over a rock that narrows to a point."""
    out = []
    for i, (x, y, z, s) in enumerate(spots):
        kids = [mesh("Grass", "Cylinder", look["hill"], (0, 0, 0), (s, 0.8, s), smooth=0.05),
                mesh("Rock", "Cone", look["rock"], (0, -s * 0.45 - 0.4, 0), (s * 0.95, s * 0.9, s * 0.95),
                     rot=(180, 0, 0), smooth=0.05)]
        for t in range(rng.choice((1, 2, 3))):
            a = rng.uniform(0, 2 * math.pi)
            r = rng.uniform(0, 0.3) * s
            kids.append(tree(look, "Tree %d" % t, (round(r * math.cos(a), 2), 0.8, round(r * math.sin(a), 2)),
                             rng.choice((0.6, 0.8, 1.0))))
        out.append(node("Sky Island %d" % i, (x, y, z), children=kids))
    return out


def world6():
    """Islands in the sky: platforms ferry racers over the gaps between them, and the way climbs
    and falls from one island to the next."""
    w = Course(6, SKY)
    w.start()
    w.point()
    with w.here():
        w.gates(timings=((0, 1.6, 1.0), (0, 1.6, 1.0)), speed=3.6)
    w.cp("Gates Done", 1, 1)
    w.flat_here("Island Walk", 2)
    w.ramp("Climb", 12, 2.5)
    w.flat_here("High Island", 9)
    w.cp("Ferry Ahead", -7, 0)
    w.ferry("First Ferry", 12)
    w.flat_here("Ferry Landing", 5)
    w.cp("Ferry Done", -2, 0)
    with w.here():
        w.pendulums([(55, 80, 20), (55, 80, 20, True)], spacing=8, lead=5)
    w.cp("Pendulums Done", -1, 1.5)
    w.drop("Low Island", 1.4, run=4)
    w.narrow_bridge("Rope Bridge", 14, width=5.0, rails=((0, 8, -1), (11, 14, -1), (0, 3, 1), (6, 14, 1)))
    w.flat_here("Bridge Island", 3)
    w.cp("Bridge Done", -1.5, 0)
    w.side_step("Island Edge", 10, 5)
    w.flat_here("Second Ferry Pier", 8)
    w.cp("Second Ferry", -6, 0)
    w.ferry("Second Ferry", 12)
    w.flat_here("Second Landing", 5)
    w.cp("Second Landing", -2, 0)
    with w.here():
        w.tile_checkpoint("Tiles Ahead", ["FRRR", "RRRF", "FRRF"])
    w.flat_here("Tile Island", 3)
    w.ramp("Descent", 12, -2.6)
    w.flat_here("Fan Island", 2)
    w.cp("Fans Ahead", -1, 0)
    with w.here():
        w.fans([(1, 4.5), (-1, 12)], speed=8.0, reach=7.5)
    w.cp("Home Straight", 1, 0)
    w.finish(run_in=10, run_out=10)
    w.check_course()
    rng = random.Random(6)
    spots = [(-30, -4, 0, 14), (34, 2, 40, 18), (-36, 6, 90, 16), (30, -2, 130, 20), (-32, 3, 175, 14),
             (36, 8, 215, 16), (-20, 14, 250, 12), (60, -6, 90, 22), (-64, -3, 200, 20)]
    scenery = (sky_islands(SKY, rng, spots)
               + clouds(SKY, [(-40, -5, 30, 1.6), (45, -6, 100, 1.8), (-50, -5, 160, 1.5), (40, -4, 230, 1.7),
                              (0, 36, 120, 1.4), (-60, 30, 60, 1.0), (60, 34, 200, 1.2)]))
    fz = w.finish_z
    path = [((w.cx + 24, 30, fz + 26), (34, 220, 0)),
            ((40, 22, fz - 60), (22, 260, 0)),
            ((36, 20, 70), (22, 300, 0)),
            ((18, 15, -30), (26, 330, 0)),
            ((0, 8.7, -18.3), (36, 0, 0))]
    return w, path, scenery



LAVA = {
    "sky": "#3A1E1A", "ambient": "#7A5A50", "fog_start": 60, "fog_end": 250,
    "floors": ["#5A4A46", "#4E403C", "#5A4A46", "#625048", "#54443F"], "line": "#FF9A3C", "wall": "#2E2422",
    "obstacle": ["#FFB020", "#FFD24A"], "accent_light": "#FFE0A0", "dark": "#1E1816", "post": "#7A6A64",
    "lamp": "#FF5A1F", "lamp_glow": "#7A2000", "gate": "#D9481C", "stripe": "#FFD24A", "frame": "#3E302C",
    "frame_light": "#5A4640", "weight": "#FFB020", "rod": "#8A7A74", "wood": "#6A5A54", "wood_dark": "#4A3C38",
    "disc": "#D9481C", "disc_dark": "#8A2A10", "blade": "#FFE0A0", "banner": "#FF7A1F", "banner_glow": "#7A2A00",
    "water": "#FF5A14", "grid_rows": 7.0, "hill": "#3A2E2A", "ramp": "#7A5040", "rock": "#2E2422",
    "glow": "#FF7A1F", "glow_dim": "#8A3000", "wall_height": 1.6,
}


def volcanoes(look, rng, spots):
    """Dark cones with glowing craters, and rivers of lava far below the track."""
    out = []
    for i, (x, z, s) in enumerate(spots):
        out.append(node("Volcano %d" % i, (x, -9, z), children=[
            mesh("Cone", "Cone", look["rock"], (0, s * 0.5, 0), (s * 1.6, s, s * 1.6), smooth=0.05),
            mesh("Crater", "Sphere", look["glow"], (0, s * 0.98, 0), (s * 0.35, s * 0.12, s * 0.35),
                 emission=look["glow"], shadows=False)]))
    for i in range(8):
        x = rng.choice((-1, 1)) * rng.uniform(16, 40)
        z = rng.uniform(0, spots[-1][1])
        out.append(mesh("Rock Spire %d" % i, "Cone", look["hill"], (round(x, 2), -5, round(z, 2)),
                        (rng.uniform(2, 4), rng.uniform(6, 10), rng.uniform(2, 4)), smooth=0.05))
    return out


def world7():
    """A forge over a lava lake: jumps over pits from ramps, and steps down from one ledge to
    the next."""
    w = Course(7, LAVA)
    w.start()
    w.point()
    with w.here():
        w.gates(timings=((0, 1.6, 1.0), (0, 1.6, 1.0)), speed=3.6)
    w.cp("Gates Done", 1, 1)
    w.jump("First Jump", 1.6, drop=1.0)
    w.cp("First Jump Done", -5, 0)
    with w.here():
        w.pendulums([(55, 85, 20), (55, 85, 20, True)], spacing=8, lead=5)
    w.cp("Pendulums Done", -1, 1.5)
    w.drop("Lower Ledge", 1.2, run=3)
    w.cp("Second Jump Ahead", 0, 0)
    w.jump("Second Jump", 1.8, drop=1.2)
    w.cp("Second Jump Done", -5, 0)
    w.side_step("Ledge Turn", 10, -5)
    with w.here():
        w.bouncers([(-3.8, 5), (3.8, 5)], length=10)
    with w.here():
        w.sweeper(speed=90)
    w.cp("Sweeper Done", -1, 1.5)
    w.narrow_bridge("Slag Bridge", 14, width=5.0, rails=((0, 6, -1), (10, 14, -1), (0, 3, 1), (7, 14, 1)))
    w.drop("Slag Step", 1.2, run=4)
    with w.here():
        w.tile_checkpoint("Tiles Ahead", ["FRRF", "RRRF", "FRRR"])
    w.flat_here("Tile Ledge", 2)
    w.cp("Last Jump Ahead", 0, 0)
    w.jump("Last Jump", 2.0, drop=1.4)
    w.cp("Last Jump Done", -5, 0)
    with w.here():
        w.fans([(-1, 5), (1, 13)], speed=8.4, reach=7.5)
    w.cp("Home Straight", 1, 0)
    w.finish(run_in=10, run_out=10)
    w.check_course()
    rng = random.Random(7)
    scenery = volcanoes(LAVA, rng, [(-40, 20, 22), (44, 70, 26), (-46, 130, 24), (42, 185, 22), (-30, 240, 20)])
    fz = w.finish_z
    path = [((w.cx - 26, 28, fz + 22), (34, 130, 0)),
            ((-36, 20, fz - 60), (24, 100, 0)),
            ((-32, 18, 60), (22, 60, 0)),
            ((-16, 15, -28), (26, 25, 0)),
            ((0, 8.7, -18.3), (36, 0, 0))]
    return w, path, scenery



STORM = {
    "sky": "#241E3E", "ambient": "#5C5A8C", "fog_start": 55, "fog_end": 240,
    "floors": ["#7E86B0", "#6C7499", "#7E86B0", "#8A8FBA", "#747CA4"], "line": "#F2F24A", "wall": "#34305A",
    "obstacle": ["#F2F24A", "#FFD24A"], "accent_light": "#E0F4FF", "dark": "#1C1A34", "post": "#C9CDE8",
    "lamp": "#5AF0FF", "lamp_glow": "#146E80", "gate": "#9B5AFF", "stripe": "#F2F24A", "frame": "#3E3A6A",
    "frame_light": "#5A56A0", "weight": "#F2F24A", "rod": "#C9CDE8", "wood": "#9A9ACB", "wood_dark": "#6A6A9A",
    "disc": "#9B5AFF", "disc_dark": "#5A2FB0", "blade": "#E0F4FF", "banner": "#9B5AFF", "banner_glow": "#3A1470",
    "water": "#120E2A", "grid_rows": 7.2, "hill": "#3A3466", "crystal": "#7AE8FF", "crystal_glow": "#1A5A74",
    "platform": "#F2F24A", "platform_dark": "#A8A02A", "ramp": "#9A8ACB", "wall_height": 1.6,
}


def world8():
    """A citadel in a storm, the hardest: a jump, a fork, pendulums, a ferry and a narrow bridge
    one after the other."""
    w = Course(8, STORM)
    w.start()
    w.point()
    with w.here():
        w.gates(timings=((0, 1.4, 1.0), (0, 1.4, 1.0)), speed=3.8)
    w.cp("Gates Done", 1, 1)
    w.ramp("Citadel Stair", 10, 2.0)
    w.side_step("Rampart Turn", 10, 5)
    w.cp("Jump Ahead", 0, 0)
    w.jump("Storm Jump", 1.6, drop=1.0)
    w.cp("Jump Done", -5, 0)
    w.fork("Citadel Fork", 24, short_width=4.6, out=5, rails=((0, 8, -1), (14, 24, -1), (0, 4, 1), (9, 24, 1)))
    w.flat_here("Fork Join", 3)
    w.cp("Fork Done", -1, 0)
    with w.here():
        w.pendulums([(60, 95, 25), (60, 95, 25, True)], spacing=8, lead=5)
    w.cp("Ferry Ahead", -1, 1.5)
    w.flat_here("Ferry Pier", 7)
    w.ferry("Storm Ferry", 12)
    w.flat_here("Ferry Landing", 5)
    w.cp("Ferry Done", -2, 0)
    w.narrow_bridge("Lightning Bridge", 14, width=4.6, rails=((0, 7, -1), (10, 14, -1), (0, 3, 1), (6, 14, 1)))
    w.flat_here("Bridge Tower", 3)
    w.cp("Bridge Done", -1.5, 0)
    w.drop("Inner Court", 1.2, run=3)
    with w.here():
        w.tile_checkpoint("Tiles Ahead", ["FRRF", "RRRF", "FRRR"])
    w.cp("Last Jump Ahead", 0, 0)
    w.jump("Last Jump", 1.9, drop=1.3, run=6)
    w.cp("Last Jump Done", -5, 0)
    with w.here():
        w.fans([(-1, 5), (1, 13)], speed=8.6, reach=7.5)
    w.cp("Home Straight", 1, 0)
    w.finish(run_in=10, run_out=10)
    w.check_course()
    rng = random.Random(8)
    scenery = (crystals(STORM, rng, [(-32, 10, 18), (34, 60, 22), (-36, 120, 24), (32, 170, 20), (-30, 225, 22)])
               + stars(STORM, rng, 50))
    fz = w.finish_z
    path = [((w.cx + 26, 30, fz + 24), (34, 225, 0)),
            ((38, 22, fz - 60), (24, 255, 0)),
            ((34, 18, 60), (22, 300, 0)),
            ((16, 15, -28), (26, 332, 0)),
            ((0, 8.7, -18.3), (36, 0, 0))]
    return w, path, scenery


WORLDS = (world4, world5, world6, world7, world8)
