#!/usr/bin/env bash
# Builds the library and runs the example program in a temporary working folder.
set -euo pipefail
cd "$(dirname "$0")/.."

"$(pwd)/scripts/install-deps.sh"

build=build/example
cmake -S . -B "$build" -DCVN_BUILD_TESTS=OFF
cmake --build "$build" -j "$(nproc)" --target cvn_example

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
example="$(pwd)/$build/examples/cvn_example"
(cd "$work" && "$example")
echo "== files the example left in its working folder"
(cd "$work" && find . -type f | sort)
echo "== the last lines of the process log (GBK, shown as UTF-8)"
iconv -f GBK -t UTF-8 -c "$work"/log/*.log | tail -n 6
echo "== the own log (GBK, shown as UTF-8)"
iconv -f GBK -t UTF-8 -c "$work"/DB_Log/*.log
