#!/bin/sh
# The terminal program's printer is the one KOLVENTA_PRINTER names: the report printed in a real terminal
# (a detached tmux pane) lands in the directory as the same file the replay tool prints; a printer that
# cannot be reached is told in a message box and the program goes on.
# Usage: sh terminal_printing.sh <kolventa> <kolventa-replay>
set -u
LC_ALL=C.UTF-8
export LC_ALL
E2E_NAME=printing
E2E_USAGE="sh terminal_printing.sh <kolventa> <kolventa-replay>"
E2E_SOCKET=kolventa-print
. "$(dirname "$0")/lib/pane.sh"
[ $# -ge 2 ] || fail "usage: $E2E_USAGE"
REPLAY=$2
case $REPLAY in /*) ;; *) REPLAY=$(pwd)/$REPLAY ;; esac
# A click at a 0-based cell, as xterm reports it.
click() {
  raw "\033[<0;$(($2 + 1));$(($1 + 1))M"
  raw "\033[<0;$(($2 + 1));$(($1 + 1))m"
}

# Opens the transformer window, types 220 V and one secondary of 12 V 1 A, and presses "Печать".
print_report() {
  # The server stays up between the sessions (a new one could meet the old server exiting).
  printf 'set -g status off\nset -g exit-empty off\n' >"$WORK/tmux.conf"
  new_pane "env TERM=xterm-256color $1 '$KOLVENTA'; echo PROGRAM-ENDED; sleep 600"
  expect "Колвента (страница 1)" "start-up"
  t send-keys -t kv M-Р
  expect "Расчет маломощного" "the menu"
  t send-keys -t kv р
  expect "Первичная обмотка" "the transformer window"
  for keys in 220 12 1; do
    t send-keys -t kv -l "$keys"
    t send-keys -t kv Enter
  done
  expect "36.17" "the design"
  click 18 47
}

mkdir "$WORK/prints" "$WORK/expected"
printf '<A-Р> "р" "220" <Enter> "12" <Enter> "1" <Enter> <Click 18 47>' |
  KOLVENTA_PRINTER="$WORK/expected" "$REPLAY" >/dev/null || fail "the replay tool does not print"
print_report "KOLVENTA_PRINTER='$WORK/prints'"
poll test -s "$WORK/prints/report-0001.txt" || fail "no report file"
cmp -s "$WORK/prints/report-0001.txt" "$WORK/expected/report-0001.txt" || fail "the report file differs"
has "Ошибка!" && fail "a message after printing"

print_report "KOLVENTA_PRINTER='$WORK/missing/'"
expect "Не удалось записать задание в каталог" "a directory that is not there"
t send-keys -t kv Enter
poll sh -c "! tmux -L '$SOCKET' capture-pane -p -t kv | grep -q 'Ошибка!'" || fail "the message stays"
has "PROGRAM-ENDED" && fail "the program ended"
expect "Первичная обмотка" "the window after the message"
[ ! -e "$WORK/missing" ] || fail "the missing directory was created"
echo "printing from the terminal: ok"
