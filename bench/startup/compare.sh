#!/usr/bin/env bash
# The game side by side with a peer puzzle game (sgt-pattern from Debian's
# sgt-puzzles, installed with apt-get when missing) on a private Xvfb display
# (no window manager), runs interleaved: run 1 ours then the peer, run 2 ours
# then the peer, and so on. Every run starts each program afresh and
# measures, in this order:
#   1. start-up with an empty shader cache (a Mesa shader cache folder of its
#      own): the first frame only;
#   2. start-up with the warm shader cache (the folder every other start
#      shares; one unmeasured start of each program fills it first):
#      - map: time from the start to its window being viewable;
#      - frame: time to the window first holding more than one colour (for
#        us the loading screen's first splash, for the peer its puzzle);
#      - ready: time to the first screen a player can play on: for the peer
#        its first frame (its puzzle), for us the title once it takes a
#        click: its opening ("open.Title" in the event log) plus its own
#        show time (the "_timeShow" of the data set's Title.xml, during which
#        a window takes no input), with the splash left to run its course;
#      - cpu: CPU time (every thread) from the start to 3 s after the map;
#      - rss and own: resident memory 3 s after the map, and the same less
#        the resident pages of the GL driver's files (Mesa's drivers, LLVM;
#        the same for every GL program on the machine);
#      all by first_frame.c, the same way for both programs; the screen is
#      painted black before each start;
#   3. the first screen left still (our title, the peer's default puzzle),
#      from 3 s after ready: rss and own share, then CPU (% of one core) and
#      for us the frames presented per second over SECONDS;
#   4. a 15 x 15 level (ours: the first of the data set, reached through the
#      menus with a prepared profile; the peer: started with "15x15"): left
#      untouched, then dragged every 0.5 s (a run of cells crossed with the
#      right button for us, a run filled and emptied with the left for the
#      peer), CPU and our frames per second over SECONDS each.
# Each figure is checked against what it labels: our runs follow the event
# log (KELVANE_EVENT_LOG) and refuse a figure when the title or the level was
# not reached, or another window opened while a still screen was measured.
# Prints every run with the load average beside it, then the medians and the
# ratio ours / peer.
#   compare.sh GAME_BINARY [RUNS=5] [SECONDS=5]
# The game runs from its own folder (the data set is found from there); its
# sound plays to OpenAL Soft's null driver. Needs Xvfb, xdotool and a C
# compiler with the X11 headers.
set -euo pipefail
game="$(realpath "${1:?usage: compare.sh GAME_BINARY [RUNS] [SECONDS]}")"
runs="${2:-5}"
seconds="${3:-5}"
peer=/usr/games/sgt-pattern
settle_s=3

if [ ! -x "$peer" ]; then
  apt-get install -y sgt-puzzles >/dev/null
fi
for tool in Xvfb xdotool cc; do
  command -v "$tool" >/dev/null || { echo "compare.sh needs $tool" >&2; exit 1; }
done

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=bench/private_xvfb.sh
. "$here/../private_xvfb.sh"
# shellcheck source=tests/e2e/game_driver.sh
. "$here/../../tests/e2e/game_driver.sh"
# shellcheck source=bench/startup/level_walk.sh
. "$here/level_walk.sh"
bench_begin
cc -O2 -o "$work/first_frame" "$here/first_frame.c" -lX11
cc -O2 -shared -fPIC -o "$work/swap_counter.so" "$here/../loop/swap_counter.c" -ldl
bench_display
export MESA_SHADER_CACHE_DIR="$work/shader-cache"
export KELVANE_EVENT_LOG="$work/events.log"
export KEL_SWAP_COUNT_FILE="$work/swaps"
# Frames are counted by a shim preloaded into the game; a sanitizer build
# refuses preloads before its runtime, and gives no frame counts.
preload="LD_PRELOAD=$work/swap_counter.so"
if ldd "$game" | grep -q libasan; then preload="KEL_NO_SWAP_COUNT=1"; fi

fail() {
  echo "compare.sh: $*" >&2
  echo "--- event log ---" >&2
  cat "$KELVANE_EVENT_LOG" >&2 2>/dev/null || true
  exit 1
}
load() { cut -d' ' -f1-3 /proc/loadavg; }
stop_program() {
  [ -n "$game_pid" ] || return 0
  kill -TERM "$game_pid" 2>/dev/null || true
  for _ in $(seq 100); do [ -e "/proc/$game_pid" ] || break; sleep 0.05; done
  kill -KILL "$game_pid" 2>/dev/null || true
  while [ -e "/proc/$game_pid" ] && ! grep -q '^State:.*Z' "/proc/$game_pid/status" 2>/dev/null; do sleep 0.05; done
  game_pid=""
}

# --- the 15 x 15 level ---------------------------------------------------------
pick_level "15 15"
# The drag: the longest run of empty cells (type 101) in a row, crossed with
# the right button again and again (crossing an empty cell is never a
# mistake). "row from to".
our_drag="$(grep -o '<el type="[0-9]*"' "$level_file" | grep -o '[0-9]*' |
  awk -v n=15 '{ t[NR - 1] = $1 }
    END { best = 0
      for (r = 0; r < n; ++r) for (c = 0; c < n; ++c) {
        if (t[r * n + c] != 101) continue
        for (e = c; e + 1 < n && t[r * n + e + 1] == 101; ++e) {}
        if (e - c + 1 > best) { best = e - c + 1; br = r; bf = c; bt = e }
        c = e }
      print br, bf, bt }')"

# The title's show time in ms: it takes no click before its show has ended.
title_show_ms="$(sed -n 's/.*_name="Title".*_timeShow="\([0-9.]*\)".*/\1/p' \
  "$(dirname "$game")/Resources/data/share/screens/Title.xml" | awk '{ printf "%.0f", $1 * 1000 }')"
[ -n "$title_show_ms" ] || { echo "compare.sh: no _timeShow for Title in the data set" >&2; exit 1; }

# Starts a program under first_frame and sets `startup` to its line
# "map frame ready cpu rss own" and `game_pid`. $1: ours or peer; the rest:
# the peer's arguments.
start_measured() {
  local who="$1" line
  shift
  rm -f "$KELVANE_EVENT_LOG" "$KEL_SWAP_COUNT_FILE"
  consumed=0
  if [ "$who" = ours ]; then
    export XDG_DATA_HOME="$work/home-ours-$RANDOM"
    write_profile "$XDG_DATA_HOME" 0
    line="$("$work/first_frame" -C "$(dirname "$game")" -r "$KELVANE_EVENT_LOG" open.Title \
              env "$preload" "$game" 2>"$work/ours.log" || true)"
    # Ready once the title's own show has ended.
    line="$(echo "$line" | awk -v show="$title_show_ms" '{ $3 += show; print }')"
  else
    export XDG_DATA_HOME="$work/home-peer-$RANDOM"
    mkdir -p "$XDG_DATA_HOME"
    line="$("$work/first_frame" "$peer" "$@" 2>"$work/peer.log" || true)"
  fi
  game_pid="$(echo "$line" | awk '{ print $7 }')"
  startup="$(echo "$line" | cut -d' ' -f1-6)"
  [ -n "$game_pid" ] || fail "$who: did not start"
  case " $startup " in *" -1 "*) fail "$who: not every start-up figure was reached ($startup)" ;; esac
  if [ "$who" = ours ]; then
    grep -q -x -F open.Title "$KELVANE_EVENT_LOG" || fail "ours: ready without the title"
    find_game_window
  else
    wid="$(xdotool search --onlyvisible --pid "$game_pid" | head -n 1)"
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
    : "$SCREEN" "$WINDOW"
  fi
}

swaps() { awk '{ print $1 + 0 }' "$KEL_SWAP_COUNT_FILE" 2>/dev/null || echo 0; }
ticks="$(getconf CLK_TCK)"
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }

# Measures the program still for `seconds`: sets `still` to "cpu_percent
# frames_per_s" (frames "-" for the peer). $1: ours or peer. For us the event
# log must not change meanwhile.
measure_still() {
  local who="$1" lines0 c0 c1 s0 s1 w0 w1
  lines0=0
  [ "$who" = ours ] && lines0="$(wc -l <"$KELVANE_EVENT_LOG")"
  c0="$(cpu_ticks)"; s0="$(swaps)"; w0="$(date +%s.%N)"
  sleep "$seconds"
  c1="$(cpu_ticks)"; s1="$(swaps)"; w1="$(date +%s.%N)"
  if [ "$who" = ours ]; then
    [ "$(wc -l <"$KELVANE_EVENT_LOG")" = "$lines0" ] ||
      fail "ours: the screen changed while it was measured still: $(tail -n +"$((lines0 + 1))" "$KELVANE_EVENT_LOG" | tr '\n' ' ')"
  fi
  if [ "$who" != ours ] || [[ $preload != LD_PRELOAD=* ]]; then s0=0; s1=-1; fi
  still="$(awk -v c0="$c0" -v c1="$c1" -v s0="$s0" -v s1="$s1" -v w0="$w0" -v w1="$w1" -v hz="$ticks" \
    'BEGIN { cpu = 100 * (c1 - c0) / hz / (w1 - w0); if (s1 < 0) f = "-"; else f = sprintf("%.1f", (s1 - s0) / (w1 - w0));
             printf "%.1f %s", cpu, f }')"
}

# A drag in screen pixels from ($1, $2) to ($3, $4) with button $5 in 5 steps.
drag_px() {
  local i
  xdotool mousemove --sync "$1" "$2" mousedown "$5"
  for i in 1 2 3 4 5; do
    xdotool mousemove --sync $(( $1 + ($3 - $1) * i / 5 )) $(( $2 + ($4 - $2) * i / 5 ))
    sleep 0.02
  done
  xdotool mouseup "$5"
}
# Drags every 0.5 s for `seconds` and measures meanwhile; sets `still` as
# measure_still does. $1: ours or peer.
measure_dragging() {
  local who="$1" c0 c1 s0 s1 w0 w1 end from to a b row f t
  if [ "$who" = ours ]; then
    read -r row f t <<<"$our_drag"
    from="$(cell "$f" "$row")"; to="$(cell "$t" "$row")"
    # shellcheck disable=SC2086
    a="$(to_screen $from)"; b="$(to_screen $to)"
  else
    # The peer's grid fills the lower right of its window (the clues stand
    # above and to the left): a run along its last rows.
    a="$(( win_x + win_w * 55 / 100 )) $(( win_y + win_h * 90 / 100 ))"
    b="$(( win_x + win_w * 90 / 100 )) $(( win_y + win_h * 90 / 100 ))"
  fi
  c0="$(cpu_ticks)"; s0="$(swaps)"; w0="$(date +%s.%N)"
  end="$(echo "$w0 + $seconds" | bc -l)"
  while [ "$(echo "$(date +%s.%N) < $end" | bc -l)" = 1 ]; do
    local next
    next="$(echo "$(date +%s.%N) + 0.5" | bc -l)"
    # shellcheck disable=SC2086
    if [ "$who" = ours ]; then drag_px $a $b 3; else drag_px $a $b 1; fi
    sleep "$(echo "$next - $(date +%s.%N)" | bc -l | awk '{ print ($1 > 0) ? $1 : 0 }')"
  done
  c1="$(cpu_ticks)"; s1="$(swaps)"; w1="$(date +%s.%N)"
  if [ "$who" != ours ] || [[ $preload != LD_PRELOAD=* ]]; then s0=0; s1=-1; fi
  still="$(awk -v c0="$c0" -v c1="$c1" -v s0="$s0" -v s1="$s1" -v w0="$w0" -v w1="$w1" -v hz="$ticks" \
    'BEGIN { cpu = 100 * (c1 - c0) / hz / (w1 - w0); if (s1 < 0) f = "-"; else f = sprintf("%.1f", (s1 - s0) / (w1 - w0));
             printf "%.1f %s", cpu, f }')"
}

# Our game from the title to the running 15 x 15 level.
ours_to_level() {
  walk_to_level
  # Past the level's opening: the board stands still.
  sleep 2
  seen_event "open.Confirm_Restart_Finish" && fail "ours: the level was lost"
  return 0
}

# One run of $1 (ours or peer): prints the figures as one line.
run_one() {
  local who="$1" cold_frame startup_line title_mem title_still level_still drag_still m
  # 1. empty shader cache: the first frame only.
  local cache="$MESA_SHADER_CACHE_DIR"
  export MESA_SHADER_CACHE_DIR="$work/empty-cache-$RANDOM"
  start_measured "$who"
  cold_frame="$(echo "$startup" | cut -d' ' -f2)"
  stop_program
  export MESA_SHADER_CACHE_DIR="$cache"
  # 2. warm shader cache.
  start_measured "$who"
  startup_line="$startup"
  # 3. the first screen, settled.
  sleep "$settle_s"
  read -r m < <("$work/first_frame" -m "$game_pid" | cut -d' ' -f1-2)
  title_mem="$m"
  measure_still "$who"
  title_still="$still"
  # 4. the 15 x 15 level.
  if [ "$who" = ours ]; then
    ours_to_level
  else
    stop_program
    start_measured peer 15x15
    sleep 2
  fi
  measure_still "$who"
  level_still="$still"
  measure_dragging "$who"
  drag_still="$still"
  if [ "$who" = ours ]; then
    seen_event "open.Confirm_Restart_Finish" && fail "ours: the level was lost while dragged"
    seen_event "open.GP_Menu" && fail "ours: the level paused while measured"
  fi
  stop_program
  echo "$cold_frame $startup_line $title_mem $title_still $level_still $drag_still"
}

# Warm-up: one unmeasured start of each fills the shared shader cache (and
# the peer's GTK caches its GL visuals on the display).
for who in ours peer; do
  start_measured "$who"
  stop_program
done

fields="cold_frame map frame ready cpu_ms rss3 own3 title_rss title_own title_cpu title_fps level_cpu level_fps drag_cpu drag_fps"
echo "15 x 15 level: $pack_name.$level_base; $runs runs of $seconds s still measures; load before: $(load)"
printf "%-3s %-4s %s  load\n" run who "$fields"
: >"$work/results"
for r in $(seq "$runs"); do
  for who in ours peer; do
    line="$(run_one "$who")"
    echo "$who $line" >>"$work/results"
    printf "%-3s %-4s %s  (load %s)\n" "$r" "$who" "$line" "$(load)"
  done
done

median() { { grep -v -x -e '-' || true; } | sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
col() { awk -v w="$1" -v c="$2" '$1 == w { print $(c + 1) }' "$work/results" | median; }
echo "medians ($runs runs, load after: $(load)):"
i=0
printf "%-12s %10s %10s %8s\n" figure ours peer ratio
for f in $fields; do
  i=$((i + 1))
  o="$(col ours "$i")"; p="$(col peer "$i")"
  case "$f" in rss3|own3|title_rss|title_own) o="$(awk -v v="$o" 'BEGIN { printf "%.1f", v / 1024 }')"; p="$(awk -v v="$p" 'BEGIN { printf "%.1f", v / 1024 }')"; f="${f}_MiB" ;; esac
  ratio="$(awk -v o="$o" -v p="$p" 'BEGIN { if (p + 0 > 0 && o != "-") printf "%.2f", o / p; else print "-" }')"
  printf "%-12s %10s %10s %8s\n" "$f" "$o" "$p" "$ratio"
done
