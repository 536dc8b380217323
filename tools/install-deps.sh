#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need; does nothing when
# every one is already there.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkgconf
  libtcod-dev libsdl2-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xdotool imagemagick libx11-dev
  g++-mingw-w64-x86-64-posix wine64
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
