#!/usr/bin/env bash
# Builds the library and its tests and runs them with ctest.
#   scripts/test.sh              the normal build (build/test)
#   scripts/test.sh --sanitize   the address + undefined-behaviour build (build/sanitize)
set -euo pipefail
cd "$(dirname "$0")/.."

"$(pwd)/scripts/install-deps.sh"

build=build/test
flags=()
if [ "${1:-}" = "--sanitize" ]; then
  build=build/sanitize
  flags+=(-DCVN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi

jobs=$(nproc)
cmake -S . -B "$build" -DCVN_WERROR=ON -DCVN_BUILD_BENCHMARKS=ON "${flags[@]}"
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
