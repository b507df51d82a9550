"""Drives the web build in Debian's headless Chromium: the file server on 127.0.0.1, a browser set
up as a phone (touch, a pixel ratio above 1) with WebGL 2 through SwiftShader, and the game's
read-only probe (`Module.rollProbe()`, see web/pre.js). Shared by the browser test and the web
figures in bench/web/."""

import base64
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SERVE = ROOT / "scripts" / "web-serve"


class Failure(Exception):
    pass


class Server:
    """scripts/web-serve on a free port of 127.0.0.1, for as long as the `with` lasts."""

    def __init__(self, folder):
        self.folder = Path(folder)
        self.process = None
        self.url = None

    def __enter__(self):
        self.process = subprocess.Popen(["/usr/bin/python3", str(SERVE), str(self.folder), "--port", "0", "--quiet"],
                                        stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        if "http://127.0.0.1:" not in line:
            self.process.kill()
            raise Failure(f"web-serve did not start: {line!r}")
        self.url = line.split(" at ", 1)[1].strip()
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()


def find_driver():
    for path in ("/usr/bin/chromedriver", shutil.which("chromedriver") or ""):
        if path and os.path.exists(path):
            return path
    raise Failure("no chromedriver: install Debian's chromium-driver (scripts/bootstrap-web does)")


class Browser:
    """Headless Chromium with a fresh profile. `phone` sets a touch screen of width x height CSS
    pixels at `ratio` device pixels each; otherwise a desktop window of that size."""

    def __init__(self, width=360, height=640, ratio=1.5, phone=True, extra_args=()):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service

        self.profile = tempfile.mkdtemp(prefix="rollrace-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for arg in ("--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                    "--ignore-gpu-blocklist", "--no-sandbox", "--disable-dev-shm-usage", "--no-first-run",
                    "--no-default-browser-check", "--disable-extensions", "--disable-background-networking",
                    "--disable-component-update", "--disable-sync", "--mute-audio",
                    "--autoplay-policy=user-gesture-required", f"--user-data-dir={self.profile}",
                    f"--window-size={width},{height}", *extra_args):
            options.add_argument(arg)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        service = Service(find_driver())
        self.driver = webdriver.Chrome(service=service, options=options)
        self.driver.set_script_timeout(30)
        self.width, self.height, self.ratio, self.phone = width, height, ratio, phone
        self.cdp("Emulation.setDeviceMetricsOverride",
                 {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": phone})
        if phone:
            self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        # The page keeps the focus a player's window would have.
        self.cdp("Emulation.setFocusEmulationEnabled", {"enabled": True})
        self.logs = []

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def cdp(self, command, params=None):
        return self.driver.execute_cdp_cmd(command, params or {})

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def console(self):
        """Console messages since the last call, kept in `logs` too."""
        entries = self.driver.get_log("browser")
        self.logs.extend(entries)
        return entries

    def shot(self, path):
        """A PNG of the page as shown, at the device's pixels."""
        data = self.cdp("Page.captureScreenshot", {"format": "png"})["data"]
        Path(path).parent.mkdir(parents=True, exist_ok=True)
        Path(path).write_bytes(base64.b64decode(data))

    # --- touch ----------------------------------------------------------------------------------
    def touch(self, kind, points):
        self.cdp("Input.dispatchTouchEvent",
                 {"type": kind, "touchPoints": [{"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4} for x, y in points]})

    def tap(self, x, y):
        """A finger on a phone, the left mouse button on a desktop."""
        if not self.phone:
            self.cdp("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
            time.sleep(0.05)
            for kind in ("mousePressed", "mouseReleased"):
                self.cdp("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})
                time.sleep(0.08)
            return
        self.touch("touchStart", [(x, y)])
        time.sleep(0.08)
        self.touch("touchEnd", [])

    def swipe(self, x0, y0, x1, y1, steps=6, seconds=0.15):
        self.touch("touchStart", [(x0, y0)])
        for i in range(1, steps + 1):
            time.sleep(seconds / steps)
            f = i / steps
            self.touch("touchMove", [(x0 + (x1 - x0) * f, y0 + (y1 - y0) * f)])
        self.touch("touchEnd", [])


class Game:
    """The page of the game in a `Browser`, read through its probe."""

    def __init__(self, browser, url):
        self.browser = browser
        self.url = url

    def open(self):
        self.browser.driver.get(self.url)

    def probe(self):
        return self.browser.js("return window.Module && Module.rollProbe ? Module.rollProbe() : null;")

    def wait(self, what, test, timeout=60, every=0.1):
        """Polls the probe until `test(state)` holds; the last state, or Failure after `timeout` s."""
        end = time.monotonic() + timeout
        state = None
        while time.monotonic() < end:
            try:
                state = self.probe()
            except Exception:  # the page is between loads
                state = None
            if state is not None and test(state):
                return state
            time.sleep(every)
        raise Failure(f"timed out after {timeout} s waiting for {what}; last state: {brief(state)}")

    @staticmethod
    def control(state, name):
        for c in (state or {}).get("controls", []):
            if c["name"] == name:
                return c
        return None

    @staticmethod
    def ready(state, name):
        c = Game.control(state, name)
        return c is not None and c["interactable"] and c["tappable"]

    def tap_control(self, state, name):
        c = self.control(state, name)
        if c is None:
            raise Failure(f"no control {name!r} on screen; controls: {[x['name'] for x in state['controls']]}")
        self.browser.tap(c["x"] + c["width"] / 2, c["y"] + c["height"] / 2)

    def menu_ready(self, state):
        """The main menu is up and answers taps: its race button, or the name popup over it."""
        return state["scene"] == 2 and not state["loading"] and (self.ready(state, "Race Button") or
                                                                 self.ready(state, "Field"))


def brief(state):
    if not state:
        return state
    keep = {k: v for k, v in state.items() if k != "controls"}
    keep["controls"] = [c["name"] for c in state.get("controls", []) if c.get("tappable")]
    return keep


def require_tools():
    try:
        import selenium  # noqa: F401
    except ImportError:
        raise Failure("no selenium for this python: run the test with Debian's /usr/bin/python3 and "
                      "install python3-selenium (scripts/bootstrap-web does)")
    if not os.path.exists("/usr/bin/chromium"):
        raise Failure("no /usr/bin/chromium: install Debian's chromium (scripts/bootstrap-web does)")
    find_driver()


def main_guard(run):
    try:
        return run()
    except Failure as e:
        print(f"FAIL: {e}", file=sys.stderr)
        return 1
