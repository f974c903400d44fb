#!/usr/bin/env bash
# Resident memory of a process by kind of mapping, from a copy of its
# /proc/PID/smaps (measure_rss.sh keeps them with KEL_RSS_SMAPS_DIR) or a
# running process's:
#   - [heap]: the main allocator arena (brk);
#   - arena: glibc's other arenas (anonymous mappings at a 64 MiB boundary,
#     each a thread's or a group of threads' own heap);
#   - anonymous: other anonymous mappings (large allocations, driver
#     buffers, thread stacks);
#   - shared image: System V or POSIX shared memory (the X server's shared
#     images a software rasteriser presents through);
#   - driver files: Mesa's drivers and LLVM (as first_frame.c counts them);
#   - other files: the program, its other libraries, its data.
# Prints each kind in MiB, then the largest single mappings, and the own
# share (all less driver files).
#   smaps_breakdown.sh SMAPS_FILE|PID [LARGEST=12]
set -euo pipefail
src="${1:?usage: smaps_breakdown.sh SMAPS_FILE|PID [LARGEST]}"
[ -f "$src" ] || src="/proc/$src/smaps"
largest="${2:-12}"
awk -v largest="$largest" '
  function kind(range, name,   lo, d) {
    if (name == "[heap]") return "[heap]"
    if (name ~ /^\/SYSV|^\/dev\/shm|^\/memfd:/) return "shared image"
    if (name ~ /\/dri\/|libLLVM|libglapi|libGLX_mesa|libEGL_mesa|libgallium|libgbm|libdrm|libz3|libelf|libsensors|libedit/) return "driver files"
    if (name ~ /^\//) return "other files"
    if (name ~ /^\[stack/) return "stack"
    if (name ~ /^\[/) return "other " name
    # 64 MiB boundary: the low 26 bits are zero (6 hex digits, and the
    # seventh digit a multiple of 4).
    split(range, b, "-"); lo = b[1]
    d = substr(lo, length(lo) - 6, 1)
    if (substr(lo, length(lo) - 5) == "000000" && d ~ /[048c]/) return "arena"
    return "anonymous"
  }
  /^[0-9a-f]+-[0-9a-f]+ / {
    range = $1; name = (NF >= 6) ? $6 : ""; k = kind(range, name)
    label = (name == "") ? range : name
    next
  }
  /^Rss:/ {
    kib[k] += $2; total += $2
    if (k != "driver files") own += $2
    if ($2 > 0) { n++; one[n] = $2; what[n] = k ": " label }
  }
  END {
    for (k in kib) printf "%8.1f MiB  %s\n", kib[k] / 1024, k | "sort -rn"
    close("sort -rn")
    printf "%8.1f MiB  total, own share %.1f MiB\n", total / 1024, own / 1024
    print "largest mappings:"
    for (i = 1; i <= n; i++) printf "%8.1f MiB  %s\n", one[i] / 1024, what[i] | "sort -rn | head -n " largest
  }' "$src"
