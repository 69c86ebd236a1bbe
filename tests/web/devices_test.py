"""The page (build/web) on every screen and for every user, in headless Chromium: the screen's box at
the sizes and pixel ratios of desktops, laptops and a phone; touch through the DevTools protocol's
emulation (taps, the key pad, the system keyboard's field, a swipe); the accessibility tree; the keys
without a mouse; the served page installed and started again with the server gone.

    devices_test.py [--web-dir build/web] [unittest options]"""
import argparse
import functools
import http.server
import json
import os
import shutil
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

from browser import Browser  # noqa: E402
from page import Page, control, is_open, web_dir  # noqa: E402

OPTIONS = {"web_dir": None}

OPEN_OHMS_LAW = '<A-Р> "з" '
# The passive matching two-port with inputs equal to four decimals: its formula divides by zero, and
# the message box stays up.
DIVISION_BY_ZERO = '<A-Ч> <Enter> "600" <Enter> "75" <S-Tab> <BS> <BS> <BS> "5.00002" <Tab> <BS> <BS> "5"'

# The winding wires' table: a list of many rows.
WIRES = '<A-С> "о" '

# The boxes of the page that the layout checks measure.
MEASURE = r"""
const rect = (e) => { const b = e.getBoundingClientRect(); return {left: b.left, top: b.top, right: b.right,
  bottom: b.bottom, width: b.width, height: b.height}; };
const canvas = document.getElementById('screen');
return {box: rect(document.getElementById('box')), monitor: rect(document.getElementById('monitor')),
  canvas: rect(canvas), canvasPixels: [canvas.width, canvas.height],
  rendering: getComputedStyle(canvas).imageRendering, display: window.kolventa.display(),
  buttons: Array.from(document.querySelectorAll('#bar button, #keypad:not([hidden]) button')).map(rect),
  keypad: !document.getElementById('keypad').hidden, portraitNote: !document.getElementById('portrait-note').hidden,
  scrollWidth: document.documentElement.scrollWidth, width: innerWidth, height: innerHeight,
  ratio: devicePixelRatio};
"""


def wait_for(condition, what, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


def file_url(name):
    return "file://" + os.path.join(OPTIONS["web_dir"], name)


class DevicesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.browser = Browser()
        cls.driver = cls.browser.driver
        cls.page = Page(cls.browser, file_url("kolventa.html"))

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def cdp(self, command, **args):
        return self.driver.execute_cdp_cmd(command, args)

    def emulate(self, width, height, ratio, mobile=False):
        """A screen of `width` x `height` CSS pixels at the pixel ratio; a phone's (touch, a coarse pointer)
        when `mobile`. The page is opened afresh in it."""
        self.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio,
                 mobile=mobile)
        self.cdp("Emulation.setTouchEmulationEnabled", enabled=mobile, maxTouchPoints=5 if mobile else 1)
        self.cdp("Emulation.setEmitTouchEventsForMouse", enabled=mobile)
        self.page.open(clear_storage=True)

    def setUp(self):
        self.addCleanup(self.cdp, "Emulation.setEmitTouchEventsForMouse", enabled=False)
        self.addCleanup(self.cdp, "Emulation.setTouchEmulationEnabled", enabled=False)
        self.addCleanup(self.cdp, "Emulation.clearDeviceMetricsOverride")

    def measure(self):
        return self.driver.execute_script(MEASURE)

    def tap(self, x, y):
        self.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        self.page.settle()

    def tap_cell(self, row, col):
        point = self.driver.execute_script("return window.kolventa.cellPoint(arguments[0], arguments[1]);", row, col)
        self.tap(point["clientX"], point["clientY"])

    def tap_button(self, selector):
        b = self.driver.execute_script(
            "const b = document.querySelector(arguments[0]).getBoundingClientRect();"
            "return [b.left + b.width / 2, b.top + b.height / 2];", selector)
        self.tap(b[0], b[1])

    def text(self, form, name, index=None):
        c = control(self.page.state(), form, name, index)
        self.assertIsNotNone(c, "no control %s(%s) in %s" % (name, index, form))
        return c["text"]

    # ---- The screen fills the window ----

    def test_the_screen_takes_the_largest_box_beside_the_controls_at_every_size(self):
        cases = [
            # (what, width, height, ratio, phone)
            ("a desktop of 1400x1000", 1400, 1000, 1, False),
            ("full HD", 1920, 1080, 1, False),
            ("1366x768 at 125 %", 1093, 614, 1.25, False),
            ("800x600", 800, 600, 1, False),
            ("a phone of 390x844", 390, 844, 3, True),
            ("the smallest phone, 320x480", 320, 480, 2, True),
            ("a phone held across", 844, 390, 3, True),
            ("4K at 150 %", 2560, 1440, 1.5, False),
            ("4K at 100 %", 3840, 2160, 1, False),
            ("a small window at ratio 3", 640, 480, 3, False),
        ]
        for what, width, height, ratio, phone in cases:
            with self.subTest(what):
                self.emulate(width, height, ratio, phone)
                m = self.measure()
                box, monitor = m["box"], m["monitor"]
                # The picture's proportions, inside the monitor's room, touching it on one side.
                self.assertAlmostEqual(box["width"] / box["height"], 4 / 3, places=2)
                self.assertGreaterEqual(box["left"], monitor["left"] - 0.5)
                self.assertLessEqual(box["right"], monitor["right"] + 0.5)
                self.assertGreaterEqual(box["top"], monitor["top"] - 0.5)
                self.assertLessEqual(box["bottom"], monitor["bottom"] + 0.5)
                touches = abs(box["width"] - monitor["width"]) < 1 or abs(box["height"] - monitor["height"]) < 1
                # The next whole scale would not fit.
                larger = box["width"] * (m["display"]["devicePerPixel"] + 1) / m["display"]["devicePerPixel"]
                self.assertTrue(touches or (m["display"]["crisp"] and (
                    larger > monitor["width"] + 0.5 or larger * 3 / 4 > monitor["height"] + 0.5)), (box, monitor))
                # No scrolling across; every button in view.
                self.assertLessEqual(m["scrollWidth"], m["width"])
                for b in m["buttons"]:
                    self.assertGreaterEqual(b["left"], 0)
                    self.assertLessEqual(b["right"], m["width"] + 0.5)
                    self.assertLessEqual(b["bottom"], m["height"] + 0.5, "a button below the fold")
                # The key pad on a phone, the note about turning it in portrait.
                self.assertEqual(m["keypad"], phone)
                self.assertEqual(m["portraitNote"], phone and height > width)
                # Crisp: a whole number of device pixels a font pixel where that leaves at most a fifth
                # of the room; else the next whole scale, scaled down by the browser.
                d = m["display"]
                shown = m["canvas"]["width"] * m["ratio"] / 640
                self.assertAlmostEqual(shown, d["devicePerPixel"], places=2)
                self.assertEqual(m["canvasPixels"], [640 * d["backing"], 400 * d["backing"]])
                room = min(monitor["width"] * m["ratio"] / 640, monitor["height"] * m["ratio"] / 480)
                if d["crisp"]:
                    self.assertEqual(d["backing"], 1)
                    self.assertEqual(d["devicePerPixel"], int(room))
                    self.assertGreaterEqual(int(room), 0.8 * room)
                    self.assertEqual(m["rendering"], "pixelated")
                else:
                    self.assertLess(int(room), 0.8 * room)
                    self.assertEqual(d["backing"], max(2, int(room) + 1))
                    self.assertAlmostEqual(d["devicePerPixel"], room, places=2)
        # 1400x1000 once showed the screen at 46 % of the width.
        self.emulate(1400, 1000, 1)
        before = self.measure()
        self.assertGreater(before["box"]["width"], 0.8 * 1400)
        # The key pad on request on a desktop: beside the screen (wider than high), which makes room for
        # it, and with the bar's keys in it.
        self.driver.find_element(By.ID, "keypad-toggle").click()
        m = self.measure()
        self.assertTrue(m["keypad"])
        self.assertLess(m["box"]["height"], before["box"]["height"])
        pad = self.driver.find_element(By.ID, "keypad").rect
        self.assertGreaterEqual(pad["x"], m["box"]["right"] - 0.5)
        self.assertLessEqual(pad["x"] + pad["width"], m["width"])
        self.assertFalse(self.driver.find_element(By.CSS_SELECTOR, "#bar .keys").is_displayed())

    def test_a_picture_and_the_text_screen_share_one_box(self):
        self.emulate(1920, 1080, 1)
        before = self.measure()
        with open(os.path.join(os.path.dirname(__file__), "..", "golden", "phase_shifters.keys"), encoding="utf-8") as f:
            self.page.play(f.read())
        self.assertIsNotNone(self.page.picture())
        shown = self.measure()
        self.assertEqual(shown["box"], before["box"])
        self.assertEqual(shown["buttons"], before["buttons"])
        # The picture fills the box; the text screen its middle.
        self.assertEqual(shown["canvas"]["height"], shown["box"]["height"])
        self.assertAlmostEqual(before["canvas"]["top"] - before["box"]["top"],
                               before["box"]["bottom"] - before["canvas"]["bottom"], places=3)
        self.assertEqual(shown["display"]["frameHeight"], 480)
        self.assertTrue(shown["display"]["crisp"])

    # ---- Touch ----

    def test_ohms_law_by_taps_on_the_screen_and_the_key_pad(self):
        self.emulate(390, 844, 3, True)
        where = self.page.find_on_screen("Радиоэлементы")
        self.assertIsNotNone(where, self.page.screen())
        self.tap_cell(where[0], where[1] + 1)
        item = self.page.find_on_screen("Закон Ома")
        self.assertIsNotNone(item, self.page.screen())
        self.tap_cell(item[0], item[1] + 2)
        self.assertTrue(is_open(self.page.state(), "Z_O_I_M"))
        for key in ("Enter", "4", "Enter", "1", "6"):
            self.tap_button("#keypad button[data-key='%s']" % key)
        self.assertEqual(self.text("Z_O_I_M", "Text1", 0), "8")
        self.assertEqual(self.text("Z_O_I_M", "Text1", 1), "2")
        # The key pad is below the screen: it covers no field.
        m = self.measure()
        keypad_top = min(b["top"] for b in m["buttons"] if b["height"] >= 44)
        self.assertGreaterEqual(keypad_top, m["box"]["bottom"])
        # Two fingers still zoom the page.
        self.assertEqual(self.driver.execute_script(
            "return [document.querySelector('meta[name=viewport]').content,"
            " getComputedStyle(document.getElementById('screen')).touchAction]"),
            ["width=device-width, initial-scale=1", "pinch-zoom"])
        # A long press is no right click.
        self.assertTrue(self.driver.execute_script(
            "const e = new MouseEvent('contextmenu', {bubbles: true, cancelable: true, button: 2});"
            "document.getElementById('screen').dispatchEvent(e); return e.defaultPrevented;"))

    def test_the_system_keyboard_types_letters_and_the_menus_alt_letters(self):
        self.emulate(390, 844, 3, True)
        self.tap_button("#sticky-alt")
        self.tap_button("#type-in-toggle")
        self.assertEqual(self.driver.execute_script("return document.activeElement.id"), "type-in")
        self.cdp("Input.insertText", text="р")
        self.page.settle()
        self.assertIn("Закон Ома и мощность", self.page.screen())
        self.cdp("Input.insertText", text="з")
        self.page.settle()
        self.assertTrue(is_open(self.page.state(), "Z_O_I_M"))
        # Typed into the field while the field of the keyboard keeps the focus, and emptied after each.
        self.tap_button("#keypad button[data-key='Enter']")
        self.cdp("Input.insertText", text="4")
        self.tap_button("#keypad button[data-key='Enter']")
        self.cdp("Input.insertText", text="16")
        self.page.settle()
        self.assertEqual(self.text("Z_O_I_M", "Text1", 0), "8")
        self.assertEqual(self.driver.execute_script(
            "return [document.activeElement.id, document.getElementById('type-in').value]"), ["type-in", ""])

    def test_a_swipe_scrolls_a_list_as_the_wheel_does(self):
        self.emulate(844, 390, 3, True)
        self.page.play(WIRES)
        row, col = 12, 40
        # By the wheel: three notches down, in a fresh run.
        self.page.play("<WheelDown %d %d> <WheelDown %d %d> <WheelDown %d %d>" % (row, col, row, col, row, col))
        by_wheel = self.page.screen()
        self.page.restart()
        self.page.play(WIRES)
        unmoved = self.page.screen()
        self.assertNotEqual(by_wheel, unmoved)
        # A finger drawn up three rows and a little.
        start = self.driver.execute_script("return window.kolventa.cellPoint(arguments[0], arguments[1]);", row, col)
        row_height = self.driver.execute_script("return document.getElementById('box').getBoundingClientRect().height")
        row_height = row_height * 400 / 480 / 25
        x, y = start["clientX"], start["clientY"]
        self.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        for step in range(1, 8):
            self.cdp("Input.dispatchTouchEvent", type="touchMove",
                     touchPoints=[{"x": x, "y": y - step * 3.4 * row_height / 7}])
        self.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        self.page.settle()
        self.assertEqual(self.page.screen(), by_wheel)

    # ---- Without a mouse, without sight ----

    def ax_tree(self):
        self.cdp("Accessibility.enable")
        return self.cdp("Accessibility.getFullAXTree")["nodes"]

    def ax_texts(self, nodes, role=None):
        found = []
        for n in nodes:
            if n.get("ignored"):
                continue
            if role and n.get("role", {}).get("value") != role:
                continue
            name = n.get("name", {}).get("value")
            if name:
                found.append(name)
        return found

    def test_the_accessibility_tree_holds_the_fields_the_results_and_the_message(self):
        self.emulate(1400, 1000, 1)
        # Key by key, as a user types.
        self.page.play(OPEN_OHMS_LAW + '<Enter> "4" <Enter> "1"')
        self.page.play('"6"')
        nodes = self.ax_tree()
        texts = self.ax_texts(nodes)
        self.assertIn("Закон Ома и мощность", texts)
        self.assertIn("Падение напряжения U на резисторе: 8 В", texts)
        self.assertIn("Сила тока I через резистор: 2 А", texts)
        self.assertIn("Сопротивление R резистора: 4 Ом", texts)
        # The canvas has a role and a description (the line of keys).
        screen = [n for n in nodes if n.get("name", {}).get("value") == "Экран программы Колвента"]
        self.assertEqual(len(screen), 1)
        self.assertEqual(screen[0]["role"]["value"], "application")
        self.assertIn("Tab", screen[0].get("description", {}).get("value", ""))
        # The live region told the results of the last key, and the focus's field when it moved.
        spoken = self.driver.execute_script("return document.getElementById('speech').textContent")
        self.assertIn("Падение напряжения U на резисторе: 8 В", spoken)
        self.assertIn("Сила тока I через резистор: 2 А", spoken)
        self.page.play("<S-Tab>")
        self.assertIn("Сопротивление R резистора: 4 Ом",
                      self.driver.execute_script("return document.getElementById('speech').textContent"))
        # A window opening is told by its title; a menu by its items as the highlight moves.
        self.page.play("<C-F4> <F10>")
        spoken = self.driver.execute_script("return document.getElementById('speech').textContent")
        self.page.play("<Down>")
        moved = self.driver.execute_script("return document.getElementById('speech').textContent")
        self.assertNotEqual(moved, spoken)
        self.assertTrue(moved, "nothing told of the menu")
        # A message box is an alert.
        self.page.play("<Esc> <Esc>" if self.page.state()["windows"][0]["form"] != "Kolventa" else "<Esc>")
        self.page.restart()
        self.page.play(DIVISION_BY_ZERO)
        self.assertEqual(self.page.state()["messages"][-1]["text"], "Division by zero")
        self.assertIsNone(self.page.state()["messages"][-1]["answer"])
        self.assertIn("Enter — ответить", self.driver.find_element(By.ID, "keys-hint").text)
        alerts = [n for n in self.ax_tree() if n.get("role", {}).get("value") == "alert"]
        self.assertEqual(len(alerts), 1)
        alert_text = self.driver.execute_script("return document.getElementById('alert').textContent")
        self.assertEqual(alert_text, "Ошибка!. Division by zero")

    def test_the_keys_leave_the_screen_for_the_buttons_and_come_back(self):
        self.emulate(1400, 1000, 1)
        self.page.play(OPEN_OHMS_LAW)
        canvas = self.driver.find_element(By.ID, "screen")
        canvas.click()
        self.page.settle()
        active = lambda: self.driver.execute_script(  # noqa: E731
            "const a = document.activeElement; return a.id || a.textContent.trim();")
        # Tab on the screen is the program's: the focus moves from field to field.
        before = self.page.state()["focus"]
        ActionChains(self.driver).send_keys(Keys.TAB).perform()
        self.page.settle()
        self.assertEqual(active(), "screen")
        self.assertNotEqual(self.page.state()["focus"], before)
        # Ctrl+F1 to the buttons, where Tab moves and Enter or Space presses.
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys(Keys.F1).key_up(Keys.CONTROL).perform()
        self.page.settle()
        self.assertEqual(active(), "Ctrl+F4 закрыть")
        ActionChains(self.driver).send_keys(Keys.TAB).perform()
        self.assertEqual(active(), "Ctrl+F5 восстановить")
        self.assertTrue(is_open(self.page.state(), "Z_O_I_M"))
        ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).send_keys(Keys.ENTER).perform()
        self.page.settle()
        self.assertFalse(is_open(self.page.state(), "Z_O_I_M"))
        # The press gave the key to the screen, which has the focus again.
        self.assertEqual(active(), "screen")
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys(Keys.F1).key_up(Keys.CONTROL).perform()
        for _ in range(8):
            ActionChains(self.driver).send_keys(Keys.TAB).perform()
        self.assertEqual(active(), "F10 меню")
        ActionChains(self.driver).send_keys(Keys.SPACE).perform()
        self.page.settle()
        self.assertIn("Калькулятор", self.page.screen())
        # And back without pressing anything.
        ActionChains(self.driver).send_keys(Keys.ESCAPE).perform()
        self.page.settle()
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys(Keys.F1).key_up(Keys.CONTROL).perform()
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys(Keys.F1).key_up(Keys.CONTROL).perform()
        self.assertEqual(active(), "screen")
        # A click on a button of the page leaves the keys to the program.
        self.driver.find_element(By.ID, "keypad-toggle").click()
        self.driver.find_element(By.ID, "keypad-toggle").click()
        self.driver.find_element(By.CSS_SELECTOR, "#help summary").click()
        self.assertEqual(active(), "screen")
        # A visible ring on the focused button.
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys(Keys.F1).key_up(Keys.CONTROL).perform()
        self.assertNotEqual(self.driver.execute_script(
            "return getComputedStyle(document.activeElement).outlineStyle"), "none")

    def test_the_line_of_keys_follows_what_is_shown(self):
        self.emulate(1400, 1000, 1)
        hint = lambda: self.driver.find_element(By.ID, "keys-hint").text  # noqa: E731
        self.assertIn("F10 (кнопка «F10 меню») — меню", hint())
        self.page.play(OPEN_OHMS_LAW)
        self.assertIn("F1 — справка", hint())
        self.assertIn("кнопка «Ctrl+F4 закрыть»", hint())
        self.page.restart()
        with open(os.path.join(os.path.dirname(__file__), "..", "golden", "phase_shifters.keys"), encoding="utf-8") as f:
            self.page.play(f.read())
        self.assertEqual(hint(), "любая клавиша — вернуться, F2 — сохранить рисунок")
        # The page's own keys are told on the page.
        help_text = self.driver.execute_script("return document.getElementById('help').textContent")
        for told in ("Ctrl+F1", "Ctrl+Insert", "Ctrl+V", "F2", "любая клавиша", "Ctrl+F4 закрыть"):
            self.assertIn(told, help_text.replace("Любая", "любая").replace("На рисунке любая клавиша", "любая клавиша"))


class InstalledPageTest(unittest.TestCase):
    """index.html from a server on this machine, kept by its service worker."""

    def test_the_installed_page_starts_with_the_server_gone(self):
        asked = []

        class Quiet(http.server.SimpleHTTPRequestHandler):
            extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                                  **{".webmanifest": "application/manifest+json", ".wasm": "application/wasm"})

            def log_message(self, *args):
                pass

            def do_GET(self):
                asked.append(self.path)
                super().do_GET()

        # A copy of the page, changed later as a new build would change it.
        folder = tempfile.mkdtemp(prefix="kolventa-served-")
        self.addCleanup(shutil.rmtree, folder, True)
        for name in os.listdir(OPTIONS["web_dir"]):
            shutil.copy(os.path.join(OPTIONS["web_dir"], name), folder)
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=folder))
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        browser = Browser()
        stopped = False
        caches = ("const done = arguments[0]; caches.keys().then((names) => Promise.all(names.map((n) =>"
                  " caches.open(n).then((c) => c.keys()).then((r) => [n, r.map((x) => new URL(x.url).pathname)]))))"
                  ".then(done);")
        try:
            driver = browser.driver
            url = "http://127.0.0.1:%d/" % server.server_address[1]
            page = Page(browser, url)
            page.open()
            # The manifest: names, icons of 192 and 512 pixels, the screen's colours, standalone.
            found = driver.execute_cdp_cmd("Page.getAppManifest", {})
            self.assertEqual(found.get("errors"), [])
            manifest = json.loads(found["data"])
            self.assertEqual(manifest["short_name"], "Колвента")
            self.assertEqual(manifest["display"], "standalone")
            self.assertEqual(manifest["theme_color"], "#0000a8")
            self.assertEqual(sorted(i["sizes"] for i in manifest["icons"]), ["192x192", "512x512"])
            for icon in manifest["icons"]:
                with open(os.path.join(OPTIONS["web_dir"], icon["src"]), "rb") as f:
                    data = f.read()
                size = int(icon["sizes"].split("x")[0])
                self.assertEqual(data[:8], b"\x89PNG\r\n\x1a\n")
                self.assertEqual((int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")), (size, size))
            # The worker has kept the files and answers for the page.
            driver.execute_async_script(
                "const done = arguments[0]; navigator.serviceWorker.ready.then(() => {"
                " if (navigator.serviceWorker.controller) done(); else"
                " navigator.serviceWorker.addEventListener('controllerchange', () => done()); });")
            kept = driver.execute_async_script(caches)
            self.assertEqual(len(kept), 1)
            self.assertRegex(kept[0][0], r"^kolventa-[0-9a-f]{16}$")
            self.assertLessEqual({"/index.html", "/kolventa.js", "/kolventa.wasm"}, set(kept[0][1]))
            # A new build: the page changed, and with it the worker's version. The next visit fills the
            # new cache (the old one goes), the one after shows the new page.
            for name, old, new in (("index.html", "<title>", '<title data-build="next">'),
                                   ("service-worker.js", kept[0][0], "kolventa-0123456789abcdef")):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    text = f.read()
                with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                    f.write(text.replace(old, new))
            page.open()
            wait_for(lambda: [n for n, _ in driver.execute_async_script(caches)] == ["kolventa-0123456789abcdef"],
                     "the new version's cache alone")
            page.open()
            self.assertEqual(driver.execute_script("return document.title.length && document.querySelector('title').dataset.build"),
                             "next")
            server.shutdown()
            server.server_close()
            stopped = True
            page.open()
            page.play(OPEN_OHMS_LAW + '<Enter> "4" <Enter> "16"')
            self.assertEqual(control(page.state(), "Z_O_I_M", "Text1", 0)["text"], "8")
            # Nothing but the page's own files was ever asked for.
            self.assertLessEqual(set(asked), {"/", "/index.html", "/kolventa.js", "/kolventa.wasm", "/service-worker.js",
                                              "/manifest.webmanifest", "/icon-192.png", "/icon-512.png"})
        finally:
            browser.close()
            if not stopped:
                server.shutdown()
                server.server_close()

    def test_the_single_file_has_no_worker_and_no_manifest(self):
        with open(os.path.join(OPTIONS["web_dir"], "kolventa.html"), encoding="utf-8") as f:
            single = f.read()
        self.assertNotIn("rel=\"manifest\"", single)
        with open(os.path.join(OPTIONS["web_dir"], "index.html"), encoding="utf-8") as f:
            self.assertIn("rel=\"manifest\"", f.read())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web-dir", default=web_dir())
    args, rest = parser.parse_known_args()
    OPTIONS["web_dir"] = os.path.abspath(args.web_dir)
    if not os.path.exists(os.path.join(args.web_dir, "kolventa.html")):
        print("no page in %s: build it with make web" % args.web_dir, file=sys.stderr)
        return 1
    program = unittest.main(argv=[sys.argv[0]] + rest, exit=False)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
