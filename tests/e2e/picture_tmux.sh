#!/bin/sh
# A circuit picture in character cells: kolventa in a tmux pane, where no pixels can be shown. The
# picture's texts are readable in the pane, F2 saves the picture as numbered PNG files, and a key
# brings back the windows exactly as they were.
# Usage: sh picture_tmux.sh <kolventa> [<kolventa-replay>]
set -u
LC_ALL=C.UTF-8
export LC_ALL
E2E_NAME="picture in tmux"
E2E_USAGE="sh picture_tmux.sh <kolventa> [<kolventa-replay>]"
E2E_SOCKET=kolventa-picture
. "$(dirname "$0")/lib/pane.sh"

printf 'set -g status off\n' >"$WORK/tmux.conf"
new_pane "env TERM=tmux-256color LC_ALL=C.UTF-8 '$KOLVENTA'"
expect "Колвента (страница 1)" "main window"
keys M-ч
expect "Простейшие фазовращатели" "the menu"
typed "р"
expect "Частота входного сигнала" "the phase shifters"
typed "1000"
keys Enter
typed "1000"
keys Enter
typed ".1"
keys Tab Tab
expect "Фазовый сдвиг F : 115.7162" "the phase"
poll settled || fail "the window does not settle"
pane >"$WORK/before"

keys Enter
for text in "U1 " "U2" "Rf= 1000 Ом" "Cf= .1 мкФ" "F= 1000 Гц" "Fi= 115.7162 град." "U1/2"; do
  expect "$text" "the picture's texts"
done
has "⠤⠤⠤⠤⠤⠤" || fail "no braille symbols of the lines"
lacks "Частота входного сигнала" || fail "the windows are not hidden"

keys F2
expect "Рисунок сохранён в picture-0001.png." "F2"
keys F2
expect "Рисунок сохранён в picture-0002.png." "F2 again"
has "Rf= 1000 Ом" || fail "the picture went away after F2"
for f in picture-0001.png picture-0002.png; do
  [ "$(head -c 4 "$WORK/$f" | od -An -tx1 | tr -d ' ')" = 89504e47 ] || fail "$f is no PNG"
done

keys x
same() { pane | cmp -s - "$WORK/before"; }
poll same || fail "the windows are not back as they were"
echo "picture in tmux: ok"
