#!/usr/bin/env bash
# Builds the XML loader fuzz target with clang (core sources and the
# stand-in host only, no wxWidgets) into build-fuzz/ and runs it for the
# given number of seconds (default 60) over a corpus seeded with the
# project's XML fixtures. Fails on any crash, sanitizer report or leak:
# the target checks the host's live allocation count after every input, and
# LeakSanitizer checks the whole process at exit. (libFuzzer's own per-input
# leak scan is off: the stand-in host keeps a bounded record of freed blocks,
# which would make it scan after every input.)
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-60}
OUT=build-fuzz
CXX=${FUZZ_CXX:-clang++}
JOBS=4
mkdir -p "$OUT/obj/core" "$OUT/obj/host" "$OUT/corpus" "$OUT/seeds"

CFLAGS=(-std=c++17 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined
        -fno-sanitize-recover=undefined -Iinclude -Ihost $(pkg-config --cflags lua5.1))

CFLAGS_STR="${CFLAGS[*]}"

# Core sources build without wx; the archive supplies only what the loader
# and the free chain pull in. The host is compiled whole but for its main.
rm -f "$OUT"/obj/core/*.o "$OUT"/obj/host/*.o
for src in core/*.cpp; do echo "$src $OUT/obj/core/$(basename "${src%.cpp}").o"; done >"$OUT/sources"
for src in host/*.cpp; do
  [ "$src" = host/main.cpp ] && continue
  echo "$src $OUT/obj/host/$(basename "${src%.cpp}").o"
done >>"$OUT/sources"
xargs -P "$JOBS" -L 1 sh -c "$CXX $CFLAGS_STR -c \"\$0\" -o \"\$1\"" <"$OUT/sources"
rm -f "$OUT/libcore.a" "$OUT/libhost.a"
ar rcs "$OUT/libcore.a" "$OUT"/obj/core/*.o
ar rcs "$OUT/libhost.a" "$OUT"/obj/host/*.o

"$CXX" "${CFLAGS[@]}" -fsanitize=fuzzer fuzz/xmlload_fuzz.cpp fuzz/backend_stubs.cpp \
  "$OUT/libcore.a" "$OUT/libhost.a" -lexpat $(pkg-config --libs lua5.1) -lpng -ldl \
  -o "$OUT/xmlload_fuzz"

cp tests/fixtures/xml/*.xml "$OUT/seeds/"

ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$OUT/xmlload_fuzz" -max_total_time="$SECONDS_TO_RUN" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -detect_leaks=0 \
  -dict=fuzz/xml.dict -print_final_stats=1 "$OUT/corpus" "$OUT/seeds" >"$OUT/fuzz.log" 2>&1 || {
    tail -n 80 "$OUT/fuzz.log"
    echo "fuzz: the XML loader target failed (full log in $OUT/fuzz.log)"
    exit 1
  }
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$OUT/fuzz.log")
echo "fuzz: the XML loader ran ${runs:-?} inputs in ${SECONDS_TO_RUN} s with no crash, sanitizer report or leak"
