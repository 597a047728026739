# Sourced by the window tests. under_xvfb CMD...: runs CMD under a virtual X server and returns
# CMD's own exit status. xvfb-run's own clean-up of its folder fails now and then on a loaded
# machine, and its status would then hide the game's.
under_xvfb() {
  local status code
  status=$(mktemp)
  xvfb-run -a -s "-screen 0 1024x768x24" sh -c '"$@"; echo $? >"$0"' "$status" "$@"
  code=$(cat "$status" 2>/dev/null)
  rm -f "$status"
  return "${code:-125}"
}
