#!/usr/bin/env bash
# Builds the side-by-side benchmarks (RelWithDebInfo, build/bench) and runs
# each with three repetitions: every benchmark reports its median, and the
# table at the end of each run gives, per operation and size, the library's
# time, SQLite's own time for the same work, and their ratio; the benchmarks
# that run each way in a child process of its own (CommitMemoryBench,
# FirstReadBench) add a table of peak resident memory.
#   scripts/bench.sh [more Google Benchmark flags, e.g. --benchmark_filter=...]
set -euo pipefail
cd "$(dirname "$0")/.."

"$(pwd)/scripts/install-deps.sh"

benches=(RowWritesBench RowWritesQuietBench CommitMemoryBench RowReadsBench FirstReadBench BlobValuesBench InstanceLifecycleBench)
build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCVN_BUILD_BENCHMARKS=ON \
  -DCVN_BUILD_TESTS=OFF -DCVN_BUILD_EXAMPLES=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${benches[@]}"
bin=$(pwd)/$build/bench

# The library writes "reportlog.log" into the working folder when it loads;
# each benchmark keeps everything else in a temporary folder of its own.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
for bench in "${benches[@]}"; do
  echo "== $bench"
  "$bin/$bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true "$@"
done
