"""The page (build/web) in Firefox as in Chromium: Debian's firefox-esr, driven by puppeteer-core over
WebDriver BiDi (tests/web/firefox/bridge.mjs; `npm ci` of scripts/install-deps puts puppeteer-core in
build/web-tests, and it downloads no browser). The main window, Ohm's law typed with real keys, Alt
in both layouts, Shift+Insert, a picture pixel for pixel, the print view, "В файл" and "Скачать", the served page
with no icon asked for, and every key script of the integration tests giving the replay tool's states.

    firefox_test.py --tests kolventa-tests --replay kolventa-replay [--web-dir build/web] [--runs FILE]
                    [--modules build/web-tests/node_modules] [unittest options]

Without Firefox, Node.js or puppeteer-core the test fails and says what is missing."""
import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import png_pixels  # noqa: E402
import scripts_test  # noqa: E402
from page import Page, control, is_open, web_dir  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
GOLDEN = os.path.join(ROOT, "tests", "golden")
BRIDGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "firefox", "bridge.mjs")
OPTIONS = {}

OPEN_OHMS_LAW = '<A-Р> "з" '
TRANSFORMER = '<A-Р> "р" "220" <Enter> "12" <Enter> "1" <Enter> '
PRINT_REPORT = "<Click 18 47> "
TO_FILE = "<Click 18 58> "

# What the page downloads: the Blob handed to URL.createObjectURL and the name of the link clicked
# (the browser's own download is not waited for).
CATCH_DOWNLOADS = r"""
window.downloaded = [];
const makeUrl = URL.createObjectURL;
URL.createObjectURL = (blob) => { window.lastBlob = blob; return makeUrl(blob); };
HTMLAnchorElement.prototype.click = function () {
  const name = this.download;
  window.downloaded.push(window.lastBlob.arrayBuffer().then((b) => [name, Array.from(new Uint8Array(b))]));
};
"""


def firefox_path():
    forced = os.environ.get("KOLVENTA_FIREFOX")
    if forced:
        return forced
    for name in ("firefox-esr", "firefox"):
        found = shutil.which(name)
        if found:
            return found
    return None


class Firefox:
    """One headless Firefox through the bridge; answers as much of a Selenium driver as the page's
    helpers (page.Page, scripts_test.play_all) use."""

    def __init__(self, modules, firefox):
        self.process = subprocess.Popen(["node", BRIDGE, modules, firefox], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, encoding="utf-8")
        self.call("version")

    def call(self, op, **args):
        self.process.stdin.write(json.dumps(dict(args, op=op), ensure_ascii=False) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError("the Firefox bridge ended")
        answer = json.loads(line)
        if "error" in answer:
            raise RuntimeError(answer["error"])
        return answer["value"]

    def close(self):
        try:
            self.process.stdin.write('{"op": "close"}\n')
            self.process.stdin.close()
            self.process.wait(timeout=30)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()

    # As Selenium's driver.
    def get(self, url):
        self.call("goto", url=url)

    def set_script_timeout(self, seconds):
        pass

    def execute_script(self, script, *args):
        return self.call("evaluate", expression="(function () { %s\n}).apply(null, %s)" % (
            script, json.dumps(list(args), ensure_ascii=False)))

    def execute_async_script(self, script, *args):
        return self.call("evaluate", expression=(
            "new Promise((resolve) => { (function () { %s\n}).apply(null, %s.concat([resolve])); })" % (
                script, json.dumps(list(args), ensure_ascii=False))))


def file_url(name):
    return "file://" + os.path.join(OPTIONS["web_dir"], name)


class FirefoxPageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.firefox = Firefox(OPTIONS["modules"], OPTIONS["firefox"])
        cls.page = Page(cls.firefox, file_url("kolventa.html"))

    @classmethod
    def tearDownClass(cls):
        cls.firefox.close()

    def setUp(self):
        self.page.open(clear_storage=True)

    def text(self, form, name, index=None):
        c = control(self.page.state(), form, name, index)
        self.assertIsNotNone(c, "no control %s(%s) in %s" % (name, index, form))
        return c["text"]

    def keys(self, *actions):
        self.firefox.call("keys", actions=[list(a) for a in actions])
        self.page.settle()

    def test_the_main_window(self):
        self.assertIn("Колвента (страница 1)", self.page.screen())
        self.assertEqual([w["form"] for w in self.page.state()["windows"]], ["Kolventa"])

    def test_ohms_law_typed_with_real_keys(self):
        self.keys(("down", "Alt"), ("press", "р"), ("up", "Alt"), ("type", "з"), ("press", "Enter"), ("type", "4"),
                  ("press", "Enter"), ("type", "16"))
        self.assertEqual(self.text("Z_O_I_M", "Text1", 0), "8")
        self.assertEqual(self.text("Z_O_I_M", "Text1", 1), "2")

    def test_alt_opens_the_menus_in_either_layout(self):
        for letter in ("р", "h"):
            with self.subTest(letter):
                self.page.restart()
                self.keys(("down", "Alt"), ("press", letter), ("up", "Alt"))
                self.assertIn("Закон Ома и мощность", self.page.screen())
                self.keys(("type", "з"))
                self.assertTrue(is_open(self.page.state(), "Z_O_I_M"))

    def test_shift_insert_pastes(self):
        # Firefox pastes only into a field: the text copied from one with Ctrl+C, then Shift+Insert on the
        # screen types it into the focused field.
        self.page.play(OPEN_OHMS_LAW + "<Enter>")
        self.firefox.execute_script(
            "const t = document.createElement('textarea'); t.id = 'copied'; t.value = '4';"
            "document.body.appendChild(t); t.focus(); t.select();")
        self.keys(("down", "Control"), ("press", "c"), ("up", "Control"))
        self.firefox.execute_script("document.getElementById('copied').remove(); document.getElementById('screen').focus();")
        self.keys(("down", "Shift"), ("press", "Insert"), ("up", "Shift"))
        self.assertEqual(self.text("Z_O_I_M", "Text1", 2), "4")
        self.assertEqual(self.firefox.execute_script("return document.activeElement.id"), "screen")

    def test_a_picture_pixel_for_pixel(self):
        with open(os.path.join(GOLDEN, "phase_shifters.keys"), encoding="utf-8") as f:
            self.page.play(f.read())
        with open(os.path.join(GOLDEN, "phase_shifters.png"), "rb") as f:
            golden = png_pixels.rgb_pixels(f.read())
        url = self.page.picture()
        self.assertIsNotNone(url, "no picture is shown")
        shown = png_pixels.rgb_pixels(base64.b64decode(url[len("data:image/png;base64,"):]))
        self.assertIsNone(png_pixels.first_difference(shown, golden))

    def test_the_print_view_holds_the_report(self):
        self.page.play(TRANSFORMER + PRINT_REPORT)
        self.assertEqual(self.firefox.execute_async_script(
            "const done = arguments[0]; (function wait() {"
            " if (window.printed) done(window.printed); else setTimeout(wait, 20); })();"), 1)
        printed = self.page.state()["printed"]
        self.assertGreater(len(printed), 10)
        view = self.firefox.execute_script("return window.kolventa.printViewText();")
        self.assertEqual(view.split("\n")[:len(printed)], printed)

    def test_to_file_and_download(self):
        script = TRANSFORMER + TO_FILE + TO_FILE
        self.page.play(script)
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run([OPTIONS["replay"]], input=script.encode(), cwd=folder, check=True,
                           stdout=subprocess.DEVNULL)
            with open(os.path.join(folder, "transfor.txt"), "rb") as f:
                expected = f.read()
        kept = bytes(self.firefox.execute_script("return Array.from(window.kolventa.keptFile());"))
        self.assertEqual(kept, expected)
        self.firefox.execute_script(CATCH_DOWNLOADS)
        self.firefox.call("click", selector="#file-download")
        name, data = self.firefox.execute_async_script(
            "const done = arguments[0]; Promise.all(window.downloaded).then((d) => done(d[0]));")
        self.assertEqual(name, "transfor.txt")
        self.assertEqual(bytes(data), expected)

    def test_the_screen_fills_the_window_at_two_sizes(self):
        try:
            for width, height in ((1400, 1000), (800, 600)):
                with self.subTest(size=(width, height)):
                    self.firefox.call("viewport", width=width, height=height)
                    self.page.open()
                    m = self.firefox.execute_script(
                        "const r = (id) => document.getElementById(id).getBoundingClientRect();"
                        "const bottom = Math.max(...Array.from(document.querySelectorAll('#bar button'))"
                        " .map((b) => b.getBoundingClientRect().bottom));"
                        "return {box: [r('box').width, r('box').height], monitor: [r('monitor').width, r('monitor').height],"
                        " bottom, height: innerHeight, scroll: document.documentElement.scrollWidth, width: innerWidth,"
                        " display: window.kolventa.display()};")
                    box, monitor = m["box"], m["monitor"]
                    self.assertAlmostEqual(box[0] / box[1], 4 / 3, places=2)
                    self.assertTrue(abs(box[0] - monitor[0]) < 1 or abs(box[1] - monitor[1]) < 1 or m["display"]["crisp"])
                    self.assertGreater(box[0], 0.75 * width)
                    self.assertLessEqual(m["bottom"], m["height"])
                    self.assertLessEqual(m["scroll"], m["width"])
        finally:
            self.firefox.call("viewport", width=1400, height=1000)

    def test_the_keys_reach_the_buttons_and_the_copy_of_the_window_holds_the_results(self):
        self.keys(("down", "Alt"), ("press", "р"), ("up", "Alt"), ("type", "з"), ("press", "Enter"), ("type", "4"),
                  ("press", "Enter"), ("type", "16"))
        copy = self.firefox.execute_script("return document.getElementById('mirror').textContent")
        self.assertIn("Падение напряжения U на резисторе: 8 В", copy)
        self.assertIn("Сила тока I через резистор: 2 А", copy)
        self.keys(("down", "Control"), ("press", "F1"), ("up", "Control"))
        self.assertEqual(self.firefox.execute_script("return document.activeElement.textContent"), "Ctrl+F4 закрыть")
        self.keys(("press", "Enter"))
        self.assertFalse(is_open(self.page.state(), "Z_O_I_M"))
        self.assertEqual(self.firefox.execute_script("return document.activeElement.id"), "screen")

    def test_every_key_script_gives_the_replay_tools_states(self):
        runs = scripts_test.runs_of(OPTIONS["tests"], OPTIONS["runs"])
        played, failures = scripts_test.play_all(self.firefox, file_url("kolventa.html"), runs)
        self.assertGreater(played, 0)
        self.assertEqual(failures, [], "%d of %d scripts differ" % (len(failures), played))

    def test_the_served_page_asks_for_no_icon(self):
        asked = []

        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                asked.append(self.path)
                super().do_GET()

        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=OPTIONS["web_dir"]))
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        try:
            served = Page(self.firefox, "http://127.0.0.1:%d/index.html" % server.server_address[1])
            served.open()
            served.play(OPEN_OHMS_LAW + '<Enter> "4" <Enter> "16"')
            self.assertEqual(control(served.state(), "Z_O_I_M", "Text1", 0)["text"], "8")
            self.assertNotIn("/favicon.ico", asked)
            # Installed: the worker keeps the files, and the page starts with the server gone.
            self.firefox.execute_async_script(
                "const done = arguments[0]; navigator.serviceWorker.ready.then(() => {"
                " if (navigator.serviceWorker.controller) done(); else"
                " navigator.serviceWorker.addEventListener('controllerchange', () => done()); });")
            server.shutdown()
            served.open()
            served.play(OPEN_OHMS_LAW + '<Enter> "4" <Enter> "16"')
            self.assertEqual(control(served.state(), "Z_O_I_M", "Text1", 1)["text"], "2")
            self.assertTrue(self.firefox.execute_script(
                "return document.querySelector('link[rel=icon]').href.startsWith('data:');"))
        finally:
            server.shutdown()
            server.server_close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web-dir", default=web_dir())
    parser.add_argument("--tests", required=True, help="the kolventa-tests binary")
    parser.add_argument("--replay", required=True, help="the kolventa-replay binary")
    parser.add_argument("--runs", help="the integration tests' scripts as scripts_test.py --collect-to wrote them")
    parser.add_argument("--modules", default=os.path.join(ROOT, "build", "web-tests", "node_modules"))
    args, rest = parser.parse_known_args()
    OPTIONS.update(web_dir=os.path.abspath(args.web_dir), tests=os.path.abspath(args.tests),
                   replay=os.path.abspath(args.replay), runs=args.runs, modules=os.path.abspath(args.modules),
                   firefox=firefox_path())
    if not os.path.exists(os.path.join(OPTIONS["web_dir"], "kolventa.html")):
        print("no page in %s: build it with make web" % args.web_dir, file=sys.stderr)
        return 1
    missing = []
    if not OPTIONS["firefox"]:
        missing.append("Firefox (no firefox-esr or firefox on PATH, nor KOLVENTA_FIREFOX): Debian's package "
                       "firefox-esr, which scripts/install-deps installs")
    if not shutil.which("node"):
        missing.append("Node.js (node), Debian's package nodejs")
    if not os.path.exists(os.path.join(OPTIONS["modules"], "puppeteer-core", "package.json")):
        missing.append("puppeteer-core in %s: scripts/install-deps installs it with npm ci from "
                       "tests/web/firefox/package-lock.json" % OPTIONS["modules"])
    if missing:
        print("The page cannot be tested in Firefox; missing:\n  " + "\n  ".join(missing), file=sys.stderr)
        return 1
    program = unittest.main(argv=[sys.argv[0]] + rest, exit=False)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
