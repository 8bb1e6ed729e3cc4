#!/usr/bin/env bash
# Renders every game sound alone and one whole level of a bot through the real mixer to WAV
# files, and prints for each: peak, RMS, the share of energy between 300 Hz and 8 kHz and above
# 300 Hz, and the RMS after a 300 Hz high-pass (what a phone speaker plays of it).
#   tools/render-audio.sh [--level N] [--bot collect|straight|reckless] [--window] [OUT_DIR]
# The level is played headless with a trace, then its notes are mixed again offline, the same
# samples every time. --window also plays it in a real window under Xvfb with SDL's disk audio
# driver standing in for a sound card (in real time: about a minute) and measures that file.
set -euo pipefail
cd "$(dirname "$0")/.."
level=8 bot=collect window=0 out=build/audio
while [ $# -gt 0 ]; do
  case $1 in
    --level) level=$2; shift 2 ;;
    --bot) bot=$2; shift 2 ;;
    --window) window=1; shift ;;
    -*) echo "usage: $0 [--level N] [--bot NAME] [--window] [OUT_DIR]" >&2; exit 2 ;;
    *) out=$1; shift ;;
  esac
done
tools/install-deps.sh
cmake --preset release -DTRESSRUN_BUILD_BENCH=ON >/dev/null
cmake --build --preset release --target tressrun tressrun_render_audio -j8 >/dev/null
exe=build/release/tressrun
render=build/release/tressrun_render_audio
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== every sound alone ($out/<name>.wav)"
"$render" sounds "$out"

echo "== level $level, $bot bot, mixed offline from its trace ($out/level*.wav)"
"$exe" --headless --level "$level" --autoplay "$bot" --until end --steps 20000 \
  --data-dir "$work/data" --trace "$out/level.jsonl" >/dev/null
"$render" trace "$out/level.jsonl" "$out"

if [ "$window" = 1 ]; then
  echo "== level $level, $bot bot, in a window through SDL's disk audio driver ($out/window.raw)"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/window.raw" \
    xvfb-run -a -s "-screen 0 720x1280x24" "$exe" --level "$level" --autoplay "$bot" \
    --until end --data-dir "$work/window" >/dev/null 2>"$work/window.log" ||
    { echo "render-audio: the windowed run failed: $(cat "$work/window.log")" >&2; exit 1; }
  "$render" measure "$out/window.raw" 2
fi
