#!/bin/sh
# A circuit picture in pixels: kolventa in Debian's xterm started as a VT340 (sixel graphics) on a
# virtual X server of its own. The program finds the sixels by the device attributes answer; the
# screenshot shows the picture's long thin lines, which text cannot make; a key brings back the
# windows exactly as they were. Then at several font sizes and terminal sizes the screenshot's
# picture area is compared with the picture's own PNG: its long lines, no wrap to the left edge, a
# close likeness, and a text read back as the font's letters.
# Usage: sh picture_xterm.sh <kolventa> [<kolventa-replay>]
set -u
fail() {
  echo "FAIL [picture in xterm]: $1" >&2
  exit 1
}
[ $# -ge 1 ] || fail "usage: sh picture_xterm.sh <kolventa> [<kolventa-replay>]"
KOLVENTA=$1
case $KOLVENTA in /*) ;; *) KOLVENTA=$(pwd)/$KOLVENTA ;; esac
REPLAY=${2:-$(dirname "$KOLVENTA")/kolventa-replay}
case $REPLAY in /*) ;; *) REPLAY=$(pwd)/$REPLAY ;; esac
LINES_TOOL=$(dirname "$KOLVENTA")/kolventa-png-lines
LIKENESS_TOOL=$(dirname "$KOLVENTA")/kolventa-picture-likeness
for program in "$KOLVENTA" "$REPLAY" "$LINES_TOOL" "$LIKENESS_TOOL"; do
  [ -x "$program" ] || fail "no executable $program"
done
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
Xvfb -displayfd 3 -screen 0 2048x1280x24 -nolisten tcp -noreset 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB=$!
has_display() { [ -s "$WORK/display" ]; }
poll has_display || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
DISPLAY=:$(head -n 1 "$WORK/display")
export DISPLAY

cd "$WORK" || fail "no work directory"
# The picture's own PNG, from the replay tool.
printf '%s\n' '<A-Ч> "р" "1000" <Enter> "1000" <Enter> ".159" <Tab> <Tab> <Enter> <Picture phase_shifters.png>' |
  "$REPLAY" >/dev/null 2>"$WORK/replay.log" || fail "no reference picture: $(cat "$WORK/replay.log")"
printf '%s\n' '<A-Ч> "г" "10000" <Enter> "10000" <Tab> <Tab> <Tab> <Enter> <Picture oscillators.png>' |
  "$REPLAY" >/dev/null 2>"$WORK/replay.log" || fail "no reference picture: $(cat "$WORK/replay.log")"

shot() { import -window "$WINDOW" "$WORK/$1.png" 2>/dev/null; }
# lines=N dark=P of a screenshot: N thin lines on black of 3 cells at least.
measure() { shot "$1" && "$LINES_TOOL" "$WORK/$1.png" 30; }
windows_drawn() { measure windows | grep -q 'lines=0 dark=[0-5]$'; }
picture_shown() { measure picture | grep -q 'lines=[1-9]'; }
steady() {
  shot a && sleep 0.2 && shot b && [ "$(compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1)" = 0 ]
}
find_window() { WINDOW=$(xdotool search --class xterm 2>/dev/null | head -n 1) && [ -n "$WINDOW" ]; }

# start_xterm SIZE COLSxROWS [WxH]: kolventa in a fresh xterm with DejaVu Sans Mono of that size and
# no border, so that the window is whole cells, drawing sixel images up to W x H pixels (xterm's own
# limit, 1000x1000, unless given).
start_xterm() {
  # Alt sends Esc first, as the program expects of a terminal.
  env LC_ALL=C.UTF-8 xterm -ti vt340 -geometry "$2+0+0" -b 0 -fa 'DejaVu Sans Mono' -fs "$1" \
    -xrm 'XTerm*metaSendsEscape: true' -xrm "XTerm*maxGraphicSize: ${3:-1000x1000}" \
    -e env TERM=xterm "$KOLVENTA" 2>"$WORK/xterm.log" &
  XTERM=$!
  poll find_window || fail "no xterm window: $(cat "$WORK/xterm.log")"
  # The keys go where the pointer is (there is no window manager).
  xdotool mousemove 100 100
  poll windows_drawn || fail "the main window is not drawn at size $1, $2 ($(measure windows))"
}

stop_xterm() {
  kill "$XTERM" 2>/dev/null
  wait "$XTERM" 2>/dev/null
  XTERM=
  gone() { ! xdotool search --class xterm >/dev/null 2>&1; }
  poll gone || fail "xterm does not end"
}

# Alt+Ч (the key X) opens Четырехполюсники, Р (the key H) the phase shifters; the values; the focus
# onto "Показать схему".
phase_shifters() {
  xdotool key alt+x
  sleep 0.3
  xdotool key h
  sleep 0.3
  xdotool type 1000
  xdotool key Return
  xdotool type 1000
  xdotool key Return
  xdotool type .159
  xdotool key Tab Tab
}

# Г (the key U) opens the phase-shift oscillators; R and C; the focus onto "Посмотреть схему".
oscillators() {
  xdotool key alt+x
  sleep 0.3
  xdotool key u
  sleep 0.3
  xdotool type 10000
  xdotool key Return
  xdotool type 10000
  xdotool key Tab Tab Tab
}

start_xterm 10 80x25
phase_shifters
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
stop_xterm

# Font sizes giving cells of about 9x19, 7x14, 10x20 and 12x24 pixels, at 80x25 and 120x40; at 80x31
# with 12x24 cells the picture is 960x720, one and a half times the screen. The text is read back
# where the picture is 0.95 and 1.5 times the screen. Each run: font size, terminal size, the least
# likeness, the picture, the text read back (- none), the largest sixel image xterm draws. At 120x40
# with 10x20 and 12x24 cells the picture is larger than xterm's own limit of 1000x1000: it keeps
# within it, and shows whole where the limit is raised. The texts are the font at a whole scale (the
# nearest to the picture's where they have room, a smaller face or scale where they would crowd), so
# where that scale is far from the picture's own (0.7 times the screen: the font itself, and 1.5 to
# 1.65 times: twice the font, or the font itself where rows crowd) the likeness is 0.62 to 0.72, and
# 0.6 is asked for. The text read back has room: the 8x16 font at the nearest whole scale.
for run in "11 80x25 0.7 phase_shifters Rf 1000x1000" "8 80x25 0.7 phase_shifters - 1000x1000" \
  "12 80x25 0.7 phase_shifters - 1000x1000" "14 80x25 0.7 phase_shifters - 1000x1000" \
  "11 120x40 0.6 phase_shifters - 1000x1000" "8 120x40 0.7 phase_shifters - 1000x1000" \
  "12 120x40 0.6 phase_shifters - 1000x1000" "14 120x40 0.6 phase_shifters - 1000x1000" \
  "12 120x40 0.6 phase_shifters - 2560x1920" "14 120x40 0.7 phase_shifters - 2560x1920" \
  "14 80x31 0.6 phase_shifters Rf 1000x1000" "11 80x25 0.7 oscillators - 1000x1000" \
  "8 80x25 0.6 oscillators - 1000x1000" "14 80x25 0.7 oscillators - 1000x1000" \
  "11 120x40 0.6 oscillators - 1000x1000" "14 120x40 0.7 oscillators - 2560x1920"; do
  set -- $run
  start_xterm "$1" "$2" "$6"
  $4
  xdotool key Return
  cols=${2%x*}
  rows=${2#*x}
  least=$3
  reference=$WORK/$4.png
  most=$6
  like() {
    shot picture || return 1
    if [ "$1" = Rf ]; then
      likeness=$("$LIKENESS_TOOL" --most "$most" "$WORK/picture.png" "$reference" "$cols" "$rows" "$least" 7 27 \
        "Rf= 1000 Ом")
    else
      likeness=$("$LIKENESS_TOOL" --most "$most" "$WORK/picture.png" "$reference" "$cols" "$rows" "$least")
    fi
  }
  poll like "$5" || fail "the $4 picture at size $1, $2 (sixels up to $6) is not the picture: $likeness"
  echo "$4 at size $1, $2, sixels up to $6: $likeness"
  stop_xterm
done

# The window grows while a picture shows: the largest image xterm draws (no larger than its window)
# is asked again, and the picture fills the larger window.
start_xterm 12 80x25 2560x1920
phase_shifters
xdotool key Return
poll picture_shown || fail "no picture in pixels ($(measure picture))"
xdotool windowsize "$WINDOW" 1200 800
cols=120
rows=40
least=0.6
reference=$WORK/phase_shifters.png
most=2560x1920
poll like - || fail "the picture does not fill the window grown to 120x40: $likeness"
echo "phase_shifters after the window grew to 120x40: $likeness"
stop_xterm
echo "picture in xterm: ok"
