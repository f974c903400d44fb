# Sourced by the benchmarks that run programs in a real X window: a work
# folder removed at exit, the program to stop at exit (game_pid), and a
# private Xvfb display.
work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
bench_cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap bench_cleanup EXIT

# start_xvfb FIRST LAST [Xvfb options...]: Xvfb 1280x1024x24 on the first
# free display number of the range, once its socket is there; sets display.
start_xvfb() {
  local first="$1" last="$2" n
  shift 2
  display=""
  for n in $(seq "$first" "$last"); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display="$n"; break; fi
  done
  [ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp "$@" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
}
