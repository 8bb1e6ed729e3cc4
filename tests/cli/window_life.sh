#!/usr/bin/env bash
# Window life under Xvfb, driven by xdotool as a player's desktop would: hidden (unmapped, as
# minimised) the game pauses and shown again it goes on; a resize to a taller phone's shape
# fills the window and keeps touches on the game view; losing focus with the finger down lets the touch go; closing mid-level (the SDL quit
# that the last window's close also gives) exits cleanly and leaves the save as it was.
set -u
exe=$1
fail() { echo "FAIL: $*"; exit 1; }
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || fail "needs xvfb-run and xdotool"
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
source "$(dirname "$0")/support/window_exe.sh"
windowed=$(window_exe "$exe" "$work")
mkdir "$work/data"
printf '# tressrun save v1\nIndLevel 2\nMoney 77\n# end\n' >"$work/data/save.txt"
cp "$work/data/save.txt" "$work/saved"

cat >"$work/drive.sh" <<'DRIVE'
exe=$1 work=$2
"$exe" --record "$work/rec" --trace "$work/trace" --data-dir "$work/data" >"$work/log" 2>&1 &
pid=$!
source "$TRESSRUN_WINDOW_SUPPORT"
wid=$(find_window $pid)
[ -n "$wid" ] || { echo "no window" >>"$work/log"; kill $pid; exit 1; }
xdotool windowfocus --sync "$wid"
sleep 1.5
tap() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.2; }
mark() { echo "$1 $(wc -l <"$work/rec")" >>"$work/marks"; }
# Taps on the title away from its buttons mark the step count in the recording.
tap 360 300; mark shown_from; sleep 2; tap 360 300; mark shown_to
tap 360 300; mark hidden_from
xdotool windowunmap --sync "$wid"; sleep 2; xdotool windowmap --sync "$wid"
xdotool windowfocus --sync "$wid"; sleep 0.5
tap 360 300; mark hidden_to; sleep 1; tap 360 300; mark restored
# A 19.5:9 phone's shape at half size: the view fills it, and a tap near the corner lands near
# the view's corner.
xdotool windowsize --sync "$wid" 390 844; sleep 0.5
tap 300 40; mark resized
# The finger stays down on the start button while the focus goes elsewhere: it is let go
# without a click.
xdotool mousemove --window "$wid" 180 557 mousedown 1; sleep 0.5
xdotool windowfocus 0 2>/dev/null; sleep 0.5
mark focus_lost
xdotool mouseup 1; sleep 0.3
xdotool windowfocus --sync "$wid"; sleep 0.3
# The start button (centred, 13 % up the view) opens the game; a press starts the level.
xdotool windowsize --sync "$wid" 720 1280; sleep 0.5
tap 360 1113; sleep 2
tap 360 700; sleep 2
kill -TERM $pid
wait $pid
echo "exit $?" >>"$work/log"
DRIVE
timeout 120 xvfb-run -a -s "-screen 0 720x1280x24" bash "$work/drive.sh" "$windowed" "$work" ||
  fail "the windowed run failed: $(cat "$work/log")"
grep -q "^exit 0$" "$work/log" || fail "closing did not exit cleanly: $(cat "$work/log")"
python3 - "$work/rec" "$work/marks" "$work/trace" <<'PY' || fail "see above; recording: $(cat "$work/rec")"
import json, sys
rec = [l.split() for l in open(sys.argv[1])]
marks = {name: int(n) for name, n in (l.split() for l in open(sys.argv[2]))}
title = [json.loads(l) for l in open(sys.argv[3])]
title = [t for t in title if t["scene"] == "title"]
def step_before(mark):  # the step of the last touch recorded before the mark
    return int(rec[marks[mark] - 1][0])
# Counted in steps, not seconds: the game steps while shown, however slowly a loaded machine
# runs it, and no step at all runs between a hide and the show that ends it.
shown = step_before("shown_to") - step_before("shown_from")
assert shown > 0, "shown, the game ran no step between two taps 2 s apart"
moments = [(t["step"], e) for t in title for e in t["events"] if e in ("hidden", "shown")]
assert [e for _, e in moments] == ["hidden", "shown"] * 2, f"expected two hides, each shown again: {moments}"
for (hid, _), (back, _) in zip(moments[::2], moments[1::2]):
    assert hid == back, f"steps ran while hidden: hidden in step {hid}, shown in step {back}"
# The unmap is the first hide: the game stepped before it and steps again after it.
assert step_before("hidden_from") <= moments[0][0] <= step_before("hidden_to"), (moments, marks)
assert step_before("restored") > moments[1][0], "shown again, the game did not step"
# Before the resize a tap is in the 720 x 1280 view, after it in the 720 x 1558 one that fills
# the 390 x 844 window: the same share of the width, the same height from the bottom in widths.
first = rec[marks["shown_from"] - 2]
assert first[1:] == ["down", "360", "980"], first
down = rec[marks["resized"] - 2]
want = (300 * 720 / 390, (844 - 40) * 720 / 390)
assert down[1] == "down" and abs(float(down[2]) - want[0]) < 3 and abs(float(down[3]) - want[1]) < 3, (down, want)
# The held finger was let go off the view when the focus went, before the button came up.
held = rec[marks["resized"]:marks["focus_lost"]]
assert [e[1:] for e in held][1:] == [["move", "-1", "-1"], ["up"]], held
assert held[0][1] == "down", held
PY
python3 - "$work/trace" "$work/rec" <<'PY' || fail "the held start button was clicked when the focus went"
import json, sys
title = sum(1 for l in open(sys.argv[1]) if json.loads(l)["scene"] == "title")
rec = [l.split() for l in open(sys.argv[2])]
# Steps count from each scene's start: the title was still up for the later tap on its button.
start_tap = [e for e in rec if e[1] == "down" and abs(float(e[3]) - 167) < 1][0]
let_go = [e for e in rec if e[1] == "move"][0]
assert int(start_tap[0]) > int(let_go[0]) and title > int(start_tap[0]), (title, start_tap, let_go)
PY
grep -q '"scene":"game"' "$work/trace" || fail "the start button did not open the game"
cmp -s "$work/saved" "$work/data/save.txt" || fail "the save changed: $(cat "$work/data/save.txt")"
ls "$work/data" | grep -qE 'tmp|damaged' && fail "left over: $(ls "$work/data")"
# The next start plays on from the save.
"$exe" --headless --scene game --steps 1 --trace "$work/next" --data-dir "$work/data" ||
  fail "the next start exited $?"
grep -q '"money":77,"level_money":0,"level":2' "$work/next" || fail "the next start: $(cat "$work/next")"
echo ok
