#!/usr/bin/env bash
# Builds the release game and runs it; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release -DTRESSRUN_BUILD_TESTS=OFF -DTRESSRUN_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release --target tressrun -j"$(nproc)"
exec ./build/release/tressrun "$@"
