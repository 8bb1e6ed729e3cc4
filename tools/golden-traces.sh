#!/usr/bin/env bash
# Golden traces: every bot on levels 0-59, headless, one trace each. `record` writes their
# digests to tests/golden/traces.sha256; `check` plays them again and names every run whose trace
# differs (with its first differing line when the recorded traces are still in build/golden/).
# A change that is meant to alter play records anew and says why in its commit.
#   tools/golden-traces.sh record|check [EXE]
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-check}
exe=${2:-build/release/tressrun}
[ "$mode" = record ] || [ "$mode" = check ] || { echo "usage: $0 record|check [EXE]" >&2; exit 2; }
[ -x "$exe" ] || { echo "golden-traces: no game at $exe (build it first)" >&2; exit 2; }

digests=tests/golden/traces.sha256
keep=build/golden
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

runs=()
for strategy in collect straight reckless; do
  for level in $(seq 0 59); do runs+=("$strategy $level"); done
done

play() {
  local strategy=$1 level=$2 name="$1-$2"
  "$exe" --headless --level "$level" --autoplay "$strategy" --until end --steps 20000 \
    --data-dir "$work/data-$name" --trace "$work/$name.jsonl" >/dev/null 2>"$work/$name.err" ||
    { echo "golden-traces: $name exited $?: $(head -c 500 "$work/$name.err")" >&2; return 1; }
}
export -f play
export exe work
printf '%s\n' "${runs[@]}" | xargs -P "$(nproc)" -L 1 bash -c 'play $0 $1'

(cd "$work" && sha256sum ./*.jsonl | sed 's| \./| |' | sort -k2 -V) >"$work/digests"

if [ "$mode" = record ]; then
  mkdir -p "$(dirname "$digests")" "$keep"
  cp "$work/digests" "$digests"
  rm -f "$keep"/*.jsonl
  cp "$work"/*.jsonl "$keep"/
  echo "golden-traces: recorded ${#runs[@]} traces in $digests"
  exit 0
fi

[ -f "$digests" ] || { echo "golden-traces: no $digests (run record first)" >&2; exit 2; }
if diff -q "$digests" "$work/digests" >/dev/null; then
  echo "golden-traces: all ${#runs[@]} traces unchanged"
  exit 0
fi
changed=$(join -j 2 <(sort -k2 "$digests") <(sort -k2 "$work/digests") | awk '$2 != $3 {print $1}' | sort -V)
echo "golden-traces: $(echo "$changed" | wc -l) of ${#runs[@]} traces changed:" >&2
for name in $changed; do
  if [ -f "$keep/$name" ]; then
    first=$(cmp "$keep/$name" "$work/$name" 2>/dev/null | awk '{print $NF}' || true)
    echo "  $name (first different line: ${first:-end})" >&2
  else
    echo "  $name" >&2
  fi
done
exit 1
