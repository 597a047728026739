#!/usr/bin/env bash
# Installs what is missing, builds the game and its tests, and runs every test: the debug build
# (engine, game, JVM and asset tests, on glibc's checking allocator); the whole game under ASan and
# UBSan (engine and game tests, a short monkey and bad files on every registered scene); the engine's
# tests and the scene changes under ThreadSanitizer; the web build with its browser tests in headless
# Chromium; and a short run of each libFuzzer target. Its native trees make compiler warnings errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
fuzz_seconds=${FUZZ_SECONDS:-20}

cmake --preset debug -DVELLOMAR_BENCH=OFF -DVELLOMAR_WERROR=ON >/dev/null
cmake --build build/debug -j"$jobs"

cmake --preset asan -DVELLOMAR_WERROR=ON >/dev/null
cmake --build build/asan -j"$jobs"

cmake --preset fuzz -DVELLOMAR_WERROR=ON >/dev/null
cmake --build build/fuzz -j"$jobs"

cmake --preset tsan -DVELLOMAR_WERROR=ON >/dev/null
cmake --build build/tsan -j"$jobs"

# --- the web build (emscripten) and its browser tests; its site serves the debug tree's assets ---
NODE_PATH=/usr/share/nodejs cmake --preset web -DVELLOMAR_WERROR=ON >/dev/null
NODE_PATH=/usr/share/nodejs cmake --build build/web -j"$jobs"
# --- end of the web build ---

status=0
(cd build/debug && ctest --output-on-failure -j"$jobs") || status=1
(cd build/web && ctest --output-on-failure -j"$jobs") || status=1  # the web build's browser tests
# The sanitizers' settings are the tree's own (cmake/Sanitizers.cmake), in every test's environment.
# The whole chain runs here too, so a leak across scenes shows as a leak; the debug build plays the
# look-ahead runs that aim the germ taps: they go the same way, only faster.
export VELLOMAR_PLAN_BIN="$PWD/build/debug/app/vellomar"
(cd build/asan && ctest --output-on-failure -j"$jobs") || status=1
# Briefly under the race detector: the engine's and the platform's tests and the scene changes,
# where the decoding threads work (tools/soak.sh runs every test there).
(cd build/tsan && ctest --output-on-failure -j"$jobs" -L 'engine|platform|threads') || status=1
bash tools/fuzz.sh "$fuzz_seconds" || status=1
exit $status
