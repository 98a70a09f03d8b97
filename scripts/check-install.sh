#!/usr/bin/env bash
# Installs the library into a temporary prefix, checks that no private header
# leaked into it, and builds and runs a program against the installed package
# (CMake package and pkg-config).
set -euo pipefail
cd "$(dirname "$0")/.."

"$(pwd)/scripts/install-deps.sh"

build=build/install
prefix=$(mktemp -d)
consumer=$(mktemp -d)
trap 'rm -rf "$prefix" "$consumer"' EXIT

cmake -S . -B "$build" -DCVN_BUILD_TESTS=OFF -DCVN_BUILD_EXAMPLES=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
cmake --build "$build" -j "$(nproc)"
cmake --install "$build" >/dev/null

if grep -rlE 'easylogging|sqlite3\.h|platform/' "$prefix/include"; then
  echo "check-install: private headers leaked into the installed headers" >&2
  exit 1
fi

cmake -S tests/install -B "$consumer/cmake" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$consumer/cmake" >/dev/null
# The library writes "reportlog.log" into the working folder when it loads,
# so the consumers run in their own temporary folder.
(cd "$consumer" && LD_LIBRARY_PATH="$prefix/lib" ./cmake/consumer)

libdir=$(dirname "$(find "$prefix" -name CVNService.pc)")
PKG_CONFIG_PATH="$libdir" g++ -std=c++17 tests/install/consumer.cpp -o "$consumer/pc-consumer" \
  $(PKG_CONFIG_PATH="$libdir" pkg-config --cflags --libs CVNService)
(cd "$consumer" && LD_LIBRARY_PATH="$prefix/lib" ./pc-consumer)
echo "check-install: passed"
