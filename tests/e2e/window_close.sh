#!/usr/bin/env bash
# The game's window among a desktop's other programs, in a private Xvfb
# display; three walks, chosen by the second argument:
#
# desktop (the default): under a window manager (openbox) the window carries
# the game's icon in 48, 128 and 256 px (_NET_WM_ICON, what task bars and
# window switchers show), and closing it through the window manager in the
# middle of a level saves the player's profile and ends the game with status
# 0, asking nothing. With no window manager, another program destroying the
# window (xdotool windowclose) in the middle of a level does the same.
#
# hangup: the terminal that started the game closes (SIGHUP) in the middle
# of a level, and then on the title of the next start: each time a close
# request, the profile and the settings saved, status 0. SIGQUIT keeps its
# default (status 131, nothing saved).
#
# after-box: the game starts with no sound device, the no-sound warning box
# is clicked away, and another program destroys the window in the middle of
# a level: saved, status 0, as without the box; three times.
#
# The save files are removed just before each close, so a "players.xml" or
# "game.xml" afterwards is the close's own save.
#
# Usage: window_close.sh <kelvane binary> [desktop|hangup|after-box]
# Exit status 77 (skipped) when Xvfb, xdotool, import, xprop, openbox or wmctrl is
# missing.
set -euo pipefail
game="$(realpath "$1")"
walk="${2:-desktop}"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tests/e2e/xvfb.sh
. "$here/xvfb.sh"
e2e_begin Xvfb xdotool import xprop openbox wmctrl
# shellcheck source=tests/e2e/game_driver.sh
. "$here/game_driver.sh"
saves() { echo "$XDG_DATA_HOME/Kelvane/Picture Logic"; }

# Starts the game on a first run and plays into the first level: the name
# prompt, the first pack, the level (no tutorial), one cell filled. With
# "$1" = after-box the game has no sound device, and a player's click takes
# the no-sound warning box away first.
start_into_level() {
  rm -rf "$work/home" "$work/events.log"
  consumed=0
  if [ "${1:-}" = after-box ]; then
    e2e_start_game no_such_driver
    local box="" end=$((SECONDS + 240))
    until box="$(xdotool search --name '^Warning$' 2>/dev/null | head -n1)" && [ -n "$box" ]; do
      kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its no-sound warning"
      [ "$SECONDS" -lt "$end" ] || fail "no no-sound warning box within 240 s"
      sleep 0.1
    done
    e2e_click_ok "$box"
  else
    e2e_start_game null
  fi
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

# Removes the save files, so that those found after a close are its own.
remove_saves() { rm -f "$(saves)/players.xml" "$(saves)/game.xml"; }

case "$walk" in
desktop)
  # --- under a window manager ------------------------------------------------
  start_xvfb "$work" || fail "Xvfb did not start"
  openbox >"$work/openbox.out" 2>&1 &
  openbox_pid=$!
  trap 'kill -TERM "$openbox_pid" 2>/dev/null || true; e2e_cleanup' EXIT
  start_into_level
  icon="$(xprop -len 2000000 -id "$wid" _NET_WM_ICON 2>&1 | grep -o "Icon ([0-9]* x [0-9]*)" | tr '\n' ' ' || true)"
  [ "$icon" = "Icon (48 x 48) Icon (128 x 128) Icon (256 x 256) " ] \
    || fail "the window's _NET_WM_ICON is not the game's icon in 48, 128 and 256 px: \"$icon\""
  echo "icon: $icon"
  remove_saves
  wmctrl -i -c "$wid"
  expect_saved_end "the window manager's close"

  # --- no window manager: another program destroys the window ---------------
  kill -TERM "$openbox_pid" 2>/dev/null || true
  wait "$openbox_pid" 2>/dev/null || true
  start_into_level
  remove_saves
  xdotool windowclose "$wid"
  expect_saved_end "the window's destruction"
  ;;
hangup)
  start_xvfb "$work" || fail "Xvfb did not start"
  start_into_level
  remove_saves
  kill -HUP "$game_pid"
  expect_saved_end "SIGHUP in a level"
  # The next start, with Ann's profile, up to the title.
  consumed=0
  rm -f "$work/events.log"
  e2e_start_game null
  find_game_window
  wait_event "open.Title" 120
  settle
  remove_saves
  kill -HUP "$game_pid"
  expect_saved_end "SIGHUP on the title"
  # SIGQUIT keeps its default: the game ends at once, saving nothing (and
  # leaves no core file behind).
  ulimit -c 0
  consumed=0
  rm -f "$work/events.log"
  e2e_start_game null
  wait_event "open.Title" 120
  remove_saves
  kill -QUIT "$game_pid"
  e2e_wait_exit 60 || fail "the game did not end on SIGQUIT"
  rc=0
  wait "$game_pid" || rc=$?
  game_pid=""
  [ "$rc" -eq 131 ] || fail "SIGQUIT ended the game with status $rc, not its default 131"
  [ ! -e "$(saves)/game.xml" ] || fail "SIGQUIT saved the settings"
  echo "SIGQUIT: its default, status 131, nothing saved"
  ;;
after-box)
  # Three starts: whether the game read the X server's answer to the
  # destruction before its end depends on the moment.
  start_xvfb "$work" || fail "Xvfb did not start"
  for round in 1 2 3; do
    start_into_level after-box
    remove_saves
    xdotool windowclose "$wid"
    expect_saved_end "the window's destruction after the no-sound warning ($round)"
  done
  ;;
*)
  fail "unknown walk \"$walk\" (desktop, hangup or after-box)"
  ;;
esac
