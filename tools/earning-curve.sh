#!/usr/bin/env bash
# The earning curve that the shop's prices are tuned to: the `collect` bot plays levels 1..N from
# a fresh save, and the coins it holds after each level are set against the looks of
# assets/looks.json. Prints one line a level (its coins, the total, the looks it can now afford)
# and then the tuning: the cheapest look within the first three levels, the dearest at about 40.
#
#   tools/earning-curve.sh [TRESSRUN] [LEVELS]     (defaults: build/release/tressrun, 45)
#
# Exits 1 if the tuning does not hold (a price or the game's payout changed).
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build/release/tressrun}
levels=${2:-45}
[ -x "$exe" ] || { echo "no game at $exe: build it first (cmake --build --preset release)"; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$exe" --headless --scene game --autoplay collect --levels "$levels" --data-dir "$work/data" \
  >"$work/results"
python3 - "$work/results" assets/looks.json <<'PY'
import json, sys
results = [json.loads(line) for line in open(sys.argv[1])]
looks = sorted((l for l in json.load(open(sys.argv[2]))["looks"] if l["price"] > 0),
               key=lambda l: l["price"])
print(f"{'level':>5} {'result':>6} {'coins':>5} {'total':>5}  affordable from here")
reached = {}
for n, r in enumerate(results, 1):
    new = [l for l in looks if l["id"] not in reached and r["money"] >= l["price"]]
    for l in new:
        reached[l["id"]] = n
    names = ", ".join(f"{l['name']} ({l['kind']}, {l['price']})" for l in new)
    print(f"{n:>5} {r['result']:>6} {r['coins']:>5} {r['money']:>5}  {names}")
cheapest, dearest = looks[0], looks[-1]
print()
print(f"cheapest: {cheapest['name']} {cheapest['price']} coins, earned after level "
      f"{reached.get(cheapest['id'], 'never')}")
print(f"dearest:  {dearest['name']} {dearest['price']} coins, earned after level "
      f"{reached.get(dearest['id'], 'never')}")
print(f"all {len(looks)} looks for sale together: {sum(l['price'] for l in looks)} coins")
ok = reached.get(cheapest["id"], 99) <= 3 and 35 <= reached.get(dearest["id"], 99) <= 45
print("tuning holds" if ok else "tuning is off: the cheapest within 3 levels, the dearest at 35-45")
sys.exit(0 if ok else 1)
PY
