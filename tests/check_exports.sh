#!/bin/bash
# The plug-in exports exactly its entry points and nothing else.
set -eu
lib=$1
expected=$2
nm=${3:-nm}   # the target's nm in a cross build
actual=$("$nm" -D --defined-only "$lib" | awk '{print $3}' | grep -v -E '^(__bss_start|_edata|_end|_init|_fini)$' | sort)
want=$(grep -v '^#' "$expected" | sort)
if [ "$actual" != "$want" ]; then
  echo "exports differ (< expected, > actual):"
  diff <(echo "$want") <(echo "$actual") 2>/dev/null || { echo "$want" > /tmp/want.$$; echo "$actual" > /tmp/act.$$; diff /tmp/want.$$ /tmp/act.$$; rm -f /tmp/want.$$ /tmp/act.$$; }
  exit 1
fi
