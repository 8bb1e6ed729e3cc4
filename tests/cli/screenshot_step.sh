#!/usr/bin/env bash
# --screenshot-step N shoots the frame of step N, the trace's last row: in the sandbox (a box
# spinning every frame, one step a frame while tracing) the shots of steps 0 and 1 differ, the
# same step shot twice gives the same picture, and the trace ends at row N.
set -u
exe=$1
fail() { echo "FAIL: $*"; exit 1; }
command -v xvfb-run >/dev/null || fail "xvfb-run is needed (tools/install-deps.sh installs it)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/support/window_exe.sh"
windowed=$(window_exe "$exe" "$work")

shoot() {  # NAME STEP
  mkdir "$work/$1"
  xvfb-run -a -s "-screen 0 720x1280x24" "$windowed" --scene sandbox --screenshot "$work/$1.png" \
    --screenshot-step "$2" --trace "$work/$1.trace" --data-dir "$work/$1" >"$work/$1.log" 2>&1 ||
    fail "the run for step $2 exited $?: $(cat "$work/$1.log")"
  local last
  last=$(tail -1 "$work/$1.trace" | sed -n 's/^{"step":\([0-9]*\),.*/\1/p')
  [ "$last" = "$2" ] || fail "shooting step $2, the trace ends at step '$last'"
}
shoot a 0
shoot b 0
shoot c 1
cmp -s "$work/a.png" "$work/b.png" || fail "two shots of step 0 differ: the scene is not repeatable"
cmp -s "$work/a.png" "$work/c.png" && fail "the shots of steps 0 and 1 are the same frame"
echo ok
