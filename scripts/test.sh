#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs each fuzz target briefly on its corpus, then every test headless.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"

jobs="$(nproc)"
build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DKEL_SANITIZE=ON -DKEL_TESTS=ON -DKEL_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
export SDL_VIDEODRIVER=offscreen
export ALSOFT_DRIVERS=null

"$root/scripts/fuzz.sh" smoke

ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
