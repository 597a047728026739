"""Start-up to the title's first frame: the time from starting the game's process until its first
frame has been drawn and finished by the driver (the runner's --stats `first_frame_end_s`, on the
system's monotonic clock, less that clock just before the process was started), and the time from
there until the process has ended. Runs the headless runner REPS times, one frame drawn each.

usage: startup_bench.py GAME ASSETS [--reps N] [--size WxH]
Prints one Markdown table row per size."""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time


def once(game, assets, work, size):
    script = os.path.join(work, 'script.txt')
    with open(script, 'w') as f:
        f.write('frames 1\n')
    cmd = [game, '--headless', '--assets', assets, '--writable', work, '--script', script, '--stats',
           '--draw-every-frame', '--size', size]
    t0 = time.monotonic()
    p = subprocess.run(cmd, cwd=work, capture_output=True, text=True)
    t1 = time.monotonic()
    if p.returncode != 0:
        sys.exit('startup bench: %s failed (%d): %s' % (' '.join(cmd), p.returncode, p.stderr[-1500:]))
    m = re.search(r'first_frame_end_s=([\d.]+)', p.stderr)
    if not m:
        sys.exit('startup bench: the runner printed no first_frame_end_s')
    end = float(m.group(1))
    return (end - t0) * 1e3, (t1 - end) * 1e3


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('game')
    ap.add_argument('assets')
    ap.add_argument('--reps', type=int, default=7)
    ap.add_argument('--size', default='960x640')
    a = ap.parse_args()
    work = tempfile.mkdtemp(prefix='startup-bench-')
    runs = [once(os.path.abspath(a.game), os.path.abspath(a.assets), work, a.size) for _ in range(a.reps)]
    first = sorted(r[0] for r in runs)
    rest = sorted(r[1] for r in runs)
    print('| size | runs | to the first frame: median ms | fastest | slowest | then to the exit: median ms |')
    print('|---|---:|---:|---:|---:|---:|')
    print('| %s | %d | %.1f | %.1f | %.1f | %.1f |' % (a.size, a.reps, statistics.median(first), first[0], first[-1],
                                                      statistics.median(rest)))


if __name__ == '__main__':
    main()
