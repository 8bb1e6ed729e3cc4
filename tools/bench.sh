#!/usr/bin/env bash
# Builds the release preset and runs the whole-game benchmarks, one line per figure:
#   NAME value unit (target)
# then says which lines miss their targets (docs/performance.md tells why). The windowed ones
# (the busiest frame, start-up) run under one Xvfb started here, with Mesa's software GL.
# Every timing is a median of repetitions (the physics layer against bare Bullet: a mean of 500
# steps each) and every figure a ratio taken in the same run; the load average is printed at the
# start and the end.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake --preset release -DTRESSRUN_BUILD_BENCH=ON >/dev/null
cmake --build --preset release --target bench_game bench_game_frame bench_physics bench_frame_motion \
  -j"$jobs" >/dev/null
bench=build/release/bench
out=$(mktemp)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -f "$out"
}
trap cleanup EXIT

run() { "$@" | tee -a "$out"; }
# The timings are wall-clock: what else the machine runs shows in them.
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"

# 1-4, 6: headless.
run "$bench/bench_game" headroom
run "$bench/bench_game" crowd
run "$bench/bench_game" sleeping
run "$bench/bench_game" build
run "$bench/bench_game" memory
run "$bench/bench_physics" 500
# Smoothness and touch latency at 60, 90 and 120 Hz, blended and not, side by side: the game's
# loop behind a window back-end with a fake clock, drawn through the draw list (no GL needed).
run "$bench/bench_frame_motion"

# 5, 7: a display for the renderer, already running when each timed process starts.
display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 720x1280x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.05
done
export DISPLAY=":$display"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
run "$bench/bench_game_frame" 2>/dev/null
for scene in title game; do
  "$bench/bench_game_frame" startup "$scene" "$(date +%s%N)" >/dev/null 2>&1  # a warm-up
  for _ in 1 2 3 4 5 6 7; do
    "$bench/bench_game_frame" startup "$scene" "$(date +%s%N)" 2>/dev/null
  done | sort -k2 -g | sed -n 4p | tee -a "$out"  # the median of seven
done

echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
awk '
  match($0, /\(target (<=|>=) [0-9.]+\)/) {
    split(substr($0, RSTART + 8, RLENGTH - 9), t, " ")
    if ((t[1] == "<=" && $2 + 0 > t[2] + 0) || (t[1] == ">=" && $2 + 0 < t[2] + 0)) missed = missed " " $1
    ++targets
  }
  END {
    if (missed == "") printf "all %d targets met\n", targets
    else printf "missed:%s (see docs/performance.md)\n", missed
  }' "$out"
