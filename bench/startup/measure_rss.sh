#!/usr/bin/env bash
# Resident memory (VmRSS) of the game on its title screen and on a running
# 20 x 20 level, side by side with a peer puzzle game (sgt-pattern from
# Debian's sgt-puzzles, installed with apt-get when missing), in real windows
# on a private Xvfb display. Each run starts every program afresh:
#   - ours, title: a first start (no profile); keys skip the loading splashes;
#     once the title has opened and the loading screen's fade has closed;
#   - ours, 20 x 20 level: a prepared profile that opens every level; Play,
#     the pack holding the first 20 x 20 level of the data set, that level,
#     past its intro, then a few drags on the board (the filled runs of the
#     first rows with the left button, an empty run crossed with the right);
#   - peer, default: sgt-pattern started without arguments (its default
#     puzzle), once its first frame is drawn;
#   - peer, 20 x 20: sgt-pattern started with the parameters "20x20";
#   each peer figure cold and warm: the first GTK program on a display probes
#     OpenGL for its visuals (loading Mesa, about 55 MiB here) and caches the
#     answer on the root window ("GDK_VISUALS"); later ones skip the probe,
#     as on a desktop where GTK programs ran before. A cold run removes that
#     property first; the warm run follows it.
# VmRSS is read 3 s after each program reached that screen, and beside it
# the own share: the same less the resident pages of the GL driver's files
# (Mesa's drivers and LLVM, the same for every GL program here; see
# bench/startup/first_frame.c). Our game is followed by what it reports (the
# window manager's "open." and "close." texts in $KELVANE_EVENT_LOG), the
# peer by first_frame.c. A figure is refused when its screen was not
# reached: the title must have opened; for the level, the levels window must
# have opened after the click on the pack named, the level the game started
# (its "level." line in the event log) must be the 20 x 20 one named, its
# start window must have closed after Play, and the level must be neither
# lost nor paused while measured.
#   measure_rss.sh GAME_BINARY [RUNS=3]
# Prints every run and the medians in MiB. The game runs from its own folder
# (the data set is found from there); sound plays to OpenAL Soft's null
# driver. KEL_RSS_SHOT=FILE saves a screenshot of the first run's 20 x 20
# level; KEL_RSS_SMAPS=FILE writes that level's resident memory by mapping
# (/proc/PID/smaps, the largest 8); KEL_RSS_SMAPS_DIR=DIR keeps the first
# run's whole /proc/PID/smaps of the title and of the level there
# (title.smaps, level.smaps), for bench/startup/smaps_breakdown.sh;
# KEL_RSS_SCREENS="ours_title ours_20x20" measures only the screens named.
# Needs Xvfb, xdotool and a C compiler with
# the X11 headers, xprop (and import for KEL_RSS_SHOT).
set -euo pipefail
game="$(realpath "${1:?usage: measure_rss.sh GAME_BINARY [RUNS]}")"
runs="${2:-3}"
peer=/usr/games/sgt-pattern
rest=3

if [ ! -x "$peer" ]; then
  apt-get install -y sgt-puzzles >/dev/null
fi
for tool in Xvfb xdotool xprop cc; do
  command -v "$tool" >/dev/null || { echo "measure_rss.sh needs $tool" >&2; exit 1; }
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
bench_display

fail() {
  echo "measure_rss.sh: $*" >&2
  echo "--- event log ---" >&2
  cat "$KELVANE_EVENT_LOG" >&2 2>/dev/null || true
  echo "--- game output ---" >&2
  tail -n 20 "$work/game.out" >&2 2>/dev/null || true
  exit 1
}
# "rss own" in KiB.
memory_kib() { "$work/first_frame" -m "$1" | cut -d' ' -f1-2; }
stop_game() {
  kill -TERM "$game_pid" 2>/dev/null || true
  while [ -e "/proc/$game_pid" ]; do sleep 0.05; done
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

# --- the 20 x 20 level ---------------------------------------------------------
# The first level of a regular pack whose board is 20 x 20: packs are listed
# in the order of their folders, levels are "packNN/levelMM.xml".
pick_level "20 20"
drags="$(grep -o '<el type="[0-9]*"' "$level_file" | grep -o '[0-9]*' |
  awk -v n=20 '{ t[NR - 1] = $1 }
    function run(row, type, button,   c, from) {
      for (c = 0; c < n && t[row * n + c] != type; ++c) {}
      if (c == n) return
      for (from = c; c < n && t[row * n + c] == type; ++c) {}
      print button, row, from, c - 1
    }
    END { run(0, 101, 3); for (r = 0; r < 4; ++r) run(r, 100, 1) }')"

# Starts our game with the profile folder $1 and waits for its title: keys
# skip the splashes, then the loading screen's fade closes.
start_ours() {
  export XDG_DATA_HOME="$1"
  export KELVANE_EVENT_LOG="$work/events.log"
  rm -f "$KELVANE_EVENT_LOG"
  consumed=0
  (cd "$(dirname "$game")" && exec "$game") >"$work/game.out" 2>&1 &
  game_pid=$!
  find_game_window
  local end=$((SECONDS + 60))
  until seen_event "open.Title"; do
    [ "$SECONDS" -le "$end" ] || fail "no title within 60 s"
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its title"
    xdotool key --window "$wid" space 2>/dev/null || true
    sleep 0.2
  done
  wait_event "open.Title"
}

# Sets `rss` (KiB) of our game on its title.
ours_title() {
  start_ours "$work/home-title-$RANDOM"
  sleep "$rest"
  rss="$(memory_kib "$game_pid")"
  if [ "$1" = 1 ] && [ -n "${KEL_RSS_SMAPS_DIR:-}" ]; then cp "/proc/$game_pid/smaps" "$KEL_RSS_SMAPS_DIR/title.smaps"; fi
  stop_game
}

# Sets `rss` (KiB) of our game on the running 20 x 20 level, having played
# a few drags on it; the first run also leaves a screenshot and the breakdown
# by mapping when asked for.
ours_level() {
  local home="$work/home-level-$RANDOM" button row from to
  write_profile "$home" 1
  start_ours "$home"
  walk_to_level
  settle
  while read -r button row from to; do
    drag "$from" "$row" "$to" "$row" "$button"
  done <<<"$drags"
  sleep "$rest"
  seen_event "open.Confirm_Restart_Finish" && fail "the 20 x 20 level was lost"
  seen_event "open.GP_Menu" && fail "the 20 x 20 level paused"
  rss="$(memory_kib "$game_pid")"
  if [ "$1" = 1 ] && [ -n "${KEL_RSS_SHOT:-}" ]; then import -window root "$KEL_RSS_SHOT"; fi
  if [ "$1" = 1 ] && [ -n "${KEL_RSS_SMAPS:-}" ]; then
    awk '/^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : "[anonymous]" }
         /^Rss:/ { kib[name] += $2 }
         END { for (n in kib) printf "%8.1f MiB  %s\n", kib[n] / 1024, n }' "/proc/$game_pid/smaps" |
      sort -rn | head -n 8 >"$KEL_RSS_SMAPS"
  fi
  if [ "$1" = 1 ] && [ -n "${KEL_RSS_SMAPS_DIR:-}" ]; then cp "/proc/$game_pid/smaps" "$KEL_RSS_SMAPS_DIR/level.smaps"; fi
  stop_game
}

# Sets `rss` (KiB) of the peer with arguments $2..., once it drew its
# puzzle; $1 "cold" removes the cached visuals first.
peer_run() {
  local map frame
  if [ "$1" = cold ]; then xprop -root -remove GDK_VISUALS 2>/dev/null || true; fi
  shift
  export XDG_DATA_HOME="$work/home-peer-$RANDOM"
  mkdir -p "$XDG_DATA_HOME"
  local rest_of_line
  read -r map frame rest_of_line < <("$work/first_frame" -s 0 "$peer" "$@" 2>"$work/peer.log" || true)
  game_pid="${rest_of_line##* }"
  [ "$frame" != "-1" ] || { echo "peer: nothing drawn" >&2; exit 1; }
  : "$map"
  sleep "$rest"
  rss="$(memory_kib "$game_pid")"
  stop_game
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
mib() { echo "$1 / 1024" | bc -l; }

echo "20 x 20 level: $pack_name.$level_base (pack $pack_index, level $level_number); load $(cut -d' ' -f1-3 /proc/loadavg)"
printf "%-4s %-18s %8s %8s\n" run screen rss_MiB own_MiB
: >"$work/results"
screens="${KEL_RSS_SCREENS:-ours_title ours_20x20 peer_default_cold peer_default_warm peer_20x20_cold peer_20x20_warm}"
for r in $(seq "$runs"); do
  for screen in $screens; do
    case "$screen" in
      ours_title) ours_title "$r" ;;
      ours_20x20) ours_level "$r" ;;
      peer_default_*) peer_run "${screen##*_}" ;;
      peer_20x20_*) peer_run "${screen##*_}" 20x20 ;;
    esac
    echo "$screen $rss" >>"$work/results"
    read -r r_kib o_kib <<<"$rss"
    printf "%-4s %-18s %8.1f %8.1f  (load %s)\n" "$r" "$screen" "$(mib "$r_kib")" "$(mib "$o_kib")" "$(cut -d' ' -f1-3 /proc/loadavg)"
  done
done
echo "medians:"
for screen in $screens; do
  printf "%-23s %8.1f %8.1f\n" "$screen" "$(mib "$(awk -v s="$screen" '$1 == s {print $2}' "$work/results" | median)")" \
    "$(mib "$(awk -v s="$screen" '$1 == s {print $3}' "$work/results" | median)")"
done
