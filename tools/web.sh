#!/usr/bin/env bash
# Builds the game for the browser and serves it on this machine: prints the local address to open
# (PORT=N picks the port; a free one otherwise; --host 0.0.0.0 and other options go to
# tools/web_serve.py). Works offline once the set-up has run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh && bash tools/web_setup.sh
bash tools/web_build.sh
exec python3 tools/web_serve.py build/web/site --port "${PORT:-0}" "$@"
