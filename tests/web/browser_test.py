#!/usr/bin/python3
"""Plays the web build in headless Chromium as a phone player would: the page loads with no
console error, the menu comes up and follows the phone's rotation, a second tab is told the game
is open elsewhere, the sound starts with the first tap, the name is
typed into the name field (key events, inserted text and an input method's composition) and
confirmed, RACE starts a race that swipes steer, the HUD shows the place, a hidden tab holds the
game still and a shown one lets it go on, the race ends and pays its coins, and after a reload the
name and the coins are still there. Each step leaves a screenshot in build-web/shots/.

Run by `make web-test` with Debian's python3 (for python3-selenium)."""

import argparse
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from webgame import Browser, Failure, Game, Server, brief, main_guard, require_tools  # noqa: E402

NAME = "Rosé"


class Steps:
    def __init__(self, shots):
        self.shots = Path(shots)
        self.passed = 0
        self.number = 0

    def done(self, what, browser):
        self.number += 1
        path = self.shots / f"{self.number:02d}-{what}.png"
        browser.shot(path)
        self.passed += 1
        print(f"ok {self.number:2d} {what} ({path.name})", flush=True)


def console_errors(browser):
    # Chromium reports a failed load and an uncaught exception as SEVERE.
    return [e["message"] for e in browser.console() if e.get("level") == "SEVERE"]


def audio_runs(browser, why, timeout=5):
    end = time.monotonic() + timeout
    while (state := browser.js("return Module.rollAudioState();")) != "running":
        if time.monotonic() > end:
            raise Failure(f"{why} (the audio context is {state})")
        time.sleep(0.1)


def hide(browser, hidden):
    """What a phone does to the page when another tab comes in front or the screen locks."""
    browser.js("""
        const hidden = arguments[0];
        Object.defineProperty(document, 'hidden', {configurable: true, get: () => hidden});
        Object.defineProperty(document, 'visibilityState', {configurable: true,
                                                             get: () => hidden ? 'hidden' : 'visible'});
        document.dispatchEvent(new Event('visibilitychange'));""", hidden)


def run(build, shots_dir, race_seconds):
    require_tools()
    steps = Steps(shots_dir)
    for old in Path(shots_dir).glob("*.png"):
        old.unlink()
    with Server(build) as server:
        browser = Browser(width=360, height=640, ratio=1.5, phone=True)
        try:
            game = Game(browser, server.url + "index.html")
            play(game, browser, steps, race_seconds)
        except Failure as e:
            print(f"FAIL after step {steps.number}: {e}", flush=True)
            try:
                browser.shot(Path(shots_dir) / f"{steps.number + 1:02d}-FAILED.png")
                for entry in browser.logs + browser.console():
                    print("  console:", entry.get("level"), entry.get("message"))
            except Exception:
                pass
            print(f"{steps.passed} passed, 1 failed")
            return 1
        finally:
            browser.close()
        # A browser without WebGL 2 is told so instead of getting a blank page.
        browser = Browser(extra_args=("--disable-3d-apis",))
        try:
            browser.driver.get(server.url + "index.html")
            time.sleep(1.0)
            shown = browser.js("const m = document.getElementById('message');"
                               "return m && !m.hidden ? m.textContent : '';")
            if "WebGL 2" not in shown or browser.js("return !!(window.Module && Module._roll_web_probe);"):
                print(f"FAIL: a browser without WebGL 2 was not told so: {shown!r}")
                print(f"{steps.passed} passed, 1 failed")
                return 1
            steps.done("no-webgl2", browser)
        finally:
            browser.close()
    print(f"{steps.passed} passed, 0 failed")
    return 0


def play(game, browser, steps, race_seconds):
    game.open()
    state = game.wait("the main menu", game.menu_ready, timeout=60)
    if state["screen"] != [540, 960]:
        raise Failure(f"the game draws {state['screen']} pixels on a 360x640 page at ratio 1.5, not 540x960")
    errors = console_errors(browser)
    if errors:
        raise Failure(f"console errors while loading: {errors}")
    steps.done("menu", browser)

    # Turned sideways the page is wide, and the game draws the new shape at the same ratio.
    browser.cdp("Emulation.setDeviceMetricsOverride", {"width": 640, "height": 360, "deviceScaleFactor": 1.5,
                                                       "mobile": True, "screenOrientation":
                                                       {"type": "landscapePrimary", "angle": 90}})
    game.wait("the game to follow the rotation", lambda s: s["screen"] == [960, 540] and s["window"] == [640, 360],
              timeout=10)
    time.sleep(0.5)
    steps.done("rotated", browser)
    browser.cdp("Emulation.setDeviceMetricsOverride", {"width": 360, "height": 640, "deviceScaleFactor": 1.5,
                                                       "mobile": True, "screenOrientation":
                                                       {"type": "portraitPrimary", "angle": 0}})
    game.wait("the game to stand upright again", lambda s: s["screen"] == [540, 960], timeout=10)

    # A second tab on the same origin waits instead of opening the same progress twice.
    first = browser.driver.current_window_handle
    browser.driver.switch_to.new_window("tab")
    browser.cdp("Emulation.setDeviceMetricsOverride", {"width": 360, "height": 640, "deviceScaleFactor": 1.5,
                                                       "mobile": True})
    browser.driver.get(game.url)
    time.sleep(1.5)
    shown = browser.js("const m = document.getElementById('message'); return m && !m.hidden ? m.textContent : '';")
    if "open in another tab" not in shown:
        raise Failure(f"a second tab did not say the game is open elsewhere: {shown!r}")
    if browser.js("return !!(window.Module && Module._roll_web_probe);"):
        raise Failure("a second tab started a second game")
    steps.done("second-tab", browser)
    browser.driver.close()
    browser.driver.switch_to.window(first)
    state = game.wait("the menu after the second tab", game.menu_ready, timeout=20)

    # The name popup of a first run: tap the field, type, confirm.
    state = game.wait("the name popup", lambda s: game.ready(s, "Field"), timeout=20)
    game.tap_control(state, "Field")
    game.wait("the name field to take text", lambda s: game.control(s, "Field")["focused"], timeout=10)
    # Headless Chromium lets the audio start without a tap; a phone's browser waits for one.
    audio_runs(browser, "no sound after the first tap")
    focused = browser.js("return document.activeElement && document.activeElement.id;")
    if focused != "text-input":
        raise Failure(f"the page's text field has no focus (a phone would show no keyboard): {focused!r}")
    steps.done("name-field", browser)
    def field_reads(text):
        # A person types slower than a frame: each edit is seen before the next one comes.
        return game.wait(f"the name field to read {text!r}", lambda s: game.control(s, "Field")["text"] == text,
                         timeout=10)

    browser.driver.switch_to.active_element.send_keys("Rox")       # key events
    field_reads("Rox")
    for kind in ("rawKeyDown", "keyUp"):
        browser.cdp("Input.dispatchKeyEvent", {"type": kind, "key": "Backspace", "code": "Backspace",
                                               "windowsVirtualKeyCode": 8})
    field_reads("Ro")
    browser.cdp("Input.insertText", {"text": "s"})                 # a paste or a keyboard's word
    field_reads("Ros")
    browser.cdp("Input.imeSetComposition", {"text": "e", "selectionStart": 1, "selectionEnd": 1})
    browser.cdp("Input.imeSetComposition", {"text": "é", "selectionStart": 1, "selectionEnd": 1})
    browser.cdp("Input.insertText", {"text": "é"})                 # the composition committed
    state = field_reads(NAME)
    steps.done("name-typed", browser)
    game.tap_control(state, "OK Button")
    state = game.wait("the name to be stored", lambda s: s["name"] == NAME and game.ready(s, "Race Button"),
                      timeout=10)
    steps.done("name-confirmed", browser)
    coins_before = state["coins"]

    # The race: RACE, the opening, swipes, the HUD's place.
    game.tap_control(state, "Race Button")
    state = game.wait("the race to start", lambda s: s["scene"] == 3 and s["place"] is not None, timeout=60)
    if state["steering"] != "strokes":
        raise Failure(f"a phone's game steers by {state['steering']}, not by swipes")
    steps.done("race-start", browser)
    swipes = state["swipes"]
    cx, cy = browser.width / 2, browser.height * 0.7
    strokes = ((0, -120), (-90, -60), (90, -60), (0, -120))
    for dx, dy in strokes:
        browser.swipe(cx, cy, cx + dx, cy + dy)
        time.sleep(0.4)
    state = game.wait("the swipes to steer", lambda s: s["swipes"] - swipes == len(strokes), timeout=5)
    if state["place"] < 1:
        raise Failure(f"the HUD shows the place {state['place']}")
    steps.done(f"race-swiped-place-{state['place']}", browser)

    # A hidden tab holds the game still; shown again, it goes on.
    hide(browser, True)
    held = game.wait("the game to hold still", lambda s: s["paused"] and s["timeScale"] == 0, timeout=5)
    time.sleep(1.0)
    later = game.probe()
    if later["time"] != held["time"]:
        raise Failure(f"game time went on in a hidden tab: {held['time']} -> {later['time']}")
    if browser.js("return Module.rollAudioState();") == "running":
        raise Failure("the sound went on in a hidden tab")
    steps.done("hidden-held", browser)
    hide(browser, False)
    state = game.wait("the game to go on", lambda s: not s["paused"] and s["time"] > later["time"], timeout=5)
    if state["time"] - later["time"] > 1.0:
        raise Failure(f"the game jumped {state['time'] - later['time']:.2f} s on coming back")
    audio_runs(browser, "the sound did not come back with the tab")
    steps.done("shown-goes-on", browser)

    # The rest of the race: keep pushing forward until the ranking table, then back to the menu.
    end = time.monotonic() + race_seconds
    while time.monotonic() < end:
        state = game.probe()
        if state and game.ready(state, "Ranking Table"):
            break
        browser.swipe(cx, cy, cx, cy - 120)
        time.sleep(0.5)
    else:
        raise Failure(f"the race did not end within {race_seconds} s; last state: {brief(state)}")
    steps.done("ranking", browser)
    game.tap_control(state, "Ranking Table")
    state = game.wait("the menu with the reward", lambda s: s["scene"] == 2 and game.ready(s, "Claim Button"),
                      timeout=30)
    steps.done("reward", browser)
    game.tap_control(state, "Claim Button")
    state = game.wait("the coins to be paid", lambda s: s["coins"] > coins_before, timeout=15)
    coins = state["coins"]
    time.sleep(0.5)
    steps.done(f"coins-{coins:g}", browser)

    # Progress survives a reload.
    browser.driver.refresh()
    state = game.wait("the menu after a reload", game.menu_ready, timeout=60)
    if state["name"] != NAME or state["coins"] != coins:
        raise Failure(f"after a reload the name is {state['name']!r} and the coins {state['coins']}, "
                      f"not {NAME!r} and {coins}")
    if game.ready(state, "Field"):
        raise Failure("after a reload the game asks for the name again")
    errors = console_errors(browser)
    if errors:
        raise Failure(f"console errors: {errors}")
    steps.done("reloaded-kept", browser)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build-web", help="the web build's folder (default build-web)")
    parser.add_argument("--shots", default=None, help="where the screenshots go (default BUILD/shots)")
    parser.add_argument("--race-seconds", type=float, default=240, help="longest wait for the race to end")
    args = parser.parse_args()
    shots = args.shots or str(Path(args.build) / "shots")
    return main_guard(lambda: run(args.build, shots, args.race_seconds))


if __name__ == "__main__":
    sys.exit(main())
