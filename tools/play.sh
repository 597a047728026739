#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window.
# Without a display it stops at once (exit 1) and says what to do instead.
set -euo pipefail
cd "$(dirname "$0")/.."
headless=0
for a in "$@"; do [ "$a" = --headless ] && headless=1; done
if [ "$headless" = 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'EOF'
play.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so there is nowhere to open the
game's window. Either run it under a virtual X server:
    xvfb-run -a bash tools/play.sh
or play a script with the headless runner (see README.md, "The headless runner"):
    bash tools/play.sh --headless --script play.txt --trace trace.jsonl
EOF
  exit 1
fi
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build build/release -j"$(nproc 2>/dev/null || echo 2)" --target vellomar
exec build/release/app/vellomar "$@"
