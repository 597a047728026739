#!/usr/bin/env bash
# What the web build and its browser tests need beyond the native set-up: emscripten and chromium
# from Debian, Node.js with npm (Debian's when the machine has no node; a machine's own node and npm
# are kept, Debian's npm conflicts with them), playwright-core from npm into tests/web (no browser
# download), and pugixml's source from Debian's source package through a source list of our own.
# Does nothing when all are there, so it works offline then.
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
fail() { echo "web_setup.sh: $*" >&2; exit 1; }

# brotli: the site's brotli twins (gzip ones need nothing).
pkgs=(emscripten chromium brotli)
if ! command -v node >/dev/null; then
  pkgs+=(nodejs npm)
elif ! command -v npm >/dev/null; then
  # Debian's npm goes only with Debian's node.
  case "$(dpkg-query -W -f='${Version}' nodejs 2>/dev/null)" in
    *dfsg*) pkgs+=(npm) ;;
    *) fail "npm is missing beside the node at $(command -v node) ($(node --version)), which is not Debian's: install the npm that goes with that node, or remove it for Debian's nodejs and npm" ;;
  esac
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  [ -z "$sudo" ] || command -v sudo >/dev/null || fail "missing ${missing[*]}; install them as root (no sudo here)"
  echo "installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The node the locked playwright-core declares it needs, and the version locked.
lock=tests/web/package-lock.json
locked=$(node -e '
  const p = require(process.argv[1]).packages["node_modules/playwright-core"];
  console.log(p.version, (p.engines && p.engines.node) || ">=0");' "$PWD/$lock") ||
  fail "cannot read playwright-core's version from $lock"
read -r wanted needs <<<"$locked"
major=${needs#>=}
major=${major%%.*}
have=$(node -p 'process.versions.node')
[ "${have%%.*}" -ge "$major" ] ||
  fail "the browser tests' playwright-core $wanted needs Node.js $needs; $(command -v node) is $have (Debian bookworm's nodejs is 18)"
installed=$(node -p 'require(process.argv[1]).version' "$PWD/tests/web/node_modules/playwright-core/package.json" 2>/dev/null || true)
if [ "$installed" != "$wanted" ]; then
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund) ||
    fail "npm could not install playwright-core $wanted into tests/web/node_modules (it needs npm's registry once)"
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
  apt-get "${apt_opts[@]}" -qq update || true
  # apt's update goes on without the network; without its index the source cannot be found.
  compgen -G "$PWD/$work/lists/*Sources*" >/dev/null ||
    fail "cannot fetch the index of Debian's source packages ($(grep -m1 '^deb-src' tools/web/debian-sources.list)) for pugixml's source: no network? The native game does not need it."
  (cd "$work" && apt-get "${apt_opts[@]}" -qq source --download-only pugixml >/dev/null) ||
    fail "cannot download pugixml's source package"
  tar -xzf "$work"/pugixml_*.orig.tar.gz -C "$src" --strip-components=1
  rm -rf "$work"
fi
