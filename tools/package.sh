#!/usr/bin/env bash
# Builds the release and its Debian package, build/package/tressrun_<version>_<arch>.deb, which
# installs with `apt install ./build/package/tressrun_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
build=build/package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTRESSRUN_BUILD_TESTS=OFF -DTRESSRUN_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-8}"
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/tressrun_*.deb
