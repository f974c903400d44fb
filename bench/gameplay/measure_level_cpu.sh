#!/usr/bin/env bash
# CPU use (% of one core) of a running 15 x 15 level in a real X window on a
# private Xvfb display, with the draw batches of one frame.
#   measure_level_cpu.sh BENCH_LEVEL_WINDOW [RUNS=5] [SECONDS=10] [DRAG_EVERY=30] [DRAG_CELLS=0]
# Each run starts bench_level_window, which runs the level at 60 frames a
# second while a scripted player drags across a row every DRAG_EVERY frames
# (0: the level is left running untouched), its first DRAG_CELLS cells (0:
# the whole row), and reports its own CPU (all threads)
# over the run and the scenes the GL device drew and left undrawn (their
# picture already on screen). Prints every run and the medians.
set -euo pipefail
bench="$(realpath "${1:?usage: measure_level_cpu.sh BENCH_LEVEL_WINDOW [RUNS] [SECONDS]}")"
runs="${2:-5}"
seconds="${3:-10}"
drag_every="${4:-30}"
drag_cells="${5:-0}"
here="$(cd "$(dirname "$0")" && pwd)"

. "$here/../private_xvfb.sh"
bench_begin
start_private_xvfb "$work"

: >"$work/results"
for run in $(seq "$runs"); do
  line="$(env -u SDL_VIDEODRIVER DISPLAY=":$display" "$bench" "$seconds" "$drag_every" "$drag_cells")"
  echo "run $run: $line"
  echo "$line" >>"$work/results"
done
median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
field() { awk -v k="$1" '{ for (i = 1; i < NF; ++i) if ($i == k) print $(i + 1) }' "$work/results"; }
echo "median: fps $(field fps | median) cpu_percent $(field cpu_percent | median)" \
     "main_thread_ms_per_frame $(field main_thread_ms_per_frame | median) draw_batches $(field draw_batches | median)" \
     "scenes_drawn $(field scenes_drawn | median) scenes_unchanged $(field scenes_unchanged | median)"
