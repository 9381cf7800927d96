#!/usr/bin/env python3
"""The browser build in a real browser: Debian's Chromium, headless, driven
over its DevTools protocol through a pipe (no browser download, no network).

    web/browser_test.py DIR                 the checks (scripts/test runs them)
    web/browser_test.py --bench DIR ROOT    the web figures, beside the native ones
    web/browser_test.py --bench-frames DIR ROOT   the hunt's frame rate only, page beside window
    web/browser_test.py --screenshot DIR FILE   the page's main menu as a PNG

The checks, each printed as one line, then "N passed, N failed":
  - on a throttled line the loading bar moves with the download and is full
    only once the game's big files have come;
  - served cross-origin isolated (web/serve.py): the page takes the build
    with threads and draws the main menu, seen by its buttons (each where the
    desktop's menu has it, in its colours) and by a real click on Play;
  - tests/e2e/hunt_gun_complete.e2e played through Module.consoleLine on a
    page that draws each frame: the replies, and a screenshot of the hunt that
    shows the world (block by block as the desktop draws it), which the same
    hunt on a page that drops every 3D draw fails;
  - the coins it won survive a reload; a phone's 3x screen draws near
    1280x720, not at its full pixel ratio; the page starts again offline and
    can be installed;
  - served by a plain static server (python3 -m http.server: no headers, no
    compression): the build without threads draws the menu and plays the hunt;
  - two tabs: the second waits and offers to take over; taking over moves the
    game with its progress, and nothing either tab wrote is lost (with Web
    Locks, and without them, where the tabs ask each other);
  - storage blocked, full and cleared while the page is open: the main menu
    says progress cannot be saved, saving is tried again, no save hangs, and
    the progress is kept once the storage works again;
  - without WebGL 2 the page says in words why it cannot start;
  - no page logged an error, or a warning outside a short list of known ones.
"""
import base64
import gzip
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"

# Console warnings a page may print: the game's own log lines of a start
# (Emscripten sends stderr to console.warn) and the browser's notes on its
# software GL. Anything else fails the check.
KNOWN_WARNINGS = [
    r"^savanna-rider: ",                     # the game's log lines
    r"^Window: ",
    r"^\[\.WebGL-[0-9a-fx]+\]",              # Chromium's notes on SwiftShader's GL
    r"GPU stall due to ReadPixels",
    r"Automatic fallback to software WebGL has been deprecated",
    r"USE_PTHREADS \+ ALLOW_MEMORY_GROWTH",
    r"^The ScriptProcessorNode is deprecated",  # SDL's Web Audio output
    r"^Blocking on the main thread is very dangerous",  # the build with threads joins its workers
]
# Only where a check breaks the storage on purpose.
STORAGE_WARNINGS = [r"^savanna-rider: (reading|saving to) the browser storage failed"]


# --- the browser ----------------------------------------------------------------
# How Chromium draws WebGL: SwiftShader (its own software Vulkan, behind ANGLE;
# every check uses it), or ANGLE on the system's EGL, which here is Mesa's
# llvmpipe: the rasteriser the native game draws with, so the page's frame can
# be set beside the native one with the rasteriser the same.
GL_FLAGS = {"swiftshader": ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
            "llvmpipe": ["--use-gl=angle", "--use-angle=gl-egl", "--ignore-gpu-blocklist"]}


class Browser:
    """Chromium with --remote-debugging-pipe: JSON messages ended by NUL on fds 3 (in) and 4 (out)."""

    def __init__(self, width=1280, height=720, cpus=None, gl="swiftshader"):
        self.profile = tempfile.mkdtemp(prefix="sr-chromium-")
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        args = [CHROMIUM, "--headless=new", *GL_FLAGS[gl], "--remote-debugging-pipe",
                f"--user-data-dir={self.profile}", f"--window-size={width},{height}",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--no-first-run", "--disable-quic", "--no-default-browser-check", "--mute-audio",
                "--autoplay-policy=no-user-gesture-required", "--disable-background-timer-throttling",
                "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses root without it
        env = dict(os.environ)
        if cpus:
            # Every process of the browser (its GPU process draws) on the same
            # cores as the native game it is set beside.
            args[:0] = ["taskset", "-c", cpus]
            if gl == "llvmpipe":  # as many raster threads as the native game gets there
                env["LP_NUM_THREADS"] = subprocess.run(["taskset", "-c", cpus, "nproc"], capture_output=True,
                                                       text=True).stdout.strip()

        def fds():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.proc = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=fds, env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []

    def send(self, method, params=None, session=None, timeout=60):
        self.next_id += 1
        msg = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            msg["sessionId"] = session
        os.write(self.to_browser, json.dumps(msg).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            reply = self._read(deadline)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            self.events.append(reply)

    def _read(self, deadline):
        while b"\0" not in self.buffer:
            if time.monotonic() > deadline:
                raise TimeoutError("the browser did not answer")
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                raise RuntimeError("the browser closed its pipe")
            self.buffer += chunk
        raw, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(raw)

    def new_page(self, width=1280, height=720, init_script=None):
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self, session, target)
        for domain in ("Page.enable", "Runtime.enable", "Log.enable"):
            page.send(domain)
        page.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        if init_script:
            page.send("Page.addScriptToEvaluateOnNewDocument", {"source": init_script})
        return page

    def close(self):
        try:
            self.send("Browser.close", timeout=5)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """One tab, over its own DevTools session."""

    def __init__(self, browser, session, target):
        self.browser, self.session, self.target = browser, session, target
        self.allowed = list(KNOWN_WARNINGS)

    def send(self, method, params=None, timeout=60):
        return self.browser.send(method, params, session=self.session, timeout=timeout)

    def evaluate(self, expression, timeout=120):
        result = self.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                "returnByValue": True}, timeout=timeout)
        if "exceptionDetails" in result:
            raise RuntimeError(f"page script failed: {result['exceptionDetails'].get('text')} "
                               f"{result['exceptionDetails'].get('exception', {}).get('description', '')}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout=60):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                if self.evaluate(expression):
                    return True
            except RuntimeError:
                pass  # the page is between documents
            time.sleep(0.05)
        return False

    def navigate(self, url):
        self.send("Page.navigate", {"url": url})
        time.sleep(0.1)  # the old document goes before the new one is asked anything

    def line(self, command):
        return self.evaluate(f"Module.consoleLine({json.dumps(command)})")

    def frames_drawn(self, n=3):
        self.evaluate("new Promise(r => { let n = 0; (function f() { if (++n > %d) r(); else requestAnimationFrame(f); })(); })" % n)

    def screenshot(self):
        return base64.b64decode(self.send("Page.captureScreenshot", {"format": "png"})["data"])

    def click(self, x, y):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    def problems(self):
        """Errors, exceptions and unknown warnings this tab logged."""
        out = []
        for e in self.browser.events:
            if e.get("sessionId") != self.session:
                continue
            m, p = e.get("method"), e.get("params", {})
            text, level = None, None
            if m == "Runtime.consoleAPICalled" and p.get("type") in ("error", "warning"):
                level = p["type"]
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in p.get("args", []))
            elif m == "Runtime.exceptionThrown":
                d = p.get("exceptionDetails", {})
                level, text = "error", d.get("exception", {}).get("description") or d.get("text", "exception")
            elif m == "Log.entryAdded" and p.get("entry", {}).get("level") in ("error", "warning"):
                level, text = p["entry"]["level"], p["entry"].get("text", "")
            if text is None:
                continue
            if level == "warning" and any(re.search(a, text) for a in self.allowed):
                continue
            out.append(f"{level}: {text}")
        return out


class Server:
    """web/serve.py (isolated, compressed, cached) or, plain, Python's own static server."""

    def __init__(self, directory, plain=False):
        if plain:
            cmd = [sys.executable, "-m", "http.server", "--bind", "127.0.0.1", "--directory", directory, "0"]
        else:
            cmd = [sys.executable, os.path.join(HERE, "serve.py"), directory, "0"]
        self.proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                     env=dict(os.environ, PYTHONUNBUFFERED="1"))
        first = self.proc.stdout.readline()
        port = re.search(r"(?:port |:)(\d+)", first).group(1)
        self.url = f"http://127.0.0.1:{port}/"

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait()


# --- pictures -------------------------------------------------------------------
def png_pixels(data):
    """RGB(A) rows of an 8-bit non-interlaced PNG (what Chromium writes)."""
    pos, chunks = 8, []
    width = height = channels = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            channels = {2: 3, 6: 4}[colour]
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def colour_summary(png):
    """Mean colour and the share of each coarse colour bin, over a sparse grid of pixels."""
    w, h, ch, rows = png_pixels(png)
    bins, total, mean = {}, 0, [0, 0, 0]
    for y in range(0, h, 8):
        row = rows[y]
        for x in range(0, w, 8):
            r, g, b = row[x * ch], row[x * ch + 1], row[x * ch + 2]
            key = (r // 32, g // 32, b // 32)
            bins[key] = bins.get(key, 0) + 1
            mean[0] += r; mean[1] += g; mean[2] += b
            total += 1
    return [m / total for m in mean], {k: v / total for k, v in bins.items()}


def looks_like(picture, reference):
    """The page's menu against the desktop's menu screenshot: the same mean
    colour (within a tolerance for the size and the renderer) and most of
    the picture in colour bins the reference also has."""
    mean, bins = colour_summary(picture)
    ref_mean, ref_bins = colour_summary(reference)
    distance = sum((a - b) ** 2 for a, b in zip(mean, ref_mean)) ** 0.5
    shared = sum(share for key, share in bins.items() if ref_bins.get(key, 0) > 0.002)
    blank = max(bins.values()) > 0.97
    return not blank and distance < 40 and shared > 0.8, \
        f"mean colour {[round(m) for m in mean]} vs {[round(m) for m in ref_mean]}, {shared:.0%} in the menu's colours"


# --- the console script ---------------------------------------------------------
def play_script(browser, path):
    """Runs an e2e script (tests/e2e syntax) through Module.consoleLine; returns failures."""
    failures, last = [], None
    lines = open(path, encoding="utf-8").read().split("\n")
    pending = None  # (command, reply) awaiting its expectation

    def settle():
        if pending and not pending[1].startswith("ok"):
            failures.append(f"{pending[0]} -> {pending[1]}")

    for line in lines:
        if line.startswith("=> "):
            if last is None or last[1] != line[3:]:
                failures.append(f"{last[0] if last else '?'}: expected {line[3:]!r}, got {last[1] if last else None!r}")
            pending = None
            continue
        if line.startswith("=~ "):
            if last is None or not re.search(line[3:], last[1]):
                failures.append(f"{last[0] if last else '?'}: expected to match {line[3:]!r}, got {last[1] if last else None!r}")
            pending = None
            continue
        if line.startswith("=! "):
            if last is None or not last[1].startswith(line[3:]):
                failures.append(f"{last[0] if last else '?'}: expected {line[3:]!r}..., got {last[1] if last else None!r}")
            pending = None
            continue
        settle()
        pending = None
        if not line.strip() or line.startswith("#"):
            continue
        reply = browser.evaluate(f"Module.consoleLine({json.dumps(line)})")
        last = (line, reply)
        pending = last
    settle()
    return failures


# --- the checks -----------------------------------------------------------------
# Where the main menu's buttons are at 1280x720 (a patch inside each, clear of
# its label), as the desktop's menu screenshot shows them.
MENU_BUTTONS = {"Play": (500, 340, 540, 420), "Trophies": (515, 470, 540, 525),
                "Privacy Policy": (98, 620, 108, 672), "Visit": (380, 620, 455, 630),
                "Rate us": (660, 620, 715, 630), "More games": (940, 620, 955, 672)}
PLAY_CENTRE = (640, 380)
HUNT_SCRIPT = os.path.join(ROOT, "tests", "e2e", "hunt_gun_complete.e2e")


def hunt_reference():
    """The desktop's screenshot of the start of level 1 with the same seed."""
    return open(os.path.join(ROOT, "docs", "screenshots", "hunt.png"), "rb").read()
NOT_SAVED = "get MainScene.txt_coins/txt_progress_not_saved"


def patch_mean(rows, channels, box):
    x0, y0, x1, y1 = box
    total, n = [0, 0, 0], 0
    for y in range(y0, y1):
        row = rows[y]
        for x in range(x0, x1):
            for c in range(3):
                total[c] += row[x * channels + c]
            n += 1
    return [t / n for t in total]


def menu_by_its_buttons(picture, reference):
    """Each button's patch has the desktop menu's colour at the same place."""
    w, h, ch, rows = png_pixels(picture)
    rw, rh, rch, ref_rows = png_pixels(reference)
    if (w, h) != (rw, rh):
        return False, f"the page is {w}x{h}, the menu {rw}x{rh}"
    off = []
    for name, box in MENU_BUTTONS.items():
        a, b = patch_mean(rows, ch, box), patch_mean(ref_rows, rch, box)
        if sum((p - q) ** 2 for p, q in zip(a, b)) ** 0.5 > 45:
            off.append(f"{name} {[round(v) for v in a]} (menu {[round(v) for v in b]})")
    return not off, ("buttons not where the menu has them: " + ", ".join(off)) if off else "every button in place"


def block_means(png, size=40, top=120):
    """Mean colour of each size x size block below `top` (the top bar)."""
    w, h, ch, rows = png_pixels(png)
    out = {}
    for by in range(top // size, h // size):
        for bx in range(w // size):
            total, n = [0, 0, 0], 0
            for y in range(by * size, by * size + size, 4):
                row = rows[y]
                for x in range(bx * size, bx * size + size, 4):
                    for c in range(3):
                        total[c] += row[x * ch + c]
                    n += 1
            out[(bx, by)] = [t / n for t in total]
    return (w, h), out


def shows_the_world(picture, reference):
    """The hunt as drawn, block by block against the desktop's screenshot of
    the same start of level 1 (docs/screenshots/hunt.png): the horizon, the
    trees, the ground and the rider on the horse where it has them. The menu
    and the loading screen, in the same sand colours, match about half the
    blocks; a frame without its 3D world, fewer."""
    size, blocks = block_means(picture)
    ref_size, ref_blocks = block_means(reference)
    if size != ref_size:
        return False, f"the page is {size[0]}x{size[1]}, the hunt {ref_size[0]}x{ref_size[1]}"
    off = [sum(abs(p - q) for p, q in zip(blocks[k], ref_blocks[k])) / 3 for k in ref_blocks]
    close = sum(1 for d in off if d < 20) / len(off)
    return close >= 0.75, f"{close:.0%} of the blocks below the top bar as in the desktop's hunt (at least 75 %)"


class LookedEnough(Exception):
    pass


def play_with_a_look(page, path, look_after, stop=False):
    """play_script, with a screenshot taken right after the line `look_after`
    (and the script left there with `stop`)."""
    shot = {}

    class Looking:
        def evaluate(self, expression, timeout=120):
            value = page.evaluate(expression, timeout)
            if look_after in expression and "picture" not in shot:
                page.frames_drawn(3)
                shot["picture"] = page.screenshot()
                if stop:
                    raise LookedEnough()
            return value
    try:
        failures = play_script(Looking(), path)
    except LookedEnough:
        failures = []
    return failures, shot.get("picture")


# A page that draws no 3D world: every draw made with the depth test on is dropped.
NO_WORLD = """
(function () {
  var P = WebGL2RenderingContext.prototype, enable = P.enable, disable = P.disable;
  P.enable = function (cap) { if (cap === this.DEPTH_TEST) this.srDepth = true; return enable.call(this, cap); };
  P.disable = function (cap) { if (cap === this.DEPTH_TEST) this.srDepth = false; return disable.call(this, cap); };
  ['drawArrays', 'drawElements', 'drawArraysInstanced', 'drawElementsInstanced', 'drawRangeElements']
    .forEach(function (name) {
      var draw = P[name];
      P[name] = function () { if (!this.srDepth) return draw.apply(this, arguments); };
    });
})();
"""
HUNT_LOOK = "get Gameplay.joystick_Movement.live"


class Checks:
    def __init__(self):
        self.results = []

    def check(self, name, ok, detail=""):
        self.results.append(bool(ok))
        print(f"{'PASS' if ok else 'FAIL'} {name}{': ' + detail if detail else ''}", flush=True)

    def no_problems(self, name, pages):
        problems = [p for page in pages for p in page.problems()]
        self.check(name, not problems, "; ".join(problems[:5]))


def the_menu(checks, page, url, build, label):
    page.navigate(url + "?seed=1&nosw")
    drawn = page.wait_for("window.srFirstFrameMs !== undefined || window.srCannotStart !== undefined", 90)
    cannot = page.evaluate("window.srCannotStart || ''")
    if not drawn or cannot:
        checks.check(f"{label}: the page draws the main menu", False, cannot or "no frame within 90 s")
        return
    page.frames_drawn(30)
    took = page.evaluate("window.srBuild")
    reference = open(os.path.join(ROOT, "docs", "screenshots", "main-menu.png"), "rb").read()
    ok, detail = menu_by_its_buttons(page.screenshot(), reference)
    scene = page.line("scene")
    checks.check(f"{label}: the page takes the build {build} and draws the main menu",
                 ok and took == build and scene == 'ok "MainScene"', f"build {took}; {detail}; scene {scene}")
    # A real click where the menu shows Play leads on to mount selection.
    page.click(*PLAY_CENTRE)
    went = page.wait_for("Module.consoleLine('scene') === 'ok \"HourseSelection\"'", 20)
    checks.check(f"{label}: a click on Play leads to mount selection", went, page.line("scene"))


def the_hunt(checks, page, url, label, draw):
    page.navigate(url + ("?headless&draw&seed=1&nosw" if draw else "?headless&seed=1&nosw"))
    ready = page.wait_for("window.srReady === true", 90)
    if not ready:
        checks.check(f"{label}: hunt_gun_complete.e2e", False, "the headless page did not start")
        return None
    if draw:
        failures, picture = play_with_a_look(page, HUNT_SCRIPT, HUNT_LOOK)
        checks.check(f"{label}: hunt_gun_complete.e2e, every frame drawn", not failures, "; ".join(failures[:5]))
        ok, detail = shows_the_world(picture, hunt_reference()) if picture else (False, "no screenshot")
        checks.check(f"{label}: the drawn hunt shows the world", ok, detail)
    else:
        failures = play_script(page, HUNT_SCRIPT)
        checks.check(f"{label}: hunt_gun_complete.e2e", not failures, "; ".join(failures[:5]))
    # Its coins survive a reload.
    coins = page.line("prefs get TOTAL_COINS")
    saved = page.evaluate("Module.persistFlushed()")
    page.navigate(url + "?headless&seed=1&nosw")
    again = page.wait_for("window.srReady === true", 90) and page.line("prefs get TOTAL_COINS")
    checks.check(f"{label}: the coins survive a reload", coins == "ok 20" and again == coins and saved,
                 f"before {coins}, after {again}, saved {saved}")
    # A write and at once a reload, with no wait for its save.
    page.line("prefs set-int TOTAL_COINS 25")
    page.navigate(url + "?headless&seed=1&nosw")
    kept = page.wait_for("window.srReady === true", 90) and page.line("prefs get TOTAL_COINS")
    checks.check(f"{label}: a write just before a reload is kept", kept == "ok 25", f"after the reload {kept}")
    return True


def no_world_is_seen(checks, browser, url, reference):
    """The world check itself: the same hunt on a page that drops every 3D draw fails it."""
    page = browser.new_page(init_script=NO_WORLD)
    page.navigate(url + "?headless&draw&seed=1&nosw")
    page.wait_for("window.srReady === true", 90)
    _, picture = play_with_a_look(page, HUNT_SCRIPT, HUNT_LOOK, stop=True)
    seen, detail = shows_the_world(picture, reference) if picture else (True, "no screenshot")
    checks.check("a hunt drawn without its 3D world fails the world check", not seen, detail)
    page.send("Target.closeTarget", {"targetId": page.target})


def loading_bar(checks, browser, url):
    """On a 20 Mbit/s line, the bar is full only once the game's last file has come."""
    page = browser.new_page()
    page.send("Network.enable")
    page.send("Network.setCacheDisabled", {"cacheDisabled": True})
    page.send("Network.emulateNetworkConditions", THROTTLE)
    start = len(browser.events)
    page.navigate(url + "?seed=1&nosw")
    seen, came_when_full, deadline = [], None, time.monotonic() + 60
    while time.monotonic() < deadline:
        # With the bar's reading, how many of the .wasm and .data had fully come.
        state = page.evaluate("[window.srLoaded || 0, window.srFirstFrameMs !== undefined, "
                              "performance.getEntriesByType('resource').filter(r => /\\.(wasm|data)$/.test(r.name)).length]")
        seen.append((time.monotonic(), state[0]))
        if state[0] >= 0.999 and came_when_full is None:
            came_when_full = state[2]
        if state[1]:
            break
        time.sleep(0.02)
    ids = {}
    finished = {}
    for e in browser.events[start:]:
        if e.get("sessionId") != page.session:
            continue
        if e.get("method") == "Network.requestWillBeSent":
            ids[e["params"]["requestId"]] = e["params"]["request"]["url"]
        if e.get("method") == "Network.loadingFinished":
            finished[ids.get(e["params"]["requestId"], "")] = True
    game_files = [u for u in ids.values() if re.search(r"\.(wasm|data)$", u)]
    halfway = [v for _, v in seen if 0.2 < v < 0.8]
    full = [v for _, v in seen if v >= 0.999]
    checks.check("the loading bar follows the bytes as they come", halfway and full and came_when_full == 2
                 and all(finished.get(u) for u in game_files) and len(game_files) == 2,
                 f"{len(halfway)} readings between 20 and 80 %; when it was full, {came_when_full} of the "
                 f"{len(game_files)} big files had come")
    page.send("Network.emulateNetworkConditions", {"offline": False, "latency": 0,
                                                   "downloadThroughput": -1, "uploadThroughput": -1})
    page.send("Target.closeTarget", {"targetId": page.target})


def phone_screen(checks, page, url):
    page.send("Emulation.setDeviceMetricsOverride", {"width": 844, "height": 390, "deviceScaleFactor": 3, "mobile": True})
    page.navigate(url + "?seed=1&nosw")
    drawn = page.wait_for("window.srFirstFrameMs !== undefined", 90)
    size = page.evaluate("[document.getElementById('canvas').width, document.getElementById('canvas').height]")
    pixels = size[0] * size[1]
    checks.check("a phone's 3x screen draws near 1280x720", drawn and 0.8 * 921600 <= pixels <= 1.1 * 921600,
                 f"the canvas draws {size[0]}x{size[1]} for 844x390 CSS pixels at 3x"
                 + ("" if drawn else f"; no frame: {page.evaluate('window.srCannotStart || document.title')}"))
    page.send("Emulation.setDeviceMetricsOverride", {"width": 1280, "height": 720, "deviceScaleFactor": 1, "mobile": False})


def offline_and_installable(checks, page, server):
    page.navigate(server.url + "?seed=1")
    page.wait_for("window.srFirstFrameMs !== undefined", 90)
    kept = page.wait_for("""caches.keys().then(ks => Promise.all(ks.map(k => caches.open(k).then(c => c.keys()))))
        .then(l => l.flat().map(r => r.url)).then(urls => urls.some(u => u.endsWith('.wasm'))
        && urls.some(u => u.endsWith('.data')) && urls.some(u => u.endsWith('/')))""", 30)
    errors = page.send("Page.getInstallabilityErrors").get("installabilityErrors", [])
    checks.check("the page can be installed", kept and not errors,
                 ("kept for offline; " if kept else "the game's files were not kept; ") +
                 ("; ".join(e.get("errorId", "") for e in errors) or "no installability errors"))
    server.close()
    page.navigate(server.url + "?seed=1")
    drawn = page.wait_for("window.srFirstFrameMs !== undefined", 90)
    checks.check("the page starts offline after one visit", drawn, page.evaluate("window.srCannotStart || ''") or "")


def two_tabs(checks, browser, first, url):
    """The first tab holds the store; a second waits, takes over, and nothing is lost."""
    first.navigate(url + "?headless&seed=1&nosw")
    first.wait_for("window.srReady === true", 60)
    first.line("prefs set-int TOTAL_COINS 35")
    second = browser.new_page()
    second.navigate(url + "?headless&seed=1&nosw")
    waits = second.wait_for("window.srStoreBusy === true", 30) and not second.evaluate("window.srReady === true")
    said = second.evaluate("document.getElementById('status').textContent")
    checks.check("a second tab waits and offers to take over", waits and "open in another tab" in said,
                 f"busy {waits}, says {said!r}")
    first.line("prefs set-int TOTAL_COINS 36")  # written while the second tab waits
    second.evaluate("document.getElementById('take-over').click()")
    took = second.wait_for("window.srReady === true", 30)
    got = second.line("prefs get TOTAL_COINS") if took else None
    stopped = first.wait_for("window.srStoreTaken === true", 10)
    after = first.line("prefs get TOTAL_COINS")
    checks.check("taking over moves the game and its progress", took and got == "ok 36" and stopped
                 and after.startswith("error:"), f"second tab reads {got}; first tab stopped {stopped}, answers {after!r}")
    second.line("prefs set-int TOTAL_COINS 47")
    second.evaluate("Module.persistFlushed()")
    first.navigate(url + "?headless&seed=1&nosw")
    first.wait_for("window.srStoreBusy === true", 30)
    first.evaluate("document.getElementById('take-over').click()")
    back = first.wait_for("window.srReady === true", 30) and first.line("prefs get TOTAL_COINS")
    checks.check("taking it back keeps what the other tab wrote", back == "ok 47", f"reads {back}")
    return second


FULL_STORAGE = """
window.srStorageFull = false;
window.srStorageSilent = false;
(function () {
  var put = IDBObjectStore.prototype.put, transaction = IDBDatabase.prototype.transaction;
  IDBObjectStore.prototype.put = function () {
    var request = put.apply(this, arguments), tx = this.transaction;
    if (window.srStorageFull) Promise.resolve().then(function () { try { tx.abort(); } catch (e) {} });
    return request;
  };
  // A save that never hears back: a transaction whose requests and end never come.
  IDBDatabase.prototype.transaction = function (names, mode) {
    if (!window.srStorageSilent || mode !== 'readwrite') return transaction.apply(this, arguments);
    var silent = { put: function () { return {}; }, delete: function () { return {}; } };
    return { objectStore: function () { return silent; }, abort: function () {} };
  };
})();
"""


NO_WEB_LOCKS = "Object.defineProperty(Navigator.prototype, 'locks', { get: function () { return undefined; } });"


def two_tabs_without_locks(checks, browser, url):
    """A browser without Web Locks (a page on plain http): the tabs ask each other."""
    first, second = browser.new_page(init_script=NO_WEB_LOCKS), browser.new_page(init_script=NO_WEB_LOCKS)
    first.navigate(url + "?headless&seed=1&nosw")
    first.wait_for("window.srReady === true", 60)
    first.line("prefs set-int TOTAL_COINS 52")
    second.navigate(url + "?headless&seed=1&nosw")
    waits = second.wait_for("window.srStoreBusy === true", 30)
    second.evaluate("document.getElementById('take-over').click()")
    took = second.wait_for("window.srReady === true", 30)
    got = second.line("prefs get TOTAL_COINS") if took else None
    stopped = first.wait_for("window.srStoreTaken === true", 10)
    checks.check("without Web Locks the tabs ask each other: the second waits, takes over, reads the first's progress",
                 waits and got == "ok 52" and stopped, f"waits {waits}, reads {got}, first stopped {stopped}")
    for tab in (first, second):
        tab.send("Target.closeTarget", {"targetId": tab.target})
    return [first, second]


def line_shown(page):
    page.line("frames 2")
    reply = page.line(NOT_SAVED)
    return reply.startswith("ok") and "Progress cannot be saved" in reply and '"active":false' not in reply


def storage_failures(checks, browser, url):
    pages = []
    # Blocked: the browser refuses IndexedDB (as with site data blocked).
    blocked = browser.new_page(init_script=(
        "indexedDB.open = function () { throw new DOMException('The user denied permission to access the "
        "database.', 'SecurityError'); };"))
    blocked.allowed += STORAGE_WARNINGS
    pages.append(blocked)
    blocked.navigate(url + "?headless&seed=1&nosw")
    ready = blocked.wait_for("window.srReady === true", 60)
    shown = ready and line_shown(blocked)
    blocked.line("prefs set-int TOTAL_COINS 5")
    retried = blocked.wait_for("Module.persist.failed >= 3 && !Module.persist.running", 20)
    checks.check("storage blocked: the menu says progress cannot be saved, saving is tried again",
                 shown and retried, f"line {shown}, saves tried {blocked.evaluate('Module.persist.failed')}")
    blocked.send("Target.closeTarget", {"targetId": blocked.target})

    # Full: every write's transaction is refused at its end, as when the
    # quota is used up (Chromium's DevTools quota override does not reach
    # IndexedDB here); then there is room again.
    page = browser.new_page(init_script=FULL_STORAGE)
    page.allowed += STORAGE_WARNINGS
    pages.append(page)
    origin = url.rstrip("/")
    page.navigate(url + "?headless&seed=1&nosw")
    page.wait_for("window.srReady === true", 60)
    page.evaluate("Module.persistFlushed()")
    page.evaluate("window.srStorageFull = true")
    page.line("prefs set-int TOTAL_COINS 70")
    page.line("prefs set-string IS_GUN_2_UNLOCK TRUE")
    ended = page.wait_for("Module.persist.failing && !Module.persist.running", 20)
    shown = ended and line_shown(page)
    page.line("prefs set-int TOTAL_COINS 71")  # the next save runs
    next_ran = page.wait_for("Module.persist.failed >= 2 && !Module.persist.running", 20)
    page.evaluate("window.srStorageFull = false")
    # A save that gets no answer ends after its time limit too, and the next one runs.
    page.evaluate("window.srStorageSilent = true; Module.saveTimeoutMs = 1000")
    page.line("prefs set-int TOTAL_COINS 71")
    silent_ended = page.wait_for("Module.persist.lastError.indexOf('no answer') >= 0 && !Module.persist.running", 20)
    page.evaluate("window.srStorageSilent = false")
    recovered = page.wait_for("!Module.persist.failing", 30)
    gone = recovered and not line_shown(page)
    page.navigate(url + "?headless&seed=1&nosw")
    kept = page.wait_for("window.srReady === true", 60) and page.line("prefs get TOTAL_COINS")
    checks.check("storage full: the line, no save hangs, the next one runs, all kept once there is room",
                 shown and next_ran and silent_ended and gone and kept == "ok 71",
                 f"failed save ended {ended}, line {shown}, next save ran {next_ran}, a save with no answer "
                 f"ended {silent_ended}, recovered {recovered}, line gone {gone}, after a reload {kept}")

    # Cleared: the site's data removed while the page is open; the next save writes it all again.
    page.send("Storage.clearDataForOrigin", {"origin": origin, "storageTypes": "indexeddb"})
    emptied = page.wait_for("indexedDB.databases().then(d => d.length === 0)", 10)
    page.line("prefs set-int TOTAL_COINS 80")
    saved = page.evaluate("Module.persistFlushed()")
    page.navigate(url + "?headless&seed=1&nosw")
    kept = page.wait_for("window.srReady === true", 60) and page.line("prefs get TOTAL_COINS")
    unlocked = page.line("prefs get IS_GUN_2_UNLOCK")
    checks.check("storage cleared while open: the next save writes the progress again",
                 emptied and saved and kept == "ok 80" and unlocked == 'ok "TRUE"',
                 f"cleared {emptied}, saved {saved}, after a reload {kept}, {unlocked}")
    return pages


def cannot_start(checks, browser, url):
    """A browser without WebGL 2: the page says so, in words, and downloads nothing of the game."""
    page = browser.new_page(init_script="HTMLCanvasElement.prototype.getContext = function () { return null; };")
    page.navigate(url + "?seed=1&nosw")
    said = page.wait_for("window.srCannotStart !== undefined", 20) and page.evaluate(
        "document.getElementById('loading').innerText")
    checks.check("without WebGL 2 the page says why it cannot start", said and "WebGL 2" in said,
                 repr(said).replace("\\n", " / "))
    page.send("Target.closeTarget", {"targetId": page.target})


def run_checks(directory):
    checks = Checks()
    isolated, plain = Server(directory), Server(directory, plain=True)
    try:
        browser = Browser()  # a profile of its own: its hunt leaves the store played
        try:
            no_world_is_seen(checks, browser, isolated.url, hunt_reference())
        finally:
            browser.close()
        browser = Browser()
        try:
            loading_bar(checks, browser, isolated.url)
            page = browser.new_page()
            the_menu(checks, page, isolated.url, "threads", "isolated")
            the_hunt(checks, page, isolated.url, "isolated", draw=True)
            phone_screen(checks, page, isolated.url)
            offline_and_installable(checks, page, isolated)
            checks.no_problems("isolated: no error or unknown warning in the page", [page])
        finally:
            browser.close()

        browser = Browser()
        try:
            page = browser.new_page()
            the_menu(checks, page, plain.url, "single", "plain host")
            the_hunt(checks, page, plain.url, "plain host", draw=False)
            second = two_tabs(checks, browser, page, plain.url)
            for tab in (page, second):  # the storage cases need the store to themselves
                tab.send("Target.closeTarget", {"targetId": tab.target})
            pages = two_tabs_without_locks(checks, browser, plain.url)
            pages += storage_failures(checks, browser, plain.url)
            cannot_start(checks, browser, plain.url)
            checks.no_problems("plain host: no error or unknown warning in the pages", [page, second] + pages)
        finally:
            browser.close()
    finally:
        isolated.close()
        plain.close()
    passed = sum(checks.results)
    print(f"{passed} passed, {len(checks.results) - passed} failed", flush=True)
    return 0 if passed == len(checks.results) else 1


# --- the figures ----------------------------------------------------------------
LEVEL_ONE = ["frames 1", "press Play", "wait-scene HourseSelection 5.2", "frames 1", "press Click_Play",
             "wait-scene LevelSelection 5.2", "frames 1", "press Click_Level 1", "wait-scene GamePlay 5.2",
             "frames 1", "press Click_ObjectiveOK", "wait 4"]


def native_figures(root):
    game = os.path.join(root, "build", "release", "src", "app", "savanna-rider")
    if not os.path.exists(game):
        return None, None
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    data = tempfile.mkdtemp(prefix="sr-bench-")
    # Windowed first frame: the window loop answers once per frame before it
    # draws, so the second reply follows the first presented menu frame.
    t0 = time.monotonic()
    p = subprocess.Popen([game, "--console", "--data-dir", data + "/w"], stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env)
    p.stdin.write("scene\n"); p.stdin.flush(); p.stdout.readline()
    p.stdin.write("scene\n"); p.stdin.flush(); p.stdout.readline()
    first_frame = time.monotonic() - t0
    p.stdin.write("quit\n"); p.stdin.flush(); p.wait()
    # Headless: the 120 s level.
    p = subprocess.Popen([game, "--headless", "--console", "--seed", "1", "--data-dir", data + "/h"],
                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env)
    for line in LEVEL_ONE:
        p.stdin.write(line + "\n"); p.stdin.flush(); p.stdout.readline()
    t0 = time.monotonic()
    p.stdin.write("wait 120\n"); p.stdin.flush(); p.stdout.readline()
    speed = 120 / (time.monotonic() - t0)
    p.stdin.write("quit\n"); p.stdin.flush(); p.wait()
    shutil.rmtree(data, ignore_errors=True)
    return first_frame, speed


# --- the hunt's frame rate, the page beside the native window -----------------------
INTO_THE_HUNT = ["press Play", "press Click_Play", "press Click_Level 1", "press Click_ObjectiveOK"]
# Frame times from the page's own animation frames (the game draws in each).
FRAME_TIMES = """new Promise(r => { const t = [], end = performance.now() + %d;
    (function f(now) { t.push(now); if (now < end) requestAnimationFrame(f); else r(t); })(performance.now()); })"""
WEBGL_RENDERER = """(() => { const gl = document.createElement('canvas').getContext('webgl2');
    const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
    return gl ? gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) : 'no WebGL 2'; })()"""


def process_tree_ticks(root_pid):
    """User + system CPU ticks of a process and all its descendants (Chromium's browser,
    GPU, renderer and utility processes)."""
    parents, ticks = {}, {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            fields = open(f"/proc/{entry}/stat").read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        parents[int(entry)] = int(fields[1])
        ticks[int(entry)] = int(fields[11]) + int(fields[12])
    total, wanted = 0, {root_pid}
    changed = True
    while changed:
        changed = False
        for pid, parent in parents.items():
            if parent in wanted and pid not in wanted:
                wanted.add(pid)
                changed = True
    for pid in wanted:
        total += ticks.get(pid, 0)
    return total


def until_ok(page, command, seconds=60):
    """Sends a console line until the game takes it (a button exists only once its screen is up)."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if (page.line(command) or "").startswith("ok"):
            return True
        page.frames_drawn(3)
    raise RuntimeError(f"the page never accepted {command!r}")


def median(values):
    ordered = sorted(values)
    return ordered[len(ordered) // 2] if len(ordered) % 2 else (ordered[len(ordered) // 2 - 1] + ordered[len(ordered) // 2]) / 2


def page_hunt_frames(directory, preset, cpus, seconds, gl):
    """The page's hunt at 1280x720 in headless Chromium pinned to CPUS, drawn by GL
    (GL_FLAGS): its frame rate, p90, the CPU time of every Chromium process a frame,
    and what it drew with. The rate is the frames over the time: the browser begins
    its frames at 60 Hz, so each frame time is a whole number of 16.7 ms steps and a
    median would read only 30 or 20 fps."""
    server, browser = Server(directory), Browser(cpus=cpus, gl=gl)
    try:
        page = browser.new_page()
        page.navigate(server.url + "?seed=1&nosw")
        if not page.wait_for("window.srFirstFrameMs !== undefined", 120):
            raise RuntimeError("the page drew no frame")
        until_ok(page, f"options set graphics.preset {preset}")
        for command in INTO_THE_HUNT:
            until_ok(page, command)
        time.sleep(2)  # the first hunt frames pay for uploads and program builds
        ticks = process_tree_ticks(browser.proc.pid)
        stamps = page.evaluate(FRAME_TIMES % (seconds * 1000), timeout=seconds + 60)
        ticks = process_tree_ticks(browser.proc.pid) - ticks
        scene = page.line("scene")
        canvas = page.evaluate("[Module.canvas.width, Module.canvas.height]")
        renderer = page.evaluate(WEBGL_RENDERER)
        cores = page.evaluate("navigator.hardwareConcurrency")
        build = page.evaluate("window.srBuild")
    finally:
        browser.close()
        server.close()
    if "GamePlay" not in (scene or ""):
        raise RuntimeError(f"the page left the hunt: {scene}")
    times = sorted(b - a for a, b in zip(stamps, stamps[1:]))
    frames = len(times)
    return {"fps": frames * 1000 / (stamps[-1] - stamps[0]), "p90_ms": times[min(frames - 1, int(frames * 0.9))],
            "cpu_ms": ticks * 1000 / os.sysconf("SC_CLK_TCK") / max(1, frames), "frames": frames,
            "canvas": canvas, "renderer": renderer, "cores": cores, "build": build}


NATIVE_LINE = re.compile(r"median ([0-9.]+) ms, p90 ([0-9.]+) ms, ([0-9.]+) fps, cpu ([0-9.]+) ms")


def native_hunt_frames(root, game, preset, cpus, seconds):
    """bench/window/hunt-frames: the native game in a private Xvfb at 1280x720 (llvmpipe)."""
    out = subprocess.run([os.path.join(root, "bench", "window", "hunt-frames"), "--cpus", cpus, "--preset", preset,
                          "--seconds", str(seconds)], env=dict(os.environ, SR_GAME=game),
                         capture_output=True, text=True)
    m = NATIVE_LINE.search(out.stdout)
    if out.stdout.startswith("skipped"):
        return None  # no Xvfb here: the page's rows alone
    if not m:
        raise RuntimeError(f"hunt-frames: {out.stdout.strip() or out.stderr.strip()}")
    return {"fps": float(m.group(3)), "p90_ms": float(m.group(2)), "cpu_ms": float(m.group(4))}


def spread(values, digits=1):
    return f"{median(values):.{digits}f} ({min(values):.{digits}f}-{max(values):.{digits}f})"


def run_frames_bench(directory, root, print_header=True):
    """The hunt's frame rate, High and Low: the page in Chromium with SwiftShader
    and with llvmpipe, and the native window, on the same cores, in rounds (page,
    page, native, ...); medians of the rounds, their range in brackets.
    SR_WEB_BENCH_CPUS (default 0-3), SR_WEB_BENCH_ROUNDS (3), SR_WEB_BENCH_SECONDS
    (10); SR_WEB_BENCH_BASELINE_PAGE, the build/web folder of the build before,
    adds its page to each round (both ways of drawing)."""
    cpus = os.environ.get("SR_WEB_BENCH_CPUS", "0-3")
    rounds = int(os.environ.get("SR_WEB_BENCH_ROUNDS", "3"))
    seconds = int(os.environ.get("SR_WEB_BENCH_SECONDS", "10"))
    baseline = os.environ.get("SR_WEB_BENCH_BASELINE_PAGE")
    game = os.path.join(root, "build", "release", "src", "app", "savanna-rider")
    ncpus = int(subprocess.run(["taskset", "-c", cpus, "nproc"], capture_output=True, text=True).stdout)
    if print_header:
        print("| figure | web | native | web / native |")
        print("|---|---|---|---|")
    about = {}
    for preset in ("high", "low"):
        runs = {key: [] for key in ("swiftshader", "llvmpipe", "native", "base swiftshader", "base llvmpipe")}
        for _ in range(rounds):
            for gl in GL_FLAGS:
                runs[gl].append(page_hunt_frames(directory, preset, cpus, seconds, gl))
                about[gl] = runs[gl][-1]
                if baseline:
                    runs["base " + gl].append(page_hunt_frames(baseline, preset, cpus, seconds, gl))
            runs["native"].append(native_hunt_frames(root, game, preset, cpus, seconds))
        native = runs["native"] if None not in runs["native"] else None
        where = f"{preset.capitalize()}, {ncpus} cores ({cpus}), {rounds} rounds"
        for gl in GL_FLAGS:
            web = runs[gl]
            fps, cpu = [w["fps"] for w in web], [w["cpu_ms"] for w in web]
            if native:
                ratio = [w["fps"] / n["fps"] for w, n in zip(web, native)]
                cpu_ratio = [w["cpu_ms"] / n["cpu_ms"] for w, n in zip(web, native)]
                print(f"| hunt, {where}: the page on {gl}, fps | {spread(fps)} | {spread([n['fps'] for n in native])} "
                      f"| {spread(ratio, 2)} |")
                print(f"| ... CPU time a frame, every process | {spread(cpu)} ms | "
                      f"{spread([n['cpu_ms'] for n in native])} ms | {spread(cpu_ratio, 2)} |")
            else:
                print(f"| hunt, {where}: the page on {gl}, fps | {spread(fps)} | n/a (no Xvfb) | |")
                print(f"| ... CPU time a frame, every process | {spread(cpu)} ms | | |")
            base = runs["base " + gl]
            if base:
                to_base = [w["fps"] / b["fps"] for w, b in zip(web, base)]
                cpu_to_base = [w["cpu_ms"] / b["cpu_ms"] for w, b in zip(web, base)]
                print(f"| ... the page of the build before: fps; CPU a frame | {spread([b['fps'] for b in base])}; "
                      f"{spread([b['cpu_ms'] for b in base])} ms | | now / before {spread(to_base, 2)}; "
                      f"CPU {spread(cpu_to_base, 2)} |", flush=True)
    first = next(iter(about.values()))
    print(f"| (the page: build {first['build']}, canvas {first['canvas'][0]}x{first['canvas'][1]}, "
          f"navigator.hardwareConcurrency {first['cores']}; "
          + "; ".join(f"{gl}: {a['renderer']}" for gl, a in about.items())
          + f"; native: llvmpipe in Xvfb at 1280x720, LP_NUM_THREADS={ncpus}, the median frame's rate) | | | |")
    return 0


def page_files(directory):
    """The table of the game's files that web/stage.py wrote into index.html."""
    page = open(os.path.join(directory, "index.html"), encoding="utf-8").read()
    return json.loads(re.search(r"var FILES = (\{.*?\});", page).group(1))


THROTTLE = {"offline": False, "latency": 40, "downloadThroughput": 20e6 / 8, "uploadThroughput": 20e6 / 8}


def visit(browser, url, throttled):
    """One visit in a fresh tab: bytes over the wire, first menu frame, and the
    loading bar's course (when it reached 100 % against when the last byte came)."""
    page = browser.new_page()
    page.send("Network.enable")
    page.send("Network.setCacheDisabled", {"cacheDisabled": False})
    if throttled:
        page.send("Network.emulateNetworkConditions", THROTTLE)
    start = len(browser.events)
    page.navigate(url)
    bar_full_ms = None
    deadline = time.monotonic() + 90
    while time.monotonic() < deadline:
        state = page.evaluate("[window.srLoaded || 0, window.srFirstFrameMs, performance.now()]")
        if bar_full_ms is None and state[0] >= 0.999:
            bar_full_ms = state[2]
        if state[1] is not None:
            break
        time.sleep(0.02)
    first_ms = page.evaluate("window.srFirstFrameMs")
    page.frames_drawn(5)
    sent, last_byte = 0, 0.0
    base = None
    for e in browser.events[start:]:
        if e.get("sessionId") != page.session:
            continue
        if e.get("method") == "Network.requestWillBeSent" and base is None:
            base = e["params"]["timestamp"]
        if e.get("method") == "Network.loadingFinished":
            sent += e["params"].get("encodedDataLength", 0)
            last_byte = max(last_byte, e["params"]["timestamp"])
    if throttled:
        page.send("Network.emulateNetworkConditions", {"offline": False, "latency": 0,
                                                       "downloadThroughput": -1, "uploadThroughput": -1})
    return page, {"sent": sent, "first_ms": first_ms, "bar_full_ms": bar_full_ms,
                  "last_byte_ms": (last_byte - base) * 1000 if base else None}


def run_bench(directory, root):
    files = page_files(directory)
    figures = {}
    server, plain = Server(directory), Server(directory, plain=True)
    browser = Browser()
    try:
        # First visits, then a repeat (the service worker and the browser's cache in place).
        page, figures["first"] = visit(browser, server.url + "?seed=1", throttled=True)
        page.wait_for("""caches.keys().then(ks => Promise.all(ks.map(k => caches.open(k).then(c => c.keys()))))
            .then(l => l.flat().some(r => r.url.endsWith('.wasm')))""", 30)
        page.send("Target.closeTarget", {"targetId": page.target})
        page, figures["repeat"] = visit(browser, server.url + "?seed=1", throttled=True)
        page.send("Target.closeTarget", {"targetId": page.target})
        page, figures["loopback"] = visit(browser, server.url + "?seed=1&nosw", throttled=False)
        page.send("Target.closeTarget", {"targetId": page.target})
    finally:
        browser.close()
    browser = Browser()
    try:
        page, figures["single"] = visit(browser, server.url + "?seed=1&threads=0", throttled=True)
        page.send("Target.closeTarget", {"targetId": page.target})
        page, figures["plain"] = visit(browser, plain.url + "?seed=1", throttled=True)
        page.send("Target.closeTarget", {"targetId": page.target})
        page = browser.new_page()
        page.navigate(server.url + "?headless&seed=1&nosw")
        page.wait_for("window.srReady === true", 90)
        for line in LEVEL_ONE:
            page.line(line)
        seconds = page.evaluate("(() => { const t = performance.now(); Module.consoleLine('wait 120');"
                                " return (performance.now() - t) / 1000; })()", timeout=600)
    finally:
        browser.close()
        server.close()
        plain.close()
    native_first, native_speed = native_figures(root)
    web_speed = 120 / seconds
    print("| figure | web | native | ratio |")
    print("|---|---|---|---|")
    for variant, table in files.items():
        raw = sum(f["size"] for f in table.values())
        sent = sum(f["transfer"] for f in table.values())
        wasm = table["savanna-rider.wasm"]
        print(f"| build {variant}: .wasm | {wasm['size'] / 1e6:.2f} MB ({wasm['transfer'] / 1e6:.2f} MB brotli) | | |")
        print(f"| build {variant}: the game's files | {raw / 1e6:.2f} MB ({sent / 1e6:.2f} MB brotli) | | |")
    f = figures
    print(f"| first visit, transferred (budget 3 MB) | {f['first']['sent'] / 1e6:.2f} MB | | |")
    print(f"| repeat visit, transferred (budget 100 kB) | {f['repeat']['sent'] / 1e3:.1f} kB | | |")
    nf = f"{native_first * 1000:.0f} ms" if native_first else "n/a"
    ratio = f"{f['loopback']['first_ms'] / (native_first * 1000):.1f}x" if native_first else ""
    print(f"| first menu frame, loopback | {f['loopback']['first_ms']:.0f} ms | {nf} (windowed) | {ratio} |")
    for key, label in (("first", "threads, first visit"), ("repeat", "threads, repeat visit"),
                       ("single", "no threads, first visit"), ("plain", "no threads, plain host (uncompressed)")):
        v = f[key]
        print(f"| first menu frame at 20 Mbit/s, 40 ms: {label} (budget 3 s) | {v['first_ms']:.0f} ms "
              f"(bar full {v['bar_full_ms'] or 0:.0f} ms, last byte {v['last_byte_ms'] or 0:.0f} ms) | | |")
    ns = f"{native_speed:.0f}x" if native_speed else "n/a"
    ratio = f"{native_speed / web_speed:.2f}x slower" if native_speed else ""
    print(f"| headless 120 s level (build with threads), game s per wall s (goal: within 2x) | {web_speed:.0f}x | {ns} | {ratio} |")
    return run_frames_bench(directory, root, print_header=False)


def take_screenshot(directory, path):
    """The main menu as the page shows it, for the README."""
    server, browser = Server(directory), Browser()
    try:
        page = browser.new_page()
        page.navigate(server.url + "?seed=1&nosw")
        if not page.wait_for("window.srFirstFrameMs !== undefined", 90):
            return 1
        page.frames_drawn(60)
        open(path, "wb").write(page.screenshot())
    finally:
        browser.close()
        server.close()
    return 0


if __name__ == "__main__":
    if len(sys.argv) >= 2 and sys.argv[1] == "--screenshot":
        sys.exit(take_screenshot(sys.argv[2], sys.argv[3]))
    if len(sys.argv) >= 2 and sys.argv[1] == "--bench-frames":
        sys.exit(run_frames_bench(sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else ROOT))
    if len(sys.argv) >= 2 and sys.argv[1] == "--bench":
        sys.exit(run_bench(sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else ROOT))
    sys.exit(run_checks(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "web")))
