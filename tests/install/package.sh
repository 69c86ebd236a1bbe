#!/bin/sh
# Installation from a build tree: the install rules honour the prefix and DESTDIR, and the Debian
# package carries the programs, the manual pages and the documents, with its dependencies computed and
# met by this machine's libraries of its architecture, installs with dpkg (into a root of its own) as
# programs that run, has pages man finds, passes lintian without an error or a warning, and is removed whole.
# Usage: sh package.sh <build directory> [<architecture> <emulator>]
# (a build for another processor: the package's architecture, and the command that runs its programs)
set -u
build=$1
arch=${2:-$(dpkg --print-architecture)}
emulator=${3:-}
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
version=$($emulator "$build/kolventa" --version | cut -d' ' -f2)
deb="$tmp/out/kolventa_${version}_$arch.deb"
[ -f "$deb" ] || fail "no package $deb: $(ls "$tmp/out")"

fields() { dpkg-deb -f "$deb" "$1"; }
[ "$(fields Package)" = kolventa ] || fail "package name $(fields Package)"
[ "$(fields Version)" = "$version" ] || fail "package version $(fields Version), not $version"
[ "$(fields Architecture)" = "$arch" ] || fail "package architecture $(fields Architecture), not $arch"
depends=$(fields Depends)
for library in libc6 libtinfo6 libstdc++6; do
  echo "$depends" | grep -q "\\b$library\\b" || fail "Depends lacks $library: $depends"
done
# Each dependency (name (op version), ...) is met by a package of the architecture installed here,
# whose libraries the programs below run with.
echo "$depends" | tr ',' '\n' | sed 's/[()]//g' | while read -r name op wanted; do
  have=$(dpkg-query -W -f='${Version}' "$name:$arch" 2> /dev/null) || fail "Depends names $name, not installed for $arch"
  [ -z "$op" ] || dpkg --compare-versions "$have" "$op" "$wanted" || fail "$name:$arch is $have, Depends asks $op $wanted"
done || exit 1

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort > "$tmp/have"
expect_files /usr > "$tmp/want"
diff "$tmp/have" "$tmp/want" > "$tmp/diff" || fail "the package's files: $(cat "$tmp/diff")"
dpkg-deb -c "$deb" | awk '$2 != "root/root" { exit 1 }' || fail "files not owned by root"

# Installed by dpkg into an empty root of its own (the machine's own packages are left alone), whose
# database knows the architecture; its dependencies were checked above.
root=$tmp/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: > "$root/var/lib/dpkg/status"
in_root() { PATH=/usr/sbin:/usr/bin:/sbin:/bin dpkg --force-not-root --root="$root" --log=/dev/null "$@"; }
[ "$arch" = "$(dpkg --print-architecture)" ] || in_root --add-architecture "$arch"
in_root --force-depends -i "$deb" > "$tmp/dpkg.log" 2>&1 || fail "dpkg -i failed: $(cat "$tmp/dpkg.log")"
[ "$(dpkg-query --root="$root" -W -f='${Status}' "kolventa:$arch")" = "install ok installed" ] ||
  fail "dpkg does not list the package as installed"
for program in kolventa kolventa-replay; do
  [ "$($emulator "$root/usr/bin/$program" --version)" = "$program $version" ] || fail "installed $program --version"
done
[ "$(printf '<Esc>' | $emulator "$root/usr/bin/kolventa-replay" | tail -n 1 | cut -c1-16)" = '{"running":false' ] ||
  fail "the installed replay tool does not run the program"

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
  if grep -q '^[EW]:' "$tmp/lintian" || [ "$status" -ne 0 ]; then
    fail "lintian (status $status): $(cat "$tmp/lintian")"
  fi
fi
in_root -r kolventa > "$tmp/dpkg.log" 2>&1 || fail "dpkg -r failed: $(cat "$tmp/dpkg.log")"
left=$(cd "$root" && find . ! -type d ! -path './var/lib/dpkg/*')
[ -z "$left" ] || fail "files left after dpkg -r: $left"
echo "package: ok ($arch)"
