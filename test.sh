#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test: the unit and end-to-end tests, then the
# unit tests again under ASan+UBSan and under TSan, a bounded run of the fuzzers of every
# reader, then the Windows build of the libtcod-free modules with their unit tests under Wine.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh

jobs=$(nproc)
run_preset() {
  echo "== $1 =="
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
  ctest --preset "$1"
}

for preset in default asan tsan; do
  run_preset "$preset"
done
tools/fuzz.sh 30
run_preset windows
