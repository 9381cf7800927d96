#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 the way a good static host would.

  - Cross-origin isolation (Cross-Origin-Opener-Policy: same-origin,
    Cross-Origin-Embedder-Policy: require-corp), so the page may use the
    build with threads; --plain leaves the headers out, as most hosts do,
    and the page takes the build without threads.
  - The compressed copies web/stage.py made beside each file (NAME.br,
    NAME.gz), chosen by the request's Accept-Encoding and sent with
    Content-Encoding and Vary.
  - Content-hashed files (NAME.0123456789ab.EXT) cached for a year as
    immutable; everything else (index.html, the service worker, the
    manifest) revalidated on each visit through its ETag (304 when unchanged).

    web/serve.py [--plain] DIR [PORT]     (PORT 0: any free port, printed on stdout)
"""
import email.utils
import hashlib
import http.server
import os
import re
import sys
import urllib.parse

HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")
TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".data": "application/octet-stream",
    ".html": "text/html; charset=utf-8",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class GameHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"  # kept-alive connections: every response says its length
    isolated = True
    directory = "."

    def do_GET(self):
        self.respond(with_body=True)

    def do_HEAD(self):
        self.respond(with_body=False)

    def respond(self, with_body):
        path = urllib.parse.unquote(self.path.split("?", 1)[0].split("#", 1)[0])
        if path.endswith("/"):
            path += "index.html"
        name = os.path.normpath(path.lstrip("/"))
        # Only files inside the served folder, and never a compressed copy by its own name.
        if name.startswith("..") or os.path.isabs(name) or "\0" in name or name.endswith((".br", ".gz")):
            return self.fail(404)
        file = os.path.join(self.directory, name)
        if not os.path.isfile(file):
            return self.fail(404)
        accepted = {part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")}
        encoding, served = None, file
        for token, suffix in ENCODINGS:
            if token in accepted and os.path.isfile(file + suffix):
                encoding, served = token, file + suffix
                break
        stat = os.stat(served)
        etag = '"%s"' % hashlib.sha1(f"{served}:{stat.st_size}:{stat.st_mtime_ns}".encode()).hexdigest()[:20]
        hashed = bool(HASHED.search(name))
        if not hashed and self.headers.get("If-None-Match") == etag:
            self.send_response(304)
            self.common_headers(name, hashed, etag)
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(stat.st_size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.common_headers(name, hashed, etag)
        self.end_headers()
        if with_body:
            with open(served, "rb") as f:
                self.wfile.write(f.read())

    def common_headers(self, name, hashed, etag):
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", etag)
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if hashed else "no-cache")
        if self.isolated:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
            self.send_header("Cross-Origin-Resource-Policy", "same-origin")

    def fail(self, code):
        self.send_response(code)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def log_message(self, format, *args):  # quiet: the browser test reads stdout
        pass


def main():
    args = sys.argv[1:]
    isolated = "--plain" not in args
    args = [a for a in args if a != "--plain"]
    directory = args[0] if args else "."
    port = int(args[1]) if len(args) > 1 else 8000
    handler = type("Handler", (GameHandler,), {"isolated": isolated, "directory": os.path.abspath(directory)})
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
