#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 20), starting from
# the seed corpus in fuzz/corpus/<target>. A crash, a leak or an input slower than 10 s fails the
# run and leaves its input in build/fuzz/crashes; make it a regression test under tests/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
tools/install-deps.sh
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTRESSRUN_BUILD_TESTS=OFF -DTRESSRUN_BUILD_BENCH=OFF -DTRESSRUN_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_targets -j"$(nproc)" >/dev/null
mkdir -p "$build/crashes"
status=0
for source in fuzz/*_fuzz.cpp; do
  name=$(basename "$source" _fuzz.cpp)
  target="$build/fuzz/${name}_fuzz"
  work="$build/corpus/$name"
  mkdir -p "$work"
  [ -d "fuzz/corpus/$name" ] && cp -n fuzz/corpus/"$name"/* "$work"/ 2>/dev/null || true
  log="$build/$name.log"
  if "$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$name-" "$work" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}' | tail -1)
    echo "fuzz $name: ok, ${runs:-?} executions in ${seconds}s, corpus $(ls "$work" | wc -l) inputs"
  else
    echo "fuzz $name: FAILED (see $log)"
    tail -30 "$log"
    status=1
  fi
done
exit $status
