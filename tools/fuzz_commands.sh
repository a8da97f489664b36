#!/usr/bin/env bash
# Runs the random command generator (fuzz/commands/) in the stand-in host of
# a build, each seed on an Xvfb server of its own (with a window manager and
# a tray host when the script's first line asks for them), and fails when a
# seed crashes, trips a sanitizer, hangs, leaves a host block behind, trips a
# wx assertion or makes GTK or GLib complain. Best run on the sanitizer
# build.
#
#   tools/fuzz_commands.sh [options] [SEED...]
#     --build DIR        the build whose corvantis runs (build-sanitize)
#     --seeds FILE       the seeds listed in FILE: a seed a line, with the
#                        number of its calls after it where that is not
#                        --calls (# starts a comment)
#     --from N --count K the seeds N .. N+K-1
#     --time SECONDS     fresh seeds, one after another, until the time is up
#     --calls N          calls per seed (300)
#     --timeout SECONDS  a seed still running after this hangs (90)
#     --out DIR          where the scripts and logs of failing seeds go
#                        (DIR/seed-N.lua, DIR/seed-N.log; BUILD/fuzz-commands)
#     --keep-going       runs every seed, then fails if any failed
#   tools/fuzz_commands.sh --replay FILE     runs a script, shows its log
#   tools/fuzz_commands.sh --signature FILE  prints what a script's run ends
#                                            with (nothing when it passes)
#   tools/fuzz_commands.sh --shrink FILE     drops calls from a failing script
#                                            while it fails the same way;
#                                            writes FILE.min.lua
# A seed fails on every GTK, GDK or GLib CRITICAL or WARNING but the few
# harmless ones listed below (HARMLESS). FUZZ_ASSERTIONS=ignore lets wx
# assertions pass, FUZZ_CRITICALS=ignore every GTK and GLib complaint;
# FUZZ_ALLOW lets the messages of known faults pass (see HARMLESS).
set -uo pipefail

# Inside a seed's X server: starts what the script's first line asks for
# ("needs wm tray": a window manager, a tray host), waits until each is up,
# runs the command, then stops them by their process ids.
if [ "${1:-}" = --inside ]; then
  needs=$2 xinput=$3
  shift 3
  pids=()
  for need in $needs; do
    case $need in
      wm) openbox --sm-disable >/dev/null 2>&1 & ;;
      tray) trayer >/dev/null 2>&1 & ;;
      *) continue ;;
    esac
    pids+=($!)
    if ! "$xinput" wait "$need" 30; then
      echo "fuzz_commands: the $need did not come up" >&2
      kill "${pids[@]}" 2>/dev/null
      exit 5
    fi
  done
  "$@"
  rc=$?
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  exit $rc
fi
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=build-sanitize
SEEDS=()
CALLS=300
RUN_TIMEOUT=90
TIME=0
OUT=""
KEEP_GOING=0
MODE=seeds
FILE=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) BUILD=$2; shift 2 ;;
    --seeds) while read -r line; do
               line=${line%%#*}; line=$(echo $line)
               [ -n "$line" ] && SEEDS+=("${line// /:}")
             done <"$2"; shift 2 ;;
    --from) FROM=$2; shift 2 ;;
    --count) for ((s = ${FROM:-1}; s < ${FROM:-1} + $2; s++)); do SEEDS+=("$s"); done; shift 2 ;;
    --time) TIME=$2; shift 2 ;;
    --calls) CALLS=$2; shift 2 ;;
    --timeout) RUN_TIMEOUT=$2; shift 2 ;;
    --out) OUT=$2; shift 2 ;;
    --keep-going) KEEP_GOING=1; shift ;;
    --replay|--signature|--shrink) MODE=${1#--}; FILE=$2; shift 2 ;;
    -h|--help) sed -n '2,/^set /p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) SEEDS+=("$1"); shift ;;
  esac
done
[ -n "$OUT" ] || OUT=$BUILD/fuzz-commands
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
HOST=$BUILD/corvantis
XINPUT=$BUILD/fuzz_xinput
[ -x "$HOST" ] || { echo "fuzz_commands: no $HOST (build it first)" >&2; exit 2; }
[ -x "$XINPUT" ] || XINPUT=""
mkdir -p "$OUT"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# run_script FILE LOG: runs a script; prints its signature (empty: passed).
run_script() {
  local file=$1 log=$2 home rc needs
  home=$(mktemp -d)
  needs=$(head -n 1 "$file" | sed -n 's/.*; needs //p')
  [ -z "$needs" ] || [ -n "$XINPUT" ] || { echo "no input helper for: $needs"; return; }
  # GTK's file and font choosers keep their settings through GSettings,
  # which without a session bus cannot reach dconf: they keep them in memory.
  HOME=$home FUZZ_XINPUT=$XINPUT timeout -k 5 "$RUN_TIMEOUT" "$ROOT/tests/with_display.sh" \
    "$ROOT/tools/fuzz_commands.sh" --inside "$needs" "$XINPUT" \
    env GDK_BACKEND=x11 GSETTINGS_BACKEND=memory GTK_OVERLAY_SCROLLING=0 NO_AT_BRIDGE=1 \
    "$HOST" "$ROOT/fuzz/commands/run.lua" replay "$file" >"$log" 2>&1
  rc=$?
  rm -rf "$home"
  signature "$rc" "$log"
}

# Every complaint of GTK, GDK, GLib and the libraries under them (a CRITICAL
# or WARNING line) fails a seed, as does every wx assertion: each one is a
# widget used wrongly, and a fault nearby more often than not. The few known
# to say nothing about the plug-in are listed here (extended regular
# expressions), each with the reason:
HARMLESS=(
  # wxWebView looks for its WebKit extension in a folder that Debian's
  # wx web view package leaves empty. wx needs the extension only for the
  # page's DOM (selections, editing, page text), which the HTML view does
  # not use: it loads, finds, reads the source and goes back and forth
  # through WebKit itself.
  'Web extension not found in'
)
# FUZZ_ALLOW (extended regular expressions, one a line) adds messages of
# faults already known, so that a hunt on code that has them can look past
# them.

# The first complaint of a log that is not in HARMLESS or FUZZ_ALLOW, without
# its time stamp, process number and addresses.
complaint() {
  local log=$1 allow=("${HARMLESS[@]}") line
  if [ -n "${FUZZ_ALLOW:-}" ]; then
    while IFS= read -r line; do [ -n "$line" ] && allow+=("$line"); done <<<"$FUZZ_ALLOW"
  fi
  grep -a -E '^(\(|\*\* \()[^)]*\): ([A-Za-z-]+-)?(CRITICAL|WARNING) \*\*' "$log" |
    grep -a -v -E "$(IFS='|'; echo "${allow[*]}")" | head -n 1 |
    sed -E 's/^[^)]*\): ([A-Za-z-]+-)?(CRITICAL|WARNING) \*\*: [0-9:.]*: //; s/0x[0-9a-f]+/0x_/g' | cut -c1-90
}

# The kind of failure a log shows, with the first frame of the plug-in's
# own code where there is one.
signature() {
  local rc=$1 log=$2 kind frame
  kind=$(grep -a -m1 -o 'ERROR: AddressSanitizer: [a-zA-Z -]*\|runtime error: .*' "$log" |
         sed 's/ERROR: AddressSanitizer: /asan:/; s/ on .*//; s/ *$//; s/^runtime error: /ubsan:/' | cut -c1-60)
  if [ -n "$kind" ]; then
    frame=$(grep -a -m1 -E '#[0-9]+ .* in .* [^ ]*(core|backend|lists|display)/[a-z_]+\.(cpp|h)' "$log" |
            sed -E 's/^ *#[0-9]+ 0x[0-9a-f]+ in //; s/ [^ ]*((core|backend|lists|display)\/[a-z_]+\.(cpp|h)).*/ \1/; s/\([^ ]*//' |
            cut -c1-80)
    echo "$kind ${frame:-?}"
    return
  fi
  # The runner's own report: the script's calls were all made, but a loop
  # nested in the main loop (a context menu, a modal dialog) never returned.
  if [ "$rc" = 4 ] && grep -a -q '^hang: ' "$log"; then
    echo "hang: a nested loop never returned"
    return
  fi
  if [ "$rc" = 124 ] || [ "$rc" = 137 ]; then echo "hang"; return; fi
  if [ "$rc" = 3 ]; then echo "leak"; return; fi
  if [ "$rc" = 5 ]; then grep -a -m1 'did not come up' "$log"; return; fi
  if [ "$rc" != 0 ]; then
    echo "exit $rc: $(grep -a -m1 -E 'Gtk-ERROR|GLib-ERROR|error|Error' "$log" | cut -c1-80)"
    return
  fi
  if [ "${FUZZ_ASSERTIONS:-}" != ignore ] && grep -a -q 'wx assertion failed' "$log"; then
    echo "wx assertion: $(grep -a -m1 'wx assertion failed' "$log" | sed 's/.*failed at //; s/ in .*//')"
    return
  fi
  if [ "${FUZZ_CRITICALS:-}" != ignore ]; then
    kind=$(complaint "$log")
    if [ -n "$kind" ]; then echo "gtk: $kind"; return; fi
  fi
  if ! grep -q '^commands: [0-9]* calls made' "$log"; then echo "did not finish"; fi
}

case $MODE in
  replay)
    sig=$(run_script "$FILE" "$OUT/replay.log")
    grep -v 'Gtk-CRITICAL\|^$' "$OUT/replay.log" | tail -n 60
    echo "fuzz_commands: ${sig:-passed}"
    [ -z "$sig" ]; exit ;;
  signature)
    run_script "$FILE" "$(mktemp -p "$OUT" signature.XXXXXX.log)"; exit 0 ;;
  shrink)
    want=$(run_script "$FILE" "$OUT/shrink.log")
    [ -n "$want" ] || { echo "fuzz_commands: $FILE passes: nothing to shrink" >&2; exit 1; }
    echo "fuzz_commands: shrinking $FILE ($want)"
    "$HOST" "$ROOT/fuzz/commands/shrink.lua" "$FILE" "${FILE%.lua}.min.lua" "$want" \
      "$ROOT/tools/fuzz_commands.sh --build $BUILD --out $OUT --timeout $RUN_TIMEOUT --signature"
    exit ;;
esac

# Seeds: those asked for, or fresh ones for the given time.
failed=0 ran=0 calls=0 start=$SECONDS
next_seed() {
  if [ "$TIME" -gt 0 ]; then
    [ $((SECONDS - start)) -lt "$TIME" ] || return 1
    seed=$(( (RANDOM << 15 | RANDOM) + 1 ))
  else
    [ $ran -lt ${#SEEDS[@]} ] || return 1
    seed=${SEEDS[$ran]}
  fi
  seed_calls=$CALLS
  case $seed in *:*) seed_calls=${seed#*:}; seed=${seed%%:*} ;; esac
}
[ "$TIME" -gt 0 ] || [ ${#SEEDS[@]} -gt 0 ] || SEEDS=(1)
while next_seed; do
  ran=$((ran + 1))
  script=$OUT/seed-$seed.lua log=$OUT/seed-$seed.log
  "$HOST" "$ROOT/fuzz/commands/run.lua" write "$seed" "$seed_calls" "$script" || exit 2
  sig=$(run_script "$script" "$log")
  made=$(sed -n 's/^commands: \([0-9]*\) calls made/\1/p' "$log")
  calls=$((calls + ${made:-0}))
  if [ -n "$sig" ]; then
    failed=$((failed + 1))
    echo "fuzz_commands: seed $seed failed: $sig (script $script, log $log;" \
         "last call: $(grep -a -o '^#[0-9][0-9]*' "$log" | tail -n 1 | grep . || echo none))"
    [ $KEEP_GOING = 1 ] || [ "$TIME" -gt 0 ] || break
  else
    rm -f "$script" "$log"
  fi
done
echo "fuzz_commands: $ran seeds, $calls calls, $failed failed ($((SECONDS - start)) s)"
[ $failed = 0 ]
