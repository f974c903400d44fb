#!/usr/bin/env bash
# CPU of a core used by the game's two measured screens in a real X window on
# a private Xvfb display (Mesa's software rasteriser here: every thread of the
# process counts), medians of RUNS runs of SECONDS each:
#   - the title screen: the real game, started and left on its title
#     (bench/loop/measure_presents.sh: presents/s and process CPU);
#   - a running 15 x 15 level: bench_level_window (bench/gameplay/
#     measure_level_cpu.sh: fps, process CPU, main-thread ms per frame and
#     the draw batches of one frame), left untouched, with a drag every two
#     seconds and with a drag every half second.
#   measure_cpu.sh GAME_BINARY BENCH_LEVEL_WINDOW [RUNS=5] [SECONDS=10]
set -euo pipefail
game="${1:?usage: measure_cpu.sh GAME_BINARY BENCH_LEVEL_WINDOW [RUNS] [SECONDS]}"
level="${2:?usage: measure_cpu.sh GAME_BINARY BENCH_LEVEL_WINDOW [RUNS] [SECONDS]}"
runs="${3:-5}"
seconds="${4:-10}"
here="$(cd "$(dirname "$0")" && pwd)"

echo "== title screen"
"$here/../loop/measure_presents.sh" "$game" "$runs" "$seconds" 6
for every in 0 120 30; do
  echo "== 15 x 15 level, a drag every $every frames (0: untouched)"
  "$here/../gameplay/measure_level_cpu.sh" "$level" "$runs" "$seconds" "$every"
done
