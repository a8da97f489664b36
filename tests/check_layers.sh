#!/usr/bin/env bash
# The folders depend one way: core/ (with its headers in include/velkara/)
# below backend/, backend/ below lists/ and display/.
#
#   check_layers.sh SOURCE_DIR [OBJECT_LIST NM]
#
# Fails, naming file and line, when
# - a file of core/ or include/velkara/ includes a wxWidgets header or a
#   header of backend/, lists/ or display/ (by any path);
# - a file of backend/ includes a header of lists/ or display/.
# With OBJECT_LIST (a file naming the plug-in's object files, one a line) and
# the target's nm, it fails as well when an object of core/ or backend/
# refers to a symbol that an object of lists/ or display/ defines: core/ and
# backend/ reach those only through the tables that they fill when the
# plug-in is loaded (velkara/services.h, backend/subsystems.h).
set -u
src=${1:?usage: check_layers.sh SOURCE_DIR [OBJECT_LIST NM]}
objects=${2:-}
nm=${3:-nm}
cd "$src" || exit 2
failed=0

# check_files RULE WX_FORBIDDEN FILES... -- UPPER_FOLDERS...
#   holds every include line of the files against the upper folders (and
#   wx/ when WX_FORBIDDEN is 1). A name that is not the file's neighbour nor
#   one of include/ counts as a header of the upper folder that has it.
check_files() {
  local rule=$1 nowx=$2
  shift 2
  local files=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    [ -e "$1" ] && files+=("$1")
    shift
  done
  shift
  [ ${#files[@]} -gt 0 ] || return 0
  local out
  out=$({ find . -type f \( -name '*.h' -o -name '*.hpp' \) -not -path './build*' | sed 's|^\./||'
          echo "--"
          grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "${files[@]}"; } |
    awk -v rule="$rule" -v nowx="$nowx" -v uppers="$*" '
      function resolve(dir, path,    n, parts, out, i, m) {
        n = split(dir "/" path, parts, "/")
        m = 0
        for (i = 1; i <= n; i++) {
          if (parts[i] == "" || parts[i] == ".") continue
          if (parts[i] == ".." && m > 0) { m--; continue }
          out[++m] = parts[i]
        }
        path = ""
        for (i = 1; i <= m; i++) path = path (i > 1 ? "/" : "") out[i]
        return path
      }
      BEGIN {
        n = split(uppers, list, " ")
        for (i = 1; i <= n; i++) upper[list[i]] = 1
        reading = 1
      }
      reading && $0 == "--" { reading = 0; next }
      reading {
        exists[$0] = 1
        top = $0; sub(/\/.*/, "", top)
        base = $0; sub(/.*\//, "", base)
        if (top in upper && !(base in owner)) owner[base] = top
        next
      }
      {
        # file:line:text
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        line = rest; sub(/:.*/, "", line)
        path = rest; sub(/^[^<"]*[<"]/, "", path); sub(/[>"].*/, "", path)
        dir = file; sub(/\/[^\/]*$/, "", dir)
        if (nowx == 1 && path ~ /^wx\//) {
          printf "%s:%s: includes <%s>: %s must not include wxWidgets headers\n", file, line, path, rule
          next
        }
        where = resolve(dir, path)
        if (!(where in exists)) where = resolve("include", path)
        if (!(where in exists)) where = resolve(".", path)
        if (where in exists) {
          top = where; sub(/\/.*/, "", top)
          if (top in upper)
            printf "%s:%s: includes \"%s\", a header of %s/: %s must not include it\n", file, line, path, top, rule
          next
        }
        base = path; sub(/.*\//, "", base)
        if (base in owner)
          printf "%s:%s: includes \"%s\", a header of %s/: %s must not include it\n", file, line, path, owner[base], rule
      }')
  if [ -n "$out" ]; then
    echo "$out"
    failed=1
  fi
}

check_files "core/" 1 core/*.cpp core/*.h -- backend lists display
check_files "include/velkara/" 1 include/velkara/*.h -- backend lists display
check_files "backend/" 0 backend/*.cpp backend/*.h -- lists display

if [ -n "$objects" ]; then
  # Symbols defined by the objects of lists/ and display/, with their object.
  defs=$(mktemp)
  trap 'rm -f "$defs"' EXIT
  while IFS= read -r obj; do
    case "$obj" in
      */lists/*.o | */display/*.o)
        "$nm" --defined-only -P "$obj" | awk -v o="$obj" '$2 ~ /^[TDBRVWu]$/ { print $1, o }' ;;
    esac
  done <"$objects" | sort -u -k1,1 >"$defs"
  while IFS= read -r obj; do
    case "$obj" in
      */backend/*.o) folder=backend/ tables="the subsystem tables (backend/subsystems.h)" ;;
      */core/*.o) folder=core/ tables="the service tables (velkara/services.h)" ;;
      *) continue ;;
    esac
    "$nm" -u -P "$obj" | awk '{ print $1 }' | sort -u | join - "$defs" | while read -r sym where; do
      name=$(echo "$sym" | c++filt 2>/dev/null || echo "$sym")
      echo "${obj##*/velkara_objs.dir/}: refers to $name, defined in ${where##*/velkara_objs.dir/}: $folder reaches lists/ and display/ only through $tables"
    done
  done <"$objects" >"$defs.out"
  if [ -s "$defs.out" ]; then
    cat "$defs.out"
    failed=1
  fi
  rm -f "$defs.out"
fi

if [ "$failed" != 0 ]; then
  echo "A lower folder reaches a higher one (core/ < backend/ < lists/, display/)." >&2
  exit 1
fi
echo "folders depend one way: core/ < backend/ < lists/, display/"
