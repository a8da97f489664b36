#!/usr/bin/env bash
# Runs test programs (each on its own X server) with a temporary folder of
# their own, and fails when anything is left in it afterwards: tests remove
# the folders and files they make.
# Usage: leaves_no_files.sh with_display.sh program...
# VELKARA_EMULATOR, when set, is put in front of each program (cross builds).
set -u
with_display=$1
shift
tmp=$(mktemp -d)
rc=0
for program in "$@"; do
  # with_display.sh gives the program a temporary folder of its own, which
  # it removes; the program's own clean-up is what is checked here.
  if ! "$with_display" env TMPDIR="$tmp" ${VELKARA_EMULATOR:-} "$program" >"$tmp.log" 2>&1; then
    echo "$program failed:" >&2
    tail -20 "$tmp.log" >&2
    rc=1
  fi
  left=$(ls -A "$tmp")
  if [ -n "$left" ]; then
    echo "$program left in the temporary folder:" $left >&2
    rc=1
    rm -rf "${tmp:?}"/* "${tmp:?}"/.[!.]* 2>/dev/null
  fi
done
rm -rf "$tmp" "$tmp.log"
exit $rc
