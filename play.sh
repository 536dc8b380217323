#!/usr/bin/env bash
# Sets up what the game needs (no test packages), builds the game alone and starts it.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh play
cmake --preset play >/dev/null
cmake --build --preset play -j "$(nproc)"
cd build && exec ./orbelline
