#!/usr/bin/env bash
# bench.sh [BUILD]: builds and runs the benchmarks, one after the other on a display of their own, and prints the table
# of ratios. Each ratio sets two times of one run against each other, so that the load of the machine mostly cancels.
# The runs' own output goes to BUILD/bench/ (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build}"
[ -f "$build/build.ninja" ] || cmake --preset default -B "$build"
cmake --build "$build" --target benchmarks

out="$build/bench"
mkdir -p "$out"
load() { cut -d' ' -f1-3 /proc/loadavg; }
loadBefore="$(load)"
for bench in stl toolpath finishing playback partfield latency; do
    echo "Running $bench" >&2
    scripts/with-display.sh "$build/bin/bench_$bench" \
        --benchmark_out="$out/$bench.json" --benchmark_out_format=json >"$out/$bench.txt" 2>&1 ||
        { echo "bench_$bench failed; see $out/$bench.txt" >&2; exit 1; }
done
python3 scripts/bench-table.py "$out" "$(nproc)" "$loadBefore" "$(load)"
