#!/bin/sh
# A circuit picture in pixels: kolventa in Debian's xterm started as a VT340 (sixel graphics) on a
# virtual X server of its own. The program finds the sixels by the device attributes answer; the
# screenshot shows the picture's long thin lines, which text cannot make; a key brings back the
# windows exactly as they were.
# Usage: sh picture_xterm.sh <kolventa> [<kolventa-replay>]
set -u
fail() {
  echo "FAIL [picture in xterm]: $1" >&2
  exit 1
}
[ $# -ge 1 ] || fail "usage: sh picture_xterm.sh <kolventa> [<kolventa-replay>]"
KOLVENTA=$1
case $KOLVENTA in /*) ;; *) KOLVENTA=$(pwd)/$KOLVENTA ;; esac
LINES_TOOL=$(dirname "$KOLVENTA")/kolventa-png-lines
[ -x "$KOLVENTA" ] || fail "no executable $KOLVENTA"
[ -x "$LINES_TOOL" ] || fail "no executable $LINES_TOOL"
for tool in Xvfb xterm xdotool import compare; do
  command -v $tool >/dev/null 2>&1 || fail "$tool is not installed (scripts/install-deps installs it)"
done

WORK=$(mktemp -d) || fail "no temporary directory"
XVFB=
XTERM=
cleanup() {
  [ -n "$XTERM" ] && kill "$XTERM" 2>/dev/null
  [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# Runs a command until it succeeds, for up to 30 s (a loaded machine runs the sanitizer build slowly).
poll() {
  i=0
  while [ $i -lt 300 ]; do
    "$@" && return 0
    sleep 0.1
    i=$((i + 1))
  done
  return 1
}

# A display number nobody else uses, chosen by the server itself.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB=$!
has_display() { [ -s "$WORK/display" ]; }
poll has_display || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
DISPLAY=:$(head -n 1 "$WORK/display")
export DISPLAY

cd "$WORK" || fail "no work directory"
# Alt sends Esc first, as the program expects of a terminal.
env LC_ALL=C.UTF-8 xterm -ti vt340 -geometry 80x25+0+0 -fa 'DejaVu Sans Mono' -fs 10 \
  -xrm 'XTerm*metaSendsEscape: true' -e env TERM=xterm "$KOLVENTA" 2>"$WORK/xterm.log" &
XTERM=$!
find_window() { WINDOW=$(xdotool search --class xterm 2>/dev/null | head -n 1) && [ -n "$WINDOW" ]; }
poll find_window || fail "no xterm window: $(cat "$WORK/xterm.log")"
# The keys go where the pointer is (there is no window manager).
xdotool mousemove 100 100

shot() { import -window "$WINDOW" "$WORK/$1.png" 2>/dev/null; }
# lines=N dark=P of a screenshot: N thin lines on black of 3 cells at least.
measure() { shot "$1" && "$LINES_TOOL" "$WORK/$1.png" 30; }
windows_drawn() { measure windows | grep -q 'lines=0 dark=[0-5]$'; }
picture_shown() { measure picture | grep -q 'lines=[1-9]'; }
steady() {
  shot a && sleep 0.2 && shot b && [ "$(compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1)" = 0 ]
}

poll windows_drawn || fail "the main window is not drawn ($(measure windows))"
# Alt+Ч (the key X) opens Четырехполюсники, Р (the key H) the phase shifters; the values; the focus
# onto "Показать схему".
xdotool key alt+x
sleep 0.3
xdotool key h
sleep 0.3
xdotool type 1000
xdotool key Return
xdotool type 1000
xdotool key Return
xdotool type .1
xdotool key Tab Tab
poll steady || fail "the screen does not settle"
cp "$WORK/b.png" "$WORK/before.png"

xdotool key Return
poll picture_shown || fail "no picture in pixels ($(measure picture))"
# The picture stays until a key.
sleep 0.3
picture_shown || fail "the picture went away by itself"

xdotool key x
restored() { steady && [ "$(compare -metric AE "$WORK/before.png" "$WORK/b.png" null: 2>&1)" = 0 ]; }
poll restored || fail "the windows are not back as they were ($(compare -metric AE "$WORK/before.png" \
  "$WORK/b.png" null: 2>&1) pixels differ)"
echo "picture in xterm: ok"
