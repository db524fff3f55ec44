#!/usr/bin/env bash
# Every benchmark: the start-up against a bare Qt window (CPU time and peak
# memory ratios; executed instructions when valgrind is installed) and the
# time of each calculation command. Reports only.
#
#   bench/run.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake -S . -B "$build" -DVELMORA_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j2 --target velmora bare_window commands_bench >/dev/null

bench/startup.sh "$build"
if command -v valgrind >/dev/null; then
  echo
  bench/startup_instructions.sh "$build"
fi
echo
echo "calculation commands (RunCalculationCommand on the worked examples):"
"$build/bin/commands_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.2 2>/dev/null | grep -E '_median|^Benchmark|^-'
echo
echo "synthesis over E192 (each example at ±1 %, Arg 0 lowest Uвх.ном, 1 largest margin; the two-cascade"
echo "example and random two-cascade requests at ±5 %, most refused: each should take under 20 ms):"
cmake --build "$build" -j2 --target synthesis_bench >/dev/null
"$build/bin/synthesis_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
  grep -E '_median|^Benchmark|^-'
