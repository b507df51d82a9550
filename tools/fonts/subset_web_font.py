#!/usr/bin/env python3
"""Writes a font face for the browser build, cut down to the characters the game can show.

    subset_web_font.py FACE OUT CONTENT_DIR

A browser downloads every font it packs, and the fallback faces are large: the CJK face
covers some twenty thousand ideographs and the symbol face thousands of pictographs. Each face
named below keeps the blocks a player is likely to type into the name field (the common
ideographs of Chinese and Japanese, kana, the usual emoji) plus every character the content
itself uses (string tables, skin and bot names); a face not named here is copied whole. A
character left out shows as the face's empty box, as one outside every face does on the
desktop.
"""
import json
import os
import shutil
import subprocess
import sys


def blocks(*ranges):
    out = set()
    for low, high in ranges:
        out.update(range(low, high + 1))
    return out


def common_ideographs():
    """GB 2312's first level (the 3755 commonest hanzi) and JIS X 0208's first level (2965
    kanji), read out of Python's own codecs."""
    chars = set()
    for lead in range(0xB0, 0xD8):
        for trail in range(0xA1, 0xFF):
            try:
                chars.add(ord(bytes([lead, trail]).decode("gb2312")))
            except UnicodeDecodeError:
                pass
    for row in range(16, 48):
        for cell in range(1, 95):
            try:
                chars.add(ord(bytes([0xA0 + row, 0xA0 + cell]).decode("euc_jp")))
            except UnicodeDecodeError:
                pass
    return chars


LATIN = blocks((0x0020, 0x024F), (0x0300, 0x036F), (0x0370, 0x03FF), (0x0400, 0x052F),
               (0x1E00, 0x1EFF), (0x2000, 0x206F), (0x20A0, 0x20CF), (0x2100, 0x214F),
               (0x2190, 0x21FF))

FACES = {
    "DroidSansFallbackFull.ttf": lambda: blocks((0x3000, 0x30FF), (0x31F0, 0x31FF),
                                                (0xFF00, 0xFFEF)) | common_ideographs(),
    "Symbola_hint.ttf": lambda: blocks((0x2190, 0x21FF), (0x2300, 0x23FF), (0x2460, 0x24FF),
                                       (0x25A0, 0x27BF), (0x2B00, 0x2BFF), (0x1F300, 0x1F64F),
                                       (0x1F680, 0x1F6FF), (0x1F900, 0x1F9FF)),
    "DejaVuSans.ttf": lambda: LATIN,
    "DejaVuSans-Bold.ttf": lambda: LATIN,
}


def content_characters(content_dir):
    chars = set(range(0x20, 0x7F))

    def walk(value):
        if isinstance(value, str):
            chars.update(ord(c) for c in value)
        elif isinstance(value, list):
            for v in value:
                walk(v)
        elif isinstance(value, dict):
            for k, v in value.items():
                walk(k)
                walk(v)

    for root, _, files in os.walk(content_dir):
        for name in sorted(files):
            if name.endswith(".json"):
                with open(os.path.join(root, name), encoding="utf-8") as f:
                    walk(json.load(f))
    return chars


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    face, out, content_dir = sys.argv[1:]
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    keep = FACES.get(os.path.basename(face))
    if keep is None:
        shutil.copyfile(face, out)
        return
    chars = sorted(keep() | content_characters(content_dir))
    unicodes = ",".join("%04X" % c for c in chars)
    subprocess.run(["pyftsubset", face, "--unicodes=" + unicodes, "--layout-features=*",
                    "--notdef-outline", "--output-file=" + out], check=True)


if __name__ == "__main__":
    main()
