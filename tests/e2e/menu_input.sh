#!/usr/bin/env bash
# The real game under openbox in a 1280 x 1024 Xvfb screen, on a first start,
# as a player meets the name prompt, the packs and a level:
# - the name prompt takes 15 characters, and a letter xdotool types through a
#   spare keycode ("ë", as input methods and compose keys type) is typed: the
#   16 characters typed, 15 rubbed out and "Zoë" typed save the name "Zoë";
# - the packs screen reached through the sidebar from a pack's levels opens
#   nothing for a click beside the cards (the pointer jumping there in one
#   move), and a closed pack says it is not open;
# - a drag held while another window takes the focus, its button going up
#   over that window: the pause menu shows, the first click on Resume
#   resumes, nothing of the drag is applied (six wrong cells would lose the
#   level), and the level then solved earns its three stars.
# A screenshot of each step lands in the output folder.
#
# Usage: menu_input.sh <kelvane binary> <screenshot folder>
# Exit status 77 (skipped) when Xvfb, xdotool, import, openbox, wmctrl,
# xmessage or xmodmap is missing.
set -euo pipefail
game="$(realpath "$1")"
shots="$2"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tests/e2e/xvfb.sh
. "$here/xvfb.sh"
e2e_begin Xvfb xdotool import openbox wmctrl xmessage xmodmap
# shellcheck source=tests/e2e/game_driver.sh
. "$here/game_driver.sh"
rm -rf "$shots"
mkdir -p "$shots"
on_fail() { if [ -n "${DISPLAY:-}" ]; then import -window root "$shots/failure.png" 2>/dev/null || true; fi; }
shot_number=0
shot() {
  shot_number=$((shot_number + 1))
  import -window root "$shots/$(printf '%02d' "$shot_number")-$1.png"
}
saves="$work/home/Kelvane/Picture Logic"
# The value of param $2 of level $1 in the saved "players.xml".
saved_level_param() {
  awk -v name="$1" -v key="$2" '
    index($0, "<level name=\"" name "\"") { inside = (index($0, "/>") == 0); next }
    inside && index($0, "</level>") { inside = 0 }
    inside && index($0, "key=\"" key "\"") && match($0, /value="[^"]*"/) {
      print substr($0, RSTART + 7, RLENGTH - 8); found = 1; exit
    }
    END { if (!found) print "<none>" }' "$saves/players.xml" 2>/dev/null || echo "<none>"
}
# shellcheck disable=SC2034
{
sidebar_packs="56 170"      second_pack="688 282"     beside_packs="880 600"
pack_closed_ok="512 446"    menu_resume="512 231"
}

start_xvfb "$work" || fail "Xvfb did not start"
openbox >"$work/openbox.out" 2>&1 &
openbox_pid=$!
trap 'kill -TERM "$openbox_pid" 2>/dev/null || true; e2e_cleanup' EXIT
e2e_start_game null
find_game_window
wait_event "open.Title" 120
settle
find_game_window   # openbox may have moved it
echo "game window $wid at $win_x,$win_y size ${win_w}x${win_h}"

# --- the name prompt ---------------------------------------------------------
# shellcheck disable=SC2086
click_until $title_play "open.Players_EditBox"
settle
xdotool type --delay 80 "1234567890ABCDEF"
sleep 0.3
shot name-full
xdotool type --delay 80 "ł"   # a letter the game's font lacks: it says so
sleep 0.3
shot name-no-letter
for _ in $(seq 15); do xdotool key --delay 40 BackSpace; done
# "ë" on a keycode the keyboard map had free, as an input tool binds one
# (bound for good here: xdotool's own binding is undone at once, and the
# game may look the key up after that).
spare="$(xmodmap -pke | awk '$1 == "keycode" && NF == 3 { k = $2 } END { print k }')"
[ -n "$spare" ] || fail "no free keycode to bind"
xmodmap -e "keycode $spare = ediaeresis Ediaeresis"
xdotool type --delay 80 "Zo"
xdotool key ediaeresis
sleep 0.3
shot name-typed
# shellcheck disable=SC2086
click_until $name_ok "open.Packs"
settle
wait_file_has 'name="Zoë"' "$saves/players.xml" \
  || fail "players.xml does not hold the name \"Zoë\": $(grep -o 'player name="[^"]*"' "$saves/players.xml" 2>/dev/null || true)"

# --- the packs screen through the sidebar --------------------------------------
# shellcheck disable=SC2086
click_until $first_pack "open.Levels"
settle
# shellcheck disable=SC2086
click_until $sidebar_packs "open.Packs"
settle
shot packs-from-sidebar
mark="$consumed"
# shellcheck disable=SC2086
p="$(to_screen $beside_packs)"
# shellcheck disable=SC2086
xdotool mousemove --sync $p   # one jump from the sidebar's button
xdotool click 1
sleep 0.3
# shellcheck disable=SC2086
click_until $second_pack "open.confirm_pack_is_close"
[ "$(count_since open.Levels "$mark")" -eq 0 ] || fail "a click beside the packs opened the levels"
settle
shot pack-not-open
# shellcheck disable=SC2086
click_until $pack_closed_ok "close.confirm_pack_is_close"
settle

# --- a drag across a focus loss --------------------------------------------------
# shellcheck disable=SC2086
click_until $first_pack "open.Levels"
settle
into_first_level
# Filling the top row's six empty cells (4..9) would lose the level.
read -r cx cy <<<"$(cell 4 0)"
p="$(to_screen "$cx" "$cy")"
# shellcheck disable=SC2086
xdotool mousemove --sync $p
sleep 0.1
xdotool mousedown 1
for c in 5 6 7 8 9; do
  read -r cx cy <<<"$(cell "$c" 0)"
  p="$(to_screen "$cx" "$cy")"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $p
  sleep 0.05
done
shot drag-held
xmessage -geometry 300x120+960+880 "another program" 2>/dev/null &
other=$!
wait_event "open.GP_Menu" 20
xdotool mousemove --sync 1100 940   # over the other window
xdotool mouseup 1
kill "$other"
wmctrl -i -a "$wid"
settle
shot pause-menu
mark="$consumed"
# shellcheck disable=SC2086
click $menu_resume   # once
wait_event "close.GP_Menu" 5
settle
shot resumed
# The key solved: three stars only without a mistake.
cross_first_level
fill_first_level
# The win shows its trophy first, then the finish screen.
won() { seen_event "open.GP_Finish" || seen_event "open.Trophy_Get"; }
end=$((SECONDS + 30))
until won || seen_event "open.Confirm_Restart_Finish" || [ "$SECONDS" -gt "$end" ]; do sleep 0.1; done
[ "$(count_since open.Confirm_Restart_Finish "$mark")" -eq 0 ] || fail "the drag held across the focus loss was applied: the level was lost"
won || fail "the level solved after resuming did not finish"
end=$((SECONDS + 10))
until [ "$(saved_level_param pack01.level01 stars)" = 3 ] || [ "$SECONDS" -gt "$end" ]; do sleep 0.1; done
[ "$(saved_level_param pack01.level01 stars)" = 3 ] \
  || fail "the level solved after resuming earned $(saved_level_param pack01.level01 stars) stars, not 3"
settle   # the stars pop in, then the screen holds still
shot finished

wmctrl -i -c "$wid"
e2e_wait_exit 60 || fail "the game did not end after its window was closed"
rc=0
wait "$game_pid" || rc=$?
game_pid=""
[ "$rc" -eq 0 ] || fail "the game ended with status $rc"
echo "name prompt, packs through the sidebar and a drag across a focus loss: as a player expects"
