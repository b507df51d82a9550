#!/usr/bin/env python3
"""Draws every world of the level list again: its level picture and its README previews.

    make_world_pictures.py PREVIEW_TOOL

For each level of content/assets/levels.json, rollrace-world-preview draws the picture that the
level's `levelWorldImage` names into the content folder; a level without one gets
images/worlds/<world>.png, written into levels.json. The plans from above and from the side go
to docs/worlds/, and the README's worlds section (between its two marker lines) is written
again with them and each world's figures. Run it (`make world-pictures`) after changing or
adding a world; the files it writes are committed.
"""

import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CONTENT = os.path.join(ROOT, "content")
LEVELS = os.path.join(CONTENT, "assets", "levels.json")
DOCS = os.path.join(ROOT, "docs", "worlds")
README = os.path.join(ROOT, "README.md")
BEGIN = "<!-- worlds: written by tools/world_preview/make_world_pictures.py -->"
END = "<!-- worlds: end -->"
# Width of the README's plans, pixels: small enough to keep the repository light.
PLAN_WIDTH = 800


def run(tool, *args):
    env = dict(os.environ)
    if not env.get("DISPLAY") and not env.get("WAYLAND_DISPLAY"):
        env.setdefault("SDL_VIDEODRIVER", "offscreen")
    done = subprocess.run([tool, *args], capture_output=True, text=True, env=env)
    if done.returncode != 0:
        sys.exit("rollrace-world-preview %s failed (exit %d):\n%s" % (" ".join(args), done.returncode, done.stderr))
    return done.stdout


def name_pictures(text, levels):
    """Gives each level without a picture the conventional one, in the file's own text."""
    for level in levels:
        if level.get("levelWorldImage"):
            continue
        template = level["levelWorldTemplate"]
        image = "images/worlds/%s.png" % os.path.splitext(os.path.basename(template))[0]
        pattern = r'("levelWorldTemplate":\s*"%s",\s*"levelWorldImage":\s*)""' % re.escape(template)
        text, count = re.subn(pattern, r'\1"%s"' % image, text, count=1)
        if count != 1:
            sys.exit("%s: cannot find where to name the picture of %s" % (LEVELS, template))
        level["levelWorldImage"] = image
    return text


# What a reader calls each kind of obstacle the figures count.
KIND_NAMES = {
    "BodyRotator": "sweepers", "Bouncer": "bouncers", "Bridge": "tilting bridges", "ConveyorBelt": "belts",
    "Fan": "fans", "FakeTile": "fake tiles", "Mover": "sliding gates and moving platforms",
    "PendulumRotator": "pendulums", "RealTile": "safe tiles", "RotatingPlatform": "carrying platforms",
    "Rotator": "spinners",
}


def obstacle_text(obstacles):
    return ", ".join("%d %s" % (n, KIND_NAMES.get(kind, kind)) for kind, n in sorted(obstacles.items())) or "none"


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    tool = os.path.abspath(argv[1])
    with open(LEVELS) as f:
        text = f.read()
    levels = json.loads(text)["levels"]
    named = name_pictures(text, levels)
    rows = []
    with tempfile.TemporaryDirectory() as scratch:
        # The pictures first: levels.json may only name pictures that exist.
        for level in levels:
            picture = os.path.join(CONTENT, level["levelWorldImage"])
            os.makedirs(os.path.dirname(picture), exist_ok=True)
            run(tool, level["levelWorldTemplate"], "--picture", picture, "--content", CONTENT)
        if named != text:
            with open(LEVELS, "w") as f:
                f.write(named)
        os.makedirs(DOCS, exist_ok=True)
        for number, level in enumerate(levels, 1):
            template = level["levelWorldTemplate"]
            stem = os.path.splitext(os.path.basename(template))[0]
            out = os.path.join(scratch, stem)
            run(tool, template, "--out", out, "--width", str(PLAN_WIDTH), "--content", CONTENT)
            for view in ("top", "side"):
                os.replace(os.path.join(out, view + ".png"), os.path.join(DOCS, "%s-%s.png" % (stem, view)))
            with open(os.path.join(out, "figures.json")) as f:
                figures = json.load(f)
            rows.append((number, stem, level["levelWorldImage"], figures))
            print("%s: %.0f m, %s" % (template, figures["length"], obstacle_text(figures["obstacles"])))

    lines = [BEGIN, ""]
    for number, stem, image, figures in rows:
        ground = figures["groundHeight"]
        lines += [
            "**World %d** (`templates/worlds/%s.json`): %.0f m along the racing line, ground from %.1f m to %.1f m, "
            "%d checkpoints; %s." % (number, stem, figures["length"], ground["low"], ground["high"],
                                      figures["checkpoints"], obstacle_text(figures["obstacles"])),
            "",
            '<img src="content/%s" width="240" alt="World %d"> '
            '<img src="docs/worlds/%s-top.png" width="560" alt="World %d from above">' % (image, number, stem, number),
            '<img src="docs/worlds/%s-side.png" width="560" alt="World %d from the side">' % (stem, number),
            "",
        ]
    lines.append(END)
    with open(README) as f:
        readme = f.read()
    if BEGIN in readme and END in readme:
        head, rest = readme.split(BEGIN, 1)
        tail = rest.split(END, 1)[1]
        readme = head + "\n".join(lines) + tail
    else:
        readme = readme.rstrip("\n") + "\n\n## Worlds\n\n" + "\n".join(lines) + "\n"
    with open(README, "w") as f:
        f.write(readme)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
