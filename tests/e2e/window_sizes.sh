#!/usr/bin/env bash
# The real game in a window that changes size, as window managers and
# players change it: resized shorter, narrower, larger (with no window
# manager); maximised and restored, full screen on and off by the window
# manager's own controls; minimised and restored (with no window manager,
# unmapped and mapped); partly covered and uncovered.
# After each change the window must show the whole picture, scaled without
# distortion with bars on the spare sides, and:
# - its pixels equal those of a full redraw of the same scene (forced by
#   covering the whole window with another one and uncovering it);
# - a right click on a drawn board cell crosses it (and the next one clears
#   it), and a click on the drawn pause button opens the pause menu.
# - the game's cursor and hover are where the pointer is, with no motion
#   since the change (the window's pixels do not change when the pointer
#   moves away and back to where it rests).
# The game plays the first level throughout, the pointer resting on the
# board between checks.
#
# Usage: window_sizes.sh <kelvane binary>
#          <window manager: none|openbox|openbox-windowed|xfwm4|i3>
#          [screen WxHxD] [shot folder]
# With openbox the game starts with "fullscreen" 1 saved (a start under a
# window manager then grows the window at once), the pointer resting where
# the title's Play button shows; otherwise windowed.
# Started windowed under a window manager that frames windows (openbox-windowed,
# xfwm4), the window and its frame lie wholly on the screen, at 1024 x 768
# where that fits (smaller, same shape, on a 1024 x 768 or 1366 x 768
# screen); the window manager's own maximise and full screen (wmctrl under
# openbox; xfwm4's keys Alt+F10 and Alt+F11) resize it, and restoring brings
# it back. When
# the window manager takes the window out of full screen, the game must take
# that as the player's choice: the Options dialog's box shows it, and it is
# saved. On a
# screen other than 1280 x 1024 only full screen on and off is walked.
# With i3, a tiling manager: the windowed game is tiled (given the screen's
# free area), put in full screen and out again, floated and resized by
# command (as its keyboard resize does).
# Exit status 77 (skipped) when Xvfb, xdotool, import, compare, xmessage
# (or openbox and wmctrl, xfwm4 and dbus-run-session, or i3 and i3-msg, when
# asked for) is missing.
set -euo pipefail

game="$(realpath "$1")"
wm="$2"
screen="${3:-1280x1024x24}"
shots="${4:-}"
# shellcheck source=tests/e2e/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
if [ "$wm" = openbox ] || [ "$wm" = openbox-windowed ]; then
  e2e_begin Xvfb xdotool import compare xmessage openbox wmctrl
elif [ "$wm" = xfwm4 ]; then
  e2e_begin Xvfb xdotool import compare xmessage xfwm4 dbus-run-session wmctrl
elif [ "$wm" = i3 ]; then
  e2e_begin Xvfb xdotool import compare xmessage i3 i3-msg
else
  e2e_begin Xvfb xdotool import compare xmessage
fi
[ -z "$shots" ] || { rm -rf "$shots"; mkdir -p "$shots"; }
on_fail() {
  if [ -n "${DISPLAY:-}" ]; then import -window root "$work/failure.png" 2>/dev/null || true; fi
  if [ -n "$shots" ] && [ -f "$work/failure.png" ]; then cp "$work/failure.png" "$shots/"; fi
}
start_xvfb "$work" "$screen" || fail "Xvfb did not start"
screen_w="${screen%%x*}"
rest="${screen#*x}"
screen_h="${rest%%x*}"

wm_pid=""
bus_pid=""
stop_wm() {
  if [ -n "$wm_pid" ]; then kill -TERM "$wm_pid" 2>/dev/null || true; fi
  if [ -n "$bus_pid" ]; then wait "$bus_pid" 2>/dev/null || true; fi
}
trap 'stop_wm; e2e_cleanup' EXIT
wait_wm() {
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    sleep 0.1
  done
  fail "$wm did not start"
}
if [ "$wm" = openbox ] || [ "$wm" = openbox-windowed ]; then
  openbox --sm-disable >"$work/wm.out" 2>&1 &
  wm_pid=$!
  wait_wm
elif [ "$wm" = xfwm4 ]; then
  # xfwm4 reads its settings (its keys among them) from xfconf, over a
  # session bus of its own here; with no user settings, xfce's defaults.
  # Ending xfwm4 ends the bus with it (and the settings service on it).
  mkdir -p "$work/xfwm4-home"
  # shellcheck disable=SC2016  # the inner shell expands $! and $1
  HOME="$work/xfwm4-home" XDG_CONFIG_HOME="$work/xfwm4-home/.config" NO_AT_BRIDGE=1 \
    dbus-run-session -- sh -c 'xfwm4 --compositor=off & echo $! >"$1"; wait' sh "$work/xfwm4.pid" \
    >"$work/wm.out" 2>&1 &
  bus_pid=$!
  # The bus starts xfwm4 when it gets to it: a loaded machine delays that.
  pid_end=$((SECONDS + 60))
  until [ -s "$work/xfwm4.pid" ] || [ "$SECONDS" -gt "$pid_end" ]; do
    kill -0 "$bus_pid" 2>/dev/null || break
    sleep 0.1
  done
  wm_pid="$(cat "$work/xfwm4.pid" 2>/dev/null || true)"
  [ -n "$wm_pid" ] || fail "xfwm4 did not start"
  wait_wm
elif [ "$wm" = i3 ]; then
  # No configuration of the user's: i3's defaults.
  printf 'font pango:monospace 8\n' >"$work/i3.config"
  i3 -c "$work/i3.config" >"$work/wm.out" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    i3-msg -t get_version >/dev/null 2>&1 && break
    sleep 0.1
  done
  i3-msg -t get_version >/dev/null 2>&1 || fail "i3 did not start"
fi

saves="$work/home/Kelvane/Picture Logic"
mkdir -p "$saves"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tests/e2e/game_driver.sh
. "$here/game_driver.sh"
if [ "$wm" = openbox ]; then
  printf '<?xml version="1.0"?>\n<game>\n<param key="fullscreen" value="1" />\n</game>\n' >"$saves/game.xml"
  # The pointer rests where the title's Play button shows in full screen
  # from before the game starts to its first frames.
  win_x=0 win_y=0 win_w=$screen_w win_h=$screen_h
  # shellcheck disable=SC2046,SC2086
  xdotool mousemove --sync $(to_screen $title_play)
fi
e2e_start_game null
menu_resume="512 231"
menu_options="512 435"
options_fullscreen_box="552 364"

# The window's geometry, once two reads a moment apart agree (a window
# manager may move a window after sizing it); sets win_x, win_y, win_w, win_h.
read_geometry() {
  local X Y WIDTH HEIGHT SCREEN WINDOW last="" now="" end=$((SECONDS + 20))
  while [ "$SECONDS" -le "$end" ]; do
    now="$(xdotool getwindowgeometry --shell "$wid" 2>/dev/null | tr '\n' ' ')"
    [ -n "$now" ] && [ "$now" = "$last" ] && break
    last="$now"
    sleep 0.2
  done
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  # The client area as the screen has it (a frame's decorations aside).
  local abs
  abs="$(xwininfo -id "$wid" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')"
  win_x="${abs% *}" win_y="${abs#* }" win_w=$WIDTH win_h=$HEIGHT
  : "$X" "$Y" "$SCREEN" "$WINDOW"
}
# The window's pixels into $1, once two captures in a row agree.
capture() {
  local end=$((SECONDS + 30))
  import -window root -crop "${win_w}x${win_h}+${win_x}+${win_y}" +repage "$1.prev.png"
  while [ "$SECONDS" -le "$end" ]; do
    sleep 0.3
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
    import -window root -crop "${win_w}x${win_h}+${win_x}+${win_y}" +repage "$1"
    [ "$(compare -metric AE "$1" "$1.prev.png" null: 2>&1 || true)" = 0 ] && return 0
    mv "$1" "$1.prev.png"
  done
  fail "the window's pixels never settled"
}
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
# The window's pixels into $1 once they differ from capture $2 and hold
# still; failing that within 30 s, fails with message $3 (by default, that
# they never changed).
capture_changed() {
  local end=$((SECONDS + 30))
  while [ "$SECONDS" -le "$end" ]; do
    capture "$1"
    [ "$(differing "$1" "$2")" != 0 ] && return 0
  done
  local never
  never="the window's pixels never changed from $(basename "$2")"
  fail "${3:-$never}"
}
# Moves the pointer to screen point ($1, $2) over the window by way of a
# point 40 pixels beside it, and waits until the window shows each move (the
# game's cursor follows the pointer), the last into $work/back.png. A move
# returns once the X server has moved the pointer, not once the game has
# drawn it: a game kept off the CPU for longer than capture's stillness
# would be caught before it drew the move, and a move of a few pixels (to
# the same cell) need not change the picture at all; a move of 40 pixels
# does. $work/before-move.png holds the window as it was.
move_seen() {
  local away=$(($1 - 40))
  [ "$away" -ge "$win_x" ] || away=$(($1 + 40))
  capture "$work/before-move.png"
  xdotool mousemove --sync "$away" "$2"
  capture_changed "$work/away.png" "$work/before-move.png"
  xdotool mousemove --sync "$1" "$2"
  capture_changed "$work/back.png" "$work/away.png"
}
# The game's cursor and hover are where the pointer rests, though it has not
# moved since the window changed: the pointer moved away and back to the
# same place (the game's cursor, drawn where the game has the pointer,
# follows it away and back) leaves the window's pixels as they were. With
# $2 "over", the pointer must rest over the window; otherwise a pointer
# elsewhere is no case. $1 names the step.
pointer_true() {
  local X Y SCREEN WINDOW n
  eval "$(xdotool getmouselocation --shell)"
  : "$SCREEN" "$WINDOW"
  if [ "$X" -lt "$win_x" ] || [ "$Y" -lt "$win_y" ] || [ "$X" -ge $((win_x + win_w)) ] \
    || [ "$Y" -ge $((win_y + win_h)) ]; then
    [ "${2:-}" != over ] || fail "$1: the pointer ($X, $Y) does not rest over the window"
    return 0
  fi
  move_seen "$X" "$Y"
  cp "$work/before-move.png" "$work/rest.png"
  n="$(differing "$work/rest.png" "$work/back.png")"
  if [ "$n" != 0 ]; then
    [ -z "$shots" ] || cp "$work/rest.png" "$shots/$(printf '%02d' "$step")-$1-pointer-at-rest.png"
    [ -z "$shots" ] || cp "$work/back.png" "$shots/$(printf '%02d' "$step")-$1-pointer-moved-there.png"
    fail "$1: the game's cursor or hover was not where the pointer rests ($n pixels changed when it moved away and back)"
  fi
}
# Moves the pointer to rest on the board (cell 2 2, away from the cells
# clicked), as a player's pointer rests there while the window changes. The
# board lights the row and column under the pointer when the pointer moves
# (not when a dialog over it closes), so every change of the window below
# happens with the pointer at rest and lit up where it is.
rest_pointer() {
  read_geometry
  # shellcheck disable=SC2046
  xdotool mousemove --sync $(point $(cell 2 2))
}
# The window and its frame (as the window manager publishes it) lie wholly
# on the screen; $1 names the step.
frame_on_screen() {
  local l r t b
  IFS=, read -r l r t b <<<"$(xprop -id "$wid" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')"
  l=${l:-0} r=${r:-0} t=${t:-0} b=${b:-0}
  frame_w=$((win_w + l + r)) frame_h=$((win_h + t + b))
  [ $((win_x - l)) -ge 0 ] && [ $((win_y - t)) -ge 0 ] && [ $((win_x + win_w + r)) -le "$screen_w" ] \
    && [ $((win_y + win_h + b)) -le "$screen_h" ] \
    || fail "$1: the window (${win_w}x${win_h} at $win_x,$win_y, frame $l $r $t $b) is not wholly on the ${screen_w}x${screen_h} screen"
}
# Shows a plain window of $1 x $2 at ($3, $4) over everything, taking no
# focus (the game pauses a level when it loses the focus), until it is
# viewable; then closes it, which exposes what it covered.
cover_and_uncover_at() {
  local geometry="$1x$2+$3+$4" cover id="" end=$((SECONDS + 20))
  xmessage -xrm "*international: false" -xrm "*overrideRedirect: true" -geometry "$geometry" " " 2>/dev/null &
  cover=$!
  while [ "$SECONDS" -le "$end" ]; do
    id="$(xwininfo -root -children 2>/dev/null | awk -v g=" $geometry " 'index($0, g) { print $1; exit }')"
    [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q "IsViewable" && break
    id=""
    sleep 0.1
  done
  [ -n "$id" ] || fail "the covering window did not show"
  kill "$cover"
  wait "$cover" 2>/dev/null || true
}
# Covers the whole window and uncovers it: the game must draw all of it
# again.
cover_and_uncover() { cover_and_uncover_at "$win_w" "$win_h" "$win_x" "$win_y"; }
# Screen point of logical ($1, $2) in the window as it is now.
point() { to_screen "$1" "$2"; }
# The colour of logical point ($1, $2) in capture $3.
colour_at() {
  local p x y
  p="$(point "$1" "$2")"
  x=$(( ${p% *} - win_x )) y=$(( ${p#* } - win_y ))
  convert "$3" -format "%[pixel:p{$x,$y}]" info:
}

# The whole window against a full redraw of it (forced by covering it all
# and uncovering it), once its pixels hold still; $1 names the step.
same_as_redrawn() {
  capture "$work/now.png"
  cover_and_uncover
  capture "$work/redrawn.png"
  [ -z "$shots" ] || cp "$work/now.png" "$shots/$(printf '%02d' "$step")-$1.png"
  local n
  n="$(differing "$work/now.png" "$work/redrawn.png")"
  [ "$n" = 0 ] || { cp "$work/now.png" "$work/redrawn.png" "${shots:-$work}/" 2>/dev/null || true; fail "$1: $n pixels differ from a full redraw"; }
}
# Opens the Options dialog from the level's pause menu and sets `box_ticked`
# to whether its "Full screen" box shows a tick (the box's middle holds the
# tick's blue, which the empty box has nowhere); then OK and back to the
# level.
read_fullscreen_box() {
  # shellcheck disable=SC2086
  enter $pause_button "open.GP_Menu"
  settle
  # shellcheck disable=SC2086
  enter $menu_options "open.Options"
  settle
  read_geometry
  # Away from the box: a pointer on it lights its frame.
  # shellcheck disable=SC2046,SC2086
  xdotool mousemove --sync $(point $options_ok)
  capture "$work/options.png"
  [ -z "$shots" ] || cp "$work/options.png" "$shots/$(printf '%02d' "$step")-options.png"
  local box_x box_y a b
  read -r box_x box_y <<<"$options_fullscreen_box"
  a="$(point $((box_x - 8)) $((box_y - 8)))"
  b="$(point $((box_x + 8)) $((box_y + 8)))"
  local x0=$((${a% *} - win_x)) y0=$((${a#* } - win_y)) x1=$((${b% *} - win_x)) y1=$((${b#* } - win_y))
  local blue
  blue="$(convert "$work/options.png" -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage \
    -fx "b - r > 0.3 ? 1 : 0" -format "%[fx:maxima]" info:)"
  box_ticked=no
  [ "$blue" = 1 ] && box_ticked=yes
  # shellcheck disable=SC2086
  enter $options_ok "close.Options"
  settle
  # shellcheck disable=SC2086
  enter $menu_resume "close.GP_Menu"
  settle
  rest_pointer
}
# Takes the window off the screen and puts it back, as minimising and
# restoring it does (with no window manager: unmaps and maps it): it must
# come back at the size it had. A level pauses when its window loses the
# focus, which a hidden window does: the pause menu must show on the way
# back, drawn whole, and resuming through it goes back to the level.
hide_and_show() {
  local what="$1" before
  step=$((step + 1))
  read_geometry
  before="${win_w}x${win_h}"
  if [ "$wm" = openbox ]; then
    xdotool windowminimize --sync "$wid"
    wait_map_state IsUnMapped
    wmctrl -i -a "$wid"
  else
    xdotool windowunmap --sync "$wid"
    wait_map_state IsUnMapped
    xdotool windowmap --sync "$wid"
  fi
  wait_map_state IsViewable
  read_geometry
  echo "$what: ${win_w}x${win_h} at $win_x,$win_y"
  [ "${win_w}x${win_h}" = "$before" ] || fail "$what: the window came back ${win_w}x${win_h}, not $before"
  wait_event "open.GP_Menu"
  settle
  same_as_redrawn "$what-paused"
  # shellcheck disable=SC2086
  enter $menu_resume "close.GP_Menu"
  settle
  rest_pointer
}
wait_map_state() {
  local end=$((SECONDS + 20))
  until xwininfo -id "$wid" 2>/dev/null | grep -q "Map State: $1"; do
    [ "$SECONDS" -le "$end" ] || fail "the window never became $1"
    sleep 0.1
  done
}

# Seven of the first level's empty cells, "column row" each, ";" after each
# (read from its level file once it is known; the pointer rests on 2 2).
empty_cells=""
step=0
check() {
  local what="$1" expect_w="${2:-}" expect_h="${3:-}"
  step=$((step + 1))
  read_geometry
  echo "$what: ${win_w}x${win_h} at $win_x,$win_y"
  if [ -n "$expect_w" ]; then
    [ "$win_w" = "$expect_w" ] && [ "$win_h" = "$expect_h" ] \
      || fail "$what: the window is ${win_w}x${win_h}, not ${expect_w}x${expect_h}"
  fi
  pointer_true "$what"
  # The pointer rests on the board, away from the cells clicked below; the
  # window is compared once the game has drawn the pointer there.
  local rest
  # shellcheck disable=SC2046
  rest="$(point $(cell 2 2))"
  # shellcheck disable=SC2086
  move_seen $rest
  same_as_redrawn "$what"
  # A board cell: a right click crosses an empty one (one per check while
  # they last; a cross on a filled cell would be a mistake, and the third
  # loses the level); after that, the pointer on a cell lights its column
  # (its other cells change colour).
  local before after target
  if [ -n "$empty_cells" ]; then
    target="${empty_cells%%;*}"
    empty_cells="${empty_cells#*;}"
    # shellcheck disable=SC2046,SC2086
    move_seen $(point $(cell $target))
    cp "$work/back.png" "$work/before.png"
    before="$(colour_at $(cell $target) "$work/before.png")"
    # shellcheck disable=SC2046
    click $(cell $target) 3
    capture_changed "$work/clicked.png" "$work/before.png" \
      "$what: a right click on the drawn cell $target did not change the window"
    after="$(colour_at $(cell $target) "$work/clicked.png")"
    [ "$before" != "$after" ] || fail "$what: a right click on the drawn cell $target did not cross it"
  else
    before="$(colour_at $(cell 0 3) "$work/now.png")"
    # shellcheck disable=SC2046
    move_seen $(point $(cell 0 0))
    cp "$work/back.png" "$work/hover.png"
    after="$(colour_at $(cell 0 3) "$work/hover.png")"
    [ "$before" != "$after" ] || fail "$what: the pointer on the drawn cell 0 0 did not light its column"
  fi
  # A button: the pause button opens the pause menu, resume closes it.
  # shellcheck disable=SC2086
  enter $pause_button "open.GP_Menu"
  settle
  # shellcheck disable=SC2086
  enter $menu_resume "close.GP_Menu"
  settle
  rest_pointer
}

find_game_window
wait_event "open.Title" 180
if [ "$wm" = openbox ]; then
  # Started in full screen: the window covers the screen.
  read_geometry
  [ "$win_w" = "$screen_w" ] && [ "$win_h" = "$screen_h" ] || fail "the saved full screen did not cover the screen (${win_w}x${win_h})"
fi
# The title fades in by itself; settle waits until it holds still.
settle
read_geometry
if [ "$wm" = openbox ]; then
  pointer_true full-screen-start over
fi
start_w=$win_w start_h=$win_h
if [ "$wm" = openbox-windowed ] || [ "$wm" = xfwm4 ]; then
  # Windowed: the window and its frame on the screen, the window at the
  # logical size where that fits, else the largest of the same shape that
  # does.
  frame_on_screen windowed-start
  echo "windowed start: ${win_w}x${win_h} at $win_x,$win_y, with its frame ${frame_w}x${frame_h} on the ${screen_w}x${screen_h} screen"
  if [ $((frame_w - win_w + 1024)) -le "$screen_w" ] && [ $((frame_h - win_h + 768)) -le "$screen_h" ]; then
    [ "$win_w" = 1024 ] && [ "$win_h" = 768 ] || fail "windowed start: ${win_w}x${win_h} where 1024x768 fits"
  else
    [ "$win_w" -lt 1024 ] && [ $((3 * win_w - 4 * win_h)) -le 4 ] && [ $((4 * win_h - 3 * win_w)) -le 4 ] \
      || fail "windowed start: ${win_w}x${win_h} is not the logical shape made smaller"
    [ "$frame_w" = "$screen_w" ] || [ "$frame_h" = "$screen_h" ] \
      || fail "windowed start: ${win_w}x${win_h} is smaller than the screen holds"
  fi
fi
# Clicks ($1, $2) until event $3 shows, at most five times, each followed by
# up to 15 s of waiting: a full screen of 2560 x 1440 is rasterised on the
# CPU, slowly on a loaded machine with a sanitizer build.
enter() { click_until "$1" "$2" "$3" 5 15; }
# Into the first level.
# shellcheck disable=SC2086
enter $title_play "open.Players_EditBox"
settle
xdotool type --delay 80 "Ann"
# shellcheck disable=SC2086
enter $name_ok "open.Packs"
settle
# shellcheck disable=SC2086
enter $first_pack "open.Levels"
settle
# shellcheck disable=SC2086
enter $first_level "open.GP_Tutorial_Question"
settle
# shellcheck disable=SC2086
enter $question_no "open.GP_Start"
settle
# shellcheck disable=SC2086
enter $start_play "close.GP_Start"
settle
level_file="$(dirname "$game")/Resources/pack01/level01.xml"
board="$(board_of "$level_file")"
empty_cells="$(empty_cells_of "$level_file" | grep -v -x "2 2" | head -n 7 | tr '\n' ';')"
[ "$(echo "$empty_cells" | tr -cd ';' | wc -c)" = 7 ] || fail "the first level has fewer than seven empty cells to cross"
rest_pointer

resize() {
  xdotool windowmove --sync "$wid" 0 0 2>/dev/null || xdotool windowmove "$wid" 0 0
  xdotool windowsize --sync "$wid" "$1" "$2" 2>/dev/null || xdotool windowsize "$wid" "$1" "$2"
}
# Waits until the window's size is no longer the one the last check read.
await_resize() {
  local X Y WIDTH HEIGHT SCREEN WINDOW end=$((SECONDS + 20))
  while [ "$SECONDS" -le "$end" ]; do
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    : "$X" "$Y" "$SCREEN" "$WINDOW"
    [ "${WIDTH}x${HEIGHT}" != "${win_w}x${win_h}" ] && return 0
    sleep 0.1
  done
  fail "the window kept its size ${win_w}x${win_h}"
}
# The window manager's own maximise and full screen, each on or off: xfwm4's
# keys (Alt+F10, Alt+F11, each switching), wmctrl's requests otherwise.
wm_switch() {
  if [ "$wm" = xfwm4 ]; then
    if [ "$1" = maximized_vert,maximized_horz ]; then xdotool key alt+F10; else xdotool key alt+F11; fi
  else
    wmctrl -i -r "$wid" -b "$2,$1"
  fi
  await_resize
}
# Maximised and restored by the window manager: the window grows, then comes
# back at the size it had.
maximise_and_restore() {
  local before_w=$win_w before_h=$win_h
  wm_switch maximized_vert,maximized_horz add
  check maximised
  [ "$win_w" -gt "$before_w" ] || [ "$win_h" -gt "$before_h" ] \
    || fail "maximised, the window is ${win_w}x${win_h}, no larger than ${before_w}x${before_h}"
  frame_on_screen maximised
  wm_switch maximized_vert,maximized_horz remove
  check restored "$before_w" "$before_h"
  frame_on_screen restored
}
if [ "$wm" = openbox ]; then
  check full-screen "$screen_w" "$screen_h"
  wmctrl -i -r "$wid" -b remove,fullscreen
  check windowed
  if [ "$screen" = 1280x1024x24 ]; then
    # The window manager's own switch out of full screen counts as the
    # player's: the box shows it and the setting is saved so.
    read_fullscreen_box
    [ "$box_ticked" = no ] || fail "out of full screen, the Options box still shows full screen"
    wait_file_has 'key="fullscreen" value="0"' "$saves/game.xml" \
      || fail "out of full screen, game.xml still saves full screen"
  fi
  if [ "$screen" != 1280x1024x24 ]; then
    # Another screen: its full screen on and off is what is new there.
    wmctrl -i -r "$wid" -b add,fullscreen
    check full-screen-again "$screen_w" "$screen_h"
    echo "full screen of ${screen_w}x${screen_h} on and off drew the whole picture and took clicks where it is drawn"
    exit 0
  fi
fi
if [ "$wm" = openbox ]; then
  # Out of full screen the game is the windowed game, which the window
  # manager maximises and restores.
  maximise_and_restore
  hide_and_show minimised-restored
  check shown-again
  wmctrl -i -r "$wid" -b add,fullscreen
  check full-screen-again "$screen_w" "$screen_h"
  read_fullscreen_box
  [ "$box_ticked" = yes ] || fail "in full screen again, the Options box does not show full screen"
  wait_file_has 'key="fullscreen" value="1"' "$saves/game.xml" \
    || fail "in full screen again, game.xml does not save full screen"
elif [ "$wm" = openbox-windowed ] || [ "$wm" = xfwm4 ]; then
  check windowed "$start_w" "$start_h"
  maximise_and_restore
  # The window manager's own full screen counts as the player's (saved so),
  # and its end brings back the window as it was, wholly on the screen.
  wm_switch fullscreen add
  check full-screen "$screen_w" "$screen_h"
  wait_file_has 'key="fullscreen" value="1"' "$saves/game.xml" \
    || fail "in the window manager's full screen, game.xml does not save full screen"
  wm_switch fullscreen remove
  check windowed-again "$start_w" "$start_h"
  frame_on_screen windowed-again
  wait_file_has 'key="fullscreen" value="0"' "$saves/game.xml" \
    || fail "out of the window manager's full screen, game.xml still saves full screen"
elif [ "$wm" = i3 ]; then
  # Tiled, the window is given the screen's free area whatever size it
  # asked for (i3 tiles the resizable window at once). Out of i3's full
  # screen the game asks for its own size again, which i3 keeps from the
  # tiled window: the pointer must still reach every part of the window (the
  # pause button in its top right corner among them).
  i3-msg "[id=$wid] floating disable" >/dev/null
  check tiled
  [ "$win_w" -gt 1024 ] && [ "$win_h" -gt 768 ] || fail "tiled, the window is ${win_w}x${win_h}, not grown"
  i3-msg "[id=$wid] fullscreen enable" >/dev/null
  check full-screen "$screen_w" "$screen_h"
  wait_file_has 'key="fullscreen" value="1"' "$saves/game.xml" \
    || fail "in i3's full screen, game.xml does not save full screen"
  i3-msg "[id=$wid] fullscreen disable" >/dev/null
  check tiled-again
  wait_file_has 'key="fullscreen" value="0"' "$saves/game.xml" \
    || fail "out of i3's full screen, game.xml still saves full screen"
  # Floated, then resized by command as i3's keyboard resize does, while the
  # pointer rests over the window.
  i3-msg "[id=$wid] floating enable" >/dev/null
  await_resize
  check floating
  xdotool mousemove --sync $((win_x + 150)) $((win_y + 150))
  i3-msg "[id=$wid] resize set 900 px 700 px" >/dev/null
  await_resize
  read_geometry
  pointer_true resized-by-command over
  check resized-by-command
else
  for size in 800x600 1024x600 1100x800 1280x1000; do
    [ "${size%x*}" -le "$screen_w" ] && [ "${size#*x}" -le "$screen_h" ] || continue
    resize "${size%x*}" "${size#*x}"
    check "$size" "${size%x*}" "${size#*x}"
  done
  hide_and_show unmapped-mapped
  check shown-again
fi
# Part of the window covered and uncovered.
read_geometry
cover_and_uncover_at 300 200 "$((win_x + 40))" "$((win_y + 40))"
check exposed
kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
if grep -q "X Error" "$work/game.out"; then fail "an X error on the way"; fi
# Every click above was meant to land where it is drawn: none was a mistake
# enough to lose the level.
if grep -q -x "open.Confirm_Restart_Finish" "$KELVANE_EVENT_LOG"; then fail "the level was lost on the way"; fi
echo "every window size drew the whole picture and took clicks where it is drawn"
