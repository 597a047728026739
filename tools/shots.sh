#!/usr/bin/env bash
# One screenshot per built scene with the headless runner, then the contact sheet of all pictures
# and screenshots. Usage: tools/shots.sh [build dir] (default build/debug).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
shots="$build/shots"
mkdir -p "$shots"
cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)" --target vellomar assets
for scene in MainScene LoadScene SelectionScene WashScene VeternaityScene GermMiniGameScene \
    BoilingScene SeprationScene FillingScene PackingScene MilkFillingScene MilkPackingScene; do
  for t in 0.5 4; do
    printf 'wait %s\nshot %s/%s-%ss.png\n' "$t" "$PWD/$shots" "$scene" "$t" > "$shots/script.txt"
    "$build/app/vellomar" --headless --start "$scene" --cow 2 --script "$shots/script.txt" 2>/dev/null
  done
done
rm -f "$shots/script.txt"
python3 tools/contact_sheet.py "$build/assets" "$build/contact-sheet.png" --shots "$shots"
echo "screenshots in $shots, contact sheet $build/contact-sheet.png"
