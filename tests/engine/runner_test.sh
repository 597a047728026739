#!/usr/bin/env bash
# Runner scripts good and bad against the engine demo: exit codes, trace events, screenshots.
set -u
demo="$1"; work="$2"
rm -rf "$work"; mkdir -p "$work"
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; else echo "ok: $1"; fi; }
run() { "$demo" --headless --assets "$work" "$@" 2>"$work/stderr"; }

cat >"$work/good.txt" <<'S'
# a comment line
wait 0.5
tap 480 320      # touch down, a frame, up
drag 100 100 200 150 4
back
shot shot one.png
dump
expect scene DemoA
tap 900 580
frames 40
expect scene DemoB
S
(cd "$work" && run --script good.txt --trace trace.jsonl); code=$?
check "good script exits 0" '[ $code -eq 0 ]'
check "touches arrive in canvas points" 'grep -q "\"text\":\"began 480.0 320.0\"" "$work/trace.jsonl"'
check "drag moves along the line" 'grep -q "\"text\":\"moved 200.0 150.0\"" "$work/trace.jsonl"'
check "back key reaches the layer" 'grep -q "\"text\":\"back\"" "$work/trace.jsonl"'
check "the button took its touch from the layer" '! grep -q "began 900.0 580.0" "$work/trace.jsonl" && grep -q "next pressed" "$work/trace.jsonl"'
check "scene and entered events" 'grep -q "\"ev\":\"scene\",\"name\":\"DemoB\"" "$work/trace.jsonl" && grep -q "\"ev\":\"entered\",\"name\":\"DemoB\"" "$work/trace.jsonl"'
check "tree dump" 'grep -q "\"ev\":\"tree\",\"nodes\":\[{\"kind\":\"layer\"" "$work/trace.jsonl"'
check "frames and time stamped" 'grep -q "\"frame\":30,\"t\":0.5}" "$work/trace.jsonl"'
check "missing picture logged with its path" 'grep -q "missing picture .demo/next.png." "$work/trace.jsonl"'
check "screenshot written" '[ -s "$work/shot one.png" ]'

# Other frame sizes: the canvas is stretched, so the same canvas point arrives.
(cd "$work" && run --script good.txt --trace trace2.jsonl --size 1280x1024); code=$?
check "portrait-ish frame exits 0" '[ $code -eq 0 ]'
check "touches converted for the frame size" 'grep -q "\"text\":\"began 480.0 320.0\"" "$work/trace2.jsonl"'

(cd "$work" && run --script good.txt --trace trace3.jsonl)
check "deterministic from run to run" 'cmp -s "$work/trace.jsonl" "$work/trace3.jsonl"'

printf 'wait 1\nexpect scene Nope\nwait 1\n' >"$work/expect.txt"
(cd "$work" && run --script expect.txt --trace t4.jsonl); code=$?
check "failed expect exits 3" '[ $code -eq 3 ]'
check "failed expect stops the script" '[ "$(tail -n1 "$work/t4.jsonl" | grep -c "\"frame\":60,")" = 1 ]'

for bad in "wait" "tap 1" "drag 1 2 3" "frames 1.5" "jump 3" "expect DemoA" "tap x 3" "shot"; do
  printf 'wait 0.1\n%s\n' "$bad" >"$work/bad.txt"
  (cd "$work" && run --script bad.txt); code=$?
  check "bad line '$bad' exits 2 with its line number" '[ $code -eq 2 ] && grep -q "line 2" "$work/stderr"'
done

printf 'wait 0.1\nshot no such folder/shot.png\nwait 1\n' >"$work/shot.txt"
(cd "$work" && run --script shot.txt --trace t5.jsonl); code=$?
check "a shot that cannot be written exits 4" '[ $code -eq 4 ] && grep -q "line 2" "$work/stderr"'
check "a shot that cannot be written stops the script" '[ "$(tail -n1 "$work/t5.jsonl" | grep -c "\"frame\":6,")" = 1 ]'

"$demo" --list-scenes >"$work/scenes.txt"; code=$?
check "list of scenes exits 0" '[ $code -eq 0 ] && [ "$(cat "$work/scenes.txt")" = DemoA ]'

(cd "$work" && run --start DemoA --script expect.txt >/dev/null); code=$?
check "start on a named scene" '[ $code -eq 3 ]'
"$demo" --headless --ads sometimes 2>/dev/null; code=$?
check "bad option exits 2" '[ $code -eq 2 ]'
exit $fail
