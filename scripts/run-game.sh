#!/usr/bin/env bash
# Builds the game and its data set (release) and runs it from its own folder.
# Extra arguments are passed to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKEL_TESTS=OFF -DKEL_SANITIZE=OFF >/dev/null
cmake --build "$build" --target kelvane kel_content

cd "$build/game"
exec ./kelvane "$@"
