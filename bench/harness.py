#!/usr/bin/env python3
"""The whole program in a pseudo-terminal, as a user runs it: CPU time per key in four scenarios, the
time to the first complete frame and the peak resident memory, beside `dialog` where it is installed.

Usage: python3 bench/harness.py [--program build/release/kolventa] [--keys 6000] [--runs 5]
                                [--start-runs 15]

Only Python's standard library. The figures are ratios measured in one run, since machines are noisy;
the starts of the program and of dialog take turns, so that both meet the same machine.
"""

import argparse
import fcntl
import os
import pty
import select
import shutil
import signal
import statistics
import struct
import sys
import tempfile
import termios
import time

ROWS, COLS = 25, 80
ESC = "\x1b"


def alt(letter):
    return ESC + letter


ENTER = "\r"
SHIFT_TAB = ESC + "[Z"
BACKSPACE = "\x7f"

# Menu letters: Математика, Справочники, Радиоэлементы, Четырехполюсники; then each item's letter, with
# Enter where two items share it (the letter then only moves the highlight).
ALL_WINDOWS = [
    ("м", "к"), ("м", "д"), ("м", "с"), ("м", "п"),
    ("с", "о"), ("с", "н"), ("с", "р"), ("с", "п"), ("с", "в"), ("с", "1"), ("с", "х"),
    ("р", "з"), ("р", "с"), ("р", "и"), ("р", "м"), ("р", "п"), ("р", "т"), ("р", "э"), ("р", "р"),
    ("ч", "п" + ENTER), ("ч", "т"), ("ч", "пп" + ENTER), ("ч", "ф"), ("ч", "р"), ("ч", "г"),
]


class Pty:
    """A program on the slave side of a fresh 80x25 pseudo-terminal; its output is drained as it comes."""

    def __init__(self, argv, cwd, graphics=None, pixels=(0, 0)):
        self.start = time.perf_counter()
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(cwd)
            env = dict(os.environ, TERM="xterm-256color", LC_ALL="C.UTF-8", LANG="C.UTF-8")
            env.pop("KOLVENTA_GRAPHICS", None)
            if graphics:
                env["KOLVENTA_GRAPHICS"] = graphics
            try:
                os.execvpe(argv[0], argv, env)
            finally:
                os._exit(127)
        self.pid, self.fd = pid, fd
        self.resize(COLS, ROWS, *pixels)
        self.received = 0
        self.last_output = None
        self.first_output = None
        self.rusage = None

    def resize(self, cols, rows, cell_width=0, cell_height=0):
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, cols * cell_width, rows * cell_height))

    def memory_kib(self):
        """The resident memory now and its peak so far."""
        with open(f"/proc/{self.pid}/status") as f:
            fields = dict(line.split(":", 1) for line in f)
        return int(fields["VmRSS"].split()[0]), int(fields["VmHWM"].split()[0])

    def pump(self, timeout):
        """Reads what is there within `timeout` seconds; False once the program has closed the pty."""
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return True
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            return False
        if not data:
            return False
        now = time.perf_counter()
        self.first_output = self.first_output or now
        self.last_output = now
        self.received += len(data)
        if b"\x1b[c" in data or b"\x1b[0c" in data:
            # Answer a device attributes query as a plain VT220 would.
            os.write(self.fd, b"\x1b[?62;22c")
        return True

    def quiet(self, gap=0.15, limit=20.0):
        """Waits until the program has written nothing for `gap` seconds."""
        deadline = time.perf_counter() + limit
        while time.perf_counter() < deadline:
            mark = self.received
            end = time.perf_counter() + gap
            while time.perf_counter() < end:
                if not self.pump(max(0.0, end - time.perf_counter())):
                    return
            if self.received == mark and self.last_output is not None:
                return

    def send(self, text):
        os.write(self.fd, text.encode("utf-8"))

    def key_and_echo(self, text):
        """Sends one key and waits until its redraw has come whole, so that the program takes each key
        on its own (two keys read together are handled as one burst and drawn once)."""
        mark = self.received
        self.send(text)
        deadline = time.perf_counter() + 2.0
        while self.received == mark and time.perf_counter() < deadline:
            if not self.pump(0.5):
                return
        while True:
            before = self.received
            if not self.pump(0.002) or self.received == before:
                return

    def cpu_ns(self):
        with open(f"/proc/{self.pid}/schedstat") as f:
            return int(f.read().split()[0])

    def peak_rss_kib(self):
        """The peak resident memory of the program itself (not of the forked harness before the exec)."""
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0

    def finish(self):
        if self.rusage is None:
            try:
                os.kill(self.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            deadline = time.perf_counter() + 5
            while time.perf_counter() < deadline:
                self.pump(0.05)
                pid, _, usage = os.wait4(self.pid, os.WNOHANG)
                if pid:
                    self.rusage = usage
                    break
            else:
                os.kill(self.pid, signal.SIGKILL)
                _, _, self.rusage = os.wait4(self.pid, 0)
        os.close(self.fd)
        return self.rusage

    def wait_exit(self, limit=5.0):
        deadline = time.perf_counter() + limit
        while time.perf_counter() < deadline:
            self.pump(0.05)
            pid, _, usage = os.wait4(self.pid, os.WNOHANG)
            if pid:
                self.rusage = usage
                return True
        return False


def open_window(term, menu, item):
    term.send(alt(menu))
    term.quiet(0.05)
    term.send(item)
    term.quiet(0.05)


def setup_one_window(term):
    open_window(term, "ч", "г")  # the phase-shift oscillators: the focus is in the first field


def setup_all_windows(term):
    for menu, item in ALL_WINDOWS:
        open_window(term, menu, item)
    open_window(term, "ч", "г")  # back to the oscillators' first field, every window still open


def setup_transformer(term):
    open_window(term, "р", "р")
    term.send("220" + ENTER)
    term.quiet(0.05)
    for volts in range(1, 99):
        term.send(f"{volts}{ENTER}.1{ENTER}")
        term.quiet(0.02)
    term.send(ENTER + ENTER + SHIFT_TAB + SHIFT_TAB)  # back in the secondary voltage field


def setup_long_field(term):
    setup_one_window(term)
    text = "x" * 10000  # not a number: the window keeps every character
    for i in range(0, len(text), 500):
        term.send(text[i:i + 500])
        term.quiet(0.05)


SCENARIOS = [
    ("one window open (phase-shift oscillators)", setup_one_window),
    ("all 25 windows open", setup_all_windows),
    ("the transformer with 98 windings", setup_transformer),
    ("a field holding 10,000 characters", setup_long_field),
]


def cpu_per_key(program, setup, keys, cwd):
    term = Pty([program], cwd)
    try:
        term.quiet(0.3)
        setup(term)
        term.quiet(0.3)
        before = term.cpu_ns()
        for i in range(keys):
            term.key_and_echo("5" if i % 2 == 0 else BACKSPACE)
        term.quiet(0.2)
        return (term.cpu_ns() - before) / keys / 1000.0
    finally:
        term.finish()


def first_frame_and_memory(argv, cwd, quit_keys):
    """Milliseconds from the start to the last byte of the first frame, and the peak resident KiB."""
    term = Pty(argv, cwd)
    try:
        term.quiet(0.25)
        frame = (term.last_output - term.start) * 1000.0 if term.last_output else float("nan")
        peak = term.peak_rss_kib() if quit_keys else 0
        if quit_keys:
            term.send(quit_keys)
            term.wait_exit()
        term.finish()
        return frame, peak
    except Exception:
        term.finish()
        raise


def picture_memory(program, cwd, way):
    """The memory of the phase shifters' picture in the largest terminal (200x60 cells of 16x32 pixels):
    resident at start, its peak while four pictures are shown one after the other, and after them."""
    term = Pty([program], cwd, graphics=way, pixels=(16, 32))
    term.resize(200, 60, 16, 32)
    term.quiet()
    start, _ = term.memory_kib()
    term.send(alt("ч"))
    term.quiet(0.05)
    term.send("р")
    term.quiet(0.05)
    term.send("1000" + ENTER + "1000" + ENTER + ".159\t\t")
    term.quiet()
    window, _ = term.memory_kib()
    for _ in range(4):
        term.send(ENTER)
        term.quiet()
        term.send("x")
        term.quiet()
    after, peak = term.memory_kib()
    term.finish()
    return start, window, peak, after


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default="build/release/kolventa")
    parser.add_argument("--keys", type=int, default=6000)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--start-runs", type=int, default=21,
                        help="starts measured of each program (a start takes a few milliseconds and varies by as many)")
    parser.add_argument("--only", help="the scenarios whose names hold this text (and the first)")
    parser.add_argument("--start-only", action="store_true", help="only the start-up figures")
    parser.add_argument("--baseline", help="an earlier build of the program: its one-window cost, same run")
    parser.add_argument("--pictures", action="store_true", help="only the memory of the pictures")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    if not os.access(program, os.X_OK):
        sys.exit(f"harness: no program {program}; build it first (make build)")

    with tempfile.TemporaryDirectory() as cwd:
        if args.pictures:
            print("The phase shifters' picture in 200x60 cells of 16x32 pixels, shown four times (MiB)")
            print(f"{'way':8} {'start':>7} {'window':>7} {'peak':>7} {'after':>7} {'peak above start':>17}")
            for way in ("sixel", "kitty", "iterm", "cells"):
                start, window, peak, after = picture_memory(program, cwd, way)
                print(f"{way:8} {start / 1024:7.2f} {window / 1024:7.2f} {peak / 1024:7.2f} {after / 1024:7.2f} "
                      f"{(peak - start) / 1024:+17.2f}")
            return
        print(f"Whole program in an {COLS}x{ROWS} pty, {args.keys} keys (\"5\" and Backspace), "
              f"median of {args.runs} runs")
        print(f"{'scenario':45} {'CPU µs/key':>11} {'ratio':>7}")
        # The runs of every scenario take turns, so that a slow spell of the machine falls on all of
        # them alike rather than on one.
        chosen = [(name, setup, program) for name, setup in ([] if args.start_only else SCENARIOS)
                  if not args.only or setup is setup_one_window or args.only in name]
        if args.baseline and chosen:
            chosen.insert(1, ("  the same in the baseline build", setup_one_window, os.path.abspath(args.baseline)))
        costs = {name: [] for name, _, _ in chosen}
        for _ in range(args.runs):
            for name, setup, which in chosen:
                costs[name].append(cpu_per_key(which, setup, args.keys, cwd))
        ratios = []
        base = statistics.median(costs[chosen[0][0]]) if chosen else None
        for name, setup, which in chosen:
            value = statistics.median(costs[name])
            if setup is not setup_one_window:
                ratios.append(value / base)
            print(f"{name:45} {value:11.1f} {value / base:6.2f}x")

        if args.only:
            return
        print()
        print(f"{'start-up':45} {'first frame ms':>15} {'peak RSS MiB':>13}")
        dialog = shutil.which("dialog")
        starts = {"kolventa": ([program], ESC), "one byte": (["printf", "x"], None)}
        if dialog:
            starts["dialog"] = ([dialog, "--inputbox", "Число:", "8", "40"], ESC)
        measured = {name: [] for name in starts}
        names = list(starts)
        for run in range(args.start_runs):
            # Each program takes each place in the turn as often: a start right after another
            # program's end measured slower, whichever program it was.
            for name in names[run % len(names):] + names[:run % len(names)]:
                time.sleep(0.1)
                argv, quit_keys = starts[name]
                measured[name].append(first_frame_and_memory(argv, cwd, quit_keys))

        def medians(name):
            return (statistics.median(f for f, _ in measured[name]),
                    statistics.median(r for _, r in measured[name]) / 1024.0)

        ours_frame, ours_rss = medians("kolventa")
        print(f"{'kolventa':45} {ours_frame:15.1f} {ours_rss:13.2f}")
        print(f"{'a program that prints one byte':45} {medians('one byte')[0]:15.1f}")
        if dialog:
            d_frame, d_rss = medians("dialog")
            print(f"{'dialog --inputbox':45} {d_frame:15.1f} {d_rss:13.2f}")
            print(f"{'kolventa against dialog':45} {ours_frame / d_frame:14.2f}x {ours_rss - d_rss:+12.2f}")
        else:
            print("dialog is not installed: no comparison")

        print()
        if ratios:
            print(f"heavy scenarios at most 1.5x one window: {'yes' if max(ratios) <= 1.5 else 'no'} "
                  f"(worst {max(ratios):.2f}x)")
        if dialog:
            print(f"first frame no later than dialog's: {'yes' if ours_frame <= d_frame else 'no'}; "
                  f"memory within dialog's + 0.5 MiB: {'yes' if ours_rss <= d_rss + 0.5 else 'no'}")


if __name__ == "__main__":
    main()
