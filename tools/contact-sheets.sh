#!/usr/bin/env bash
# Contact sheets of the moments a player should feel: five consecutive frames of each, taken in
# a real window, side by side in one picture per moment (balm, cut, shave, knock, launch,
# flight, landing, count-up, win, lose). Headless runs of the authored levels with the bots find
# the first step of each moment; the windowed runs step in lockstep, so each frame shows exactly
# that step.
#
#   tools/contact-sheets.sh [OUT_DIR] [TRESSRUN]     (defaults: sheets/, build/release/tressrun)
#
# Needs xvfb-run and ImageMagick's montage. MOMENTS="balm launch" makes only those sheets;
# STRIDE=N takes every Nth frame instead of every one; JOBS=N windows at once (default 6).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-sheets}
exe=${2:-build/release/tressrun}
moments=${MOMENTS:-"balm cut shave knock launch flight landing count-up win lose"}
stride=${STRIDE:-1}
jobs=${JOBS:-6}
[ -x "$exe" ] || { echo "no game at $exe: build it first (cmake --build --preset release)"; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is needed"; exit 1; }
command -v montage >/dev/null || { echo "ImageMagick's montage is needed (apt-get install imagemagick)"; exit 1; }
[[ "$stride" =~ ^[1-9][0-9]*$ ]] || { echo "STRIDE must be a whole number above 0"; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The bot that brings each moment about: `collect` plays well, `reckless` steers into cutters.
bot_for() {
  case "$1" in
    cut | shave | lose) echo reckless ;;
    *) echo collect ;;
  esac
}

# Headless traces of levels 1-10 for each bot, each with a fresh save.
for bot in collect reckless; do
  for level in 0 1 2 3 4 5 6 7 8 9; do
    mkdir -p "$work/probe_${bot}_$level"
    "$exe" --headless --level "$level" --data-dir "$work/probe_${bot}_$level" --autoplay "$bot" \
      --until end --trace "$work/trace_${bot}_$level.jsonl" >/dev/null 2>&1 || true
  done
done

# Prints "LEVEL STEP" of the first level and step where the moment begins.
find_moment() {
  python3 - "$work" "$1" "$(bot_for "$1")" <<'PY'
import json, sys
work, moment, bot = sys.argv[1:4]
def first(rows, test):
    return next((r["step"] for r in rows if any(test(e) for e in r["events"])), None)
for level in range(10):
    try:
        rows = [json.loads(l) for l in open(f"{work}/trace_{bot}_{level}.jsonl")]
    except OSError:
        continue
    launch = first(rows, lambda e: e == "boss_launch")
    land = first(rows, lambda e: e.startswith("boss_land:"))
    step = None
    if moment in ("balm", "cut", "shave", "win"):
        step = first(rows, lambda e: e == {"win": "win_screen"}.get(moment, moment))
    elif moment == "knock":
        step = first(rows, lambda e: e == "afroman_down")
    elif moment == "lose":
        step = first(rows, lambda e: e == "lose_screen")
    elif moment == "launch":
        step = launch
    elif moment == "landing":
        step = land
    elif moment == "flight" and launch is not None and land is not None:
        step = (launch + land) // 2
    elif moment == "count-up" and land is not None:
        # The first bonus coin to reach the counter after the landing.
        step = next((r["step"] for r in rows if r["step"] > land and "coin_counted" in r["events"]), None)
    if step is not None:
        print(level, step)
        break
PY
}

for moment in $moments; do
  read -r level first < <(find_moment "$moment") || { echo "$moment: not found in levels 1-10"; continue; }
  bot=$(bot_for "$moment")
  frames=()
  for i in 0 1 2 3 4; do
    step=$((first + i * stride))
    shot="$work/${moment}_$i.png"
    frames+=("$shot")
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    mkdir -p "$work/shot_${moment}_$i"
    xvfb-run -a -s "-screen 0 720x1280x24" "$exe" --level "$level" --data-dir "$work/shot_${moment}_$i" \
      --autoplay "$bot" --levels 2 --screenshot "$shot" --screenshot-step "$step" \
      >/dev/null 2>"$work/err_${moment}_$i" || echo "$moment frame $i failed: $(tail -1 "$work/err_${moment}_$i")" &
  done
  echo "$moment: level $((level + 1)), $bot, steps $first.. every $stride"
  echo "$moment $level $first ${frames[*]}" >>"$work/sheets"
done
wait
while read -r moment level first shots; do
  labels=()
  i=0
  for shot in $shots; do
    [ -f "$shot" ] && labels+=(-label "step $((first + i * stride))" "$shot")
    i=$((i + 1))
  done
  [ ${#labels[@]} -gt 0 ] || continue
  montage "${labels[@]}" -tile 5x1 -geometry 360x640+4+4 -pointsize 22 \
    -title "$moment (level $((level + 1)))" "$out/$moment.png"
done <"$work/sheets"
echo "contact sheets in $out"
