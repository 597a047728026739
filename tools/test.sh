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

# The whole chain under the sanitizers too, in a tree with the game, so a leak across scenes shows
# as a leak. Mesa's driver is loaded up front: unloaded before the leak check, what it keeps would
# show from an unknown module, which no suppression can name. The debug build plays the look-ahead
# runs that aim the germ taps: they go the same way, only faster.
cmake -S . -B build/asan-game -DCMAKE_BUILD_TYPE=Debug -DVELLOMAR_SANITIZE=ON -DVELLOMAR_BENCH=OFF >/dev/null
cmake --build build/asan-game --target vellomar -j"$jobs"
dri=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
(LD_PRELOAD="$dri" ASAN_OPTIONS=verify_asan_link_order=0 VELLOMAR_PLAN_BIN="$PWD/build/debug/app/vellomar" \
  python3 tests/game/chain_test.py --bin "$PWD/build/asan-game/app/vellomar" --assets "$PWD/build/asan-game/assets" \
  --work "$PWD/build/asan-game/chain") || status=1
exit $status
