#!/usr/bin/env bash
# Installs what the native game needs (tools/setup.sh: nothing of the browser's), builds the release
# tree and starts the game in a window, or with --headless plays a script on the virtual clock.
# Without a display (and without --headless) it installs what is missing (the virtual X server among
# it), then stops (exit 1) before building and says what to do instead.
set -euo pipefail
here=$PWD
cd "$(dirname "$0")/.."
root=$PWD
game=build/release/app/vellomar
usage() {
  cat <<'EOF_USAGE'
usage: bash tools/play.sh [OPTIONS]
Installs what is missing, builds the release tree and opens the game's window (the mouse is the
finger; Escape or Backspace is the Back key). With --headless it plays a script instead, on the
virtual clock, offscreen:
    bash tools/play.sh --headless --script tools/examples/first-lap.txt --trace trace.jsonl
(the first lap, from the project's folder; its screenshots go to the current folder). The options
go to the game; the script language, the options and the trace: docs/runner.md.
EOF_USAGE
  if [ -x "$game" ]; then
    echo
    "$game" --help
  else
    echo "The game's own options: $game --help, once built."
  fi
}
headless=0
for a in "$@"; do
  case "$a" in
    --help|-h) usage; exit 0 ;;
    --headless) headless=1 ;;
  esac
done
bash tools/setup.sh
if [ "$headless" = 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'EOF_NODISPLAY'
play.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so there is nowhere to open the
game's window. Either run it under a virtual X server (installed now):
    xvfb-run -a bash tools/play.sh
or play a script with the headless runner (the first lap, a screenshot at each scene's start):
    bash tools/play.sh --headless --script tools/examples/first-lap.txt --trace trace.jsonl
EOF_NODISPLAY
  exit 1
fi
cmake --preset release >/dev/null
cmake --build build/release -j"$(nproc 2>/dev/null || echo 2)" --target vellomar
# From the folder it was started in, so that a script's and its shots' paths mean what they say there.
cd "$here"
exec "$root/$game" "$@"
