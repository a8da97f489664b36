#!/usr/bin/env bash
# Runs a test program on an X server of its own (Xvfb), so that GUI tests run
# in parallel cannot move each other's keyboard focus or windows.
set -u
tmp=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/log" &
server=$!
# A minute at most: a busy machine starts it late.
for _ in $(seq 1200); do
  [ -s "$tmp/display" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$tmp/display" ]; then
  echo "with_display: Xvfb did not start:" >&2
  cat "$tmp/log" >&2
  kill "$server" 2>/dev/null
  rm -rf "$tmp"
  exit 1
fi
export DISPLAY=":$(head -n1 "$tmp/display")"
# The program's temporary files go into this run's folder, which goes with
# it: a program that is killed, or ends without its exit handlers, cannot
# leave anything in the machine's temporary folder.
mkdir "$tmp/tmp"
# A program that checks what appears in the home folder gets one of its own
# (VELKARA_OWN_HOME=1): the test runs share one, and write into it at once.
if [ "${VELKARA_OWN_HOME:-}" = 1 ]; then
  mkdir "$tmp/home"
  export HOME="$tmp/home"
fi
TMPDIR="$tmp/tmp" "$@"
rc=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$tmp"
exit $rc
