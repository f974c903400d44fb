#!/usr/bin/env bash
# The game's window bears the game's name from the moment it shows: the real
# game binary starts in a private Xvfb display, and from the first moment a
# window of its process is viewable, through the splashes and the loading
# up to the title screen, every look at the window (WM_NAME and
# _NET_WM_NAME) finds the name of the string table's "windowname_txt_premium"
# ("Picture Logic"), never an empty or other name. With openbox the window
# manager sees the window come and takes its name from it as it maps it.
#
# With "damaged-strings" the game starts on a copy of its data set whose
# string table is cut short, then on one without it: each time the load
# error box titled with the table's path shows, a click on its OK ends the
# game with status 255, and no window of the game's own shows meanwhile (it
# would have had no name).
#
# Usage: window_title.sh <kelvane binary> <none|openbox|damaged-strings>
# Exit status 77 (skipped) when Xvfb, xdotool, xprop (or openbox, when asked
# for) is missing.
set -uo pipefail

game="$(realpath "$1")"
mode="${2:?usage: window_title.sh GAME none|openbox|damaged-strings}"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tests/e2e/xvfb.sh
. "$here/xvfb.sh"
if [ "$mode" = openbox ]; then
  e2e_begin Xvfb xdotool xprop openbox
else
  e2e_begin Xvfb xdotool xprop
fi
# shellcheck source=tests/e2e/game_driver.sh
. "$here/game_driver.sh"

start_xvfb "$work" || fail "Xvfb did not start"
if [ "$mode" = openbox ]; then
  openbox >"$work/openbox.out" 2>&1 &
  openbox_pid=$!
  trap 'kill -TERM "$openbox_pid" 2>/dev/null || true; e2e_cleanup' EXIT
  # The manager has taken the screen once it has named itself on the root.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
fi

# The game's viewable windows.
game_windows() { xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null || true; }

if [ "$mode" = damaged-strings ]; then
  e2e_copy_game
  table="$work/game/Resources/data/en/strings.xml"
  [ -f "$table" ] || fail "the data set has no data/en/strings.xml"
  cp "$table" "$work/strings.xml"
  for damage in cut missing; do
    rm -f "$table"
    [ "$damage" = cut ] && e2e_cut_in_half "$table" "$work/strings.xml"
    rm -rf "${work:?}/home"
    e2e_start_game null
    box=""
    end=$((SECONDS + 120))
    while [ "$SECONDS" -le "$end" ]; do
      box="$(xdotool search --onlyvisible --name '^data/en/strings\.xml$' 2>/dev/null | head -n1)"
      for w in $(game_windows); do
        [ "$w" = "$box" ] || fail "string table $damage: a window of the game showed although its texts could not be read"
      done
      [ -n "$box" ] && break
      kill -0 "$game_pid" 2>/dev/null || fail "string table $damage: the game ended without showing the load error box"
      sleep 0.05
    done
    [ -n "$box" ] || fail "string table $damage: no load error box titled \"data/en/strings.xml\""
    e2e_click_ok "$box"
    e2e_wait_exit 60 || fail "string table $damage: the game did not end after a click on the load error box's OK"
    rc=0
    wait "$game_pid" || rc=$?
    game_pid=""
    [ "$rc" -eq 255 ] || fail "string table $damage: the game ended with status $rc, expected 255"
    [ "$(grep -c 'cannot load "data/en/strings.xml"' "$work/game.out")" -eq 1 ] \
      || fail "string table $damage: stderr does not name the string table once"
    echo "string table $damage: the load error box showed alone, and the game ended with status 255"
  done
  exit 0
fi

# The name the window must bear, from the data set's string table.
want="$(awk '/<Data>windowname_txt_premium<\/Data>/ { key = 1; next }
              key && /<Data>/ { sub(/.*<Data>/, ""); sub(/<\/Data>.*/, ""); print; exit }' \
          "$(dirname "$game")/Resources/data/en/strings.xml")"
[ -n "$want" ] || fail "the data set's string table has no windowname_txt_premium"

e2e_start_game null
# Looks at every viewable window of the game as fast as the tools allow, from
# before the first one shows until the title screen has opened.
looks=0
started_ms=$(($(date +%s%N) / 1000000))
end=$((SECONDS + 180))
until seen_event "open.Title"; do
  [ "$SECONDS" -le "$end" ] || fail "no title screen within 180 s"
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended during its start"
  for w in $(game_windows); do
    names="$(xprop -id "$w" WM_NAME _NET_WM_NAME 2>/dev/null)" || continue  # gone meanwhile
    looks=$((looks + 1))
    for property in WM_NAME _NET_WM_NAME; do
      value=""
      while IFS= read -r line; do
        [[ "$line" == "$property("* ]] && value="${line#*= }"
      done <<<"$names"
      [ "$value" = "\"$want\"" ] \
        || fail "look $looks at window $w, $(($(date +%s%N) / 1000000 - started_ms)) ms after the start: $property is ${value:-unset}, not \"$want\""
    done
  done
done
[ "$looks" -gt 0 ] || fail "the game's window was never seen before the title screen"
echo "$looks looks at the game's window during its start: each bore \"$want\""
