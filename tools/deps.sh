#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any is missing.
#   tools/deps.sh run    what building the plug-in and the host and running a
#                        script needs (x86_64 only)
#   tools/deps.sh test   that, and what the tests need: GoogleTest, the X tools
#                        the GUI tests use, clang for the fuzz targets, and the
#                        32-bit ARM cross toolchain, emulator and :armhf packages
set -euo pipefail
what=${1:-test}
RUN_PKGS="cmake g++ make pkg-config libwxgtk3.2-dev libwxgtk-webview3.2-dev libexpat1-dev
      liblua5.1-0-dev libpng-dev xvfb xauth"
# The GUI tests and the command generator click and type through the X test
# extension (from Python, and from a small C helper).
TEST_PKGS="libgtest-dev imagemagick clang libclang-rt-14-dev openbox trayer python3 libx11-dev libxtst6"
# The 32-bit ARM (armhf) cross build: the cross compiler, the emulator the
# tests run under, and the armhf development packages (Debian multiarch),
# with GTK's loader of the theme's SVG images (x86_64 gets it with GTK).
ARMHF_PKGS="crossbuild-essential-armhf qemu-user libwxgtk3.2-dev:armhf libwxgtk-webview3.2-dev:armhf
      libexpat1-dev:armhf liblua5.1-0-dev:armhf libpng-dev:armhf libgtest-dev:armhf librsvg2-common:armhf"
case "$what" in
  run) wanted="$RUN_PKGS" ;;
  test) wanted="$RUN_PKGS $TEST_PKGS $ARMHF_PKGS" ;;
  *) echo "usage: tools/deps.sh run|test" >&2; exit 2 ;;
esac
missing=""
for p in $wanted; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  if [ "$(id -u)" != 0 ]; then SUDO=sudo; else SUDO=; fi
  case "$missing" in
    *:armhf*)
      if ! dpkg --print-foreign-architectures | grep -qx armhf; then
        $SUDO dpkg --add-architecture armhf
      fi ;;
  esac
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi

# The armhf image loaders' list: without binfmt the package's own trigger
# cannot run the armhf lister and leaves the list empty, so GTK under
# qemu-arm would load no SVG image of its theme. It is made through the
# emulator when it does not name the SVG loader.
if [ "$what" = test ]; then
  lister=/usr/lib/arm-linux-gnueabihf/gdk-pixbuf-2.0/gdk-pixbuf-query-loaders
  cache=/usr/lib/arm-linux-gnueabihf/gdk-pixbuf-2.0/2.10.0/loaders.cache
  if [ -x "$lister" ] && ! grep -q svg "$cache" 2>/dev/null; then
    if [ "$(id -u)" != 0 ]; then SUDO=sudo; else SUDO=; fi
    $SUDO qemu-arm "$lister" --update-cache
  fi
fi
