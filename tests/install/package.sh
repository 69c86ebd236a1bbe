#!/bin/sh
# Installation from a build tree: the install rules honour the prefix and DESTDIR, and the Debian
# package carries the programs, the manual pages and the documents, with its dependencies computed,
# unpacks to programs that run, has pages man finds, and passes lintian without an error.
# Usage: sh package.sh <build directory>
set -u
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
LC_ALL=C.UTF-8
export LC_ALL
unset LANG LC_MESSAGES DESTDIR

# The files of an installation, relative to its prefix.
cat > "$tmp/files" <<'FILES'
bin/kolventa
bin/kolventa-replay
share/doc/kolventa/README.md
share/doc/kolventa/changelog.gz
share/doc/kolventa/copyright
share/man/man1/kolventa-replay.1.gz
share/man/man1/kolventa.1.gz
share/man/ru/man1/kolventa.1.gz
FILES
# Lists the files under $1 as ./PREFIX/... paths.
list_files() { (cd "$1" && find . ! -type d | sort); }
expect_files() { sed "s|^|.$1/|" "$tmp/files" | sort; }

DESTDIR="$tmp/stage" cmake --install "$build" --prefix /opt/kolventa > "$tmp/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -n 5 "$tmp/install.log")"
expect_files /opt/kolventa > "$tmp/want"
list_files "$tmp/stage" | diff - "$tmp/want" > "$tmp/diff" ||
  fail "installed under DESTDIR and the prefix: $(cat "$tmp/diff")"

command -v cpack > /dev/null 2>&1 || fail "cpack missing"
(cd "$build" && cpack -G DEB -B "$tmp/out" > "$tmp/cpack.log" 2>&1) || fail "cpack failed: $(tail -n 20 "$tmp/cpack.log")"
version=$("$build/kolventa" --version | cut -d' ' -f2)
deb="$tmp/out/kolventa_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no package $deb: $(ls "$tmp/out")"

fields() { dpkg-deb -f "$deb" "$1"; }
[ "$(fields Package)" = kolventa ] || fail "package name $(fields Package)"
[ "$(fields Version)" = "$version" ] || fail "package version $(fields Version), not $version"
depends=$(fields Depends)
for library in libc6 libtinfo6 libstdc++6; do
  echo "$depends" | grep -q "\\b$library\\b" || fail "Depends lacks $library: $depends"
done

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort > "$tmp/have"
expect_files /usr > "$tmp/want"
diff "$tmp/have" "$tmp/want" > "$tmp/diff" || fail "the package's files: $(cat "$tmp/diff")"
dpkg-deb -c "$deb" | awk '$2 != "root/root" { exit 1 }' || fail "files not owned by root"

dpkg-deb -x "$deb" "$tmp/root" || fail "dpkg-deb -x failed"
for program in kolventa kolventa-replay; do
  [ "$("$tmp/root/usr/bin/$program" --version)" = "$program $version" ] || fail "unpacked $program --version"
done
[ "$(printf '<Esc>' | "$tmp/root/usr/bin/kolventa-replay" | tail -n 1 | cut -c1-16)" = '{"running":false' ] ||
  fail "the unpacked replay tool does not run the program"

if command -v man > /dev/null 2>&1; then
  man_dir="$tmp/root/usr/share/man"
  [ "$(MANPATH=$man_dir man -w kolventa)" = "$man_dir/man1/kolventa.1.gz" ] || fail "man does not find kolventa(1)"
  [ "$(MANPATH=$man_dir man -L ru -w kolventa)" = "$man_dir/ru/man1/kolventa.1.gz" ] ||
    fail "man does not find the Russian kolventa(1)"
  [ "$(MANPATH=$man_dir man -w kolventa-replay)" = "$man_dir/man1/kolventa-replay.1.gz" ] ||
    fail "man does not find kolventa-replay(1)"
  MANPATH=$man_dir MANWIDTH=80 man -L ru kolventa 2> /dev/null | grep -q "ОКРУЖЕНИЕ" ||
    fail "man does not show the Russian page"
fi

if command -v lintian > /dev/null 2>&1; then
  lintian "$deb" > "$tmp/lintian" 2>&1
  status=$?
  if grep -q '^E:' "$tmp/lintian" || [ "$status" -ne 0 ]; then
    fail "lintian (status $status): $(cat "$tmp/lintian")"
  fi
fi
echo "package: ok"
