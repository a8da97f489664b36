#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs an example from there
# with the installed host and plug-in; then makes the Debian package and
# checks its architecture and files.
#   install.sh BUILD_DIR WITH_DISPLAY ARCH [EMULATOR...]
set -euo pipefail
build=$1; with_display=$2; arch=$3; shift 3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
for f in bin/corvantis lib/corvantis/plugins/velkara.cvx lib/corvantis/plugins/velkara_webview.so \
         share/doc/velkara/README.md \
         share/doc/velkara/docs/reference.md share/velkara/examples/demo.lua; do
  [ -e "$tmp/prefix/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
# Nothing of the build folder may be used: the host finds the plug-in beside
# its own bin/ folder.
mkdir "$tmp/elsewhere"
(cd "$tmp/elsewhere" && HOME="$tmp" "$with_display" "$@" "$tmp/prefix/bin/corvantis" \
   "$tmp/prefix/share/velkara/examples/demo.lua" 2 >"$tmp/out" 2>&1) || {
  echo "the installed demo failed:" >&2; cat "$tmp/out" >&2; exit 1; }
# The HTML view's module is found beside the installed plug-in.
cat >"$tmp/html.lua" <<'EOF'
corvantis.require("velkara")
zoad.CreateApp('<application><window id="w"><vgroup><htmlview id="hv"/></vgroup></window></application>')
print("made")
EOF
(cd "$tmp/elsewhere" && HOME="$tmp" "$with_display" "$@" "$tmp/prefix/bin/corvantis" "$tmp/html.lua" \
   >"$tmp/out" 2>&1 && grep -qx made "$tmp/out") || {
  echo "the installed plug-in could not make an HTML view:" >&2; cat "$tmp/out" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$tmp/pkg" >/dev/null)
deb=$(ls "$tmp"/pkg/*.deb)
got=$(dpkg-deb -f "$deb" Architecture)
[ "$got" = "$arch" ] || { echo "package architecture $got, want $arch" >&2; exit 1; }
dpkg-deb -c "$deb" >"$tmp/files"
for f in ./usr/bin/corvantis ./usr/lib/corvantis/plugins/velkara.cvx ./usr/lib/corvantis/plugins/velkara_webview.so \
         ./usr/share/velkara/examples/demo.lua; do
  grep -q " $f\$" "$tmp/files" || { echo "not in the package: $f" >&2; exit 1; }
done
echo "installed and packaged: $(basename "$deb")"
