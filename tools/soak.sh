#!/usr/bin/env bash
# Soak: the bot plays level after level in one headless run, twice.
#   1. LEVELS levels (default 200) in the game built with AddressSanitizer and
#      UndefinedBehaviorSanitizer: fails on any sanitizer report and on a level that never ends.
#   2. MEMORY_LEVELS levels (default 1000) in the release build: fails when the peak memory after
#      the last level is more than 10 % above the peak after level 10 (something grows with every
#      level). Measured here, not under the sanitizers, whose own bookkeeping grows as it runs and
#      would blur a leak into noise.
# Prints the figures of both runs.
#   tools/soak.sh [LEVELS [MEMORY_LEVELS]]
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-200}
memory_levels=${2:-1000}
[ "$levels" -ge 1 ] || { echo "soak: play at least 1 level" >&2; exit 2; }
[ "$memory_levels" -ge 10 ] || { echo "soak: measure memory over at least 10 levels" >&2; exit 2; }
tools/install-deps.sh
# Reuses the sanitizer build of tools/test.sh and the release build when they are there.
cmake --preset asan >/dev/null
cmake --build --preset asan --target tressrun -j"$(nproc)" >/dev/null
cmake --preset release >/dev/null
cmake --build --preset release --target tressrun -j"$(nproc)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Plays $2 levels with $1 (one more, so that the process is still there when the last result
# line comes), noting the peak memory after level 10 and after the last. Sets n, wins, at10,
# atlast and status.
play() {
  local exe=$1 count=$2 name=$3
  rm -f "$work/results"
  mkfifo "$work/results"
  "$exe" --headless --scene game --autoplay collect --levels $((count + 1)) \
    --data-dir "$work/data-$name" >"$work/results" 2>"$work/stderr-$name" &
  local pid=$! start=$SECONDS
  n=0 wins=0 at10='' atlast=''
  while IFS= read -r line; do
    n=$((n + 1))
    [ $n -le "$count" ] && case $line in *'"result":"win"'*) wins=$((wins + 1)) ;; esac
    [ $n -eq 10 ] && at10=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    [ $n -eq "$count" ] && atlast=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    [ $((n % 100)) -eq 0 ] && echo "soak: $name, $n levels in $((SECONDS - start)) s"
  done <"$work/results"
  status=0
  wait $pid || status=$?
  seconds=$((SECONDS - start))
}

# 1. The sanitizers. A small quarantine: freed memory is still checked for a while.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=16
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
play build/asan/tressrun "$levels" asan
if [ $status -ne 0 ] || grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error" "$work/stderr-asan"; then
  echo "soak: FAILED, the sanitizer build exited $status after $n levels:"
  tail -60 "$work/stderr-asan"
  exit 1
fi
[ $n -eq $((levels + 1)) ] || { echo "soak: FAILED, only $n result lines from the sanitizer build"; exit 1; }
echo "soak: $levels levels ($wins won) in $seconds s under the sanitizers, no report"

# 2. Memory, in the build players get.
play build/release/tressrun "$memory_levels" release
[ $status -eq 0 ] || { echo "soak: FAILED, the release build exited $status: $(tail -5 "$work/stderr-release")"; exit 1; }
[ $n -eq $((memory_levels + 1)) ] || { echo "soak: FAILED, only $n result lines from the release build"; exit 1; }
echo "soak: $memory_levels levels ($wins won) in $seconds s, release build: peak memory $at10 kB" \
  "after level 10, $atlast kB after level $memory_levels" \
  "($(awk -v a="$at10" -v b="$atlast" 'BEGIN {printf "%+.1f", (b - a) * 100 / a}') %)"
if [ "$atlast" -gt $((at10 * 110 / 100)) ]; then
  echo "soak: FAILED, memory grew by more than 10 %"
  exit 1
fi
