#!/bin/sh
# Keys that reach the program together (fast typing, a burst from a script) give the screen the replay
# tool gives for the same keys: random key scripts over the windows, pictures among them, each sent to
# kolventa in a tmux pane in one write, against kolventa-replay's screen of the same script.
# Usage: sh batch_keys.sh <kolventa> <kolventa-replay>
set -u
LC_ALL=C.UTF-8
export LC_ALL

E2E_NAME=batch
E2E_USAGE="sh batch_keys.sh <kolventa> <kolventa-replay>"
E2E_SOCKET=kolventa-batch
. "$(dirname "$0")/lib/pane.sh"

REPLAY=${2:-}
[ -x "$REPLAY" ] || fail "usage: $E2E_USAGE"
command -v python3 >/dev/null 2>&1 || fail "python3 is not installed"
printf 'set -g status off\n' >"$WORK/tmux.conf"
# Printing goes to a folder, as the replay tool's recorded printer takes every job.
mkdir "$WORK/printed"

# Each case: a line of the replay script, then a line of the bytes a terminal sends for it, in hex.
# Esc is left out: a terminal cannot tell it from Alt when the next key follows at once.
python3 - "$WORK" <<'EOF'
import random, sys
work = sys.argv[1]
keys = [("\"%d\"" % d, str(d)) for d in range(10)] + [
    ("\".\"", "."), ("\"-\"", "-"), ("\"e\"", "e"), ("<Enter>", "\r"), ("<Enter>", "\r"), ("<Tab>", "\t"),
    ("<S-Tab>", "\033[Z"), ("<BS>", "\177"), ("<Left>", "\033[D"), ("<Right>", "\033[C"),
    ("<Up>", "\033[A"), ("<Down>", "\033[B"), ("<Home>", "\033[H"), ("<End>", "\033[F"),
    ("<Del>", "\033[3~"), ("<F1>", "\033OP"), ("<C-F6>", "\033[17;5~"), ("<Space>", " "),
]
openers = [("<A-М> \"д\"", "\033Мд"), ("<A-Р> \"з\"", "\033Рз"), ("<A-Ч> \"т\"", "\033Чт"),
           ("<A-Р> \"и\"", "\033Ри"), ("<A-М> \"п\"", "\033Мп"), ("<A-Ч> \"ф\"", "\033Чф")]
# The two windows with pictures: values, then the picture's button; the keys after it end the picture.
def click(row, col):  # a press and a release where the terminal reports them (SGR, 1-based)
    return "\033[<0;%d;%dM\033[<0;%d;%dm" % (col + 1, row + 1, col + 1, row + 1)
pictures = [("<A-Ч> \"г\" \"10000\" <Enter> \"10000\" <Click 14 15>", "\033Чг10000\r10000" + click(14, 15)),
            ("<A-Ч> \"р\" \"1000\" <Enter> \"1000\" <Enter> \".1\" <Click 14 20>",
             "\033Чр1000\r1000\r.1" + click(14, 20))]
rng = random.Random(20270103)
with open(work + "/cases", "w") as out:
    for case in range(30):
        script, sent = [], []
        for opener in ([rng.choice(pictures)] if case % 3 == 0 else []) + [rng.choice(openers)]:
            script.append(opener[0])
            sent.append(opener[1])
        for _ in range(25):
            k = rng.choice(keys)
            script.append(k[0])
            sent.append(k[1])
        out.write(" ".join(script) + "\n")
        out.write("".join(sent).encode().hex() + "\n")
EOF
[ -s "$WORK/cases" ] || fail "no cases written"

# The pane as the replay's screen prints it: rows without the blanks at their ends.
trimmed() { sed 's/ *$//'; }
same_screen() { pane | trimmed | cmp -s - "$WORK/expected"; }

n=0
while IFS= read -r script && IFS= read -r hex; do
  n=$((n + 1))
  E2E_NAME="batch case $n"
  # A picture is drawn in cells to the terminal's own size: a case ends with one more key where the
  # replay would still show one, so that the windows are compared.
  if ! printf '%s <State>\n' "$script" | "$REPLAY" - | grep '^{' | head -n 1 | grep -q '"picture":null'; then
    script="$script \"x\""
    hex="${hex}78"
  fi
  printf '%s <Screen>\n' "$script" | "$REPLAY" - | sed -n '/^--- screen$/,/^---$/p' | sed '1d;$d' |
    trimmed >"$WORK/expected"
  [ -s "$WORK/expected" ] || fail "no screen from the replay tool for: $script"
  new_pane "env TERM=xterm-256color KOLVENTA_PRINTER='$WORK/printed' '$KOLVENTA'"
  expect "Колвента (страница 1)" "main window"
  # One write of all the bytes.
  t send-keys -t kv -H $(printf '%s' "$hex" | sed 's/../& /g')
  if ! poll same_screen; then
    echo "script: $script" >&2
    pane | trimmed | diff "$WORK/expected" - >&2
    fail "the screen differs from the replay tool's"
  fi
done <"$WORK/cases"
[ "$n" -gt 0 ] || fail "no cases played"
echo "batch keys: ok"
