#!/usr/bin/env bash
# Every way into the game pauses while its window is hidden, as the title does: the title left
# alone, --level 3 and --scene game each run in a window under Xvfb, are unmapped (minimised)
# for four seconds and mapped again. Taps before and after mark the steps in the recording.
set -u
exe=$1
fail() { echo "FAIL: $*"; exit 1; }
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || fail "needs xvfb-run and xdotool"
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
source "$(dirname "$0")/support/window_exe.sh"
windowed=$(window_exe "$exe" "$work")

cat >"$work/drive.sh" <<'DRIVE'
exe=$1 out=$2; shift 2
mkdir -p "$out"
"$exe" --record "$out/rec" --trace "$out/trace" --data-dir "$out/data" "$@" >"$out/log" 2>&1 &
pid=$!
source "$TRESSRUN_WINDOW_SUPPORT"
wid=$(find_window $pid)
[ -n "$wid" ] || { echo "no window" >>"$out/log"; kill $pid; exit 1; }
xdotool windowfocus --sync "$wid"
sleep 1
# A tap away from the buttons writes the step it came at to the recording.
tap() { xdotool mousemove --window "$wid" 360 300 click 1; }
tap; sleep 2; tap
xdotool windowunmap --sync "$wid"; sleep 4; xdotool windowmap --sync "$wid"
xdotool windowfocus --sync "$wid"; sleep 0.5
tap; sleep 1; tap
kill -TERM $pid
wait $pid
DRIVE

# Each entry's options (none: the title).
entries=("title:" "level:--level 3" "scene:--scene game")
for entry in "${entries[@]}"; do
  name=${entry%%:*}
  # shellcheck disable=SC2086  # the entry's options are words
  timeout 60 xvfb-run -a -s "-screen 0 720x1280x24" bash "$work/drive.sh" "$windowed" \
    "$work/$name" ${entry#*:} || fail "$name: the windowed run failed: $(cat "$work/$name/log")"
  # The steps of the four presses: 2 s shown, then 4 s hidden and 0.5 s shown, then 1 s shown.
  read -r t1 t2 t3 t4 < <(awk '$2 == "down" {printf "%s ", $1}' "$work/$name/rec")
  [ -n "${t4:-}" ] || fail "$name: four presses were not recorded: $(cat "$work/$name/rec")"
  shown=$((t2 - t1)) hidden=$((t3 - t2)) again=$((t4 - t3))
  echo "$name: 2 s shown ran $shown steps, 4 s hidden (+0.5 s) $hidden, 1 s shown again $again"
  [ "$shown" -ge 10 ] && [ "$again" -ge 5 ] || fail "$name: the game hardly ran while shown"
  # Rates, not counts: a loaded machine runs the paced loop slower than real time, and unevenly.
  # Paused, the hidden span runs its half second shown; running on, 4.5 s of steps, and faster
  # than shown (nothing is drawn). Two seconds' worth at the best rate seen lies between.
  rate=$((shown / 2 > again ? shown / 2 : again))
  [ "$hidden" -lt $((2 * rate)) ] || fail "$name: $hidden steps ran in 4 s hidden, at $rate a second shown"
done
grep -q '"scene":"game"' "$work/level/trace" || fail "--level 3 did not open the game"
grep -q '"scene":"game"' "$work/scene/trace" || fail "--scene game did not open the game"
echo ok
