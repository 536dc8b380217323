#!/usr/bin/env bash
# Installs the Debian packages that are missing; does nothing when every one is already there.
#   tools/install-deps.sh play   what building and running the game needs (./play.sh)
#   tools/install-deps.sh [test] that and everything the tests need (./test.sh, tools/fuzz.sh)
set -euo pipefail

play=(
  g++ cmake ninja-build pkgconf
  libtcod-dev libsdl2-dev
)
test=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  python3 xvfb xdotool imagemagick libx11-dev xfonts-base
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64
  clang-14 libclang-rt-14-dev
)

case ${1:-test} in
play) packages=("${play[@]}") ;;
test) packages=("${play[@]}" "${test[@]}") ;;
*) echo "usage: $0 [play|test]" >&2; exit 2 ;;
esac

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
