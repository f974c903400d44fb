#!/usr/bin/env bash
# Starts and stops the game N times back to back on a private Xvfb display
# (which resets when its last client leaves, as Xvfb does by default) and
# sorts the starts:
#   - in a window: a viewable X window of the game's process, at least one
#     frame presented, and fewer than 1000 presents a second (a start that
#     came up without a real window swaps thousands of times a second);
#   - without a window: no viewable window, or a windowless swap rate;
#   - no frame: a window but not one frame presented within the limit;
#   - refused: the game ended by itself (its last line is printed).
# Each start waits at most LIMIT seconds for the window and the first frame,
# then SECONDS_EACH more before its presents are counted.
#   count_windowless_starts.sh GAME_BINARY [STARTS=60] [SECONDS_EACH=1.2] [LIMIT=15]
set -euo pipefail
game="$(realpath "${1:?usage: count_windowless_starts.sh GAME_BINARY [STARTS] [SECONDS_EACH] [LIMIT]}")"
starts="${2:-60}"
each="${3:-1.2}"
limit="${4:-15}"
here="$(cd "$(dirname "$0")" && pwd)"

. "$here/../private_xvfb.sh"
bench_begin

cc -O2 -shared -fPIC -o "$work/swap_counter.so" "$here/swap_counter.c" -ldl
start_private_xvfb "$work" --resetting

swaps() { awk '{ print $1 + 0 }' "$work/swaps" 2>/dev/null || echo 0; }
has_window() { DISPLAY=":$display" xdotool search --onlyvisible --pid "$1" >/dev/null 2>&1; }

windowed=0; windowless=0; noframe=0; refused=0
for i in $(seq "$starts"); do
  rm -f "$work/swaps"
  (cd "$(dirname "$game")" && exec env -u SDL_VIDEODRIVER XDG_DATA_HOME="$work" ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}" DISPLAY=":$display" \
     LD_PRELOAD="$work/swap_counter.so" KEL_SWAP_COUNT_FILE="$work/swaps" "$game" >"$work/out.log" 2>&1) &
  game_pid=$!
  # Up to LIMIT seconds for the first frame.
  end="$(echo "$(date +%s.%N) + $limit" | bc -l)"
  while [ "$(swaps)" -eq 0 ] && kill -0 "$game_pid" 2>/dev/null && [ "$(echo "$(date +%s.%N) < $end" | bc -l)" = 1 ]; do
    sleep 0.05
  done
  if kill -0 "$game_pid" 2>/dev/null; then
    t0="$(date +%s.%N)"; s0="$(swaps)"
    sleep "$each"
    t1="$(date +%s.%N)"; s1="$(swaps)"
    window=0; has_window "$game_pid" && window=1
    kill -TERM "$game_pid"; wait "$game_pid" 2>/dev/null || true; game_pid=""
    rate="$(echo "($s1 - $s0) / ($t1 - $t0)" | bc -l)"
    if [ "$window" = 0 ] || [ "$(echo "$rate >= 1000" | bc -l)" = 1 ]; then
      windowless=$((windowless + 1))
      echo "start $i without a window: viewable window $window, $(printf '%.0f' "$rate") presents/s" >&2
    elif [ "$s1" -eq 0 ]; then
      noframe=$((noframe + 1))
      echo "start $i: a window but no frame within $limit s" >&2
    else
      windowed=$((windowed + 1))
    fi
  else
    wait "$game_pid" 2>/dev/null || true; game_pid=""
    refused=$((refused + 1))
    echo "start $i refused: $(tail -n 1 "$work/out.log")" >&2
  fi
done
echo "$starts starts: $windowed in a window, $windowless without a window, $noframe with no frame, $refused refused (load $(cut -d' ' -f1-3 /proc/loadavg))"
