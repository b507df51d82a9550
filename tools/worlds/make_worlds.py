#!/usr/bin/env python3
"""Writes the race worlds, content/templates/worlds/world1.json and on.

Each world is a straight course down +z (the bots steer on world axes), 12 units wide, built
from sections laid one after the other: a floor, its side walls and the section's obstacles.
A world also brings its checkpoints, spawn points, finish, kill floor, its sky and lighting,
the scenery beside the track and the path of the opening camera flight.

Run it from anywhere after changing a world; the JSON files it writes are the game's content.
"""

import json
import math
import os
import random
import sys

# The section kinds and later worlds import this script as a module: while it runs, that is this
# very module, not a second copy of it.
sys.modules.setdefault("make_worlds", sys.modules[__name__])

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "content", "templates", "worlds")

HALF = 6.0  # half the track's width
# The tiles' own width: they lie edge to edge, so that no ground ray of a bot finds a crack.
TILE = 2.9


def mesh(name, mesh_name, color, pos=(0, 0, 0), scale=(1, 1, 1), rot=None, layer=None, collider=False,
         smooth=0.3, emission=None, shadows=True, receive=True, extra=None, children=None, collider_comp=None):
    o = {"name": name}
    if layer:
        o["layer"] = layer
    o["position"] = list(pos)
    if rot:
        o["rotation"] = list(rot)
    o["scale"] = list(scale)
    r = {"type": "MeshRenderer", "color": color, "smoothness": smooth}
    if emission:
        r["emission"] = emission
    if not shadows:
        r["castShadows"] = False
    if not receive:
        r["receiveShadows"] = False
    comps = [{"type": "MeshFilter", "mesh": mesh_name}, r]
    if collider:
        comps.append(collider_comp or ({"type": "SphereCollider"} if mesh_name == "Sphere" else {"type": "BoxCollider"}))
    if extra:
        comps.extend(extra)
    o["components"] = comps
    if children:
        o["children"] = children
    return o


def node(name, pos=(0, 0, 0), rot=None, components=None, children=None, layer=None, tag=None, scale=None):
    o = {"name": name}
    if layer:
        o["layer"] = layer
    if tag:
        o["tag"] = tag
    o["position"] = list(pos)
    if rot:
        o["rotation"] = list(rot)
    if scale:
        o["scale"] = list(scale)
    if components:
        o["components"] = components
    if children is not None:
        o["children"] = children
    return o


def trigger(name, pos, size, enter, exit_, target, layer="Ignore Raycast", center=None):
    box = {"type": "BoxCollider", "isTrigger": True, "size": list(size)}
    if center:
        box["center"] = list(center)
    return node(name, pos, layer=layer, components=[
        box,
        {"type": "TriggerDetector",
         "triggerEnterEvent": [{"target": target, "operation": enter}],
         "triggerExitEvent": [{"target": target, "operation": exit_}]}])


class World:
    def __init__(self, number, look):
        self.number = number
        self.root = "World%d" % number
        self.look = look
        self.floors = []
        self.lines = []
        self.walls = []
        self.obstacles = []
        self.checkpoints = []
        self.scenery = []
        self.names = set()
        self.z = 0.0
        self.kinds = set()
        # Set while an obstacle template is built: its references start at its own root.
        self.template_root = None

    def obstacle_path(self, name):
        if self.template_root:
            return "/" + self.template_root
        return "/%s/Track/Obstacles/%s" % (self.root, name)

    def unique(self, base):
        name, i = base, 2
        while name in self.names:
            name, i = "%s %d" % (base, i), i + 1
        self.names.add(name)
        return name

    # --- track pieces -------------------------------------------------------------------------

    def floor(self, name, z0, z1, x0=-HALF, x1=HALF, color=None, lines=True, depth=1.0):
        color = color or self.look["floors"][len(self.floors) % len(self.look["floors"])]
        cx, cz, w, l = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
        self.floors.append(mesh(self.unique(name), "Cube", color, (cx, -depth / 2, cz), (w, depth, l), layer="Ground",
                                collider=True, smooth=0.15))
        if lines and w >= 11.9:
            for x in (-2, 2):
                self.lines.append(mesh("Line %d" % len(self.lines), "Cube", self.look["line"], (x, 0.015, cz),
                                       (0.18, 0.02, l), smooth=0, shadows=False))

    def wall(self, name, x, z0, z1, height=None):
        height = height or self.look.get("wall_height", 1.6)
        self.walls.append(mesh(self.unique(name), "Cube", self.look["wall"], (x, height / 2, (z0 + z1) / 2),
                               (0.5, height, z1 - z0), layer="Wall", collider=True, smooth=0.35))

    def side_walls(self, name, z0, z1, height=None, left=True, right=True):
        if left:
            self.wall(name + " Left Wall", -HALF - 0.25, z0, z1, height)
        if right:
            self.wall(name + " Right Wall", HALF + 0.25, z0, z1, height)

    def checkpoint(self, name, z, spawn_dz=-1.5, spawn_x=0.0):
        path = "/%s/Checkpoints/%s" % (self.root, name)
        self.checkpoints.append(node(name, (0, 2.0, z), layer="Checkpoint", components=[
            {"type": "BoxCollider", "isTrigger": True, "size": [2 * HALF, 4, 1]},
            {"type": "Checkpoint", "spawnLocation": path + "/Spawn"}],
            children=[node("Spawn", (spawn_x, -1.4, spawn_dz))]))

    def tile_checkpoint(self, name, rows, lead=1.0, bollards=False):
        """A checkpoint just before a tile field, putting racers back in its safe column."""
        z = self.z - 1
        x = self.tiles(rows, lead, bollards)
        self.checkpoint(name, z, -1, spawn_x=x)

    def plain(self, name, length, walls=True):
        z0 = self.z
        self.floor(name, z0, z0 + length)
        if walls:
            self.side_walls(name, z0, z0 + length)
        self.z += length

    # --- sections -----------------------------------------------------------------------------

    def start(self):
        self.floor("Start Pad", -10, 12)
        self.walls.append(mesh("Back Wall", "Cube", self.look["wall"], (0, 0.8, -10.25), (12.5, 1.6, 0.5),
                               layer="Wall", collider=True, smooth=0.35))
        self.side_walls("Start", -10, 12)
        # A terrace behind the back wall, a step down: the race camera stands over it while the
        # racers wait on the grid, and an upright view shows ground below the grid, not the void.
        # (Kept with the walls, so that the floors' colours keep their turns.)
        self.walls.append(mesh("Start Terrace", "Cube", self.look["wall"], (0, -0.75, -19), (16, 1, 17.5),
                               smooth=0.15))
        self.checkpoint("Start", -2, -2)
        self.z = 12

    def sweeper(self, length=20, speed=80, arm=9.6, arms=2, x=0, name="Sweeper", floor=True, swing=None):
        """A kinematic cross turning about y on a hub: a body rotator. With `swing` degrees it
        turns that far and back again, so that it sweeps both sides of the track alike."""
        z0 = self.z
        if floor:
            self.floor(name + " Deck", z0, z0 + length)
            self.side_walls(name, z0, z0 + length)
        name = self.unique(name)
        p = self.obstacle_path(name)
        c = self.look["obstacle"]
        arm_objs = []
        for i in range(arms):
            ang = 180.0 * i / arms
            arm_objs.append(mesh("Arm %s" % "ABCD"[i], "Cube", c[i % len(c)], (0, 0, 0), (arm, 0.6, 0.6),
                                 rot=(0, ang, 0) if ang else None, layer="Obstacle", collider=True, smooth=0.4))
        arm_objs.append(mesh("Cap", "Sphere", self.look["accent_light"], (0, 0.4, 0), (1.2, 1.2, 1.2), smooth=0.8))
        self.obstacles.append(node(name, (x, 0, z0 + length / 2), children=[
            mesh("Hub", "Cylinder", self.look["dark"], (0, 0.7, 0), (1.6, 0.7, 1.6), layer="Wall", collider=True,
                 smooth=0.5, collider_comp={"type": "BoxCollider", "size": [1, 2, 1]}),
            node("Arms", (0, 0.75, 0), layer="Obstacle", components=[
                {"type": "Rigidbody", "isKinematic": True, "useGravity": False, "interpolation": "Interpolate"},
                {"type": "BodyRotator", "objectBody": p + "/Arms#Rigidbody",
                 "rotateVector": [0, (swing or 360) * (1 if speed > 0 else -1), 0],
                 "rotateSpeed": abs(speed), "rotateMode": "FastBeyond360", "loopType": "Yoyo" if swing else "Incremental",
                 "rotateEase": "InOutSine" if swing else "Linear"}], children=arm_objs)]))
        self.kinds.add("BodyRotator")
        if floor:
            self.z += length

    def twin_sweepers(self, length=20, speed=80, arm=5.2):
        z0 = self.z
        self.floor("Twin Sweeper Deck", z0, z0 + length)
        self.side_walls("Twin Sweeper", z0, z0 + length)
        self.z = z0
        self.sweeper(length, speed, arm, 2, x=-3.4, name="Sweeper West", floor=False)
        self.sweeper(length, -speed, arm, 2, x=3.4, name="Sweeper East", floor=False)
        self.z = z0 + length

    def gates(self, length=12, timings=((0, 1.0, 1.6), (-3.1, 1.4, 1.2)), speed=2.4):
        """Two doors side by side that sink into the floor and rise again: movers."""
        z0 = self.z
        # Deep enough to take the doors whole when they are down.
        self.floor("Gate Yard", z0, z0 + length, depth=3.4)
        self.side_walls("Gate Yard", z0, z0 + length)
        name = self.unique("Gates")
        p = self.obstacle_path(name)
        posts = self.look["post"]
        kids = [mesh("Post Left", "Cube", posts, (-5.5, 1.6, 0), (1.0, 3.2, 0.8), layer="Wall", collider=True, smooth=0.4),
                mesh("Post Middle", "Cube", posts, (0, 1.6, 0), (1.4, 3.2, 0.8), layer="Wall", collider=True, smooth=0.4),
                # A wedge before the middle post: a racer rolling straight at the post glances off
                # to one of the doors instead of pressing against a flat face.
                mesh("Post Nose", "Cube", posts, (0, 1.6, -0.4), (1.0, 3.2, 1.0), rot=(0, 45, 0), layer="Wall",
                     collider=True, smooth=0.4),
                mesh("Post Right", "Cube", posts, (5.5, 1.6, 0), (1.0, 3.2, 0.8), layer="Wall", collider=True, smooth=0.4),
                mesh("Lintel", "Cube", self.look["accent_light"], (0, 3.45, 0), (12, 0.5, 0.9), smooth=0.3),
                mesh("Lamp Left", "Sphere", self.look["lamp"], (-2.75, 4.1, 0), (0.6, 0.6, 0.6), smooth=0.3,
                     emission=self.look["lamp_glow"]),
                mesh("Lamp Right", "Sphere", self.look["lamp"], (2.75, 4.1, 0), (0.6, 0.6, 0.6), smooth=0.3,
                     emission=self.look["lamp_glow"])]
        for side, x, (start, open_wait, close_wait) in (("Left", -2.75, timings[0]), ("Right", 2.75, timings[1])):
            # The lamp over each door turns green while it is open and blinks before it shuts.
            warning = {"type": "GateWarning", "mover": "%s/%s Gate/Door#Mover" % (p, side),
                       "lamp": "%s/Lamp %s#MeshRenderer" % (p, side), "warnTime": 0.9}
            kids.append(node(side + " Gate", (x, 0, 0), components=[warning], children=[node("Door", (0, 1.5, 0), layer="Obstacle", components=[
                {"type": "Mover", "objectTransform": "%s/%s Gate/Door" % (p, side), "startPosition": start,
                 "moveVector": [0, -3.1, 0], "moveSpeed": speed, "loopType": "Restart",
                 "openGateWaitTime": open_wait, "closeGateWaitTime": close_wait}], children=[
                mesh("Panel", "Cube", self.look["gate"], (0, 0, 0), (4.4, 3, 0.6), layer="Obstacle", collider=True,
                     smooth=0.35),
                mesh("Stripe", "Cube", self.look["stripe"], (0, 0.6, -0.32), (4.4, 0.45, 0.05)),
                mesh("Stripe 2", "Cube", self.look["stripe"], (0, -0.4, -0.32), (4.4, 0.45, 0.05))])]))
        self.obstacles.append(node(name, (0, 0, z0 + length / 2), children=kids))
        self.kinds.add("Mover")
        self.z += length

    def pendulums(self, swings, spacing=8, lead=5):
        """Weights swinging across the track from frames above it: pendulum rotators.
        `swings` holds (amplitude, speed, start) per pendulum; the start lies inside the swing."""
        z0 = self.z
        length = lead * 2 + spacing * (len(swings) - 1)
        self.floor("Pendulum Walk", z0, z0 + length)
        self.side_walls("Pendulum Walk", z0, z0 + length)
        for i, swing in enumerate(swings):
            amp, speed, start = swing[:3]
            # A mirrored pendulum (turned half round) swings the other way from the same phase.
            mirrored = len(swing) > 3 and swing[3]
            assert 0 <= start <= amp, "a pendulum starts inside its swing"
            name = self.unique("Pendulum %d" % (i + 1))
            p = self.obstacle_path(name)
            frame, beam, weight = self.look["frame"], self.look["frame_light"], self.look["weight"]
            self.obstacles.append(node(name, (0, 0, z0 + lead + i * spacing), rot=(0, 180, 0) if mirrored else None,
                                       children=[
                mesh("Post Left", "Cube", frame, (-6.6, 4, 0), (0.8, 8, 0.8), layer="Wall", collider=True),
                mesh("Post Right", "Cube", frame, (6.6, 4, 0), (0.8, 8, 0.8), layer="Wall", collider=True),
                mesh("Beam", "Cube", beam, (0, 8.2, 0), (14, 0.7, 0.9)),
                node("Pivot", (0, 8, 0), layer="Obstacle", components=[
                    {"type": "Rigidbody", "isKinematic": True, "useGravity": False, "interpolation": "Interpolate"},
                    {"type": "PendulumRotator", "objectBody": p + "/Pivot#Rigidbody", "rotateVector": [0, 0, amp],
                     "rotateSpeed": speed, "startPosition": start, "loopType": "Restart",
                     "rotateEases": ["OutSine", "InSine", "OutSine", "InSine"]}], children=[
                    mesh("Rod", "Cylinder", self.look["rod"], (0, -2.9, 0), (0.25, 2.9, 0.25), smooth=0.7),
                    mesh("Weight", "Sphere", weight, (0, -6.4, 0), (2.2, 2.2, 2.2), layer="Obstacle", collider=True,
                         smooth=0.8)])]))
        self.kinds.add("PendulumRotator")
        self.z += length

    def bouncers(self, spots, length=16, template="templates/obstacles/bouncer.json", wall_height=4.0):
        """Springy domes that throw racers back: bouncers, behind walls high enough to keep
        a thrown racer on the track."""
        z0 = self.z
        self.floor("Bouncer Field", z0, z0 + length)
        self.side_walls("Bouncer Field", z0, z0 + length, height=wall_height)
        group = node(self.unique("Bouncers"), children=[])
        for i, (x, dz) in enumerate(spots):
            group["children"].append({"template": template, "name": "Bouncer %d" % (i + 1),
                                      "position": [x, 0, z0 + dz]})
        self.obstacles.append(group)
        self.kinds.add("Bouncer")
        self.z += length

    def bridge_and_belt(self, length=16, tilt=16, tilt_speed=14, belt_speed=2.2, holds=(1.0, 1.6)):
        """The floor gives way to two lanes over the drop: a tilting bridge on the left and a
        belt running back on the right, with a divider that makes racers pick a lane."""
        z0 = self.z
        name = self.unique("Tilting Bridge")
        p = self.obstacle_path(name)
        zc = z0 + length / 2
        self.obstacles.append(node(name, (-3.0, 0, zc), components=[
            {"type": "Bridge", "objectToRotateTransform": p + "/Hinge", "rotateVector": [0, 0, tilt],
             "rotateSpeed": tilt_speed, "rotateEase": "InOutSine", "openWaitTime": holds[0],
             "closeWaitTime": holds[1]}], children=[
            # The deck rocks from one side to the other about level, rather than from level to a
            # steep slope toward the wall: a racer on it drifts and must steer, but is not thrown.
            node("Hinge", (0, -0.15, 0), rot=(0, 0, -tilt / 2), children=[
                mesh("Deck", "Cube", self.look["wood"], (0, 0, 0), (5.6, 0.3, length), layer="Ground", collider=True,
                     smooth=0.2),
                mesh("Plank Stripe", "Cube", self.look["wood_dark"], (0, 0.16, 0), (0.3, 0.02, length)),
                trigger("Deck Volume", (0, 1.0, 0), (5.4, 1.6, length - 0.2), "OnEnterBridge", "OnExitBridge",
                        p + "#Bridge")]),
            mesh("Axle Near", "Cylinder", self.look["wood_dark"], (0, -0.15, -length / 2 - 0.2), (0.4, 0.6, 0.4),
                 rot=(90, 0, 0)),
            mesh("Axle Far", "Cylinder", self.look["wood_dark"], (0, -0.15, length / 2 + 0.2), (0.4, 0.6, 0.4),
                 rot=(90, 0, 0))]))
        self.belt("Back Belt", 3.0, zc, length, backward=True, speed=belt_speed, outer_rail=True)
        # A sill fills the crack between the lanes: a bot on the belt would see the crack as a
        # drop on its left and the rail as one on its right, and weave between them on the spot
        # while the belt holds it back.
        self.floor("Lane Sill", z0, z0 + length, x0=-0.2, x1=0.4, color=self.look["wood_dark"], lines=False)
        # The track's right wall goes on beside the belt's low rail, so that a racer thrown at the
        # rail cannot roll over it, and a wedge before the rail's end lets one coming straight
        # at that end glance off onto the belt.
        self.wall(name + " Right Wall", HALF + 0.25, z0, z0 + length)
        self.walls.append(mesh(self.unique("Rail Nose"), "Cube", self.look["dark"], (HALF - 0.2, 0.25, z0),
                               (0.57, 0.6, 0.57), rot=(0, 45, 0), layer="Wall", collider=True, smooth=0.5))
        self.divider(z0 - 0.6)
        # A wall deep enough that a racer rolling off the tilted deck cannot pass under it.
        self.walls.append(mesh(self.unique("Bridge Wall"), "Cube", self.look["wall"], (-HALF - 0.25, 0.05, zc),
                               (0.5, 3.1, length), layer="Wall", collider=True, smooth=0.35))
        self.kinds.update(["Bridge", "ConveyorBelt"])
        self.z += length

    def divider(self, z):
        self.obstacles.append(mesh(self.unique("Lane Divider"), "Cube", self.look["gate"], (0, 0.6, z),
                                   (1.2, 1.2, 1.2), rot=(0, 45, 0), layer="Obstacle", collider=True, smooth=0.4))

    def belt(self, name, x, zc, length, backward, speed, outer_rail=False, width=5.2, force=3.6):
        name = self.unique(name)
        p = self.obstacle_path(name)
        # The surface is turned half round: its scrolling picture moves toward its own -z, which is
        # then the belt's forward, the way racers are carried, and its chevrons point that way.
        kids = [mesh("Surface", "Cube", "#FFFFFF", (0, -0.15, 0), (width, 0.3, length), rot=(0, 180, 0),
                     layer="Ground", collider=True, smooth=0.15,
                     extra=None),
                mesh("Roller Near", "Cylinder", self.look["lamp"], (0, -0.15, length / 2), (0.32, width / 2, 0.32),
                     rot=(0, 0, 90), smooth=0.6),
                mesh("Roller Far", "Cylinder", self.look["lamp"], (0, -0.15, -length / 2), (0.32, width / 2, 0.32),
                     rot=(0, 0, 90), smooth=0.6),
                trigger("Belt Volume", (0, 0.8, 0), (width, 1.4, length), "EnterMovingGround", "ExitMovingGround",
                        p + "#ConveyorBelt")]
        kids[0]["components"][1]["texture"] = "templates/obstacles/belt_stripes.png"
        kids[0]["components"][1]["tiling"] = [1, max(1, round(length / 2.7))]
        if outer_rail:
            # The rail stands on the belt's outer edge, the track's right side seen from the start.
            rx = -(width / 2 + 0.2) if backward else width / 2 + 0.2
            kids.insert(1, mesh("Rail Outer", "Cube", self.look["dark"], (rx, 0.25, 0), (0.4, 0.6, length),
                                layer="Wall", collider=True, smooth=0.5))
        self.obstacles.append(node(name, (x, 0, zc), rot=(0, 180, 0) if backward else None, components=[
            {"type": "ConveyorBelt", "movingSpeed": speed, "force": force, "meshRenderer": p + "/Surface#MeshRenderer",
             "beltSpeed": speed / 4}], children=kids))
        self.kinds.add("ConveyorBelt")

    def belt_lanes(self, length=18, speeds=(2.0, -1.6)):
        """Belts side by side over the drop, edge to edge, one running ahead and one back; half
        way they change sides, so that both sides of the track fare alike."""
        z0 = self.z
        half = length / 2
        for k, (zc, left, right) in enumerate(((z0 + half / 2, speeds[0], speeds[1]),
                                               (z0 + 1.5 * half, speeds[1], speeds[0]))):
            for name, x, v in (("Left Belt %d" % (k + 1), -2.95, left), ("Right Belt %d" % (k + 1), 2.95, right)):
                self.belt(name, x, zc, half, backward=v < 0, speed=abs(v), width=5.9)
        self.wall("Belt Lanes Left Wall", -HALF - 0.25, z0, z0 + length)
        self.wall("Belt Lanes Right Wall", HALF + 0.25, z0, z0 + length)
        self.z += length

    def turntable(self, speed=28, bumpers=True, name="Turntable", radius=6.2):
        """A disc turning under the racers that carries them round: a rotating platform turned
        by a rotator."""
        length = 2 * radius - 0.4
        z0 = self.z
        name = self.unique(name)
        p = self.obstacle_path(name)
        side = radius * 2 * 0.966
        disc = [mesh("Top", "Cylinder", self.look["disc"], (0, -0.15, 0), (2 * radius, 0.15, 2 * radius), smooth=0.4),
                mesh("Stripe", "Cube", "#FFFFFF", (0, 0.01, 0), (2 * radius - 0.6, 0.02, 0.5)),
                mesh("Stripe 2", "Cube", "#FFFFFF", (0, 0.01, 0), (0.5, 0.02, 2 * radius - 0.6))]
        for n, a in (("A", 0), ("B", 30), ("C", 60)):
            disc.append(node("Floor " + n, (0, -0.15, 0), rot=(0, a, 0) if a else None, layer="Ground",
                             components=[{"type": "BoxCollider", "size": [side, 0.3, side]}]))
        if bumpers:
            for n, x in (("East", 3.2), ("West", -3.2)):
                disc.append(mesh("Bumper " + n, "Cube", self.look["disc_dark"], (x, 0.45, 0), (2.2, 0.9, 0.7),
                                 layer="Obstacle", collider=True, smooth=0.5))
        self.obstacles.append(node(name, (0, 0, z0 + length / 2), components=[
            {"type": "RotatingPlatform", "rotatingPlatform": p + "/Disc"},
            {"type": "Rotator", "objectToRotateTransform": p + "/Disc", "rotateVector": [0, 360 if speed > 0 else -360, 0],
             "rotateSpeed": abs(speed), "rotateMode": "FastBeyond360", "loopType": "Incremental",
             "rotateEase": "Linear"}], children=[
            node("Disc", children=disc),
            mesh("Rim", "Torus", self.look["disc_dark"], (0, -0.2, 0), (2 * radius + 0.4, 1.0, 2 * radius + 0.4),
                 smooth=0.5),
            trigger("Disc Volume", (0, 1.0, 0), (side, 2, side), "EnterMovingGroundCollider",
                    "ExitMovingGroundCollider", p + "#RotatingPlatform")]))
        # A base under the disc fills the corners between the round disc and the square track,
        # a hair below the disc so that the disc alone carries a racer on it.
        self.floors.append(mesh(self.unique(name + " Base"), "Cube", self.look["disc_dark"], (0, -0.55, z0 + length / 2),
                                (2 * HALF, 1, length), layer="Ground", collider=True, smooth=0.3))
        self.side_walls(name, z0, z0 + length)
        self.kinds.update(["RotatingPlatform", "Rotator"])
        self.z += length

    def fans(self, spots, length=17, speed=7.2, reach=8.0, wall_height=2.4):
        """Fans beside the track blowing across it, with a high wall on the far side so that a
        blown racer is slowed, not thrown off. `spots` holds (side, dz): side -1 stands on the
        left and blows right, +1 on the right blowing left."""
        z0 = self.z
        self.floor("Fan Alley", z0, z0 + length)
        self.side_walls("Fan Alley", z0, z0 + length, height=wall_height)
        for i, (side, dz) in enumerate(spots):
            name = self.unique("Fan %d" % (i + 1))
            p = self.obstacle_path(name)
            blades = [mesh("Blade %d" % b, "Cube", self.look["blade"], (0, 0, 0), (0.55, 2.6, 0.15),
                           rot=(0, 0, 60 * b) if b else None, smooth=0.6) for b in range(3)]
            self.obstacles.append(node(name, (side * 7.4, 0, z0 + dz), rot=(0, -90 * side, 0),
                                       components=[{"type": "Fan", "fanSpeed": speed}], children=[
                mesh("Stand", "Cube", self.look["dark"], (0, 0.9, 0), (1.2, 1.8, 0.8), layer="Wall", collider=True),
                mesh("Housing", "Torus", self.look["dark"], (0, 2.2, 0), (3.2, 3.0, 3.2), rot=(90, 0, 0), smooth=0.5),
                mesh("Hub", "Sphere", self.look["dark"], (0, 2.2, 0), (0.6, 0.6, 0.6), smooth=0.7),
                node("Blades", (0, 2.2, 0.05), components=[{"type": "WNDRotator", "rotationSpeed": [0, 0, 18]}],
                     children=blades),
                trigger("Air Stream", (0, 1.6, 0), (3.4, 3.2, reach), "StartAirflow", "StopAirflow", p + "#Fan",
                        center=(0, 0, 1.2 + reach / 2))]))
        self.kinds.update(["Fan", "WNDRotator"])
        self.z += length

    def tiles(self, rows, lead=1.0, bollards=False):
        """A field of floor tiles over the drop, four across; 'F' marks a fake one. Returns the
        x at which a racer put back before the field starts again: the middle of the widest run
        of columns without fake tiles, or the middle of the field when every column has one
        (the holes of the tiles found fake then steer the racers across)."""
        z0 = self.z
        safe = [c for c in range(4) if all(row[c] == "R" for row in rows)]
        # The middle of the widest run of safe columns: a bot's side rays reach 1.5 units out,
        # so a single safe column would let them see the holes on both sides of it.
        runs, run = [], []
        for c in range(4):
            if c in safe:
                run.append(c)
            else:
                runs, run = runs + [run] if run else runs, []
        runs += [run] if run else []
        best = max(runs, key=len) if runs else [1, 2]
        group = node(self.unique("Tiles"), children=[])
        for r, row in enumerate(rows):
            for c, kind in enumerate(row):
                group["children"].append({
                    "template": "templates/obstacles/%s.json" % ("fake_tile" if kind == "F" else "real_tile"),
                    "name": "Tile %d%d" % (r, c), "position": [TILE * (c - 1.5), 0, z0 + lead + TILE * (r + 0.5)]})
        self.obstacles.append(group)
        self.floor("Tile Lead", z0, z0 + lead, lines=False)
        if bollards:
            # Bollards before the outer columns: a bot that sees one passes it on the side
            # where the track goes on, toward the middle of the field.
            for n, x in (("Left", -TILE * 1.5), ("Right", TILE * 1.5)):
                self.obstacles.append(mesh(self.unique("Bollard " + n), "Cylinder", self.look["gate"],
                                           (x, 0.5, z0 - 1.0), (1.4, 0.5, 1.4), layer="Obstacle", collider=True,
                                           smooth=0.4, collider_comp={"type": "BoxCollider", "size": [1, 2, 1]}))
        self.side_walls("Tile Field", z0, z0 + lead + TILE * len(rows))
        self.kinds.add("FakeTile")
        self.z = z0 + lead + TILE * len(rows)
        return TILE * ((best[0] + best[-1]) / 2 - 1.5)

    def finish(self, run_in=12, run_out=10):
        """The home straight, the finish line and the end wall."""
        z0 = self.z
        zf = z0 + run_in
        self.floor("Home Straight", z0, zf + run_out)
        self.side_walls("Home", z0, zf + run_out)
        self.walls.append(mesh("End Wall", "Cube", self.look["wall"], (0, 1.2, zf + run_out + 0.25), (12.5, 2.4, 0.5),
                               layer="Wall", collider=True, smooth=0.35))
        # Two rows of squares across the track, edge to edge, over the lane lines.
        checks = []
        for i in range(24):
            col, row = i % 12, i // 12
            black = (col + row) % 2 == 1
            checks.append(mesh("Check %d" % i, "Cube", "#2A2D36" if black else "#FFFFFF",
                               (-5.5 + col, 0.03, row - 0.5), (1, 0.02, 1), smooth=0.1, shadows=False))
        self.finish_obj = node("Finish", (0, 0, zf), children=[
            node("Line", (0, 2, 0), layer="Finish", components=[
                {"type": "BoxCollider", "isTrigger": True, "size": [2 * HALF, 4, 1]},
                {"type": "FinishLine", "finishLayerMask": ["Player", "Bot"]}]),
            mesh("Post Left", "Cube", self.look["dark"], (-6.3, 2.6, 0), (0.6, 5.2, 0.6), layer="Wall", collider=True),
            mesh("Post Right", "Cube", self.look["dark"], (6.3, 2.6, 0), (0.6, 5.2, 0.6), layer="Wall", collider=True),
            mesh("Banner", "Cube", self.look["banner"], (0, 5.3, 0), (13.2, 1.0, 0.3), emission=self.look["banner_glow"])]
            + checks)
        self.final_line = node("Final Line", (0, 0.5, zf + 1))
        self.end = zf + run_out
        self.finish_z = zf

    # --- the whole world ----------------------------------------------------------------------

    def spawn_points(self):
        spawns = []
        # The player starts on the back row, and the head start of the bots ahead of it makes
        # up for the harder push of the player's steering; a longer world needs a longer one.
        d = self.look.get("grid_rows", 5.5)
        for row, z in enumerate((-8.0, -8.0 + d, -8.0 + 2 * d)):
            for col, x in enumerate((-3.5, 0.0, 3.5)):
                spawns.append(node("Spawn %d" % (row * 3 + col), (x, 0, z)))
        return node("Spawn Points", children=spawns)

    def build(self, path_points, scenery):
        look = self.look
        length = self.end + 12
        objects = [
            node("Look", components=[
                {"type": "WorldLook", "skyColor": look["sky"]},
                {"type": "SceneLighting", "ambientLight": look["ambient"], "fog": True, "fogColor": look["sky"],
                 "fogStartDistance": look.get("fog_start", 90), "fogEndDistance": look.get("fog_end", 320),
                 "shadowDistance": 80}]),
            node("Track", children=[
                node("Floors", children=self.floors),
                node("Lane Lines", children=self.lines),
                node("Walls", children=self.walls),
                node("Obstacles", children=self.obstacles)]),
            node("Checkpoints", children=self.checkpoints),
            self.spawn_points(),
            self.finish_obj,
            self.final_line,
            mesh("Kill Floor", "Cube", look["water"], (0, -9, length / 2 - 10), (140, 1, length + 60), layer="Kill",
                 collider=True, smooth=0.9, receive=False),
            node("Opening Path", tag="AnimationPointsParent",
                 children=[node("Point %d" % i, p, rot=r) for i, (p, r) in enumerate(path_points)]),
            node("Scenery", children=scenery)]
        # The kill floor's collider comes first, as in every world.
        kf = objects[6]
        kf["components"] = [kf["components"][2], kf["components"][0], kf["components"][1]]
        # The race manager takes the spawn locations, checkpoints and final line from here.
        track = {"type": "RaceTrack", "spawnLocationsParent": "/%s/Spawn Points" % self.root,
                 "checkpointsParent": "/%s/Checkpoints" % self.root, "finalLine": "/%s/Final Line" % self.root}
        return {"object": {"name": self.root, "components": [track], "children": objects}}

    def check(self):
        assert len(self.kinds) >= 5, "%s uses %d obstacle kinds" % (self.root, len(self.kinds))
        assert "FakeTile" in self.kinds
        assert len(self.checkpoints) >= 5
        assert 150 <= self.finish_z <= 250, "%s is %.0f m long" % (self.root, self.finish_z)


# --- obstacle templates -------------------------------------------------------------------------
#
# Obstacles that every world uses are shared templates under templates/obstacles/, built here
# with the first world's look and default settings. A world places them with overrides of the
# component fields in which its obstacle differs: its timings, strengths and colours.

TEMPLATES = {
    # name prefix of the obstacle: (template file, root name, how to build the default)
    "Gates": ("templates/obstacles/gates.json", "Gates", lambda w: w.gates()),
    "Pendulum": ("templates/obstacles/pendulum.json", "Pendulum", lambda w: w.pendulums([(55, 70, 20)])),
    "Fan": ("templates/obstacles/fan.json", "Fan", lambda w: w.fans([(1, 4)])),
}


def template_object(kind):
    path, root, build = TEMPLATES[kind]
    w = World(0, MEADOW)
    w.template_root = root
    build(w)
    obj = [o for o in w.obstacles if o["name"].startswith(kind)][0]
    obj = json.loads(json.dumps(obj))
    obj["name"] = root
    obj["position"] = [0, 0, 0]
    obj.pop("rotation", None)
    return obj


def rebase_refs(value, old, new):
    if isinstance(value, str):
        return new + value[len(old):] if value == old or value.startswith(old + "/") or value.startswith(old + "#") else value
    if isinstance(value, dict):
        return {k: rebase_refs(v, old, new) for k, v in value.items()}
    if isinstance(value, list):
        return [rebase_refs(v, old, new) for v in value]
    return value


def overrides_of(tmpl, inst, path, out):
    """The component fields in which `inst` differs from `tmpl`; everything else must match."""
    for key in ("layer", "tag", "scale") + (("position", "rotation") if path else ()):
        assert tidy(tmpl.get(key)) == tidy(inst.get(key)), "%s differs in %s from its template" % (path or "/", key)
    tc, ic = tmpl.get("components", []), inst.get("components", [])
    assert [c["type"] for c in tc] == [c["type"] for c in ic], "%s has other components" % path
    for a, b in zip(tc, ic):
        changed = {k: v for k, v in b.items() if tidy(a.get(k)) != tidy(v)}
        assert set(a) <= set(b), "%s#%s leaves out fields of its template" % (path, a["type"])
        if changed:
            out["%s#%s" % (path, a["type"])] = changed
    tk, ik = tmpl.get("children", []), inst.get("children", [])
    assert [c["name"] for c in tk] == [c["name"] for c in ik], "%s has other children" % path
    for a, b in zip(tk, ik):
        overrides_of(a, b, (path + "/" if path else "") + a["name"], out)


def place_templates(w, templates):
    """Replaces the world's shared obstacles by placements of their templates."""
    placed = []
    for obj in w.obstacles:
        kind = next((k for k in TEMPLATES if obj["name"].startswith(k)), None)
        if not kind:
            placed.append(obj)
            continue
        path, root, _ = TEMPLATES[kind]
        tmpl = templates[kind]
        inst = rebase_refs(obj, w.obstacle_path(obj["name"]), "/" + root)
        out = {}
        overrides_of(tmpl, inst, "", out)
        entry = {"template": path, "name": obj["name"], "position": obj["position"]}
        if obj.get("rotation"):
            entry["rotation"] = obj["rotation"]
        if out:
            entry["overrides"] = out
        placed.append(entry)
    w.obstacles = placed


# --- scenery ------------------------------------------------------------------------------------


def islands(look, rng, zs):
    out = []
    for i, (x, z, s) in enumerate(zs):
        out.append(node("Island %d" % i, (x, -9.2, z), children=[
            mesh("Hill", "Sphere", look["hill"], (0, 0, 0), (s, s * 0.45, s), smooth=0.05)]))
        for t in range(3):
            a = rng.uniform(0, 2 * math.pi)
            r = rng.uniform(0.1, 0.3) * s
            k = rng.choice((0.65, 0.8, 0.95))
            out.append(tree(look, "Tree %d" % (3 * i + t), (round(x + r * math.cos(a), 2), -9.2 + s * 0.45 * 0.7,
                                                         round(z + r * math.sin(a), 2)), k))
    return out


def tree(look, name, pos, k):
    return node(name, pos, children=[
        mesh("Trunk", "Cylinder", look["trunk"], (0, 1.2 * k, 0), (k, 1.2 * k, k)),
        mesh("Crown", "Cone", look["crown"], (0, 4 * k, 0), (3.6 * k, 4.4 * k, 3.6 * k), smooth=0.1)])


def clouds(look, spots):
    out = []
    for i, (x, y, z, s) in enumerate(spots):
        out.append(node("Cloud %d" % i, (x, y, z), children=[
            mesh("Puff A", "Sphere", look["cloud"], (0, 0, 0), (9.6 * s, 4.8 * s, 6 * s), smooth=0, shadows=False),
            mesh("Puff B", "Sphere", look["cloud"], (4.2 * s, -1.2 * s, 1.2 * s), (6 * s, 3.6 * s, 4.8 * s), smooth=0,
                 shadows=False),
            mesh("Puff C", "Sphere", look["cloud"], (-4.2 * s, -1.5 * s, -0.6 * s), (5.4 * s, 3 * s, 4.2 * s), smooth=0,
                 shadows=False)]))
    return out


def pillars(look, zs):
    out = []
    for i, z in enumerate(zs):
        for j, x in enumerate((-4.5, 4.5)):
            out.append(mesh("Pillar %d" % (2 * i + j), "Cylinder", look["pillar"], (x, -4.8, z), (1.2, 4.2, 1.2),
                            smooth=0.1))
    return out


def mesas(look, rng, spots):
    """Flat-topped rock towers in bands of two colours, with cacti at their feet."""
    out = []
    for i, (x, z, h) in enumerate(spots):
        w = rng.uniform(7, 11)
        kids = [mesh("Base", "Cube", look["rock"], (0, h * 0.25, 0), (w, h * 0.5, w * 0.8), rot=(0, rng.uniform(0, 40), 0),
                     smooth=0.05),
                mesh("Band", "Cube", look["rock_band"], (0, h * 0.55, 0), (w * 0.86, h * 0.1, w * 0.7),
                     rot=(0, rng.uniform(0, 40), 0), smooth=0.05),
                mesh("Top", "Cube", look["rock"], (0, h * 0.8, 0), (w * 0.7, h * 0.4, w * 0.56),
                     rot=(0, rng.uniform(0, 40), 0), smooth=0.05)]
        out.append(node("Mesa %d" % i, (x, -9, z), children=kids))
    for i in range(10):
        x = rng.choice((-1, 1)) * rng.uniform(12, 30)
        z = rng.uniform(-10, spots[-1][1])
        h = rng.uniform(1.6, 3.0)
        out.append(node("Cactus %d" % i, (round(x, 2), -8.5, round(z, 2)), children=[
            mesh("Stem", "Capsule", look["cactus"], (0, h, 0), (0.9, h, 0.9), smooth=0.2),
            mesh("Arm Left", "Capsule", look["cactus"], (-0.7, h * 1.1, 0), (0.5, 0.8, 0.5), smooth=0.2),
            mesh("Arm Right", "Capsule", look["cactus"], (0.7, h * 0.8, 0), (0.5, 0.7, 0.5), smooth=0.2)]))
    return out


def balloons(look, spots):
    out = []
    for i, (x, y, z, c) in enumerate(spots):
        out.append(node("Balloon %d" % i, (x, y, z), children=[
            mesh("Envelope", "Sphere", c, (0, 0, 0), (4.2, 5.0, 4.2), smooth=0.5),
            mesh("Band", "Cylinder", look["banner"], (0, -0.6, 0), (4.3, 0.2, 4.3), smooth=0.5),
            mesh("Basket", "Cube", look["trunk"], (0, -3.6, 0), (1.1, 0.8, 1.1))]))
    return out


def crystals(look, rng, spots):
    """Ice floes with glowing crystal spires and lanterns on posts."""
    out = []
    for i, (x, z, s) in enumerate(spots):
        kids = [mesh("Floe", "Cylinder", look["hill"], (0, 0, 0), (s, 1.2, s * 0.8), smooth=0.6)]
        for k in range(4):
            h = rng.uniform(3, 9)
            a = rng.uniform(0, 2 * math.pi)
            r = rng.uniform(0, 0.3) * s
            kids.append(mesh("Spire %d" % k, "Cone", look["crystal"], (round(r * math.cos(a), 2), 1 + h / 2,
                                                                       round(r * math.sin(a), 2)),
                             (1.4, h, 1.4), rot=(rng.uniform(-12, 12), 0, rng.uniform(-12, 12)), smooth=0.9,
                             emission=look["crystal_glow"]))
        out.append(node("Floe %d" % i, (x, -8.4, z), children=kids))
    return out


def lanterns(look, zs):
    out = []
    for i, z in enumerate(zs):
        for j, x in enumerate((-7.6, 7.6)):
            out.append(node("Lantern %d" % (2 * i + j), (x, 0, z), children=[
                mesh("Post", "Cylinder", look["dark"], (0, 1.6, 0), (0.2, 1.6, 0.2)),
                mesh("Light", "Sphere", look["lamp"], (0, 3.4, 0), (0.55, 0.55, 0.55), emission=look["lamp_glow"],
                     shadows=False)]))
    return out


def stars(look, rng, n):
    out = []
    for i in range(n):
        out.append(mesh("Star %d" % i, "Sphere", "#FFFFFF", (round(rng.uniform(-160, 160), 1), round(rng.uniform(55, 110), 1),
                                                           round(rng.uniform(-80, 320), 1)), (0.9, 0.9, 0.9),
                        emission="#FFFFFF", shadows=False, receive=False))
    return out


# --- the three worlds ---------------------------------------------------------------------------

MEADOW = {
    "sky": "#9FD4F5", "ambient": "#74839C", "floors": ["#B7CBE0", "#F0C27E", "#B7CBE0", "#C3AEEB", "#F0A9C6",
                                                      "#A5D8EA"],
    "line": "#FFFFFF", "wall": "#7FB8E8", "obstacle": ["#FF8A3D", "#FFB23D"], "accent_light": "#FFE3B0",
    "dark": "#4E5D73", "post": "#E8E8EE", "lamp": "#FF5A4F", "lamp_glow": "#7A1A14", "gate": "#E8453C",
    "stripe": "#FFFFFF", "frame": "#8B6FD6", "frame_light": "#A48BE8", "weight": "#6A4FC9", "rod": "#D9D4F2",
    "wood": "#E0A877", "wood_dark": "#B9814F", "disc": "#4FB3E8", "disc_dark": "#2C7FB0", "blade": "#DDF3FF",
    "banner": "#FFD23F", "banner_glow": "#3A2A00", "water": "#3FA7D6", "hill": "#7CCB73", "trunk": "#8A5A3B",
    "crown": "#55B96B", "cloud": "#FFFFFF", "pillar": "#D8CFC0",
}

CANYON = {
    "sky": "#F7B989", "ambient": "#8C7468", "fog_start": 80, "fog_end": 300,
    "floors": ["#F4E6C8", "#E8C99A", "#F4E6C8", "#DDB88A", "#F0D9AE"], "line": "#FFFFFF", "wall": "#9A4A2A",
    "obstacle": ["#2E8C88", "#3FB5A8"], "accent_light": "#FFE9C2", "dark": "#5A3A2C", "post": "#F2E2C4",
    "lamp": "#FFB020", "lamp_glow": "#6A3A00", "gate": "#2E8C88", "stripe": "#FFE9C2", "frame": "#8F3B2A",
    "frame_light": "#B4553A", "weight": "#3A2A24", "rod": "#E8D2B0", "wood": "#C48A52", "wood_dark": "#8A5A33",
    "disc": "#E3734B", "disc_dark": "#9E4128", "blade": "#FFF0D6", "banner": "#2E8C88", "banner_glow": "#0A2A28",
    "water": "#1E5560", "grid_rows": 7.0, "rock": "#C7683E", "rock_band": "#E59A62", "cactus": "#5E9A4A", "trunk": "#6B4A30",
    "hill": "#D58A52", "cloud": "#FFE3C8",
}

FROST = {
    "sky": "#1E2B52", "ambient": "#5F6F9A", "fog_start": 70, "fog_end": 280,
    "floors": ["#DCE8F5", "#B9D3EE", "#DCE8F5", "#A9C2E6", "#C9D9F0"], "line": "#7FE3FF", "wall": "#4A6FA8",
    "obstacle": ["#FF4FA3", "#FF8FC8"], "accent_light": "#D6F6FF", "dark": "#2A3558", "post": "#E6F0FA",
    "lamp": "#7FE3FF", "lamp_glow": "#1F6E8A", "gate": "#FF4FA3", "stripe": "#FFFFFF", "frame": "#3D4F86",
    "frame_light": "#5A6FB0", "weight": "#9B6BFF", "rod": "#D6E2FF", "wood": "#9DB4D6", "wood_dark": "#6A82AA",
    "disc": "#6A5ACD", "disc_dark": "#3E3389", "blade": "#D6F6FF", "banner": "#FF4FA3", "banner_glow": "#5A0A34",
    "water": "#0E3A5C", "grid_rows": 6.5, "hill": "#EAF4FF", "crystal": "#8FE8FF", "crystal_glow": "#1A5A74", "wall_height": 1.6,
}


def world1():
    w = World(1, MEADOW)
    w.start()
    w.gates(timings=((0, 1.8, 1.0), (0, 1.8, 1.0)), speed=3.4)
    w.checkpoint("Gates Done", w.z + 1, 1)
    w.pendulums([(55, 70, 20), (55, 70, 20, True)], spacing=8, lead=5)
    w.checkpoint("Pendulums Done", w.z - 1, 1.5)
    w.sweeper(speed=-80)
    w.checkpoint("Sweeper Done", w.z - 1, 1.5)
    w.bouncers([(-4.6, 4.5), (4.6, 4.5), (0, 11.5)])
    w.checkpoint("Gap Ahead", w.z - 1.5, -1)
    w.bridge_and_belt()
    w.floor("Gap Landing", w.z, w.z + 3)
    w.side_walls("Gap Landing", w.z, w.z + 3)
    w.checkpoint("Gap Done", w.z + 1.5, 0)
    w.z += 3
    w.turntable(speed=28)
    w.checkpoint("Fans Ahead", w.z + 1.5, 0)
    w.fans([(1, 4.5), (-1, 12)], speed=7.2, reach=7)
    w.tile_checkpoint("Tiles Ahead", ["FRRR", "RRRF", "FRRF"])
    w.checkpoint("Home Straight", w.z + 3.5, 1)
    w.finish(run_in=15, run_out=10)
    w.check()
    rng = random.Random(1)
    scenery = (islands(MEADOW, rng, [(-26, -5, 16), (28, 20, 18), (-30, 60, 20), (30, 95, 16), (-28, 130, 18),
                                     (26, 160, 20)])
               + pillars(MEADOW, [0, 22, 53, 70, 118, 150])
               + clouds(MEADOW, [(-40, 28, 30, 1.0), (45, 32, 80, 1.17), (-35, 30, 140, 0.83), (30, 26, 10, 0.83),
                                 (0, 40, 200, 1.5)]))
    path = [((0, 34, w.finish_z + 34), (38, 180, 0)),
            ((-30, 20, w.finish_z - 30), (26, 120, 0)),
            ((-30, 18, 60), (24, 60, 0)),
            ((-20, 16, -30), (28, 30, 0)),
            ((0, 8.7, -18.3), (36, 0, 0))]
    return w, path, scenery


def world2():
    w = World(2, CANYON)
    w.start()
    w.gates(timings=((0, 1.6, 1.0), (0, 1.6, 1.0)), speed=3.4)
    w.checkpoint("Gates Done", w.z + 1, 1)
    w.twin_sweepers(speed=50, arm=4.4)
    w.checkpoint("Sweepers Done", w.z - 1, 1.5)
    w.pendulums([(55, 80, 15), (55, 80, 15, True)], spacing=8, lead=5)
    w.checkpoint("Pendulums Done", w.z - 1, 1.5)
    w.turntable(speed=-26)
    w.plain("Belt Run-up", 4)
    w.checkpoint("Belts Ahead", w.z - 2, -0.5)
    w.belt_lanes(length=18, speeds=(2.2, -1.8))
    w.floor("Belt Landing", w.z, w.z + 4)
    w.side_walls("Belt Landing", w.z, w.z + 4)
    w.checkpoint("Belts Done", w.z + 2, 0)
    w.z += 4
    w.bouncers([(-4.6, 4), (4.6, 4), (0, 11.5)], length=16)
    w.tile_checkpoint("Tiles Ahead", ["FRRF", "RRRF", "FRRR", "FRRF"], lead=3)
    w.checkpoint("Fans Ahead", w.z + 1, 0)
    # Fans in pairs, facing each other across the track.
    w.fans([(-1, 5), (1, 5), (-1, 15), (1, 15)], length=20, speed=8.4, reach=7.5)
    w.checkpoint("Home Straight", w.z + 1, 0)
    w.finish(run_in=12, run_out=10)
    w.check()
    rng = random.Random(2)
    spots = [(-40, 0, 16), (44, 25, 18), (-44, 60, 20), (42, 100, 15), (-40, 140, 17), (46, 175, 19), (-42, 205, 15)]
    scenery = (mesas(CANYON, rng, spots)
               + balloons(CANYON, [(-45, 30, 50, "#E8453C"), (50, 36, 120, "#2E8C88"), (-40, 34, 190, "#FFB020")])
               + clouds(CANYON, [(-60, 40, 90, 1.2), (60, 44, 30, 1.0), (10, 48, 240, 1.4)]))
    path = [((26, 30, w.finish_z + 24), (34, 225, 0)),
            ((34, 20, w.finish_z - 55), (24, 250, 0)),
            ((30, 18, 50), (22, 300, 0)),
            ((16, 15, -28), (26, 330, 0)),
            ((0, 8.7, -18.3), (36, 0, 0))]
    return w, path, scenery


def world3():
    w = World(3, FROST)
    w.start()
    w.gates(timings=((0, 2.0, 0.8), (0, 2.0, 0.8)), speed=3.6)
    w.checkpoint("Gates Done", w.z + 1, 1)
    w.pendulums([(60, 95, 30), (60, 95, 30, True), (60, 105, 10), (60, 105, 10, True)], spacing=7, lead=4.5)
    w.checkpoint("Pendulums Done", w.z - 1, 1.5)
    # Two sweepers turning opposite ways, so that neither side of the track is the lucky one.
    w.sweeper(length=16, speed=100, arm=9.6)
    w.sweeper(length=16, speed=-100, arm=9.6)
    w.checkpoint("Sweepers Done", w.z - 1, 1.5)
    w.turntable(speed=38, name="Turntable West")
    w.turntable(speed=-38, name="Turntable East")
    w.checkpoint("Gap Ahead", w.z + 1, 0)
    w.plain("Gap Run-up", 3)
    w.bridge_and_belt(length=18, tilt=18, tilt_speed=16, belt_speed=2.4, holds=(0.9, 1.4))
    w.floor("Gap Landing", w.z, w.z + 4)
    w.side_walls("Gap Landing", w.z, w.z + 4)
    w.checkpoint("Gap Done", w.z + 2, 0)
    w.z += 4
    w.bouncers([(-4.6, 4), (4.6, 4), (0, 11)], length=16)
    w.tile_checkpoint("Tiles Ahead", ["FRRF", "FRRF", "RRRF", "FRRF", "FRRR"], lead=3)
    w.checkpoint("Fans Ahead", w.z + 1, 0)
    w.fans([(-1, 4), (1, 4), (-1, 13), (1, 13), (-1, 22), (1, 22)], length=26, speed=9, reach=8)
    w.checkpoint("Home Straight", w.z + 1, 0)
    w.finish(run_in=10, run_out=10)
    w.check()
    rng = random.Random(3)
    scenery = (crystals(FROST, rng, [(-30, 10, 18), (32, 45, 22), (-34, 90, 24), (30, 135, 20), (-30, 180, 22),
                                     (32, 215, 18)])
               + lanterns(FROST, [0, 40, 80, 120, 160, 200])
               + stars(FROST, rng, 40))
    path = [((0, 40, w.finish_z + 40), (40, 180, 0)),
            ((-34, 24, w.finish_z - 40), (28, 110, 0)),
            ((-36, 20, 90), (24, 70, 0)),
            ((-18, 16, -32), (26, 28, 0)),
            ((0, 8.7, -18.3), (36, 0, 0))]
    return w, path, scenery


def tidy(value):
    """Rounds the numbers to millimetres and hundredths of a degree."""
    if isinstance(value, float):
        v = round(value, 3)
        return int(v) if v == int(v) and abs(v) < 1e6 else v
    if isinstance(value, dict):
        return {k: tidy(v) for k, v in value.items()}
    if isinstance(value, list):
        return [tidy(v) for v in value]
    return value


def dumps(value, indent=0):
    """JSON with one line per scene object field and per component; other values inline."""
    pad = "  " * indent
    inner = "  " * (indent + 1)
    if isinstance(value, dict) and any(k in value for k in ("object", "children", "components")):
        items = []
        for k, v in value.items():
            if k == "components":
                text = "[\n" + ",\n".join(inner + "  " + json.dumps(c) for c in v) + "\n" + inner + "]"
            elif k == "children":
                text = "[\n" + ",\n".join(inner + "  " + dumps(c, indent + 2) for c in v) + "\n" + inner + "]" \
                    if v else "[]"
            elif k == "object":
                text = dumps(v, indent + 1)
            else:
                text = json.dumps(v)
            items.append("%s%s: %s" % (inner, json.dumps(k), text))
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    return json.dumps(value)


def main():
    templates = {kind: template_object(kind) for kind in TEMPLATES}
    for kind, obj in templates.items():
        out = os.path.join(ROOT, "content", TEMPLATES[kind][0])
        with open(out, "w") as f:
            f.write(dumps(tidy({"object": obj})) + "\n")
    import more_worlds

    for make in (world1, world2, world3) + more_worlds.WORLDS:
        w, path, scenery = make()
        place_templates(w, templates)
        data = w.build(path, scenery)
        out = os.path.join(OUT, "world%d.json" % w.number)
        with open(out, "w") as f:
            f.write(dumps(tidy(data)) + "\n")
        print("%s: finish at %.1f m, %d checkpoints, kinds: %s" % (
            os.path.relpath(out, ROOT), w.finish_z, len(w.checkpoints), ", ".join(sorted(w.kinds))))


if __name__ == "__main__":
    sys.exit(main())
