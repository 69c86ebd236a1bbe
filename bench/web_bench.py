#!/usr/bin/env python3
"""The page's figures in headless Chromium (Debian's chromium, chromium-driver, python3-selenium):

  - the first screen after navigation (window.kolventa.firstFrameMs), for kolventa.html from disk and
    index.html from a server on this machine, over several loads;
  - a key to its frame: "5" and Backspace typed into a field, the time from the keydown to the frame
    put on the canvas, median and 90th percentile;
  - the transfer size: each file as it is and compressed (gzip -9).

    web_bench.py [--web-dir build/web] [--loads 15] [--keys 400]

Goals on the development machine: first screen <= 100 ms, a key <= 1 ms (median), page <= 300 KB
compressed. Each figure is printed beside that of the last release (LAST_RELEASE). The served page's
loads after the first come from its service worker's cache."""
import argparse
import functools
import gzip
import http.server
import os
import statistics
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))

from browser import Browser  # noqa: E402
from page import Page, web_dir  # noqa: E402

# Keys typed into the field R of Ohm's law: each keydown, the frame it gives, timed in the page.
KEYS = r"""
const [count, done] = arguments;
const times = [];
(async () => {
  for (let i = 0; i < count; ++i) {
    const key = i % 2 ? 'Backspace' : '5';
    const frames = window.kolventa.frames;
    const start = performance.now();
    window.dispatchEvent(new KeyboardEvent('keydown', {key, code: i % 2 ? 'Backspace' : 'Digit5', bubbles: true, cancelable: true}));
    await window.kolventa.settled();
    if (window.kolventa.frames === frames) { done({error: 'no frame for key ' + i}); return; }
    times.push(window.kolventa.lastFrameMs - start);
  }
  done(times);
})();
"""


# The last release's figures on the development machine.
LAST_RELEASE = {"first screen ms": 35, "key ms": 0.75, "single file KB": 326}


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(len(ordered) * p))]


def first_screens(browser, url, loads):
    page = Page(browser, url)
    times = []
    for _ in range(loads):
        browser.driver.get(url)
        times.append(page.wait_ready())
    return times


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web-dir", default=web_dir())
    parser.add_argument("--loads", type=int, default=15)
    parser.add_argument("--keys", type=int, default=400)
    args = parser.parse_args()
    folder = os.path.abspath(args.web_dir)

    print("Transfer size (compressed with gzip -9):")
    served = 0
    for name in ("index.html", "kolventa.js", "kolventa.wasm", "service-worker.js", "manifest.webmanifest",
                 "icon-192.png", "icon-512.png", "kolventa.html"):
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, 9))
        if name != "kolventa.html":
            served += packed
        print("  %-21s %8.1f KB, %7.1f KB compressed" % (name, len(data) / 1024, packed / 1024))
    with open(os.path.join(folder, "kolventa.html"), "rb") as f:
        single = len(gzip.compress(f.read(), 9))
    print("  served page (all but kolventa.html): %.1f KB compressed (goal 300 KB)" % (served / 1024))
    print("  one file (kolventa.html): %.1f KB compressed (goal 300 KB; last release %d KB)"
          % (single / 1024, LAST_RELEASE["single file KB"]))

    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *a):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    browser = Browser()
    try:
        print("First screen after navigation (ms; the first load is cold, the others from the cache):")
        for what, url in (("kolventa.html from disk", "file://" + os.path.join(folder, "kolventa.html")),
                          ("index.html served", "http://127.0.0.1:%d/index.html" % server.server_address[1])):
            times = first_screens(browser, url, args.loads)
            warm = times[1:] or times
            print("  %-24s first %.1f, then median %.1f, best %.1f, worst %.1f (goal 100; last release about %d)"
                  % (what, times[0], statistics.median(warm), min(warm), max(warm), LAST_RELEASE["first screen ms"]))

        page = Page(browser, "file://" + os.path.join(folder, "kolventa.html"))
        page.open()
        page.play('<A-Р> "з" <Enter>')
        times = browser.driver.execute_async_script(KEYS, args.keys)
        if isinstance(times, dict):
            raise RuntimeError(times["error"])
        print("A key to its frame (ms, %d keys in a field of Ohm's law):" % len(times))
        print("  median %.3f, 90th percentile %.3f, worst %.3f (goal: median 1; last release %.2f)"
              % (statistics.median(times), percentile(times, 0.9), max(times), LAST_RELEASE["key ms"]))
    finally:
        browser.close()
        server.shutdown()
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
