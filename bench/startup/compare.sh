#!/usr/bin/env bash
# Start-up side by side with a peer puzzle game (sgt-pattern from Debian's
# sgt-puzzles, installed with apt-get when missing), on a private Xvfb display:
#   - map: time from the process start to its first window being viewable;
#   - frame: time from the process start to the first drawn frame, that is the
#     window first holding more than one colour (for us the loading screen's
#     first splash, for the peer its puzzle);
#   both measured by first_frame.c, which starts the program and polls the X
#     window tree and the window's pixels every millisecond, the same way for
#     both;
#   - rss: resident memory (VmRSS) once the first screen shows: for the peer
#     one second after its first frame; for us one second after the game
#     phase began (the window title is set then; keys skip the splashes).
#   compare.sh GAME_BINARY [RUNS=3]
# Prints every run and the medians. The game runs from its own folder (the
# data set is found from there); sound plays to OpenAL Soft's null driver.
# Needs Xvfb, xdotool and a C compiler with the X11 headers.
set -euo pipefail
game="$(realpath "${1:?usage: compare.sh GAME_BINARY [RUNS]}")"
runs="${2:-3}"
peer=/usr/games/sgt-pattern

if [ ! -x "$peer" ]; then
  apt-get install -y sgt-puzzles >/dev/null
fi
for tool in Xvfb xdotool cc; do
  command -v "$tool" >/dev/null || { echo "compare.sh needs $tool" >&2; exit 1; }
done

here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../private_xvfb.sh"
bench_begin
cc -O2 -o "$work/first_frame" "$here/first_frame.c" -lX11
start_private_xvfb "$work"
export DISPLAY=":$display"
export ALSOFT_DRIVERS=null

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

# run NAME: starts the program, prints "map_ms frame_ms rss_kib".
run_one() {
  local name="$1" map frame window deadline
  export XDG_DATA_HOME="$work/home-$name-$RANDOM"
  mkdir -p "$XDG_DATA_HOME"
  if [ "$name" = ours ]; then
    read -r map frame game_pid < <("$work/first_frame" -C "$(dirname "$game")" "$game" 2>"$work/$name.log")
  else
    read -r map frame game_pid < <("$work/first_frame" "$peer" 2>"$work/$name.log")
  fi
  [ "$frame" != "-1" ] || { echo "$name: nothing drawn" >&2; return 1; }
  if [ "$name" = ours ]; then
    # The game phase sets the window's title; keys skip the splashes.
    window="$(xdotool search --onlyvisible --pid "$game_pid" | head -n 1)"
    deadline=$(( $(now_ms) + 30000 ))
    until [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "Picture Logic" ]; do
      xdotool key --window "$window" space 2>/dev/null || true
      sleep 0.2
      [ "$(now_ms)" -lt "$deadline" ] || { echo "ours: the game phase never began" >&2; return 1; }
    done
  fi
  sleep 1
  echo "$map $frame $(rss_kib "$game_pid")"
  kill -TERM "$game_pid"
  while [ -e "/proc/$game_pid" ]; do sleep 0.05; done
  game_pid=""
}

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

printf "%-5s %-6s %8s %10s %10s\n" run who map_ms frame_ms rss_MiB
for r in $(seq "$runs"); do
  for who in ours peer; do
    read -r map frame rss < <(run_one "$who")
    echo "$who $map $frame $rss" >>"$work/results"
    printf "%-5s %-6s %8s %10s %10.1f\n" "$r" "$who" "$map" "$frame" "$(echo "$rss / 1024" | bc -l)"
  done
done
echo "medians:"
for who in ours peer; do
  map="$(awk -v w="$who" '$1 == w {print $2}' "$work/results" | median)"
  frame="$(awk -v w="$who" '$1 == w {print $3}' "$work/results" | median)"
  rss="$(awk -v w="$who" '$1 == w {print $4}' "$work/results" | median)"
  printf "%-12s %8s %10s %10.1f\n" "$who" "$map" "$frame" "$(echo "$rss / 1024" | bc -l)"
done
