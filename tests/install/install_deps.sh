#!/bin/sh
# scripts/install-deps with the machine's package tools replaced by stand-ins: a target asks only for
# the packages on its own lists; without root or sudo nothing is installed and nothing claims to be,
# the missing ones are named in one apt-get line (after the line that adds arm64 to dpkg where that is
# missing); as root or through sudo exactly the missing ones are installed.
# Usage: sh install_deps.sh <scripts/install-deps>
set -u
script=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL [install-deps]: $*" >&2; exit 1; }

bin=$tmp/bin
mkdir "$bin"
for tool in grep env cat; do ln -s "$(command -v $tool)" "$bin/$tool"; done
# The stand-ins take the machine's state from FAKE_MISSING (packages not installed), FAKE_FOREIGN
# (dpkg's foreign architectures) and FAKE_UID, and write what they are asked to do to $tmp/log.
cat > "$bin/dpkg-query" <<'EOF'
#!/bin/sh
for p; do :; done
case " $FAKE_MISSING " in *" $p "*) exit 1 ;; esac
echo "install ok installed"
EOF
cat > "$bin/dpkg" <<'EOF'
#!/bin/sh
case $1 in
  --print-architecture) echo amd64 ;;
  --print-foreign-architectures) [ -z "$FAKE_FOREIGN" ] || echo "$FAKE_FOREIGN" ;;
  *) echo "dpkg $*" >> "$FAKE_LOG" ;;
esac
EOF
cat > "$bin/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $*" >> "$FAKE_LOG"
EOF
cat > "$bin/id" <<'EOF'
#!/bin/sh
echo "$FAKE_UID"
EOF
chmod +x "$bin"/*
# A sudo that runs the command, and one the user may not use.
mkdir "$tmp/sudo" "$tmp/no-sudo"
printf '#!/bin/sh\necho "sudo $1" >> "$FAKE_LOG"\nexec "$@"\n' > "$tmp/sudo/sudo"
printf '#!/bin/sh\necho "sudo: not allowed" >&2\nexit 1\n' > "$tmp/no-sudo/sudo"
chmod +x "$tmp/sudo/sudo" "$tmp/no-sudo/sudo"

# run UID FOREIGN "MISSING" [sudo|no-sudo] -- TARGET...: status in $status, output in $tmp/out, $tmp/err.
run() {
  uid=$1 foreign=$2 missing=$3
  shift 3
  path=$bin
  [ "$1" = -- ] || { path=$tmp/$1:$bin; shift; }
  shift
  : > "$tmp/log"
  env -i PATH="$path" FAKE_UID="$uid" FAKE_FOREIGN="$foreign" FAKE_MISSING="$missing" FAKE_LOG="$tmp/log" \
    /bin/sh "$script" "$@" > "$tmp/out" 2> "$tmp/err"
  status=$?
}
said() { cat "$tmp/out" "$tmp/err"; }
expect_status() { [ "$status" -eq "$1" ] || fail "$2: status $status, not $1: $(said)"; }
expect_no_install() {
  ! said | grep -qi "installing" || fail "$1: claims to install: $(said)"
  [ ! -s "$tmp/log" ] || fail "$1: ran $(cat "$tmp/log")"
}
# The lines of advice, indented, as they are said.
expect_advice() {
  grep '^  ' "$tmp/err" > "$tmp/advice"
  printf '%s\n' "$2" | diff - "$tmp/advice" > /dev/null || fail "$1: advised $(cat "$tmp/advice"), not $2"
}

# Without root or sudo.
run 1000 arm64 "chromium libgtest-dev emscripten lintian qemu-user" -- run
expect_status 0 "run, only other targets' packages missing"
expect_no_install "run, only other targets' packages missing"
[ ! -s "$tmp/out" ] && [ ! -s "$tmp/err" ] || fail "run says something: $(said)"

run 1000 arm64 "chromium libpng-dev libgtest-dev" -- run
expect_status 1 "run, libpng-dev missing"
expect_no_install "run, libpng-dev missing"
expect_advice "run, libpng-dev missing" "  apt-get install libpng-dev"

run 1000 arm64 "chromium emscripten lintian" -- web
expect_status 1 "web"
expect_advice "web" "  apt-get install emscripten"

run 1000 "" "cmake libpng-dev:arm64 lintian chromium" -- test
expect_status 1 "test, arm64 not known to dpkg"
expect_no_install "test, arm64 not known to dpkg"
expect_advice "test, arm64 not known to dpkg" "  dpkg --add-architecture arm64 && apt-get update
  apt-get install cmake lintian libpng-dev:arm64 chromium"

run 1000 "" "cmake chromium" -- deb
expect_status 1 "deb"
expect_advice "deb" "  apt-get install cmake"

run 1000 arm64 "chromium" no-sudo -- test
expect_status 1 "test, sudo refused"
expect_advice "test, sudo refused" "  apt-get install chromium"

run 1000 arm64 "" -- test
expect_status 0 "test, nothing missing"
expect_no_install "test, nothing missing"

run 1000 arm64 "" -- nonsense
expect_status 2 "an unknown target"

# As root, and through sudo: exactly what is missing.
run 0 arm64 "chromium emscripten" -- web
expect_status 0 "web as root"
said | grep -qx "Installing: emscripten" || fail "web as root: $(said)"
grep -q "^apt-get .*install -y -qq emscripten$" "$tmp/log" || fail "web as root ran $(cat "$tmp/log")"

run 0 "" "qemu-user libpng-dev:arm64 libgtest-dev" -- arm64
expect_status 0 "arm64 as root"
sed -n 1p "$tmp/log" | grep -qx "dpkg --add-architecture arm64" || fail "arm64 as root ran $(cat "$tmp/log")"
sed -n 2p "$tmp/log" | grep -q "^apt-get update" || fail "arm64 as root ran $(cat "$tmp/log")"
grep -q "install -y -qq libpng-dev:arm64 qemu-user$" "$tmp/log" || fail "arm64 as root ran $(cat "$tmp/log")"

run 1000 arm64 "libpng-dev chromium" sudo -- build
expect_status 0 "build through sudo"
grep -q "^sudo env$" "$tmp/log" && grep -q "install -y -qq libpng-dev$" "$tmp/log" ||
  fail "build through sudo ran $(cat "$tmp/log")"

echo "install-deps: ok"
