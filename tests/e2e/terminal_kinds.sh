#!/bin/sh
# kolventa on the terminals a new user comes with: xterm's Alt modes turned on while the program runs
# and put back at the end, on Ctrl+Z and on the hand-over; a terminal that sends Alt as the eighth bit;
# a monochrome terminal (TERM=vt100); locales of eight-bit character sets (KOI8-R, ISO-8859-5), made
# with localedef in a temporary folder. What the program writes is read from script(1)'s log.
# Usage: sh terminal_kinds.sh <kolventa> [<kolventa-replay>]
set -u
LC_ALL=C.UTF-8
export LC_ALL
E2E_NAME="terminal kinds"
E2E_USAGE="sh terminal_kinds.sh <kolventa> [<kolventa-replay>]"
E2E_SOCKET=kolventa-kinds
. "$(dirname "$0")/lib/pane.sh"
command -v script >/dev/null 2>&1 || fail "script(1) is not installed (bsdutils)"
printf 'set -g status off\n' >"$WORK/tmux.conf"

ESC=$(printf '\033')
LOG=$WORK/log
# The number of times the log holds a string.
count() { grep -aoF -- "$1" "$LOG" | wc -l; }
count_is() { [ "$(count "$1")" -eq "$2" ]; }
# The log as text of the character set $1.
log_in() { iconv -f "$1" -t UTF-8 "$LOG" 2>/dev/null; }
log_has() { log_in "$1" | grep -aqF -- "$2"; }
expect_gone() { poll lacks "$1" || fail "$2: \"$1\" still shown"; }

# Starts a shell in a pane of the given terminal type and locale.
start_session() {
  TERM_UNDER_TEST=$1
  new_pane "env TERM=$1 LOCPATH='$WORK/locales' LC_ALL=$2 PS1='$ ' /bin/sh"
  t set -g window-size manual >/dev/null
  expect '^\$' "shell prompt"
}
# The program under script(1), which logs every byte it writes; the shell says when it has ended.
run_logged() {
  rm -f "$LOG"
  run_in_shell "script -qfc '$KOLVENTA' '$LOG'; echo \"exit-status-\$?\""
}

# xterm: "meta sends escape" and "alt sends escape", the user's setting saved first and put back.
ALT_ON="$ESC[?1036s$ESC[?1039s$ESC[?1036h$ESC[?1039h"
ALT_OFF="$ESC[?1036l$ESC[?1039l$ESC[?1036r$ESC[?1039r"
start_session xterm-256color C.UTF-8
run_logged
poll count_is "$ALT_ON" 1 || fail "the Alt modes are not turned on at start"
count_is "$ALT_OFF" 0 || fail "the Alt modes are put back while the program runs"
expect "Колвента (страница 1)" "main window"
# Ctrl+Z: no shell with job control runs the program inside script(1), so it is not stopped (its
# process group is orphaned) and goes on at once, as it does after fg.
keys C-z
poll count_is "$ALT_OFF" 1 || fail "Ctrl+Z does not put the Alt modes back"
poll count_is "$ALT_ON" 2 || fail "going on after Ctrl+Z does not turn the Alt modes on again"
log_in UTF-8 | tr -d '\r\n' | sed -e "s/$ESC\[?1036s$ESC\[?1039s$ESC\[?1036h$ESC\[?1039h/ALT-ON/g" \
  -e "s/$ESC\[?1036l$ESC\[?1039l$ESC\[?1036r$ESC\[?1039r/ALT-OFF/g" | grep -ao "ALT-O[NF]*" | tr '\n' ' ' |
  grep -qx "ALT-ON ALT-OFF ALT-ON " || fail "Ctrl+Z: the modes are not off, then on again"
# Alt+h sent as its eighth bit alone (0xE8 is no UTF-8 character then): the menu "Радиоэлементы"
# (h is Р in the Russian layout).
t send-keys -t kv -H e8
expect "Закон Ома и мощность" "an eight-bit Alt+h"
keys Escape
expect_gone "Закон Ома и мощность" "Esc closes the drop-down"
# The hand-over puts them back before the companion runs.
printf '#!/bin/sh\necho HANDED-OVER\n' >"$WORK/kolvent2.exe"
chmod 755 "$WORK/kolvent2.exe"
keys 'M->'
expect "^exit-status-0" "the hand-over"
count_is "$ALT_OFF" 2 || fail "the hand-over does not put the Alt modes back"
log_in UTF-8 | tr -d '\r\n' | sed "s/$ESC\[?1036l$ESC\[?1039l$ESC\[?1036r$ESC\[?1039r/ALT-OFF/g" |
  grep -aq "ALT-OFF.*HANDED-OVER" || fail "the companion ran before the Alt modes were put back"
# Ended by Esc on the main window.
run_logged
expect "Колвента (страница 1)" "main window again"
keys Escape
expect "^exit-status-0" "Esc on the main window"
count_is "$ALT_OFF" 1 || fail "the end does not put the Alt modes back"

# A monochrome terminal: the access letters underlined, the input fields and the focused field in
# reverse, the active window's title bold.
start_session vt100 C.UTF-8
run_in_shell "'$KOLVENTA'; echo \"exit-status-\$?\""
expect "Колвента (страница 1)" "main window on vt100"
keys M-р
expect "Закон Ома и мощность" "the menu on vt100"
typed "з"
expect "Падение напряжения U на резисторе" "the Ohm's law window on vt100"
keys Enter
attributed() { t capture-pane -p -e -t kv | grep -n -e "$1" | head -n 1; }
attributed "$ESC\[4mР$ESC\[0m" | grep -q "^2:" || fail "vt100: the access letter of \"Радиоэлементы\" is not underlined"
attributed "$ESC\[1m[╔═]*$ESC\[7m Закон Ома и мощность " | grep -q . ||
  fail "vt100: the active window's title is not bold: $(attributed 'Закон Ома и мощность')"
attributed "резистора : $ESC\[1;7m  " | grep -q . || fail "vt100: the focused field is not in reverse"
attributed "резисторе : $ESC\[7m  " | grep -q . || fail "vt100: an input field is not in reverse"
keys Escape
expect_gone "Падение напряжения" "vt100: Esc closes the window"
keys Escape
expect "^exit-status-0" "vt100: the end"

# Eight-bit locales, made here: the screen, the typed letters and --help in the locale's set.
mkdir -p "$WORK/locales"
localedef -i ru_RU -f KOI8-R "$WORK/locales/ru_RU.KOI8-R" >/dev/null 2>&1
localedef -i ru_RU -f ISO-8859-5 "$WORK/locales/ru_RU.ISO-8859-5" >/dev/null 2>&1
[ -d "$WORK/locales/ru_RU.KOI8-R" ] && [ -d "$WORK/locales/ru_RU.ISO-8859-5" ] ||
  fail "localedef cannot make the locales (package locales)"
LOCPATH=$WORK/locales LC_ALL=ru_RU.KOI8-R "$KOLVENTA" --help >"$WORK/help" || fail "--help under KOI8-R"
iconv -f KOI8-R -t UTF-8 "$WORK/help" | grep -q "^Использование: kolventa" || fail "--help is not in KOI8-R"
LOCPATH=$WORK/locales LC_ALL=ru_RU.KOI8-R "$KOLVENTA" </dev/null 2>"$WORK/err" >/dev/null
iconv -f KOI8-R -t UTF-8 "$WORK/err" | grep -q "^kolventa: программа работает только в терминале" ||
  fail "the message without a terminal is not in KOI8-R: $(cat "$WORK/err")"

start_session xterm-256color ru_RU.KOI8-R
TERM_UNDER_TEST="KOI8-R"
run_in_shell "TERM=dumb '$KOLVENTA' 2>err; echo \"exit-status-\$?\""
expect "^exit-status-1" "KOI8-R: TERM=dumb refused"
iconv -f KOI8-R -t UTF-8 "$WORK/err" | grep -q "^kolventa: Терминал \"dumb\" не поддерживается" ||
  fail "the refused TERM=dumb is not in KOI8-R: $(cat "$WORK/err")"
run_in_shell "clear"
expect_gone "exit-status" "clear"
run_logged
poll log_has KOI8-R "Колвента (страница 1)" || fail "the main window is not written in KOI8-R"
# ESC and KOI8-R "р" (0xD2): Alt+Р; then "з" (0xDA) chooses the Ohm's law window.
t send-keys -t kv -H 1b d2
poll log_has KOI8-R "акон Ома и мощность" || fail "KOI8-R: Alt+Р does not open the menu"
t send-keys -t kv -H da
poll log_has KOI8-R "Падение напряжения U на резисторе" || fail "KOI8-R: the typed з does not choose"
log_has KOI8-R "╔═" || fail "KOI8-R: its own box characters are not used"
[ "$(LC_ALL=C grep -ac "$(printf '\342')" "$LOG")" -eq 0 ] || fail "KOI8-R: UTF-8 written"
# Into the field of R, out of the window, out of the program.
keys Enter
keys Escape
expect_gone "U,I" "KOI8-R: Esc closes the window"  # its ASCII option captions, readable in the pane
keys Escape
expect "^exit-status-0" "KOI8-R: the end"

# ISO-8859-5 has no box characters: the terminal's line-drawing set draws them.
start_session xterm-256color ru_RU.ISO-8859-5
TERM_UNDER_TEST="ISO-8859-5"
run_logged
poll log_has ISO-8859-5 "Колвента (страница 1)" || fail "the main window is not written in ISO-8859-5"
log_has ISO-8859-5 "$ESC(0lqqq" || fail "ISO-8859-5: the frame is not drawn with line-drawing characters"
keys Escape
expect "^exit-status-0" "ISO-8859-5: the end"
log_in ISO-8859-5 | tail -c 200 | grep -aqF "$ESC(B" || fail "ISO-8859-5: the line-drawing set is not left at the end"

echo "terminal kinds: all checks passed"
