"""The key scripts of the integration tests, played again in the page: each must give the states the
replay tool gave (at every <State> and at the end).

    scripts_test.py --tests build/asan/kolventa-tests [--web-dir build/web] [--only TEXT] [--runs FILE]
    scripts_test.py --tests build/asan/kolventa-tests --collect-to FILE

The tests binary is run with KOLVENTA_SCRIPT_LOG set, which makes the replay harness write each script
it plays (with the default options) and its states; then every script runs in one page, each in a
fresh run of the program (window.kolventa.restart()). --collect-to only writes the scripts and their
states to a file, which --runs (here and in firefox_test.py) reads instead of running the tests again."""
import argparse
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import key_scripts  # noqa: E402
from browser import Browser  # noqa: E402
from page import PLAY_FUNCTION, Page, web_dir  # noqa: E402

# Tests whose scripts the page cannot give the same states for, by design: the file or printer they
# fail on is made by the test on the machine (the page has its own storage and its own print dialog),
# or the program hands over to the companion program, which the page does not have.
NOT_IN_THE_PAGE = (
    "RmstFile.AFileThatCannotBeWrittenIsReported",
)

# Plays one script in a fresh run: the states at its <State> tokens and at its end.
PLAY = PLAY_FUNCTION + r"""
const [events, done] = arguments;
(async () => {
  try { Module.FS.unlink('transfor.txt'); } catch (e) {}
  await window.kolventa.restart();
  const states = [];
  await play(events, states);
  localStorage.clear();
  done({states, state: JSON.stringify(window.kolventa.state())});
})().catch((error) => done({error: String(error)}));
"""


def canonical(state):
    return json.dumps(state, ensure_ascii=False, sort_keys=True)


def first_difference(a, b, path="state"):
    """Where two states first differ, for the failure message."""
    if type(a) != type(b):
        return "%s: %r against %r" % (path, a, b)
    if isinstance(a, dict):
        for key in sorted(set(a) | set(b)):
            if key not in a or key not in b:
                return "%s.%s: only in one" % (path, key)
            found = first_difference(a[key], b[key], path + "." + key)
            if found:
                return found
        return None
    if isinstance(a, list):
        for i, (x, y) in enumerate(zip(a, b)):
            found = first_difference(x, y, "%s[%d]" % (path, i))
            if found:
                return found
        return None if len(a) == len(b) else "%s: %d items against %d" % (path, len(a), len(b))
    return None if a == b else "%s: %r against %r" % (path, a, b)


def collect(tests_binary):
    with tempfile.TemporaryDirectory() as folder:
        log = os.path.join(folder, "scripts.jsonl")
        env = dict(os.environ, KOLVENTA_SCRIPT_LOG=log)
        # In a directory of their own: some tests write files where they run.
        subprocess.run([tests_binary, "--gtest_brief=1"], cwd=folder, env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(log, encoding="utf-8") as f:
            return [json.loads(line) for line in f]


def play_all(driver, page_url, runs):
    """Plays the runs in one page of a browser (a Selenium driver, or one that answers as it does);
    (how many were played, what differed)."""
    failures, played = [], 0
    page = Page(driver, page_url)
    page.open()
    for run in runs:
        if run["test"] in NOT_IN_THE_PAGE or run["state"].get("handover"):
            continue
        try:
            events = key_scripts.events(run["script"])
        except key_scripts.ScriptError:
            continue
        if any(e["type"] == "picture-file" for e in events):
            continue
        result = driver.execute_async_script(PLAY, events)
        played += 1
        if "error" in result:
            failures.append("%s: %s" % (run["test"], result["error"]))
            continue
        wanted = run["states"] + [run["state"]]
        got = [json.loads(s) for s in result["states"]] + [json.loads(result["state"])]
        difference = None
        if len(wanted) != len(got):
            difference = "%d states against %d" % (len(got), len(wanted))
        else:
            for w, g in zip(wanted, got):
                if canonical(w) != canonical(g):
                    difference = first_difference(g, w)
                    break
        if difference:
            failures.append("%s\n  script: %s\n  page against replay: %s" % (run["test"], run["script"], difference))
    return played, failures


def runs_of(tests_binary, runs_file):
    """The scripts from `runs_file` (as --collect-to wrote it) where given, else from the tests binary."""
    if not runs_file:
        return collect(os.path.abspath(tests_binary))
    with open(runs_file, encoding="utf-8") as f:
        return [json.loads(line) for line in f]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tests", required=True, help="the kolventa-tests binary")
    parser.add_argument("--web-dir", default=web_dir())
    parser.add_argument("--only", default="", help="only the tests whose names hold this text")
    parser.add_argument("--collect-to", help="only write the scripts and their states to this file")
    parser.add_argument("--runs", help="the scripts as --collect-to wrote them, instead of running the tests")
    args = parser.parse_args()
    if args.collect_to:
        runs = collect(os.path.abspath(args.tests))
        with open(args.collect_to + ".part", "w", encoding="utf-8") as f:
            for run in runs:
                f.write(json.dumps(run, ensure_ascii=False) + "\n")
        os.replace(args.collect_to + ".part", args.collect_to)
        print("%d scripts collected" % len(runs))
        return 0 if runs else 1
    page_file = os.path.join(os.path.abspath(args.web_dir), "kolventa.html")
    if not os.path.exists(page_file):
        print("no page in %s: build it with make web" % args.web_dir, file=sys.stderr)
        return 1
    runs = [r for r in runs_of(args.tests, args.runs) if args.only in r["test"]]
    browser = Browser()
    try:
        played, failures = play_all(browser.driver, "file://" + page_file, runs)
    finally:
        browser.close()
    print("%d scripts played in the page, %d differ" % (played, len(failures)))
    for failure in failures:
        print("DIFFERS: " + failure)
    return 1 if failures or played == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
