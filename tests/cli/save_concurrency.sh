#!/usr/bin/env bash
# Several games on one data directory. The first to start keeps the progress; the others play
# from it without saving and say so. A game slowed down inside a save and killed there leaves
# the save as the last state it wrote whole, and the next start clears its temporary file.
# Nothing outside the data directory changes, a link planted at a temporary name included.
set -u
exe=$(realpath "$1")
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
home=$work/home
data=$home/data
mkdir -p "$home/outside" "$data"
echo "not the game's" >"$home/outside/target"
ln -s "$home/outside/target" "$data/save.txt.tmp"
export HOME=$home XDG_DATA_HOME=$home/xdg
cd "$home" || fail "no $home"
# Every path outside the data directory with its type, size and time, and the link's target.
outside() {
  find "$home" -path "$data" -prune -o -printf '%P %y %s %T@\n' | sort
  sha256sum "$home/outside/target"
}
before=$(outside)

# What the save holds once a run has ended, from its result lines: the state of the last win
# screen or button press. Prints "LEVEL MONEY", or START when the run saved nothing.
final_save() {
  python3 - "$1" "$2" <<'PY'
import json, sys
results = [json.loads(l) for l in open(sys.argv[1])]
state = lambda r: (r["level"] + 1, r["money"]) if r["result"] == "win" else (r["level"], r["money"] - r["coins"])
saved = sys.argv[2]
for i, r in enumerate(results):
    if r["result"] == "win" or i < len(results) - 1:  # the win screen, or the button after it
        saved = "%d %d" % state(r)
print(saved)
PY
}
held() {
  [ -f "$data/save.txt" ] || { echo none; return; }
  printf '%s %s\n' "$(sed -n 's/^IndLevel //p' "$data/save.txt")" "$(sed -n 's/^Money //p' "$data/save.txt")"
}

# 1. One game holds the directory; three more start while it plays, far along at level 20, so
# that any save of theirs would show.
"$exe" --headless --scene game --autoplay collect --levels 5 --data-dir "$data" \
  >"$work/holder.out" 2>"$work/holder.err" &
holder=$!
pids+=($holder)
for _ in $(seq 600); do
  [ -s "$work/holder.out" ] && break
  sleep 0.05
done
[ -s "$work/holder.out" ] || fail "the first game finished no level in 30 s"
readers=()
for i in 1 2 3; do
  "$exe" --headless --level 20 --autoplay collect --levels 3 --data-dir "$data" \
    >"$work/reader$i.out" 2>"$work/reader$i.err" &
  readers+=($!)
  pids+=($!)
done
for i in 1 2 3; do
  wait "${readers[$((i - 1))]}" || fail "game $i beside the holder exited $?: $(cat "$work/reader$i.err")"
  grep -q "another tressrun is using it; this run plays without saving" "$work/reader$i.err" ||
    fail "game $i did not say that it does not save: $(cat "$work/reader$i.err")"
  [ "$(wc -l <"$work/reader$i.out")" -eq 3 ] || fail "game $i did not play its levels"
done
wait $holder || fail "the holder exited $?: $(cat "$work/holder.err")"
[ -s "$work/holder.err" ] && fail "the holder warned: $(cat "$work/holder.err")"
want=$(final_save "$work/holder.out" none)
[ "$(held)" = "$want" ] || fail "the save holds $(held), the holder's last save was $want"
start=$want

# 2. A holder whose saves stall in fsync (for ten minutes, far longer than the test needs), two
# games started while it stalls, then the holder killed inside the save.
strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=600000000 \
  "$exe" --headless --scene game --autoplay collect --levels 3 --data-dir "$data" \
  >"$work/slow.out" 2>"$work/slow.err" &
tracer=$!
pids+=($tracer)
for _ in $(seq 1200); do
  compgen -G "$data/save.txt.tmp.*" >/dev/null && break
  sleep 0.05
done
compgen -G "$data/save.txt.tmp.*" >/dev/null || fail "the slowed game never began a save"
stalled=()
for i in 1 2; do
  "$exe" --headless --level 30 --autoplay collect --levels 1 --data-dir "$data" \
    >"$work/stalled$i.out" 2>"$work/stalled$i.err" &
  stalled+=($!)
  pids+=($!)
done
for i in 1 2; do
  wait "${stalled[$((i - 1))]}" || fail "game $i beside the stalled save exited $?"
  grep -q "plays without saving" "$work/stalled$i.err" || fail "game $i saved beside the stalled save"
done
game=$(pgrep -P $tracer)
[ -n "$game" ] || fail "the slowed game is gone before its save ended"
compgen -G "$data/save.txt.tmp.*" >/dev/null || fail "the stalled save ended before the kill"
# A tracee held in its delayed call dies only once its tracer lets go: kill both.
kill -KILL "$game"
kill -KILL $tracer
wait $tracer 2>/dev/null
while kill -0 "$game" 2>/dev/null; do sleep 0.05; done
[ "$(held)" = "$start" ] || fail "after the kill the save holds $(held), not the last whole save $start"
[ "$(compgen -G "$data/save.txt.tmp.*" | wc -l)" -eq 1 ] || fail "the kill left $(ls "$data")"

# 3. The next game starts from that save, clears the killed save's file and saves on.
"$exe" --headless --scene game --autoplay collect --levels 1 --data-dir "$data" \
  >"$work/after.out" 2>"$work/after.err" || fail "the game after the kill exited $?"
[ -s "$work/after.err" ] && fail "the game after the kill warned: $(cat "$work/after.err")"
first=$(python3 -c 'import json,sys; r=json.loads(open(sys.argv[1]).readline()); print(r["level"], r["money"] - r["coins"])' "$work/after.out")
[ "$first" = "$start" ] || fail "the game after the kill started at $first, not $start"
[ "$(held)" = "$(final_save "$work/after.out" "$start")" ] || fail "the save holds $(held) after the last run"
compgen -G "$data/save.txt.tmp.*" >/dev/null && fail "a temporary file is left: $(ls "$data")"

[ "$(outside)" = "$before" ] || fail "something outside the data directory changed: $(diff <(echo "$before") <(outside))"
[ "$(readlink "$data/save.txt.tmp")" = "$home/outside/target" ] || fail "the planted link was changed"
[ -f "$data/save.txt" ] && [ ! -L "$data/save.txt" ] || fail "save.txt is not a plain file"
echo "ok: 1 holder and 3 games beside it, a save stalled and killed; the save holds $(held)"
