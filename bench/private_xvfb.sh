# Sourced by the measurement scripts.
#
# bench_begin: a work folder (`work`) removed at exit, and the program in
# `game_pid` and the server in `xvfb_pid` stopped at exit.
#
# start_private_xvfb WORKDIR [--resetting] starts an Xvfb server on a free
# display number of our own (1280 x 1024 x 24, no TCP) and sets `display` and
# `xvfb_pid` once its socket is there. The numbers tried are 70 to 120, or
# the range KEL_BENCH_DISPLAYS="FIRST LAST" names. It runs with -noreset (without it Xvfb
# resets when its last client leaves, and a program started during the reset
# finds no display) unless --resetting asks for exactly that behaviour.
bench_begin() {
  work="$(mktemp -d)"
  xvfb_pid=""
  game_pid=""
  trap bench_cleanup EXIT
}

bench_cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}

start_private_xvfb() {
  local reset="-noreset"
  [ "${2:-}" = "--resetting" ] && reset=""
  display=""
  # shellcheck disable=SC2086
  for n in $(seq ${KEL_BENCH_DISPLAYS:-70 120}); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display="$n"; break; fi
  done
  [ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp $reset >"$1/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
}

# bench_display: a private Xvfb display for the programs measured (exported
# as DISPLAY), sound to OpenAL Soft's null driver, and SDL's own choice of
# video driver (a real X window).
bench_display() {
  start_private_xvfb "$work"
  export DISPLAY=":$display"
  export ALSOFT_DRIVERS=null
  unset SDL_VIDEODRIVER
}
