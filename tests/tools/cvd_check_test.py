#!/usr/bin/env python3
"""The colour-vision tool: the published model's known results, a PNG written and read back
through every filter the game's screenshots use, and the worlds' report over the repository."""
import os
import subprocess
import sys
import tempfile
import unittest
import zlib

ROOT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
TOOL = os.path.join(ROOT, "tools", "colour_vision", "cvd_check.py")
sys.path.insert(0, os.path.dirname(TOOL))
import cvd_check  # noqa: E402


class Model(unittest.TestCase):
    def test_known_colours(self):
        # Greys stay grey under every deficiency (each row of a matrix sums to 1).
        for kind in cvd_check.MACHADO:
            for v in (0, 128, 255):
                self.assertEqual(cvd_check.simulate((v, v, v), kind), (v, v, v), kind)
        # Red and green, far apart for normal vision, come close for the red-green deficiencies
        # and stay apart for tritanopia.
        red, green = (220, 40, 40), (40, 160, 40)
        normal = cvd_check.delta_e(red, green)
        self.assertGreater(normal, 100)
        for kind, lo, hi in (("protanopia", 0, 0.4), ("deuteranopia", 0, 0.1), ("tritanopia", 0.9, 1.2)):
            d = cvd_check.delta_e(cvd_check.simulate(red, kind), cvd_check.simulate(green, kind))
            self.assertTrue(lo * normal <= d <= hi * normal, (kind, d))
        self.assertAlmostEqual(cvd_check.contrast((0, 0, 0), (255, 255, 255)), 21.0, places=3)


class Png(unittest.TestCase):
    def test_each_filter_reads_back(self):
        width, rows = 3, [bytearray([10, 20, 30, 255, 200, 100, 0, 255, 1, 2, 3, 128]) for _ in range(5)]
        rows[1][0] = 99
        # Rows filtered by hand with each of the five filters.
        raw = b""
        prev = bytearray(len(rows[0]))
        for y, row in enumerate(rows):
            kind = y % 5
            out = bytearray()
            for i, v in enumerate(row):
                a = row[i - 4] if i >= 4 else 0
                b = prev[i]
                c = prev[i - 4] if i >= 4 else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = [0, a, b, (a + b) // 2, a if pa <= pb and pa <= pc else b if pb <= pc else c][kind]
                out.append((v - pred) & 255)
            raw += bytes([kind]) + out
            prev = row
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "shot.png")
            cvd_check.write_png(path, width, 5, 4, rows)
            data = open(path, "rb").read()
            # Swap in the hand-filtered data: same pixels.
            start = data.index(b"IDAT") - 4
            length = int.from_bytes(data[start:start + 4], "big")
            body = zlib.compress(raw)
            chunk = len(body).to_bytes(4, "big") + b"IDAT" + body + zlib.crc32(b"IDAT" + body).to_bytes(4, "big")
            open(path, "wb").write(data[:start] + chunk + data[start + 12 + length:])
            w, h, channels, back = cvd_check.read_png(path)
            self.assertEqual((w, h, channels), (width, 5, 4))
            self.assertEqual([bytes(r) for r in back], [bytes(r) for r in rows])

            result = subprocess.run([sys.executable, TOOL, "simulate", path, tmp], capture_output=True, text=True)
            self.assertEqual(result.returncode, 0, result.stderr)
            _, _, _, sim = cvd_check.read_png(os.path.join(tmp, "shot-deuteranopia.png"))
            self.assertEqual(sim[0][3], 255, "alpha is kept")
            self.assertEqual(tuple(sim[0][0:3]), cvd_check.simulate((10, 20, 30), "deuteranopia"))

    def test_a_file_that_is_not_a_png_is_refused(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "x.png")
            open(path, "w").write("hello")
            result = subprocess.run([sys.executable, TOOL, "simulate", path, tmp], capture_output=True, text=True)
            self.assertEqual(result.returncode, 1)
            self.assertIn("not a PNG", result.stderr)


class Worlds(unittest.TestCase):
    def test_every_world_reports_its_kill_floor_under_each_vision(self):
        result = subprocess.run([sys.executable, TOOL, "worlds", os.path.join(ROOT, "content")],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stdout.splitlines()
        worlds = {l.split()[0] for l in lines[1:]}
        self.assertGreaterEqual(len(worlds), 3)
        for world in worlds:
            for kind in ("normal", "protanopia", "deuteranopia", "tritanopia"):
                self.assertTrue(any(l.startswith(world + " ") and "Kill Floor" in l and kind in l for l in lines),
                                (world, kind))


if __name__ == "__main__":
    unittest.main()
