#!/usr/bin/env bash
# The booster shop through the real command line, headless, on the map's
# play popup: every booster bought and given back, a balance equal to the
# price, a balance of 5, all three for 15 marked again on the next visit,
# and the boosters spent by the level they were bought for (five more
# returns, the fireball's flame, the large paddle for 35 s), unmarked after.
set -euo pipefail
bin=$1
source "$(dirname "$0")/common.bash"

# Three quiet levels: one brick far from the ball's straight path.
source "$(dirname "$0")/quiet_levels.bash"
quiet_levels "$work/root" "$2"

# run NAME GOLD < SCRIPT: a returning player (the map after the start
# screen) with GOLD to spend, the popup of level 1 open; GOLD "-" keeps the
# data folder of the run before.
run() {
  local name=$1 data=$work/last
  if [[ $2 != - ]]; then
    rm -rf "$data"
    "$bin" store set newPlayer 1 --data-dir "$data" >/dev/null
    "$bin" store set Gold "$2" --data-dir "$data" >/dev/null
  fi
  { printf 'wait 3.5\nexpect scene Map\npress OnClickLevels 1\nwait 0.5\n'; cat; } >"$work/$name.script"
  "$bin" --headless --script "$work/$name.script" --data-dir "$data" --log "$work/$name.log" \
    >"$work/$name.out" 2>"$work/$name.err" || fail "$name: $(cat "$work/$name.err")"
}
# buy HANDLER BUTTON FLAG GOLD-AFTER; refund the same with the gold after.
buy() { printf 'press %s\nexpect store %s 1\nexpect store Gold %s\nexpect shown %s/Check\nexpect text Gold %s\n' "$1" "$3" "$4" "$2" "$4"; }
refund() { printf 'press %s\nexpect store %s 0\nexpect store Gold %s\nexpect hidden %s/Check\n' "$1" "$3" "$4" "$2"; }

{
  buy BuyFireball FireballBoost Fireball 14
  refund BuyFireball FireballBoost Fireball 20
  buy BuyPaddle PaddleBoost Paddle 17
  refund BuyPaddle PaddleBoost Paddle 20
  buy BuyLimits MovesBoost Limit 14
  refund BuyLimits MovesBoost Limit 20
} | run toggles 20

buy BuyFireball FireballBoost Fireball 0 | run fireball-at-price 6
buy BuyPaddle PaddleBoost Paddle 0 | run paddle-at-price 3
buy BuyLimits MovesBoost Limit 0 | run moves-at-price 6

run five 5 <<'EOF'
press BuyFireball
press BuyLimits
expect store Fireball absent
expect store Limit absent
expect hidden FireballBoost/Check
expect store Gold 5
press BuyPaddle
expect store Paddle 1
expect store Gold 2
EOF

{
  buy BuyFireball FireballBoost Fireball 9
  buy BuyPaddle PaddleBoost Paddle 6
  buy BuyLimits MovesBoost Limit 0
} | run all-three 15
# The next visit marks them again; the level spends them.
run spent - <<'EOF'
expect shown FireballBoost/Check
expect shown PaddleBoost/Check
expect shown MovesBoost/Check
press PlayGame
wait 0.1
expect scene Game
expect store Limit 0
expect text Hud/Moves 35
wait 2.5
tap 0.5 0.6
wait 0.5
expect store Fireball 0
expect store Paddle 0
expect shown Ball/flame
wait 36
play
expect shown WinPopup
press GoMap
wait 0.5
press OnClickLevels 1
wait 0.5
expect hidden FireballBoost/Check
expect hidden PaddleBoost/Check
expect hidden MovesBoost/Check
expect store Gold 0
EOF
grep -qx 'ReturnPaddleScale' "$work/spent.log" || fail "spent: the large paddle did not end"
echo "shop: all checks passed"
