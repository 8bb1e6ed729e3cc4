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
