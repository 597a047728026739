#!/usr/bin/env bash
# Builds the web tree (build/web) and what its site serves: the debug tree's asset folder (its
# pictures are built by host tools). For tools/web.sh and tools/bench.sh; extra arguments go to the
# web tree's configuration. Assumes the set-up (tools/setup.sh, tools/web_setup.sh) has run.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset debug -DVELLOMAR_BENCH=OFF >/dev/null
cmake --build build/debug -j"$jobs" --target assets
NODE_PATH=/usr/share/nodejs cmake --preset web "$@" >/dev/null
NODE_PATH=/usr/share/nodejs cmake --build build/web -j"$jobs"
