#!/bin/sh
# kolventa in a real terminal (a detached tmux pane): the start-up screen, keys under several terminal
# types, a calculator, the mouse, terminal sizes, the hand-over, signals, and the terminal left usable;
# what terminals send besides keys, a paste, the clipboard, Ctrl+S, Ctrl+\, Ctrl+Z and fg, a FIFO for
# the window copy, and the terminals that cannot serve the program.
# Usage: sh terminal.sh <kolventa> [<kolventa-replay>]
set -u
LC_ALL=C.UTF-8
export LC_ALL
ulimit -c 0 2>/dev/null # no core files from the signal checks

E2E_NAME=setup
E2E_USAGE="sh terminal.sh <kolventa> [<kolventa-replay>]"
E2E_SOCKET=kolventa-e2e
. "$(dirname "$0")/lib/pane.sh"

# set-clipboard on: what the program puts on the clipboard (OSC 52) becomes a tmux buffer.
printf 'set -g status off\nset -g set-clipboard on\n' >"$WORK/tmux.conf"
# Prints TTY-SANE when the terminal is back in its normal line mode.
cat >"$WORK/check.sh" <<'EOF'
s=" $(stty -a | tr '\n;' '  ') "
case $s in
  *" -icanon "* | *" -echo "* | *" -icrnl "* | *" -opost "*) echo "TTY-BROKEN" ;;
  *) echo "TTY-SANE" ;;
esac
EOF

shown() { poll has "$1"; }
gone() { poll lacks "$1"; }
# cursor_at 1 row col: the cursor shown there; cursor_at 0: hidden.
cursor_at() {
  if [ "$1" = 0 ]; then
    [ "$(t display -p -t kv '#{cursor_flag}')" = 0 ]
  else
    [ "$(t display -p -t kv '#{cursor_flag} #{cursor_y} #{cursor_x}')" = "$1 $2 $3" ]
  fi
}
# Whether pane line $1 (1-based) matches $2.
line_is() { pane | sed -n "$1p" | grep -q -e "$2"; }
blank_below() { ! pane | sed -n "$1,\$p" | grep -q '[^ ]'; }
expect_gone() { gone "$1" || fail "$2: \"$1\" still shown"; }
# The 1-based pane line showing a text.
line_of() { pane | grep -n -e "$1" | head -n 1 | cut -d: -f1; }

# Mouse reports in the encoding the terminal description announces: SGR for xterm, X10 otherwise.
# mouse press|move|release row col (0-based cells)
mouse() {
  if [ "$TERM_UNDER_TEST" = xterm-256color ]; then
    case $1 in press) b=0 end=M ;; move) b=32 end=M ;; release) b=0 end=m ;; esac
    raw "\033[<$b;$(($3 + 1));$(($2 + 1))$end"
  else
    case $1 in press) b=32 ;; move) b=64 ;; release) b=35 ;; esac
    raw "\033[M$(printf '\\%03o\\%03o\\%03o' "$b" $(($3 + 33)) $(($2 + 33)))"
  fi
}

start_session() {
  TERM_UNDER_TEST=$1
  new_pane "env TERM=$1 LC_ALL=C.UTF-8 PS1='$ ' /bin/sh"
  t set -g window-size manual >/dev/null
  expect '^\$' "shell prompt"
}

# Starts the program from the shell; the shell reports its exit status afterwards.
run_kolventa() {
  run_in_shell "sh -c 'echo \$\$ >kolventa.pid; exec \"\$0\"' '$KOLVENTA'; echo \"exit-status-\$?\""
  expect "Колвента (страница 1)" "main window"
}

# The program has ended with the given status and the terminal works as before.
expect_back() {
  expect "^exit-status-$1" "$2: exit status"
  run_in_shell "sh check.sh"
  expect "^TTY-SANE" "$2: terminal state"
  run_in_shell "clear"
  expect_gone "exit-status" "$2: clear"
}

check_keys() {
  run_kolventa
  for title in "Математика" "Справочники" "Радиоэлементы" "Четырехполюсники" "Стр.№2>"; do
    pane | grep -q -e "$title" || fail "menu title $title not shown"
  done

  # Alt+Р opens the menu, З chooses "Закон Ома и мощность".
  keys M-р
  expect "Закон Ома и мощность" "Alt+Р: the drop-down"
  typed "з"
  expect "Падение напряжения U на резисторе" "the Ohm's law window"
  pane | grep -q "Закон Ома и мощность" || fail "title of the Ohm's law window"
  # Enter leaves the option button for R, then P.
  keys Enter
  typed "4"
  keys Enter
  typed "16"
  expect "напряжения U на резисторе : 8 " "U computed"
  expect "через резистор : 2 " "I computed"
  # The caret after the 16 typed last.
  line=$(line_of "Мощность P")
  col=$(pane | sed -n "${line}p" | sed 's/\(: 16\).*/\1/' | wc -m)
  poll cursor_at 1 $((line - 1)) $((col - 1)) || fail "cursor not after the 16 typed"
  # Editing keys: back to R (4), End 5 -> 45, Home Del 2 -> 25, End BS -> 2; then U = 5.6569, I = 2.8284.
  keys BTab End
  typed "5"
  keys Home Delete
  typed "2"
  keys End BSpace
  expect "резистора : 2 " "R edited"
  expect "напряжения U на резисторе : 5.6569 " "U from the edited R"
  expect "через резистор : 2.8284 " "I from the edited R"
  keys Escape
  expect_gone "Падение напряжения" "Esc closes the window"
  poll cursor_at 0 || fail "cursor shown on the main window"

  # Ctrl+F4 closes a window as well.
  keys Escape р
  expect "Закон Ома и мощность" "Esc р: the drop-down"
  typed "з"
  expect "Падение напряжения" "the Ohm's law window again"
  keys C-F4
  expect_gone "Падение напряжения" "Ctrl+F4 closes the window"

  # F1 on the main window: two help boxes one after the other.
  keys F1
  expect "КЛАВИШИ УПРАВЛЕНИЯ ОКНАМИ" "F1: help box 1"
  keys Enter
  expect "КЛАВИШИ УПРАВЛЕНИЯ В ПОЛЯХ" "help box 2"
  keys Enter
  expect_gone "КЛАВИШИ УПРАВЛЕНИЯ" "help box 2 closed"

  keys Escape
  expect_back 0 "Esc on the main window"
}

check_mouse() {
  run_kolventa
  keys M-р
  expect "Закон Ома и мощность" "drop-down"
  typed "з"
  expect "Падение напряжения" "the Ohm's law window"
  row=$(line_of "Закон Ома и мощность")
  row=$((row - 1))
  # Dragging the window by its title bar moves it with the mouse.
  mouse press "$row" 40
  mouse move $((row + 3)) 42
  mouse move $((row + 5)) 44
  mouse release $((row + 5)) 44
  poll line_is $((row + 6)) "Закон Ома и мощность" || fail "the dragged window is not 5 rows lower"
  keys C-F4
  expect_gone "Падение напряжения" "Ctrl+F4 closes the dragged window"
  click_menu_title
  keys Escape
  expect_back 0 "after the mouse"
}

# A click on a menu title opens its drop-down.
click_menu_title() {
  col=$(pane | sed -n 2p | sed 's/Четырехполюсники.*//' | wc -m)
  mouse press 1 "$col"
  mouse release 1 "$col"
  expect "Пассивный согласующий четырехполюсник" "click on a menu title"
  keys Escape
  expect_gone "Пассивный согласующий" "Esc closes the drop-down"
}

check_sizes() {
  run_kolventa
  t resize-window -t kv -x 70 -y 20
  expect "Нужен терминал не меньше 80x24 (сейчас 70x20)" "too small"
  t resize-window -t kv -x 80 -y 24
  expect "Колвента (страница 1)" "80x24"
  keys M-р
  expect "Закон Ома и мощность" "drop-down at 80x24"
  keys Escape
  expect_gone "Индуктивность однослойной" "drop-down closed"
  t resize-window -t kv -x 100 -y 30
  expect "Колвента (страница 1)" "100x30"
  # Top-left corner: the bottom border on line 25, nothing of the program below it.
  poll line_is 25 '^[╚└]' || fail "larger terminal: bottom border not on line 25"
  blank_below 26 || fail "larger terminal: text below the screen"
  t resize-window -t kv -x 80 -y 25
  keys Escape
  expect_back 0 "after resizing"
}

check_hand_over() {
  # Missing, not executable, not a program: a message and the program goes on.
  run_kolventa
  keys 'M->'
  expect "не найдена" "missing kolvent2.exe"
  keys Enter
  expect_gone "не найдена" "message closed"
  printf '#!/bin/sh\necho HANDED-OVER-$#\n' >"$WORK/kolvent2.exe"
  chmod 644 "$WORK/kolvent2.exe"
  keys 'M->'
  expect "нет права" "kolvent2.exe not executable"
  keys Enter
  expect_gone "нет права" "message closed"
  printf 'not a program\n' >"$WORK/kolvent2.exe"
  chmod 755 "$WORK/kolvent2.exe"
  keys 'M->'
  expect "не является" "kolvent2.exe not a program"
  keys Enter
  expect_gone "не является" "message closed"
  expect "Колвента (страница 1)" "main window after the failed hand-overs"
  pane | grep -q "Математика" || fail "menu bar after the failed hand-overs"
  click_menu_title
  # A real one: the companion runs in the program's place, without arguments.
  printf '#!/bin/sh\necho HANDED-OVER-$#\n' >"$WORK/kolvent2.exe"
  keys 'M->'
  expect "^HANDED-OVER-0" "hand-over"
  expect_back 0 "after the hand-over"
}

check_signals() {
  # Ended by a signal: the terminal is restored; the fatal ones still end with the signal.
  for sig in TERM INT HUP SEGV ABRT QUIT USR1 USR2 ALRM PIPE; do
    run_kolventa
    if [ $sig = INT ]; then
      keys C-c
    else
      kill -$sig "$(cat "$WORK/kolventa.pid")" || fail "no program to signal"
    fi
    case $sig in
      TERM) status=143 ;; INT) status=130 ;; HUP) status=129 ;; SEGV) status=139 ;; ABRT) status=134 ;;
      QUIT) status=131 ;; USR1) status=138 ;; USR2) status=140 ;; ALRM) status=142 ;; PIPE) status=141 ;;
    esac
    expect_back $status "SIG$sig"
    modes_are "0 0 0 0" || fail "SIG$sig: terminal modes left on: $(modes)"
  done
}

check_refusals() {
  # In the language of the locale: English under C.UTF-8, Russian under a Russian one.
  run_in_shell "TERM=no-such-terminal '$KOLVENTA'; echo \"exit-status-\$?\""
  expect 'The terminal "no-such-terminal" is not supported' "unknown terminal type"
  expect_back 1 "unknown terminal type"
  run_in_shell "TERM=no-such-terminal LC_ALL=ru_RU.UTF-8 '$KOLVENTA'; echo \"exit-status-\$?\""
  expect 'Терминал "no-such-terminal" не поддерживается' "unknown terminal type, in Russian"
  expect_back 1 "unknown terminal type, in Russian"
  # A terminal without cursor addressing is refused the same way.
  run_in_shell "TERM=dumb '$KOLVENTA'; echo \"exit-status-\$?\""
  expect 'The terminal "dumb" is not supported: it cannot put' "TERM=dumb"
  expect_back 1 "TERM=dumb"
  run_in_shell "TERM=dumb LC_ALL=ru_RU.UTF-8 '$KOLVENTA'; echo \"exit-status-\$?\""
  expect 'Терминал "dumb" не поддерживается' "TERM=dumb, in Russian"
  expect_back 1 "TERM=dumb, in Russian"
}

# The modes the program sets in the terminal: "alternate mouse-any mouse-button keypad".
modes() { t display -p -t kv '#{alternate_on} #{mouse_any_flag} #{mouse_button_flag} #{keypad_flag}'; }
modes_are() { [ "$(modes)" = "$1" ]; }
# The alternate screen and the keypad mode are there only where the terminal description has them.
has_cap() { infocmp -1 "$TERM_UNDER_TEST" 2>/dev/null | grep -q "^	$1="; }
program_modes() {
  alternate=0 keypad=0
  has_cap smcup && alternate=1
  has_cap smkx && keypad=1
  echo "$alternate 1 1 $keypad"
}

# Opens "Закон Ома и мощность" with the caret in the field of R.
open_ohm_field_r() {
  keys M-р
  expect "Закон Ома и мощность" "drop-down"
  typed "з"
  expect "Падение напряжения U на резисторе" "the Ohm's law window"
  keys Enter
}

check_input() {
  run_kolventa
  open_ohm_field_r
  # What terminals send besides keys, keys the windows do not know, and bytes that are no UTF-8:
  # none of it is typed.
  raw '\033[25~\033[29~\033[I\033[O\033[E\033O2R\033[57;5u\033[?1;2c\033[6;16;8t'
  raw '\033]11;rgb:0000/0000/0000\007\033P1$r0m\033\\\033_x\033\\\033[M#!!\033[<35;5;5M'
  raw '\377\303\300\257\355\240\200\364\220\200\200'
  # A click beyond the 80 columns of a wide terminal is ignored.
  raw '\033[<0;300;5M\033[<0;300;5m'
  typed "7"
  expect "резистора : 7 " "only the 7 typed"
  # Ctrl+S does not freeze the screen: what is typed next shows at once.
  keys C-s
  typed "1"
  expect "резистора : 71 " "typing after Ctrl+S"
  # A paste is typed as keys, its line break dropped, its markers never typed.
  t set-buffer -b kv-paste "$(printf '2\n3')"
  t paste-buffer -p -d -b kv-paste -t kv
  expect "резистора : 7123 " "the paste"
  expect "напряжения U на резисторе : " "the window after the paste"
  # Ctrl+Insert puts the field's text on the clipboard; the field stays as it is.
  keys C-IC
  poll clipboard_is 7123 || fail "Ctrl+Insert: the clipboard holds \"$(t show-buffer 2>/dev/null)\""
  expect "резистора : 7123 " "the field after Ctrl+Insert"
  # Ctrl+\ ends the program and leaves the terminal as it was.
  keys 'C-\'
  expect_back 131 "Ctrl+\\"
  modes_are "0 0 0 0" || fail "Ctrl+\\: terminal modes left on: $(modes)"
}
clipboard_is() { [ "$(t show-buffer 2>/dev/null)" = "$1" ]; }

check_suspend() {
  run_in_shell "'$KOLVENTA'"
  expect "Колвента (страница 1)" "main window"
  poll modes_are "$(program_modes)" || fail "modes at start: $(modes)"
  keys C-z
  expect "Stopped" "Ctrl+Z"
  poll modes_are "0 0 0 0" || fail "Ctrl+Z: terminal modes left on: $(modes)"
  run_in_shell "sh check.sh"
  expect "^TTY-SANE" "Ctrl+Z: terminal state"
  run_in_shell "fg"
  expect "Колвента (страница 1)" "fg: the main window drawn again"
  poll modes_are "$(program_modes)" || fail "fg: modes not back: $(modes)"
  # Dragging by the title bar works again, and so does the paste.
  open_ohm_field_r
  row=$(line_of "Закон Ома и мощность")
  row=$((row - 1))
  mouse press "$row" 40
  mouse move $((row + 4)) 40
  mouse release $((row + 4)) 40
  poll line_is $((row + 5)) "Закон Ома и мощность" || fail "fg: the window cannot be dragged"
  t set-buffer -b kv-paste "$(printf '4\n5')"
  t paste-buffer -p -d -b kv-paste -t kv
  expect "резистора : 45 " "fg: the paste"
  keys Escape
  expect_gone "Падение напряжения" "fg: Esc closes the window"
  keys Escape
  poll modes_are "0 0 0 0" || fail "fg: the program has not ended: $(modes)"
  run_in_shell "echo \"exit-status-\$?\""
  expect_back 0 "after Ctrl+Z and fg"
}

check_fifo() {
  # A FIFO named transfor.txt: the window copy says what is wrong and the program goes on.
  rm -f "$WORK/transfor.txt"
  mkfifo "$WORK/transfor.txt" || fail "no FIFO"
  run_kolventa
  keys M-р
  expect "Закон Ома и мощность" "drop-down"
  typed "р"
  expect "В файл" "the transformer window"
  typed "220"
  keys Enter
  typed "12"
  keys Enter
  typed "1"
  keys Enter
  col=$(pane | sed -n 19p | sed 's/В файл.*//' | wc -m)
  mouse press 18 "$col"
  mouse release 18 "$col"
  expect "Критическая ошибка устройства печати!" "the copy to a FIFO"
  expect "transfor.txt не является обычным файлом" "the copy to a FIFO: the reason"
  keys Enter
  expect_gone "Критическая ошибка" "the message closed"
  expect "В файл" "the transformer window after the message"
  keys C-F4
  expect_gone "В файл" "Ctrl+F4 closes the transformer window"
  keys Escape
  expect_back 0 "after the FIFO"
  rm -f "$WORK/transfor.txt"
}

check_colours_and_exit() {
  # TERM=xterm: the main window's dark grey is dark grey (colour 8, the 16-colour codes).
  start_session xterm
  run_kolventa
  t capture-pane -p -e -t kv | head -n 1 | grep -q "$(printf '\033')\[100m" || fail "TERM=xterm: no dark grey"
  keys Escape
  expect_back 0 "TERM=xterm"
  # TERM=vt100 has no alternate screen: the program's picture is cleared on exit.
  start_session vt100
  run_kolventa
  keys Escape
  expect "^exit-status-0" "TERM=vt100: exit status"
  lacks "Колвента" || fail "TERM=vt100: the screen is left as it was"
  poll line_is 25 "^\\$" || fail "TERM=vt100: the prompt is not on the last line"
  expect_back 0 "TERM=vt100"
}

# Not in a terminal: a message and status 1.
TERM_UNDER_TEST=none
"$KOLVENTA" </dev/null >"$WORK/out" 2>"$WORK/err"
[ $? -eq 1 ] || fail "without a terminal: exit status not 1"
grep -q "runs only in a terminal" "$WORK/err" || fail "without a terminal: no message"
LC_ALL=ru_RU.UTF-8 "$KOLVENTA" </dev/null >"$WORK/out" 2>"$WORK/err"
[ $? -eq 1 ] || fail "without a terminal, in Russian: exit status not 1"
grep -q "только в терминале" "$WORK/err" || fail "without a terminal: no message in Russian"

start_session xterm-256color
check_keys
check_mouse
check_sizes
check_hand_over
check_signals
check_refusals
check_fifo

for term in xterm-256color tmux-256color screen-256color linux; do
  start_session $term
  [ $term = xterm-256color ] || check_keys
  check_input
  check_suspend
done
for term in tmux-256color linux; do
  start_session $term
  check_mouse
done

check_colours_and_exit

echo "terminal e2e: all checks passed"
