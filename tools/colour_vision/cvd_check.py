#!/usr/bin/env python3
"""How the race looks to players with a colour-vision deficiency.

    cvd_check.py simulate SHOT.png OUTDIR   writes OUTDIR/SHOT-protanopia.png, -deuteranopia.png
                                            and -tritanopia.png (8-bit RGB or RGBA PNGs)
    cvd_check.py worlds [CONTENT]           for each world, the contrast of every hazard colour
                                            against the nearest track colour, normal and simulated

The simulation is the model of Machado, Oliveira and Fernandes (2009) at full severity, applied
in linear RGB. Contrast is the WCAG ratio of relative luminances (1 to 21) and the CIE76 colour
difference (ΔE*ab) in CIELAB; a hazard with a low ratio and a small ΔE under a deficiency is
told from the track by hue alone. Plain Python: no third-party modules.
"""
import json
import math
import os
import struct
import sys
import zlib

MACHADO = {
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602),
                   (0.004733, 0.691367, 0.303900)),
}


def to_linear(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_srgb(c):
    c = min(1.0, max(0.0, c))
    c = c * 12.92 if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055
    return int(round(c * 255))


def simulate(rgb, kind):
    lin = [to_linear(v) for v in rgb]
    m = MACHADO[kind]
    return tuple(to_srgb(sum(m[r][k] * lin[k] for k in range(3))) for r in range(3))


def luminance(rgb):
    r, g, b = (to_linear(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def lab(rgb):
    r, g, b = (to_linear(v) for v in rgb)
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883
    f = lambda t: t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116
    fx, fy, fz = f(x), f(y), f(z)
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


def delta_e(a, b):
    return math.dist(lab(a), lab(b))


# --- PNG, enough for the game's screenshots -------------------------------------------------

def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s: not a PNG file" % path)
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + length
    if not header:
        raise ValueError("%s: no header" % path)
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("%s: only 8-bit RGB or RGBA PNGs without interlace are read" % path)
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def write_png(path, width, height, channels, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2 if channels == 3 else 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6)) +
                chunk(b"IEND", b""))


def simulate_shot(shot, outdir):
    width, height, channels, rows = read_png(shot)
    os.makedirs(outdir, exist_ok=True)
    stem = os.path.splitext(os.path.basename(shot))[0]
    for kind in MACHADO:
        cache, out = {}, []
        for row in rows:
            line = bytearray(row)
            for x in range(0, len(line), channels):
                px = bytes(line[x:x + 3])
                if px not in cache:
                    cache[px] = bytes(simulate(px, kind))
                line[x:x + 3] = cache[px]
            out.append(line)
        path = os.path.join(outdir, "%s-%s.png" % (stem, kind))
        write_png(path, width, height, channels, out)
        print(path)


# --- The worlds' colours by role ------------------------------------------------------------

HAZARD_LAYERS = {"Kill", "Obstacle"}
TRACK_LAYERS = {"Ground"}


def hex_colour(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def colours(obj, content, layer, roles, seen, where):
    layer = obj.get("layer", layer)
    if "template" in obj:
        path = os.path.join(content, obj["template"])
        if path not in seen:
            seen.add(path)
            with open(path, encoding="utf-8") as f:
                colours(json.load(f)["object"], content, layer, roles, seen, os.path.basename(path))
    for comp in obj.get("components", []):
        if comp.get("type") == "MeshRenderer" and "color" in comp:
            role = "track" if layer in TRACK_LAYERS else "hazard" if layer in HAZARD_LAYERS else None
            # A fake tile's pit is what marks it once found out.
            if where == "fake_tile.json" and obj.get("name", "").startswith("Pit"):
                role = "hazard"
            if role:
                roles[role].setdefault(hex_colour(comp["color"]), "%s %s" % (where, obj.get("name", "")))
    for child in obj.get("children", []):
        colours(child, content, layer, roles, seen, where)


def report_worlds(content):
    folder = os.path.join(content, "templates", "worlds")
    print("world  hazard                         vision        contrast  ΔE  (against the nearest track colour)")
    for name in sorted(f for f in os.listdir(folder) if f.endswith(".json")):
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            world = json.load(f)["object"]
        roles = {"track": {}, "hazard": {}}
        colours(world, content, None, roles, set(), name)
        if not roles["track"]:
            continue
        for hazard, label in sorted(roles["hazard"].items(), key=lambda kv: kv[1]):
            for kind in ("normal",) + tuple(MACHADO):
                sim = (lambda c: c) if kind == "normal" else (lambda c, k=kind: simulate(c, k))
                h = sim(hazard)
                track = min(roles["track"], key=lambda t: delta_e(h, sim(t)))
                print("%-6s %-30s %-13s %6.2f  %5.1f" % (name[:-5], label[:30], kind, contrast(h, sim(track)),
                                                       delta_e(h, sim(track))))


def main(argv):
    if len(argv) == 3 and argv[0] == "simulate":
        simulate_shot(argv[1], argv[2])
    elif argv and argv[0] == "worlds" and len(argv) <= 2:
        here = os.path.dirname(os.path.abspath(__file__))
        report_worlds(argv[1] if len(argv) == 2 else os.path.join(here, "..", "..", "content"))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except (OSError, ValueError, KeyError, zlib.error) as e:
        print("cvd_check: %s" % e, file=sys.stderr)
        sys.exit(1)
