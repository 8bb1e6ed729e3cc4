#!/usr/bin/env bash
# Save durability: a writer saving through the game's store as fast as it can, and then the game
# itself playing level after level, are killed with SIGKILL at random moments. After every kill
# the save file reads back whole, as one of the states actually saved (never a mix, never
# garbage), and the next start continues from it.
set -u
exe=$1
writer="$(dirname "$exe")/tressrun_save_writer"
fail() { echo "FAIL: $*"; exit 1; }
[ -x "$writer" ] || fail "no $writer; build the tests"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 1. The writer, 100 times, killed 10-79 ms after its start: most kills land inside a save.
mkdir "$work/w"
file="$work/w/save.txt"
stored=0 saves=0 left_temporary=0
for kill in $(seq 100); do
  # Emptied here, not by the child's redirection, which may come after this shell looks.
  : >"$work/w/out"
  "$writer" "$file" >>"$work/w/out" 2>"$work/w/err" &
  pid=$!
  sleep "0.0$((RANDOM % 70 + 10))"
  kill -KILL $pid
  wait $pid 2>/dev/null
  # A kill inside a save leaves that save's own temporary file; the game's start removes such
  # leftovers, the bare writer does not, so they are counted and cleared here.
  leftovers=$(find "$work/w" -name 'save.txt.tmp.*' | wc -l)
  [ "$leftovers" -le 1 ] || fail "kill $kill: $leftovers temporary files from one run"
  left_temporary=$((left_temporary + leftovers))
  rm -f "$work/w"/save.txt.tmp.*
  [ -s "$work/w/err" ] && fail "kill $kill: the writer refused the save it found: $(cat "$work/w/err")"
  now=$("$writer" --check "$file") || fail "kill $kill: the save does not read back"
  [ "$now" = none ] && now=0
  # The last save it reported, or the one it started from; the next may have landed unreported.
  last=$(tail -n 1 "$work/w/out")
  [ -n "$last" ] || last=$stored
  [ "$now" -eq "$last" ] || [ "$now" -eq $((last + 1)) ] ||
    fail "kill $kill: the file holds save $now, the writer had reached $last"
  saves=$((saves + $(wc -l <"$work/w/out")))
  stored=$now
done
ls "$work/w" | grep -q damaged && fail "a save was set aside as damaged"
[ "$saves" -ge 200 ] || fail "only $saves saves in 100 runs: the kills tested little"

# 2. The game, 10 times: each run plays on from the save, and is killed after its first result
# line, either around the tap that saves the next level or at any moment of the next level.
mkdir "$work/g"
expected=none  # "LEVEL MONEY" that the save holds
kills=0
for kill in $(seq 10); do
  : >"$work/g/out"
  "$exe" --headless --scene game --autoplay collect --levels 1000 --data-dir "$work/g" \
    >>"$work/g/out" 2>"$work/g/err" &
  pid=$!
  for _ in $(seq 1200); do
    [ -s "$work/g/out" ] && break
    sleep 0.05
  done
  [ -s "$work/g/out" ] || { kill -KILL $pid; fail "run $kill: no level ended within a minute"; }
  if [ $((kill % 2)) -eq 0 ]; then
    sleep "0.$((RANDOM % 90 + 10))"
  else
    sleep "$((RANDOM % 4)).$((RANDOM % 10))"
  fi
  kill -KILL $pid
  wait $pid 2>/dev/null
  kills=$((kills + 1))
  grep -q "damaged" "$work/g/err" && fail "run $kill: the game found its save damaged: $(cat "$work/g/err")"
  expected=$(python3 - "$work/g/out" "$work/g/save.txt" "$expected" <<'PY'
import sys
out, save, before = sys.argv[1], sys.argv[2], sys.argv[3]

def fail(why):
    print(why)
    sys.exit(1)

# What the game saves at the tap after each result line: after a win the next level and the
# total; after a loss the same level and the total without that level's coins.
import json
lines = [json.loads(l) for l in open(out) if l.endswith("\n")]
states = [(r["level"] + 1, r["money"]) if r["result"] == "win" else (r["level"], r["money"] - r["coins"])
          for r in lines]
start = None if before == "none" else tuple(map(int, before.split()))
if start is not None:
    # The run went on from the save: its first level is the saved one, its coins on top.
    first = lines[0]
    if (first["level"], first["money"] - first["coins"]) != start:
        fail(f"the run started at {first} instead of the saved level and money {start}")
allowed = [start] + states
allowed = allowed[-2:]  # the last line's save, or the one before if its tap had not come
try:
    text = open(save, "rb").read().decode()
except FileNotFoundError:
    if None in allowed:
        print("none")
        sys.exit(0)
    fail("the save file is gone")
rows = text.split("\n")
if rows[0] != "# tressrun save v1" or rows[-2:] != ["# end", ""]:
    fail(f"not a whole save: {text!r}")
values = dict(r.split(" ") for r in rows[1:-2])
# The records the win screen keeps may stand beside the two keys.
records = {"BestLanding", "BestLevelCoins", "CoinsEarned", "LevelsCleared"}
if not {"IndLevel", "Money"} <= set(values) or set(values) - {"IndLevel", "Money"} - records:
    fail(f"unexpected keys: {text!r}")
held = (int(values["IndLevel"]), int(values["Money"]))
if held not in allowed:
    fail(f"the save holds level and money {held}, expected one of {allowed}")
print(*held)
PY
) || fail "run $kill: $expected"
done
[ "$expected" != none ] && [ "${expected%% *}" -ge 2 ] ||
  fail "the game saved too little to test: $expected"
# Each start cleared what the kill before it left: at most the last kill's temporary file.
[ "$(find "$work/g" -name 'save.txt.tmp.*' | wc -l)" -le 1 ] ||
  fail "temporary files of killed saves pile up: $(ls "$work/g")"
# 3. Damaged saves at start: the game warns, keeps the file aside, and plays from safe values.
cases=(
  "cut short|# tressrun save v1\nIndLevel 3\n|damaged|0 0"
  "random bytes|\x01\xfe\x00garbage\xff|damaged|0 0"
  "wrong type|# tressrun save v1\nIndLevel three\nMoney 5\n# end\n|damaged|0 0"
  "negative level|# tressrun save v1\nIndLevel -3\nMoney 5\n# end\n|negative|0 5"
)
for c in "${cases[@]}"; do
  IFS='|' read -r what text warning want <<<"$c"
  rm -rf "$work/d" && mkdir "$work/d"
  printf "$text" >"$work/d/save.txt"
  "$exe" --headless --scene game --data-dir "$work/d" --trace "$work/d/trace" --steps 2 \
    2>"$work/d/err" || fail "$what: the game exited $?: $(cat "$work/d/err")"
  grep -q "$warning" "$work/d/err" || fail "$what: no warning: $(cat "$work/d/err")"
  read -r level money < <(python3 -c 'import json,sys; t=json.loads(open(sys.argv[1]).readline()); print(t["level"], t["money"])' "$work/d/trace")
  [ "$level $money" = "$want" ] || fail "$what: the game plays level and money $level $money, not $want"
  if [ "$warning" = damaged ]; then
    cmp -s <(printf "$text") "$work/d/save.txt.damaged" || fail "$what: the damaged file was not kept aside"
  fi
done

echo "ok: 100 kills of the writer ($saves saves, $left_temporary kills left a half-made temporary file), $kills kills of the game (reached level and money $expected)"
