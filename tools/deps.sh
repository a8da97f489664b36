#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any is missing.
set -euo pipefail
PKGS="cmake g++ make pkg-config libwxgtk3.2-dev libwxgtk-webview3.2-dev libexpat1-dev
      liblua5.1-0-dev libpng-dev libgtest-dev xvfb xauth imagemagick clang
      libclang-rt-14-dev openbox trayer"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  if [ "$(id -u)" != 0 ]; then SUDO=sudo; else SUDO=; fi
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi
