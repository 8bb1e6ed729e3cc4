#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 20), starting from
# the seed corpus in fuzz/corpus/<target> and the words of fuzz/<target>.dict if there is one.
# A crash, a leak, an input slower than 10 s or one taking more than 2 GB fails the run and
# leaves its input in build/fuzz/crashes; make it a regression test under tests/.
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
  # Long enough for what only long inputs reach: nesting thousands deep, runaway script lines.
  case $name in
    template | script) max_len=65536 ;;
    *) max_len=16384 ;;
  esac
  options=(-max_len=$max_len)
  [ -f "fuzz/$name.dict" ] && options+=(-dict="fuzz/$name.dict")
  if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "${options[@]}" -artifact_prefix="$build/crashes/$name-" "$work" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}' | tail -1)
    cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
    echo "fuzz $name: ok, ${runs:-?} executions in ${seconds}s, ${cov:-cov ?}, corpus $(ls "$work" | wc -l) inputs"
  else
    echo "fuzz $name: FAILED (see $log)"
    tail -30 "$log"
    status=1
  fi
done
exit $status
