// The page around the program: the canvas, the keyboard and the mouse, the browser's services, and
// window.kolventa, through which tests read the program back. The program (kolventa.js and its
// WebAssembly) calls Module.page; nothing here asks the network for anything.
'use strict';

(function () {
  const SHIFT = 1, CTRL = 2, ALT = 4, META = 8;
  const EVENT_KEY = 1, EVENT_MOUSE = 2, EVENT_PASTE = 3, EVENT_RESTART = 4;
  const MOUSE_PRESS = 0, MOUSE_RELEASE = 1, MOUSE_MOVE = 2, MOUSE_WHEEL_UP = 3, MOUSE_WHEEL_DOWN = 4;
  const CELL_WIDTH = 8, CELL_HEIGHT = 16, COLS = 80, ROWS = 25;
  const PICTURE_WIDTH = 640, PICTURE_HEIGHT = 480;
  const STORAGE = 'kolventa.';
  const KEPT_FILE = 'transfor.txt';
  const KEPT_KEY = STORAGE + 'file.' + KEPT_FILE;
  const RETRY_MS = 1000;

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', {alpha: false});
  const statusLine = document.getElementById('status');
  const printView = document.getElementById('print-view');
  const pasteTarget = document.getElementById('paste-target');

  const queue = [];
  let wake = null;        // resolves the program's wait
  let waiting = false;    // the program waits for input
  let started = false;
  const settledWaiters = [];
  let firstFrame = true;
  let resolveReady;
  let fileSystemReady = false;
  let synced = 0;                  // bytes of the program's transfor.txt that are in the storage too
  let storageTold = false;         // the status line has said that the storage fails
  let retry = null;
  let savedSinceDownload = false;  // "В файл" has added to the file since it was last downloaded
  let pictureNumber = 0;           // the last picture's number in this visit

  const kolventa = {
    ready: new Promise((resolve) => { resolveReady = resolve; }),
    firstFrameMs: null,
    // When the last frame was put on the canvas, and how many there have been.
    lastFrameMs: null,
    frames: 0,
    // The cell screen's 25 rows as text, as the replay tool's <Screen> prints them.
    screen() { return started ? Module.UTF8ToString(Module._kolventa_screen()) : ''; },
    // The replay tool's state, as an object.
    state() {
      const text = started ? Module.UTF8ToString(Module._kolventa_state()) : '';
      return text ? JSON.parse(text) : null;
    },
    // The picture shown, as a 640x480 PNG data URL; null when none is.
    picture() {
      const pointer = started ? Module._kolventa_picture() : 0;
      return pointer ? pictureCanvas(pointer).toDataURL('image/png') : null;
    },
    // Resolves once the program has handled every input queued and waits for the next.
    settled() {
      return new Promise((resolve) => {
        settledWaiters.push(resolve);
        checkSettled();
      });
    },
    // Ends the run at once and starts a new one; resolves once it waits for input.
    restart() {
      push({type: EVENT_RESTART});
      return kolventa.settled();
    },
    // The bytes kept for transfor.txt in the browser's storage (an empty array when there are none,
    // or when the storage cannot be read).
    keptFile() {
      try {
        return storedFile();
      } catch (e) {
        return new Uint8Array(0);
      }
    },
    // The program's own transfor.txt, which "Скачать" downloads.
    programFile() { return programFile(); },
    // The point of the page at the middle of a cell of the screen, as a mouse event has it.
    cellPoint(row, col) {
      const box = screenBox();
      return {clientX: box.left + (col + 0.5) * box.width / COLS, clientY: box.top + (row + 0.5) * box.height / ROWS};
    },
    // The text the last print job put in the print view.
    printViewText() { return printView.textContent; },
    // How the screen is shown: the program's frame (640x400 or 640x480), the canvas's pixels per
    // pixel of it (`backing`), the device pixels per pixel of it, and whether those are a whole number
    // drawn without smoothing (`crisp`).
    display() {
      return {frameWidth: layout.frameWidth, frameHeight: layout.frameHeight, backing: layout.backing,
              devicePerPixel: layout.devicePerPixel, crisp: layout.crisp};
    },
  };
  window.kolventa = kolventa;

  function checkSettled() {
    if (!started || !waiting || queue.length) return;
    while (settledWaiters.length) settledWaiters.shift()();
  }

  function push(event) {
    queue.push(event);
    if (wake) {
      const w = wake;
      wake = null;
      waiting = false;
      w();
    }
  }

  // ---- Storage of the files the program writes ----

  function toBase64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  function fromBase64(text) {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  // The storage; throws where the browser has it disabled (or has none: null).
  function storage() {
    const store = window.localStorage;
    if (!store) throw new Error('хранилище отключено');
    return store;
  }

  // Each save stores what it added under a key of its own, never rewriting what another tab stored: the
  // browser hands one tab's writes to the others only a moment later, so reading the file, adding to it
  // and writing it back could put a copy another tab has just saved out of the storage again. The file is
  // the first copy (stored whole by earlier versions of the page) and the pieces in the order of their
  // keys: the time of the save, then this visit's count and name.
  const PIECE_PREFIX = KEPT_KEY + '.';
  const visit = Math.random().toString(36).slice(2, 10);
  let pieces = 0;

  function storedPieceKeys() {
    const store = storage();
    const keys = [];
    for (let i = 0; i < store.length; ++i) {
      const key = store.key(i);
      if (key !== null && key.startsWith(PIECE_PREFIX)) keys.push(key);
    }
    return keys.sort();
  }

  function storedFile() {
    const store = storage();
    const parts = [];
    const first = store.getItem(KEPT_KEY);
    if (first !== null) parts.push(fromBase64(first));
    for (const key of storedPieceKeys()) {
      const piece = store.getItem(key);
      if (piece !== null) parts.push(fromBase64(piece));
    }
    const bytes = new Uint8Array(parts.reduce((n, part) => n + part.length, 0));
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    return bytes;
  }

  function storePiece(bytes) {
    ++pieces;
    const key = PIECE_PREFIX + String(Date.now()).padStart(15, '0') + '.' + String(pieces).padStart(6, '0') +
        '.' + visit;
    storage().setItem(key, toBase64(bytes));
  }

  function removeStoredFile() {
    const store = storage();
    for (const key of storedPieceKeys()) store.removeItem(key);
    store.removeItem(KEPT_KEY);
  }

  function programFile() {
    if (!fileSystemReady) return new Uint8Array(0);
    try {
      return Module.FS.readFile(KEPT_FILE);
    } catch (e) {
      return new Uint8Array(0);
    }
  }

  function setProgramFile(bytes) {
    try {
      if (bytes.length) {
        Module.FS.writeFile(KEPT_FILE, bytes);
      } else {
        Module.FS.unlink(KEPT_FILE);
      }
    } catch (e) {
      // No file to remove.
    }
  }

  function sameBytes(a, b) {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) {
      if (a[i] !== b[i]) return false;
    }
    return true;
  }

  // Brings the stored transfor.txt and the program's together: what the program has appended since
  // the last time is stored as a piece of its own, and the program's file becomes the stored file as it
  // is now (another tab may have added to it, or emptied it). Nothing stored is ever rewritten here.
  // When the storage fails, the status line says so once, the program keeps its file, and this is tried
  // again until the storage works.
  function syncFile() {
    if (!fileSystemReady) return;
    const own = programFile();
    const added = own.length > synced ? own.subarray(synced) : new Uint8Array(0);
    try {
      if (added.length) storePiece(added);
      synced = own.length;
      const merged = storedFile();
      if (!sameBytes(merged, own)) setProgramFile(merged);
      synced = merged.length;
      if (storageTold) {
        storageTold = false;
        page.status('Файл ' + KEPT_FILE + ' сохранён в хранилище браузера.');
      }
    } catch (e) {
      if (!storageTold) {
        storageTold = true;
        const full = e && (e.name === 'QuotaExceededError' || e.name === 'NS_ERROR_DOM_QUOTA_REACHED');
        page.status((full ? 'Хранилище браузера переполнено' : 'Хранилище браузера недоступно (' + e.message + ')') +
            ': ' + KEPT_FILE + ' пока хранится только на этой странице, «Скачать» выдаёт его; ' +
            'он будет сохранён, как только хранилище заработает.');
      }
      if (!retry) {
        retry = setTimeout(() => {
          retry = null;
          syncFile();
        }, RETRY_MS);
      }
    }
    showFileInfo();
  }

  function showFileInfo() {
    const size = programFile().length;
    document.getElementById('file-info').textContent = KEPT_FILE +
        (size ? ' (' + size + ' байт' + (storageTold ? ', не сохранён в браузере' : '') + ')' : ' (пусто)');
  }

  // Another tab or window of the page has changed the stored file.
  window.addEventListener('storage', (e) => {
    if (e.key === KEPT_KEY || e.key === null || e.key.startsWith(PIECE_PREFIX)) syncFile();
  });

  function download(name, blob) {
    const url = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  document.getElementById('file-download').addEventListener('click', () => {
    const bytes = programFile();
    if (!bytes.length) {
      page.status('Файл ' + KEPT_FILE + ' пуст: кнопка «В файл» окна трансформатора дописывает в него.');
      return;
    }
    download(KEPT_FILE, new Blob([bytes], {type: 'text/plain'}));
    savedSinceDownload = false;
  });

  document.getElementById('file-empty').addEventListener('click', () => {
    if (!confirm('Очистить ' + KEPT_FILE + '? Все копии окна в нём будут потеряны.')) return;
    try {
      removeStoredFile();
    } catch (e) {
      page.status('Хранилище браузера недоступно: ' + KEPT_FILE + ' очищен только на этой странице.');
    }
    setProgramFile(new Uint8Array(0));
    synced = 0;
    savedSinceDownload = false;
    showFileInfo();
  });

  // ---- Pictures ----

  function pictureCanvas(pointer) {
    const c = document.createElement('canvas');
    c.width = PICTURE_WIDTH;
    c.height = PICTURE_HEIGHT;
    const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, pointer, PICTURE_WIDTH * PICTURE_HEIGHT * 4);
    c.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(pixels), PICTURE_WIDTH, PICTURE_HEIGHT), 0, 0);
    return c;
  }

  // ---- The screen ----

  // The monitor's box has the picture's proportions (640x480); the text screen (640x400) is shown in
  // the middle of it, as one monitor shows both modes, so that switching between them moves nothing.
  //
  // The scale: the box takes the largest size that fits the monitor's room, `room` device pixels per
  // pixel of the program. A whole number of them, the largest that fits, keeps every font pixel a
  // square of device pixels (crisp) as long as it leaves no more than a fifth of `room` unused;
  // otherwise the frame is enlarged at the next whole scale (each pixel a square; at least two) and the
  // browser scales that smoothly down to `room`, which fills the box with lines still sharp.
  const box = document.getElementById('box');
  const monitor = document.getElementById('monitor');
  const frameCanvas = document.createElement('canvas');  // the program's pixels, one to one
  frameCanvas.width = PICTURE_WIDTH;
  frameCanvas.height = PICTURE_HEIGHT;
  const frameContext = frameCanvas.getContext('2d', {alpha: false});
  const layout = {frameWidth: 640, frameHeight: 400, backing: 1, devicePerPixel: 1, crisp: true, cssPerPixel: 1};

  function chooseScale(room) {
    const whole = Math.floor(room);
    if (whole >= 1 && whole >= room * 0.8) return {crisp: true, backing: 1, devicePerPixel: whole};
    // Below one device pixel a pixel, from twice the size: the browser's smoothing then keeps the lines.
    return {crisp: false, backing: Math.max(2, whole + 1), devicePerPixel: room};
  }

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const width = monitor.clientWidth, height = monitor.clientHeight;
    const room = Math.max(0.1, Math.min(width * ratio / PICTURE_WIDTH, height * ratio / PICTURE_HEIGHT));
    const chosen = chooseScale(room);
    const css = chosen.devicePerPixel / ratio;
    // Whole device pixels for the box's corner, so that a crisp screen's pixels fall on the device's.
    const snap = (v) => Math.round(v * ratio) / ratio;
    const boxWidth = PICTURE_WIDTH * css, boxHeight = PICTURE_HEIGHT * css;
    box.style.left = snap((width - boxWidth) / 2) + 'px';
    box.style.top = snap((height - boxHeight) / 2) + 'px';
    box.style.width = boxWidth + 'px';
    box.style.height = boxHeight + 'px';
    const backingChanged = chosen.backing !== layout.backing;
    Object.assign(layout, chosen, {cssPerPixel: css});
    canvas.classList.toggle('crisp', chosen.crisp);
    sizeCanvas(backingChanged);
    document.getElementById('portrait-note').hidden = !(window.innerWidth < window.innerHeight && coarse.matches);
  }

  // The canvas for the frame's size (640x400 or 640x480) at the backing scale, in the box's middle.
  function sizeCanvas(redraw) {
    const w = layout.frameWidth * layout.backing, h = layout.frameHeight * layout.backing;
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      redraw = true;
    }
    const ratio = window.devicePixelRatio || 1;
    canvas.style.width = layout.frameWidth * layout.cssPerPixel + 'px';
    canvas.style.height = layout.frameHeight * layout.cssPerPixel + 'px';
    canvas.style.left = '0px';
    canvas.style.top = Math.round((PICTURE_HEIGHT - layout.frameHeight) / 2 * layout.devicePerPixel) / ratio + 'px';
    if (redraw) drawFrame(0, 0, layout.frameWidth, layout.frameHeight);
  }

  // Copies a rectangle of the program's pixels to the canvas, enlarged at the backing scale.
  function drawFrame(x, y, w, h) {
    const k = layout.backing;
    context.imageSmoothingEnabled = false;
    context.drawImage(frameCanvas, x, y, w, h, x * k, y * k, w * k, h * k);
  }

  function refit() {
    fit();
    // A change of zoom changes the ratio; watched anew at each.
    const query = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    const again = () => {
      query.removeEventListener('change', again);
      refit();
    };
    query.addEventListener('change', again);
  }
  const coarse = matchMedia('(pointer: coarse)');
  window.addEventListener('resize', fit);
  if (window.ResizeObserver) new ResizeObserver(() => fit()).observe(monitor);

  // Where the cell screen is (or would be, while a picture is shown) in the page. The mouse is taken
  // by it alone, whatever the canvas shows when the event comes: the program may not have come to it
  // yet, and it is the cell screen that the event will find.
  function screenBox() {
    const outer = box.getBoundingClientRect();
    const css = outer.width / PICTURE_WIDTH;
    const width = COLS * CELL_WIDTH * css, height = ROWS * CELL_HEIGHT * css;
    return {left: outer.left, top: outer.top + (outer.height - height) / 2, width, height};
  }

  // The cell under a point of the page; clamped to the screen when `clamp`, else null outside it.
  function cellAt(event, clamp) {
    const where = screenBox();
    let col = Math.floor((event.clientX - where.left) / where.width * COLS);
    let row = Math.floor((event.clientY - where.top) / where.height * ROWS);
    if (clamp) {
      col = Math.min(Math.max(col, 0), COLS - 1);
      row = Math.min(Math.max(row, 0), ROWS - 1);
    } else if (col < 0 || row < 0 || col >= COLS || row >= ROWS) {
      return null;
    }
    return {row, col};
  }

  // ---- Keys and mouse ----

  function modifiers(e) {
    return (e.shiftKey ? SHIFT : 0) | (e.ctrlKey ? CTRL : 0) | (e.altKey ? ALT : 0) | (e.metaKey ? META : 0);
  }

  const KEY_BROWSERS = 0, KEY_SHARED = 1, KEY_PROGRAMS = 2;

  // What becomes of a key: the browser's alone (Ctrl+V, a lone Shift, ...), the program's and the
  // browser's default too (F5, F11, Alt with a letter nothing uses, ...), or the program's alone.
  function keyUse(key, code, mods) {
    const buffer = Module._kolventa_key_buffer();
    Module.stringToUTF8(key, buffer, 256);
    Module.stringToUTF8(code, buffer + 256, 64);
    return Module._kolventa_key_wanted(mods, queue.length > 0 || !waiting ? 1 : 0);
  }

  // The page's own controls (the buttons, the key pad, the list of keys) take the keys of a page.
  function onControls(target) {
    return target instanceof Element && !!target.closest('#bar, #keypad, #help');
  }

  // The key that takes the focus from the screen to the buttons under it, and back: the program has
  // no use for it.
  function isFocusKey(e) {
    return e.key === 'F1' && modifiers(e) === CTRL;
  }

  let stickyAlt = false;  // the key pad's Alt: for the next key
  const stickyAltButton = document.getElementById('sticky-alt');
  function setStickyAlt(on) {
    stickyAlt = on;
    stickyAltButton.setAttribute('aria-pressed', on ? 'true' : 'false');
  }
  function withStickyAlt(mods) {
    if (!stickyAlt) return mods;
    setStickyAlt(false);
    return mods | ALT;
  }

  window.addEventListener('keydown', (e) => {
    if (!started || e.isComposing) return;
    if (isFocusKey(e)) {
      e.preventDefault();
      if (onControls(e.target)) {
        canvas.focus();
      } else {
        document.querySelector('#bar button').focus();
      }
      return;
    }
    if (onControls(e.target)) return;
    if (e.key === 'Alt') {
      // Firefox opens its menu bar at a lone Alt; the page's Alt is for its own menus.
      e.preventDefault();
      return;
    }
    let mods = modifiers(e);
    if (e.key === 'Insert' && mods === SHIFT) {
      // The browser's paste: Firefox pastes only into a field, so the field takes it for the screen.
      pasteTarget.value = '';
      pasteTarget.focus();
      return;
    }
    const use = keyUse(e.key, e.code, mods);
    if (use === KEY_BROWSERS) return;
    if (use === KEY_PROGRAMS) e.preventDefault();
    if (e.key.length <= 2 && !(mods & (CTRL | META))) mods = withStickyAlt(mods);
    push({type: EVENT_KEY, key: e.key, code: e.code, mods});
  });

  window.addEventListener('keyup', (e) => {
    if (started && e.key === 'Alt') e.preventDefault();
    if (document.activeElement === pasteTarget && e.key === 'Insert') canvas.focus();
  });

  document.addEventListener('paste', (e) => {
    if (!started) return;
    const text = (e.clipboardData || window.clipboardData).getData('text');
    e.preventDefault();
    for (const ch of text) push({type: EVENT_PASTE, key: ch, code: '', mods: 0});
    if (document.activeElement === pasteTarget) canvas.focus();
  });

  // Leaving the page would lose the run's open windows, or copies of the file not yet downloaded.
  window.addEventListener('beforeunload', (e) => {
    if (!started) return;
    if (Module._kolventa_windows_open() > 0 || savedSinceDownload) {
      e.preventDefault();
      e.returnValue = '';
    }
  });

  let dragging = false;
  let lastCell = null;
  canvas.addEventListener('mousedown', (e) => {
    canvas.focus();
    if (e.button !== 0 || !started) return;
    const cell = cellAt(e, false);
    if (!cell) return;
    e.preventDefault();
    dragging = true;
    lastCell = cell;
    push({type: EVENT_MOUSE, mouse: MOUSE_PRESS, row: cell.row, col: cell.col});
  });
  window.addEventListener('mousemove', (e) => {
    if (!dragging) return;
    const cell = cellAt(e, true);
    if (!cell || (lastCell && cell.row === lastCell.row && cell.col === lastCell.col)) return;
    lastCell = cell;
    push({type: EVENT_MOUSE, mouse: MOUSE_MOVE, row: cell.row, col: cell.col});
  });
  window.addEventListener('mouseup', (e) => {
    if (!dragging || e.button !== 0) return;
    dragging = false;
    const cell = cellAt(e, true) || lastCell;
    if (cell) push({type: EVENT_MOUSE, mouse: MOUSE_RELEASE, row: cell.row, col: cell.col});
  });
  let wheelRest = 0;
  canvas.addEventListener('wheel', (e) => {
    const cell = cellAt(e, false);
    if (!cell || !started) return;
    e.preventDefault();
    // A notch of a mouse wheel is one (at least half a notch's pixels, or a line); a touchpad's small
    // steps add up to one.
    const step = e.deltaMode === 0 ? 100 : e.deltaMode === 1 ? 3 : 1;
    if (Math.sign(e.deltaY) !== Math.sign(wheelRest)) wheelRest = 0;
    wheelRest += e.deltaY;
    let notches = Math.trunc(wheelRest / step);
    if (notches === 0 && Math.abs(e.deltaY) >= step / 2) notches = Math.sign(e.deltaY);
    wheelRest = notches ? 0 : wheelRest;
    for (let i = 0; i < Math.abs(notches); ++i) {
      push({type: EVENT_MOUSE, mouse: notches < 0 ? MOUSE_WHEEL_UP : MOUSE_WHEEL_DOWN, row: cell.row, col: cell.col});
    }
  }, {passive: false});

  // A click on the page's own controls leaves the focus where it was, so that the keys typed next still
  // go to the program (the keyboard reaches the controls by Ctrl+F1 and Tab).
  for (const control of document.querySelectorAll('#bar button, #keypad button, #help summary')) {
    control.addEventListener('mousedown', (e) => e.preventDefault());
  }

  // The on-page keys, for those the browser keeps for itself, and the key pad's. A press on one
  // leaves the focus where it is (the screen, or the field of the system keyboard).
  for (const button of document.querySelectorAll('#bar button[data-key], #keypad button[data-key]')) {
    button.addEventListener('pointerdown', (e) => { if (e.pointerType !== 'mouse') e.preventDefault(); });
    button.addEventListener('click', () => {
      if (!started) return;
      const key = button.dataset.key;
      let mods = (button.hasAttribute('data-ctrl') ? CTRL : 0) | (button.hasAttribute('data-shift') ? SHIFT : 0);
      if (key.length === 1) mods = withStickyAlt(mods);
      push({type: EVENT_KEY, key, code: key.length === 1 ? '' : key, mods});
      if (document.activeElement !== typeIn) canvas.focus();
    });
  }

  // ---- Touch ----

  const keypad = document.getElementById('keypad');
  const keypadToggle = document.getElementById('keypad-toggle');
  const typeIn = document.getElementById('type-in');
  function showKeypad(on) {
    keypad.hidden = !on;
    document.body.classList.toggle('keypad', on);
    keypadToggle.setAttribute('aria-pressed', on ? 'true' : 'false');
    fit();
  }
  keypadToggle.addEventListener('click', () => showKeypad(keypad.hidden));
  stickyAltButton.addEventListener('pointerdown', (e) => e.preventDefault());
  stickyAltButton.addEventListener('click', () => setStickyAlt(!stickyAlt));
  // The system's keyboard: its field is kept focused while a field of the program is typed into.
  const typeInToggle = document.getElementById('type-in-toggle');
  typeInToggle.addEventListener('click', () => {
    if (document.activeElement === typeIn) {
      canvas.focus();
    } else {
      typeIn.value = '';
      typeIn.focus();
    }
  });
  // What the system keyboard typed (without a keydown of its own) goes on as keys; the field is emptied.
  typeIn.addEventListener('input', (e) => {
    if (!started) return;
    if (e.inputType === 'deleteContentBackward' && !typeIn.value) {
      push({type: EVENT_KEY, key: 'Backspace', code: 'Backspace', mods: 0});
    }
    for (const ch of typeIn.value) {
      if (ch === '\n') {
        push({type: EVENT_KEY, key: 'Enter', code: 'Enter', mods: 0});
      } else if (ch >= ' ') {
        push({type: EVENT_KEY, key: ch, code: '', mods: withStickyAlt(0)});
      }
    }
    typeIn.value = '';
  });

  // A finger: a tap is a click (the browser's own mouse events for it); a vertical swipe turns the
  // wheel, a notch a row of cells; a long press is no right click.
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  let swipe = null;
  canvas.addEventListener('touchstart', (e) => {
    if (e.touches.length !== 1) {
      swipe = null;  // two fingers zoom the page
      return;
    }
    const t = e.touches[0];
    swipe = {x: t.clientX, y: t.clientY, cell: cellAt(t, true)};
  }, {passive: true});
  canvas.addEventListener('touchmove', (e) => {
    if (!swipe || e.touches.length !== 1 || !started) return;
    const t = e.touches[0];
    const rowHeight = screenBox().height / ROWS;
    const rows = Math.trunc((swipe.y - t.clientY) / rowHeight);
    if (!rows) return;
    swipe.y -= rows * rowHeight;
    for (let i = 0; i < Math.abs(rows); ++i) {
      push({type: EVENT_MOUSE, mouse: rows < 0 ? MOUSE_WHEEL_UP : MOUSE_WHEEL_DOWN, row: swipe.cell.row,
            col: swipe.cell.col});
    }
  }, {passive: true});
  canvas.addEventListener('touchend', () => {
    swipe = null;
    // A tap on a field brings the system keyboard's field back, once the keyboard has been asked for.
    if (typeInWanted) setTimeout(() => kolventa.settled().then(() => { if (focusInField()) typeIn.focus(); }), 0);
  }, {passive: true});
  let typeInWanted = false;
  typeIn.addEventListener('focus', () => { typeInWanted = true; });
  typeInToggle.addEventListener('click', () => { typeInWanted = document.activeElement === typeIn; });

  function focusInField() {
    const state = kolventa.state();
    if (!state || !state.focus || !state.focus.control) return false;
    const c = findControl(state, state.focus.form, state.focus.control, state.focus.index);
    return !!c && c.kind === 'textbox';
  }

  // ---- What a screen reader hears, and the line of keys ----

  // Built from the program's state (its windows' controls and captions), not from the pixels: an
  // unseen copy of the active window (its title, each control with its label and text), a polite
  // region that tells what changed after the keys, and an alert for each message box.
  const mirror = document.getElementById('mirror');
  const speech = document.getElementById('speech');
  const alertRegion = document.getElementById('alert');
  const keysHint = document.getElementById('keys-hint');
  const MAIN_FORM = 'Kolventa';
  let heard = {form: null, focus: null, texts: new Map(), messages: 0, menu: '', mirror: ''};

  function findControl(state, form, name, index) {
    const w = state.windows.find((x) => x.form === form);
    return w && w.controls.find((c) => c.name === name && c.index === index);
  }

  // A control's label: the label before it on its row (after it, for an option's), and the unit after
  // a field; an option's group its frame's caption.
  function labelOf(window, c) {
    const labels = window.controls.filter((l) => l.kind === 'label' && l.visible && l.parent === c.parent &&
        l.top === c.top && l.text.trim());
    const before = labels.filter((l) => l.left + l.width <= c.left).sort((p, q) => q.left - p.left)[0];
    const after = labels.filter((l) => l.left >= c.left + c.width).sort((p, q) => p.left - q.left)[0];
    const clean = (t) => t.replace(/\s*:\s*$/, '').trim();
    if (c.kind === 'option') {
      const group = c.parent ? window.controls.find((f) => f.kind === 'frame' && f.name === c.parent.replace(/\(.*/, '')) : null;
      return ((group ? clean(group.text) + ', ' : '') + (after ? after.text : before ? before.text : '')).trim();
    }
    if (c.kind === 'button') return c.text;
    return before ? clean(before.text) : after ? clean(after.text) : c.name;
  }

  function unitOf(window, c) {
    if (c.kind !== 'textbox') return '';
    const unit = window.controls.filter((l) => l.kind === 'label' && l.visible && l.parent === c.parent &&
        l.top === c.top && l.left >= c.left + c.width && l.text.trim()).sort((p, q) => p.left - q.left)[0];
    return unit ? unit.text.trim() : '';
  }

  // What a control says: its label and its text (a field's with its unit, an option's on or off, a
  // list's chosen item).
  function spoken(window, c) {
    const label = labelOf(window, c);
    if (c.kind === 'textbox') return label + ': ' + (c.text || 'пусто') + (c.text && unitOf(window, c) ? ' ' + unitOf(window, c) : '');
    if (c.kind === 'option') return label + (c.value ? ': выбрано' : ': не выбрано');
    if (c.kind === 'list') return label + ': ' + (c.listIndex >= 0 ? c.items[c.listIndex] : 'ничего не выбрано');
    if (c.kind === 'button') return 'кнопка ' + label;
    return label + ': ' + c.text;
  }

  function hintFor(state, menu) {
    if (!state.running) return 'Enter или касание — начать снова.';
    if (state.picture) return 'любая клавиша — вернуться, F2 — сохранить рисунок';
    if (state.messages.some((m) => m.answer === null)) return 'Enter — ответить, стрелки или Tab — выбор кнопки, Esc — отмена';
    if (menu) return 'стрелки — выбор, Enter — выполнить, Esc — закрыть меню';
    const active = state.windows.find((w) => w.active);
    if (!active || active.form === MAIN_FORM) {
      return 'Alt+буква или F10 (кнопка «F10 меню») — меню, Esc — выход из программы, Ctrl+F1 — к кнопкам под экраном';
    }
    return 'Tab — следующее поле, Enter — счёт, F1 — справка, Ctrl+F4 (кнопка «Ctrl+F4 закрыть») — закрыть окно, ' +
        'Ctrl+F6 — следующее окно, Ctrl+F1 — к кнопкам';
  }

  function say(text) {
    if (!text) return;
    // The same words twice are heard twice: the region is emptied first.
    speech.textContent = '';
    speech.textContent = text;
  }

  function updateAccessible() {
    if (!started) return;
    const state = kolventa.state();
    if (!state) return;
    const menu = Module.UTF8ToString(Module._kolventa_menu());
    keysHint.textContent = keysHint.title = hintFor(state, menu);
    const active = state.windows.find((w) => w.active) || null;
    const told = [];
    if (active && active.form !== heard.form) {
      told.push('Окно «' + active.title + '»');
      heard.texts = new Map();
    }
    const focus = state.focus && state.focus.control ? state.focus.form + '/' + state.focus.control + '/' + state.focus.index : null;
    const controls = active ? active.controls.filter((c) => c.visible && c.kind !== 'label' && c.kind !== 'frame' &&
        c.kind !== 'picture') : [];
    const texts = new Map();
    for (const c of controls) {
      const id = c.name + '/' + c.index;
      const now = c.kind === 'list' ? String(c.listIndex) : c.kind === 'option' ? String(c.value) : c.text;
      texts.set(id, now);
      const was = heard.texts.get(id);
      const focused = focus === active.form + '/' + c.name + '/' + c.index;
      if (was !== undefined && was !== now && !focused && active.form === heard.form) told.push(spoken(active, c));
    }
    if (focus !== heard.focus && active && state.focus.form === active.form) {
      const c = findControl(state, state.focus.form, state.focus.control, state.focus.index);
      if (c) told.push(spoken(active, c));
    }
    if (menu && menu !== heard.menu) {
      const [title, item] = menu.split('\n');
      told.push(item ? item : 'Меню ' + title);
    }
    if (state.messages.length > heard.messages) {
      const m = state.messages[state.messages.length - 1];
      alertRegion.textContent = '';
      alertRegion.textContent = (m.title ? m.title + '. ' : '') + m.text.replace(/\r/g, ' ');
    }
    heard = {form: active ? active.form : null, focus, texts, messages: state.messages.length, menu};
    say(told.join('. '));
    // The copy of the window, rebuilt only when it changes.
    const lines = active ? [active.title].concat(controls.map((c) => spoken(active, c))) : [];
    const copy = lines.join('\n');
    if (copy !== mirror.dataset.copy) {
      mirror.dataset.copy = copy;
      mirror.replaceChildren();
      if (active) {
        const heading = document.createElement('h2');
        heading.textContent = active.title;
        const list = document.createElement('ul');
        for (const line of lines.slice(1)) {
          const item = document.createElement('li');
          item.textContent = line;
          list.appendChild(item);
        }
        mirror.append(heading, list);
      }
    }
  }

  // ---- Printing ----

  function print() {
    // After the program has shown its frame.
    setTimeout(() => window.print(), 0);
  }

  // ---- What the program calls ----

  let audio = null;
  const page = {
    show(pointer, width, height, x, y, w, h) {
      const image = new ImageData(new Uint8ClampedArray(Module.HEAPU8.buffer, pointer, width * height * 4), width, height);
      frameContext.putImageData(image, 0, 0, x, y, w, h);
      if (layout.frameWidth !== width || layout.frameHeight !== height) {
        layout.frameWidth = width;
        layout.frameHeight = height;
        sizeCanvas(true);
      } else if (layout.backing === 1) {
        context.putImageData(image, 0, 0, x, y, w, h);
      } else {
        drawFrame(x, y, w, h);
      }
      kolventa.lastFrameMs = performance.now();
      ++kolventa.frames;
      if (firstFrame) {
        firstFrame = false;
        kolventa.firstFrameMs = performance.now();
        resolveReady();
      }
    },
    paint() {
      return new Promise((resolve) => {
        const late = setTimeout(resolve, 50);
        requestAnimationFrame(() => setTimeout(() => {
          clearTimeout(late);
          resolve();
        }, 0));
      });
    },
    pending() { return queue.length > 0; },
    wait() {
      return new Promise((resolve) => {
        wake = resolve;
        waiting = true;
        started = true;
        if (!queue.length) updateAccessible();
        checkSettled();
      });
    },
    take(numbers, key, keySize, code, codeSize) {
      const e = queue.shift();
      Module.HEAP32.set([e.type, e.mods || 0, e.mouse || 0, e.row || 0, e.col || 0], numbers >> 2);
      Module.stringToUTF8(e.key || '', key, keySize);
      Module.stringToUTF8(e.code || '', code, codeSize);
    },
    bell() {
      canvas.classList.add('bell');
      setTimeout(() => canvas.classList.remove('bell'), 80);
      try {
        audio = audio || new (window.AudioContext || window.webkitAudioContext)();
        const tone = audio.createOscillator(), gain = audio.createGain();
        tone.frequency.value = 880;
        gain.gain.value = 0.1;
        tone.connect(gain).connect(audio.destination);
        tone.start();
        tone.stop(audio.currentTime + 0.1);
      } catch (e) {
        // The flash alone.
      }
    },
    decimalComma() {
      try {
        const part = new Intl.NumberFormat().formatToParts(1.5).find((p) => p.type === 'decimal');
        return !!part && part.value === ',';
      } catch (e) {
        return false;
      }
    },
    copy(text) {
      if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).catch(() => copyByCommand(text));
      } else {
        copyByCommand(text);
      }
    },
    status(text) { statusLine.textContent = text; },
    downloadPicture(name, pointer) {
      pictureCanvas(pointer).toBlob((blob) => download(name, blob), 'image/png');
    },
    // On from this visit's last picture, and from the last visit's where the storage keeps it.
    nextPictureNumber() {
      let n = pictureNumber + 1;
      try {
        n = Math.max(n, (parseInt(storage().getItem(STORAGE + 'pictures') || '0', 10) || 0) + 1);
      } catch (e) {
        // This visit's numbers alone.
      }
      if (n > 9999) n = 1;
      pictureNumber = n;
      try {
        storage().setItem(STORAGE + 'pictures', String(n));
      } catch (e) {
        // Numbered on in this visit all the same.
      }
      return n;
    },
    printText(text) {
      printView.replaceChildren();
      const pre = document.createElement('pre');
      pre.textContent = text;
      printView.appendChild(pre);
      print();
    },
    printPicture(pointer) {
      printView.replaceChildren();
      const img = document.createElement('img');
      img.alt = 'Схема';
      img.src = pictureCanvas(pointer).toDataURL('image/png');
      printView.appendChild(img);
      print();
    },
    // The program has written its file (or it has gone).
    keepFile(name, bytes) {
      if (name !== KEPT_FILE) return;
      if (bytes.length > synced) savedSinceDownload = true;
      syncFile();
    },
    // The program could not be started (a browser without WebAssembly or without gzip streams).
    failed(error) {
      page.status('Программа не запускается в этом браузере: ' + error);
    },
    // The run has ended: what was typed after its end goes nowhere, as after a program in a terminal.
    ended() {
      statusLine.textContent = '';
      const restarts = queue.filter((e) => e.type === EVENT_RESTART);
      queue.splice(0, queue.length, ...restarts);
    },
  };

  function copyByCommand(text) {
    const area = document.createElement('textarea');
    area.value = text;
    document.body.appendChild(area);
    area.select();
    try {
      document.execCommand('copy');
    } catch (e) {
    }
    area.remove();
    canvas.focus();
  }

  // The file kept from earlier visits is in the program's directory before it starts.
  function restoreFiles() {
    fileSystemReady = true;
    syncFile();
  }

  window.Module = {
    page,
    preRun: [restoreFiles],
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  };
  // The served page keeps its files for starting without the server (the single file needs none).
  if (document.querySelector('link[rel=manifest]') && 'serviceWorker' in navigator && window.isSecureContext) {
    // Asked for a new version at each start: a new build's worker fills its cache for the next start.
    navigator.serviceWorker.register('service-worker.js').then((r) => r.update())
      .catch((e) => console.warn('no offline copy: ' + e));
  }
  showKeypad(coarse.matches);
  refit();
  showFileInfo();
  canvas.focus();
})();
