#!/usr/bin/env bash
# The authored levels can be won: the `collect` bot plays all ten headless, in two runs side by
# side (levels 1-6 and 7-10, about equally long), and must win each at the first attempt (a loss would replay the
# same level and show up as a "lose" line). The generated level files must also match their
# descriptions in tools/levels/.
set -u
exe=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

python3 "$src/tools/make_levels.py" --check || fail "run tools/make_levels.py: the level files are out of date"

count=$(python3 -c "import json; print(len(next(c for o in json.load(open('$src/assets/scenes/game.json'))['objects'] for c in o.get('components', []) if c['type'] == 'GameManager')['Levels']))")
[ "$count" -ge 10 ] || fail "expected ten authored levels in the game scene, found $count"
half=$(((count * 3 + 4) / 5))  # the later levels are longer

"$exe" --headless --level 0 --levels "$half" --data-dir "$work/a" --autoplay collect --steps 60000 \
  >"$work/first.txt" 2>"$work/first.err" &
first=$!
"$exe" --headless --level "$half" --levels $((count - half)) --data-dir "$work/b" --autoplay collect \
  --steps 60000 >"$work/second.txt" 2>"$work/second.err"
rc2=$?
wait $first
rc1=$?
[ $rc1 -eq 0 ] && [ $rc2 -eq 0 ] || fail "autoplay runs exited $rc1 and $rc2: $(cat "$work"/*.err)"

python3 - "$count" "$work/first.txt" "$work/second.txt" <<'PY' || fail "collect did not win every authored level"
import json, sys
count = int(sys.argv[1])
rows = [json.loads(l) for f in sys.argv[2:] for l in open(f) if l.startswith("{")]
for r in rows:
    print(f"level {r['level'] + 1}: {r['result']}, {r['coins']} coins, landing {r['landing']}")
levels = [r["level"] for r in rows if r["result"] == "win"]
assert levels == list(range(count)), f"won {levels}, expected 0..{count - 1}"
assert all(r["landing"] for r in rows), "a win without a landing step"
PY
echo ok
