# shellcheck shell=bash
# Sourced by the scripts that start the real game in a display of their own:
# the display, and the opening and failure report the scripts share.
#
# start_xvfb FOLDER [SCREEN] starts an Xvfb server (SCREEN, by default
# 1280x1024x24; no TCP) on a display number the server picks itself, writing its number and log into
# FOLDER, sets `xvfb_pid` and exports DISPLAY; it answers 1 when the server
# did not come up within 10 s. The server runs with -noreset: without it it
# resets when its last client leaves (the readiness probe below is such a
# client), and a game that starts during the reset finds no display.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${2:-1280x1024x24}" -nolisten tcp -noreset 3>"$1/display" >"$1/xvfb.out" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$1/display" ] && break
    sleep 0.1
  done
  [ -s "$1/display" ] || return 1
  DISPLAY=":$(tr -d '[:space:]' <"$1/display")"
  export DISPLAY
  command -v xdotool >/dev/null || return 0
  for _ in $(seq 100); do
    xdotool getmouselocation >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# e2e_begin TOOL...: the opening every whole-game script shares. Exits 77
# (skipped) when a tool is missing; makes the work folder `work`, clears
# `xvfb_pid` and `game_pid`, and on exit ends the game and the display and
# removes the work folder. Defines fail MESSAGE, which prints the message,
# the game's event log ($work/events.log) and the end of its output
# ($work/game.out), runs the caller's `on_fail` when there is one, and exits 1.
e2e_begin() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
      exit 77
    fi
  done
  work="$(mktemp -d)"
  xvfb_pid=""
  game_pid=""
  trap e2e_cleanup EXIT
}
e2e_cleanup() {
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then kill -KILL "$game_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill -TERM "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
fail() {
  echo "FAILED: $*" >&2
  if declare -F on_fail >/dev/null; then on_fail; fi
  echo "--- event log ---" >&2
  cat "$work/events.log" >&2 2>/dev/null || true
  echo "--- game output ---" >&2
  tail -n 40 "$work/game.out" >&2 2>/dev/null || true
  exit 1
}
# e2e_start_game SOUND_DRIVER: starts "$game" from its own folder on the
# display, with a fresh per-user folder ($work/home), its event log in
# $work/events.log, its output in $work/game.out and OpenAL Soft told to use
# SOUND_DRIVER ("null" plays to nowhere with its mixer running; a driver
# that does not exist gives no device); sets `game_pid`. A library named by
# `game_preload` is preloaded into the game alone. The leak check
# stays with the headless suite (see player_walk.sh).
# shellcheck disable=SC2154  # `game` is the caller's
e2e_start_game() {
  export XDG_DATA_HOME="$work/home"
  export KELVANE_EVENT_LOG="$work/events.log"
  export ALSOFT_DRIVERS="$1"
  unset SDL_VIDEODRIVER WAYLAND_DISPLAY
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  (cd "$(dirname "$game")" && exec env ${game_preload:+LD_PRELOAD="$game_preload"} "$game") >"$work/game.out" 2>&1 &
  game_pid=$!
}
# e2e_copy_game: copies "$game" with its data set into $work/game (the game
# takes the data set beside its own executable, so both are copied) and
# points `game` at the copy, whose data set the caller may then damage.
e2e_copy_game() {
  mkdir -p "$work/game"
  cp -r "$(dirname "$game")/Resources" "$work/game/Resources"
  cp "$game" "$work/game/"
  game="$work/game/$(basename "$game")"
}
# e2e_cut_in_half FILE [SOURCE]: FILE becomes the first half of SOURCE
# (by default of itself).
e2e_cut_in_half() {
  local source="${2:-$1}"
  head -c "$(($(stat -c %s "$source") / 2))" "$source" >"$work/cut" && mv "$work/cut" "$1"
}
# e2e_wait_exit LIMIT: waits until the game process has ended, polling, at
# most LIMIT seconds; answers 1 when it is still running then.
e2e_wait_exit() {
  local end=$((SECONDS + $1))
  while kill -0 "$game_pid" 2>/dev/null; do
    [ "$SECONDS" -le "$end" ] || return 1
    sleep 0.1
  done
}
# e2e_end_by SIGNAL LIMIT: sends the game SIGNAL and waits (at most LIMIT
# seconds) until it has ended; its status in `rc`. Answers 1 when it is
# still running then.
e2e_end_by() {
  kill -"$1" "$game_pid"
  e2e_wait_exit "$2" || return 1
  wait "$game_pid"
  rc=$?
  game_pid=""
}
# e2e_click_ok BOX: a player's click on the OK button of message box window
# BOX, centred on its bottom edge, 16 pixels up and 26 high.
e2e_click_ok() {
  local X="" Y="" WIDTH="" HEIGHT="" SCREEN="" WINDOW=""
  eval "$(xdotool getwindowgeometry --shell "$1")"
  : "$SCREEN" "$WINDOW"
  xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT - 16 - 13))
  sleep 0.2   # the pointer rests on the button before the click
  xdotool click 1
}
