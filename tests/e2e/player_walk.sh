#!/usr/bin/env bash
# Plays the real game binary in a real X window (Xvfb) with xdotool, as a
# player on a first start would: the name prompt, the packs, the first level
# solved with drags of both buttons, its finish screen, the next level lost,
# the shop and the options (when the data set has them), the tutorial's first
# step, and the exit through the title's question; the game must end with
# status 0 and "players.xml" must hold the player and the solved level.
#
# The walk follows what the game reports: the window manager's "open." and
# "close." texts, which the game writes to $KELVANE_EVENT_LOG, and the saved
# "players.xml". Every wait polls with a time limit; the only pauses are the
# short rests a player's pointer makes before a click (buttons check the
# hover every 0.1 s). A screenshot of each screen lands in the output folder,
# and at the end all of them on one contact sheet ("contact-sheet.png").
#
# Usage: player_walk.sh <kelvane binary> <screenshot folder>
# Exit status 77 (skipped) when Xvfb, xdotool or import is missing.
# KEL_E2E_DISPLAY=NN picks the display number; by default Xvfb picks a free one.
set -euo pipefail

game="$(realpath "$1")"
shots="$2"
# shellcheck source=tests/e2e/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
e2e_begin Xvfb xdotool import
rm -rf "$shots"
mkdir -p "$shots"
on_fail() { if [ -n "${DISPLAY:-}" ]; then import -window root "$shots/failure.png" 2>/dev/null || true; fi; }

# --- the display --------------------------------------------------------
if [ -n "${KEL_E2E_DISPLAY:-}" ]; then
  Xvfb ":$KEL_E2E_DISPLAY" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.out" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$KEL_E2E_DISPLAY"
  for _ in $(seq 100); do
    xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdotool getmouselocation >/dev/null 2>&1 || fail "Xvfb did not start on $DISPLAY"
else
  start_xvfb "$work" || fail "Xvfb did not start"
fi

# --- the game, on a first start --------------------------------------------
export XDG_DATA_HOME="$work/home"
export KELVANE_EVENT_LOG="$work/events.log"
export ALSOFT_DRIVERS=null   # no sound device: no warning box
unset SDL_VIDEODRIVER
# A sanitizer build still stops at the first error; its leak check stays with
# the headless suite: on a real display D-Bus, Xlib and Mesa keep blocks whose
# allocation stacks do not unwind through those libraries, so they cannot be
# told apart from ours by library.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
saves="$XDG_DATA_HOME/Kelvane/Picture Logic"
# The value of param $3 of pack or level ($1) named $2 in the saved
# "players.xml" ("<none>" when missing); pugixml writes one element a line.
saved_param() {
  awk -v item="$1" -v name="$2" -v key="$3" '
    index($0, "<" item " name=\"" name "\"") { inside = (index($0, "/>") == 0); next }
    inside && index($0, "</" item ">") { inside = 0 }
    inside && index($0, "key=\"" key "\"") && match($0, /value="[^"]*"/) {
      print substr($0, RSTART + 7, RLENGTH - 8); found = 1; exit
    }
    END { if (!found) print "<none>" }' "$saves/players.xml" 2>/dev/null || echo "<none>"
}
(cd "$(dirname "$game")" && exec "$game") >"$work/game.out" 2>&1 &
game_pid=$!

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tests/e2e/game_driver.sh
. "$here/game_driver.sh"
find_game_window
echo "game window $wid at $win_x,$win_y size ${win_w}x${win_h}"

shot_number=0
shot() {
  shot_number=$((shot_number + 1))
  import -window root "$shots/$(printf '%02d' "$shot_number")-$1.png"
}
# Until event $1 has shown, answers every trophy popup that opens meanwhile
# with its OK (the popups come before the screen they stand over); then
# consumes up to $1. At most $2 seconds (default 40).
through_trophies() {
  local want="$1" end=$((SECONDS + ${2:-40})) start="$consumed" opened closed
  while [ "$SECONDS" -le "$end" ]; do
    opened="$(count_since open.Trophy_Get "$start")"
    closed="$(count_since close.Trophy_Get "$start")"
    if [ "$opened" -gt "$closed" ]; then
      settle
      shot trophy
      for _ in 1 2 3; do
        # shellcheck disable=SC2086
        click $trophy_ok
        local wait_end=$((SECONDS + 4))
        while [ "$SECONDS" -le "$wait_end" ] && [ "$(count_since close.Trophy_Get "$start")" -le "$closed" ]; do sleep 0.1; done
        [ "$(count_since close.Trophy_Get "$start")" -gt "$closed" ] && break
      done
      [ "$(count_since close.Trophy_Get "$start")" -gt "$closed" ] || fail "the trophy popup did not close"
    elif [ "$(count_since "$want" "$start")" -gt 0 ]; then
      wait_event "$want"
      return 0
    fi
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for \"$want\""
    sleep 0.1
  done
  fail "no \"$want\" within the time limit"
}
windows_list="$(dirname "$game")/Resources/data/share/windows/windows.xml"
levels="$(dirname "$game")/Resources"
has_window() { grep -q " $1\.xml\"" "$windows_list"; }

# --- the walk ---------------------------------------------------------------
# The loading screen gives way to the title, which fades in by itself.
wait_event "open.Title" 120
settle
shot title
[ ! -e "$saves/players.xml" ] || fail "a first start found a saved profile"

# Play asks the new player's name.
# shellcheck disable=SC2086
click_until $title_play "open.Players_EditBox"
settle
xdotool type --delay 80 "Ann"
shot name-prompt
# shellcheck disable=SC2086
click_until $name_ok "open.Packs"
settle
sleep 0.5
shot packs
wait_file_has 'Ann' "$saves/players.xml" || fail "players.xml does not hold the new player"

# The first pack's levels; the first level asks about the tutorial: not now.
# shellcheck disable=SC2086
click_until $first_pack "open.Levels"
settle
shot levels
# shellcheck disable=SC2086
click_until $first_level "open.GP_Tutorial_Question"
settle
shot tutorial-question
# shellcheck disable=SC2086
click_until $question_no "open.GP_Start"
settle
shot level-intro
# shellcheck disable=SC2086
click_until $start_play "close.GP_Start"
settle

# The key, solved: crosses with the right button on the empty ends of the
# top two rows, then every filled run with the left button. Cells are found
# from the level's board settings (its cell size and centre).
board="$(board_of "$levels/pack01/level01.xml")"
cross_first_level
shot level-playing
fill_first_level
through_trophies "open.GP_Finish"
sleep 1.5   # the stars pop in
shot level-finished
# Saved with the win: three stars and a time for the key, the next level open
# (every save writes every level, so the values are what is checked).
end=$((SECONDS + 10))
until [ "$(saved_param level pack01.level01 stars)" = 3 ] || [ "$SECONDS" -gt "$end" ]; do sleep 0.1; done
[ "$(saved_param level pack01.level01 stars)" = 3 ] \
  || fail "players.xml does not hold the solved level's three stars (stars=\"$(saved_param level pack01.level01 stars)\")"
case "$(saved_param level pack01.level01 time)" in
  ""|0|"<none>") fail "players.xml does not hold the solved level's time" ;;
esac
[ "$(saved_param level pack01.level02 is_open)" = 1 ] || fail "players.xml does not hold the next level open"

# Next: the second level, lost with three wrong cells (empty cells filled).
# shellcheck disable=SC2086
click_until $finish_next "open.GP_Start"
settle
# shellcheck disable=SC2086
click_until $start_play "close.GP_Start"
settle
board="$(board_of "$levels/pack01/level02.xml")"
empty_cells_of "$levels/pack01/level02.xml" | head -n 6 >"$work/empty_cells"
while read -r c r; do
  seen_event "open.Confirm_Restart_Finish" && break
  drag "$c" "$r" "$c" "$r" 1
  sleep 0.3
done <"$work/empty_cells"
through_trophies "open.Confirm_Restart_Finish"
settle
sleep 2.5   # the question shows once the last mistake's mark has played
shot level-lost
# Not again: back to the levels.
# shellcheck disable=SC2086
click_until $restart_no "open.Levels"
settle
sleep 0.5
shot levels-after-loss

# The shop and the options from the sidebar: the shipped data set has both
# windows, so a missing one fails the walk.
has_window Shop || fail "no \"Shop\" window in the data set's window list"
has_window Options || fail "no \"Options\" window in the data set's window list"
# shellcheck disable=SC2086
click_until $sidebar_shop "open.Shop"
settle
shot shop
# shellcheck disable=SC2086
click_until $shop_close "close.Shop"
# shellcheck disable=SC2086
click_until $sidebar_options "open.Options"
settle
shot options
# shellcheck disable=SC2086
click_until $options_ok "close.Options"

# The tutorial: its pack, its first lesson, the first step over the board.
# shellcheck disable=SC2086
click_until $sidebar_tutorial "open.Tutorial"
settle
shot tutorial-packs
# shellcheck disable=SC2086
click_until $first_pack "open.Levels"
settle
# shellcheck disable=SC2086
click_until $first_lesson "open.Tutorial_level01_1"
settle
sleep 0.5
shot tutorial-step

# Out of the lesson, back to the title, and the exit.
# shellcheck disable=SC2086
click_until $pause_button "open.GP_Menu"
settle
# shellcheck disable=SC2086
click_until $menu_leave "open.Confirm_Close_Lvl_Tutor"
settle
# shellcheck disable=SC2086
click_until $leave_lesson_yes "open.Levels"
settle
# shellcheck disable=SC2086
click_until $sidebar_back "open.Tutorial"
settle
# shellcheck disable=SC2086
click_until $sidebar_back "open.Title"
settle
# shellcheck disable=SC2086
click_until $title_exit "open.Confirm_Exit"
settle
shot exit-question
# shellcheck disable=SC2086
click $confirm_exit_yes

status=0
for _ in $(seq 300); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$game_pid" 2>/dev/null; then fail "the game did not end after the exit"; fi
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game ended with status $status"
grep -q 'Ann' "$saves/players.xml" || fail "players.xml lost the player at the exit"

# Every screen on one sheet, in the walk's order, each under its name, to
# look over as a player would.
if command -v montage >/dev/null; then
  montage -label '%t' "$shots"/[0-9][0-9]-*.png -geometry 400x320+6+6 -tile 4x -background '#E2DACB' -font DejaVu-Sans \
    -pointsize 16 "$shots/contact-sheet.png" || fail "montage could not make the contact sheet"
  [ -s "$shots/contact-sheet.png" ] || fail "the contact sheet is empty"
else
  echo "no montage (ImageMagick): no contact sheet"
fi
echo "PASSED: $shot_number screenshots in $shots"
