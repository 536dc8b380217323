#!/usr/bin/env bash
# Runs a Windows console program under Wine, headless: wine-run.sh PROGRAM [ARGS...]
# The Wine prefix is ORB_WINEPREFIX, or "wineprefix" in the current folder's build tree (the
# folder holding CMakeCache.txt at or above the program). Its first use creates it without
# any dialog: no display, and the Mono and Gecko installers are switched off.
#   wine-run.sh --prepare   only makes sure that ORB_WINEPREFIX exists, ends the Wine session
#                           running in it (its desktop process keeps the display it started
#                           on, and windows cannot be made on another), and prints the path of
#                           Wine's program loader (for tests that run programs themselves)
set -uo pipefail

program=$1
shift
prepare=false
if [ "$program" = --prepare ]; then
  prepare=true
  [ -n "${ORB_WINEPREFIX:-}" ] || { echo "wine-run.sh: --prepare needs ORB_WINEPREFIX" >&2; exit 2; }
fi

if [ -z "${ORB_WINEPREFIX:-}" ]; then
  dir=$(cd "$(dirname "$program")" && pwd)
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do
    dir=$(dirname "$dir")
  done
  [ "$dir" = / ] && dir=$(cd "$(dirname "$program")" && pwd)
  ORB_WINEPREFIX=$dir/wineprefix
fi

# Wine ends at once with status 0 when given a program of this machine: refuse that, so that
# a wrong command never passes as a test.
if ! $prepare && [ "$(head -c 2 "$program" 2>/dev/null)" != MZ ]; then
  echo "wine-run.sh: $program is not a Windows program" >&2
  exit 126
fi

wine=$(command -v wine64 || true)
[ -z "$wine" ] && [ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64
if [ -z "$wine" ]; then
  echo "wine-run.sh: wine64 is not installed" >&2
  exit 127
fi

export WINEPREFIX=$ORB_WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

# Programs started at once on a fresh prefix would race to create it: one creates it under a
# lock, the others wait for it.
if [ ! -f "$WINEPREFIX/.orb-ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.orb-ready" ]; then
      timeout 300 "$wine" wineboot --init </dev/null >/dev/null 2>&1
      touch "$WINEPREFIX/.orb-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
if $prepare; then
  server=$(dirname "$wine")/wineserver64
  [ -x "$server" ] || server=$(dirname "$wine")/wineserver
  "$server" -k >/dev/null 2>&1
  timeout 60 "$server" -w
  echo "$wine"
  exit 0
fi

# Now and then, with many programs starting at once, Wine ends one within milliseconds with
# status 1, before it has run or printed anything. The programs run here are test programs,
# which print a line before any test, so a silent status 1 is a failed start: try it again.
output=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$output" "$errors"' EXIT
for attempt in 1 2 3; do
  "$wine" "$program" "$@" </dev/null >"$output" 2>"$errors"
  status=$?
  if [ "$status" -ne 1 ] || [ -s "$output" ] || [ -s "$errors" ]; then
    break
  fi
  echo "wine-run.sh: Wine ended $(basename "$program") silently at start-up (attempt $attempt)" >&2
done
# Windows programs end their lines with CR LF; the tools reading this output expect LF.
tr -d '\r' <"$output"
tr -d '\r' <"$errors" >&2
exit "$status"
