#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, and what the web build needs
# (tools/web_setup.sh); does nothing when all are there.
set -euo pipefail
pkgs=(g++ cmake make pkg-config python3 git
      libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
      libstb-dev libpugixml-dev libgtest-dev libgmock-dev libbenchmark-dev
      default-jdk-headless librsvg2-bin lame xvfb xauth
      libxtst-dev clang libclang-rt-14-dev)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  bash "$(dirname "$0")/web_setup.sh"
  exit 0
fi
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
bash "$(dirname "$0")/web_setup.sh"
