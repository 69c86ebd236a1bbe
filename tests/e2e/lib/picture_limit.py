"""A terminal that answers a small largest sixel image (as xterm does with its default maxGraphicSize)
in a large window: the picture keeps within it, the bottom row says why it is small and names the
resource; F2 still saves the picture (its message in the same place) and any key ends it.
Usage: python3 picture_limit.py KOLVENTA"""
import fcntl
import os
import pty
import select
import struct
import sys
import tempfile
import termios
import time

PROGRAM = os.path.abspath(sys.argv[1])
QUERY = b"\x1b[?2;1;0S"
REMEDY = "XTerm*maxGraphicSize".encode()


def fail(text):
    print("FAIL [picture limit]: " + text, file=sys.stderr)
    sys.exit(1)


def read_until(fd, pid, done, what, answer=None, seconds=60):
    """Output until done(output) holds, answering the graphics size query with `answer`."""
    out = b""
    end = time.monotonic() + seconds
    while not done(out):
        left = end - time.monotonic()
        if left <= 0:
            fail("%s: nothing came in %d s (%r)" % (what, seconds, out[-300:]))
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                chunk = b""
            if not chunk:
                fail("%s: the program ended" % what)
            if answer is not None and QUERY in out[-16:] + chunk:
                os.write(fd, answer)
            out += chunk
    return out


def run(xterm, answer, cells, want_remedy):
    work = tempfile.mkdtemp()
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(work)
        env = dict(os.environ, TERM="xterm", LC_ALL="C.UTF-8", KOLVENTA_GRAPHICS="sixel")
        env.pop("XTERM_VERSION", None)
        env.pop("TMUX", None)
        env.pop("STY", None)
        if xterm:
            env["XTERM_VERSION"] = "XTerm(379)"
        os.execve(PROGRAM, [PROGRAM], env)
    cols, rows, cw, ch = cells
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, cols * cw, rows * ch))
    what = "%s, answer %r, %s" % ("xterm" if xterm else "a terminal", answer, cells)
    read_until(fd, pid, lambda o: "Колвента".encode() in o, what + ": the main window", answer)
    os.write(fd, "\x1bч".encode())
    read_until(fd, pid, lambda o: "сдвигом".encode() in o, what + ": the menu", answer)
    os.write(fd, "р".encode())
    read_until(fd, pid, lambda o: "Резистор".encode() in o, what + ": the window", answer)
    os.write(fd, b"1000\r1000\r.159\t\t\r")
    bottom = ("\x1b[%d;1H" % rows).encode()
    said = "уменьшен".encode()
    shown = read_until(fd, pid, lambda o: b"\x1bP" in o and o.endswith(b"\x1b[0m"), what + ": the picture", answer)
    # The message, if any, follows the image at once.
    time.sleep(0.3)
    ready, _, _ = select.select([fd], [], [], 0)
    if ready:
        shown += os.read(fd, 65536)
    image = shown[shown.rindex(b"\x1bP"):]
    if want_remedy is None:
        if said in image:
            fail(what + ": a word about the size where the picture fills the window")
    else:
        if bottom not in image or said not in image.split(bottom)[-1]:
            fail(what + ": no word on the bottom row (%r)" % image[-200:])
        if (REMEDY in image) != want_remedy:
            fail(what + ": the remedy is %s" % ("named" if REMEDY in image else "not named"))
    os.write(fd, b"\x1bOQ")  # F2 saves the picture and says so
    read_until(fd, pid, lambda o: "сохранён".encode() in o, what + ": F2")
    if not os.path.exists(os.path.join(work, "picture-0001.png")):
        fail(what + ": F2 saved no picture")
    os.write(fd, b"x")
    read_until(fd, pid, lambda o: "Резистор".encode() in o, what + ": the windows back")
    os.write(fd, b"\x03")
    try:
        while os.read(fd, 65536):
            pass
    except OSError:
        pass
    os.waitpid(pid, 0)
    os.close(fd)
    print(what + ": ok")


# 200x60 cells of 17x33 pixels: 3400x1947 pixels, the picture 2560x1920 without a limit.
run(True, b"\x1b[?2;0;1000;1000S", (200, 60, 17, 33), True)
run(False, b"\x1b[?2;0;1000;1000S", (200, 60, 17, 33), False)
run(True, b"\x1b[?2;0;3400;1947S", (200, 60, 17, 33), None)  # a limit as large as the window
run(True, b"\x1b[?2;0;1000;1000S", (80, 25, 8, 16), None)  # the picture fits within the limit
print("picture limit: ok")
