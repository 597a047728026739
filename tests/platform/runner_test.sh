#!/usr/bin/env bash
# Runner scripts good and bad against the engine demo: exit codes, trace events, screenshots.
set -u
demo="$1"; work="$2"; build="${3:-plain}"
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

# Out-of-range numbers are bad lines too, never a run that cannot end or a silent zero.
for bad in "wait" "tap 1" "drag 1 2 3" "frames 1.5" "jump 3" "expect DemoA" "tap x 3" "shot" \
           "frames 99999999999" "wait 1e10" "drag 1 2 3 4 99999999999" "wait 1e308" "wait 2e17" "frames 1e300" \
           "wait -0.5" "frames -1" "tap 1e300 5" "down 5 -1e9" "drag 0 0 1e20 0" "wait nan" "tap inf 3" \
           "down 1 2 -1" "down 1 2 10" "up 1 2 0.5" "cancel 1" "cancel 1 2 10" "cancel 1e300 2"; do
  printf 'wait 0.1\n%s\n' "$bad" >"$work/bad.txt"
  (cd "$work" && run --script bad.txt); code=$?
  check "bad line '$bad' exits 2 with its line number" '[ $code -eq 2 ] && grep -q "line 2" "$work/stderr"'
done

# A cancelled touch reaches the layer as a cancellation, at its point, for its finger only.
printf 'down 100 100\ndown 200 200 3\nmove 210 205 3\ncancel 220 210 3\nmove 150 150\nup 160 160\n' >"$work/cancel.txt"
(cd "$work" && run --script cancel.txt --trace tc.jsonl); code=$?
check "cancel exits 0" '[ $code -eq 0 ]'
check "a cancelled touch arrives as one" 'grep -q "\"text\":\"cancelled 220.0 210.0\"" "$work/tc.jsonl"'
check "the other finger goes on and ends" 'grep -q "\"text\":\"ended 160.0 160.0\"" "$work/tc.jsonl" && [ "$(grep -c "cancelled\|ended" "$work/tc.jsonl")" = 2 ]'

# Only the frames read back are drawn: before a shot, before the background, and the last.
printf 'wait 1\nshot a.png\nwait 0.5\nbackground\nwait 1\nforeground\ntap 480 320\nwait 1\n' >"$work/lazy.txt"
(cd "$work" && run --script lazy.txt --stats); code=$?
check "lazy run exits 0" '[ $code -eq 0 ]'
check "stats count the frames played and the three drawn" 'grep -q "runner stats: frames=211 drawn=3 " "$work/stderr"'
check "stats report the texture cache and peak memory" 'grep -q "cpu_bytes=[0-9]* gpu_bytes=[0-9]* .*peak_rss_kb=[1-9]" "$work/stderr"'
(cd "$work" && run --script lazy.txt --stats --draw-every-frame); code=$?
check "every frame drawn on request, none in the background" '[ $code -eq 0 ] && grep -q "runner stats: frames=211 drawn=151 " "$work/stderr"'
check "stats give when the first frame ended" 'grep -q " first_frame_end_s=[1-9][0-9.]*$" "$work/stderr"'
# The start-up line comes last, its phases in the order the runner passes them.
check "stats end with the start-up phases in order" 'tail -n1 "$work/stderr" | grep "^runner startup: " | tr " " "\n" |
   sed -n "s/^[a-z_]*_s=//p" | sort -c -g && [ "$(tail -n1 "$work/stderr" | grep -o "_s=[1-9]" | wc -l)" = 8 ]'

# Each scene's busiest frame appended for the bench, fades left out, frames not drawn included:
# N quads a frame, each a quad line and a mesh line, a texture of the asset folder by its path.
rm -f "$work/frames.txt"
(cd "$work" && VELLOMAR_FRAMES_DRAWN="$work/frames.txt" run --script good.txt); code=$?
check "recorded frames exit 0" '[ $code -eq 0 ]'
# (DemoB is only ever seen under its fade here.)
check "one busiest frame a scene, none of a fade" '[ "$(grep -c "^frame .*	DemoA$" "$work/frames.txt")" = 1 ] && ! grep -q "	DemoB$" "$work/frames.txt"'
check "each frame holds its quads whole" 'awk "/^frame /{n=\$2*2; next} /^quad /&&n%2==0{n--; next} /^mesh /&&n%2==1{n--; next} {bad=1} END{exit bad||n}" "$work/frames.txt"'
(cd "$work" && VELLOMAR_FRAMES_DRAWN="$work/frames.txt" run --script good.txt)
check "a second run appends its own" '[ "$(grep -c "^frame " "$work/frames.txt")" = 2 ]'

printf 'wait 0.1\nshot no such folder/shot.png\nwait 1\n' >"$work/shot.txt"
(cd "$work" && run --script shot.txt --trace t5.jsonl); code=$?
check "a shot that cannot be written exits 4" '[ $code -eq 4 ] && grep -q "line 2" "$work/stderr"'
check "a shot that cannot be written stops the script" '[ "$(tail -n1 "$work/t5.jsonl" | grep -c "\"frame\":6,")" = 1 ]'
# A full disk, as a file size limit of 16 KB (the frame's PNG is larger): the shot fails whole, says
# why, and an earlier picture of that name stays as it was.
printf 'wait 0.1\nshot full.png\nwait 1\n' >"$work/full.txt"
printf 'earlier' >"$work/full.png"
(cd "$work" && ulimit -f 16 && trap '' XFSZ && run --script full.txt); code=$?
check "a shot the disk cannot hold exits 4 and says why" '[ $code -eq 4 ] && grep -q "line 2.*File too large" "$work/stderr"'
check "a shot that failed leaves the earlier file and no part of its own" \
  '[ "$(cat "$work/full.png")" = earlier ] && [ -z "$(ls "$work" | grep "full.png.part")" ]'

"$demo" --list-scenes >"$work/scenes.txt"; code=$?
check "list of scenes exits 0" '[ $code -eq 0 ] && [ "$(cat "$work/scenes.txt")" = DemoA ]'

# The largest values are still good lines: the line after them is the one reported.
printf 'wait 86400\nframes 5184000\ndrag 0 0 -100000 100000 100000\ndown 1 2 9\ncancel 1 2 9\nnope\n' >"$work/limits.txt"
(cd "$work" && run --script limits.txt); code=$?
check "the documented limits are accepted" '[ $code -eq 2 ] && grep -q "line 6" "$work/stderr"'

printf 'wait 0.1\nexpect scene Demo\001A\n' >"$work/ctl.txt"
printf 'wait 0.1\nexpect scene Demo\000A\n' >"$work/nul.txt"
for f in ctl nul; do
  (cd "$work" && run --script $f.txt); code=$?
  check "a scene name with a control byte ($f) is a bad line" '[ $code -eq 2 ] && grep -q "line 2" "$work/stderr"'
done

# Bytes that are not UTF-8 (a scene name, a file name) reach the trace escaped.
printf 'wait 0.1\nshot caf\351/x.png\n' >"$work/latin1-shot.txt"
printf 'wait 0.1\nexpect scene caf\351\n' >"$work/latin1-expect.txt"
(cd "$work" && run --script latin1-shot.txt --trace latin1-shot.jsonl); code=$?
check "an unwritable shot with a Latin-1 name exits 4" '[ $code -eq 4 ]'
(cd "$work" && run --script latin1-expect.txt --trace latin1-expect.jsonl); code=$?
check "failed expect with a Latin-1 name exits 3" '[ $code -eq 3 ]'
for t in latin1-shot latin1-expect; do
  check "the trace stays valid UTF-8 JSON ($t)" 'python3 -c "import json,sys; [json.loads(l) for l in open(sys.argv[1], encoding=\"utf-8\")]" "$work/$t.jsonl"'
done

# Bad input to the runner: a clear message and exit 2.
mkdir -p "$work/adir"
for opts in "--script adir" "--script nowhere.txt" "--size 10x10junk" "--size -5x10" "--size 0x10" "--size 99999999999x10" \
            "--size 100000x10" "--ads closes-after:nan" "--ads closes-after:inf" "--ads closes-after:-1" \
            "--start NoSuchScene" "--assets nowhere" "--writable nowhere" "--writable good.txt" "--trace adir"; do
  # A good script first, so that only the option's own fault can stop the run.
  (cd "$work" && run --script expect.txt $opts </dev/null); code=$?
  check "bad runner input '$opts' exits 2 with a message" '[ $code -eq 2 ] && [ -s "$work/stderr" ]'
done
(cd "$work" && run --trace nothing.jsonl); code=$?
check "headless with nothing to play exits 2 and names what it needs" \
  '[ $code -eq 2 ] && grep -q -- "--headless needs --script FILE" "$work/stderr" && [ ! -e "$work/nothing.jsonl" ]'
# What is not a plain file is refused before it is opened: a named pipe would wait for a writer or a
# reader for ever, a device may never end.
mkfifo "$work/pipe"
printf 'wait 0.5\n' >"$work/short.txt"
for what in "script pipe" "script /dev/zero" "trace pipe"; do
  opt=${what% *} path=${what#* }
  (cd "$work" && timeout 20 "$demo" --headless --assets "$work" --script short.txt --$opt "$path" </dev/null 2>"$work/stderr"); code=$?
  check "a $opt at $path is refused at once: exit 2, with its path and why" \
    '[ $code -eq 2 ] && grep -q "$opt .$path.: .*not a plain file" "$work/stderr"'
done
# A pipe with a reader waiting opens at once, and is refused all the same.
timeout 20 cat "$work/pipe" >"$work/piped" & reader=$!
(cd "$work" && timeout 20 "$demo" --headless --assets "$work" --script short.txt --trace pipe </dev/null 2>"$work/stderr"); code=$?
kill $reader 2>/dev/null; wait $reader 2>/dev/null
check "a trace into a pipe with a reader is refused too" \
  '[ $code -eq 2 ] && grep -q "not a plain file" "$work/stderr" && [ ! -s "$work/piped" ]'
(cd "$work" && run --script short.txt --trace /dev/full); code=$?
check "a trace that cannot be written is a failure" '[ $code -eq 1 ] && grep -q "/dev/full" "$work/stderr"'

# SIGINT and SIGTERM end a long run promptly, with the trace flushed up to the end.
printf 'wait 3000\n' >"$work/long.txt"
for sig in INT TERM; do
  rm -f "$work/sig.jsonl"
  (cd "$work" && exec "$demo" --headless --assets "$work" --script long.txt --trace sig.jsonl 2>"$work/stderr") &
  pid=$!
  for _ in $(seq 50); do [ -s "$work/sig.jsonl" ] && break; sleep 0.1; done
  sleep 0.3
  kill -$sig $pid
  for _ in $(seq 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then kill -KILL $pid; fi
  wait $pid; code=$?
  want=$(( 128 + $(kill -l $sig) ))
  check "SIG$sig ends the runner with exit $want" '[ $code -eq $want ]'
  check "SIG$sig leaves a whole trace" 'python3 -c "import json,sys; [json.loads(l) for l in open(sys.argv[1])]" "$work/sig.jsonl" && grep -q "\"ev\":\"signal\"" "$work/sig.jsonl"'
done

# The monkey: the same seed plays the same run; its trace replays as a script.
(cd "$work" && run --monkey 11 --events 150 --trace m1.jsonl); code=$?
check "monkey run exits 0" '[ $code -eq 0 ]'
(cd "$work" && run --monkey 11 --events 150 --trace m2.jsonl)
(cd "$work" && run --monkey 12 --events 150 --trace m3.jsonl)
check "the same seed gives the same run" 'cmp -s "$work/m1.jsonl" "$work/m2.jsonl"'
check "another seed gives another run" '! cmp -s "$work/m1.jsonl" "$work/m3.jsonl"'
check "the monkey sent every kind of event" 'for k in "tap " "drag " "down " "move " "up " back background frames; do grep -q "\"cmd\":\"$k" "$work/m1.jsonl" || exit 1; done'
check "several fingers at once" 'grep -q "\"cmd\":\"down [-0-9]* [-0-9]* 1\"" "$work/m1.jsonl"'
python3 -c "import json,sys; print('\n'.join(e['cmd'] for e in map(json.loads, open(sys.argv[1])) if e['ev']=='monkey'))" \
  "$work/m1.jsonl" >"$work/replay.txt"
(cd "$work" && run --script replay.txt --trace m4.jsonl); code=$?
check "the monkey's events replay as a script" '[ $code -eq 0 ] && cmp -s <(grep -v "\"ev\":\"monkey\"\|\"ev\":\"sceneTime\"" "$work/m1.jsonl") "$work/m4.jsonl"'
check "the monkey aims at the scene's nodes" '[ "$(grep -c "\"text\":\"began" "$work/m1.jsonl")" -gt 50 ]'
# A monkey started on a scene plays that scene: when it leaves, the scene is started again, and the
# trace and --stats give each scene's game time. Asked to roam, it goes where play takes it.
(cd "$work" && run --start DemoA --monkey 11 --events 150 --trace home.jsonl --stats); code=$?
cp "$work/stderr" "$work/home.err"
check "a monkey on its scene exits 0" '[ $code -eq 0 ]'
check "it left its scene and the scene started again" \
  'grep -q "\"ev\":\"monkeyRestart\",\"scene\":\"DemoA\",\"left\":\"DemoB\"" "$work/home.jsonl" &&
   [ "$(grep "\"ev\":\"entered\"" "$work/home.jsonl" | tail -n1 | grep -c DemoA)" = 1 ]'
check "the trace gives each scene its game time, its own scene nearly all" 'python3 - "$work/home.jsonl" <<"P"
import json, sys
ev = [json.loads(l) for l in open(sys.argv[1])]
times = {e["scene"]: e["seconds"] for e in ev if e["ev"] == "sceneTime"}
total = ev[-1]["t"]
assert set(times) == {"DemoA", "DemoB"} and abs(sum(times.values()) - total) < 1e-6, (times, total)
assert times["DemoA"] > 0.95 * total, times
P'
check "--stats gives each scene its game time" 'grep -q "^runner scene: scene=DemoA game_s=[0-9.]* frames=[0-9]*$" "$work/home.err" &&
   grep -q "^runner scene: scene=DemoB game_s=" "$work/home.err"'
(cd "$work" && run --start DemoA --monkey 11 --events 150 --roam --trace roam.jsonl); code=$?
check "a roaming monkey plays as one from the game's own start" \
  '[ $code -eq 0 ] && cmp -s <(grep -v sceneTime "$work/m1.jsonl") <(grep -v sceneTime "$work/roam.jsonl") &&
   ! grep -q monkeyRestart "$work/roam.jsonl"'
for opts in "--monkey -1" "--monkey 1x" "--monkey 99999999999999999999" "--monkey 1 --events 0" "--events 5" "--monkey 1 --events 1e3" "--roam"; do
  (cd "$work" && run $opts); code=$?
  check "bad monkey option '$opts' exits 2" '[ $code -eq 2 ] && [ -s "$work/stderr" ]'
done

# What the monkey reports: the seed, the event, the last commands, and a non-zero exit.
for fault in assert slow stuck crash; do
  (cd "$work" && DEMO_FAULT=$fault run --monkey 5 --events 400 --trace f.jsonl); code=$?
  if [ $fault = crash ]; then want='[ $code -ne 0 ] && [ $code -ne 5 ]'; else want='[ $code -eq 5 ]'; fi
  check "a $fault fault stops the monkey" "$want"
  check "the $fault report names the seed, the event and the last commands" \
    'grep -q "monkey: seed 5, event [0-9]*" "$work/stderr" && grep -q "the last commands" "$work/stderr"'
  check "the trace of the $fault run holds the events up to the fault" 'grep -q "\"ev\":\"monkey\"" "$work/f.jsonl"'
done

# The debug build's tests run on glibc's checking allocator: a write past a block stops the run.
if [ "$build" = heapcheck ]; then
  printf 'tap 100 100\n' >"$work/one.txt"
  (cd "$work" && DEMO_FAULT=overrun DEMO_FAULT_AFTER=1 run --script one.txt); code=$?
  check "a heap overrun stops the run" '[ $code -ne 0 ]'
fi

# In the race detector's build, a race of ours is reported (the driver's suppressions do not hide it).
if [ "$build" = tsan ]; then
  printf 'tap 100 100\n' >"$work/one.txt"
  (cd "$work" && DEMO_FAULT=race DEMO_FAULT_AFTER=1 run --script one.txt); code=$?
  check "the race detector reports a race" '[ $code -ne 0 ] && grep -q "WARNING: ThreadSanitizer: data race" "$work/stderr"'
fi

# In the sanitizer build, a leak of ours and a float-to-integer overflow are reported and fail the run.
if [ "$build" = sanitize ]; then
  printf 'tap 100 100\n' >"$work/one.txt"
  # The reports themselves: a crash of the leak checker names LeakSanitizer too.
  for fault in "leak:ERROR: LeakSanitizer: detected memory leaks" "floatcast:runtime error: .* is outside the range of representable values"; do
    (cd "$work" && DEMO_FAULT=${fault%%:*} DEMO_FAULT_AFTER=1 run --script one.txt); code=$?
    check "the sanitizers report a ${fault%%:*}" '[ $code -ne 0 ] && grep -qE "${fault#*:}" "$work/stderr"'
  done
fi

(cd "$work" && run --start DemoA --script expect.txt >/dev/null); code=$?
check "start on a named scene" '[ $code -eq 3 ]'
"$demo" --headless --ads sometimes 2>/dev/null; code=$?
check "bad option exits 2" '[ $code -eq 2 ]'
help=$("$demo" --help); code=$?
check "--help prints the options and exits 0" '[ $code -eq 0 ] && grep -q -- "--monkey SEED" <<<"$help" && grep -q "Exit codes" <<<"$help"'
exit $fail
