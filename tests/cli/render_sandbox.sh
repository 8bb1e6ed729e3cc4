#!/usr/bin/env bash
# The sandbox scene in a real window under Xvfb, as a player would see it: the screenshot shows
# the sky in the sky material's fog colour at the top, the floor fading into it with distance,
# the lit floor below, and the primitives in their materials.
set -u
exe=$1
probe="$(dirname "$exe")/tressrun_png_probe"
fail() { echo "FAIL: $*"; exit 1; }
command -v xvfb-run >/dev/null || fail "xvfb-run is needed (tools/install-deps.sh installs it)"
[ -x "$probe" ] || fail "no $probe; build the tests"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/support/window_exe.sh"
windowed=$(window_exe "$exe" "$work")

xvfb-run -a -s "-screen 0 720x1280x24" "$windowed" --scene sandbox --screenshot "$work/out.png" \
  --screenshot-step 30 --data-dir "$work" >"$work/log" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "the windowed run exited $rc: $(cat "$work/log")"
[ -s "$work/out.png" ] || fail "no screenshot written"
png="$work/out.png"

[ "$("$probe" "$png" size)" = "720 1280" ] || fail "screenshot is $("$probe" "$png" size), not 720 1280"

# Channel-wise distance between two "r g b" triples.
dist() {
  local a=($1) b=($2) d=0 i
  for i in 0 1 2; do
    local x=$((a[i] - b[i]))
    d=$((d + (x < 0 ? -x : x)))
  done
  echo $d
}
fog="115 194 255"  # sandbox_sky's _FogColor (0.45, 0.76, 1) in bytes

top=$("$probe" "$png" mean 0 0 720 40)
[ "$(dist "$top" "$fog")" -le 6 ] || fail "the top rows are $top, not the fog colour $fog"

floor=$("$probe" "$png" mean 0 1100 720 1280)
green=$("$probe" "$png" dominant 0 1100 720 1280 green 40)
[ "$green" -ge $((720 * 180 * 95 / 100)) ] || fail "the lower rows are $floor, not the green floor"
[ "$(dist "$floor" "$fog")" -ge 60 ] || fail "the near floor $floor is drowned in fog"

# Far floor: part way from the near floor's colour to the fog's.
far=$("$probe" "$png" mean 0 200 150 260)
d_far=$(dist "$far" "$fog")
d_near=$(dist "$floor" "$fog")
[ "$d_far" -gt 4 ] && [ "$d_far" -lt $((d_near * 2 / 3)) ] ||
  fail "no fog gradient: far floor $far, near floor $floor, fog $fog"

coral=$("$probe" "$png" dominant 0 300 720 900 red 80)
[ "$coral" -ge 5000 ] || fail "only $coral pixels of the coral material"
sun=$("$probe" "$png" near 0 300 720 900 255 209 51 20)
[ "$sun" -ge 5000 ] || fail "only $sun pixels of the unlit sun material"

"$exe" --headless --scene sandbox --screenshot "$work/x.png" --data-dir "$work" 2>/dev/null
[ $? -eq 2 ] || fail "--screenshot with --headless must be refused with 2"
echo ok
