#!/usr/bin/env bash
# Starts and stops the game N times back to back on a private Xvfb display
# (which resets when its last client leaves, as Xvfb does by default) and
# counts the starts that came up without a real window: those swap thousands
# of times a second instead of about 60.
#   count_windowless_starts.sh GAME_BINARY [STARTS=60] [SECONDS_EACH=1.2]
set -euo pipefail
game="$(realpath "${1:?usage: count_windowless_starts.sh GAME_BINARY [STARTS] [SECONDS_EACH]}")"
starts="${2:-60}"
each="${3:-1.2}"
here="$(cd "$(dirname "$0")" && pwd)"

work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -shared -fPIC -o "$work/swap_counter.so" "$here/swap_counter.c" -ldl
display=""
for n in $(seq 70 120); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display="$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

windowed=0; windowless=0; refused=0
for i in $(seq "$starts"); do
  rm -f "$work/swaps"
  (cd "$work" && exec env -u SDL_VIDEODRIVER ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}" DISPLAY=":$display" \
     LD_PRELOAD="$work/swap_counter.so" KEL_SWAP_COUNT_FILE="$work/swaps" "$game" >"$work/out.log" 2>&1) &
  game_pid=$!
  sleep "$each"
  if kill -0 "$game_pid" 2>/dev/null; then
    kill -TERM "$game_pid"; wait "$game_pid" 2>/dev/null || true; game_pid=""
    swaps="$(cut -d' ' -f1 "$work/swaps" 2>/dev/null || echo 0)"
    if [ "$swaps" -gt 1000 ]; then windowless=$((windowless + 1)); else windowed=$((windowed + 1)); fi
  else
    wait "$game_pid" 2>/dev/null || true; game_pid=""
    refused=$((refused + 1))
    echo "start $i refused: $(tail -n 1 "$work/out.log")" >&2
  fi
done
echo "$starts starts: $windowed in a window, $windowless without a window, $refused refused"
