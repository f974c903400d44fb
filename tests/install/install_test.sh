#!/usr/bin/env bash
# install_test.sh BUILD_DIR
# `cmake --install` into a temporary prefix, then checks what players and
# desktops see: the launcher, the game, its data set, the desktop entry and
# the icons; the launcher's refusals when the game or its data is missing
# (in a moved copy of the tree, which must work from anywhere); and a real
# start of the installed game through its launcher in a private Xvfb display
# with a temporary per-user folder: it exits with status 0 on SIGTERM after
# saving its settings and profiles in the per-user folder named by the data
# set, and leaves the installed tree and its working directory untouched.
# Exits 77 (skipped) after the static checks when Xvfb is missing.
set -uo pipefail
build="$(cd "$1" && pwd)"
tmp="$(mktemp -d)"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  chmod -R u+w "$tmp" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 \
  || { cat "$tmp/install.log" >&2; fail "cmake --install failed"; }

# The installed layout.
[ -x "$prefix/bin/kelvane" ] || fail "no launcher bin/kelvane"
[ -x "$prefix/libexec/kelvane/kelvane" ] || fail "no game libexec/kelvane/kelvane"
for f in game.xml data/en/strings.xml data/share/windows/windows.xml; do
  [ -f "$prefix/share/kelvane/Resources/$f" ] || fail "no data file share/kelvane/Resources/$f"
done
# The licence and the notices of what the data set is derived from, beside it.
for f in LICENSE NOTICES; do
  [ -f "$prefix/share/kelvane/$f" ] || fail "no share/kelvane/$f"
done
grep -q "DejaVu" "$prefix/share/kelvane/NOTICES" || fail "NOTICES does not name the fonts' source"
desktop="$prefix/share/applications/kelvane.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
for line in "Type=Application" "Exec=kelvane" "Icon=kelvane" "Terminal=false"; do
  grep -qx "$line" "$desktop" || fail "desktop entry lacks $line"
done
grep -q "^Categories=.*Game;" "$desktop" || fail "desktop entry is not in the Game category"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop entry does not validate"
fi
# PNG width and height: big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $3*256+$4 "x" $7*256+$8}'; }
for n in 48 128 256; do
  icon="$prefix/share/icons/hicolor/${n}x${n}/apps/kelvane.png"
  [ -f "$icon" ] || fail "no ${n} px icon"
  [ "$(png_size "$icon")" = "${n}x${n}" ] || fail "icon ${icon} is $(png_size "$icon")"
done

# The launcher refuses in one line when the game or its data is missing; the
# tree is found relative to the launcher, so a moved copy is checked.
refuses() {  # refuses <tree> <expected text>
  local out rc
  out="$(cd "$tmp" && "$1/bin/kelvane" 2>&1)"; rc=$?
  [ "$rc" -eq 1 ] || fail "launcher in $1 returned $rc, expected 1 ($out)"
  case "$out" in *"$2"*) ;; *) fail "launcher said \"$out\", expected \"$2\"" ;; esac
}
cp -a "$prefix" "$tmp/nodata"
rm "$tmp/nodata/share/kelvane/Resources/game.xml"
refuses "$tmp/nodata" "the game's data is missing"
cp -a "$prefix" "$tmp/nogame"
rm "$tmp/nogame/libexec/kelvane/kelvane"
refuses "$tmp/nogame" "the game is missing"
[ ! -e "$tmp/Resources" ] || fail "a refusing launcher created Resources/"

# Nothing may be written into the installed tree at run time.
chmod -R a-w "$prefix"
snapshot() { (cd "$prefix" && find . -printf '%p %y %s %T@ %m\n' | LC_ALL=C sort); }
snapshot >"$tmp/before"

if ! command -v Xvfb >/dev/null; then
  echo "Xvfb is missing: the installed game's start is skipped"
  exit 77
fi
# A private display: Xvfb picks a free number and writes it to fd 3.
# shellcheck source=tests/e2e/xvfb.sh
. "$(dirname "$0")/../e2e/xvfb.sh"
start_xvfb "$tmp" || { cat "$tmp/xvfb.out" >&2; fail "Xvfb did not start"; }
display="$DISPLAY"

mkdir -p "$tmp/cwd" "$tmp/home" "$tmp/xdg"
# In a sanitizer build the leak check stays off for this run: on a real X
# display Mesa's GLX driver is unloaded before the check runs, so its
# blocks can no longer be matched to their library by tests/lsan.supp. The
# game's own leaks are checked by the headless tests.
asan_options="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# The game writes the windows it opens to the event log: the title screen
# opening means the start-up has finished.
events="$tmp/events.log"
(cd "$tmp/cwd" && exec env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY="$display" \
   HOME="$tmp/home" XDG_DATA_HOME="$tmp/xdg" ALSOFT_DRIVERS=null ASAN_OPTIONS="$asan_options" \
   KELVANE_EVENT_LOG="$events" "$prefix/bin/kelvane") >"$tmp/game.log" 2>&1 &
game_pid=$!
limit=$((SECONDS + ${KEL_INSTALL_TEST_SECONDS:-180}))
until grep -qx "open.Title" "$events" 2>/dev/null; do
  kill -0 "$game_pid" 2>/dev/null || { cat "$tmp/game.log" >&2; fail "the installed game ended on its own"; }
  [ "$SECONDS" -lt "$limit" ] || { cat "$tmp/game.log" >&2; fail "the installed game showed no title screen"; }
  sleep 0.1
done
kill -TERM "$game_pid"
for _ in $(seq 1 300); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game_pid" 2>/dev/null; then
  cat "$tmp/game.log" >&2
  fail "the installed game did not end on SIGTERM (an error box waiting?)"
fi
wait "$game_pid"; rc=$?; game_pid=""
[ "$rc" -eq 0 ] || { cat "$tmp/game.log" >&2; fail "the installed game exited with $rc"; }

# The per-user folder's name comes from the data set's "game.xml": the
# game found its data.
user="$tmp/xdg/Kelvane/Picture Logic"
for f in game.xml players.xml; do
  [ -f "$user/$f" ] || { cat "$tmp/game.log" >&2; ls -R "$tmp/xdg" >&2; fail "no $f in the per-user folder"; }
done
snapshot >"$tmp/after"
diff "$tmp/before" "$tmp/after" >&2 || fail "the installed tree changed at run time"
[ -z "$(ls -A "$tmp/cwd")" ] || fail "the game wrote into its starting directory: $(ls -A "$tmp/cwd")"

# Uninstall (what the `uninstall` target runs): every file of the manifest
# goes, and the game's own folders with them.
chmod -R u+w "$prefix"
here="$(cd "$(dirname "$0")" && pwd)"
cmake -DKEL_MANIFEST="$build/install_manifest.txt" -P "$here/../../cmake/KelUninstall.cmake" >"$tmp/uninstall.log" 2>&1 \
  || { cat "$tmp/uninstall.log" >&2; fail "uninstall failed"; }
left="$(find "$prefix" -type f -o -type l)"
[ -z "$left" ] || fail "uninstall left files: $left"
for d in share/kelvane libexec/kelvane; do
  [ ! -e "$prefix/$d" ] || fail "uninstall left the folder $d"
done
echo "installed into $prefix, started from it and ended with status 0; uninstalled"
