#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test: the unit and end-to-end tests, then the
# unit tests again under ASan+UBSan and under TSan, then the Windows build of the libtcod-free
# modules with their unit tests under Wine.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh

jobs=$(nproc)
for preset in default asan tsan windows; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset"
done
