#!/usr/bin/env python3
"""Writes the list of functions the program runs from its start to its first frame and its end, for the
linker to place side by side (src/terminal/startup.order). Code the start touches is then a few pages of
the program instead of pages all over it, which keeps the resident memory at start small.

Usage: python3 bench/startup_order.py [--program build/release/kolventa] [--out src/terminal/startup.order]

Needs valgrind (callgrind). Renew the list when start-up changes much; names that no longer exist are
ignored by the linker, so a list that is a little stale does no harm.
"""

import argparse
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default="build/release/kolventa")
    parser.add_argument("--out", default="src/terminal/startup.order")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    with tempfile.TemporaryDirectory() as work:
        profile = os.path.join(work, "callgrind.out")
        term = harness.Pty(["valgrind", "--tool=callgrind", "--demangle=no", "--callgrind-out-file=" + profile,
                            program], work)
        term.quiet(1.0)
        term.send(harness.ESC)  # Esc on the main window ends the program
        term.wait_exit(30.0)
        term.finish()
        names = set()
        objects, functions, current = {}, {}, None
        with open(profile) as f:
            for line in f:
                line = line.strip()
                m = re.match(r"^(c?ob)=\((\d+)\)(?: (.*))?$", line)
                if m:
                    if m.group(3):
                        objects[m.group(2)] = m.group(3)
                    if m.group(1) == "ob":
                        current = objects.get(m.group(2))
                    continue
                m = re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?$", line)
                if m:
                    if m.group(3):
                        functions[m.group(2)] = m.group(3)
                    name = functions.get(m.group(2))
                    if m.group(1) == "fn" and name and current == program and re.match(r"^[A-Za-z_]", name):
                        names.add(name)
    with open(args.out, "w") as out:
        out.writelines(name + "\n" for name in sorted(names))
    print(f"{args.out}: {len(names)} functions")


if __name__ == "__main__":
    main()
