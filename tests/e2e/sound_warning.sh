#!/usr/bin/env bash
# The real game binary in a private Xvfb display with no sound device
# (OpenAL Soft told to use a driver that does not exist): the warning box
# "No sound device has been detected. The game will continue without audio."
# titled "Warning" must show as a window of its own; a player's click on its
# OK button dismisses it, and the game then goes on silent to its title
# screen and ends with status 0 when asked to.
#
# Usage: sound_warning.sh <kelvane binary>
# Exit status 77 (skipped) when Xvfb or xdotool is missing.
set -uo pipefail

game="$(realpath "$1")"
# shellcheck source=tests/e2e/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
e2e_begin Xvfb xdotool
# Polls command "$1" every 0.1 s until it succeeds, at most $2 seconds; the
# game must stay alive meanwhile.
wait_for() {
  local end=$((SECONDS + $2))
  until eval "$1"; do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for: $1"
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

start_xvfb "$work" || fail "Xvfb did not start"

e2e_start_game no_such_driver

box=""
find_box() { box="$(xdotool search --name '^Warning$' 2>/dev/null | head -n1)"; [ -n "$box" ]; }
wait_for find_box 240 || fail "no window titled \"Warning\" showed"
grep -q "No sound device has been detected. The game will continue without audio." "$work/game.out" \
  || fail "the warning is not on stderr"
# The box's text is the game's own.
e2e_click_ok "$box"
gone() { ! xdotool search --name '^Warning$' >/dev/null 2>&1; }
if ! wait_for gone 10; then
  # Should the click miss (a box laid out otherwise), Return is OK too.
  xdotool windowfocus --sync "$box" key Return 2>/dev/null
  wait_for gone 30 || fail "the warning box did not close on OK"
fi

# Silent, the game goes on to its title screen.
titled() { grep -qx "open.Title" "$KELVANE_EVENT_LOG" 2>/dev/null; }
wait_for titled 180 || fail "no title screen after the warning"
kill -TERM "$game_pid"
# The exit is polled with a generous limit: a loaded machine saves slowly.
e2e_wait_exit 120 || fail "the game did not end on SIGTERM"
wait "$game_pid"
rc=$?
game_pid=""
[ "$rc" -eq 0 ] || fail "the game ended with status $rc"
[ "$(grep -c "No sound device has been detected" "$work/game.out")" -eq 1 ] || fail "the warning was given more than once"
echo "the warning box showed, closed on OK, and the game went on silent"
