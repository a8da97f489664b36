#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehavior-
# Sanitizer, libFuzzer) into build-fuzz/ and runs each for the given number
# of seconds (default 60). Usage: tools/fuzz.sh [seconds] [target...]
#   xmlload  the XML loader alone: core sources and the stand-in host, no
#            wxWidgets (fuzz/xmlload_fuzz.cpp)
#   realise  definitions realised with the real backend on an Xvfb server of
#            its own, driven by Set, Get, DoMethod and Notify calls, freed
#            (fuzz/realise_fuzz.cpp)
#   pixels   the pixel copy, rectangle fill, line drawing and line clipping
#            over every format on exactly sized buffers (fuzz/pixels_fuzz.cpp)
# Each target runs over a corpus seeded from fuzz/corpus/<target>/ (and for
# xmlload the project's XML fixtures). Fails on any crash, sanitizer report
# or leak: the xmlload and realise targets check the host's live allocation
# count after every input, and LeakSanitizer checks the xmlload process at
# exit. (libFuzzer's own per-input leak scan is off: the stand-in host keeps
# a bounded record of freed blocks, which would make it scan after every
# input.)
# The random command generator, which drives the plug-in through scripts in
# the stand-in host, has a runner of its own: tools/fuzz_commands.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-60}
[ $# -gt 0 ] && shift
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=(xmlload realise pixels)
OUT=build-fuzz
CXX=${FUZZ_CXX:-clang++}
COMPILE=$CXX
command -v ccache >/dev/null && COMPILE="ccache $CXX"
JOBS=$(nproc)
mkdir -p "$OUT/obj/core" "$OUT/obj/host" "$OUT/obj/wx"

WX_LIBS="webview,net,core,base"
CFLAGS=(-std=c++17 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined
        -fno-sanitize-recover=undefined -Iinclude -Ihost $(pkg-config --cflags lua5.1))
WXFLAGS=($(wx-config --cxxflags "$WX_LIBS") -include backend/wxcast.h -include fuzz/single_target.h)
CFLAGS_STR="${CFLAGS[*]}"
WXFLAGS_STR="${WXFLAGS[*]}"

wants() { local t; for t in "${TARGETS[@]}"; do [ "$t" = "$1" ] && return 0; done; return 1; }

# Compiles "source object" lines from stdin with the given extra flags.
compile() {
  xargs -P "$JOBS" -L 1 sh -c "$COMPILE $CFLAGS_STR $1 -c \"\$0\" -o \"\$1\""
}

# Core and host sources build without wx; the wx sources (backend, lists,
# display) only for the targets that need them.
if wants xmlload || wants realise; then
  rm -f "$OUT"/obj/core/*.o "$OUT"/obj/host/*.o
  for src in core/*.cpp; do echo "$src $OUT/obj/core/$(basename "${src%.cpp}").o"; done | compile ""
  for src in host/*.cpp; do
    [ "$src" = host/main.cpp ] && continue
    echo "$src $OUT/obj/host/$(basename "${src%.cpp}").o"
  done | compile ""
fi
if wants realise; then
  rm -f "$OUT"/obj/wx/*.o
  for src in backend/*.cpp lists/*.cpp display/*.cpp; do
    echo "$src $OUT/obj/wx/$(basename "$(dirname "$src")")_$(basename "${src%.cpp}").o"
  done | compile "$WXFLAGS_STR"
elif wants pixels; then
  rm -f "$OUT"/obj/wx/*.o
  echo "display/pixels.cpp $OUT/obj/wx/display_pixels.o" | compile "$WXFLAGS_STR"
fi

LIBS=(-lexpat $(pkg-config --libs lua5.1) -lpng -ldl)
if wants xmlload; then
  # The loader's archive supplies only what the loader and the free chain
  # pull in; fuzz/backend_stubs.cpp stands in for the widget backend.
  rm -f "$OUT/libcore.a" "$OUT/libhost.a"
  ar rcs "$OUT/libcore.a" "$OUT"/obj/core/*.o
  ar rcs "$OUT/libhost.a" "$OUT"/obj/host/*.o
  $COMPILE "${CFLAGS[@]}" -fsanitize=fuzzer fuzz/xmlload_fuzz.cpp fuzz/backend_stubs.cpp \
    "$OUT/libcore.a" "$OUT/libhost.a" "${LIBS[@]}" -o "$OUT/xmlload_fuzz"
fi
if wants realise; then
  # Object files, not archives: the program is the plug-in the stand-in host
  # loads (its entry points are found in the program itself).
  $COMPILE "${CFLAGS[@]}" "${WXFLAGS[@]}" -fsanitize=fuzzer -rdynamic fuzz/realise_fuzz.cpp \
    "$OUT"/obj/core/*.o "$OUT"/obj/wx/*.o "$OUT"/obj/host/*.o \
    $(wx-config --libs "$WX_LIBS") -l:libgtk-3.so.0 -l:libgdk-3.so.0 -l:libpango-1.0.so.0 -l:libgobject-2.0.so.0 -l:libglib-2.0.so.0 \
    -l:libwebkit2gtk-4.0.so.37 "${LIBS[@]}" -o "$OUT/realise_fuzz"
fi
if wants pixels; then
  $COMPILE "${CFLAGS[@]}" "${WXFLAGS[@]}" -fsanitize=fuzzer fuzz/pixels_fuzz.cpp "$OUT/obj/wx/display_pixels.o" \
    $(wx-config --libs "$WX_LIBS") -l:libgdk_pixbuf-2.0.so.0 -o "$OUT/pixels_fuzz"
fi

# run <target> <what it covers> <extra libFuzzer options...>
run() {
  local name=$1 what=$2
  shift 2
  mkdir -p "$OUT/corpus-$name" "$OUT/seeds-$name"
  cp fuzz/corpus/"$name"/* "$OUT/seeds-$name/"
  [ "$name" = xmlload ] && cp tests/fixtures/xml/*.xml "$OUT/seeds-$name/"
  local leaks=0 wrap=()
  [ "$name" = xmlload ] && leaks=1
  [ "$name" = realise ] && wrap=(tests/with_display.sh env GDK_BACKEND=x11 GTK_OVERLAY_SCROLLING=0 NO_AT_BRIDGE=1)
  ASAN_OPTIONS=detect_leaks=$leaks:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "${wrap[@]}" "$OUT/${name}_fuzz" -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=3072 \
    -detect_leaks=0 -print_final_stats=1 "$@" "$OUT/corpus-$name" "$OUT/seeds-$name" >"$OUT/$name.log" 2>&1 || {
      tail -n 80 "$OUT/$name.log"
      echo "fuzz: the $what target failed (full log in $OUT/$name.log)"
      exit 1
    }
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$OUT/$name.log")
  echo "fuzz: $what ran ${runs:-?} inputs in ${SECONDS_TO_RUN} s with no crash, sanitizer report or leak"
}

if wants xmlload; then run xmlload "the XML loader" -max_len=4096 -dict=fuzz/xml.dict; fi
# An html view starts a WebKit web process, which takes seconds on a busy
# machine: realisation gets a longer limit per input.
if wants realise; then run realise "realisation" -max_len=8192 -dict=fuzz/xml.dict -timeout=30; fi
if wants pixels; then run pixels "pixel copy and drawing" -max_len=4096; fi
