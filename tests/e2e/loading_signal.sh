#!/usr/bin/env bash
# The real game binary in a private Xvfb display, asked to end by SIGTERM,
# SIGINT and SIGHUP while its loader is inside a step that never comes back by
# itself: the preloaded held_open library turns the opening of its
# "players.xml" into the opening of a named pipe that nothing writes, which
# waits for a writer. The game must end promptly with status 0, saying on
# stderr that it did not wait for the loading, instead of waiting with it for
# ever. (The limit below only bounds a hang; the game's own wait is under a
# second.)
#
# Usage: loading_signal.sh <kelvane binary> <held_open library>
# Exit status 77 (skipped) when Xvfb is missing.
set -uo pipefail

game="$(realpath "$1")"
held="$(realpath "$2")"
# shellcheck source=tests/e2e/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
e2e_begin Xvfb

start_xvfb "$work" || fail "Xvfb did not start"
profiles="$work/home/Kelvane/Picture Logic"
mkdir -p "$profiles"
printf '<Players/>\n' >"$profiles/players.xml"
mkfifo "$work/held" || fail "no named pipe could be made"
# Only the game gets the library (see e2e_start_game).
game_preload="$held"
export KELVANE_HELD_FILE="/players.xml" KELVANE_HELD_PIPE="$work/held"
# The sanitizers' runtime need not come first when a library is preloaded.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

# Whether a thread of the game waits for a writer to the pipe.
loader_waits() {
  grep -qs "wait_for_partner" /proc/"$game_pid"/task/*/wchan
}

# SIGHUP (the terminal the game was started from closed) asks it to end as
# the other two do.
for signal in TERM INT HUP; do
  e2e_start_game null
  end=$((SECONDS + 240))
  until loader_waits; do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its loader reached the profiles (SIG$signal)"
    [ "$SECONDS" -lt "$end" ] || fail "the loader never reached the profiles (SIG$signal)"
    sleep 0.1
  done
  kill -"$signal" "$game_pid"
  e2e_wait_exit 60 || fail "the game did not end on SIG$signal while its loader was busy"
  wait "$game_pid"
  rc=$?
  game_pid=""
  [ "$rc" -eq 0 ] || fail "the game ended with status $rc on SIG$signal"
  grep -q "the loading did not stop in time" "$work/game.out" || fail "stderr does not say the loading was left (SIG$signal)"
  [ "$(cat "$profiles/players.xml")" = "<Players/>" ] || fail "the profiles were changed"
done
echo "SIGTERM, SIGINT and SIGHUP ended the game while its loader was stuck, with status 0"
