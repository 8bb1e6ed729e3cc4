#!/usr/bin/env bash
# Soak: the bot plays LEVELS levels (default 200) in one headless run of the game built with
# AddressSanitizer and UndefinedBehaviorSanitizer. Fails on any sanitizer report, on a level that
# never ends, and when the peak memory after the last level is more than 10 % above the peak
# after level 10 (something grows with every level). Prints both peaks.
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-200}
[ "$levels" -ge 10 ] || { echo "soak: play at least 10 levels" >&2; exit 2; }
tools/install-deps.sh
# Reuses the sanitizer build of tools/test.sh when it is there.
cmake --preset asan >/dev/null
cmake --build --preset asan --target tressrun -j"$(nproc)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkfifo "$work/results"

# A small quarantine: freed memory is still checked for a while, but the quarantine filling up
# over the first levels is not mistaken for growth.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=16
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
# One level more than measured, so that the process is still there when the last line comes.
build/asan/tressrun --headless --scene game --autoplay collect --levels $((levels + 1)) \
  --data-dir "$work/data" >"$work/results" 2>"$work/stderr" &
pid=$!
peak() { awk '/^VmHWM:/ {print $2}' "/proc/$pid/status"; }
n=0 wins=0 at10='' atlast='' start=$SECONDS
while IFS= read -r line; do
  n=$((n + 1))
  [ $n -le "$levels" ] && case $line in *'"result":"win"'*) wins=$((wins + 1)) ;; esac
  [ $n -eq 10 ] && at10=$(peak)
  [ $n -eq "$levels" ] && atlast=$(peak)
  [ $((n % 50)) -eq 0 ] && echo "soak: $n levels in $((SECONDS - start)) s"
done <"$work/results"
status=0
wait $pid || status=$?
if [ $status -ne 0 ] || grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error" "$work/stderr"; then
  echo "soak: FAILED, the game exited $status after $n levels:"
  tail -60 "$work/stderr"
  exit 1
fi
[ $n -eq $((levels + 1)) ] || { echo "soak: FAILED, only $n result lines"; exit 1; }
echo "soak: $levels levels ($wins won) in $((SECONDS - start)) s, no sanitizer report"
echo "soak: peak memory $at10 kB after level 10, $atlast kB after level $levels" \
  "($(awk -v a="$at10" -v b="$atlast" 'BEGIN {printf "%+.1f", (b - a) * 100 / a}') %)"
if [ "$atlast" -gt $((at10 * 110 / 100)) ]; then
  echo "soak: FAILED, memory grew by more than 10 %"
  exit 1
fi
