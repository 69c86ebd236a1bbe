#!/usr/bin/env python3
"""Two builds of the program must show the same digits: random inputs typed into every window, and the
replays of the integration tests.

    same_digits.py [--inputs N] [--emulator=COMMAND] BUILD_A BUILD_B

BUILD_A and BUILD_B are build directories (kolventa-replay and kolventa-tests in each); with --emulator
BUILD_B's programs are for another processor and run under COMMAND (qemu-aarch64). The random
inputs are replayed by both tools with a <Screen> after each; the integration tests are run by both test
programs with KOLVENTA_REPLAY_RECORD set, which writes every key script and the replay's whole output.
With --scripts DIR the random key scripts are only written there, for another replay tool."""
import argparse
import concurrent.futures
import os
import random
import re
import subprocess
import sys
import tempfile

# Each window as the menu opens it.
WINDOWS = {
    "calculator": '<A-М> "к"',
    "decibels": '<A-М> "д"',
    "powers": '<A-М> "с"',
    "complex": '<A-М> "п"',
    "wires": '<A-С> "о"',
    "series": '<A-С> "р"',
    "ohms_law": '<A-Р> "з"',
    "connection": '<A-Р> "с"',
    "single_layer": '<A-Р> "и"',
    "multi_layer": '<A-Р> "м"',
    "close_wound": '<A-Р> "п"',
    "iron_core": '<A-Р> "т"',
    "shielded": '<A-Р> "э"',
    "transformer": '<A-Р> "р"',
    "matching": "<A-Ч> <Enter>",
    "attenuators": '<A-Ч> "т"',
    "resonant": '<A-Ч> "п" <Enter>',
    "phase_network": '<A-Ч> "ф"',
    "phase_shifters": '<A-Ч> "р"',
    "oscillators": '<A-Ч> "г"',
}


def random_number(rng):
    kind = rng.random()
    if kind < 0.35:
        return str(rng.randint(1, 999))
    if kind < 0.7:
        return "%.*f" % (rng.randint(1, 5), rng.uniform(0, 10 ** rng.randint(0, 6)))
    if kind < 0.8:
        return "%.3fe%d" % (rng.uniform(1, 10), rng.randint(-12, 12))
    if kind < 0.9:
        return "-" + str(rng.randint(1, 500))
    return "%.4f" % rng.uniform(0, 1)


def window_script(name, inputs, seed):
    rng = random.Random("%s-%d" % (name, seed))
    keys = [WINDOWS[name]]
    calculator = name == "calculator"
    for _ in range(inputs):
        if calculator:
            keys.append('"%s%s%s=" <Screen> <Esc>' % (random_number(rng), rng.choice("+-*/"), random_number(rng)))
            continue
        keys.append("<Tab> " * rng.randint(0, 2))
        if rng.random() < 0.15:
            keys.append(rng.choice(["<Up>", "<Down>", "<Left>", "<Right>"]))
        keys.append("<End> " + "<BS> " * 14 + '"%s" <Screen>' % random_number(rng))
        # A message box is closed by the blank (a field ignores it); a window closed by it opens again.
        keys.append("<Space> " + WINDOWS[name])
    return " ".join(keys) + "\n"


def replay(tool, script):
    done = subprocess.run(tool, input=script.encode(), stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return done.stdout.decode(errors="replace")


def screens(output):
    return output.split("--- screen")


def compare_random(a, b, inputs, jobs):
    failed = False
    scripts = {name: window_script(name, inputs, 1) for name in WINDOWS}
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        runs = {(name, side): pool.submit(replay, tool, script)
                for name, script in scripts.items() for side, tool in (("a", a), ("b", b))}
    for name in WINDOWS:
        sa, sb = screens(runs[name, "a"].result()), screens(runs[name, "b"].result())
        if len(sa) < inputs // 2:
            print("%s: only %d screens" % (name, len(sa) - 1))
            failed = True
        differing = [i for i, (x, y) in enumerate(zip(sa, sb)) if x != y]
        if len(sa) != len(sb) or differing:
            failed = True
            print("%s: %d of %d screens differ" % (name, len(differing), len(sa) - 1))
            for i in differing[:2]:
                print("--- first build\n%s\n--- second build\n%s" % (sa[i], sb[i]))
        else:
            print("%s: %d screens the same" % (name, len(sa) - 1))
    return failed


def compare_integration(a, b):
    outputs = []
    with tempfile.TemporaryDirectory() as tmp:
        def run(i, tests):
            record = os.path.join(tmp, "record%d" % i)
            directory = os.path.join(tmp, "run%d" % i)  # the files the tests write, apart
            os.mkdir(directory)
            env = dict(os.environ, KOLVENTA_REPLAY_RECORD=record)
            subprocess.run(tests + ["--gtest_brief=1"], env=env, stdout=subprocess.DEVNULL, cwd=directory, check=False)
            return record
        # One after the other: some tests share files outside their directory.
        records = [run(0, a), run(1, b)]
        for record in records:
            with open(record, "rb") as f:
                # Temporary files and directories have names of their own in each run;
                text = re.sub(rb"/tmp/kolventa-[^/ \\\"\xc2]*", b"/tmp/kolventa-TMP", f.read())
                # so have the test print servers' loopback ports.
                text = re.sub(rb"127\.0\.0\.1:[0-9]+", b"127.0.0.1:PORT", text)
                outputs.append(text.split(b"\0--- replay\n"))
    ra, rb = outputs
    differing = [i for i, (x, y) in enumerate(zip(ra, rb)) if x != y]
    if len(ra) != len(rb) or differing or len(ra) < 100:
        print("integration replays: %d and %d, %d differ" % (len(ra), len(rb), len(differing)))
        for i in differing[:2]:
            print("--- first build\n%s\n--- second build\n%s" % (ra[i].decode(errors="replace"),
                                                                  rb[i].decode(errors="replace")))
        return True
    print("integration replays: %d the same" % len(ra))
    return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--inputs", type=int, default=2000)
    parser.add_argument("--scripts")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--emulator", default="", help="runs BUILD_B's programs (empty: none)")
    parser.add_argument("builds", nargs="*")
    args = parser.parse_args()
    if args.scripts:
        os.makedirs(args.scripts, exist_ok=True)
        for name in WINDOWS:
            with open(os.path.join(args.scripts, name + ".keys"), "w") as f:
                f.write(window_script(name, args.inputs, 1))
        return 0
    a, b = (os.path.abspath(p) for p in args.builds)
    emulator = [args.emulator] if args.emulator else []

    def programs(name):
        return [os.path.join(a, name)], emulator + [os.path.join(b, name)]

    failed = compare_random(*programs("kolventa-replay"), args.inputs, args.jobs)
    failed |= compare_integration(*programs("kolventa-tests"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
