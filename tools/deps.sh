#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any is missing.
set -euo pipefail
PKGS="cmake g++ make pkg-config libwxgtk3.2-dev libwxgtk-webview3.2-dev libexpat1-dev
      liblua5.1-0-dev libpng-dev libgtest-dev xvfb xauth imagemagick clang
      libclang-rt-14-dev openbox trayer libx11-dev libxtst6"
# The 32-bit ARM (armhf) cross build: the cross compiler, the emulator the
# tests run under, and the armhf development packages (Debian multiarch).
ARMHF_PKGS="crossbuild-essential-armhf qemu-user libwxgtk3.2-dev:armhf libwxgtk-webview3.2-dev:armhf
      libexpat1-dev:armhf liblua5.1-0-dev:armhf libpng-dev:armhf libgtest-dev:armhf"
missing=""
for p in $PKGS $ARMHF_PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  if [ "$(id -u)" != 0 ]; then SUDO=sudo; else SUDO=; fi
  if ! dpkg --print-foreign-architectures | grep -qx armhf; then
    $SUDO dpkg --add-architecture armhf
  fi
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi
