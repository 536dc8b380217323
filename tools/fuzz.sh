#!/usr/bin/env bash
# Fuzzes every reader of outside data: installs what is missing, builds the libFuzzer targets
# of tests/fuzz with clang-14 under ASan+UBSan, writes the seed corpus with the game's own
# writers, replays the inputs kept under tests/fuzz/regressions/<target>/, then runs each
# target for a bounded time on its corpus and prints the executions of each.
#   tools/fuzz.sh [seconds per target]        (default 30)
# ORB_FUZZ_BUILD names the build folder (default build-fuzz at the root); ORB_FUZZ_JOBS the
# number of targets run at once (default: all). A crash leaves its input under
# <build>/fuzz-artifacts/ until the next run; once mended, keep it in
# tests/fuzz/regressions/<target>/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
case $seconds in
'' | *[!0-9]*) echo "usage: $0 [seconds per target]" >&2; exit 2 ;;
esac

"$root/tools/install-deps.sh"

fuzz=$root/tests/fuzz
build=${ORB_FUZZ_BUILD:-$root/build-fuzz}
targets=(savegame deffile config fragment text wordlist msg)

echo "== fuzz: build =="
cmake -S "$fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
"$build/fuzz_seeds" "$fuzz/corpus"

# The targets' scratch files (the readers that take a path) stay in the build folder.
export TMPDIR=$build/fuzz-tmp
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"
export LSAN_OPTIONS=suppressions=$fuzz/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The options of each target. The world-definition reader keeps every text it reads for
# the life of the program, and libtcod's parser under the settings reader loses its lexer
# on every failed parse (lsan.supp), so each of their inputs would look like a leak to
# libFuzzer and pay a full leak scan: ten times slower. That lost lexer, some 16 KB a run,
# also gives the settings reader a larger memory limit.
target_options() {
  case $1 in
  deffile) echo "-detect_leaks=0 -rss_limit_mb=2048" ;;
  config) echo "-detect_leaks=0 -rss_limit_mb=6144" ;;
  *) echo "-rss_limit_mb=2048" ;;
  esac
}

echo "== fuzz: regressions =="
for t in "${targets[@]}"; do
  inputs=()
  if [ -d "$fuzz/regressions/$t" ]; then
    while IFS= read -r -d '' f; do inputs+=("$f"); done \
      < <(find "$fuzz/regressions/$t" -type f ! -name 'README*' -print0 | sort -z)
  fi
  [ ${#inputs[@]} -eq 0 ] && continue
  # shellcheck disable=SC2046
  if ! "$build/fuzz_$t" -timeout=10 $(target_options "$t") "${inputs[@]}" \
    >"$build/regressions-$t.log" 2>&1; then
    cat "$build/regressions-$t.log"
    echo "fuzz: $t: a kept regression input fails again" >&2
    exit 1
  fi
  echo "fuzz: $t: ${#inputs[@]} regression inputs replayed"
done

echo "== fuzz: $seconds s per target =="
logs=$build/fuzz-logs
artifacts=$build/fuzz-artifacts
rm -rf "$logs" "$build/fuzz-work" "$artifacts"
mkdir -p "$logs" "$artifacts"
jobs=${ORB_FUZZ_JOBS:-${#targets[@]}}
run_target() {
  local t=$1 work=$build/fuzz-work/$1 rc=0
  mkdir -p "$work"
  # New inputs go to the scratch corpus (the first folder), never into the kept seeds.
  # shellcheck disable=SC2046
  "$build/fuzz_$t" -max_total_time="$seconds" -timeout=10 \
    -malloc_limit_mb=512 -close_fd_mask=3 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$t-" $(target_options "$t") "$work" "$fuzz/corpus/$t" \
    >"$logs/$t.log" 2>&1 || rc=$?
  echo "$rc" >"$logs/$t.rc"
}
running=0
for t in "${targets[@]}"; do
  run_target "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

passed=0
failed=0
for t in "${targets[@]}"; do
  rc=$(cat "$logs/$t.rc" 2>/dev/null || echo 1)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$t.log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$logs/$t.log" | tail -1)
  added=$(sed -n 's/^stat::new_units_added: *//p' "$logs/$t.log" | tail -1)
  rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$logs/$t.log" | tail -1)
  if [ "$rc" = 0 ]; then
    passed=$((passed + 1))
    echo "fuzz: $t: ${runs:-0} executions in $seconds s (${rate:-0}/s), ${added:-0} new inputs, peak ${rss:-?} MB"
  else
    failed=$((failed + 1))
    echo "fuzz: $t: FAILED after ${runs:-?} executions (exit $rc); log $logs/$t.log"
    # The run closed the target's own output; a replay of the input shows all of it.
    for input in "$artifacts/$t"-*; do
      [ -f "$input" ] || continue
      echo "  input kept: $input"
      # shellcheck disable=SC2046
      "$build/fuzz_$t" -timeout=10 $(target_options "$t") "$input" 2>&1 | grep -v '^INFO:' | tail -40 || true
    done
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
