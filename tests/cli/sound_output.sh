#!/usr/bin/env bash
# Sound through the real audio path, with SDL's file-writing driver standing in for a sound
# card: the title scene plays its music (samples within ±1, not silent); once its two switches
# are tapped off, the next run's output is silence.
set -u
exe=$1
fail() { echo "FAIL: $*"; exit 1; }
command -v xvfb-run >/dev/null || fail "xvfb-run is needed (tools/install-deps.sh installs it)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/support/window_exe.sh"
windowed=$(window_exe "$exe" "$work")

# "count peak" of a file of 32-bit float samples.
stats() {
  od -An -f -v "$1" | awk '{ for (i = 1; i <= NF; i++) { n++; a = $i < 0 ? -$i : $i; if (a > m) m = a } }
    END { printf "%d %.6f\n", n, m }'
}
play() {
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$2" xvfb-run -a -s "-screen 0 720x1280x24" \
    "$windowed" --steps 150 --data-dir "$1" --verbose >"$work/log" 2>&1 ||
    fail "the windowed run exited $?: $(cat "$work/log")"
  [ -s "$2" ] || fail "no sound was written: $(grep 'sound' "$work/log")"
}

mkdir "$work/on"
play "$work/on" "$work/on.raw"
read -r count peak < <(stats "$work/on.raw")
[ "$count" -ge 48000 ] || fail "only $count samples in 3 s of play"
awk -v p="$peak" 'BEGIN { exit !(p > 0.01 && p <= 1) }' || fail "the music's peak is $peak"

mkdir "$work/off"
printf '2 click effects\n3 click music\n' >"$work/off.script"
"$exe" --headless --steps 10 --script "$work/off.script" --data-dir "$work/off" >"$work/log" 2>&1 ||
  fail "the run tapping the switches exited $?: $(cat "$work/log")"
play "$work/off" "$work/off.raw"
read -r count peak < <(stats "$work/off.raw")
[ "$count" -ge 48000 ] || fail "only $count samples in 3 s of play"
awk -v p="$peak" 'BEGIN { exit !(p == 0) }' || fail "switched off, the output still peaks at $peak"
echo ok
