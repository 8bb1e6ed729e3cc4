#!/usr/bin/env bash
# The title scene in a real window under Xvfb, as a player sees it: the first run, left alone,
# stays on the title (sky in the camera's clear colour, the runner's braid, the blue road); the
# second run gets a mouse click on the start button and switches to the game scene, which its
# trace and its screenshot show.
set -u
exe=$1
probe="$(dirname "$exe")/tressrun_png_probe"
fail() { echo "FAIL: $*"; exit 1; }
command -v xvfb-run >/dev/null || fail "xvfb-run is needed (tools/install-deps.sh installs it)"
command -v xdotool >/dev/null || fail "xdotool is needed (tools/install-deps.sh installs it)"
[ -x "$probe" ] || fail "no $probe; build the tests"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/support/window_exe.sh"
exe=$(window_exe "$exe" "$work")  # every run here is windowed
shot_step=300  # 6 s of play at 50 steps a second: time enough for the click

# Channel-wise distance between two "r g b" triples.
dist() {
  local a=($1) b=($2) d=0 i
  for i in 0 1 2; do
    local x=$((a[i] - b[i]))
    d=$((d + (x < 0 ? -x : x)))
  done
  echo $d
}
scenes_of() { sed -n 's/.*"scene":"\([^"]*\)".*/\1/p' "$1" | uniq; }

# 1. Left alone, the title stays up.
mkdir "$work/a"
xvfb-run -a -s "-screen 0 720x1280x24" "$exe" --screenshot "$work/a/shot.png" \
  --screenshot-step $shot_step --trace "$work/a/trace" --data-dir "$work/a" >"$work/a/log" 2>&1 ||
  fail "the title run exited $?: $(cat "$work/a/log")"
title="$work/a/shot.png"
[ "$(scenes_of "$work/a/trace")" = "title" ] || fail "the title run left the title: $(scenes_of "$work/a/trace")"
[ "$("$probe" "$title" size)" = "720 1280" ] || fail "screenshot is $("$probe" "$title" size)"
sky="250 105 152"  # the title camera's clear colour (0.98, 0.41, 0.6) in bytes
top=$("$probe" "$title" mean 0 0 480 40)  # left of the coin pill
[ "$(dist "$top" "$sky")" -le 6 ] || fail "the title's sky is $top, not $sky"
braid=$("$probe" "$title" dominant 100 450 400 950 red 80)
[ "$braid" -ge 1200 ] || fail "only $braid pixels of the runner's braid on the title"
road=$("$probe" "$title" mean 0 1200 110 1280)  # left of the start button
[ "$(dist "$road" "0 175 255")" -le 30 ] || fail "the title's road is $road, not blue"

# 2. A click on the start button (centred, 13 % up the 720 x 1280 view) opens the game scene.
mkdir "$work/b"
cat >"$work/b/run.sh" <<'EOF'
exe=$1 out=$2 shot_step=$3
"$exe" --screenshot "$out/shot.png" --screenshot-step "$shot_step" --trace "$out/trace" \
  --data-dir "$out" >"$out/log" 2>&1 &
pid=$!
source "$TRESSRUN_WINDOW_SUPPORT"
wid=$(find_window $pid)
[ -n "$wid" ] || { echo "no window appeared" >>"$out/log"; kill $pid; exit 1; }
# Click once the title has run a few steps, so its button has been laid out.
for _ in $(seq 100); do
  [ "$(wc -l <"$out/trace" 2>/dev/null || echo 0)" -ge 20 ] && break
  sleep 0.1
done
read -r w h < <(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
# The view is letter-boxed at 9:16 inside the window.
read -r x y < <(awk -v w="$w" -v h="$h" 'BEGIN {
  s = (w / 720 < h / 1280) ? w / 720 : h / 1280
  printf "%d %d\n", (w - 720 * s) / 2 + 360 * s, (h - 1280 * s) / 2 + (1280 - 0.13 * 1280) * s }')
xdotool mousemove --window "$wid" "$x" "$y" click 1
wait $pid
EOF
xvfb-run -a -s "-screen 0 720x1280x24" bash "$work/b/run.sh" "$exe" "$work/b" $shot_step ||
  fail "the clicked run exited $?: $(cat "$work/b/log")"
[ "$(scenes_of "$work/b/trace" | tr '\n' ' ')" = "title game " ] ||
  fail "the click did not switch title -> game: $(scenes_of "$work/b/trace" | tr '\n' ' ')"
game="$work/b/shot.png"
[ -s "$game" ] || fail "no screenshot of the game scene"

# The game's screenshot is another picture: most cells of a 4 x 8 grid changed colour.
changed=0
for gy in 0 1 2 3 4 5 6 7; do
  for gx in 0 1 2 3; do
    r="$((gx * 180)) $((gy * 160)) $((gx * 180 + 180)) $((gy * 160 + 160))"
    [ "$(dist "$("$probe" "$title" mean $r)" "$("$probe" "$game" mean $r)")" -ge 40 ] &&
      changed=$((changed + 1))
  done
done
[ $changed -ge 16 ] || fail "only $changed of 32 cells changed between the title and the game"
echo ok
