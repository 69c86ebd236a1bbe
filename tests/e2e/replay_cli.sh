#!/bin/sh
# The replay tool as a command: a script from a file or standard input, the final state as the last
# line, and exit status 2 with the token and its line named for an unknown token.
set -u
replay="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

printf '# Ohm'"'"'s law\n<A-Р> "з" <Enter> "4" <Enter> "16"\n<Screen>\n' > "$tmp/ok.keys"
"$replay" "$tmp/ok.keys" > "$tmp/out" || fail "status $? for a good script"
grep -q '^--- screen$' "$tmp/out" || fail "no screen printed"
tail -n 1 "$tmp/out" | grep -q '^{"running":true' || fail "last line is not the final state"
tail -n 1 "$tmp/out" | grep -q '"text":"8"' || fail "U = 8 missing from the state"

printf '<Esc>' | "$replay" > "$tmp/out2" || fail "status $? reading standard input"
grep -q '"running":false' "$tmp/out2" || fail "Esc did not end the program"

printf '"1"\n<Enter> <Nope>\n' > "$tmp/bad.keys"
"$replay" "$tmp/bad.keys" > "$tmp/out3" 2> "$tmp/err3"
status=$?
[ "$status" -eq 2 ] || fail "status $status for an unknown token"
grep -q '<Nope>' "$tmp/err3" || fail "the unknown token is not named"
grep -q 'line 2' "$tmp/err3" || fail "the line is not named"
[ ! -s "$tmp/out3" ] || fail "something was replayed"
# The printer: lines printed are in the state; --printer-errors scripts its answers.
printf '<A-Р> "р" "220" <Enter> "12" <Enter> "1" <Enter> <Click 18 47>' > "$tmp/print.keys"
"$replay" "$tmp/print.keys" | tail -n 1 | grep -q '"printed":\["           Расчет трансформатора",' ||
  fail "the report is not in the state"
"$replay" --printer-errors 0,68 "$tmp/print.keys" | tail -n 1 | grep -q '"printed":\["[^"]*"\]}$' ||
  fail "a printer that fails at the second line printed more than one"
"$replay" --printer-errors x "$tmp/print.keys" > /dev/null 2>&1
[ $? -eq 2 ] || fail "a bad --printer-errors list was taken"
echo "replay command: ok"
