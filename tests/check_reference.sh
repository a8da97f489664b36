#!/usr/bin/env bash
# Fails when docs/reference.md is not what tools/reference.cpp writes from the
# plug-in's tables today. Arguments: the writer program, the committed file.
# VELKARA_EMULATOR, when set, runs the writer (cross builds).
set -u
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
${VELKARA_EMULATOR:-} "$1" "$tmp" || exit 1
if ! diff -u "$2" "$tmp"; then
  echo "docs/reference.md is out of date with the class, attribute and method tables." >&2
  echo "Refresh it with: cmake --build build --target reference" >&2
  exit 1
fi
