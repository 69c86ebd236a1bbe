#!/bin/sh
# The manual pages: groff and man read them without a warning, each has its sections, and the
# environment variables of kolventa(1) in both languages are those its --help lists, among them every
# KOLVENTA_ setting the code reads.
# Usage: sh manpages.sh <man directory> [<kolventa>]
set -u
dir=$1
kolventa=${2:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
LC_ALL=C.UTF-8
export LC_ALL
unset LANG LC_MESSAGES MANPAGER PAGER

# page|the section headings it must have, in order
while IFS='|' read -r page sections; do
  [ -f "$dir/$page" ] || fail "no page $page"
  grep '^\.SH ' "$dir/$page" | sed 's/^\.SH //; s/"//g' > "$tmp/have"
  echo "$sections" | tr ',' '\n' > "$tmp/want"
  grep -Fxf "$tmp/want" "$tmp/have" | diff "$tmp/want" - > /dev/null ||
    fail "$page: sections $(tr '\n' ',' < "$tmp/have"), not in order $sections"
  if command -v groff > /dev/null 2>&1; then
    groff -k -Tutf8 -ww -z -man "$dir/$page" > "$tmp/groff" 2>&1 || fail "$page: groff failed"
    [ ! -s "$tmp/groff" ] || fail "$page: groff warns: $(head -n 5 "$tmp/groff")"
  fi
  if command -v man > /dev/null 2>&1; then
    MANWIDTH=80 man --warnings -E UTF-8 -l "$dir/$page" > "$tmp/text" 2> "$tmp/man" || fail "$page: man failed"
    [ ! -s "$tmp/man" ] || fail "$page: man warns: $(head -n 5 "$tmp/man")"
    [ -s "$tmp/text" ] || fail "$page: man shows nothing"
  fi
done <<'PAGES'
kolventa.1|NAME,SYNOPSIS,DESCRIPTION,KEYS,ENVIRONMENT,FILES,EXIT STATUS,EXAMPLES,SEE ALSO
ru/kolventa.1|ИМЯ,ОБЗОР,ОПИСАНИЕ,КЛАВИШИ,ОКРУЖЕНИЕ,ФАЙЛЫ,КОД ЗАВЕРШЕНИЯ,ПРИМЕРЫ,СМОТРИТЕ ТАКЖЕ
kolventa-replay.1|NAME,SYNOPSIS,DESCRIPTION,OPTIONS,SCRIPT,STATE,ENVIRONMENT,EXIT STATUS,EXAMPLES,SEE ALSO
PAGES

[ -n "$kolventa" ] || { echo "manual pages: ok"; exit 0; }
# The variables named in the tags of a page's environment section.
page_variables() {
  awk -v section="$2" '
    /^\.SH / { inside = ($0 ~ "^\\.SH \"?" section "\"?$"); next }
    inside && tag { print; tag = 0 }
    inside && /^\.TP/ { tag = 1 }' "$1" | grep -o '[A-Z][A-Z_]\{2,\}' | sort -u
}
# The variables at the start of the lines of the help's environment block.
help_variables() {
  LC_ALL=$1 "$kolventa" --help |
    awk -v title="$2" '$0 == title { inside = 1; next } inside && /^$/ { exit } inside' |
    grep -o '^  [A-Z][A-Z_, ]*' | grep -o '[A-Z][A-Z_]\{2,\}' | sort -u
}
help_variables C.UTF-8 "Environment:" > "$tmp/help.en"
help_variables ru_RU.UTF-8 "Переменные окружения:" > "$tmp/help.ru"
page_variables "$dir/kolventa.1" ENVIRONMENT > "$tmp/page.en"
page_variables "$dir/ru/kolventa.1" ОКРУЖЕНИЕ > "$tmp/page.ru"
grep -q KOLVENTA_PRINTER "$tmp/help.en" || fail "no variables found in the help"
# Every setting of the program's own the code names is in the help (and so in the pages).
grep -rhoE '"KOLVENTA_[A-Z_]+"' "$dir/../src" | tr -d '"' | sort -u > "$tmp/read"
comm -23 "$tmp/read" "$tmp/help.en" > "$tmp/missing"
[ ! -s "$tmp/missing" ] ||
  fail "kolventa --help (src/shell/command_line.cpp) and kolventa(1) do not list $(tr '\n' ' ' < "$tmp/missing")"
for f in help.ru page.en page.ru; do
  diff "$tmp/help.en" "$tmp/$f" > "$tmp/diff" || fail "$f lists other variables than the help: $(cat "$tmp/diff")"
done
echo "manual pages: ok"
