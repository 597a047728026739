"""Start-up and exit of the headless runner, from starting its process.

Two runs a repetition for each program, taking turns with --before:
- the first frame: script `frames 1`, drawing every frame; the time until that frame has been drawn
  and finished by the driver (the runner's --stats `first_frame_end_s`, on the system's monotonic
  clock, less that clock just before the process was started), then until the process has ended;
- `wait 60` (one minute of game time, only the last frame drawn): start-up (until its first frame
  has ended, the title's pictures decoded), exit (from the script's end until the process has
  ended), their sum, and the whole run.
A runner that prints the `runner startup:` line also gives each phase of the first-frame run.

usage: startup_bench.py GAME ASSETS [--before OLD_GAME] [--reps N] [--size WxH]
Prints Markdown tables: medians of N repetitions (fastest and slowest for the first frame)."""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

# The `runner startup:` line's fields, in order, and the phases between them.
FIELDS = ['main_s', 'audio_s', 'context_s', 'graphics_s', 'scene_s', 'first_frame_end_s', 'play_end_s', 'closed_s']
# The start's own steps, each from the one that ended before it: the audio device opens before the
# graphics context in some builds and after it in others.
STEPS = [
    ('graphics context (driver loaded)', 'context_s'),
    ('renderer (its programs compiled)', 'graphics_s'),
    ('audio device', 'audio_s'),
]
PHASES = [
    ('process start to main', 'start', 'main_s'),
] + [(name, 'step', until) for name, until in STEPS] + [
    ('first scene made (its files read)', 'step', 'scene_s'),
    ('first frame drawn and finished', 'scene_s', 'first_frame_end_s'),
    ('  of it, waiting for pictures', None, 'first_frame_wait_ms'),
    ('closing (scene, pictures, sound, trace)', 'play_end_s', 'closed_s'),
    ('context ended, process gone', 'closed_s', 'end'),
]

WAIT_PHASES = ['`wait 60`: closing', '`wait 60`: context ended, process gone']


def run(game, assets, work, size, script, draw_all):
    path = os.path.join(work, 'script.txt')
    with open(path, 'w') as f:
        f.write(script + '\n')
    cmd = [game, '--headless', '--assets', assets, '--writable', work, '--script', path, '--stats', '--size', size]
    if draw_all:
        cmd.append('--draw-every-frame')
    t0 = time.monotonic()
    p = subprocess.run(cmd, cwd=work, capture_output=True, text=True)
    t1 = time.monotonic()
    if p.returncode != 0:
        sys.exit('startup bench: %s failed (%d): %s' % (' '.join(cmd), p.returncode, p.stderr[-1500:]))
    m = re.search(r'first_frame_end_s=([\d.]+)', p.stderr)
    if not m:
        sys.exit('startup bench: the runner printed no first_frame_end_s')
    at = {'start': t0, 'end': t1, 'first_frame_end_s': float(m.group(1))}
    line = re.search(r'^runner startup: (.*)$', p.stderr, re.M)
    if line:
        for k, v in re.findall(r'(\w+)=([\d.]+)', line.group(1)):
            at[k] = float(v)
    return at


def once(game, assets, work, size):
    a = run(game, assets, work, size, 'frames 1', True)
    w = run(game, assets, work, size, 'wait 60', False)
    r = {'first': (a['first_frame_end_s'] - a['start']) * 1e3,
         'w_start': (w['first_frame_end_s'] - w['start']) * 1e3, 'w_wall': (w['end'] - w['start']) * 1e3}
    if 'play_end_s' in w:
        r['w_exit'] = (w['end'] - w['play_end_s']) * 1e3
        r['w_sum'] = r['w_start'] + r['w_exit']
        r[WAIT_PHASES[0]] = (w['closed_s'] - w['play_end_s']) * 1e3
        r[WAIT_PHASES[1]] = (w['end'] - w['closed_s']) * 1e3
    for name, since, until in PHASES:
        if since == 'step' and until in a:
            # the start's mark that came last before this one
            before = [m for m in ['main_s'] + [m for _, m in STEPS] if m in a and m != until and a[m] <= a[until]]
            since = max(before, key=lambda m: a[m]) if before else 'main_s'
        if since is None:
            if until in a:
                r[name] = a[until]
        elif since in a and until in a:
            r[name] = (a[until] - a[since]) * 1e3
    return r


def med(runs, key):
    vals = [r[key] for r in runs if key in r]
    return statistics.median(vals) if vals else None


def fmt(v):
    return '–' if v is None else '%.1f' % v


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('game')
    ap.add_argument('assets')
    ap.add_argument('--before', help='the earlier program, run in turns with GAME')
    ap.add_argument('--reps', type=int, default=7)
    ap.add_argument('--size', default='960x640')
    a = ap.parse_args()
    work = tempfile.mkdtemp(prefix='startup-bench-')
    assets = os.path.abspath(a.assets)
    progs = [('after', os.path.abspath(a.game))]
    if a.before:
        progs.insert(0, ('before', os.path.abspath(a.before)))
    runs = {name: [] for name, _ in progs}
    for _ in range(a.reps):
        for name, game in progs:
            runs[name].append(once(game, assets, work, a.size))
    print('| %s, %d runs | first frame: median ms | fastest | slowest | `wait 60`: start-up ms | exit ms | '
          'start-up + exit ms | whole run ms |' % (a.size, a.reps))
    print('|---|---:|---:|---:|---:|---:|---:|---:|')
    for name, _ in progs:
        rs = runs[name]
        first = sorted(r['first'] for r in rs)
        print('| %s | %s | %s | %s | %s | %s | %s | %s |' % (
            name, fmt(med(rs, 'first')), fmt(first[0]), fmt(first[-1]), fmt(med(rs, 'w_start')), fmt(med(rs, 'w_exit')),
            fmt(med(rs, 'w_sum')), fmt(med(rs, 'w_wall'))))
    if a.before:
        b, n = runs['before'], runs['after']
        ratio = lambda k: '%.2f' % (med(b, k) / med(n, k)) if med(b, k) and med(n, k) else '–'
        print('| before / after | %s | | | %s | %s | %s | %s |' % (
            ratio('first'), ratio('w_start'), ratio('w_exit'), ratio('w_sum'), ratio('w_wall')))
    print()
    print('| phase of the first-frame run, median ms | %s |' % ' | '.join(name for name, _ in progs))
    print('|---|%s' % ('---:|' * len(progs)))
    for phase in [p[0] for p in PHASES] + WAIT_PHASES:
        print('| %s | %s |' % (phase, ' | '.join(fmt(med(runs[name], phase)) for name, _ in progs)))


if __name__ == '__main__':
    main()
