#!/usr/bin/env bash
# Renders every authored level at three moments, played by the `collect` bot, into a folder
# for review: levelNN_1_start.png (just running), levelNN_2_mid.png (halfway to the boss) and
# levelNN_3_finish.png (the boss on its step). A headless run of each level first finds the
# moments; the windowed runs step in lockstep, so they show exactly those steps.
#
#   tools/gallery.sh [OUT_DIR] [TRESSRUN]      (defaults: gallery/, build/release/tressrun)
#
# Needs xvfb-run. LEVELS="1 5" renders only those levels; JOBS=N windows at once (default 6):
# the windowed runs are paced in real time, so a late moment takes a while. WEAR="hair_copper
# outfit_navy" dresses the runner in those looks of assets/looks.json (as if bought and worn).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-gallery}
exe=${2:-build/release/tressrun}
levels=${LEVELS:-"1 2 3 4 5 6 7 8 9 10"}
jobs=${JOBS:-6}
[ -x "$exe" ] || { echo "no game at $exe: build it first (cmake --build --preset release)"; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is needed"; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A data dir whose save owns and wears the looks asked for (the game's looks change no play).
data_dir() {
  mkdir -p "$1"
  { echo "# tressrun save v1"
    for look in ${WEAR:-}; do echo "Owned.$look 1"; echo "Worn.$look 1"; done
    echo "# end"; } >"$1/save.txt"
  echo "$1"
}

for n in $levels; do
  level=$((n - 1))
  name=$(printf 'level%02d' "$n")
  "$exe" --headless --level "$level" --data-dir "$(data_dir "$work/probe$n")" --autoplay collect \
    --trace "$work/trace$n.jsonl" >/dev/null
  # Steps of the three moments: 40 steps into the run, halfway to the strike, 20 after landing.
  read -r start mid finish < <(python3 - "$work/trace$n.jsonl" <<'PY'
import json, sys
run = strike = land = last = None
for line in open(sys.argv[1]):
    s = json.loads(line)
    last = s["step"]
    if run is None and s.get("mode") == 0:
        run = s["step"]
    if strike is None and s.get("mode") == 2:
        strike = s["step"]
    if land is None and any(e.startswith("boss_land") for e in s["events"]):
        land = s["step"]
run = run or 0
strike = strike or last
land = land or last
print(run + 40, (run + strike) // 2, min(land + 20, last))
PY
)
  for moment in "1_start:$start" "2_mid:$mid" "3_finish:$finish"; do
    label=${moment%%:*}
    step=${moment##*:}
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    xvfb-run -a -s "-screen 0 720x1280x24" "$exe" --level "$level" --data-dir "$(data_dir "$work/shot$n$label")" \
      --autoplay collect --screenshot "$out/${name}_$label.png" --screenshot-step "$step" \
      >/dev/null 2>"$work/err$n$label" || echo "$name $label failed: $(tail -1 "$work/err$n$label")" &
  done
  echo "$name: steps $start $mid $finish"
done
wait
echo "gallery in $out"
