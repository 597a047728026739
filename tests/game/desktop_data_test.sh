#!/usr/bin/env bash
# The desktop game's writable folder is the user's data folder, made when missing: $XDG_DATA_HOME/vellomar,
# or ~/.local/share/vellomar when that is unset, empty or not an absolute path.
set -u
. "$(dirname "$0")/../platform/xvfb.sh"
bin="$1"; assets="$2"; work="$3"
rm -rf "$work"; mkdir -p "$work"
fail=0
window() {  # runs the game in a window for a moment, with the environment given first
  under_xvfb env "$@" timeout 3 "$bin" --assets "$assets" >"$work/out" 2>&1
  [ $? -eq 124 ] || { echo "FAIL: the window did not run until stopped:"; cat "$work/out"; fail=1; }
}
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi; }

window HOME="$work/home" XDG_DATA_HOME="$work/data"
check "\$XDG_DATA_HOME/vellomar is made" '[ -d "$work/data/vellomar" ] && [ ! -e "$work/home/.local" ]'
for unset in "-u XDG_DATA_HOME" "XDG_DATA_HOME=" "XDG_DATA_HOME=relative/data"; do
  rm -rf "$work/home"
  cd "$work" && window $unset HOME="$work/home"
  check "with $unset, ~/.local/share/vellomar is made" '[ -d "$work/home/.local/share/vellomar" ] && [ ! -e "$work/relative" ]'
done
exit $fail
