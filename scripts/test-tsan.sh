#!/usr/bin/env bash
# Builds everything with ThreadSanitizer (build/tsan) and runs every test
# headless under it: the loader thread and the sound threads against the main
# thread. Any report fails the run. Races inside uninstrumented system
# libraries (Mesa, OpenAL Soft, libvorbis) are suppressed by tests/tsan.supp.
# Extra arguments go to ctest (e.g. -R sound).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"

jobs="${KEL_JOBS:-$(nproc)}"
build="$root/build/tsan"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKEL_TSAN=ON -DKEL_SANITIZE=OFF -DKEL_TESTS=ON -DKEL_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"

export TSAN_OPTIONS="halt_on_error=1:abort_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/tsan.supp"
export SDL_VIDEODRIVER=offscreen
export ALSOFT_DRIVERS=null

ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 1200 "$@"
