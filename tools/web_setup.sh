#!/usr/bin/env bash
# What the web build and its browser tests need beyond the native set-up: emscripten and chromium
# from Debian, Node.js with npm (a machine's own node and npm are kept: Debian's npm conflicts with
# them), playwright-core from npm into tests/web (no browser download), and pugixml's source from
# Debian's source package through a source list of our own. Does nothing when all are there.
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# brotli: the site's brotli twins (gzip ones need nothing).
pkgs=(emscripten chromium brotli)
command -v node >/dev/null && command -v npm >/dev/null || pkgs+=(nodejs npm)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f tests/web/node_modules/playwright-core/package.json ]; then
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi

# pugixml.cpp of the same version as the installed headers.
src=build/web-deps/pugixml
if [ ! -f "$src/src/pugixml.cpp" ]; then
  work=build/web-deps/apt
  rm -rf "$work" "$src"
  mkdir -p "$work/lists/partial" "$src"
  apt_opts=(-o "Dir::Etc::SourceList=$PWD/tools/web/debian-sources.list" -o Dir::Etc::SourceParts=/dev/null
            -o "Dir::State::Lists=$PWD/$work/lists" -o Dir::Cache="$PWD/$work/cache" -o Debug::NoLocking=1
            -o APT::Sandbox::User="$(id -un)")
  apt-get "${apt_opts[@]}" -qq update
  (cd "$work" && apt-get "${apt_opts[@]}" -qq source --download-only pugixml >/dev/null)
  tar -xzf "$work"/pugixml_*.orig.tar.gz -C "$src" --strip-components=1
  rm -rf "$work"
fi
