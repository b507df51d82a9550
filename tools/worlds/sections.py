"""Section kinds with height, sideways shifts and gaps: the course of the worlds after the third.

A `Course` is a world that knows where its track stands as it is laid: the height of the floor
(`y`) and the x of the track's middle (`cx`). The flat sections of `World` are laid there too,
inside `here()`, which moves what they add from the origin to the current place.

The bots steer on world axes with rays pointing straight down from the ball (2.5 units long, so
they find a floor up to 2 units below the one the ball rolls on) at its sides and in front of it,
and take a missing floor to the side for a wall to keep off. The sections are shaped for them:
a step down is at most 1.5 units, a sideways shift runs at about 30 degrees so that the rays on
the wall's side see the edge before the ball meets it, and a floor whose edge runs on a slant
is built of short straight slices whose teeth stand under the wall.

Every section also adds the points of the racing lines through it (`racing`): the middle of the
way a racer takes, which the content tests follow with the bots' rays.
"""

import contextlib
import math

from make_worlds import HALF, World, mesh, node, trigger

# The length of one slice of a floor whose edge runs on a slant.
SLICE = 0.5
# The lowest floor a course may have: the kill floor lies at -9 under every world.
LOWEST = -5.0


def lerp(a, b, t):
    return a + (b - a) * t


class Course(World):
    def __init__(self, number, look):
        super().__init__(number, look)
        self.y = 0.0
        self.cx = 0.0
        # Racing lines by name, each a list of (x, y, z) points; "Main" runs from start to finish.
        self.racing = {"Main": [(0.0, 0.0, -8.0)]}
        self.colour_turn = 0

    # --- placing -----------------------------------------------------------------------------

    @contextlib.contextmanager
    def here(self):
        """Moves everything a flat section adds from the track's origin to the current place."""
        lists = (self.floors, self.lines, self.walls, self.obstacles, self.checkpoints)
        before = [len(items) for items in lists]
        yield
        for items, n in zip(lists, before):
            for obj in items[n:]:
                p = obj["position"]
                obj["position"] = [p[0] + self.cx, p[1] + self.y, p[2]]
        self.point()

    def point(self, line="Main", x=None, y=None, z=None):
        x = self.cx if x is None else x
        y = self.y if y is None else y
        z = self.z if z is None else z
        points = self.racing.setdefault(line, [])
        if not points or points[-1][:3] != (x, y, z):
            points.append((x, y, z))

    def gap_point(self, line="Main", x=None, y=None, z=None):
        """The edge from which the line crosses a gap on purpose, up to the next point."""
        x = self.cx if x is None else x
        y = self.y if y is None else y
        z = self.z if z is None else z
        points = self.racing.setdefault(line, [])
        while points and points[-1][2] >= z:
            points.pop()
        points.append((x, y, z, "gap"))

    def colour(self):
        c = self.look["floors"][self.colour_turn % len(self.look["floors"])]
        self.colour_turn += 1
        return c

    def flat(self, name, length, walls=True):
        with self.here():
            self.plain(name, length, walls)

    def cp(self, name, dz=0.0, spawn_dz=-1.5, spawn_x=0.0, width=2 * HALF, x=None):
        """A checkpoint across the track at the current place, `dz` ahead of it."""
        path = "/%s/Checkpoints/%s" % (self.root, name)
        x = self.cx if x is None else x
        self.checkpoints.append(node(name, (x, self.y + 2.0, self.z + dz), layer="Checkpoint", components=[
            {"type": "BoxCollider", "isTrigger": True, "size": [width, 4, 1]},
            {"type": "Checkpoint", "spawnLocation": path + "/Spawn"}],
            children=[node("Spawn", (spawn_x, -1.4, spawn_dz))]))

    # --- pieces ------------------------------------------------------------------------------

    def slab(self, name, x0, x1, z0, z1, y=None, color=None, depth=1.0, lines=True, layer="Ground"):
        """A level floor from x0 to x1 and z0 to z1 with its top at `y`."""
        y = self.y if y is None else y
        color = color or self.colour()
        cx, cz, w, l = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
        self.floors.append(mesh(self.unique(name), "Cube", color, (cx, y - depth / 2, cz), (w, depth, l), layer=layer,
                                collider=True, smooth=0.15))
        if lines and w >= 11.9:
            for dx in (-2, 2):
                self.lines.append(mesh("Line %d" % len(self.lines), "Cube", self.look["line"], (cx + dx, y + 0.015, cz),
                                       (0.18, 0.02, l), smooth=0, shadows=False))

    def incline(self, name, x0, x1, z0, y0, z1, y1, color=None, depth=1.0):
        """A floor sloping from height y0 at z0 to y1 at z1: a box tilted about x, its top
        through both edges. Its ends, square to the slope, reach under the level floors beside
        it, so that the tops meet at the crease without a crack."""
        color = color or self.colour()
        run, rise = z1 - z0, y1 - y0
        length = math.hypot(run, rise)
        angle = math.degrees(math.atan2(rise, run))
        # The middle of the box lies half its depth below the middle of its top.
        nx, ny = -math.sin(math.radians(angle)), math.cos(math.radians(angle))
        cz, cy = (z0 + z1) / 2 - nx * depth / 2, (y0 + y1) / 2 - ny * depth / 2
        self.floors.append(mesh(self.unique(name), "Cube", color, ((x0 + x1) / 2, cy, cz), (x1 - x0, depth, length),
                                rot=(-angle, 0, 0), layer="Ground", collider=True, smooth=0.15))
        if x1 - x0 >= 11.9:
            for dx in (-2, 2):
                self.lines.append(mesh("Line %d" % len(self.lines), "Cube", self.look["line"],
                                       ((x0 + x1) / 2 + dx, (y0 + y1) / 2 + 0.015 * ny, (z0 + z1) / 2),
                                       (0.18, 0.02, length), rot=(-angle, 0, 0), smooth=0, shadows=False))

    def band(self, name, z0, z1, left, right, y=None, color=None, depth=1.0, lines=True):
        """A level floor whose edges run straight from left[0], right[0] at z0 to left[1],
        right[1] at z1, in slices: each reaches out to the outer end of its stretch of edge, so
        that the floor covers the whole band and its teeth stand under walls on the edges."""
        y = self.y if y is None else y
        color = color or self.colour()
        n = max(1, int(math.ceil((z1 - z0) / SLICE - 1e-6)))
        for i in range(n):
            za, zb = lerp(z0, z1, i / n), lerp(z0, z1, (i + 1) / n)
            l0, l1 = lerp(left[0], left[1], i / n), lerp(left[0], left[1], (i + 1) / n)
            r0, r1 = lerp(right[0], right[1], i / n), lerp(right[0], right[1], (i + 1) / n)
            self.floors.append(mesh(self.unique(name), "Cube", color, ((min(l0, l1) + max(r0, r1)) / 2, y - depth / 2,
                                                                       (za + zb) / 2),
                                    (max(r0, r1) - min(l0, l1), depth, zb - za), layer="Ground", collider=True,
                                    smooth=0.15))
        mid0, mid1 = (left[0] + right[0]) / 2, (left[1] + right[1]) / 2
        if lines and right[0] - left[0] >= 11.9 and right[1] - left[1] >= 11.9:
            for dx in (-2, 2):
                self.segment_line((mid0 + dx, z0), (mid1 + dx, z1), y)

    def segment_line(self, a, b, y):
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        yaw = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
        self.lines.append(mesh("Line %d" % len(self.lines), "Cube", self.look["line"],
                               ((a[0] + b[0]) / 2, y + 0.015, (a[1] + b[1]) / 2), (0.18, 0.02, length),
                               rot=(0, yaw, 0) if abs(yaw) > 1e-6 else None, smooth=0, shadows=False))

    def straight_wall(self, name, x, z0, z1, y=None, height=None, color=None, layer="Wall"):
        y = self.y if y is None else y
        height = height or self.look.get("wall_height", 1.6)
        self.walls.append(mesh(self.unique(name), "Cube", color or self.look["wall"], (x, y + height / 2, (z0 + z1) / 2),
                               (0.5, height, z1 - z0), layer=layer, collider=True, smooth=0.35))

    def slant_wall(self, name, a, b, outward, y=None, height=None, color=None, overlap=0.3):
        """A wall whose inner face runs on the floor's edge from a = (x, z) to b; `outward` is
        -1 when the wall stands to the left of the edge, +1 to the right."""
        y = self.y if y is None else y
        height = height or self.look.get("wall_height", 1.6)
        dx, dz = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dz)
        yaw = math.degrees(math.atan2(dx, dz))
        # The wall's right, square to the edge, pointing away from the track.
        rx, rz = dz / length * outward, -dx / length * outward
        cx, cz = (a[0] + b[0]) / 2 + rx * 0.25, (a[1] + b[1]) / 2 + rz * 0.25
        self.walls.append(mesh(self.unique(name), "Cube", color or self.look["wall"], (cx, y + height / 2, cz),
                               (0.5, height, length + overlap), rot=(0, yaw, 0), layer="Wall", collider=True,
                               smooth=0.35))

    def rail(self, name, x, z0, z1, height=0.7):
        """A low rail along an edge, with a wedge on each end so that a racer rolling along the
        edge glances off the rail's end instead of bouncing back off a flat face."""
        self.straight_wall(name, x, z0, z1, height=height, color=self.look["dark"])
        for z in (z0, z1):
            self.walls.append(mesh(self.unique(name + " Nose"), "Cube", self.look["dark"], (x, self.y + height / 2, z),
                                   (0.5, height, 0.5), rot=(0, 45, 0), layer="Wall", collider=True, smooth=0.5))

    def sloped_wall(self, name, x, z0, y0, z1, y1, height=None):
        height = height or self.look.get("wall_height", 1.6)
        run, rise = z1 - z0, y1 - y0
        angle = math.degrees(math.atan2(rise, run))
        ny = math.cos(math.radians(angle))
        nz = -math.sin(math.radians(angle))
        self.walls.append(mesh(self.unique(name), "Cube", self.look["wall"],
                               (x, (y0 + y1) / 2 + ny * height / 2, (z0 + z1) / 2 + nz * height / 2),
                               (0.5, height, math.hypot(run, rise) + 0.1), rot=(-angle, 0, 0), layer="Wall",
                               collider=True, smooth=0.35))

    # --- sections ----------------------------------------------------------------------------

    def ramp(self, name, length, rise, walls=True):
        """The floor climbs (rise > 0) or falls by `rise` over `length`."""
        z0, y0 = self.z, self.y
        assert abs(rise) / length <= 0.5, "%s: a ramp steeper than 1 in 2" % name
        assert y0 + rise >= LOWEST, "%s goes below %.0f" % (name, LOWEST)
        x0, x1 = self.cx - HALF, self.cx + HALF
        self.incline(name, x0, x1, z0, y0, z0 + length, y0 + rise, depth=1.0 + abs(rise))
        if walls:
            for side, x in (("Left", x0 - 0.25), ("Right", x1 + 0.25)):
                self.sloped_wall("%s %s Wall" % (name, side), x, z0, y0, z0 + length, y0 + rise)
        self.z, self.y = z0 + length, y0 + rise
        self.point()
        self.kinds.add("Ramp")

    def drop(self, name, depth, run=6.0):
        """A step down by `depth` onto a lower floor `run` long. The upper floor's face goes all
        the way down, so that the step reads as one."""
        assert 0 < depth <= 1.5, "%s: a step the bots' rays cannot see across" % name
        assert self.y - depth >= LOWEST
        z0 = self.z
        # The face of the step: a block under the end of the upper floor.
        self.walls.append(mesh(self.unique(name + " Face"), "Cube", self.look["wall"],
                               (self.cx, self.y - depth / 2 - 0.5, z0 - 0.5), (2 * HALF, depth + 1, 1),
                               smooth=0.2))
        self.y -= depth
        self.point()
        self.slab(name, self.cx - HALF, self.cx + HALF, z0, z0 + run)
        self.side_walls_here(name, z0, z0 + run)
        self.z = z0 + run
        self.point()
        self.kinds.add("Drop")

    def side_walls_here(self, name, z0, z1, left=True, right=True, height=None):
        if left:
            self.straight_wall(name + " Left Wall", self.cx - HALF - 0.25, z0, z1, height=height)
        if right:
            self.straight_wall(name + " Right Wall", self.cx + HALF + 0.25, z0, z1, height=height)

    def side_step(self, name, length, shift):
        """The track moves `shift` sideways over `length`, its walls on the slant: a racer must
        steer across or be pushed along the wall."""
        assert abs(shift) / length <= 0.65, "%s: a shift steeper than the bots can follow" % name
        z0, c0 = self.z, self.cx
        c1 = c0 + shift
        self.band(name, z0, z0 + length, (c0 - HALF, c1 - HALF), (c0 + HALF, c1 + HALF))
        self.slant_wall(name + " Left Wall", (c0 - HALF, z0), (c1 - HALF, z0 + length), -1)
        self.slant_wall(name + " Right Wall", (c0 + HALF, z0), (c1 + HALF, z0 + length), 1)
        self.z, self.cx = z0 + length, c1
        self.point()
        self.kinds.add("SideStep")

    def flat_here(self, name, length, lines=True, walls=True, wall_height=None):
        """A plain level stretch at the current place."""
        z0 = self.z
        self.slab(name, self.cx - HALF, self.cx + HALF, z0, z0 + length, lines=lines)
        if walls:
            self.side_walls_here(name, z0, z0 + length, height=wall_height)
        self.z = z0 + length
        self.point()

    def check_course(self, least=180, most=300):
        assert least <= self.finish_z <= most, "%s is %.0f m long" % (self.root, self.finish_z)
        assert len(self.checkpoints) >= 7, "%s has %d checkpoints" % (self.root, len(self.checkpoints))
        zs = [c["position"][2] for c in self.checkpoints]
        assert zs == sorted(zs), "%s: checkpoints out of order" % self.root
        assert all(p[1] >= LOWEST for line in self.racing.values() for p in line)

    def racing_lines(self):
        """The racing lines as empty objects, one parent per line, for tests and tools."""
        out = []
        for name, points in self.racing.items():
            out.append(node(name, children=[node("%s %d" % (p[3].title() if len(p) > 3 else "Point", i), p[:3])
                                            for i, p in enumerate(points)]))
        return node("Racing Lines", children=out)

    def build(self, path_points, scenery):
        data = super().build(path_points, scenery)
        data["object"]["children"].append(self.racing_lines())
        return data

    def finish(self, run_in=12, run_out=10):
        with self.here():
            super().finish(run_in, run_out)
        for obj in (self.finish_obj, self.final_line):
            p = obj["position"]
            obj["position"] = [p[0] + self.cx, p[1] + self.y, p[2]]
        self.point(z=self.finish_z + 1)

    def narrow_bridge(self, name, length, width=4.0, rails=(), funnel=6.0, rail_height=0.7, piers=8.0):
        """The track narrows to a bridge `width` wide over the drop and widens again after it.
        `rails` holds the bridge's railed stretches as (from, to, side): metres along the bridge
        and -1 for its left edge, +1 for its right; elsewhere nothing keeps a racer on it."""
        assert width >= 3.4, "%s: the bots' side rays would hang over both edges" % name
        z0, c, hw = self.z, self.cx, width / 2
        za, zb = z0 + funnel, z0 + funnel + length
        self.band(name + " Approach", z0, za, (c - HALF, c - hw), (c + HALF, c + hw))
        self.slant_wall(name + " Approach Left Wall", (c - HALF, z0), (c - hw, za), -1)
        self.slant_wall(name + " Approach Right Wall", (c + HALF, z0), (c + hw, za), 1)
        self.slab(name + " Deck", c - hw, c + hw, za, zb, color=self.look["wood"], lines=False)
        self.floors[-1]["components"][1]["smoothness"] = 0.3
        for a, b, side in rails:
            assert 0 <= a < b <= length
            self.rail(name + " Rail", c + side * (hw + 0.25), za + a, za + b, height=rail_height)
        n = max(1, int(length // piers))
        for i in range(n + 1):
            z = lerp(za + 1, zb - 1, i / n)
            self.walls.append(mesh(self.unique(name + " Pier"), "Cylinder", self.look["wood_dark"],
                                   (c, (self.y - 9.5) / 2, z), (width * 0.4, (self.y + 8.5) / 2, width * 0.4),
                                   smooth=0.2))
        self.band(name + " Exit", zb, zb + funnel, (c - hw, c - HALF), (c + hw, c + HALF))
        self.slant_wall(name + " Exit Left Wall", (c - hw, zb), (c - HALF, zb + funnel), -1)
        self.slant_wall(name + " Exit Right Wall", (c + hw, zb), (c + HALF, zb + funnel), 1)
        self.z = zb + funnel
        for z in (za, zb, self.z):
            self.point(z=z)
        self.kinds.add("NarrowBridge")

    def fork(self, name, length, short_width=4.0, out=5.0, shift=7.0, rails=(), island=None, kerb=6.0):
        # `island(course, x0, x1, z0, z1)` adds what stands between the two ways.
        """The track splits round an island and joins again. The left way runs straight on, a
        lane `short_width` wide over the drop with rails only on the `rails` stretches (as a
        narrow bridge's: -1 on its left edge, +1 on the island's side); the right way, walled on both sides, swings `out`
        to the right and back: longer, but safe. A block before the split shows the bots the
        two ways; each passes it on the side it prefers."""
        z0, c = self.z, self.cx
        lead = 5.0
        z1, z2 = z0 + lead, z0 + lead + length
        self.slab(name + " Lead", c - HALF, c + HALF, z0, z1)
        self.side_walls_here(name + " Lead", z0, z1)
        # Turned half square, so that a racer rolling at its point glances off to one side.
        self.obstacles.append(mesh(self.unique(name + " Nose"), "Cube", self.look["gate"], (c, 0.8 + self.y, z1 - 1.5),
                                   (2.0, 1.6, 2.0), rot=(0, 45, 0), layer="Obstacle", collider=True, smooth=0.4))
        # The short way.
        xl, xr = c - HALF, c - HALF + short_width
        # A kerb on the floor parts the ways for their first metres, so that a racer sent to one
        # side by the nose is in its lane before the drop opens between them.
        self.slab(name + " Kerb Floor", xr, c + 1.0, z1, z1 + kerb, lines=False)
        self.walls.append(mesh(self.unique(name + " Kerb"), "Cube", self.look["wall"],
                               ((xr + c + 1.0) / 2, self.y + 0.6, z1 + kerb / 2 - 0.25), (c + 1.0 - xr, 1.2, kerb + 0.5),
                               layer="Wall", collider=True, smooth=0.35))
        self.slab(name + " Short Way", xl, xr, z1, z2, lines=False)
        for a, b, side in rails:
            assert 0 <= a < b <= length
            self.rail(name + " Short Rail", xl - 0.25 if side < 0 else xr + 0.25, z1 + a, z1 + b)
        # The safe way: out, along, back.
        w0, w1 = c + 1.0, c + HALF
        zs, zt = z1 + shift, z2 - shift
        assert zt - zs >= 2, "%s is too short for its swing" % name
        color = self.colour()
        self.band(name + " Safe Way Out", z1, zs, (w0, w0 + out), (w1, w1 + out), color=color, lines=False)
        self.slab(name + " Safe Way", w0 + out, w1 + out, zs, zt, color=color, lines=False)
        self.band(name + " Safe Way Back", zt, z2, (w0 + out, w0), (w1 + out, w1), color=color, lines=False)
        for edge, outward in ((w0, -1), (w1, 1)):
            self.slant_wall(name + " Safe Wall", (edge, z1), (edge + out, zs), outward)
            self.straight_wall(name + " Safe Wall", edge + out + outward * 0.25, zs, zt)
            self.slant_wall(name + " Safe Wall", (edge + out, zt), (edge, z2), outward)
        if island:
            # Whatever stands on the island keeps clear of both ways by 1.5 units.
            island(self, xr + 1.5, w0 + out - 1.5, zs, zt)
        self.z = z2
        self.point(z=z0)
        self.point(x=(xl + xr) / 2, z=z1 - 1.5)
        self.point(x=(xl + xr) / 2, z=z2)
        # The safe way's line rejoins the main one a little after the join.
        mid = (w0 + w1) / 2
        self.racing["%s Safe Way" % name] = [(c, self.y, z0), (mid, self.y, z1 - 1.5), (mid, self.y, z1),
                                            (mid + out, self.y, zs),
                                            (mid + out, self.y, zt), (mid, self.y, z2), (c, self.y, z2 + 3)]
        self.kinds.add("Fork")

    def ferry(self, name, gap, deck=6.0, travel_time=1.6, hold=2.0, margin=0.5, wall=0.8):
        """A platform carries racers over a gap `gap` long, to and fro along the course: a mover
        (its travel, with a token drop that sets its timing and lets its lamp tell when it waits
        at the near edge) and a platform that takes along the racers in its volume. A barrier at
        the near edge sinks while the platform waits there, and a wall at the platform's front
        while it waits at the far edge, so that nobody rolls into the gap meanwhile. All three
        movers share the platform's period: travel, hold near, travel, hold far."""
        assert gap - deck >= 3, "%s: a platform that hardly moves" % name
        assert hold > 2 * margin
        z0, c, y = self.z, self.cx, self.y
        width = 2 * HALF - 0.4
        travel, t, h, m = gap - deck, travel_time, hold, margin
        # The barrier is passable (its top within 0.3 of the floor) from the platform's arrival
        # to its departure: it sinks over t + m, and its height makes the last 0.3 take m.
        barrier = 0.3 * (t + m) / m
        # The token drop at 0.05 a second: a speed the content keeps exactly, so that the
        # platform's period stays the walls' to the last step.
        dip = 0.05 * t
        pname = self.unique(name)
        p = self.obstacle_path(pname)
        lamp = {"type": "GateWarning", "mover": p + "#Mover", "lamp": p + "/Deck/Beacon#MeshRenderer", "warnTime": 0.9}
        front = {"type": "GateWarning", "mover": p + "/Deck/Front Wall#Mover",
                 "lamp": p + "/Deck/Front Wall/Lamp#MeshRenderer", "warnTime": 0.6,
                 # Raised, the wall holds racers on board: red; about to sink, it blinks.
                 "openColor": "#FF3B30", "shutColor": "#33D17A", "warnColor": "#FFB020"}
        kids = [mesh("Top", "Cube", self.look["platform"], (0, -0.2, 0), (width, 0.4, deck), layer="Ground",
                     collider=True, smooth=0.4),
                mesh("Keel", "Cone", self.look["platform_dark"], (0, -1.6, 0), (width * 0.7, 2.4, deck * 0.8),
                     rot=(180, 0, 0), smooth=0.2),
                mesh("Beacon", "Sphere", self.look["lamp"], (-width / 2 + 0.3, 1.4, -deck / 2 + 0.3), (0.5, 0.5, 0.5),
                     emission=self.look["lamp_glow"], shadows=False),
                mesh("Mast", "Cylinder", self.look["dark"], (-width / 2 + 0.3, 0.6, -deck / 2 + 0.3), (0.12, 0.6, 0.12)),
                trigger("Deck Volume", (0, 1.0, 0), (width - 0.6, 1.6, deck - 0.2), "EnterMovingGroundCollider",
                        "ExitMovingGroundCollider", p + "#RotatingPlatform"),
                node("Front Wall", (0, 0, deck / 2 - 0.3), components=[
                    {"type": "Mover", "objectTransform": p + "/Deck/Front Wall/Bar", "startPosition": 0,
                     "moveVector": [0, wall, 0], "moveSpeed": wall / m, "loopType": "Restart",
                     "openGateWaitTime": 2 * t + h, "closeGateWaitTime": h - 2 * m}, front], children=[
                    mesh("Bar", "Cube", self.look["gate"], (0, -wall / 2, 0), (width - 0.6, wall, 0.4), layer="Wall",
                         collider=True, smooth=0.4),
                    mesh("Lamp", "Sphere", self.look["lamp"], (width / 2 - 0.3, 1.4, 0), (0.4, 0.4, 0.4),
                         shadows=False)]),
                # The back wall keeps time with the barrier on the pier: down while the platform
                # waits there, up on the way over.
                node("Back Wall", (0, 0, -deck / 2 + 0.3), components=[
                    {"type": "Mover", "objectTransform": p + "/Deck/Back Wall/Bar", "startPosition": 0,
                     "moveVector": [0, -barrier, 0], "moveSpeed": barrier / (t + m), "loopType": "Restart",
                     "openGateWaitTime": h - 2 * m, "closeGateWaitTime": h},
                    {"type": "GateWarning", "mover": p + "/Deck/Back Wall#Mover",
                     "lamp": p + "/Deck/Back Wall/Lamp#MeshRenderer", "warnTime": 0.9}], children=[
                    mesh("Bar", "Cube", self.look["gate"], (0, barrier / 2, 0), (width - 0.6, barrier, 0.4),
                         layer="Wall", collider=True, smooth=0.4),
                    mesh("Lamp", "Sphere", self.look["lamp"], (width / 2 - 0.3, 1.4, 0), (0.4, 0.4, 0.4),
                         shadows=False)])]
        for rside in (-1, 1):
            kids.insert(1, mesh("Rail %s" % ("Left" if rside < 0 else "Right"), "Cube", self.look["dark"],
                                (rside * (width / 2 - 0.15), 0.3, 0), (0.3, 0.6, deck), layer="Wall", collider=True,
                                smooth=0.5))
        # Its place is the far edge; it waits there as the race begins, then comes over.
        self.obstacles.append(node(pname, (c, y, z0 + gap - deck / 2), components=[
            {"type": "Mover", "objectTransform": p + "/Deck", "startPosition": 0,
             "moveVector": [0, -dip, -travel], "moveSpeed": 0.05, "loopType": "Restart",
             "openGateWaitTime": h, "closeGateWaitTime": h},
            {"type": "RotatingPlatform", "rotatingPlatform": p + "/Deck"}, lamp],
            children=[node("Deck", children=kids)]))
        bname = self.unique(name + " Barrier")
        b = self.obstacle_path(bname)
        self.obstacles.append(node(bname, (c, y, z0 - 0.4), components=[
            {"type": "Mover", "objectTransform": b + "/Bar", "startPosition": 0, "moveVector": [0, -barrier, 0],
             "moveSpeed": barrier / (t + m), "loopType": "Restart", "openGateWaitTime": h - 2 * m,
             "closeGateWaitTime": h},
            {"type": "GateWarning", "mover": b + "#Mover", "lamp": b + "/Lamp#MeshRenderer", "warnTime": 0.9}],
            children=[
            mesh("Bar", "Cube", self.look["gate"], (0, barrier / 2, 0), (width, barrier, 0.6), layer="Wall",
                 collider=True, smooth=0.4),
            mesh("Post", "Cube", self.look["dark"], (HALF + 0.25, 1.4, 0), (0.5, 2.8, 0.6), smooth=0.3),
            mesh("Lamp", "Sphere", self.look["lamp"], (HALF + 0.25, 3.0, 0), (0.6, 0.6, 0.6), smooth=0.3,
                 emission=self.look["lamp_glow"])]))
        # The barrier sinks into a housing under the pier's end.
        self.walls.append(mesh(self.unique(name + " Housing"), "Cube", self.look["platform_dark"],
                               (c, y - 1 - barrier / 2, z0 - 0.5), (2 * HALF, barrier, 1.0), smooth=0.3))
        self.floors.append(mesh(self.unique(name + " Sill"), "Cube", self.look["platform_dark"],
                                (c, y - 0.5, z0 + gap + 0.3), (2 * HALF, 1.02, 0.6), smooth=0.3))
        self.kinds.update(["Mover", "Ferry"])
        # The line leaves the ground at the edge and rides the platform over the gap.
        self.gap_point(z=z0)
        self.z = z0 + gap
        self.point()

    def jump(self, name, gap, rise=0.8, ramp=5.0, drop=1.0, landing=8.0, run=8.0):
        """A ramp up to a lip, a gap `gap` long and a landing `drop` below the lip: a racer
        coming off the lip at the usual speed clears the gap, a slow one falls short. The
        racing line leaves the ground at the lip (a point named "Jump")."""
        # The landing's top stays clear of the sight line below the lip.
        assert 0 <= drop <= 1.4 and self.y + rise - drop >= LOWEST
        z0, c, y0 = self.z, self.cx, self.y
        self.slab(name + " Run-up", c - HALF, c + HALF, z0, z0 + run)
        self.side_walls_here(name + " Run-up", z0, z0 + run)
        z1, zl = z0 + run, z0 + run + ramp
        # Deep enough that the lip's face goes down into the pit.
        self.incline(name + " Ramp", c - HALF, c + HALF, z1, y0, zl, y0 + rise, depth=2.0 + rise,
                     color=self.look["ramp"])
        for side, x in (("Left", c - HALF - 0.25), ("Right", c + HALF + 0.25)):
            self.sloped_wall("%s %s Wall" % (name, side), x, z1, y0, zl, y0 + rise)
        za, ya = zl + gap, y0 + rise - drop
        # A sheet on the ground layer across the pit, 1.9 below the lip: the bots' ground rays
        # (2 below the floor they roll on) take it for floor and race on over the lip as a
        # player does, instead of braking at the edge and dropping in. Being a trigger it holds
        # nobody up, and it lies below the reach of the racers' ground checks.
        self.floors.append(node(self.unique(name + " Sight Line"), (c, y0 + rise - 1.9, (zl + za) / 2), layer="Ground",
                                components=[{"type": "BoxCollider", "isTrigger": True, "size": [2 * HALF, 0.1, gap]}]))
        self.y = ya
        self.slab(name + " Landing", c - HALF, c + HALF, za, za + landing, depth=2.0)
        self.side_walls_here(name + " Landing", za, za + landing)
        self.z = z1
        self.point(y=y0)
        self.racing["Main"].append((c, y0 + rise, zl, "jump"))
        self.z = za + landing
        self.point(z=za + 1.0)
        self.point()
        self.kinds.add("Jump")
