#!/usr/bin/python3
"""Figures of the web build, measured in one sitting on the cores given (default 0 and 1):

- page load to an interactive main menu in headless Chromium on 127.0.0.1, cold cache (a new
  profile each time), the median of --loads runs;
- the download: the wasm, the data and the script, as served and gzip-compressed;
- the race frame at 540x960, low quality: headless Chromium (WebGL 2 through SwiftShader)
  against the native game on llvmpipe (`rollrace --race --benchmark-frames`), both held to the
  same two cores. A browser frame is timed from the start of the game's main-loop iteration to
  the end of a one-pixel read back, which waits for the GPU process to finish drawing it (the
  native benchmark waits with glFinish); the mean interval of the frames as the browser paces
  them is given too.

Usage: bench/web/web_figures.py [--build-web build-web] [--native build/apps/rollrace/rollrace]
"""

import argparse
import gzip
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "web"))
from webgame import Browser, Failure, Game, Server, require_tools  # noqa: E402

LOAD_LIMIT_S = 3.0
DOWNLOAD_LIMIT_MB = 15.0
FRAME_RATIO_LIMIT = 2.0


def download_sizes(build):
    rows = []
    for pattern in ("*.wasm", "*.data", "*.js"):
        for f in sorted(Path(build).glob(pattern)):
            raw = f.read_bytes()
            rows.append((f.name, len(raw), len(gzip.compress(raw, 9))))
    return rows


def load_once(url):
    browser = Browser(width=360, height=640, ratio=1.5, phone=True)
    try:
        game = Game(browser, url)
        game.open()
        game.wait("the main menu", game.menu_ready, timeout=60, every=0.02)
        # Page time since the navigation started, read as the menu answers.
        return browser.js("return performance.now();") / 1000.0
    finally:
        browser.close()


def start_race(game, browser):
    game.open()
    state = game.wait("the main menu", game.menu_ready, timeout=60)
    if game.ready(state, "Field"):
        game.tap_control(state, "Field")
        game.wait("the name field", lambda s: game.control(s, "Field")["focused"], timeout=10)
        browser.cdp("Input.insertText", {"text": "Bench"})
        state = game.wait("the name", lambda s: game.control(s, "Field")["text"] == "Bench", timeout=10)
        game.tap_control(state, "OK Button")
        state = game.wait("the menu", lambda s: game.ready(s, "Race Button"), timeout=10)
    game.tap_control(state, "Race Button")
    return game.wait("the race to start", lambda s: s["scene"] == 3 and s["place"] is not None, timeout=90)


def browser_frames(url, frames):
    # A desktop-sized page of 540x960 CSS pixels at ratio 1: the same pixels as the native window.
    browser = Browser(width=540, height=960, ratio=1.0, phone=False)
    try:
        game = Game(browser, url)
        state = start_race(game, browser)
        if state["screen"] != [540, 960]:
            raise Failure(f"the browser game draws {state['screen']}, not 540x960")
        # First the frames as the browser paces them (their mean interval, at most 60 a second),
        # then each frame waited out to the end of its drawing, as the native benchmark does.
        browser.js("""
            window.rollFrameTimes = [];
            window.rollSync = false;
            const gl = Module.ctx;
            const pixel = new Uint8Array(4);
            Module.preMainLoop = () => { window.rollFrameStart = performance.now(); };
            Module.postMainLoop = () => {
              if (window.rollSync) gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
              window.rollFrameTimes.push([window.rollFrameStart, performance.now() - window.rollFrameStart]);
            };""")
        result = {}
        for mode in ("paced", "synced"):
            browser.js("window.rollFrameTimes = []; window.rollSync = arguments[0];", mode == "synced")
            end = time.monotonic() + 120
            while time.monotonic() < end and browser.js("return window.rollFrameTimes.length;") < frames:
                time.sleep(0.5)
            result[mode] = browser.js("return window.rollFrameTimes;")
            if len(result[mode]) < frames // 2:
                raise Failure(f"only {len(result[mode])} browser frames in two minutes")
        browser.js("Module.preMainLoop = null; Module.postMainLoop = null;")
        paced = result["paced"]
        interval = (paced[-1][0] - paced[0][0]) / (len(paced) - 1)
        return interval, [t for _, t in result["synced"]]
    finally:
        browser.close()


def native_frames(binary, frames):
    env = dict(os.environ, SDL_VIDEODRIVER=os.environ.get("SDL_VIDEODRIVER", "offscreen"), LP_NUM_THREADS="2",
               SDL_AUDIODRIVER="dummy")
    with tempfile.TemporaryDirectory() as data:
        out = subprocess.run([binary, "--race", "--benchmark-frames", str(frames), "--quality", "low", "--width", "540",
                              "--height", "960", "--data-dir", data, "--log-level", "warn"],
                             capture_output=True, text=True, env=env, timeout=600)
    m = re.search(r"frames (\d+): median ([\d.]+) ms, p99 ([\d.]+) ms", out.stdout)
    if not m:
        raise Failure(f"no frame times from {binary}: {out.stdout[-500:]} {out.stderr[-500:]}")
    return int(m.group(1)), float(m.group(2)), float(m.group(3))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-web", default="build-web")
    parser.add_argument("--native", default="build/apps/rollrace/rollrace")
    parser.add_argument("--loads", type=int, default=3)
    parser.add_argument("--frames", type=int, default=600)
    parser.add_argument("--cores", default="0,1", help="the cores both games are held to")
    args = parser.parse_args()
    require_tools()
    os.sched_setaffinity(0, {int(c) for c in args.cores.split(",")})
    print(f"Held to cores {args.cores} ({len(os.sched_getaffinity(0))} of {os.cpu_count()})")

    ok = True
    rows = download_sizes(args.build_web)
    total = sum(r[1] for r in rows if not r[0].endswith(".js"))
    total_gz = sum(r[2] for r in rows if not r[0].endswith(".js"))
    print("Download:")
    for name, raw, gz in rows:
        print(f"  {name:24s} {raw / 1e6:7.2f} MB   gzip {gz / 1e6:6.2f} MB")
    print(f"  wasm + data: {total / 1e6:.2f} MB (gzip {total_gz / 1e6:.2f} MB), limit {DOWNLOAD_LIMIT_MB} MB: "
          f"{'ok' if total / 1e6 <= DOWNLOAD_LIMIT_MB else 'OVER'}")
    ok &= total / 1e6 <= DOWNLOAD_LIMIT_MB

    with Server(args.build_web) as server:
        url = server.url + "index.html"
        loads = [load_once(url) for _ in range(args.loads)]
        load = statistics.median(loads)
        print(f"Page load to interactive menu, cold: median {load:.2f} s of {', '.join(f'{x:.2f}' for x in loads)}; "
              f"limit {LOAD_LIMIT_S} s: {'ok' if load <= LOAD_LIMIT_S else 'OVER'}")
        ok &= load <= LOAD_LIMIT_S

        interval, times = browser_frames(url + "?quality=low", args.frames)
    web_median = statistics.median(times)
    web_p99 = sorted(times)[min(len(times) - 1, int(0.99 * len(times)))]
    n, native_median, native_p99 = native_frames(args.native, args.frames * 2)
    ratio = web_median / native_median
    print(f"Race frame 540x960 low, browser (SwiftShader) as paced by the browser: {interval:.2f} ms a frame "
          f"({1000 / interval:.0f} fps)")
    print(f"Race frame 540x960 low, each drawn to its end: browser (SwiftShader) median {web_median:.2f} ms, "
          f"p99 {web_p99:.2f} ms over {len(times)} frames; native (llvmpipe) median {native_median:.2f} ms, p99 {native_p99:.2f} ms over {n} "
          f"frames; ratio {ratio:.2f}, limit {FRAME_RATIO_LIMIT}: {'ok' if ratio <= FRAME_RATIO_LIMIT else 'OVER'}")
    ok &= ratio <= FRAME_RATIO_LIMIT
    return 0 if ok else 1


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as e:
        print(f"FAIL: {e}", file=sys.stderr)
        sys.exit(1)
