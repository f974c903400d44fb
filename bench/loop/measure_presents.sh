#!/usr/bin/env bash
# Presents (buffer swaps) per second and CPU use (% of one core) of the game
# in a real X window on a private Xvfb display.
#   measure_presents.sh GAME_BINARY [RUNS=5] [SECONDS=10] [WARMUP=3]
# Each run starts the game, waits WARMUP seconds, then measures SECONDS: swaps
# are counted by a preloaded shim around SDL_GL_SwapWindow, CPU from the
# process's utime + stime in /proc/<pid>/stat. Prints every run and the
# medians. Needs Xvfb and a C compiler. The server runs with -noreset: without
# it, Xvfb resets when its last client leaves, and a game started during the
# reset finds no display.
set -euo pipefail
game="$(realpath "${1:?usage: measure_presents.sh GAME_BINARY [RUNS] [SECONDS] [WARMUP]}")"
runs="${2:-5}"
seconds="${3:-10}"
warmup="${4:-3}"
here="$(cd "$(dirname "$0")" && pwd)"

. "$here/../private_xvfb.sh"
bench_begin

cc -O2 -shared -fPIC -o "$work/swap_counter.so" "$here/swap_counter.c" -ldl
start_private_xvfb "$work"

ticks="$(getconf CLK_TCK)"
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
read_count() { cat "$work/swaps" 2>/dev/null || echo "0 0"; }

results="$work/results"
: >"$results"
for run in $(seq "$runs"); do
  rundir="$work/run$run"
  mkdir -p "$rundir"
  rm -f "$work/swaps"
  (cd "$(dirname "$game")" && exec env -u SDL_VIDEODRIVER XDG_DATA_HOME="$rundir" ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}" DISPLAY=":$display" LD_PRELOAD="$work/swap_counter.so" \
     KEL_SWAP_COUNT_FILE="$work/swaps" "$game" >"$rundir/out.log" 2>&1) &
  game_pid=$!
  sleep "$warmup"
  if ! kill -0 "$game_pid" 2>/dev/null; then
    echo "the game ended early:" >&2; cat "$rundir/out.log" >&2; exit 1
  fi
  read -r swaps0 time0 < <(read_count)
  cpu0="$(cpu_ticks "$game_pid")"
  wall0="$(date +%s.%N)"
  sleep "$seconds"
  read -r swaps1 time1 < <(read_count)
  cpu1="$(cpu_ticks "$game_pid")"
  wall1="$(date +%s.%N)"
  kill -TERM "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  awk -v s0="$swaps0" -v s1="$swaps1" -v t0="$time0" -v t1="$time1" \
      -v c0="$cpu0" -v c1="$cpu1" -v w0="$wall0" -v w1="$wall1" -v hz="$ticks" \
      'BEGIN { sps = (t1 > t0) ? (s1 - s0) / (t1 - t0) : 0; cpu = 100 * (c1 - c0) / hz / (w1 - w0);
               printf "%.3f %.3f\n", sps, cpu }' >>"$results"
  tail -n 1 "$results" | awk -v run="$run" '{ printf "run %d: %.1f presents/s, %.1f%% CPU\n", run, $1, $2 }'
done

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf 'median over %d runs of %ds: %s presents/s, %s%% CPU of a core\n' "$runs" "$seconds" \
  "$(awk '{ print $1 }' "$results" | median)" "$(awk '{ print $2 }' "$results" | median)"
