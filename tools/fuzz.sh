#!/usr/bin/env bash
# Runs each libFuzzer target (built in build/fuzz by tools/test.sh) for SECONDS (default 20), all at
# once, from its seed corpus in tests/fuzz/corpus. What a run finds lands in build/fuzz/findings.
# FUZZ_TARGETS names fewer of them. Each target's result is a line of build/fuzz/results.txt.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
targets=(${FUZZ_TARGETS:-plist picture script mesh manifest options wav})
# With the sanitizer settings the fuzz tree's tests would run with (cmake/Sanitizers.cmake).
. build/fuzz/test-env.sh
mkdir -p build/fuzz/findings
pids=()
for t in "${targets[@]}"; do
  work=build/fuzz/corpus-work/$t
  mkdir -p "$work"
  build/fuzz/tests/fuzz/fuzz_$t -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix=build/fuzz/findings/$t- "$work" tests/fuzz/corpus/$t >build/fuzz/$t.log 2>&1 &
  pids+=($!)
done
status=0
i=0
: >build/fuzz/results.txt
for t in "${targets[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz $t: $(grep -E '^Done' build/fuzz/$t.log)"
    echo "ok fuzz_$t" >>build/fuzz/results.txt
  else
    echo "FAIL fuzz $t:"; tail -40 build/fuzz/$t.log; status=1
    echo "FAIL fuzz_$t" >>build/fuzz/results.txt
  fi
  i=$((i + 1))
done
exit $status
