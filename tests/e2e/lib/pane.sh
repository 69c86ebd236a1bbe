# What the tmux end-to-end scripts share: the program from the first argument, a private tmux server
# and a work directory that go at the end, and the pane's helpers. Sourced after setting
#   E2E_NAME    the name failures are told under (TERM_UNDER_TEST takes its place once set)
#   E2E_USAGE   the usage line
#   E2E_SOCKET  the tmux socket's name (the process number is added)
# A pane session is called "kv".

fail() {
  echo "FAIL [${TERM_UNDER_TEST:-$E2E_NAME}]: $1" >&2
  if [ -n "${SOCKET:-}" ] && tmux -L "$SOCKET" has-session -t kv 2>/dev/null; then
    echo "--- pane:" >&2
    tmux -L "$SOCKET" capture-pane -p -t kv >&2
    echo "---" >&2
  fi
  exit 1
}

[ $# -ge 1 ] || fail "usage: $E2E_USAGE"
command -v tmux >/dev/null 2>&1 || fail "tmux is not installed"
KOLVENTA=$1
case $KOLVENTA in /*) ;; *) KOLVENTA=$(pwd)/$KOLVENTA ;; esac
[ -x "$KOLVENTA" ] || fail "no executable $KOLVENTA"

SOCKET=$E2E_SOCKET-$$
WORK=$(mktemp -d) || fail "no temporary directory"
cleanup() {
  tmux -L "$SOCKET" kill-server >/dev/null 2>&1
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

t() { tmux -L "$SOCKET" "$@"; }
pane() { t capture-pane -p -t kv; }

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
has() { pane | grep -q -e "$1"; }
lacks() { ! has "$1"; }
expect() { poll has "$1" || fail "$2: \"$1\" not shown"; }

# Starts the pane session "kv" running the command $1 (with $WORK/tmux.conf when the server starts):
# an old session is waited for to go, and the start is tried again while a busy machine keeps tmux
# from starting. The server stays up between sessions, so that a new one never meets it exiting.
new_pane() {
  t kill-session -t kv >/dev/null 2>&1
  poll no_pane || fail "the old pane does not go"
  pane_command=$1
  poll start_pane || fail "tmux does not start"
  t set -s exit-empty off >/dev/null 2>&1
}
no_pane() { ! t has-session -t kv 2>/dev/null; }
start_pane() {
  t has-session -t kv 2>/dev/null ||
    t -f "$WORK/tmux.conf" new-session -d -s kv -x 80 -y 25 -c "$WORK" "$pane_command" 2>/dev/null
  t has-session -t kv 2>/dev/null
}

# The shell waits for a command: its prompt "$ " is the pane's last line with anything on it.
at_prompt() { [ "$(pane | grep -v '^ *$' | tail -n 1)" = '$' ]; }
# Types a command for the shell once it is at its prompt, so that nothing typed meets its output.
run_in_shell() {
  poll at_prompt || fail "no shell prompt for: $1"
  typed "$1"
  keys Enter
}
# The pane is the same in two looks a tenth of a second apart.
settled() {
  pane >"$WORK/settling"
  sleep 0.1
  pane | cmp -s - "$WORK/settling"
}

keys() { t send-keys -t kv "$@"; }
typed() { t send-keys -t kv -l "$1"; }
# Raw bytes to the program (mouse reports).
raw() { t send-keys -t kv -H $(printf "$1" | od -An -tx1); }
