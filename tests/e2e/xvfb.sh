# Sourced by the scripts that start the real game in a display of their own.
#
# start_xvfb FOLDER starts an Xvfb server (1280 x 1024 x 24, no TCP) on a
# display number the server picks itself, writing its number and log into
# FOLDER, sets `xvfb_pid` and exports DISPLAY; it answers 1 when the server
# did not come up within 10 s. The server runs with -noreset: without it it
# resets when its last client leaves (the readiness probe below is such a
# client), and a game that starts during the reset finds no display.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$1/display" >"$1/xvfb.out" 2>&1 &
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
