#!/usr/bin/env bash
# Cross-builds the Windows game's libraries from their release sources with mingw-w64:
#   windows/build-deps.sh VENDOR DEPS
# VENDOR holds SDL2-2.26.5.tar.xz and libtcod-1.18.1.tar.xz; both are checked against the
# checksums in windows/vendor.sha256 before anything is built. SDL2 and libtcod are installed
# into DEPS/install (include/, lib/, bin/ with SDL2.dll and libtcod.dll). A stamp holding the
# archives' checksums marks a finished build: with the same archives nothing is built again.
set -euo pipefail

vendor=$(cd "$1" && pwd)
mkdir -p "$2"
deps=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
toolchain=$here/toolchain-mingw64.cmake
jobs=${ORB_JOBS:-$(nproc)}

# Two configurations may share DEPS: one builds, the other waits and then finds the stamp.
exec 9>"$deps/.lock"
flock 9

sums=$(cd "$vendor" && sha256sum -c "$here/vendor.sha256" 2>&1) || {
  echo "build-deps.sh: the archives in $vendor do not match windows/vendor.sha256:" >&2
  echo "$sums" >&2
  exit 1
}
stamp=$deps/install/.orb-stamp
if [ -f "$stamp" ] && cmp -s "$stamp" "$here/vendor.sha256"; then
  exit 0
fi

echo "build-deps.sh: building SDL2 and libtcod for Windows in $deps" >&2
rm -rf "$deps/src" "$deps/build" "$deps/install"
mkdir -p "$deps/src"
tar -xJf "$vendor/SDL2-2.26.5.tar.xz" -C "$deps/src"
tar -xJf "$vendor/libtcod-1.18.1.tar.xz" -C "$deps/src"

# build NAME SOURCE [CMAKE ARGS...]: configure, build and install one library, quietly unless
# it fails.
build() {
  local name=$1 source=$2 log=$deps/build/$1.log
  shift 2
  mkdir -p "$deps/build"
  if ! {
    cmake -S "$source" -B "$deps/build/$name" -G Ninja --toolchain "$toolchain" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps/install" \
      -DCMAKE_CROSSCOMPILING_EMULATOR= "$@" &&
      cmake --build "$deps/build/$name" -j "$jobs" &&
      cmake --install "$deps/build/$name"
  } >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "build-deps.sh: building $name failed; the whole log is $log" >&2
    exit 1
  fi
}

build sdl2 "$deps/src/SDL2-2.26.5" -DSDL_TEST=OFF -DSDL_STATIC=OFF -DSDL_SHARED=ON
# The toolchain searches the mingw-w64 tree only: SDL2's configuration is named by its path.
build libtcod "$deps/src/libtcod-1.18.1" -DBUILD_SHARED_LIBS=ON \
  -DSDL2_DIR="$deps/install/lib/cmake/SDL2" -DLIBTCOD_SAMPLES=OFF -DLIBTCOD_TESTS=OFF
cp "$here/vendor.sha256" "$stamp"
