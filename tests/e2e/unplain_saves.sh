#!/usr/bin/env bash
# The real game binary in a private Xvfb display whose saves are not plain
# files: "players.xml" a named pipe that nothing writes and "game.xml" a link
# to an endless device (/dev/zero), then the other way round. Each time the
# window and the title show, the settings' notice opens, both files are kept
# aside as they are and said on stderr, and SIGTERM ends the game at once
# with status 0, leaving plain saves in their place.
#
# Usage: unplain_saves.sh <kelvane binary>
# Exit status 77 (skipped) when Xvfb or xdotool is missing.
set -uo pipefail

game="$(realpath "$1")"
# shellcheck source=tests/e2e/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
e2e_begin Xvfb xdotool
start_xvfb "$work" || fail "Xvfb did not start"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tests/e2e/game_driver.sh
. "$here/game_driver.sh"
saves="$work/home/Kelvane/Picture Logic"

for pipe in players.xml game.xml; do
  link=game.xml
  [ "$pipe" = game.xml ] && link=players.xml
  rm -rf "$work/home" "$work/events.log"
  consumed=0
  mkdir -p "$saves"
  mkfifo "$saves/$pipe" || fail "no named pipe could be made"
  ln -s /dev/zero "$saves/$link"
  e2e_start_game null
  find_game_window
  wait_event "open.Title" 180
  wait_event "open.Settings_Unreadable" 60
  [ -p "$saves/$pipe.bad" ] || fail "the named pipe $pipe was not kept aside as $pipe.bad"
  [ "$(readlink "$saves/$link.bad")" = /dev/zero ] || fail "the link $link was not kept aside as $link.bad"
  for file in "$pipe" "$link"; do
    grep -q -F "\"$saves/$file\" cannot be read; kept as \"$saves/$file.bad\"" "$work/game.out" \
      || fail "stderr does not say that $file was kept aside"
  done
  e2e_end_by TERM 60 || fail "the game did not end on SIGTERM ($pipe a named pipe)"
  [ "$rc" -eq 0 ] || fail "the game ended with status $rc on SIGTERM ($pipe a named pipe)"
  for file in players.xml game.xml; do
    [ -f "$saves/$file" ] && [ ! -L "$saves/$file" ] || fail "no plain $file was saved in place of the kept one"
  done
  echo "$pipe a named pipe, $link a link to /dev/zero: kept aside, told, SIGTERM ends with status 0"
done
