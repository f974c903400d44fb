#!/usr/bin/env bash
# Builds the libFuzzer targets with clang.
#   fuzz.sh smoke            run every target briefly on its corpus (part of the test command)
#   fuzz.sh run NAME SECONDS run one target for a while, growing its corpus
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mode="${1:-smoke}"

build="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKEL_FUZZ=ON -DKEL_TESTS=OFF -DKEL_SDL=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

targets=()
for f in "$build"/fuzz/fuzz_*; do
  [ -x "$f" ] && targets+=("$f")
done

case "$mode" in
  smoke)
    passed=0
    for t in "${targets[@]}"; do
      name="$(basename "$t")"; name="${name#fuzz_}"
      corpus="$root/fuzz/corpus/$name"
      mkdir -p "$corpus"
      work="$(mktemp -d)"
      "$t" -max_total_time=15 -timeout=10 -rss_limit_mb=2048 "$work" "$corpus" >"$work.log" 2>&1 \
        || { cat "$work.log"; echo "fuzz target $name failed"; exit 1; }
      rm -rf "$work" "$work.log"
      passed=$((passed + 1))
    done
    echo "fuzz: $passed passed, 0 failed"
    ;;
  run)
    name="$2"; seconds="$3"
    corpus="$root/fuzz/corpus/$name"
    mkdir -p "$corpus"
    "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "$corpus"
    ;;
  *) echo "usage: fuzz.sh smoke | run NAME SECONDS"; exit 2 ;;
esac
