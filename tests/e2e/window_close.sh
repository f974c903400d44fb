#!/usr/bin/env bash
# The game's window among a desktop's other programs, in a private Xvfb
# display. Under a window manager (openbox): the window carries the game's
# icon in 48, 128 and 256 px (_NET_WM_ICON, what task bars and window
# switchers show), and closing it through the window manager in the middle of
# a level saves the player's profile and ends the game with status 0, asking
# nothing. With no window manager, another program destroying the window
# (xdotool windowclose) in the middle of a level does the same. The profile
# files are removed just before each close, so a "players.xml" afterwards is
# the close's own save.
#
# Usage: window_close.sh <kelvane binary>
# Exit status 77 (skipped) when Xvfb, xdotool, import, xprop, openbox or wmctrl is
# missing.
set -euo pipefail
game="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tests/e2e/xvfb.sh
. "$here/xvfb.sh"
e2e_begin Xvfb xdotool import xprop openbox wmctrl
# shellcheck source=tests/e2e/game_driver.sh
. "$here/game_driver.sh"
saves() { echo "$XDG_DATA_HOME/Kelvane/Picture Logic"; }

# Starts the game on a first run and plays into the first level: the name
# prompt, the first pack, the level (no tutorial), one cell filled.
start_into_level() {
  rm -rf "$work/home" "$work/events.log"
  consumed=0
  e2e_start_game null
  find_game_window
  wait_event "open.Title" 120
  # The title fades in by itself; settle waits until it holds still.
  settle
  find_game_window   # a window manager may have moved it
  first_start_to_levels
  into_first_level
  drag 1 0 1 0 1
  wait_file_has 'Ann' "$(saves)/players.xml" || fail "the new player was never saved"
}

# After the close ($1 says which): status 0 within the limit, a clean end,
# the profile saved by the close itself, and no question opened after it.
expect_saved_end() {
  e2e_wait_exit 60 || fail "the game did not end after $1"
  local rc=0
  wait "$game_pid" || rc=$?
  game_pid=""
  [ "$rc" -eq 0 ] || fail "after $1 the game ended with status $rc"
  grep -q "X Error\|Assertion\|AddressSanitizer\|runtime error" "$work/game.out" && fail "after $1 the game's end was not clean"
  [ -f "$(saves)/players.xml" ] || fail "after $1 the profiles were not saved"
  grep -q 'name="Ann"' "$(saves)/players.xml" || fail "after $1 the saved profiles lack the player"
  [ -f "$(saves)/game.xml" ] || fail "after $1 the settings were not saved"
  if tail -n +"$((consumed + 1))" "$KELVANE_EVENT_LOG" | grep -q "^open\.Confirm"; then
    fail "after $1 the game asked a question nobody could see"
  fi
  echo "$1: saved, status 0, nothing asked"
}

# --- under a window manager --------------------------------------------------
start_xvfb "$work" || fail "Xvfb did not start"
openbox >"$work/openbox.out" 2>&1 &
openbox_pid=$!
trap 'kill -TERM "$openbox_pid" 2>/dev/null || true; e2e_cleanup' EXIT
start_into_level
icon="$(xprop -len 2000000 -id "$wid" _NET_WM_ICON 2>&1 | grep -o "Icon ([0-9]* x [0-9]*)" | tr '\n' ' ' || true)"
[ "$icon" = "Icon (48 x 48) Icon (128 x 128) Icon (256 x 256) " ] \
  || fail "the window's _NET_WM_ICON is not the game's icon in 48, 128 and 256 px: \"$icon\""
echo "icon: $icon"
rm -f "$(saves)/players.xml" "$(saves)/game.xml"
wmctrl -i -c "$wid"
expect_saved_end "the window manager's close"

# --- no window manager: another program destroys the window -----------------
kill -TERM "$openbox_pid" 2>/dev/null || true
wait "$openbox_pid" 2>/dev/null || true
start_into_level
rm -f "$(saves)/players.xml" "$(saves)/game.xml"
xdotool windowclose "$wid"
expect_saved_end "the window's destruction"
