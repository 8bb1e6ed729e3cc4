#!/usr/bin/env bash
# Builds and runs every test: the debug build, then (in CI, or with --asan) the whole suite
# again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)
# From scratch (CI), unity builds halve the compile time.
unity=OFF
[ "${CI:-}" = "true" ] && unity=ON
cmake --preset debug -DTRESSRUN_BUILD_TESTS=ON -DTRESSRUN_BUILD_BENCH=ON -DTRESSRUN_UNITY_BUILD=$unity >/dev/null
cmake --build --preset debug -j"$jobs"
ctest --preset debug -j"$jobs"
if [ "${CI:-}" = "true" ] || [ "${1:-}" = "--asan" ]; then
  cmake --preset asan -DTRESSRUN_BUILD_TESTS=ON -DTRESSRUN_BUILD_BENCH=OFF -DTRESSRUN_UNITY_BUILD=$unity >/dev/null
  cmake --build --preset asan -j"$jobs"
  ctest --preset asan -j"$jobs"
fi
