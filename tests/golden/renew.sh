#!/bin/sh
# Draws the golden pictures anew with the replay tool: renew.sh build/release/kolventa-replay
# Only when a drawing is meant to change; look at each new PNG before committing it.
set -eu
replay="${1:-build/release/kolventa-replay}"
dir=$(dirname "$0")
for keys in "$dir"/*.keys; do
  png="${keys%.keys}.png"
  rm -f "$png"
  { cat "$keys"; echo "<Picture $png>"; } | "$replay" > /dev/null
  echo "$png"
done
