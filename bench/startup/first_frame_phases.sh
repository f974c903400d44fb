#!/usr/bin/env bash
# Where the time to the game's first frame goes, phase by phase, in a real
# window on a private Xvfb display with a warm shader cache.
#   first_frame_phases.sh GAME_BINARY [RUNS=5]
# Each run starts the game under strace (files opened, with times since the
# start) and takes the moment each phase begins from the first file it opens:
#   gl      the GL driver (Mesa's DRI driver) is opened: SDL, the X
#           connection and the window are done;
#   data    the data set's "game.xml" is opened: the driver, the GL context
#           and the device's program are ready, the game's settings start;
#   splash  the splash picture is opened: settings, texts and the loading
#           screen's description are read;
#   frame   the first frame is on screen (first_frame.c, from a separate run
#           without strace, so that strace's own cost is not in it);
# and beside them, the same way, the first frame of gl_floor.c: SDL's video
# start, a window, a GL 3.3 context and one cleared frame, the floor under
# any SDL and GL program's first frame on this machine;
# then prints every run and the medians of each phase's length. strace slows
# what it watches a little: the phases before the splash are read from the
# traced runs, the last one (decode, upload, draw, present) is the untraced
# first frame less the traced splash time. Needs Xvfb, strace and a C
# compiler with the X11 headers.
set -euo pipefail
game="$(realpath "${1:?usage: first_frame_phases.sh GAME_BINARY [RUNS]}")"
runs="${2:-5}"
for tool in Xvfb strace cc sdl2-config; do
  command -v "$tool" >/dev/null || { echo "first_frame_phases.sh needs $tool" >&2; exit 1; }
done
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=bench/private_xvfb.sh
. "$here/../private_xvfb.sh"
bench_begin
cc -O2 -o "$work/first_frame" "$here/first_frame.c" -lX11
# shellcheck disable=SC2046
cc -O2 -o "$work/gl_floor" "$here/gl_floor.c" $(sdl2-config --cflags --libs) -lGL
bench_display
export MESA_SHADER_CACHE_DIR="$work/shader-cache"

stop_program() {
  [ -n "$game_pid" ] || return 0
  kill -TERM "$game_pid" 2>/dev/null || true
  for _ in $(seq 100); do [ -e "/proc/$game_pid" ] || break; sleep 0.05; done
  kill -KILL "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

# The first frame of an untraced start (ms); also warms the shader cache.
untraced_frame() {
  local line
  line="$(XDG_DATA_HOME="$work/home-$RANDOM" "$work/first_frame" -C "$(dirname "$game")" "$game" 2>/dev/null || true)"
  game_pid="$(echo "$line" | awk '{ print $7 }')"
  frame="$(echo "$line" | awk '{ print $2 }')"
  stop_program
}

# The first frame of the floor program (ms).
floor_frame() {
  local line
  line="$("$work/first_frame" "$work/gl_floor" 2>/dev/null || true)"
  game_pid="$(echo "$line" | awk '{ print $7 }')"
  floor="$(echo "$line" | awk '{ print $2 }')"
  stop_program
}

# The phase starts of a traced start: "gl data splash" in ms since the exec.
traced_phases() {
  local trace="$work/trace.$RANDOM"
  (cd "$(dirname "$game")" && XDG_DATA_HOME="$work/home-$RANDOM" \
     exec strace -f -ttt -e trace=execve,openat -o "$trace" "$game") >/dev/null 2>&1 &
  game_pid=$!
  local end=$((SECONDS + 30))
  until grep -q 'splash_studio.png' "$trace" 2>/dev/null; do
    [ "$SECONDS" -le "$end" ] || { echo "first_frame_phases.sh: no splash within 30 s" >&2; exit 1; }
    sleep 0.05
  done
  stop_program
  phases="$(awk '
    function at(line) { split(line, f, " "); return f[2] }
    /execve\(/ && start == "" { start = at($0) }
    /_dri\.so|libgallium/ && gl == "" { gl = at($0) }
    /openat\(.*game\.xml"/ && data == "" { data = at($0) }
    /splash_studio\.png/ && splash == "" { splash = at($0) }
    END { printf "%.0f %.0f %.0f", (gl - start) * 1000, (data - start) * 1000, (splash - start) * 1000 }' "$trace")"
}

untraced_frame  # the shader cache is warm from here on
floor_frame
echo "run  to_gl  gl_to_data  data_to_splash  splash_to_frame  first_frame  floor  load"
all=()
for run in $(seq "$runs"); do
  traced_phases
  untraced_frame
  floor_frame
  read -r gl data splash <<<"$phases"
  row="$gl $((data - gl)) $((splash - data)) $((frame - splash)) $frame $floor"
  all+=("$row")
  echo "$run    $row    $(cut -d' ' -f1-3 /proc/loadavg)"
done
printf '%s\n' "${all[@]}" | awk '
  { for (i = 1; i <= NF; ++i) v[i, NR] = $i; n = NR; m = NF }
  END {
    printf "median"
    for (i = 1; i <= m; ++i) {
      for (a = 1; a <= n; ++a) s[a] = v[i, a]
      for (a = 1; a <= n; ++a) for (b = a + 1; b <= n; ++b) if (s[b] < s[a]) { t = s[a]; s[a] = s[b]; s[b] = t }
      printf " %s", (n % 2) ? s[(n + 1) / 2] : (s[n / 2] + s[n / 2 + 1]) / 2
    }
    printf "\n"
  }'
