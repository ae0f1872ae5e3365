# Shared by the command-line scripts (sourced, not run): a resource root of
# the test's own with the game's scene settings and three quiet levels, used
# through BRICKBREAKER_DATA. Each level is one blue brick in the top right
# corner, away from the ball's straight path (a ball launched straight up
# comes back onto the paddle), and 30 returns.
#
#   quiet_levels ROOT SOURCE_DIR
quiet_levels() {
  local root=$1 n r
  mkdir -p "$root/Levels"
  cp -r "$2/scenes" "$root/"
  for n in 1 2 3; do
    {
      printf '%s\n30\n5\n10\n15\n' "$n"
      echo "00 00 00 00 00 00 00 00 00 10"
      for ((r = 0; r < 13; r++)); do echo "00 00 00 00 00 00 00 00 00 00"; done
    } >"$root/Levels/$n"
  done
  export BRICKBREAKER_DATA=$root
}
