#!/usr/bin/env python3
"""The browser build in a real browser: Debian's Chromium, headless, driven
over its DevTools protocol through a pipe (no browser download, no network).

    web/browser_test.py DIR                 the checks (scripts/test runs them)
    web/browser_test.py --bench DIR ROOT    the web figures, beside the native ones
    web/browser_test.py --screenshot DIR FILE   the page's main menu as a PNG

Checks, each printed as one line, then "N passed, N failed":
  - the page loads and draws the main menu (a screenshot in the menu's colours);
  - tests/e2e/hunt_gun_complete.e2e, played through Module.consoleLine on the
    headless page: the menus, level 1, two shots, the kills tallied;
  - the coins it won are still there after the page is reloaded;
  - the page logged no error.
"""
import gzip
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zlib
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"


# --- the browser ----------------------------------------------------------------
class Browser:
    """Chromium with --remote-debugging-pipe: JSON messages ended by NUL on fds 3 (in) and 4 (out)."""

    def __init__(self, width=1280, height=720):
        self.profile = tempfile.mkdtemp(prefix="sr-chromium-")
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        args = [CHROMIUM, "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--remote-debugging-pipe", f"--user-data-dir={self.profile}", f"--window-size={width},{height}",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--no-first-run", "--disable-quic", "--no-default-browser-check", "--mute-audio",
                "--autoplay-policy=no-user-gesture-required", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses root without it

        def fds():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.proc = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=fds,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.session = None

    def send(self, method, params=None, session=True, timeout=60):
        self.next_id += 1
        msg = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            msg["sessionId"] = self.session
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

    def open_page(self):
        target = self.send("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        self.session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True},
                                 session=False)["sessionId"]
        for domain in ("Page.enable", "Runtime.enable", "Log.enable"):
            self.send(domain)
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": 1280, "height": 720, "deviceScaleFactor": 1, "mobile": False})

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
            if self.evaluate(expression):
                return True
            time.sleep(0.05)
        return False

    def navigate(self, url):
        self.send("Page.navigate", {"url": url})

    def errors(self):
        """Error lines the page logged or threw, from the events seen so far."""
        out = []
        for e in self.events:
            m, p = e.get("method"), e.get("params", {})
            if m == "Runtime.consoleAPICalled" and p.get("type") == "error":
                out.append(" ".join(str(a.get("value", a.get("description", ""))) for a in p.get("args", [])))
            elif m == "Runtime.exceptionThrown":
                d = p.get("exceptionDetails", {})
                out.append(d.get("exception", {}).get("description") or d.get("text", "exception"))
            elif m == "Log.entryAdded" and p.get("entry", {}).get("level") == "error":
                out.append(p["entry"].get("text", ""))
        return out

    def close(self):
        try:
            self.send("Browser.close", session=False, timeout=5)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


class Server:
    def __init__(self, directory):
        self.proc = subprocess.Popen([sys.executable, os.path.join(HERE, "serve.py"), directory, "0"],
                                     stdout=subprocess.PIPE, text=True)
        self.url = self.proc.stdout.readline().strip()

    def close(self):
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
def run_checks(directory):
    results = []

    def check(name, ok, detail=""):
        results.append(ok)
        print(f"{'PASS' if ok else 'FAIL'} {name}{': ' + detail if detail else ''}", flush=True)

    server = Server(directory)
    browser = Browser()
    try:
        browser.open_page()
        # 1. The windowed page draws the main menu.
        browser.navigate(server.url + "?seed=1")
        drawn = browser.wait_for("window.srFirstFrameMs !== undefined", 90)
        if drawn:
            browser.evaluate("new Promise(r => { let n = 0; (function f() { if (++n > 30) r(); else requestAnimationFrame(f); })(); })")
            shot = browser.send("Page.captureScreenshot", {"format": "png"})["data"]
            import base64
            picture = base64.b64decode(shot)
            reference = open(os.path.join(ROOT, "docs", "screenshots", "main-menu.png"), "rb").read()
            ok, detail = looks_like(picture, reference)
            scene = browser.evaluate("Module.consoleLine('scene')")
            check("the page draws the main menu", ok and scene == 'ok "MainScene"', f"{detail}; scene {scene}")
        else:
            check("the page draws the main menu", False, "no frame within 90 s")

        # 2. The hunt script on the headless page, from a fresh install.
        browser.navigate(server.url + "?headless&seed=1")
        ready = browser.wait_for("window.srReady === true", 90)
        script = os.path.join(ROOT, "tests", "e2e", "hunt_gun_complete.e2e")
        failures = play_script(browser, script) if ready else ["the headless page did not start"]
        check("hunt_gun_complete.e2e in the browser", not failures, "; ".join(failures[:5]))

        # 3. Its coins survive a reload.
        coins = browser.evaluate("Module.consoleLine('prefs get TOTAL_COINS')") if ready else None
        browser.evaluate("Module.persistFlushed()") if ready else None
        browser.navigate(server.url + "?headless&seed=1")
        time.sleep(0.2)
        again = browser.wait_for("window.srReady === true", 90) and \
            browser.evaluate("Module.consoleLine('prefs get TOTAL_COINS')")
        check("the coins survive a reload", coins == "ok 20" and again == coins, f"before {coins}, after {again}")

        # 4. No error in the page.
        errors = browser.errors()
        check("no error in the page's console", not errors, "; ".join(errors[:5]))
    finally:
        browser.close()
        server.close()
    passed = sum(results)
    print(f"{passed} passed, {len(results) - passed} failed", flush=True)
    return 0 if passed == len(results) else 1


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


def run_bench(directory, root):
    sizes = {}
    for name in ("savanna-rider.wasm", "savanna-rider.data", "savanna-rider.js", "savanna-rider.worker.js"):
        raw = open(os.path.join(directory, name), "rb").read()
        sizes[name] = (len(raw), len(gzip.compress(raw, 9)))
    server, browser = Server(directory), Browser()
    try:
        browser.open_page()
        browser.navigate(server.url + "?seed=1")
        browser.wait_for("window.srFirstFrameMs !== undefined", 90)
        first_ms = browser.evaluate("window.srFirstFrameMs")
        browser.navigate(server.url + "?headless&seed=1")
        browser.wait_for("window.srReady === true", 90)
        for line in LEVEL_ONE:
            browser.evaluate(f"Module.consoleLine({json.dumps(line)})")
        seconds = browser.evaluate("(() => { const t = performance.now(); Module.consoleLine('wait 120');"
                                   " return (performance.now() - t) / 1000; })()", timeout=600)
    finally:
        browser.close()
        server.close()
    native_first, native_speed = native_figures(root)
    web_speed = 120 / seconds
    print("| figure | web | native | ratio |")
    print("|---|---|---|---|")
    for name, (raw, packed) in sizes.items():
        print(f"| {name} | {raw / 1e3:.0f} kB ({packed / 1e3:.0f} kB gzip) | | |")
    download = sizes["savanna-rider.wasm"][0] + sizes["savanna-rider.data"][0]
    print(f"| .wasm + .data (budget 12 MB) | {download / 1e6:.2f} MB | | |")
    nf = f"{native_first * 1000:.0f} ms" if native_first else "n/a"
    ratio = f"{first_ms / (native_first * 1000):.1f}x" if native_first else ""
    print(f"| first menu frame from navigation (budget 3 s) | {first_ms:.0f} ms | {nf} (windowed) | {ratio} |")
    ns = f"{native_speed:.0f}x" if native_speed else "n/a"
    ratio = f"{native_speed / web_speed:.2f}x slower" if native_speed else ""
    print(f"| headless 120 s level, game s per wall s (goal: within 2x) | {web_speed:.0f}x | {ns} | {ratio} |")
    return 0


def take_screenshot(directory, path):
    """The main menu as the page shows it, for the README."""
    import base64
    server, browser = Server(directory), Browser()
    try:
        browser.open_page()
        browser.navigate(server.url + "?seed=1")
        if not browser.wait_for("window.srFirstFrameMs !== undefined", 90):
            return 1
        browser.evaluate("new Promise(r => { let n = 0; (function f() { if (++n > 60) r(); else requestAnimationFrame(f); })(); })")
        data = browser.send("Page.captureScreenshot", {"format": "png"})["data"]
        open(path, "wb").write(base64.b64decode(data))
    finally:
        browser.close()
        server.close()
    return 0


if __name__ == "__main__":
    if len(sys.argv) >= 2 and sys.argv[1] == "--screenshot":
        sys.exit(take_screenshot(sys.argv[2], sys.argv[3]))
    if len(sys.argv) >= 2 and sys.argv[1] == "--bench":
        sys.exit(run_bench(sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else ROOT))
    sys.exit(run_checks(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "web")))
