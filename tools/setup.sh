#!/usr/bin/env bash
# Installs the Debian packages the native game needs to build and play; with "tests", also what its
# native tests add (a JDK for the JVM test, clang for the fuzzers). The browser's part is
# tools/web_setup.sh. Does nothing when all are there, so it works offline then.
#   bash tools/setup.sh [tests]
set -euo pipefail
pkgs=(g++ cmake make pkg-config python3 git
      libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
      libstb-dev libpugixml-dev libgtest-dev libgmock-dev libbenchmark-dev
      librsvg2-bin lame xvfb xauth)
for part in "$@"; do
  case "$part" in
    tests) pkgs+=(default-jdk-headless clang libclang-rt-14-dev libxtst-dev) ;;
    *) echo "setup.sh: unknown part '$part' (only: tests)" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup.sh: missing ${missing[*]}; install them as root (no sudo here)" >&2; exit 1; }
  sudo="sudo"
fi
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
