#!/usr/bin/env bash
# Installs what is missing, builds the game and its tests, and runs every test: the debug build
# (engine, game, JVM and asset tests); the whole game under ASan and UBSan (engine and game tests and
# a short monkey on every registered scene); the web build with its browser tests in headless
# Chromium; and a short run of each libFuzzer target.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
fuzz_seconds=${FUZZ_SECONDS:-20}

cmake --preset debug -DVELLOMAR_BENCH=OFF >/dev/null
cmake --build build/debug -j"$jobs"

cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DVELLOMAR_SANITIZE=ON -DVELLOMAR_ENGINE_ONLY=OFF \
      -DVELLOMAR_BENCH=OFF >/dev/null
cmake --build build/asan -j"$jobs"

CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=Debug -DVELLOMAR_SANITIZE=ON -DVELLOMAR_FUZZ=ON >/dev/null
cmake --build build/fuzz -j"$jobs"

# --- the web build (emscripten) and its browser tests; its site serves the debug tree's assets ---
NODE_PATH=/usr/share/nodejs cmake --preset web >/dev/null
NODE_PATH=/usr/share/nodejs cmake --build build/web -j"$jobs"
# --- end of the web build ---

status=0
(cd build/debug && ctest --output-on-failure -j"$jobs") || status=1
(cd build/web && ctest --output-on-failure -j"$jobs") || status=1
# The sanitizer's tracking of the thread-local blocks of libraries loaded at run time (the GL
# driver's) now and then records a bogus range, and the leak check at exit crashes scanning it; those
# blocks are allocated on the heap, so the check still sees what they point to.
export ASAN_OPTIONS="intercept_tls_get_addr=0"
# Leaks inside the system's GL driver are not ours to fix; everything else is reported.
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The whole chain runs here too, so a leak across scenes shows as a leak; the debug build plays the
# look-ahead runs that aim the germ taps: they go the same way, only faster.
export VELLOMAR_PLAN_BIN="$PWD/build/debug/app/vellomar"
(cd build/asan && ctest --output-on-failure -j"$jobs") || status=1
bash tools/fuzz.sh "$fuzz_seconds" || status=1
exit $status
