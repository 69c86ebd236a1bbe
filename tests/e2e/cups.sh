#!/bin/sh
# Printing through a real CUPS scheduler: a private cupsd on a free loopback port, with a queue whose device
# is a PDF file (cups-filters' generic PDF printer). The report must come out as the same page as its text
# printed with lp, the picture as a page with its lines and texts; with the scheduler stopped, printing
# says so and the program goes on. Usage: sh cups.sh <kolventa> <kolventa-replay>
set -u
LC_ALL=C.UTF-8
export LC_ALL
replay=$2
case $replay in /*) ;; *) replay=$(pwd)/$replay ;; esac

work=$(mktemp -d /tmp/kolventa-cups-XXXXXX) || exit 1
pid=""
stop_scheduler() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
  fi
}
cleanup() {
  stop_scheduler
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
fail() {
  echo "FAIL: $*" >&2
  if [ -f "$work/log/error_log" ]; then
    echo "--- cupsd's error_log:" >&2
    tail -n 40 "$work/log/error_log" >&2
  fi
  exit 1
}

cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
[ -x "$cupsd" ] || fail "cupsd is not installed (package cups)"
ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
[ -f "$ppd" ] || fail "$ppd is missing (package cups-filters)"
command -v pdftoppm >/dev/null || fail "pdftoppm is not installed (package poppler-utils)"

# The filters run as lp: the directories must be open to it.
chmod 755 "$work"
mkdir -p "$work/conf" "$work/spool/tmp" "$work/cache" "$work/state" "$work/log" "$work/out" "$work/home" \
  "$work/keys"
if [ "$(id -u)" -eq 0 ]; then user=lp group=lp; else user=$(id -un) group=$(id -gn); fi
cat >"$work/conf/cups-files.conf" <<CONF
ServerRoot $work/conf
RequestRoot $work/spool
CacheDir $work/cache
StateDir $work/state
TempDir $work/spool/tmp
ServerKeychain $work/keys
Printcap $work/printcap
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
User $user
Group $group
FileDevice Yes
CONF

# Everything from this machine is allowed: the queue is added without a password.
write_config() {
  cat >"$work/conf/cupsd.conf" <<CONF
Listen 127.0.0.1:$1
LogLevel info
FatalErrors config listen
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
CONF
}

# Polls a command for up to 120 s (filters of a sanitizer-loaded machine can be slow).
poll() {
  i=0
  while [ $i -lt 1200 ]; do
    "$@" && return 0
    sleep 0.1
    i=$((i + 1))
  done
  return 1
}
alive() { kill -0 "$pid" 2>/dev/null; }
# Listening, or gone: cupsd logs the one or ends for the other.
settled() { ! alive || grep -q "Listening to 127.0.0.1:$port" "$work/log/error_log" 2>/dev/null; }

# A free port: another process on the one tried makes cupsd end at once, then the next is tried.
port=""
tries=0
while [ -z "$port" ] && [ $tries -lt 20 ]; do
  tries=$((tries + 1))
  port=$((20000 + $(od -An -N2 -tu2 /dev/urandom) % 40000))
  rm -f "$work/log/error_log"
  write_config "$port"
  "$cupsd" -f -c "$work/conf/cupsd.conf" -s "$work/conf/cups-files.conf" </dev/null >"$work/log/stdout" 2>&1 &
  pid=$!
  poll settled || fail "cupsd did not start listening"
  if ! alive; then
    wait "$pid" 2>/dev/null
    pid=""
    port=""
  fi
done
[ -n "$port" ] || fail "no free port for cupsd"

HOME=$work/home
CUPS_SERVER=127.0.0.1:$port
export HOME CUPS_SERVER
unset LPDEST PRINTER KOLVENTA_PRINTER
poll lpstat -r >/dev/null 2>&1 || fail "the scheduler does not answer"
lpadmin -p q -E -v "file://$work/out/job.pdf" -P "$ppd" 2>"$work/lpadmin.err" ||
  fail "lpadmin: $(cat "$work/lpadmin.err")"

done_jobs=0
all_done() { [ "$(lpstat -W completed -o q 2>/dev/null | wc -l)" -ge "$done_jobs" ]; }
# Waits for the next job to be printed and keeps its PDF as $1.
printed_as() {
  done_jobs=$((done_jobs + 1))
  poll all_done || fail "job $done_jobs was not printed: $(lpstat -o q -l)"
  [ -s "$work/out/job.pdf" ] || fail "job $done_jobs left no PDF"
  mv "$work/out/job.pdf" "$1"
}
page() { pdftoppm -r 50 -gray -f 1 -l 1 "$1" "$2" && mv "$2"-*1.pgm "$2.pgm"; }

# The transformer report, to the destination CUPS chooses: PRINTER names the queue.
report_keys='<A-Р> "р" "220" <Enter> "12" <Enter> "1" <Enter> <Click 18 47>'
PRINTER=q KOLVENTA_PRINTER= "$replay" >"$work/report.out" <<KEYS || fail "replay of the report: status $?"
$report_keys
KEYS
tail -n 1 "$work/report.out" | grep -q '"messages":\[\]' || fail "a message on success: $(tail -n 1 "$work/report.out")"
printed_as "$work/report.pdf"

# The same report as UTF-8 text through lp: its lines from a directory printer, code page 866 to UTF-8,
# the screen's "²" and "±" for the code page's 0xFD and 0xF1.
mkdir "$work/text"
KOLVENTA_PRINTER=$work/text "$replay" >/dev/null <<KEYS || fail "replay to a directory"
$report_keys
KEYS
iconv -f CP866 -t UTF-8 "$work/text/report-0001.txt" | tr -d '\r' | sed 's/¤/²/g; s/ё/±/g' >"$work/report.txt" ||
  fail "the report file cannot be converted"
grep -q 'А/мм²' "$work/report.txt" || fail "the report text lacks its units"
lp -d q "$work/report.txt" >/dev/null || fail "lp refused the text"
printed_as "$work/lp.pdf"
page "$work/report.pdf" "$work/report" || fail "pdftoppm cannot read the report's PDF"
page "$work/lp.pdf" "$work/lp" || fail "pdftoppm cannot read lp's PDF"
cmp -s "$work/report.pgm" "$work/lp.pgm" || fail "the report's page differs from the page of its text"

# A picture: the simple phase shifters, printed, then a key back to the window.
PRINTER=q KOLVENTA_PRINTER= "$replay" >"$work/picture.out" <<'KEYS' || fail "replay of the picture: status $?"
<A-Ч> "р" "1000" <Enter> "1000" <Enter> ".1" <Tab> <Tab> <Tab> <Enter> "x"
KEYS
tail -n 1 "$work/picture.out" | grep -q '"messages":\[\]' || fail "a message on success: $(tail -n 1 "$work/picture.out")"
printed_as "$work/picture.pdf"
page "$work/picture.pdf" "$work/picture" || fail "pdftoppm cannot read the picture's PDF"
# The page's dark pixels: the lines and texts, on a page mostly white.
set -- $(head -c 20 "$work/picture.pgm" | tr '\n' ' ')
[ "$1" = P5 ] || fail "pdftoppm gave no grey page"
pixels=$(($2 * $3))
dark=$(tail -c "$pixels" "$work/picture.pgm" | od -An -v -tu1 | tr -s ' ' '\n' | awk '$1 != "" && $1 < 128 { n++ } END { print n + 0 }')
[ "$dark" -gt 300 ] || fail "the picture's page has $dark dark pixels"
[ "$dark" -lt $((pixels / 5)) ] || fail "the picture's page is mostly dark ($dark of $pixels)"

# Failures the scheduler gives: an unknown queue, no default destination, a queue that refuses jobs. Each is
# told in one message box, with CUPS's reason, and nothing is printed.
told() {
  state=$(tail -n 1 "$work/failed.out")
  printf '%s\n' "$state" | grep -q "\"messages\":\[{\"title\":\"Ошибка!\",\"text\":\"$1" ||
    fail "$2: $state"
  printf '%s\n' "$state" | grep -q '"running":true' || fail "$2: the program ended"
}
KOLVENTA_PRINTER=nosuch "$replay" >"$work/failed.out" <<KEYS || fail "replay to an unknown queue: status $?"
$report_keys
KEYS
told 'Принтер «nosuch» не найден: The printer or class does not exist.' "an unknown queue"
KOLVENTA_PRINTER= "$replay" >"$work/failed.out" <<KEYS || fail "replay without a default: status $?"
$report_keys
KEYS
told 'Принтер не найден: No default destination.' "no default destination"
cupsreject q || fail "cupsreject"
PRINTER=q KOLVENTA_PRINTER= "$replay" >"$work/failed.out" <<KEYS || fail "replay to a refusing queue: status $?"
$report_keys
KEYS
# CUPS's own reason, from the create-job request itself (a job number of 0 is its refusal).
told 'Принтер «q» не принял задание: Destination \\"q\\" is not accepting jobs.' "a queue that refuses jobs"
[ "$(lpstat -W not-completed -o q | wc -l)" -eq 0 ] || fail "a job is left in the queue"
[ "$(lpstat -W completed -o q | wc -l)" -eq "$done_jobs" ] || fail "a refused job was printed"

# The scheduler stopped: the port is closed, printing tells it and the program goes on.
stop_scheduler
PRINTER=q KOLVENTA_PRINTER= "$replay" >"$work/closed.out" <<KEYS || fail "replay without a scheduler: status $?"
$report_keys <State>
KEYS
state=$(tail -n 1 "$work/closed.out")
printf "%s\n" "$state" | grep -q "\"title\":\"Ошибка!\",\"text\":\"Принтер не найден: система печати CUPS (127.0.0.1:$port) не запущена.\"" ||
  fail "no message without a scheduler: $state"
printf "%s\n" "$state" | grep -q "$port" || fail "the message does not name the scheduler: $state"
printf "%s\n" "$state" | grep -q '"running":true' || fail "the program ended"
printf "%s\n" "$state" | grep -q '"form":"R_m_s_t"' || fail "the transformer window is gone"
echo "printing through CUPS: ok"
