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
# hover every 0.1 s). A screenshot of each screen lands in the output folder.
#
# Usage: player_walk.sh <kelvane binary> <screenshot folder>
# Exit status 77 (skipped) when Xvfb, xdotool or import is missing.
# KEL_E2E_DISPLAY=NN picks the display number; by default Xvfb picks a free one.
set -euo pipefail

game="$(realpath "$1")"
shots="$2"
for tool in Xvfb xdotool import; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

work="$(mktemp -d)"
rm -rf "$shots"
mkdir -p "$shots"
xvfb_pid=""
game_pid=""
cleanup() {
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then kill -TERM "$game_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill -TERM "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  if [ -n "${DISPLAY:-}" ]; then import -window root "$shots/failure.png" 2>/dev/null || true; fi
  echo "--- event log ---" >&2
  cat "$work/events.log" >&2 2>/dev/null || true
  echo "--- game output ---" >&2
  tail -n 40 "$work/game.out" >&2 2>/dev/null || true
  exit 1
}

# --- the display --------------------------------------------------------
if [ -n "${KEL_E2E_DISPLAY:-}" ]; then
  Xvfb ":$KEL_E2E_DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.out" 2>&1 &
  xvfb_pid=$!
  display="$KEL_E2E_DISPLAY"
else
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.out" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  display="$(tr -d '[:space:]' <"$work/display")"
fi
export DISPLAY=":$display"
for _ in $(seq 100); do
  xdotool getmouselocation >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool getmouselocation >/dev/null 2>&1 || fail "Xvfb did not start on $DISPLAY"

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
(cd "$(dirname "$game")" && exec "$game") >"$work/game.out" 2>&1 &
game_pid=$!

# Waits (at most $2 seconds, default 30) until the event log holds line $1
# after the lines already consumed; consumes up to it.
consumed=0
wait_event() {
  local want="$1" limit="${2:-30}" line
  local end=$((SECONDS + limit))
  while [ "$SECONDS" -le "$end" ]; do
    if [ -f "$KELVANE_EVENT_LOG" ]; then
      line="$(tail -n +"$((consumed + 1))" "$KELVANE_EVENT_LOG" | grep -n -x -F -m1 "$want" | cut -d: -f1 || true)"
      if [ -n "$line" ]; then
        consumed=$((consumed + line))
        return 0
      fi
    fi
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for \"$want\""
    sleep 0.1
  done
  fail "no \"$want\" within ${limit} s"
}
# Whether line $1 is in the log after what was consumed (does not consume).
seen_event() { tail -n +"$((consumed + 1))" "$KELVANE_EVENT_LOG" | grep -q -x -F "$1"; }

# The window: its position and size on the X screen map the game's logical
# 1024 x 768 screen.
wid=""
for _ in $(seq 300); do
  wid="$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -n1 || true)"
  [ -n "$wid" ] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window showed"
  sleep 0.1
done
[ -n "$wid" ] || fail "no game window"
eval "$(xdotool getwindowgeometry --shell "$wid")"
win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
echo "game window $wid at $win_x,$win_y size ${win_w}x${win_h}"

# Screen point of logical point ($1, $2).
to_screen() {
  awk -v x="$1" -v y="$2" -v X="$win_x" -v Y="$win_y" -v W="$win_w" -v H="$win_h" \
    'BEGIN { s = (W / 1024 < H / 768) ? W / 1024 : H / 768; ox = (W - 1024 * s) / 2; oy = (H - 768 * s) / 2;
             printf "%d %d", X + ox + x * s + 0.5, Y + oy + y * s + 0.5 }'
}
shot_number=0
shot() {
  shot_number=$((shot_number + 1))
  import -window root "$shots/$(printf '%02d' "$shot_number")-$1.png"
}
# A player's click at logical ($1, $2) with button $3 (default 1): the
# pointer rests a moment on the place first.
click() {
  local p
  p="$(to_screen "$1" "$2")"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $p
  sleep 0.25
  xdotool click "${3:-1}"
}
# Clicks ($1, $2) until event $3 shows (a window still opening ignores the
# pointer), at most three times.
click_until() {
  for _ in 1 2 3; do
    click "$1" "$2"
    local end=$((SECONDS + 4))
    while [ "$SECONDS" -le "$end" ]; do
      seen_event "$3" && { wait_event "$3"; return 0; }
      kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for \"$3\""
      sleep 0.1
    done
  done
  fail "clicking $1,$2 never gave \"$3\""
}
# Counts line $1 in the log since line $2.
count_since() { tail -n +"$(($2 + 1))" "$KELVANE_EVENT_LOG" | grep -c -x -F "$1" || true; }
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
# Lets a window that has opened finish its opening (at most 0.3 s in the
# data set) before the pointer acts on it.
settle() { sleep 0.5; }

# Board cells: the first and the last cell's logical centres and the board's
# size, from the level's layout on the 1024 x 768 screen (table below).
board=""
cell() {
  # shellcheck disable=SC2086
  set -- "$1" "$2" $board
  awk -v c="$1" -v r="$2" -v n="$3" -v fx="$4" -v fy="$5" -v lx="$6" -v ly="$7" \
    'BEGIN { printf "%.1f %.1f", fx + (lx - fx) * c / (n - 1), fy + (ly - fy) * r / (n - 1) }'
}
# Drags with button $5 from cell ($1, $2) to cell ($3, $4) in a straight run.
drag() {
  local from to steps i c r p
  from="$(cell "$1" "$2")"
  # shellcheck disable=SC2086
  p="$(to_screen $from)"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $p
  sleep 0.1
  xdotool mousedown "$5"
  steps=$(( ($3 - $1) + ($4 - $2) ))
  steps=${steps#-}
  for ((i = 1; i <= steps; i++)); do
    c=$(( $1 + ($3 - $1) * i / steps ))
    r=$(( $2 + ($4 - $2) * i / steps ))
    to="$(cell "$c" "$r")"
    # shellcheck disable=SC2086
    p="$(to_screen $to)"
    # shellcheck disable=SC2086
    xdotool mousemove --sync $p
    sleep 0.05
  done
  sleep 0.05
  xdotool mouseup "$5"
  sleep 0.15
}

# --- where things are on the logical 1024 x 768 screen ----------------------
# Controls are the window descriptions' buttons placed by their windows;
# cells are the paged grids' and boards' layouts (first cell, last cell).
title_play="512 404"        title_exit="512 548"
name_ok="397 472"           confirm_exit_yes="397 446"
sidebar_tutorial="56 248"   sidebar_shop="56 404"     sidebar_options="56 482"
sidebar_back="56 560"
first_pack="408 282"        first_level="344 288"     first_lesson="344 400"
question_no="632 452"       start_play="512 476"      finish_next="727 559"
restart_no="627 446"        pause_button="980 44"     menu_leave="512 402"
leave_lesson_yes="392 452"
trophy_ok="512 536"
shop_close="874 112"        options_ok="397 554"
board_heart="5 475 439 571 535"     # pack01 level 1, 5 x 5
board_house="7 450 414 596 560"     # pack01 level 2, 7 x 7

windows_list="$(dirname "$game")/Resources/data/share/windows/windows.xml"
has_window() { grep -q " $1\.xml\"" "$windows_list"; }

# --- the walk ---------------------------------------------------------------
# The loading screen fades into the title.
wait_event "open.Title" 120
end=$((SECONDS + 10))
until grep -q -x -F "close.Fade_Transition" "$KELVANE_EVENT_LOG"; do
  [ "$SECONDS" -le "$end" ] || fail "the loading screen's fade never closed"
  sleep 0.1
done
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
grep -q 'Ann' "$saves/players.xml" || fail "players.xml does not hold the new player"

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

# The heart, solved: crosses with the right button on the empty corners of
# the bottom row, then every filled run with the left button.
board="$board_heart"
drag 0 4 1 4 3
drag 3 4 4 4 3
drag 0 0 0 0 3
shot level-playing
drag 1 0 1 0 1
drag 3 0 3 0 1
drag 0 1 4 1 1
drag 0 2 4 2 1
drag 1 3 3 3 1
drag 2 4 2 4 1
through_trophies "open.GP_Finish"
sleep 1.5   # the stars pop in
shot level-finished
grep -q 'pack01' "$saves/players.xml" || fail "players.xml does not hold the solved level"

# Next: the house, lost with three wrong cells.
# shellcheck disable=SC2086
click_until $finish_next "open.GP_Start"
settle
# shellcheck disable=SC2086
click_until $start_play "close.GP_Start"
settle
board="$board_house"
for c in 0 1 2 4 5 6; do
  seen_event "open.Confirm_Restart_Finish" && break
  drag "$c" 0 "$c" 0 1
  sleep 0.3
done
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

# The shop and the options from the sidebar, when the data set has them.
if has_window Shop; then
  # shellcheck disable=SC2086
  click_until $sidebar_shop "open.Shop"
  settle
  shot shop
  # shellcheck disable=SC2086
  click_until $shop_close "close.Shop"
else
  echo "no \"Shop\" window in the data set: the shop step is left out"
fi
if has_window Options; then
  # shellcheck disable=SC2086
  click_until $sidebar_options "open.Options"
  settle
  shot options
  # shellcheck disable=SC2086
  click_until $options_ok "close.Options"
else
  echo "no \"Options\" window in the data set: the options step is left out"
fi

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
echo "PASSED: $shot_number screenshots in $shots"
