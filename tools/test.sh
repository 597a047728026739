#!/usr/bin/env bash
# Installs what is missing, builds the game and its tests, and runs every test: the debug build
# (engine, game, JVM and asset tests, on glibc's checking allocator); the whole game under ASan and
# UBSan (engine and game tests, a short monkey and bad files on every registered scene); the engine's
# tests and the scene changes under ThreadSanitizer; the web build with its browser tests in headless
# Chromium; and a short run of each libFuzzer target. Its native trees make compiler warnings errors.
# Ends with a summary: each tree's passed and failed counts, the failed tests' names, and the sum.
# Each tree's build output is in build/<tree>/build.log, its tests' in build/<tree>/test-output.log.
set -uo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh tests || exit 1
jobs=$(nproc 2>/dev/null || echo 2)
fuzz_seconds=${FUZZ_SECONDS:-20}

declare -A broken  # tree -> why its tests did not run
# Without the browser's part (npm's registry out of reach, say) the native trees still run.
bash tools/web_setup.sh || broken[web]="its set-up failed: tools/web_setup.sh said why, above the builds"
build() {  # build TREE CMAKE-CONFIGURE-ARGS...
  local tree=$1; shift
  [ -z "${broken[$tree]:-}" ] || return 0
  mkdir -p "build/$tree"
  echo "building the $tree tree (build/$tree/build.log)"
  if ! { cmake --preset "$tree" "$@" && cmake --build "build/$tree" -j"$jobs"; } >"build/$tree/build.log" 2>&1; then
    tail -n 60 "build/$tree/build.log"
    echo "FAIL: the $tree tree does not build (build/$tree/build.log)"
    broken[$tree]="did not build: build/$tree/build.log"
  fi
}
build debug -DVELLOMAR_BENCH=OFF -DVELLOMAR_WERROR=ON
build asan -DVELLOMAR_WERROR=ON
build fuzz -DVELLOMAR_WERROR=ON
build tsan -DVELLOMAR_WERROR=ON
# The web build (emscripten); its site serves the debug tree's assets.
NODE_PATH=/usr/share/nodejs build web -DVELLOMAR_WERROR=ON

summary=()
tests() {  # tests TREE CTEST-ARGS...
  local tree=$1; shift
  if [ -n "${broken[$tree]:-}" ]; then summary+=("$tree=!${broken[$tree]}"); return; fi
  local results="$PWD/build/$tree/test-results.xml"
  rm -f "$results"
  echo "== testing the $tree tree"
  (cd "build/$tree" && ctest --output-on-failure -j"$jobs" --output-junit "$results" "$@") 2>&1 |
    tee "build/$tree/test-output.log"
  summary+=("$tree=$results")
}
tests debug
tests web  # the browser tests
# The sanitizers' settings are the tree's own (cmake/Sanitizers.cmake), in every test's environment.
# The whole chain runs here too, so a leak across scenes shows as a leak; the debug build plays the
# look-ahead runs that aim the germ taps: they go the same way, only faster.
export VELLOMAR_PLAN_BIN="$PWD/build/debug/app/vellomar"
tests asan
# Briefly under the race detector: the engine's and the platform's tests and the scene changes,
# where the decoding threads work (tools/soak.sh runs every test there).
tests tsan -L 'engine|platform|threads'
if [ -n "${broken[fuzz]:-}" ]; then
  summary+=("fuzz=!${broken[fuzz]}")
else
  echo "== fuzzing, $fuzz_seconds s a target"
  bash tools/fuzz.sh "$fuzz_seconds"
  summary+=("fuzz=build/fuzz/results.txt")
fi
python3 tools/test_summary.py "${summary[@]}"
