"""The page (build/web) in headless Chromium, driven as a user drives it: keys, clicks and a paste in,
the screen, the state (the replay tool's) and the pictures out.

    page_test.py [--web-dir build/web] [--replay kolventa-replay] [unittest options]

The page is opened from disk (file://), and index.html once from a server on this machine."""
import argparse
import base64
import functools
import http.server
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

import png_pixels  # noqa: E402
from browser import Browser  # noqa: E402
from page import PLAY_FUNCTION, Page, control, is_open, web_dir  # noqa: E402
import key_scripts  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
GOLDEN = os.path.join(ROOT, "tests", "golden")
OPTIONS = {"web_dir": None, "replay": None}

OPEN_OHMS_LAW = '<A-Р> "з" '
# The transformer of 220 V with one secondary of 12 V 1 A, and its buttons.
TRANSFORMER = '<A-Р> "р" "220" <Enter> "12" <Enter> "1" <Enter> '
PRINT_REPORT = "<Click 18 47> "
TO_FILE = "<Click 18 58> "


def file_url(name):
    return "file://" + os.path.join(os.path.abspath(OPTIONS["web_dir"]), name)


def data_url_bytes(url):
    prefix = "data:image/png;base64,"
    assert url.startswith(prefix), url[:40]
    return base64.b64decode(url[len(prefix):])


def wait_for(condition, what, seconds=20):
    """Polls until `condition()` is true."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.downloads = tempfile.mkdtemp(prefix="kolventa-downloads-")
        cls.browser = Browser(downloads=cls.downloads)
        cls.page = Page(cls.browser, file_url("kolventa.html"))

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        shutil.rmtree(cls.downloads, ignore_errors=True)

    def setUp(self):
        self.page.open(clear_storage=True)
        self.driver = self.browser.driver
        self.canvas = self.driver.find_element(By.ID, "screen")

    # ---- Helpers ----

    def typed(self, *keys):
        """Real keys through the browser's input, one by one."""
        actions = ActionChains(self.driver)
        for k in keys:
            if isinstance(k, tuple):  # (modifier, key)
                actions.key_down(k[0]).send_keys(k[1]).key_up(k[0])
            else:
                actions.send_keys(k)
        actions.perform()
        self.page.settle()

    def click_cell(self, row, col):
        box = self.canvas.rect
        x = (col + 0.5) * box["width"] / 80 - box["width"] / 2
        y = (row + 0.5) * box["height"] / 25 - box["height"] / 2
        ActionChains(self.driver).move_to_element_with_offset(self.canvas, int(x), int(y)).click().perform()
        self.page.settle()

    def text(self, form, name, index=None):
        c = control(self.page.state(), form, name, index)
        self.assertIsNotNone(c, "no control %s(%s) in %s" % (name, index, form))
        return c["text"]

    # ---- Keys, mouse, paste ----

    def test_ohms_law_typed_key_by_key(self):
        self.typed((Keys.ALT, "р"), "з", Keys.ENTER, "4", Keys.ENTER, "1", "6")
        self.assertEqual(self.text("Z_O_I_M", "Text1", 0), "8")
        self.assertEqual(self.text("Z_O_I_M", "Text1", 1), "2")
        self.assertIn("Закон Ома и мощность", self.page.screen())

    def test_a_click_on_exit_closes_the_window(self):
        self.page.play(OPEN_OHMS_LAW)
        self.assertTrue(is_open(self.page.state(), "Z_O_I_M"))
        where = self.page.find_on_screen("Выход")
        self.assertIsNotNone(where, self.page.screen())
        self.click_cell(where[0], where[1] + 1)
        state = self.page.state()
        self.assertFalse(is_open(state, "Z_O_I_M"))
        self.assertTrue(state["running"])

    def test_alt_letter_opens_the_menus_in_either_layout(self):
        cases = [
            ("the Russian letter", (Keys.ALT, "р")),
            ("the Latin letter on its key", (Keys.ALT, "h")),
        ]
        for what, key in cases:
            with self.subTest(what):
                self.page.restart()
                self.typed(key)
                self.assertIn("Закон Ома и мощность", self.page.screen())
                self.typed("з")
                self.assertTrue(is_open(self.page.state(), "Z_O_I_M"))
        # A key whose letter no menu knows (a Greek layout, a Mac's Option symbols): its place counts.
        self.page.restart()
        self.driver.execute_script(
            "window.dispatchEvent(new KeyboardEvent('keydown', {key: 'ψ', code: 'KeyH', altKey: true, bubbles: true}))")
        self.page.settle()
        self.assertIn("Закон Ома и мощность", self.page.screen())

    def test_the_window_keys_and_the_on_page_keys(self):
        self.page.play(OPEN_OHMS_LAW)
        self.driver.find_element(By.CSS_SELECTOR, "#bar button[data-key='F4'][data-ctrl]").click()
        self.page.settle()
        self.assertFalse(is_open(self.page.state(), "Z_O_I_M"))
        self.page.play(OPEN_OHMS_LAW + "<C-F4>")
        self.assertFalse(is_open(self.page.state(), "Z_O_I_M"))

    def test_a_paste_types_into_the_focused_field(self):
        self.page.play(OPEN_OHMS_LAW + "<Enter>")
        self.driver.execute_script(
            "const data = new DataTransfer(); data.setData('text/plain', '4\\r\\n');"
            "document.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true}));")
        self.page.settle()
        self.typed(Keys.ENTER, "16")
        self.assertEqual(self.text("Z_O_I_M", "Text1", 2), "4")
        self.assertEqual(self.text("Z_O_I_M", "Text1", 0), "8")

    def test_ctrl_insert_copies_the_focused_field(self):
        self.driver.execute_script(
            "window.copied = []; navigator.clipboard.writeText = (text) => {"
            " window.copied.push(text); return Promise.resolve(); };")
        self.page.play(OPEN_OHMS_LAW + '<Enter> "4" <Enter> "16"')
        self.typed((Keys.CONTROL, Keys.INSERT))
        self.assertEqual(self.driver.execute_script("return window.copied"), ["16"])

    def test_the_mouse_wheel_and_a_drag_by_the_title_bar(self):
        self.page.play(OPEN_OHMS_LAW)
        before = [w for w in self.page.state()["windows"] if w["form"] == "Z_O_I_M"][0]
        title = self.page.find_on_screen("Закон Ома")
        box = self.canvas.rect
        cell_w, cell_h = box["width"] / 80, box["height"] / 25
        start_x = (title[1] + 0.5) * cell_w - box["width"] / 2
        start_y = (title[0] + 0.5) * cell_h - box["height"] / 2
        ActionChains(self.driver).move_to_element_with_offset(self.canvas, int(start_x), int(start_y)) \
            .click_and_hold().move_by_offset(int(3 * cell_w), int(2 * cell_h)).release().perform()
        self.page.settle()
        after = [w for w in self.page.state()["windows"] if w["form"] == "Z_O_I_M"][0]
        self.assertEqual((after["top"], after["left"]), (before["top"] + 2, before["left"] + 3))

    def test_the_bell_is_a_tone_and_a_flash(self):
        # A script of the decibel window that rings the bell once (in the replay tool as well).
        self.driver.execute_script(
            "window.flashes = 0; new MutationObserver(() => {"
            " if (document.getElementById('screen').classList.contains('bell')) ++window.flashes; })"
            ".observe(document.getElementById('screen'), {attributes: true});")
        self.page.play('<A-М> "д" <Click 13 14> <Click 5 42> "2" <C-F4> <A-М> "д" "2"')
        self.assertEqual(self.page.state()["bells"], 1)
        wait_for(lambda: self.driver.execute_script("return window.flashes"), "the flash")

    def test_the_companion_program_is_not_in_the_page(self):
        self.page.play("<A->>")
        state = self.page.state()
        self.assertTrue(state["running"])
        self.assertIsNone(state["handover"])
        self.assertEqual(len(state["messages"]), 1)
        self.assertIn("kolvent2.exe", state["messages"][0]["text"])
        self.assertIn("недоступна", state["messages"][0]["text"])

    def test_esc_ends_the_run_and_enter_starts_another(self):
        self.page.play(OPEN_OHMS_LAW + "<C-F4> <Esc>")
        self.assertFalse(self.page.state()["running"])
        self.typed(Keys.ENTER)
        state = self.page.state()
        self.assertTrue(state["running"])
        self.assertEqual([w["form"] for w in state["windows"]], ["Kolventa"])

    def key_prevented(self, key, code=None, shift=False, ctrl=False, alt=False):
        """Dispatches one keydown once the program has handled all before it; whether the page took it
        from the browser (prevented its default)."""
        self.page.settle()
        return self.driver.execute_script(
            "const e = new KeyboardEvent('keydown', {key: arguments[0], code: arguments[1], shiftKey: arguments[2],"
            " ctrlKey: arguments[3], altKey: arguments[4], bubbles: true, cancelable: true});"
            "window.dispatchEvent(e); return e.defaultPrevented;", key, code or key, shift, ctrl, alt)

    def test_only_the_programs_keys_are_taken_from_the_browser(self):
        # On the bare main window; each key in a fresh run.
        cases = [
            # (what, key, code, shift, ctrl, alt, taken)
            ("F1", "F1", "F1", False, False, False, True),
            ("F10", "F10", "F10", False, False, False, True),
            ("Ctrl+F4", "F4", "F4", False, True, False, True),
            ("Ctrl+F6", "F6", "F6", False, True, False, True),
            ("Ctrl+F10", "F10", "F10", False, True, False, True),
            ("Alt with a menu's Russian letter", "р", "KeyH", False, False, True, True),
            ("Alt with a menu's Latin letter", "h", "KeyH", False, False, True, True),
            ("Tab", "Tab", "Tab", False, False, False, True),
            ("Shift+Tab", "Tab", "Tab", True, False, False, True),
            ("Enter", "Enter", "Enter", False, False, False, True),
            ("an arrow", "ArrowDown", "ArrowDown", False, False, False, True),
            ("PgDn", "PageDown", "PageDown", False, False, False, True),
            ("the blank", " ", "Space", False, False, False, True),
            ("a slash (Firefox's quick find)", "/", "Slash", False, False, False, True),
            ("Ctrl+Insert", "Insert", "Insert", False, True, False, True),
            ("F2 without a picture", "F2", "F2", False, False, False, False),
            ("F3", "F3", "F3", False, False, False, False),
            ("F5", "F5", "F5", False, False, False, False),
            ("F6", "F6", "F6", False, False, False, False),
            ("F7", "F7", "F7", False, False, False, False),
            ("F8", "F8", "F8", False, False, False, False),
            ("F9", "F9", "F9", False, False, False, False),
            ("F11", "F11", "F11", False, False, False, False),
            ("F12", "F12", "F12", False, False, False, False),
            ("Ctrl+F12", "F12", "F12", False, True, False, False),
            ("Shift+F10", "F10", "F10", True, False, False, False),
            ("Alt+F4", "F4", "F4", False, False, True, False),
            ("Alt+D", "d", "KeyD", False, False, True, False),
            ("Alt+E", "e", "KeyE", False, False, True, False),
            ("Alt+F", "f", "KeyF", False, False, True, False),
            ("Alt+Left", "ArrowLeft", "ArrowLeft", False, False, True, False),
            ("Ctrl+Tab", "Tab", "Tab", False, True, False, False),
            ("Backspace outside a field", "Backspace", "Backspace", False, False, False, False),
            ("Ctrl+V", "v", "KeyV", False, True, False, False),
            ("Shift+Insert", "Insert", "Insert", True, False, False, False),
        ]
        for what, key, code, shift, ctrl, alt, taken in cases:
            with self.subTest(what):
                self.page.restart()
                self.assertEqual(self.key_prevented(key, code, shift, ctrl, alt), taken)
        # Where the program is decides for some.
        places = [
            ("Backspace in a field", OPEN_OHMS_LAW + '<Enter> "4"', ("Backspace",), True),
            ("Delete in a field", OPEN_OHMS_LAW + '<Enter> "4"', ("Delete",), True),
            ("Alt+D in an open menu (it closes the menu)", "<F10>", ("d", "KeyD", False, False, True), True),
            ("F2 on a picture (it saves the picture)", '<A-Ч> "р" "1000" <Enter> "1000" <Enter> ".1" <Tab> <Tab> <Enter>',
             ("F2",), True),
            ("F5 on a picture", '<A-Ч> "р" "1000" <Enter> "1000" <Enter> ".1" <Tab> <Tab> <Enter>', ("F5",), False),
        ]
        for what, script, key, taken in places:
            with self.subTest(what):
                self.page.restart()
                self.page.play(script)
                self.assertEqual(self.key_prevented(*key), taken)
        # Left to the browser, F5 reached the program all the same: it ended the picture, as any key
        # does in the terminal.
        self.page.settle()
        self.assertIsNone(self.page.picture())
        # A lone Alt (Firefox's menu bar) is kept from the browser, down and up.
        self.page.restart()
        self.assertTrue(self.key_prevented("Alt", "AltLeft", alt=True))
        self.assertTrue(self.driver.execute_script(
            "const e = new KeyboardEvent('keyup', {key: 'Alt', code: 'AltLeft', bubbles: true, cancelable: true});"
            "window.dispatchEvent(e); return e.defaultPrevented;"))

    def leaving_asks(self):
        self.page.settle()
        return self.driver.execute_script(
            "const e = new Event('beforeunload', {cancelable: true}); window.dispatchEvent(e); return e.defaultPrevented;")

    def test_leaving_asks_while_a_window_is_open_or_a_copy_is_not_downloaded(self):
        self.assertFalse(self.leaving_asks(), "the bare main window")
        self.page.play(OPEN_OHMS_LAW)
        self.assertTrue(self.leaving_asks(), "Ohm's law open")
        self.page.play("<C-F4>")
        self.assertFalse(self.leaving_asks(), "Ohm's law closed")
        self.page.play(TRANSFORMER + TO_FILE + "<C-F4>")
        self.assertTrue(self.leaving_asks(), "a copy saved, not downloaded")
        self.driver.find_element(By.ID, "file-download").click()
        self.assertFalse(self.leaving_asks(), "the copy downloaded")

    def test_keys_in_one_batch_give_the_states_of_keys_one_by_one_and_of_the_replay_tool(self):
        # Random scripts in the two windows with pictures, where keys and clicks come while a picture
        # is shown or about to be; the same seed every run.
        rng = random.Random(27)
        with open(os.path.join(GOLDEN, "phase_shifters.keys"), encoding="utf-8") as f:
            phase_shifters = f.read()
        with open(os.path.join(GOLDEN, "oscillators.keys"), encoding="utf-8") as f:
            oscillators = f.read()
        # No F2 (both save the picture and keep it, but the page numbers its pictures over the whole visit
        # and the replay tool by the files in its directory), and no Esc,
        # which may end the run (the page then offers another, the replay tool ends).
        tokens = ['"1"', '"5"', '"0"', '"."', '"x"', "<Enter>", "<Enter>", "<Tab>", "<S-Tab>", "<Up>", "<Down>",
                  "<BS>", "<Space>", "<Click 14 15>", "<Click 14 15>", "<C-F6>"]
        play = PLAY_FUNCTION + r"""
const [events, done] = arguments;
(async () => {
  const states = [];
  await window.kolventa.restart();
  await play(events, states);
  done(states);
})().catch((error) => done('error: ' + error));
"""
        for n in range(24):
            shown = rng.choice([phase_shifters, oscillators]) + " "
            rest = ""
            for _ in range(rng.randint(6, 20)):
                rest += (rng.choice(tokens) if rng.random() < 0.85 else
                         "<Click %d %d>" % (rng.randint(3, 20), rng.randint(1, 78))) + " "
            # The state while the program still runs: the replay tool's last line comes after its end.
            rest += "<State>"
            script = shown + rest
            with self.subTest(n, script=script):
                replayed = subprocess.run([OPTIONS["replay"]], input=script.encode(), check=True,
                                          capture_output=True, cwd=self.downloads).stdout
                wanted = json.loads(replayed.decode().split("\n")[0])
                # The rest comes in one batch while the picture is shown.
                events = key_scripts.events(shown) + [{"type": "settle"}] + key_scripts.events(rest)
                one_by_one = [x for e in key_scripts.events(script) for x in (e, {"type": "settle"})]
                for how, sent in (("in one batch", events), ("one by one", one_by_one)):
                    got = self.driver.execute_async_script(play, sent)
                    self.assertIsInstance(got, list, got)
                    self.assertEqual(json.loads(got[0]), wanted, how)

    # ---- Pictures ----

    def check_picture(self, golden_name):
        with open(os.path.join(GOLDEN, golden_name + ".keys"), encoding="utf-8") as f:
            self.page.play(f.read())
        with open(os.path.join(GOLDEN, golden_name + ".png"), "rb") as f:
            golden = png_pixels.rgb_pixels(f.read())
        url = self.page.picture()
        self.assertIsNotNone(url, "no picture is shown")
        shown = png_pixels.rgb_pixels(data_url_bytes(url))
        self.assertIsNone(png_pixels.first_difference(shown, golden))
        # The canvas shows it: 640 x 480, enlarged by whole pixels.
        shown = self.driver.execute_script(
            "const c = document.getElementById('screen'); const d = window.kolventa.display();"
            "return [d.frameWidth, d.frameHeight, c.width / d.backing, c.height / d.backing];")
        self.assertEqual(shown, [640, 480, 640, 480])
        return golden

    def test_both_pictures_equal_the_golden_ones_and_f2_downloads_them(self):
        for n, name in enumerate(("phase_shifters", "oscillators"), start=1):
            with self.subTest(name):
                self.page.restart()
                golden = self.check_picture(name)
                for old in os.listdir(self.downloads):
                    os.unlink(os.path.join(self.downloads, old))
                self.page.play("<F2>")
                self.assertIsNotNone(self.page.picture(), "F2 ended the picture")
                file_name = "picture-%04d.png" % n
                path = os.path.join(self.downloads, file_name)
                wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0, file_name)
                with open(path, "rb") as f:
                    self.assertIsNone(png_pixels.first_difference(png_pixels.rgb_pixels(f.read()), golden))
                self.assertIn(file_name, self.driver.find_element(By.ID, "status").text)
                self.page.play('"x"')
                self.assertIsNone(self.page.picture())
                self.assertIsNone(self.page.state()["picture"])

    # ---- Printing and the file ----

    def test_the_print_view_holds_the_report(self):
        self.page.play(TRANSFORMER + PRINT_REPORT)
        wait_for(lambda: self.driver.execute_script("return window.printed") == 1, "the print dialog")
        printed = self.page.state()["printed"]
        self.assertGreater(len(printed), 10)
        view = self.driver.execute_script("return window.kolventa.printViewText();")
        self.assertEqual(view.split("\n")[:len(printed)], printed)
        # Shown only on paper: the page hides it on the screen.
        self.assertFalse(self.driver.find_element(By.ID, "print-view").is_displayed())

    def test_a_picture_prints_black_on_white(self):
        self.page.play('<A-Ч> "р" "1000" <Enter> "1000" <Enter> ".1" <Tab> <Tab> <Tab> <Enter>')
        wait_for(lambda: self.driver.execute_script("return window.printed") == 1, "the print dialog")
        url = self.driver.execute_script("return document.querySelector('#print-view img').src")
        width, height, pixels = png_pixels.rgb_pixels(data_url_bytes(url))
        self.assertEqual((width, height), (640, 480))
        self.assertEqual(set(pixels), {0, 255})
        self.assertEqual(pixels[:3], b"\xff\xff\xff")

    def terminal_copies(self, script):
        """The bytes the replay tool (the program headless) appends to transfor.txt for `script`."""
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run([OPTIONS["replay"]], input=script.encode(), cwd=folder, check=True,
                           stdout=subprocess.DEVNULL)
            with open(os.path.join(folder, "transfor.txt"), "rb") as f:
                return f.read()

    def kept_file(self):
        return bytes(self.driver.execute_script("return Array.from(window.kolventa.keptFile());"))

    def test_to_file_twice_keeps_the_terminal_programs_bytes_across_reloads(self):
        script = TRANSFORMER + TO_FILE + TO_FILE
        self.page.play(script)
        self.assertEqual(self.page.state()["messages"], [])
        kept = self.kept_file()
        expected = self.terminal_copies(script)
        self.assertEqual(kept, expected)
        self.assertEqual(kept[:len(kept) // 2], kept[len(kept) // 2:])
        self.assertTrue(kept.endswith(b"\r\n"))
        # Another visit appends after them.
        self.page.open()
        self.page.play(TRANSFORMER + TO_FILE)
        self.assertEqual(self.kept_file(), expected + expected[:len(expected) // 2])
        self.assertIn("байт", self.driver.find_element(By.ID, "file-info").text)
        # Downloaded as it is, and emptied.
        for old in os.listdir(self.downloads):
            os.unlink(os.path.join(self.downloads, old))
        self.driver.find_element(By.ID, "file-download").click()
        path = os.path.join(self.downloads, "transfor.txt")
        wait_for(lambda: os.path.exists(path) and os.path.getsize(path) == len(expected) * 3 // 2, "transfor.txt")
        with open(path, "rb") as f:
            self.assertEqual(f.read(), expected + expected[:len(expected) // 2])
        self.driver.find_element(By.ID, "file-empty").click()
        self.assertEqual(self.kept_file(), b"")
        self.page.play(TO_FILE)
        self.assertEqual(self.kept_file(), expected[:len(expected) // 2])

    def program_file(self):
        return bytes(self.driver.execute_script("return Array.from(window.kolventa.programFile());"))

    def downloaded_file(self, size):
        """Clicks "Скачать"; the bytes of the transfor.txt downloaded."""
        for old in os.listdir(self.downloads):
            os.unlink(os.path.join(self.downloads, old))
        self.driver.find_element(By.ID, "file-download").click()
        path = os.path.join(self.downloads, "transfor.txt")
        wait_for(lambda: os.path.exists(path) and os.path.getsize(path) == size, "transfor.txt of %d bytes" % size)
        with open(path, "rb") as f:
            return f.read()

    def test_two_tabs_append_to_one_file(self):
        one = self.terminal_copies(TRANSFORMER + TO_FILE)
        first = self.driver.current_window_handle
        # Both loaded before either saves.
        self.driver.switch_to.new_window("tab")
        second = self.driver.current_window_handle
        other = Page(self.browser, self.page.url)
        other.open()
        try:
            self.driver.switch_to.window(first)
            self.page.play(TRANSFORMER + TO_FILE)
            # At once in the second tab, before the browser has handed it the first tab's save.
            self.driver.switch_to.window(second)
            other.play(TRANSFORMER + TO_FILE)
            self.assertEqual(self.kept_file(), one + one)
            self.assertEqual(self.program_file(), one + one)
            # The first tab hears of it: it shows the stored size, and its download has both copies.
            self.driver.switch_to.window(first)
            wait_for(lambda: str(2 * len(one)) in self.driver.find_element(By.ID, "file-info").text,
                     "the stored size in the first tab")
            self.assertEqual(self.program_file(), one + one)
            self.assertEqual(self.downloaded_file(2 * len(one)), one + one)
        finally:
            self.driver.switch_to.window(second)
            self.driver.close()
            self.driver.switch_to.window(first)

    # How the storage fails, and how it is mended again.
    STORAGE_FAULTS = {
        "full": (
            "window.filling = []; for (let size = 1 << 20; size >= 1; size >>= 1) {"
            " for (;;) { const key = 'kolventa-test.' + window.filling.length;"
            "  try { localStorage.setItem(key, 'x'.repeat(size)); window.filling.push(key); } catch (e) { break; } } }",
            "for (const key of window.filling) localStorage.removeItem(key);",
            "переполнено"),
        "disabled": (
            "window.realStorage = Object.getOwnPropertyDescriptor(window, 'localStorage') ||"
            " Object.getOwnPropertyDescriptor(Window.prototype, 'localStorage');"
            "Object.defineProperty(window, 'localStorage', {configurable: true,"
            " get() { throw new DOMException('The operation is insecure.', 'SecurityError'); }});",
            "Object.defineProperty(window, 'localStorage', window.realStorage);",
            "недоступно"),
        "throwing": (
            "window.realStorage = [Storage.prototype.getItem, Storage.prototype.setItem];"
            "Storage.prototype.getItem = Storage.prototype.setItem = function () { throw new Error('сбой'); };",
            "[Storage.prototype.getItem, Storage.prototype.setItem] = window.realStorage;",
            "недоступно"),
    }

    def test_a_failing_storage_is_told_once_keeps_the_file_and_saves_it_later(self):
        one = self.terminal_copies(TRANSFORMER + TO_FILE)
        for fault, (break_it, mend_it, told) in self.STORAGE_FAULTS.items():
            with self.subTest(fault):
                self.page.open(clear_storage=True)
                self.page.play(TRANSFORMER + TO_FILE)
                self.assertEqual(self.kept_file(), one)
                self.driver.execute_script(
                    "window.storageTold = 0; new MutationObserver(() => {"
                    " if (document.getElementById('status').textContent.includes('Хранилище')) ++window.storageTold; })"
                    ".observe(document.getElementById('status'), {childList: true, characterData: true, subtree: true});")
                self.driver.execute_script(break_it)
                self.page.play(TO_FILE + TO_FILE)
                self.assertEqual(self.page.state()["messages"], [])
                self.assertEqual(self.program_file(), one * 3)
                self.assertEqual(self.driver.execute_script("return window.storageTold"), 1)
                self.assertIn(told, self.driver.find_element(By.ID, "status").text)
                # "Скачать" takes out the program's file, all three copies.
                self.assertEqual(self.downloaded_file(3 * len(one)), one * 3)
                self.driver.execute_script(mend_it)
                wait_for(lambda: self.kept_file() == one * 3, "the file saved once the storage works")
                self.assertIn("сохранён", self.driver.find_element(By.ID, "status").text)
                self.page.open()
                self.assertEqual(self.kept_file(), one * 3)
                self.assertEqual(self.program_file(), one * 3)

    def test_f2_numbers_on_without_the_storage(self):
        for old in os.listdir(self.downloads):
            os.unlink(os.path.join(self.downloads, old))
        self.driver.execute_script(self.STORAGE_FAULTS["disabled"][0])
        with open(os.path.join(GOLDEN, "phase_shifters.keys"), encoding="utf-8") as f:
            show = f.read()
        self.page.play(show + "<F2> <F2>")
        wait_for(lambda: os.path.exists(os.path.join(self.downloads, "picture-0002.png")), "picture-0002.png")
        self.assertIn("picture-0002.png", self.driver.find_element(By.ID, "status").text)

    # ---- The page itself ----

    def test_no_request_leaves_the_page(self):
        self.page.play(TRANSFORMER + PRINT_REPORT + TO_FILE + "<Esc>" + OPEN_OHMS_LAW + '"12"')
        resources = self.driver.execute_script(
            "return performance.getEntriesByType('resource').map((r) => r.name);")
        self.assertEqual(resources, [])

    def test_the_screen_is_drawn_crisp_at_a_whole_number_scale(self):
        # Where a whole number of device pixels fills the room (1920x1080 at ratio 1 and 2).
        for ratio in (1, 2):
            with self.subTest(ratio=ratio):
                self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                            {"width": 1920, "height": 1080, "deviceScaleFactor": ratio, "mobile": False})
                self.addCleanup(self.driver.execute_cdp_cmd, "Emulation.clearDeviceMetricsOverride", {})
                self.page.open()
                size = self.driver.execute_script(
                    "const c = document.getElementById('screen'); const r = c.getBoundingClientRect();"
                    "return [c.width, c.height, r.width * devicePixelRatio, r.height * devicePixelRatio,"
                    " getComputedStyle(c).imageRendering, window.kolventa.display().crisp];")
                self.assertEqual(size[:2], [640, 400])
                self.assertEqual(size[2] % 640, 0)
                self.assertEqual(size[2] / 640, size[3] / 400)
                self.assertEqual(size[4], "pixelated")
                self.assertTrue(size[5])


class ServedPageTest(unittest.TestCase):
    """index.html with kolventa.js and kolventa.wasm from a web server on this machine."""

    def test_the_served_page_runs_the_program(self):
        asked = []

        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                asked.append(self.path)
                super().do_GET()

        handler = functools.partial(Quiet, directory=OPTIONS["web_dir"])
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        browser = Browser()
        try:
            page = Page(browser, "http://127.0.0.1:%d/index.html" % server.server_address[1])
            page.open()
            page.play(OPEN_OHMS_LAW + '<Enter> "4" <Enter> "16"')
            state = page.state()
            self.assertEqual(control(state, "Z_O_I_M", "Text1", 0)["text"], "8")
            names = browser.driver.execute_script(
                "return performance.getEntriesByType('resource').map((r) => r.name.split('/').pop());")
            own = {"kolventa.js", "kolventa.wasm", "service-worker.js", "manifest.webmanifest", "icon-192.png",
                   "icon-512.png"}
            self.assertLessEqual({"kolventa.js", "kolventa.wasm"}, set(names))
            self.assertLessEqual(set(names), own)
            # Only the page's own files are asked for (the service worker keeps them): the page's icon
            # is inside it, and the policy allows no eval.
            self.assertLessEqual({"/index.html", "/kolventa.js", "/kolventa.wasm"}, set(asked))
            self.assertLessEqual(set(asked), {"/", "/index.html", "/kolventa.js", "/kolventa.wasm", "/service-worker.js",
                                              "/manifest.webmanifest", "/icon-192.png", "/icon-512.png"})
            policy = browser.driver.execute_script(
                "return document.querySelector('meta[http-equiv=\"Content-Security-Policy\"]').content;")
            self.assertNotIn("'unsafe-eval'", policy)
        finally:
            browser.close()
            server.shutdown()
            server.server_close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web-dir", default=web_dir())
    parser.add_argument("--replay", default=os.path.join(ROOT, "build", "asan", "kolventa-replay"))
    args, rest = parser.parse_known_args()
    OPTIONS["web_dir"] = os.path.abspath(args.web_dir)
    OPTIONS["replay"] = os.path.abspath(args.replay)
    if not os.path.exists(os.path.join(args.web_dir, "kolventa.html")):
        print("no page in %s: build it with make web" % args.web_dir, file=sys.stderr)
        return 1
    program = unittest.main(argv=[sys.argv[0]] + rest, exit=False)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
