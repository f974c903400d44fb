#!/usr/bin/env bash
# The real game binary in a private Xvfb display that goes away under it
# (the server ends, as when a session closes without a signal). On the
# title, with the sound thread and the audio library's mixer running, and at
# many moments of the start (SDL's video starting, the window and the GL
# driver being made, the loading screen), the game ends with status 1 and
# exactly one line on stderr: the display was lost (or, when the server went
# before the game reached it, that there is no display). Never a signal
# (a crash in the GL driver on the dead connection), never a silent end,
# never an abort in the audio library's clean-up. A crash with the display
# still there stays a crash and is not told as its loss.
#
# The moments of the start are spread over the time the first start took to
# reach its title, closer together early on, where the window is made; a
# kill at a chosen delay after the start is the test's input.
#
# Usage: display_lost.sh <kelvane binary> [number of kills during the start]
# Exit status 77 (skipped) when Xvfb or xdotool is missing.
set -uo pipefail

game="$(realpath "$1")"
kills="${2:-32}"
# shellcheck source=tests/e2e/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
e2e_begin Xvfb xdotool

lost="Kelvane: the connection to the display was lost."
no_display="Kelvane: no display to open the game window on"

# Kills the display, waits for the game's end and checks it ($1 says when).
kill_display_and_check() {
  kill -TERM "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
  e2e_wait_exit 120 || fail "the game did not end when its display went away ($1)"
  wait "$game_pid"
  local rc=$?
  game_pid=""
  [ "$rc" -eq 1 ] || fail "the game ended with status $rc, not 1, when its display went away ($1)"
  local lines
  lines="$(wc -l <"$work/game.out")"
  [ "$lines" -eq 1 ] || fail "the game wrote $lines lines, not one, when its display went away ($1)"
  grep -qxF "$lost" "$work/game.out" || grep -q "^$no_display" "$work/game.out" \
    || fail "the game's one line does not say the display went away ($1)"
}

fresh_display() {
  rm -f "$work/display"
  start_xvfb "$work" || fail "Xvfb did not start"
  rm -rf "$work/home" "$work/events.log"
}

# Waits (at most 240 s) until the game's title has opened.
wait_title() {
  local end=$((SECONDS + 240))
  until grep -qx "open.Title" "$KELVANE_EVENT_LOG" 2>/dev/null; do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its title"
    [ "$SECONDS" -lt "$end" ] || fail "no title within 240 s"
    sleep 0.05
  done
}

# 1. On the title with its music: the sound thread and the mixer are busy.
fresh_display
started=$(date +%s%N)
e2e_start_game null
wait_title
# How long a start takes here, in milliseconds.
start_ms=$((($(date +%s%N) - started) / 1000000))
kill_display_and_check "on the title"
grep -qxF "$lost" "$work/game.out" || fail "the loss on the title was not said"
echo "the display went away on the title (reached in $start_ms ms): status 1, said once"

# 2. At $kills moments of the start, k^2 / kills^2 of the way to the title.
for ((k = 0; k < kills; k++)); do
  delay_ms=$((start_ms * k * k / (kills * kills)))
  fresh_display
  e2e_start_game null
  sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
  kill_display_and_check "$delay_ms ms after the start"
  echo "  $delay_ms ms after the start: status 1, $(cut -c1-60 "$work/game.out")"
done
echo "the display went away at $kills moments of the start: status 1 and one line each time"

# 3. A crash with the display still there stays a crash: it is not told as
# the display's loss. (No core file is left behind.)
ulimit -c 0
fresh_display
e2e_start_game null
wait_title
e2e_end_by SEGV 120 || fail "the game did not end on SIGSEGV"
[ "$rc" -ne 0 ] || fail "the game ended with status 0 on SIGSEGV"
grep -qF "$lost" "$work/game.out" && fail "a crash with the display there was told as the display's loss"
echo "a crash with the display there ended the game with status $rc, not told as the display's loss"
