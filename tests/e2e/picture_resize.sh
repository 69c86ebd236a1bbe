#!/bin/sh
# A circuit picture through a grid of terminal sizes in each way of showing it (a pseudo-terminal;
# tests/e2e/lib/picture_resize.py).
# Usage: sh picture_resize.sh <kolventa> [<kolventa-replay>]
set -u
[ $# -ge 1 ] || {
  echo "FAIL [picture resized]: usage: sh picture_resize.sh <kolventa> [<kolventa-replay>]" >&2
  exit 1
}
exec python3 "$(dirname "$0")/lib/picture_resize.py" "$1"
