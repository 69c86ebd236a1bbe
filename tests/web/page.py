"""The page in a browser as the tests and benchmarks drive it: open it, send it events, read it back
through window.kolventa."""
import os

import key_scripts

# `play(events, states)`: dispatches the events of a key script as the browser's own (keydown on the
# window, the mouse on the screen's canvas at the middle of each cell), pushing the state (as JSON text)
# at each <State> onto `states`, and waits until the program has handled them all. An event of the type
# 'settle' waits until the program has handled those before it: without any, the events come in one batch.
PLAY_FUNCTION = r"""
async function play(events, states) {
  const canvas = document.getElementById('screen');
  // The middle of the cell where the cell screen is, even while the canvas shows a picture.
  function at(row, col) {
    return Object.assign(window.kolventa.cellPoint(row, col), {bubbles: true, button: 0});
  }
  for (const e of events) {
    if (e.type === 'key') {
      window.dispatchEvent(new KeyboardEvent('keydown', {key: e.key, code: e.code, shiftKey: e.shift,
          ctrlKey: e.ctrl, altKey: e.alt, bubbles: true, cancelable: true}));
    } else if (e.type === 'click') {
      canvas.dispatchEvent(new MouseEvent('mousedown', at(e.row, e.col)));
      window.dispatchEvent(new MouseEvent('mouseup', at(e.row, e.col)));
    } else if (e.type === 'wheel-up' || e.type === 'wheel-down') {
      canvas.dispatchEvent(new WheelEvent('wheel', Object.assign(at(e.row, e.col),
          {deltaY: e.type === 'wheel-up' ? -100 : 100, deltaMode: 0, cancelable: true})));
    } else if (e.type === 'settle') {
      await window.kolventa.settled();
    } else if (e.type === 'state') {
      await window.kolventa.settled();
      states.push(JSON.stringify(window.kolventa.state()));
    }
  }
  await window.kolventa.settled();
}
"""

DISPATCH = PLAY_FUNCTION + r"""
const [events, done] = arguments;
const states = [];
play(events, states).then(() => done(states.map((s) => JSON.parse(s))), (error) => done({error: String(error)}));
"""


class Page:
    def __init__(self, browser, url):
        """`browser`: a Browser, or its driver."""
        self.driver = getattr(browser, "driver", browser)
        self.url = url
        self.driver.set_script_timeout(60)

    def open(self, clear_storage=False):
        self.driver.get(self.url)
        if clear_storage:
            cdp = getattr(self.driver, "execute_cdp_cmd", None)
            if cdp:
                # In the browser itself: a clear() of the page's might reach the storage only after the
                # next page has used it (the two may run in different processes).
                cdp("Storage.clearDataForOrigin", {"origin": self.driver.execute_script("return location.origin"),
                                                    "storageTypes": "local_storage"})
            else:
                self.driver.execute_script("localStorage.clear()")
            self.driver.get(self.url)
        self.wait_ready()
        # The print dialog and the question of the file button would hold a headless browser.
        self.driver.execute_script(
            "window.printed = 0; window.print = () => { ++window.printed; }; window.confirm = () => true;")

    def wait_ready(self):
        return self.driver.execute_async_script(
            "const done = arguments[0]; window.kolventa.ready.then(() => window.kolventa.settled())"
            ".then(() => done(window.kolventa.firstFrameMs));")

    def settle(self):
        self.driver.execute_async_script("const done = arguments[0]; window.kolventa.settled().then(() => done());")

    def restart(self):
        self.driver.execute_async_script("const done = arguments[0]; window.kolventa.restart().then(() => done());")

    def play(self, script):
        """Plays a key script; returns the states of its <State> tokens. The state after it: state()."""
        result = self.driver.execute_async_script(DISPATCH, key_scripts.events(script))
        if isinstance(result, dict) and "error" in result:
            raise RuntimeError(result["error"])
        return result

    def state(self):
        return self.driver.execute_script("return window.kolventa.state();")

    def screen(self):
        return self.driver.execute_script("return window.kolventa.screen();")

    def picture(self):
        return self.driver.execute_script("return window.kolventa.picture();")

    def find_on_screen(self, text):
        """(row, column) of the first cell of `text` on the screen, or None."""
        for row, line in enumerate(self.screen().split("\n")):
            col = line.find(text)
            if col >= 0:
                return row, col
        return None


def control(state, form, name, index=None):
    for window in state["windows"]:
        if window["form"] != form:
            continue
        for c in window["controls"]:
            if c["name"] == name and c["index"] == index:
                return c
    return None


def is_open(state, form):
    return any(w["form"] == form for w in state["windows"])


def web_dir():
    return os.environ.get("KOLVENTA_WEB_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "build", "web"))
