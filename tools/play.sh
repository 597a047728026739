#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window.
# Without a display it installs what is missing (the virtual X server among it), then stops (exit 1)
# before building and says what to do instead.
set -euo pipefail
cd "$(dirname "$0")/.."
headless=0
for a in "$@"; do [ "$a" = --headless ] && headless=1; done
bash tools/setup.sh
if [ "$headless" = 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'EOF'
play.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so there is nowhere to open the
game's window. Either run it under a virtual X server (installed now):
    xvfb-run -a bash tools/play.sh
or play a script with the headless runner (see README.md, "The headless runner"):
    bash tools/play.sh --headless --script play.txt --trace trace.jsonl
EOF
  exit 1
fi
cmake --preset release >/dev/null
cmake --build build/release -j"$(nproc 2>/dev/null || echo 2)" --target vellomar
exec build/release/app/vellomar "$@"
