#!/usr/bin/env bash
# The desktop platform opens a real window (under Xvfb) and keeps drawing until it is stopped.
set -u
. "$(dirname "$0")/xvfb.sh"
bin="$1"; shift
out=$(under_xvfb timeout 4 "$bin" "$@" 2>&1); code=$?
if [ $code -ne 124 ]; then
  echo "FAIL: the window closed or crashed (exit $code)"; echo "$out"; exit 1
fi
if echo "$out" | grep -q "cannot open a window\|cannot create a GLES2 context"; then
  echo "FAIL: $out"; exit 1
fi
# Without a sound card the game says it plays silent; what ALSA printed looking for one stays out.
if echo "$out" | grep -q "the game stays silent" && echo "$out" | grep -q "^ALSA lib"; then
  echo "FAIL: ALSA's lines beside the game's own silent line:"; echo "$out"; exit 1
fi
echo "ok: the window ran until stopped"
