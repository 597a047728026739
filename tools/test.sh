#!/usr/bin/env bash
# Installs what is missing, builds the game and its tests, and runs every test:
# the debug build (engine, game, JVM and asset tests) and the engine tests under ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

cmake --preset debug -DVELLOMAR_BENCH=OFF >/dev/null
cmake --build build/debug -j"$jobs"

cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DVELLOMAR_SANITIZE=ON -DVELLOMAR_ENGINE_ONLY=ON \
      -DVELLOMAR_BENCH=OFF >/dev/null
cmake --build build/asan -j"$jobs"

status=0
(cd build/debug && ctest --output-on-failure -j"$jobs") || status=1
# Leaks inside the system's GL driver are not ours to fix.
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd build/asan && ctest --output-on-failure -j"$jobs") || status=1
exit $status
