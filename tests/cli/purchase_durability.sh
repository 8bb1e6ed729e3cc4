#!/usr/bin/env bash
# Purchase durability, killed as the save durability test kills: a writer buying looks through
# the game's wardrobe as fast as it can, and then the game itself buying and wearing looks on the
# title from a script, are killed with SIGKILL at random moments. After every kill the save reads
# back whole, as a state a purchase left (the coins taken exactly when the look is recorded), and
# the next start goes on from it.
set -u
exe=$1
root=$2
writer="$(dirname "$exe")/tressrun_purchase_writer"
assets="$root/assets"
fail() { echo "FAIL: $*"; exit 1; }
[ -x "$writer" ] || fail "no $writer; build the tests"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The state after "r k": the next purchase, or the next round once all twelve are bought.
next_state() {
  local r=${1% *} k=${1#* }
  [ "$k" -ge "$sale" ] && echo "$((r + 1)) 0" || echo "$r $((k + 1))"
}
sale=$(python3 -c 'import json,sys; print(sum(1 for l in json.load(open(sys.argv[1]))["looks"] if l["price"] > 0))' "$assets/looks.json")
[ "$sale" -ge 12 ] || fail "only $sale looks for sale"

# 1. The writer, 100 times, killed 10-79 ms after its start: most kills land inside a purchase.
mkdir "$work/w"
file="$work/w/save.txt"
stored=none purchases=0
for kill in $(seq 100); do
  : >"$work/w/out"
  "$writer" "$assets" "$file" >>"$work/w/out" 2>"$work/w/err" &
  pid=$!
  sleep "0.0$((RANDOM % 70 + 10))"
  kill -KILL $pid
  wait $pid 2>/dev/null
  [ -s "$work/w/err" ] && fail "kill $kill: the writer refused the save it found: $(cat "$work/w/err")"
  now=$("$writer" --check "$assets" "$file" 2>&1) || fail "kill $kill: $now"
  last=$(tail -n 1 "$work/w/out")
  [ -n "$last" ] || last=$stored
  if [ "$last" = none ]; then
    [ "$now" = none ] || [ "$now" = "1 0" ] || fail "kill $kill: the file holds $now before any save"
  else
    [ "$now" = "$last" ] || [ "$now" = "$(next_state "$last")" ] ||
      fail "kill $kill: the file holds $now, the writer had reached $last"
  fi
  purchases=$((purchases + $(wc -l <"$work/w/out")))
  stored=$now
done
ls "$work/w" | grep -q damaged && fail "a save was set aside as damaged"
[ "$purchases" -ge 200 ] || fail "only $purchases saves in 100 runs: the kills tested little"

# 2. The game on the title: a script opens the shop, buys every look for sale in the catalogue's
# order, then wears one look and another in turn; 10 runs, each killed at a random moment and the
# next going on from the save. The save grants the coins ("Granted") the check counts against;
# once all are bought the test grants them again in a new round.
mkdir "$work/g"
python3 - "$assets/looks.json" >"$work/g/script" <<'PY'
import json, sys
looks = json.load(open(sys.argv[1]))["looks"]
tabs = {"hair": "TabHair", "braid": "TabBraid", "outfit": "TabOutfit"}
step = 2
def click(name):
    global step
    print(f"{step} click {name}")
    step += 1
click("LooksButton")
for look in looks:
    if look["price"] > 0:
        click(tabs[look["kind"]])
        click("look_" + look["id"])
        click("ShopAct")
click("TabHair")
for _ in range(60):
    for name in ("look_hair_berry", "look_hair_copper"):
        click(name)
        click("ShopAct")
PY
steps=$(( $(tail -n 1 "$work/g/script" | cut -d' ' -f1) + 5 ))
granted=$(python3 -c 'import json,sys; print(sum(l["price"] for l in json.load(open(sys.argv[1]))["looks"]))' "$assets/looks.json")
grant() {
  printf '# tressrun save v1\nGranted %d\nMoney %d\nRound %d\n# end\n' "$granted" "$granted" "$round" \
    >"$work/g/save.txt"
}
round=1
grant
play() {  # the game itself is the process killed, not a shell around it
  exec "$exe" --headless --scene title --data-dir "$work/g" --script "$work/g/script" --steps "$steps" \
    >/dev/null 2>"$work/g/err"
}
# The kills are placed in the run's own time, measured here on a spare copy (the start-up, then
# the whole run), so that a slower or faster machine still has them land while the game goes.
mkdir "$work/t"
timed_run() {  # milliseconds for a run of $1 steps
  cp "$work/g/save.txt" "$work/t/"
  local started
  started=$(date +%s%N)
  "$exe" --headless --scene title --data-dir "$work/t" --script "$work/g/script" --steps "$1" \
    >/dev/null 2>&1 || fail "a run of $1 steps on the title failed"
  echo $(( ($(date +%s%N) - started) / 1000000 ))
}
start_ms=$(timed_run 1)
run_ms=$(timed_run "$steps")
bought=0 kills=0 runs=0 progress=""
# Ten kills; a run that ended before its kill counts as none and the times shrink, since the
# machine's speed moves under load.
while [ "$kills" -lt 10 ] && [ "$runs" -lt 40 ]; do
  runs=$((runs + 1)) kill=$runs
  play &
  pid=$!
  # Half the kills among the purchases (the script's first fifth of its steps); the rest
  # anywhere from the start.
  if [ $((kill % 2)) -eq 0 ]; then
    at=$(( start_ms + (run_ms - start_ms) * (RANDOM % 20) / 100 ))
  else
    at=$(( run_ms * (RANDOM % 90 + 5) / 100 ))
  fi
  sleep "$((at / 1000)).$(printf %03d $((at % 1000)))"
  if kill -KILL $pid 2>/dev/null; then
    kills=$((kills + 1))
  else
    start_ms=$((start_ms * 3 / 4)) run_ms=$((run_ms * 3 / 4))
  fi
  wait $pid 2>/dev/null
  grep -q "damaged" "$work/g/err" && fail "run $kill: the game found its save damaged: $(cat "$work/g/err")"
  now=$("$writer" --check "$assets" "$work/g/save.txt" 2>&1) || fail "run $kill: $now"
  [ "${now% *}" = "$round" ] || fail "run $kill: the save holds round $now, not $round"
  [ "${now#* }" -ge "$bought" ] || fail "run $kill: the save went back from $bought looks to ${now#* }"
  bought=${now#* }
  progress="$progress $bought"
  if [ "$bought" -eq "$sale" ]; then  # all bought: the next runs buy them again
    round=$((round + 1)) bought=0
    grant
  fi
done
[ "$kills" -eq 10 ] || fail "only $kills of $runs runs were still going when killed"
# One run left alone finishes the purchases from wherever the kills left them.
(play) || fail "the last run exited $?: $(cat "$work/g/err")"
now=$("$writer" --check "$assets" "$work/g/save.txt" 2>&1) || fail "after the last run: $now"
[ "$now" = "$round $sale" ] || fail "after the last run the save holds $now, not all $sale looks"
grep -q "^Money 0$" "$work/g/save.txt" || fail "all bought, yet: $(cat "$work/g/save.txt")"

echo "ok: 100 kills of the writer ($purchases saves), $kills kills of the game on the title in $runs runs (looks bought after each kill:$progress)"
