#!/usr/bin/env bash
# The real game binary in a private Xvfb display with no sound device
# (OpenAL Soft told to use a driver that does not exist): the warning box
# "No sound device has been detected. The game will continue without audio."
# titled "Warning" must show as a window of its own. Three starts, one way
# each of ending the box: a player's click on its OK button alone closes it,
# and the game goes on silent to its title screen and ends with status 0 on
# SIGTERM; Return closes it; SIGTERM while it is up ends the game with
# status 0 without anyone touching the box.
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

box=""
find_box() { box="$(xdotool search --name '^Warning$' 2>/dev/null | head -n1)"; [ -n "$box" ]; }
gone() { ! xdotool search --name '^Warning$' >/dev/null 2>&1; }
titled() { grep -qx "open.Title" "$KELVANE_EVENT_LOG" 2>/dev/null; }

# A fresh start up to the box.
start_to_box() {
  rm -rf "$work/home" "$work/events.log"
  e2e_start_game no_such_driver
  wait_for find_box 240 || fail "no window titled \"Warning\" showed ($1)"
  grep -q "No sound device has been detected. The game will continue without audio." "$work/game.out" \
    || fail "the warning is not on stderr ($1)"
}

# SIGTERM, then status 0 within a generous limit (a loaded machine saves
# slowly).
end_with_sigterm() {
  kill -TERM "$game_pid"
  e2e_wait_exit 120 || fail "the game did not end on SIGTERM ($1)"
  wait "$game_pid"
  local rc=$?
  game_pid=""
  [ "$rc" -eq 0 ] || fail "the game ended with status $rc ($1)"
}

# 1. The click on OK, and nothing else, closes the box.
start_to_box "click"
e2e_click_ok "$box"
wait_for gone 30 || fail "the warning box did not close on a click on OK"
# Silent, the game goes on to its title screen.
wait_for titled 180 || fail "no title screen after the warning"
end_with_sigterm "after the click"
[ "$(grep -c "No sound device has been detected" "$work/game.out")" -eq 1 ] || fail "the warning was given more than once"

# 2. Return closes it too.
start_to_box "Return"
xdotool windowfocus --sync "$box" key Return 2>/dev/null
wait_for gone 30 || fail "the warning box did not close on Return"
wait_for titled 180 || fail "no title screen after Return"
end_with_sigterm "after Return"

# 3. SIGTERM while the box is up ends the game; the box goes with it.
start_to_box "SIGTERM"
end_with_sigterm "while the box was up"
gone || fail "the warning box outlived the game"

echo "the warning box closed on a click on OK and on Return, and SIGTERM ended the game under it; the game went on silent"
