#!/usr/bin/env bash
# The long runs, outside the test command: random play holding every registered scene for an hour of
# game time (each scene's time printed; short of it fails) and a long run through the chain from the
# title, all in the sanitizer build; every bad file on every scene; every test under the race
# detector; each fuzzer for ten minutes. Zero crashes, leaks, races and undefined behaviour, or it
# fails. SOAK_EVENTS (default 20000: a scene's own share of them is an hour or more), SOAK_SECONDS
# (3600), SOAK_CHAIN_EVENTS, FUZZ_SECONDS change it.
set -uo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh tests
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset asan >/dev/null && cmake --build build/asan -j"$jobs" || exit 1
cmake --preset fuzz >/dev/null && cmake --build build/fuzz -j"$jobs" || exit 1
cmake --preset tsan >/dev/null && cmake --build build/tsan -j"$jobs" || exit 1

# The runs below start the tree's programs themselves: with the settings its tests run with.
. build/asan/test-env.sh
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

echo "every test under the race detector"
ctest --preset tsan -j"$jobs" || status=1

bash tools/fuzz.sh "${FUZZ_SECONDS:-600}" || status=1
[ $status -eq 0 ] && echo "soak: all held" || echo "soak: FAILED"
exit $status
