#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test: the unit and end-to-end tests, then the
# unit tests again under ASan+UBSan and under TSan, a bounded run of the fuzzers of every
# reader, then the Windows stage: SDL2 and libtcod built from ../shared/vendor (once), the
# Windows game and the unit tests built in Release and Debug, the unit tests and the game's
# scenarios run under Wine.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh test

jobs=$(nproc)
# The long runs print what they did on lines of their own, which ctest keeps in its log.
report() {
  local log=$1/Testing/Temporary/LastTest.log
  [ -f "$log" ] || return 0
  grep -h '^durability: ' "$log" || true
  grep -h -e '^memory: ' -e '^waiting for a key: ' "$log" || true
  awk -v preset="$2" '/^soak: game / { games++; commands += $4; loads += $6 }
    /^soak: heap of game / { heaps++; start += $6; end += $11; grow = $11 - $6
      if (heaps == 1 || grow > most) most = grow }
    END { if (games) printf "soak (%s): %d commands over %d games, %d saved games loaded\n",
      preset, commands, games, loads
      if (heaps) printf "soak (%s): the engine heap %.1f MB at the start of a game, %.1f MB at " \
        "its end (means of %d games; at most %.1f MB more)\n",
        preset, start / heaps / 1024, end / heaps / 1024, heaps, most / 1024 }' "$log"
}

run_preset() {
  local dir=build
  [ "$1" = default ] || dir=build-$1
  echo "== $1 =="
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
  ctest --preset "$1"
  report "$dir" "$1"
}

for preset in default asan tsan; do
  run_preset "$preset"
done
tools/fuzz.sh 30

# The Windows stage, with its figures on lines of their own at the end.
began=$SECONDS
run_preset windows
run_preset windows-debug
count() { ctest --preset "$1" -N "${@:2}" | sed -n 's/^Total Tests: //p'; }
echo "windows: $(count windows -LE windows-e2e) unit tests under Wine (Release)"
echo "windows: $(count windows -L windows-e2e) game scenarios under Wine (Release)," \
  "$(count windows-debug) with the Debug game"
echo "windows: the stage took $((SECONDS - began)) s"
