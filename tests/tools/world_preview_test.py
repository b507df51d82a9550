#!/usr/bin/env python3
"""rollrace-world-preview on world 1: its figures agree with the world file, its pictures show the
course and its markers, and bad arguments or broken content end with a message and an exit code.

    world_preview_test.py TOOL ROOT
"""

import collections
import importlib.machinery
import json
import os
import shutil
import subprocess
import sys
import tempfile

TOOL, ROOT = sys.argv[1], sys.argv[2]
CONTENT = os.path.join(ROOT, "content")
read_png = importlib.machinery.SourceFileLoader(
    "check_generated", os.path.join(ROOT, "scripts", "check-generated")).load_module().read_png
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def run(*args, content=CONTENT):
    env = dict(os.environ)
    if not env.get("DISPLAY"):
        env.setdefault("SDL_VIDEODRIVER", "offscreen")
    return subprocess.run([TOOL, *args, "--content", content], capture_output=True, text=True, env=env, timeout=120)


def world_facts(path):
    """Counts and the racing line of a world file, read as plain JSON (templates expanded). What
    turns or moves a carrying platform counts as part of the platform."""
    kinds = collections.Counter()
    platforms, drivers = [], []

    def count(obj):
        for c in obj.get("components", []):
            if c["type"] == "FakeTile":
                kinds["FakeTile" if c.get("isFake", True) else "RealTile"] += 1
            elif c["type"] in ("Bouncer", "Bridge", "BodyRotator", "ConveyorBelt", "Fan", "Mover", "PendulumRotator",
                               "RotatingPlatform", "Rotator"):
                kinds[c["type"]] += 1
            if c["type"] == "RotatingPlatform":
                platforms.append(c["rotatingPlatform"])
            elif c["type"] in ("Rotator", "Mover"):
                drivers.append((c["type"], c.get("objectToRotateTransform", c.get("objectTransform", ""))))
        if "template" in obj:
            with open(os.path.join(CONTENT, obj["template"])) as f:
                count(json.load(f)["object"])
        for child in obj.get("children", []):
            count(child)

    with open(path) as f:
        root = json.load(f)["object"]
    count(root)
    for kind, moved in drivers:
        if moved and any(p == moved or p.startswith(moved + "/") for p in platforms):
            kinds[kind] -= 1
    kinds = +kinds
    groups = {c["name"]: c for c in root["children"]}
    spawns = [c["position"] for c in groups["Spawn Points"]["children"]]
    start = [sum(p[i] for p in spawns) / len(spawns) for i in range(3)]
    line = [start]
    for cp in groups["Checkpoints"]["children"]:
        box = next(c for c in cp["components"] if c["type"] == "BoxCollider")
        line.append([a + b for a, b in zip(cp["position"], box.get("center", [0, 0, 0]))])
    line.append(groups["Final Line"]["position"])
    length = sum(sum((a - b) ** 2 for a, b in zip(p, q)) ** 0.5 for p, q in zip(line, line[1:]))
    return kinds, len(spawns), len(line) - 2, length


def colours(path):
    w, h, ch, rows = read_png(path)
    seen = collections.Counter()
    for row in rows:
        for x in range(0, w * ch, ch * 4):  # every fourth pixel is enough to know the picture
            seen[tuple(row[x:x + 3])] += 1
    return w, h, seen


def near(seen, rgb, reach=40):
    return sum(n for c, n in seen.items() if all(abs(a - b) <= reach for a, b in zip(c, rgb)))


with tempfile.TemporaryDirectory() as out:
    r = run("templates/worlds/world1.json", "--out", out, "--picture", os.path.join(out, "pic", "world1.png"))
    check(r.returncode == 0, "world 1 preview failed (%d): %s" % (r.returncode, r.stderr))
    if r.returncode == 0:
        with open(os.path.join(out, "figures.json")) as f:
            figures = json.load(f)
        kinds, spawns, checkpoints, length = world_facts(os.path.join(CONTENT, "templates", "worlds", "world1.json"))
        check(figures["obstacles"] == dict(kinds), "obstacles %s, the world file has %s" % (figures["obstacles"], dict(kinds)))
        check(figures["spawnPoints"] == spawns, "spawn points %s, not %d" % (figures["spawnPoints"], spawns))
        check(figures["checkpoints"] == checkpoints, "checkpoints %s, not %d" % (figures["checkpoints"], checkpoints))
        check(abs(figures["length"] - length) < 0.2, "length %s, the racing line is %.1f m" % (figures["length"], length))
        check(figures["killVolumes"] >= 1, "no kill volume found")
        low, high = figures["groundHeight"]["low"], figures["groundHeight"]["high"]
        check(-2 < low <= high < 2, "world 1 is flat near 0 m; height range %s to %s" % (low, high))

        w, h, top = colours(os.path.join(out, "top.png"))
        # The course runs left to right: the picture is much wider than high.
        check(w > 3 * h and w >= 800, "top view %dx%d is not the course's shape" % (w, h))
        check(len(top) > 30, "top view is nearly blank (%d colours)" % len(top))
        check(near(top, (26, 242, 255)) > 20, "no cyan spawn marker in the top view")
        check(near(top, (255, 217, 26), 60) > 20, "no yellow checkpoint marker in the top view")
        _, _, side = colours(os.path.join(out, "side.png"))
        check(len(side) > 30, "side view is nearly blank")
        pw, ph, picture = colours(os.path.join(out, "pic", "world1.png"))
        check(pw > ph and len(picture) > 200, "picture %dx%d with %d colours" % (pw, ph, len(picture)))

    # Bad arguments and broken content: a message naming the fault, a non-zero exit, no crash.
    broken = os.path.join(out, "content")
    shutil.copytree(CONTENT, broken)
    with open(os.path.join(broken, "templates", "worlds", "world1.json"), "w") as f:
        f.write('{"object": {"name": "W", "components": [{"type": "RaceTrack", "checkpointsParent": 3}]}}')
    with open(os.path.join(broken, "templates", "worlds", "empty.json"), "w") as f:
        f.write('{"object": {"name": "Nothing"}}')
    for args, code, says, content in [
        (["1"], 2, "--out DIR, --picture FILE", CONTENT),
        (["99", "--out", out], 2, "lists worlds 1 to", CONTENT),
        (["0", "--out", out], 2, "lists worlds 1 to", CONTENT),
        (["../outside.json", "--out", out], 2, "outside.json", CONTENT),
        (["templates/worlds/none.json", "--out", out], 2, "no such file", CONTENT),
        (["templates/worlds/world1.json", "--out", out], 3, "world1.json", broken),
        (["templates/worlds/empty.json", "--out", out], 3, "RaceTrack", broken),
        (["1", "--out", out], 3, "world1.json", broken),
    ]:
        r = run(*args, content=content)
        check(r.returncode == code and says in r.stderr,
              "%s: exit %d (want %d), stderr %r" % (" ".join(args), r.returncode, code, r.stderr[-300:]))

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("world preview checks pass")
