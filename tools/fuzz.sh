#!/usr/bin/env bash
# Runs each libFuzzer target (built in build/fuzz by tools/test.sh) for SECONDS (default 20), all at
# once, from its seed corpus in tests/fuzz/corpus. What a run finds lands in build/fuzz/findings.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
# The sanitizer's tracking of the thread-local blocks of libraries loaded at run time (the GL
# driver's) now and then records a bogus range, and the leak check at exit crashes scanning it; those
# blocks are allocated on the heap, so the check still sees what they point to.
export ASAN_OPTIONS="intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p build/fuzz/findings
pids=()
for t in plist picture script; do
  work=build/fuzz/corpus-work/$t
  mkdir -p "$work"
  build/fuzz/tests/fuzz/fuzz_$t -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix=build/fuzz/findings/$t- "$work" tests/fuzz/corpus/$t >build/fuzz/$t.log 2>&1 &
  pids+=($!)
done
status=0
i=0
for t in plist picture script; do
  if wait "${pids[$i]}"; then
    echo "fuzz $t: $(grep -E '^Done' build/fuzz/$t.log)"
  else
    echo "FAIL fuzz $t:"; tail -40 build/fuzz/$t.log; status=1
  fi
  i=$((i + 1))
done
exit $status
