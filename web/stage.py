#!/usr/bin/env python3
"""Makes the page in OUT from the two web builds of the game.

    web/stage.py ROOT OUT

  - The game's files under content-hashed names (savanna-rider-threads.<hash>.wasm,
    ...), so a host may cache them for good: a new build has new names.
  - index.html (from web/) with the table of those names and sizes, which
    its loader reads to pick the build (threads when the page is
    cross-origin isolated) and to count the bytes it downloads.
  - The icon (drawn by the game's art code, run by node), the web app
    manifest and the service worker (web/sw.js with this build's version).
  - Beside every text or binary file, NAME.br and NAME.gz, made once here,
    for any host that serves precompressed files (web/serve.py does).
"""
import hashlib
import json
import os
import shutil
import subprocess
import sys

VARIANTS = {
    # variant: the build folder and its files (without the worker for the single build)
    "threads": ["savanna-rider.js", "savanna-rider.wasm", "savanna-rider.data", "savanna-rider.worker.js"],
    "single": ["savanna-rider.js", "savanna-rider.wasm", "savanna-rider.data"],
}
ICON_SIZES = (192, 512)


def short_hash(data):
    return hashlib.sha256(data).hexdigest()[:12]


def hashed_name(name, variant, data):
    base, ext = name.split(".", 1)  # savanna-rider, worker.js
    stem, last = (ext.rsplit(".", 1) if "." in ext else ("", ext))
    # The data file (the fonts) is the same for both builds: one name, one download.
    label = (base if last == "data" else f"{base}-{variant}") + (f".{stem}" if stem else "")
    return f"{label}.{short_hash(data)}.{last}"


def compress(path):
    """NAME.br and NAME.gz beside NAME, each kept only when smaller."""
    raw = os.path.getsize(path)
    subprocess.run(["brotli", "-f", "-q", "11", "-o", path + ".br", path], check=True)
    with open(path + ".gz", "wb") as out:
        subprocess.run(["gzip", "-9", "-n", "-c", path], stdout=out, check=True)
    sizes = {}
    for suffix in (".br", ".gz"):
        if os.path.getsize(path + suffix) >= raw:
            os.remove(path + suffix)
        else:
            sizes[suffix] = os.path.getsize(path + suffix)
    return sizes


def main():
    root, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    table = {}
    for variant, names in VARIANTS.items():
        build = os.path.join(root, "build", f"web-cmake-{variant}", "src", "app")
        files = {}
        for name in names:
            data = open(os.path.join(build, name), "rb").read()
            target = hashed_name(name, variant, data)
            if not os.path.exists(os.path.join(out, target)):
                open(os.path.join(out, target), "wb").write(data)
                compress(os.path.join(out, target))
            sizes = {s: os.path.getsize(os.path.join(out, target + s))
                     for s in (".br", ".gz") if os.path.exists(os.path.join(out, target + s))}
            files[name] = {"url": target, "size": len(data), "transfer": min([len(data), *sizes.values()])}
        table[variant] = files

    # The icon, drawn by the game's own art code (the build without threads runs under node).
    icon_tool = os.path.join(root, "build", "web-cmake-single", "make_icon.js")
    icons = []
    for size in ICON_SIZES:
        name = f"icon-{size}.png"
        subprocess.run(["node", icon_tool, os.path.join(out, name), str(size)], check=True,
                       cwd=os.path.dirname(icon_tool))
        icons.append({"src": name, "sizes": f"{size}x{size}", "type": "image/png", "purpose": "any"})

    manifest = {
        "name": "Savanna Rider",
        "short_name": "Savanna Rider",
        "description": "Ride across the savanna and hunt with gun or bow.",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "landscape",
        "background_color": "#1d140b",
        "theme_color": "#1d140b",
        "icons": icons,
    }
    with open(os.path.join(out, "manifest.webmanifest"), "w") as f:
        json.dump(manifest, f, indent=1)
    compress(os.path.join(out, "manifest.webmanifest"))

    page = open(os.path.join(root, "web", "index.html"), encoding="utf-8").read()
    marker = "/*@GAME_FILES@*/null"
    if marker not in page:
        sys.exit("stage: web/index.html has no " + marker)
    page = page.replace(marker, json.dumps(table, separators=(",", ":")))
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)
    compress(os.path.join(out, "index.html"))

    # The service worker's version names its cache: a new build, a new cache.
    version = short_hash(json.dumps(table, sort_keys=True).encode() + page.encode())
    worker = open(os.path.join(root, "web", "sw.js"), encoding="utf-8").read()
    worker = worker.replace("@VERSION@", version)
    worker = worker.replace("/*@SHELL_FILES@*/[]", json.dumps(
        ["./", "manifest.webmanifest"] + [i["src"] for i in icons]))
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)
    compress(os.path.join(out, "sw.js"))

    for variant, files in table.items():
        raw = sum(f["size"] for f in files.values())
        sent = sum(f["transfer"] for f in files.values())
        print(f"stage: {variant}: {raw / 1e6:.2f} MB, {sent / 1e6:.2f} MB compressed", file=sys.stderr)


if __name__ == "__main__":
    main()
