#!/usr/bin/env bash
# The window backend on a real Wayland compositor (weston, its X11 backend in
# a private Xvfb display; weston's seat follows the X pointer): with the
# system pointer hidden, as while the game draws its own, a full-screen switch
# on and off must never lock the pointer to the window. Runs the platform
# test binary's Wayland test while the X pointer wanders over weston's
# output until the test has ended (it waits for the pointer itself).
#
# Usage: wayland_pointer.sh <test_platformsdl binary>
# Exit status 77 (skipped) when Xvfb, xdotool or weston is missing.
set -euo pipefail
tests="$(realpath "$1")"
# shellcheck source=tests/e2e/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
e2e_begin Xvfb xdotool weston
start_xvfb "$work" || fail "Xvfb did not start"

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
weston --backend=x11-backend.so --use-pixman --width=800 --height=600 --socket=kelvane-test \
  --idle-time=0 >"$work/weston.out" 2>&1 &
weston_pid=$!
on_fail() { tail -n 20 "$work/weston.out" >&2 || true; }
trap 'kill -TERM "$weston_pid" 2>/dev/null || true; e2e_cleanup' EXIT
end=$((SECONDS + 60))
until [ -S "$XDG_RUNTIME_DIR/kelvane-test" ]; do
  kill -0 "$weston_pid" 2>/dev/null || fail "weston ended at its start"
  [ "$SECONDS" -le "$end" ] || fail "weston did not start within 60 s"
  sleep 0.1
done

KEL_WAYLAND_POINTER_TEST=1 WAYLAND_DISPLAY=kelvane-test ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$tests" --gtest_filter='SdlWaylandPointer.*' >"$work/game.out" 2>&1 &
game_pid=$!
# The pointer wanders over weston's output (at the screen's top left) until
# the test has ended.
while kill -0 "$game_pid" 2>/dev/null; do
  for spot in "200 150" "400 300" "600 450" "300 400"; do
    # shellcheck disable=SC2086
    xdotool mousemove $spot 2>/dev/null || true
    sleep 0.1
  done
done
wait "$game_pid" && rc=0 || rc=$?
game_pid=""
grep -q "\[  PASSED  \] 1 test" "$work/game.out" || fail "the Wayland pointer test did not pass (status $rc)"
echo "full screen on and off under weston: the hidden pointer was never locked"
