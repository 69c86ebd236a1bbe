#!/usr/bin/env python3
"""Puts the page together from its template, its style and script, and the program's kolventa.js and
kolventa.wasm (already in --out): index.html loads the program's two files from beside it (for a web
server), with a web app manifest, its icons and a service worker that keeps the files for starting
without the server; kolventa.html carries everything inside, the WebAssembly as base64, so that it
opens from disk. Each is written whole or not at all."""
import argparse
import base64
import gzip
import hashlib
import json
import os
import struct
import tempfile
import urllib.parse
import zlib


# The program's WebAssembly inside the page: gzip-compressed (a third of its size), as base64, unpacked
# by the browser's own gzip (DecompressionStream).
WASM_INSIDE = """(() => {
  const text = atob('@WASM@');
  const packed = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) packed[i] = text.charCodeAt(i);
  // Compiled while the rest of the page is read.
  const compiled = new Response(new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip')))
    .arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
  Module.instantiateWasm = (imports, receive) => {
    compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
      .catch((error) => Module.page.failed(error));
    return {};
  };
})();"""


# The page's icon inside it, so that the browser asks for no /favicon.ico: the screen's blue with a
# white К.
ICON = ("data:image/svg+xml," + urllib.parse.quote(
    '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><rect width="16" height="16" fill="#0000a8"/>'
    '<path d="M4 3v10M4 8l7-5M4 8l7 5" stroke="#fff" stroke-width="2" fill="none"/></svg>', safe=""))


# The served page's files, which the service worker keeps.
SERVED_FILES = ["index.html", "kolventa.js", "kolventa.wasm", "manifest.webmanifest", "icon-192.png", "icon-512.png"]

# The service worker: on its first start it puts the page's files in a cache named by their version;
# each request for one of them is answered from that cache (the network only for what it lacks; the
# folder itself is index.html). A new version (the files changed, so this script changed) fills a new
# cache and removes the old ones.
SERVICE_WORKER = """'use strict';
const CACHE = 'kolventa-@VERSION@';
const FILES = @FILES@;
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, {cache: 'reload'}))))
    .then(() => self.skipWaiting()));
});
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names.filter((n) => n.startsWith('kolventa-') && n !== CACHE)
    .map((n) => caches.delete(n)))).then(() => self.clients.claim()));
});
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const folder = request.mode === 'navigate' && new URL(request.url).pathname.endsWith('/');
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(folder ? 'index.html' : request, {ignoreSearch: true})
    .then((kept) => kept || fetch(request))));
});
"""

# The screen's blue, and the bright white of the text.
THEME_BACK = "#0000a8"
THEME_FORE = (255, 255, 255)
THEME_BLUE = (0, 0, 168)


def glyph_rows(font_path, ch):
    """The 16 rows of the console font's glyph for `ch` (PSF1, gzip-compressed or not)."""
    with open(font_path, "rb") as f:
        data = f.read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    if data[:2] != b"\x36\x04" or data[3] != 16:
        raise SystemExit("%s is not an 8x16 PSF1 font" % font_path)
    count = 512 if data[2] & 1 else 256
    glyphs = [data[4 + 16 * g:4 + 16 * (g + 1)] for g in range(count)]
    if data[2] & 2:
        pos, g = 4 + 16 * count, 0
        while g < count and pos + 2 <= len(data):
            v = data[pos] | data[pos + 1] << 8
            pos += 2
            if v == 0xFFFF:
                g += 1
            elif v == ord(ch):
                return glyphs[g]
    return glyphs[ord(ch)] if ord(ch) < count else glyphs[0]


def icon_png(rows, size):
    """The glyph in white on the screen's blue, enlarged by whole pixels, in the middle of a square."""
    scale = size * 3 // 4 // 16
    left, top = (size - 8 * scale) // 2, (size - 16 * scale) // 2
    raw = bytearray()
    for y in range(size):
        raw.append(0)
        gy = (y - top) // scale if y >= top else -1
        for x in range(size):
            gx = (x - left) // scale if x >= left else -1
            on = 0 <= gy < 16 and 0 <= gx < 8 and rows[gy] & (0x80 >> gx)
            raw.extend(THEME_FORE if on else THEME_BLUE)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def manifest():
    return json.dumps({
        "name": "Колвента — калькуляторы и справочники радиолюбителя",
        "short_name": "Колвента",
        "lang": "ru",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "background_color": "#000000",
        "theme_color": THEME_BACK,
        "icons": [{"src": "icon-%d.png" % n, "sizes": "%dx%d" % (n, n), "type": "image/png", "purpose": "any"}
                  for n in (192, 512)],
    }, ensure_ascii=False, indent=1) + "\n"


def inline_script(code):
    # A script element ends at the first "</script"; nothing inside may read as one.
    return "<script>\n" + code.replace("</script", "<\\/script") + "\n</script>"


def write_whole(path, text):
    folder = os.path.dirname(path)
    fd, temporary = tempfile.mkstemp(dir=folder, prefix=".page-")
    try:
        with os.fdopen(fd, "wb") as out:
            out.write(text if isinstance(text, bytes) else text.encode("utf-8"))
        os.chmod(temporary, 0o644)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pages", required=True, help="the folder of kolventa.html, .css and _page.js")
    parser.add_argument("--out", required=True, help="the folder of kolventa.js and kolventa.wasm")
    parser.add_argument("--font", required=True, help="the console font (PSF1) the icons are drawn in")
    args = parser.parse_args()

    def read(folder, name, mode="r"):
        with open(os.path.join(folder, name), mode, **({} if "b" in mode else {"encoding": "utf-8"})) as f:
            return f.read()

    template = read(args.pages, "kolventa.html")
    style = read(args.pages, "kolventa.css")
    page_script = read(args.pages, "kolventa_page.js")
    program = read(args.out, "kolventa.js")
    wasm = read(args.out, "kolventa.wasm", "rb")

    # Nothing is fetched but the page's own files; no request goes anywhere else.
    common = ("default-src 'none'; script-src 'self' 'unsafe-inline' 'wasm-unsafe-eval'; "
              "style-src 'unsafe-inline'; img-src data: blob:; form-action 'none'; base-uri 'none'")
    template = template.replace("@ICON@", ICON)
    rows = glyph_rows(args.font, "К")
    icons = {"icon-%d.png" % n: icon_png(rows, n) for n in (192, 512)}
    served = (template.replace("@POLICY@", common + "; connect-src 'self'; manifest-src 'self'; worker-src 'self'")
              .replace("@MANIFEST@", '<link rel="manifest" href="manifest.webmanifest">')
              .replace("@STYLE@", style)
              .replace("@SCRIPTS@", inline_script(page_script) + '\n<script src="kolventa.js"></script>'))
    single = (template.replace("@POLICY@", common + "; connect-src 'none'")
              .replace("@MANIFEST@\n", "")
              .replace("@STYLE@", style)
              .replace("@SCRIPTS@", inline_script(page_script) + "\n" +
                       inline_script(WASM_INSIDE.replace("@WASM@", base64.b64encode(gzip.compress(wasm, 9, mtime=0))
                                                         .decode("ascii"))) + "\n" +
                       inline_script(program)))
    # The worker's version: every file it keeps.
    version = hashlib.sha256()
    for part in (served.encode("utf-8"), program.encode("utf-8"), wasm, manifest().encode("utf-8"),
                 *icons.values()):
        version.update(hashlib.sha256(part).digest())
    for name, data in icons.items():
        write_whole(os.path.join(args.out, name), data)
    write_whole(os.path.join(args.out, "manifest.webmanifest"), manifest())
    write_whole(os.path.join(args.out, "index.html"), served)
    write_whole(os.path.join(args.out, "service-worker.js"),
                SERVICE_WORKER.replace("@VERSION@", version.hexdigest()[:16]).replace("@FILES@", json.dumps(SERVED_FILES)))
    write_whole(os.path.join(args.out, "kolventa.html"), single)


if __name__ == "__main__":
    main()
