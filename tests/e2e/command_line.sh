#!/bin/sh
# --help and --version of both programs, as run from a shell: the answer on standard output in the
# locale's language, nothing sent to the terminal beyond it and its modes left alone (also on a real
# terminal, through script(1)); any other argument of kolventa is a usage error with status 2.
# Usage: sh command_line.sh <kolventa> <kolventa-replay>
set -u
kolventa=$1
replay=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
unset LC_ALL LC_MESSAGES LANG

# program, environment assignment, argument, status, text the standard output starts with
while read -r program env arg status first; do
  case $program in kolventa) bin=$kolventa ;; *) bin=$replay ;; esac
  env $env "$bin" "$arg" > "$tmp/out" 2> "$tmp/err" < /dev/null
  got=$?
  [ "$got" -eq "$status" ] || fail "$program $arg ($env): status $got, not $status"
  head -c ${#first} "$tmp/out" | grep -qxF -- "$first" || fail "$program $arg ($env): $(head -n 1 "$tmp/out")"
  [ ! -s "$tmp/err" ] || fail "$program $arg ($env) wrote to standard error: $(cat "$tmp/err")"
done <<'CASES'
kolventa LANG=ru_RU.UTF-8 --help 0 Использование:
kolventa LC_MESSAGES=ru_RU.UTF-8 --help 0 Использование:
kolventa LANG=en_GB.UTF-8 --help 0 Usage:
kolventa LC_ALL=C --help 0 Usage:
kolventa LANG=C --version 0 kolventa
replay LANG=ru_RU.UTF-8 --help 0 Использование:
replay LANG=C.UTF-8 --help 0 Usage:
replay LANG=C --version 0 kolventa-replay
CASES

# Usage errors: nothing on standard output, the usage on standard error.
for arg in --bogus -h file.txt; do
  LANG=C.UTF-8 "$kolventa" "$arg" > "$tmp/out" 2> "$tmp/err" < /dev/null
  status=$?
  [ "$status" -eq 2 ] || fail "kolventa $arg: status $status, not 2"
  [ ! -s "$tmp/out" ] || fail "kolventa $arg wrote to standard output"
  grep -q "^Usage: kolventa \[--help | --version\]$" "$tmp/err" || fail "kolventa $arg: no usage: $(cat "$tmp/err")"
done

# An answer that cannot be written (a full disk) is a failure, told on standard error.
if [ -w /dev/full ]; then
  for bin in "$kolventa" "$replay"; do
    for arg in --help --version; do
      LANG=C.UTF-8 "$bin" "$arg" > /dev/full 2> "$tmp/err" < /dev/null
      status=$?
      [ "$status" -ne 0 ] || fail "$(basename "$bin") $arg into /dev/full: status 0"
      [ -s "$tmp/err" ] || fail "$(basename "$bin") $arg into /dev/full: nothing said"
    done
  done
fi

# Both programs print the same version, which the package is built with too.
"$kolventa" --version > "$tmp/v1" && "$replay" --version > "$tmp/v2" || fail "--version failed"
[ "$(cut -d' ' -f2 "$tmp/v1")" = "$(cut -d' ' -f2 "$tmp/v2")" ] || fail "the versions differ"

# On a terminal: the modes before and after are the same and nothing but the text is written (no
# escape sequence of a full-screen start).
command -v script > /dev/null 2>&1 || { echo "command line: ok (script(1) missing: no terminal check)"; exit 0; }
for arg in --help --version --bogus; do
  LANG=C.UTF-8 script -qec "stty -g; \"$kolventa\" $arg; stty -g" /dev/null < /dev/null > "$tmp/tty" 2>&1
  tr -d '\r' < "$tmp/tty" > "$tmp/lines"
  [ "$(head -n 1 "$tmp/lines")" = "$(tail -n 1 "$tmp/lines")" ] || fail "kolventa $arg changed the terminal's modes"
  if LC_ALL=C grep -q "$(printf '\033')" "$tmp/tty"; then fail "kolventa $arg wrote an escape sequence"; fi
done
grep -q "^Try 'kolventa --help'" "$tmp/lines" || fail "no usage error on the terminal: $(cat "$tmp/lines")"
echo "command line: ok"
