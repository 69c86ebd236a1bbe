"""A circuit picture shown while the terminal is resized through a grid of sizes, from 1x1 to 200x60
cells with pixel sizes in the kernel's window size, in each way of showing it: the program lives
through every size, shows the picture again when it has room, never paints the screen blank with
blanks first, and ends as Ctrl+C ends it. Usage: python3 picture_resize.py KOLVENTA"""
import fcntl
import os
import pty
import select
import struct
import sys
import termios
import time

PROGRAM = sys.argv[1]
MARKS = {"sixel": b"\x1bP", "kitty": b"\x1b_G", "iterm": b"\x1b]1337;File=", "cells": "⠤".encode()}
# Cells x rows, each with the pixel size of a cell; the sizes that once broke the program among them.
CELLS = [(1, 1), (6, 12), (9, 19), (16, 32), (7, 14), (8, 1), (1, 5)]
GRID = [(c, r) for c in (1, 2, 6, 13, 40, 80, 133, 200) for r in (1, 2, 5, 6, 24, 41, 60)]
SPECIAL = [(200, 5, 8, 1), (1, 1, 1, 1), (6, 6, 1, 1), (6, 6, 6, 6), (80, 25, 8, 16)]


def fail(text):
    print("FAIL [picture resized]: " + text, file=sys.stderr)
    sys.exit(1)


def resize(fd, cols, rows, cell_width, cell_height):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, cols * cell_width, rows * cell_height))


def read_until(fd, pid, done, what, seconds=60):
    """Output until done(output) holds; fails when the program dies or nothing comes in time."""
    out = b""
    end = time.monotonic() + seconds
    while not done(out):
        left = end - time.monotonic()
        if left <= 0:
            fail("%s: nothing came in %d s (%r)" % (what, seconds, out[-200:]))
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                chunk = b""
            if not chunk:
                waited, status = os.waitpid(pid, os.WNOHANG)
                fail("%s: the program ended (status %s)" % (what, status if waited else "?"))
            out += chunk
    return out


def run(way):
    pid, fd = pty.fork()
    if pid == 0:
        env = dict(os.environ, TERM="xterm", LC_ALL="C.UTF-8", KOLVENTA_GRAPHICS=way)
        os.execve(PROGRAM, [PROGRAM], env)
    resize(fd, 80, 25, 8, 16)
    read_until(fd, pid, lambda o: "Колвента".encode() in o, way + ": the main window")
    os.write(fd, "\x1bч".encode())
    read_until(fd, pid, lambda o: "сдвигом".encode() in o, way + ": the menu")
    os.write(fd, "р".encode())
    read_until(fd, pid, lambda o: "Резистор".encode() in o, way + ": the window")
    os.write(fd, b"1000\r1000\r.159\t\t")
    time.sleep(0)  # the keys are taken in the order written
    os.write(fd, b"\r")
    shown = read_until(fd, pid, lambda o: MARKS[way] in o and o.endswith(b"\x1b[0m"), way + ": the picture")
    if b" " * 40 in shown.split(MARKS[way])[0]:
        fail(way + ": the screen is painted blank with blanks before the picture")
    sizes = [(c, r) + CELLS[i % len(CELLS)] for i, (c, r) in enumerate(GRID)] + SPECIAL
    for cols, rows, cw, ch in sizes:
        resize(fd, cols, rows, cw, ch)
        what = "%s at %dx%d cells of %dx%d pixels" % (way, cols, rows, cw, ch)
        read_until(fd, pid, lambda o: o.endswith(b"\x1b[0m"), what)
        waited, status = os.waitpid(pid, os.WNOHANG)
        if waited:
            fail(what + ": the program ended (status %d)" % status)
    # Back at 80x25 (the last size) the picture is there again; a key ends it, Esc the program.
    resize(fd, 80, 24, 8, 16)
    read_until(fd, pid, lambda o: MARKS[way] in o and o.endswith(b"\x1b[0m"), way + ": the picture again")
    os.write(fd, b"x")
    read_until(fd, pid, lambda o: "Резистор".encode() in o, way + ": the windows back")
    os.write(fd, b"\x03")  # Ctrl+C ends the program
    try:
        while os.read(fd, 65536):
            pass
    except OSError:
        pass
    _, status = os.waitpid(pid, 0)
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 130:
        fail("%s: the program ended with status %d" % (way, status))
    os.close(fd)
    print("%s: %d sizes" % (way, len(sizes)))


for way in ("sixel", "kitty", "iterm", "cells"):
    run(way)
print("picture resized: ok")
