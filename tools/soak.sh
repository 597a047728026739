#!/usr/bin/env bash
# The long runs, outside the test command: random play holding every registered scene for an hour of
# game time (each scene's time printed; short of it fails) and a long run through the chain from the
# title, all in the sanitizer build; every bad file on every scene; each fuzzer for ten minutes. Zero
# crashes, leaks and undefined behaviour, or it fails. SOAK_EVENTS (default 20000: a scene's own
# share of them is an hour or more), SOAK_SECONDS (3600), SOAK_CHAIN_EVENTS, FUZZ_SECONDS change it.
set -uo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DVELLOMAR_SANITIZE=ON -DVELLOMAR_ENGINE_ONLY=OFF \
      -DVELLOMAR_BENCH=OFF >/dev/null && cmake --build build/asan -j"$jobs" || exit 1
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=Debug -DVELLOMAR_SANITIZE=ON -DVELLOMAR_FUZZ=ON \
      >/dev/null && cmake --build build/fuzz -j"$jobs" || exit 1

# The sanitizer's tracking of the thread-local blocks of libraries loaded at run time (the GL
# driver's) now and then records a bogus range, and the leak check at exit crashes scanning it; those
# blocks are allocated on the heap, so the check still sees what they point to.
export ASAN_OPTIONS="intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
bin=$PWD/build/asan/app/vellomar
assets=$PWD/build/asan/assets
work=$PWD/build/asan/soak
rm -rf "$work"; mkdir -p "$work"
status=0

MONKEY_EVENTS=${SOAK_EVENTS:-20000} MONKEY_HOLD_SECONDS=${SOAK_SECONDS:-3600} MONKEY_WORKERS=$(( jobs > 4 ? 4 : jobs )) \
  python3 tests/game/monkey_test.py --bin "$bin" --assets "$assets" --work "$work/monkey" || status=1

chain=${SOAK_CHAIN_EVENTS:-40000}
echo "the chain from the title: $chain events"
"$bin" --headless --assets "$assets" --writable "$work" --size 240x160 --monkey 1 --events "$chain" \
  --trace "$work/chain.jsonl" 2>"$work/chain.err" || { echo "FAIL chain:"; tail -30 "$work/chain.err"; status=1; }

BAD_FILES_ALL=1 python3 tests/game/bad_files_test.py --bin "$bin" --assets "$assets" --work "$work/bad" || status=1

bash tools/fuzz.sh "${FUZZ_SECONDS:-600}" || status=1
[ $status -eq 0 ] && echo "soak: all held" || echo "soak: FAILED"
exit $status
