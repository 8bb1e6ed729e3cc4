#!/usr/bin/env bash
# A scripted play through the shop: on the title it buys a hair colour, a braid style and an
# outfit, leaves the shop and starts; the collect bot then plays level 1 wearing them. Headless,
# the purchases are in the trace and the save, and the game itself plays step for step as it does
# without them (looks change no play). In a window under Xvfb the screenshot shows the runner in
# the copper hair it bought, which the same play without purchases does not.
set -u
exe=$1
probe="$(dirname "$exe")/tressrun_png_probe"
fail() { echo "FAIL: $*"; exit 1; }
command -v xvfb-run >/dev/null || fail "xvfb-run is needed (tools/install-deps.sh installs it)"
[ -x "$probe" ] || fail "no $probe; build the tests"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/support/window_exe.sh"
window=$(window_exe "$exe" "$work")

cat >"$work/buy.txt" <<'SCRIPT'
# On the title: open the shop, buy a hair colour, a braid style and an outfit, leave, start.
5 click LooksButton
10 click look_hair_copper
15 click ShopAct
20 click TabBraid
25 click look_braid_mane
30 click ShopAct
35 click TabOutfit
40 click look_outfit_midnight
45 click ShopAct
50 click ShopBack
55 click start
SCRIPT
# The same taps at the same steps, but the action button is never pressed: nothing is bought.
sed 's/click ShopAct/click TabHair/' "$work/buy.txt" >"$work/look.txt"

for run in buy look; do
  mkdir "$work/$run"
  printf '# tressrun save v1\nMoney 3030\n# end\n' >"$work/$run/save.txt"
  "$exe" --headless --data-dir "$work/$run" --script "$work/$run.txt" --autoplay collect \
    --levels 1 --trace "$work/$run/trace" >"$work/$run/result" 2>"$work/$run/err" ||
    fail "the $run run exited $?: $(cat "$work/$run/err")"
done
bought=$(grep -o '"bought:[a-z_]*"' "$work/buy/trace" | tr -d '"' | tr '\n' ' ')
[ "$bought" = "bought:hair_copper bought:braid_mane bought:outfit_midnight " ] ||
  fail "the trace shows the purchases as: $bought"
grep -q '"bought:' "$work/look/trace" && fail "looking without pressing the button bought something"
# The win screen saved the level: 3030 less 60, 1230 and 1700, and the level's coins.
coins=$(sed -n 's/.*"coins":\([0-9]*\).*/\1/p' "$work/buy/result")
grep -q "^Money $((40 + coins))$" "$work/buy/save.txt" ||
  fail "40 coins left and $coins won are not what is saved: $(cat "$work/buy/save.txt")"
for look in hair_copper braid_mane outfit_midnight; do
  grep -q "^Worn.$look 1$" "$work/buy/save.txt" || fail "$look is not saved as worn"
done
grep -q '"result":"win"' "$work/buy/result" || fail "the level was not won: $(cat "$work/buy/result")"
# The game scene steps alike in both, but for the coins spent.
game_lines() { grep '"scene":"game"' "$1" | sed 's/"money":[0-9]*,//'; }
cmp -s <(game_lines "$work/buy/trace") <(game_lines "$work/look/trace") ||
  fail "the game played differently in the looks it bought"
[ "$(grep -c '"scene":"game"' "$work/buy/trace")" -gt 1000 ] || fail "the game scene hardly ran"

# In a window: about 345 steps into the game the runner is well on its way.
shot_step=400
for run in buy look; do
  rm -rf "$work/$run-w" && mkdir "$work/$run-w"
  printf '# tressrun save v1\nMoney 3030\n# end\n' >"$work/$run-w/save.txt"
  xvfb-run -a -s "-screen 0 720x1280x24" "$window" --data-dir "$work/$run-w" \
    --script "$work/$run.txt" --autoplay collect --levels 2 --screenshot "$work/$run.png" \
    --screenshot-step $shot_step >"$work/$run-w/log" 2>&1 ||
    fail "the windowed $run run exited $?: $(cat "$work/$run-w/log")"
done
# Copper, as the lit braid shows it in the band of the view where the runner runs (the roofs
# beyond are a similar orange).
copper() { "$probe" "$1" near 0 480 720 800 235 105 25 45; }
[ "$(copper "$work/buy.png")" -ge 1500 ] || fail "only $(copper "$work/buy.png") copper pixels in the bought look"
[ "$(copper "$work/look.png")" -le 500 ] || fail "$(copper "$work/look.png") copper pixels without buying it"
echo "ok: ${bought}in the trace and the save; copper pixels in play: $(copper "$work/buy.png") bought, $(copper "$work/look.png") not"
