# Sourced by the tests that run the game in a window under Xvfb.
# window_exe EXE DIR prints the command to start the game with: EXE itself, or for a build with
# AddressSanitizer a wrapper in DIR that keeps the GL driver loaded to the end. Mesa unloads its
# driver when the display closes, and the leak check at exit would then report the driver's
# still-referenced allocations as leaks from an unknown module.
window_exe() {
  local exe=$1 dir=$2 asan driver
  asan=$(ldd "$exe" 2>/dev/null | awk '/libasan/ {print $3; exit}')
  driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -1)
  if [ -z "$asan" ] || [ -z "$driver" ]; then
    echo "$exe"
    return
  fi
  # The sanitizer's runtime must come first in the list of preloaded libraries.
  cat >"$dir/game-in-window" <<WRAP
#!/bin/sh
LD_PRELOAD="$asan $driver" exec "$exe" "\$@"
WRAP
  chmod +x "$dir/game-in-window"
  echo "$dir/game-in-window"
}

# find_window PID prints the game's visible window once it shows (up to 30 s). Searched again
# until then: a window that goes while one search walks the tree fails that search (BadWindow),
# not the run. The scripts run under xvfb-run source this file again through
# TRESSRUN_WINDOW_SUPPORT (a shell function does not pass through xvfb-run's own shell).
find_window() {
  local wid
  for _ in $(seq 60); do
    wid=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1)
    [ -n "$wid" ] && { echo "$wid"; return 0; }
    sleep 0.5
  done
  return 1
}
TRESSRUN_WINDOW_SUPPORT=$(realpath "${BASH_SOURCE[0]}")
export TRESSRUN_WINDOW_SUPPORT
