#!/usr/bin/env bash
# The real game binary in a private Xvfb display on a copy of its data set
# whose first level file is cut short, played as a player would into that
# level: the load error box titled with the file's path shows, a click on its
# OK alone dismisses it, and the game ends with status 255 having said the error once on
# stderr; never an abort (status 134) or a failed assertion, although the
# sound thread and OpenAL's mixer are running when the level loads.
#
# Usage: damaged_level.sh <kelvane binary>
# Exit status 77 (skipped) when Xvfb or xdotool is missing.
set -uo pipefail

game="$(realpath "$1")"
# shellcheck source=tests/e2e/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
e2e_begin Xvfb xdotool

# The game and its data set, with the first level cut to half its length.
e2e_copy_game
level="$work/game/Resources/pack01/level01.xml"
[ -f "$level" ] || fail "the data set has no pack01/level01.xml"
e2e_cut_in_half "$level"

start_xvfb "$work" || fail "Xvfb did not start"

e2e_start_game null   # a sound device that plays to nowhere, its mixer thread running

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tests/e2e/game_driver.sh
. "$here/game_driver.sh"
find_game_window
wait_event "open.Title" 180
settle
first_start_to_levels
# The first level: its file is read at once. A click that came while the
# screen was still opening is given again.
box=""
for _ in 1 2 3; do
  # shellcheck disable=SC2086
  click $first_level
  end=$((SECONDS + 20))
  while [ "$SECONDS" -le "$end" ]; do
    box="$(xdotool search --name '^pack01/level01\.xml$' 2>/dev/null | head -n1)"
    [ -n "$box" ] && break 2
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended without showing the load error box"
    sleep 0.1
  done
done
[ -n "$box" ] || fail "no load error box titled \"pack01/level01.xml\""
# The click on OK, and nothing else, ends it (Return has its own case in
# sound_warning.sh).
e2e_click_ok "$box"
e2e_wait_exit 60 || fail "the game did not end after a click on the load error box's OK"
wait "$game_pid"
rc=$?
game_pid=""
[ "$rc" -eq 255 ] || fail "the game ended with status $rc, expected 255"
message='Kelvane: cannot load "pack01/level01.xml": the file is missing or malformed'
[ "$(grep -c -F "$message" "$work/game.out")" -eq 1 ] || fail "the load error is not said once on stderr"
if grep -q -i "assert\|abort" "$work/game.out"; then fail "an assertion or abort on the way out"; fi
echo "the load error showed, and the game ended with status 255"
