#!/usr/bin/env bash
# A live play in the window (mouse driven by xdotool under Xvfb) is recorded, then replayed
# headless from the recording: both runs write the same trace, step for step. The recorder hears
# the bot's touches as it hears a finger's: a recorded bot run replays the same way.
set -u
exe=$1
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "needs xvfb-run and xdotool"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/support/window_exe.sh"
windowed=$(window_exe "$exe" "$work")
fail() { echo "FAIL: $*"; exit 1; }

cat > "$work/drive.sh" <<DRIVE
#!/usr/bin/env bash
"$windowed" --scene game --data-dir "$work/live" --record "$work/rec.txt" --trace "$work/live.jsonl" --steps 330 &
pid=\$!
for i in \$(seq 50); do xdotool search --name tressrun >/dev/null 2>&1 && break; sleep 0.1; done
sleep 0.5
xdotool mousemove 360 880 mousedown 1; sleep 0.2; xdotool mouseup 1
sleep 3.2
xdotool mousemove 360 880 mousedown 1
for x in 380 400 420 440 460 440 420; do xdotool mousemove \$x 880; sleep 0.1; done
xdotool mouseup 1
wait \$pid
DRIVE
chmod +x "$work/drive.sh"
timeout 120 xvfb-run -a -s "-screen 0 720x1280x24" "$work/drive.sh" || fail "the live run failed"
[ -s "$work/rec.txt" ] || fail "nothing was recorded"
grep -q " down " "$work/rec.txt" || fail "the recording has no press: $(cat "$work/rec.txt")"
"$exe" --headless --scene game --data-dir "$work/replay" --script "$work/rec.txt" \
  --trace "$work/replay.jsonl" --steps 330 || fail "the replay failed"
cmp "$work/live.jsonl" "$work/replay.jsonl" || fail "the replay's trace differs from the live run's"

"$exe" --headless --level 3 --autoplay collect --until end --data-dir "$work/bot" \
  --record "$work/bot.txt" --trace "$work/bot.jsonl" >/dev/null || fail "the bot's run failed"
grep -q " move " "$work/bot.txt" || fail "the bot's steering was not recorded: $(head "$work/bot.txt")"
"$exe" --headless --level 3 --script "$work/bot.txt" --until end --data-dir "$work/bot_replay" \
  --trace "$work/bot_replay.jsonl" >/dev/null || fail "the replay of the bot failed"
cmp "$work/bot.jsonl" "$work/bot_replay.jsonl" || fail "the bot's replay differs from its run"
echo ok
