#!/usr/bin/env bash
# Starts the build tree's game from folders other than its own. Started from
# an empty folder, it finds its data set beside its executable: its title
# screen opens in a private Xvfb display, it ends with status 0 on SIGTERM
# and writes nothing into the folder it was started from. A copy of the game
# with no data set beside it, started from an empty folder, refuses with
# status 1 and one English line on stderr naming both folders it looked in,
# and creates nothing. Every wait polls the event log with a time limit.
#
# Usage: start_elsewhere.sh <kelvane binary>
# Exit status 77 (skipped) when Xvfb is missing (after the refusal's check).
set -uo pipefail
game="$(realpath "$1")"
tmp="$(mktemp -d)"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  for f in "$tmp"/*.log; do [ -f "$f" ] && { echo "--- $f" >&2; tail -n 30 "$f" >&2; }; done
  exit 1
}
asan_options="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# A copy without its data set: one line, in English, naming where it looked.
mkdir -p "$tmp/lonely" "$tmp/start1" "$tmp/xdg1"
cp "$game" "$tmp/lonely/kelvane"
(cd "$tmp/start1" && exec env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$tmp/xdg1" ALSOFT_DRIVERS=null \
   ASAN_OPTIONS="$asan_options" "$tmp/lonely/kelvane") >"$tmp/refusal.out" 2>"$tmp/refusal.log"
rc=$?
[ "$rc" -eq 1 ] || fail "the game without a data set exited with $rc, expected 1"
[ "$(wc -l <"$tmp/refusal.log")" -eq 1 ] || fail "the refusal is not one line on stderr"
LC_ALL=C grep -q '[^ -~]' "$tmp/refusal.log" && fail "the refusal is not plain English: $(cat "$tmp/refusal.log")"
grep -qF "\"$tmp/lonely\"" "$tmp/refusal.log" || fail "the refusal does not name the game's folder"
grep -qF "\"$tmp/start1\"" "$tmp/refusal.log" || fail "the refusal does not name the current directory"
grep -qF "Resources/game.xml" "$tmp/refusal.log" || fail "the refusal does not say what it looked for"
[ -z "$(ls -A "$tmp/start1")" ] || fail "the refusing game wrote into its starting directory"
[ ! -e "$tmp/lonely/Resources" ] || fail "the refusing game created Resources/ beside itself"
echo "refused: $(cat "$tmp/refusal.log")"

if ! command -v Xvfb >/dev/null; then
  echo "SKIPPED: Xvfb is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi
# shellcheck source=tests/e2e/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
start_xvfb "$tmp" || fail "Xvfb did not start"
display="$DISPLAY"

# The build tree's game from an empty folder.
mkdir -p "$tmp/start2" "$tmp/xdg2"
events="$tmp/events.txt"
(cd "$tmp/start2" && exec env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY="$display" XDG_DATA_HOME="$tmp/xdg2" \
   KELVANE_EVENT_LOG="$events" ALSOFT_DRIVERS=null ASAN_OPTIONS="$asan_options" "$game") >"$tmp/game.log" 2>&1 &
game_pid=$!
end=$((SECONDS + 90))
until grep -qx "open.Title" "$events" 2>/dev/null; do
  kill -0 "$game_pid" 2>/dev/null || { wait "$game_pid"; fail "the game ended with $? before its title screen"; }
  [ "$SECONDS" -le "$end" ] || fail "no title screen within 90 s"
  sleep 0.1
done
kill -TERM "$game_pid"
end=$((SECONDS + 30))
while kill -0 "$game_pid" 2>/dev/null && [ "$SECONDS" -le "$end" ]; do sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end on SIGTERM"
wait "$game_pid"; rc=$?; game_pid=""
[ "$rc" -eq 0 ] || fail "the game exited with $rc"
[ -z "$(ls -A "$tmp/start2")" ] || fail "the game wrote into its starting directory: $(ls -A "$tmp/start2")"
[ -f "$tmp/xdg2/Kelvane/Picture Logic/game.xml" ] || fail "the game saved no settings in the per-user folder"
echo "started from $tmp/start2: title screen shown, status 0"
