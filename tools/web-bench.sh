#!/usr/bin/env bash
# The full-level benchmark (bench/game.cpp headroom: levels played by the bot, headless) natively
# and as WebAssembly under node, alternating in one run (the order swapped each round, so a
# machine that gets busier favours neither), and the ratio of their step costs from the medians.
# Node compiles the whole module with its optimising compiler before the run, so the figure is
# the steady state a browser reaches after its first seconds, not its warm-up.
#   tools/web-bench.sh [ROUNDS]      default 5 rounds of each
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
export NODE_PATH=/usr/share/nodejs
tools/web-build.sh >/dev/null
cmake --build build/web/game -j"$(nproc)" --target bench_game >/dev/null
tools/install-deps.sh
cmake --preset release -DTRESSRUN_BUILD_TESTS=OFF -DTRESSRUN_BUILD_BENCH=ON >/dev/null
cmake --build --preset release -j"$(nproc)" --target bench_game >/dev/null

# "headroom_authored 812.3 x_real_time (...)": real time over step cost, so cost = 1 / headroom.
headroom() { awk '$1 ~ /^headroom_/ { printf "%s=%s ", $1, $2 }'; }
native=() wasm=()
run_native() { ./build/release/bench/bench_game headroom | headroom; }
run_wasm() {
  node --no-experimental-fetch --no-liftoff --no-wasm-lazy-compilation \
    build/web/game/bench/bench_game.js headroom | headroom
}
for round in $(seq "$rounds"); do
  if [ $((round % 2)) -eq 1 ]; then
    n=$(run_native)
    w=$(run_wasm)
  else
    w=$(run_wasm)
    n=$(run_native)
  fi
  echo "round $round: native $n| wasm $w"
  native+=("$n") wasm+=("$w")
done
# The medians of each figure, and the WebAssembly step cost over the native one.
# A figure that is zero or not finite comes from a clock that did not tick: no ratio from it.
python3 - "${native[*]}" "${wasm[*]}" <<'PY'
import math, statistics, sys
def medians(text, build):
    values = {}
    for kv in text.split():
        k, v = kv.split('=')
        v = float(v)
        if not (v > 0 and math.isfinite(v)):
            sys.exit(f"web-bench: {build} {k} came out as {v}; no ratio from it")
        values.setdefault(k, []).append(v)
    if not values:
        sys.exit(f"web-bench: no headroom figures from the {build} build")
    return {k: statistics.median(v) for k, v in values.items()}
native, wasm = medians(sys.argv[1], "native"), medians(sys.argv[2], "wasm")
if native.keys() != wasm.keys():
    sys.exit(f"web-bench: native gave {sorted(native)}, wasm {sorted(wasm)}")
for k in native:
    print(f"{k}: native {native[k]:.1f}x, wasm {wasm[k]:.1f}x real time; "
          f"wasm step cost {native[k] / wasm[k]:.2f} x native (target <= 1.6)")
PY
