#!/usr/bin/env bash
# Options and files the run cannot honour: each gets one short, true message and its exit code
# (2 for bad usage, 1 for a file that cannot be written), never a quiet default, a hang or a
# flood of output.
set -u
exe=$1
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/scripts" "$work/data"
mkfifo "$work/fifo"
{ printf '0 down '; head -c 5000000 /dev/zero | tr '\0' x; printf '\n'; } >"$work/long.txt"
printf '5 click %s\n' "$(head -c 100000 /dev/zero | tr '\0' b)" >"$work/long_name.txt"
play=(--headless --scene game --data-dir "$work/data")

# what | exit code | a part of the message | the arguments
cases=(
  "empty data directory|2|--data-dir needs a value, not an empty one|--headless --data-dir ''"
  "no steps|2|--steps needs a whole number >= 1, not \"0\"|--headless --steps 0"
  "a level past the last|2|--level needs a level number 0-1000000|--headless --level 2000000"
  "a directory as the script|2|$work/scripts: is a directory|${play[*]} --script $work/scripts"
  "a FIFO as the script|2|$work/fifo: is not a regular file (a FIFO)|${play[*]} --script $work/fifo"
  "a script line of 5 MB|2|line 1: expected 'down X Y' with two numbers: \"0 down xxx|${play[*]} --script $work/long.txt"
  "a button name of 100 kB|1|script: no button named \"bbbb|${play[*]} --script $work/long_name.txt"
  "a full disk under the trace|1|/dev/full: cannot be written: No space left on device|${play[*]} --steps 200 --trace /dev/full"
  "a trace in a missing directory|2|$work/none/t: cannot be written: No such file or directory|${play[*]} --steps 2 --trace $work/none/t"
)
for c in "${cases[@]}"; do
  IFS='|' read -r what code says args <<<"$c"
  out=$(eval timeout 60 "$exe" "$args" 2>&1 >/dev/null)
  rc=$?
  [ $rc -eq "$code" ] || fail "$what: exit code $rc, expected $code: ${out:0:300}"
  grep -qF -- "$says" <<<"$out" || fail "$what: the message lacks \"$says\": ${out:0:300}"
  [ ${#out} -le 2000 ] || fail "$what: ${#out} bytes of message"
done
echo "ok: ${#cases[@]} cases"
