#!/usr/bin/env python3
"""Same seed, same commands, same game: every e2e script played natively and
in the page, reply by reply.

    web/e2e_compare.py DIR GAME [SCRIPT...]

DIR is the built page (build/web), GAME the native game (build/release/
src/app/savanna-rider). Each script of tests/e2e (or those named) runs twice
from a fresh store with --seed 1: in the native game's headless console and
through Module.consoleLine in the headless page, in one browser whose storage
for the site is cleared before each script.
Every reply must be the same, byte for byte; a script's first-line flags go
to the page as its query (--set A=1 as set=A%3D1). Replies that name the
machine rather than the game (where a screenshot went) are not compared.
Prints one line per script, then "N passed, N failed".
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
from browser_test import Browser, Server  # noqa: E402

# Replies that name the machine they ran on rather than the game: where a
# file went, how long a real second took.
MACHINE_COMMANDS = ("screenshot",)


def commands_of(path):
    """The script's command lines and its first-line flags."""
    lines = open(path, encoding="utf-8").read().split("\n")
    flags = lines[0][2:].split() if lines and lines[0].startswith("#!") else []
    commands = [line for line in lines
                if line.strip() and not line.startswith("#") and line[:3] not in ("=> ", "=~ ", "=! ")]
    return flags, commands


def native_replies(game, flags, commands):
    data = tempfile.mkdtemp(prefix="sr-compare-")
    try:
        proc = subprocess.run([game, "--headless", "--console", "--seed", "1", "--data-dir", data, *flags],
                              input="\n".join(commands) + "\n", capture_output=True, text=True, timeout=300,
                              env={**os.environ, "SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy"})
        return proc.stdout.split("\n")[:len(commands)]
    finally:
        shutil.rmtree(data, ignore_errors=True)


def page_query(flags):
    """The script's flags as the page's query: --set A=1 --platform android -> set=A%3D1&platform=android."""
    from urllib.parse import quote
    parts, i = ["headless", "seed=1", "nosw"], 0
    while i < len(flags):
        key = flags[i][2:]
        value = flags[i + 1] if i + 1 < len(flags) and not flags[i + 1].startswith("--") else None
        parts.append(key if value is None else f"{key}={quote(value, safe='')}")
        i += 1 if value is None else 2
    return "?" + "&".join(parts)


def page_replies(page, server, commands, flags=()):
    """The replies of the page, started afresh: the site's storage cleared first."""
    from urllib.parse import urlsplit
    origin = "{0.scheme}://{0.netloc}".format(urlsplit(server.url))
    page.navigate("about:blank")
    page.send("Storage.clearDataForOrigin", {"origin": origin, "storageTypes": "all"})
    page.navigate(server.url + page_query(list(flags)))
    if not page.wait_for("window.srReady === true", 90):
        return None
    replies = []
    for command in commands:
        replies.append(page.line(command))
        if command == "quit":
            break
    return replies


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    directory, game = argv[1], argv[2]
    scripts = argv[3:] or sorted(os.path.join(ROOT, "tests", "e2e", f)
                                 for f in os.listdir(os.path.join(ROOT, "tests", "e2e")) if f.endswith(".e2e"))
    server = Server(directory)
    browser = Browser()
    page = browser.new_page()
    passed = failed = 0
    try:
        for script in scripts:
            name = os.path.basename(script)
            flags, commands = commands_of(script)
            native = native_replies(game, flags, commands)
            replies = page_replies(page, server, commands, flags)
            if replies is None:
                print(f"FAIL {name}: the page did not start", flush=True)
                failed += 1
                continue
            differences = []
            for i, command in enumerate(commands[:len(replies)]):
                if command.split(" ")[0] in MACHINE_COMMANDS:
                    continue
                mine = native[i] if i < len(native) else None
                if mine != replies[i]:
                    differences.append(f"{command}: native {mine!r} page {replies[i]!r}")
            if differences:
                failed += 1
                print(f"FAIL {name}: {len(differences)} of {len(replies)} replies differ; first: {differences[0][:400]}",
                      flush=True)
            else:
                passed += 1
                print(f"PASS {name}: {len(replies)} replies", flush=True)
    finally:
        browser.close()
        server.close()
    print(f"{passed} passed, {failed} failed", flush=True)
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
