# Sourced by the measurement scripts: start_private_xvfb WORKDIR starts an
# Xvfb server on a free display number of our own (1280 x 1024 x 24, no TCP,
# -noreset: without it Xvfb resets when its last client leaves, and a program
# started during the reset finds no display) and sets `display` and
# `xvfb_pid`; the caller kills the server.
start_private_xvfb() {
  display=""
  for n in $(seq 70 120); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display="$n"; break; fi
  done
  [ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$1/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
}
