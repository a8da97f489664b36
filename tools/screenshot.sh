#!/usr/bin/env bash
# Takes the picture of an example for docs/: runs the script on an Xvfb
# server of its own, captures the screen after a moment, and trims the empty
# screen around the windows.
#
#   tools/screenshot.sh examples/form.lua docs/form.png [seconds before the picture]
set -euo pipefail
cd "$(dirname "$0")/.."
script=$1 out=$2 wait=${3:-1.5}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/log" &
server=$!
for _ in $(seq 200); do [ -s "$tmp/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$tmp/display")" GDK_BACKEND=x11 NO_AT_BRIDGE=1
build/corvantis "$script" "$(echo "$wait + 2" | bc)" >/dev/null &
run=$!
sleep "$wait"
import -window root "$tmp/screen.png"
wait "$run" || true
kill "$server"
convert "$tmp/screen.png" -trim +repage "$out"
echo "$out"
