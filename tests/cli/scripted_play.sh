#!/usr/bin/env bash
# Scripted play: a script replays to a byte-identical trace, a malformed script stops the run
# with exit code 2 naming the line, and a recorded live play replays headless step for step.
set -u
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat > "$work/run.txt" <<'SCRIPT'
# start, then drag right and back
3 down 360 400
5 up
160 down 360 400
170 move 420 400
190 move 300 400
200 up
SCRIPT
for i in 1 2; do
  rm -rf "$work/data$i"
  "$exe" --headless --scene game --data-dir "$work/data$i" --script "$work/run.txt" \
    --trace "$work/trace$i.jsonl" --steps 260 || fail "scripted run $i exited $?"
done
cmp -s "$work/trace1.jsonl" "$work/trace2.jsonl" || fail "two runs of one script gave different traces"
[ "$(wc -l < "$work/trace1.jsonl")" -eq 260 ] || fail "expected one trace line per step"
grep -q '"mode":0' "$work/trace1.jsonl" || fail "the runner never started running"
python3 - "$work/trace1.jsonl" <<'PY' || fail "the drag did not steer the runner"
import json, sys
xs = [json.loads(l)["x"] for l in open(sys.argv[1])]
assert max(xs[170:200]) > 0.3 and min(xs[190:230]) < max(xs[170:200]) - 0.3, (max(xs), min(xs))
keys = {"step","scene","mode","x","y","z","length","shown","money","level_money","level","theme",
        "progress","timer_text","level_label","win","lose","coins_flying","events"}
line = json.loads(open(sys.argv[1]).readline())
assert keys <= set(line), keys - set(line)
PY

# A press starts the level in the step it is made, the scene's first step included.
for at in 0 1 4; do
  printf '%d down 360 300\n%d up\n' $at $((at + 1)) > "$work/press$at.txt"
  "$exe" --headless --scene game --data-dir "$work/press$at" --script "$work/press$at.txt" \
    --trace "$work/press$at.jsonl" --steps 8 || fail "the press at step $at: exit $?"
  python3 - "$work/press$at.jsonl" $at <<'PY' || fail "a press at step $at did not start the level then"
import json, sys
modes = [json.loads(l)["mode"] for l in open(sys.argv[1])]
at = int(sys.argv[2])
assert modes[:at] == [5] * at and modes[at] == 4, modes
PY
done

printf '0 down 1 2\n# fine so far\n7 wiggle 3 4\n' > "$work/bad.txt"
msg=$("$exe" --headless --scene game --data-dir "$work/data3" --script "$work/bad.txt" --steps 5 2>&1); rc=$?
[ $rc -eq 2 ] || fail "a malformed script must exit 2, got $rc"
echo "$msg" | grep -q "line 3" || fail "the message does not name line 3: $msg"
echo ok
