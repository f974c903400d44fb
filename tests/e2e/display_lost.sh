#!/usr/bin/env bash
# The real game binary in a private Xvfb display that goes away under it
# (the server ends, as when a session closes without a signal): the game
# ends at once with status 1 and one line on stderr saying the display was
# lost; never an abort in the audio library's clean-up, although its mixer
# and the sound thread are running.
#
# Usage: display_lost.sh <kelvane binary>
# Exit status 77 (skipped) when Xvfb or xdotool is missing.
set -uo pipefail

game="$(realpath "$1")"
# shellcheck source=tests/e2e/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
e2e_begin Xvfb xdotool
start_xvfb "$work" || fail "Xvfb did not start"

e2e_start_game null

# The title with its music: the sound thread and the mixer are busy.
end=$((SECONDS + 240))
until grep -qx "open.Title" "$KELVANE_EVENT_LOG" 2>/dev/null; do
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its title"
  [ "$SECONDS" -lt "$end" ] || fail "no title within 240 s"
  sleep 0.1
done
kill -TERM "$xvfb_pid"
xvfb_pid=""
e2e_wait_exit 120 || fail "the game did not end when its display went away"
wait "$game_pid"
rc=$?
game_pid=""
[ "$rc" -eq 1 ] || fail "the game ended with status $rc, not 1"
grep -q "Assertion\|AddressSanitizer\|runtime error" "$work/game.out" && fail "the game's end was not clean"
[ "$(grep -c "the connection to the display was lost" "$work/game.out")" -eq 1 ] || fail "the loss was not said once"
echo "the display went away and the game ended with status 1, saying so once"
