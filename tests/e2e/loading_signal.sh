#!/usr/bin/env bash
# The real game binary in a private Xvfb display, asked to end by SIGTERM and
# then by SIGINT while its loader is inside a step that never comes back by
# itself: its "players.xml" is a named pipe that nothing writes, whose
# opening waits for a writer. The game must end promptly with status 0,
# saying on stderr that it did not wait for the loading, instead of waiting
# with it for ever. (The limit below only bounds a hang; the game's own wait
# is under a second.)
#
# Usage: loading_signal.sh <kelvane binary>
# Exit status 77 (skipped) when Xvfb is missing.
set -uo pipefail

game="$(realpath "$1")"
# shellcheck source=tests/e2e/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
e2e_begin Xvfb

start_xvfb "$work" || fail "Xvfb did not start"
profiles="$work/home/Kelvane/Picture Logic"
mkdir -p "$profiles"
mkfifo "$profiles/players.xml" || fail "no named pipe could be made"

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
  [ -p "$profiles/players.xml" ] || fail "the profiles' pipe was replaced"
done
echo "SIGTERM, SIGINT and SIGHUP ended the game while its loader was stuck, with status 0"
