#!/usr/bin/env bash
# count_instructions.sh: instructions per stack word (and per listing) under callgrind.
# Usage: bench/count_instructions.sh [path/to/kolvex_bench]   (default: the "bench" preset's)
# Instruction counts, unlike times, repeat exactly from run to run on the same build.
set -euo pipefail
bench=${1:-build/bench/bin/kolvex_bench}
runs=200
words=996
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

count() {  # instructions inside the workload function $1, over all runs
  valgrind --tool=callgrind --callgrind-out-file="$out/$1.out" --toggle-collect="*::$1(*" \
    "$bench" --workloads "$runs" > /dev/null 2>&1
  awk '/^summary:/ { print $2 }' "$out/$1.out"
}

floor=$(count BuildFloor)
printf '%-26s %8s %10s\n' workload "per word" "vs floor"
for workload in BuildFloor BuildWithAppendData BuildWithMultiWrite BuildWithCommandStack \
  BuildWithStackAppendData BuildWithStackMultiWrite; do
  total=$(count "$workload")
  awk -v t="$total" -v f="$floor" -v n=$((runs * words)) -v w="$workload" \
    'BEGIN { printf "%-26s %8.2f %9.2fx\n", w, t / n, t / f }'
done
cxx=$(count BuildWithCommandStack)
c=$(count BuildWithStackAppendData)
awk -v x="$cxx" -v c="$c" \
  'BEGIN { printf "%-26s %8.2fx KolvexStackAppendData (goal: at most 1.15x)\n", "CommandStack::AppendData", x / c }'
print=$(count ListWithKolvexPrint)
write=$(count ListWithOneWrite)
awk -v p="$print" -v w="$write" -v r=$runs \
  'BEGIN { printf "%-26s %8.0f per listing, %.1fx one fwrite (%.0f)\n", "KolvexPrint", p / r, p / w, w / r }'
