#!/bin/sh
# A picture held small by the terminal's largest sixel image says so on the bottom row (a
# pseudo-terminal; tests/e2e/lib/picture_limit.py).
# Usage: sh picture_limit.sh <kolventa> [<kolventa-replay>]
if [ $# -lt 1 ]; then
  echo "FAIL [picture limit]: usage: sh picture_limit.sh <kolventa> [<kolventa-replay>]" >&2
  exit 1
fi
exec python3 "$(dirname "$0")/lib/picture_limit.py" "$1"
