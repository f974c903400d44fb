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

. "$here/../private_xvfb.sh"
bench_begin

cc -O2 -shared -fPIC -o "$work/swap_counter.so" "$here/swap_counter.c" -ldl
start_private_xvfb "$work" --resetting

windowed=0; windowless=0; refused=0
for i in $(seq "$starts"); do
  rm -f "$work/swaps"
  (cd "$(dirname "$game")" && exec env -u SDL_VIDEODRIVER XDG_DATA_HOME="$work" ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}" DISPLAY=":$display" \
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
