# shellcheck shell=bash
# Sourced by the scripts that drive the real game in an X window with
# xdotool (tests/e2e/player_walk.sh, bench/startup/measure_rss.sh).
#
# The caller sets `game_pid` (the game), exports KELVANE_EVENT_LOG (the game
# writes the window manager's "open." and "close." texts there) and defines
# fail MESSAGE, which must not return.
#
# Waits follow the event log and poll with a time limit; the only pauses are
# the short rests a player's pointer makes before a click (buttons check the
# hover every 0.1 s).

# Waits (at most $2 seconds, default 30) until the event log holds line $1
# after the lines already consumed; consumes up to it.
game_pid="${game_pid:-}"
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
# Waits (at most $3 seconds, default 30) until file $2 holds text $1; the
# game writes its saves when it gets to it, which a loaded machine delays.
wait_file_has() {
  local end=$((SECONDS + ${3:-30}))
  until grep -q -F "$1" "$2" 2>/dev/null; do
    [ "$SECONDS" -le "$end" ] || return 1
    sleep 0.1
  done
}
# Whether line $1 is in the log after what was consumed (does not consume).
seen_event() { tail -n +"$((consumed + 1))" "$KELVANE_EVENT_LOG" 2>/dev/null | grep -q -x -F "$1"; }
# Counts line $1 in the log since line $2.
count_since() { tail -n +"$(($2 + 1))" "$KELVANE_EVENT_LOG" | grep -c -x -F "$1" || true; }

# Waits for the game's window and sets `wid` and its position and size on the
# X screen (`win_x`, `win_y`, `win_w`, `win_h`), which map the game's logical
# 1024 x 768 screen.
find_game_window() {
  wid=""
  for _ in $(seq 300); do
    wid="$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -n1 || true)"
    [ -n "$wid" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window showed"
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no game window"
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
  : "$SCREEN" "$WINDOW"
}

# Screen point of logical point ($1, $2).
to_screen() {
  awk -v x="$1" -v y="$2" -v X="$win_x" -v Y="$win_y" -v W="$win_w" -v H="$win_h" \
    'BEGIN { s = (W / 1024 < H / 768) ? W / 1024 : H / 768; ox = (W - 1024 * s) / 2; oy = (H - 768 * s) / 2;
             printf "%d %d", X + ox + x * s + 0.5, Y + oy + y * s + 0.5 }'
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
# pointer), at most $4 times (default 3), waiting up to $5 s (default 4)
# after each click.
click_until() {
  local try
  for ((try = 0; try < ${4:-3}; try++)); do
    click "$1" "$2"
    local end=$((SECONDS + ${5:-4}))
    while [ "$SECONDS" -le "$end" ]; do
      seen_event "$3" && { wait_event "$3"; return 0; }
      kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for \"$3\""
      sleep 0.1
    done
  done
  fail "clicking $1,$2 never gave \"$3\""
}
# Lets a window that has opened finish its opening (at most 0.3 s in the
# data set) before the pointer acts on it: waits until the window's picture
# holds still over three grabs 0.15 s apart (a loaded machine draws an
# opening slower than its 0.3 s), at most 6 s, as a screen with a running
# animation never holds still.
settle() {
  sleep 0.3
  local end=$((SECONDS + 6)) last="" now same=0
  while [ "$SECONDS" -le "$end" ]; do
    now="$(import -silent -window "${wid:-root}" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1)"
    if [ -n "$last" ] && [ "$now" = "$last" ]; then
      same=$((same + 1))
      [ "$same" -ge 2 ] && return 0
    else
      same=0
    fi
    last="$now"
    sleep 0.15
  done
}

# From the title of a first start to the first pack's levels: Play, the
# name "Ann" at the prompt, then the first pack.
first_start_to_levels() {
  # shellcheck disable=SC2086
  click_until $title_play "open.Players_EditBox"
  settle
  xdotool type --delay 80 "Ann"
  # shellcheck disable=SC2086
  click_until $name_ok "open.Packs"
  settle
  # shellcheck disable=SC2086
  click_until $first_pack "open.Levels"
  settle
}

# From the first pack's levels into its first level (the key): the level,
# "not now" to the tutorial question, then the intro's Play; `board` becomes
# the key's board.
into_first_level() {
  # shellcheck disable=SC2086
  click_until $first_level "open.GP_Tutorial_Question"
  settle
  # shellcheck disable=SC2086
  click_until $question_no "open.GP_Start"
  settle
  # shellcheck disable=SC2086
  click_until $start_play "close.GP_Start"
  settle
  # shellcheck disable=SC2154  # `game` is the caller's
  board="$(board_of "$(dirname "$game")/Resources/pack01/level01.xml")"
}
# The key without a mistake: the empty ends of its top two rows crossed
# with the right button, then every filled run filled with the left.
cross_first_level() {
  drag 4 0 9 0 3
  drag 5 1 9 1 3
}
fill_first_level() {
  drag 1 0 3 0 1
  drag 0 1 1 1 1
  drag 3 1 4 1 1
  drag 0 2 0 2 1
  drag 4 2 9 2 1
  drag 0 3 1 3 1
  drag 3 3 4 3 1
  drag 7 3 7 3 1
  drag 9 3 9 3 1
  drag 1 4 3 4 1
  drag 7 4 7 4 1
  drag 9 4 9 4 1
}

# Board cells: `board` holds the board's columns and rows and its first and
# last cell's logical centres ("columns rows first_x first_y last_x last_y"),
# as `board_of` reads them from a level file.
board=""
cell() {
  # shellcheck disable=SC2086
  set -- "$1" "$2" $board
  awk -v c="$1" -v r="$2" -v nc="$3" -v nr="$4" -v fx="$5" -v fy="$6" -v lx="$7" -v ly="$8" \
    'BEGIN { printf "%.1f %.1f", fx + (nc > 1 ? (lx - fx) * c / (nc - 1) : 0), fy + (nr > 1 ? (ly - fy) * r / (nr - 1) : 0) }'
}
# The board of a level file (its "settings": cell size, grid, blocks, block
# shift and centre), in the form `board` holds: cells are laid out from the
# board's corner less the block shift, a shift at every block boundary.
board_of() {
  sed -n 's/.*<settings \(.*\)>.*/\1/p' "$1" | head -n 1 | awk '
    function pair(name,   m) { match($0, name "=\"[^\"]*\""); split(substr($0, RSTART + length(name) + 2, RLENGTH - length(name) - 3), m, " "); p1 = m[1] + 0; p2 = m[2] + 0 }
    function span(n, cell, per, shift) { return n * cell - (int((n + per - 1) / per) + 1) * shift }
    function centre(i, cell, per, shift, origin) { return origin + cell / 2 + i * cell - int(i / per) * shift }
    { pair("elSize"); cw = p1; ch = p2; pair("grid"); nc = p1; nr = p2; pair("block"); bx = p1; by = p2
      pair("shiftBlock"); sx = p1; sy = p2; pair("position"); px = p1; py = p2
      ox = px - span(nc, cw, bx, sx) / 2 - sx; oy = py - span(nr, ch, by, sy) / 2 - sy
      printf "%d %d %.1f %.1f %.1f %.1f\n", nc, nr, centre(0, cw, bx, sx, ox), centre(0, ch, by, sy, oy),
             centre(nc - 1, cw, bx, sx, ox), centre(nr - 1, ch, by, sy, oy) }'
}
# The empty cells of a level file, "column row" a line, row by row.
empty_cells_of() {
  local columns
  columns="$(board_of "$1" | cut -d' ' -f1)"
  grep -o 'type="10[01]"' "$1" | awk -v n="$columns" '{ if ($0 ~ /101/) print (NR - 1) % n, int((NR - 1) / n) }'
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
# shellcheck disable=SC2034
{
title_play="512 404"        title_exit="512 548"
name_ok="397 472"           confirm_exit_yes="397 446"
sidebar_tutorial="56 248"   sidebar_shop="56 404"     sidebar_options="56 482"
sidebar_back="56 560"
first_pack="408 282"        first_level="344 288"     first_lesson="400 344"
packs_next_page="632 660"
question_no="632 452"       start_play="512 476"      finish_next="727 559"
restart_no="627 446"        pause_button="980 44"     menu_leave="512 367"
leave_lesson_yes="392 452"
trophy_ok="512 536"
shop_close="874 112"        options_ok="397 554"
}
# The levels grid: 4 columns and 3 rows of cells 112 apart, the first at
# (344, 288); prints the logical centre of level N (1-based).
level_cell() { echo "$(( 344 + ($1 - 1) % 4 * 112 )) $(( 288 + (($1 - 1) / 4) * 112 ))"; }
