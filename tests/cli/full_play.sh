#!/usr/bin/env bash
# Whole plays of the first level, headless, by touches: a careful player wins with coins, and
# the game saves them as the win screen shows (closing it there loses nothing); a reckless one
# runs out of hair, and retrying takes the level's coins back before saving; started on the
# title, the bot taps START and plays.
set -u
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
saved() { sed -n "s/^$1 //p" "$2/save.txt"; }

"$exe" --headless --scene game --data-dir "$work/win" --autoplay collect --until win \
  --trace "$work/win.jsonl" >"$work/win.out" || fail "collect run exited $?"
first=$(head -1 "$work/win.out")
echo "$first" | grep -q '"result":"win"' || fail "collect did not win level 1: $first"
coins=$(echo "$first" | sed -n 's/.*"coins":\([0-9]*\).*/\1/p')
money=$(echo "$first" | sed -n 's/.*"money":\([0-9]*\).*/\1/p')
[ "$coins" -gt 0 ] || fail "no coins counted: $first"
grep -q '"coin_counted"' "$work/win.jsonl" || fail "no coin reached the counter"
grep -q '"boss_land:' "$work/win.jsonl" || fail "the boss never landed"
grep -q '"win_screen"' "$work/win.jsonl" || fail "no win screen"
# The run ended on the win screen, before any button: the total and the advanced level are saved.
[ "$(saved Money "$work/win")" = "$money" ] || fail "saved Money $(saved Money "$work/win"), expected $money"
[ "$(saved IndLevel "$work/win")" = "1" ] || fail "saved IndLevel $(saved IndLevel "$work/win"), expected 1"

"$exe" --headless --level 0 --data-dir "$work/lose" --autoplay reckless --levels 2 \
  --trace "$work/lose.jsonl" >"$work/lose.out" || fail "reckless run exited $?"
first=$(head -1 "$work/lose.out")
echo "$first" | grep -q '"result":"lose"' || fail "reckless did not lose level 1: $first"
grep -q '"lose_screen"' "$work/lose.jsonl" || fail "no lose screen"
coins=$(echo "$first" | sed -n 's/.*"coins":\([0-9]*\).*/\1/p')
money=$(echo "$first" | sed -n 's/.*"money":\([0-9]*\).*/\1/p')
# Retry: the level's coins come off the total before it is saved, and the level stays.
[ "$(saved Money "$work/lose")" = "$((money - coins))" ] || fail "saved Money $(saved Money "$work/lose"), expected $((money - coins))"
[ "$(saved IndLevel "$work/lose")" = "0" ] || fail "a loss must not advance the level"
# No scene or level given: the title comes first, and the bot starts the game from it as a
# player does, then wins and returns.
timeout 120 "$exe" --headless --autoplay collect --data-dir "$work/title" \
  --trace "$work/title.jsonl" >"$work/title.out" || fail "the run from the title exited $?"
grep -q '"result":"win"' "$work/title.out" || fail "from the title, collect did not win: $(cat "$work/title.out")"
scenes=$(sed -n 's/.*"scene":"\([^"]*\)".*/\1/p' "$work/title.jsonl" | uniq | tr '\n' ' ')
[ "$scenes" = "title game " ] || fail "the run went through the scenes: $scenes"
echo ok
