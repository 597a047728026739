"""The headless runner's figures: game seconds per wall second on every scene, and one run through the
whole chain (title to warehouse, as the chapter test plays it) with its peak memory, the texture cache's bytes, draw calls and the
game thread's time per frame. Each figure is taken drawing only the frames read back (the default)
and drawing every frame (--draw-every-frame), the two runs taking turns, so the machine's load hits
both alike; ratios are taken per repetition and their median reported. Then every scene change on
the chain, drawing every frame with the changes paced at 60 frames a second (--pace-changes): its
latency and its longest game-thread frame, side by side with another build given by --before.

usage: headless_bench.py GAME ASSETS [--reps N] [--seconds S] [--size WxH] [--chain-size WxH]
    [--changes-only] [--changes-reps N] [--before OTHER_GAME]
Prints Markdown tables."""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, 'tests', 'game'))


def scenes():
    """Every scene class the game registers, in file order."""
    names = []
    classes = os.path.join(ROOT, 'Classes')
    for f in sorted(os.listdir(classes)):
        if f.endswith('.cpp'):
            with open(os.path.join(classes, f)) as src:
                names += re.findall(r'VELLOMAR_REGISTER_SCENE\((\w+)\)', src.read())
    return names


def run(game, assets, script, work, extra=()):
    """Plays `script`; returns (wall seconds, the --stats fields)."""
    spath = os.path.join(work, 'script.txt')
    with open(spath, 'w') as f:
        f.write(script)
    cmd = [game, '--headless', '--assets', assets, '--writable', work, '--script', spath, '--stats'] + list(extra)
    t0 = time.perf_counter()
    p = subprocess.run(cmd, cwd=work, capture_output=True, text=True)
    wall = time.perf_counter() - t0
    if p.returncode != 0:
        sys.exit('headless bench: %s failed (%d): %s' % (' '.join(cmd), p.returncode, p.stderr[-1500:]))
    line = [l for l in p.stderr.splitlines() if l.startswith('runner stats:')][-1]
    stats = {k: float(v) for k, v in re.findall(r'(\w+)=([\d.]+)', line)}
    return wall, stats


def changes(game, assets, script, work, size):
    """The chain drawing every frame, its scene changes paced at 60 frames a second: per change, in
    order, (scene, latency ms, max frame ms)."""
    spath = os.path.join(work, 'script.txt')
    with open(spath, 'w') as f:
        f.write(script)
    cmd = [game, '--headless', '--assets', assets, '--writable', work, '--script', spath, '--stats', '--size', size,
           '--draw-every-frame', '--pace-changes']
    p = subprocess.run(cmd, cwd=work, capture_output=True, text=True)
    if p.returncode != 0:
        sys.exit('headless bench: %s failed (%d): %s' % (' '.join(cmd), p.returncode, p.stderr[-1500:]))
    rss = re.search(r'peak_rss_kb=(\d+)', p.stderr)
    # The runner's own waits for the driver are left out of the latency and given apart (a runner of
    # before that change gives none).
    found = re.finditer(r'^runner change: scene=(\S+) latency_ms=(-?[\d.]+) max_frame_ms=([\d.]+)'
                        r'(?:.*? driver_wait_ms=([\d.]+))?', p.stderr, re.M)
    return [(m.group(1), float(m.group(2)), float(m.group(3)), float(m.group(4) or 0)) for m in found
            ] + [('peak memory', float(rss.group(1)) / 1024, 0.0, 0.0)]


def print_changes(runs):
    """runs: {label: [per repetition, the list changes() gives]}; medians per change."""
    labels = list(runs)
    first = runs[labels[0]][0][:-1]
    print('| # | new scene | ' + ' | '.join('%s: latency ms | %s: max frame ms | %s: driver wait ms' % (l, l, l)
                                          for l in labels) + ' |')
    print('|---:|---|' + '---:|---:|---:|' * len(labels))
    worst = {l: [0.0, 0.0, 0.0] for l in labels}
    for i, (scene, *_) in enumerate(first):
        cells = []
        for l in labels:
            reps = [r[i] for r in runs[l] if i < len(r) and r[i][0] == scene]
            lat = statistics.median(x[1] for x in reps)
            top = statistics.median(x[2] for x in reps)
            wait = statistics.median(x[3] for x in reps)
            worst[l] = [max(worst[l][0], lat), max(worst[l][1], top), max(worst[l][2], wait)]
            cells.append('%.1f | %.1f | %.1f' % (lat, top, wait))
        print('| %d | %s | %s |' % (i + 1, scene, ' | '.join(cells)))
    print('| | **worst** | ' + ' | '.join('**%.1f** | **%.1f** | **%.1f**' % tuple(worst[l]) for l in labels) + ' |')
    print('| | worst of any repetition | ' + ' | '.join(
        '%.1f | %.1f | %.1f' % tuple(max(x[k] for r in runs[l] for x in r[:-1]) for k in (1, 2, 3))
        for l in labels) + ' |')
    print()
    print('Peak memory (max RSS) of the run, MB: ' + ', '.join(
        '%s %.0f' % (l, statistics.median(r[-1][1] for r in runs[l])) for l in labels) + '.')
    print()


def chain_script(game, assets, work):
    """The chapter test's whole chain, title to warehouse, its germ taps planned by look-ahead runs."""
    import chapter_test
    import factory_a_test
    import factory_b_test
    import germ_test
    import milking_test
    import vet_test
    from runner import Game
    g = Game(game, assets, work)
    room = vet_test.Room(g)
    handle = milking_test.arrived_handle(g)
    boiler, line = factory_a_test.Boiler(g), factory_a_test.Line(g)
    hunt = germ_test.Hunt(g, chapter_test.until_germs(room), start=None, size=chapter_test.SMALL)
    hunt.hits(14)
    return (hunt.script + 'wait 0.5\ntap %.5f %.5f\n' % chapter_test.GERM_NEXT +
            'wait 0.6\nexpect scene LoadScene\nwait 14\nexpect scene MilkScene\n' + milking_test.chapter(handle) +
            factory_a_test.chapter(boiler, line) + factory_b_test.chapter(entered=0.6) + 'wait 1\n')


MODES = [('read back', []), ('every frame', ['--draw-every-frame'])]


def wash_bubbles_script(n=2000):
    """The washing scene at its busiest: the cloth over every piece of dirt, the brush over every
    insect (the wash test's places), then the sponge held down over the first bubble zone for n
    moves, a bubble each, before it lets go."""
    cloth, brush, sponge = (840, 488), (846, 360), (811, 262)
    dirt = [(123.52124, 68.500015), (152.25362, 166.5), (280.70435, 188.49998), (324.648, 300.5),
            (89.718414, 380.5), (241.83112, 330.5), (202.95792, 266.5)]
    insects = [(177.6058, 218.5), (344.92978, 126.499985), (81.26779, 288.5), (270.56354, 288.5),
               (211.40863, 66.499985), (263.803, 354.5), (169.15512, 390.5), (111.69034, 158.49995)]
    pts = [(305 + (i % 50) * 4, 180 + (i // 50) * 4) for i in range(n)]

    def drag(start, points, release=True):
        lines = ['down %g %g' % start] + ['move %g %g' % p for p in points]
        return '\n'.join(lines + (['up %g %g' % points[-1]] if release else []))
    return '\n'.join(['wait 16.1', drag(cloth, dirt), 'wait 1.2', drag(brush, insects + insects), 'wait 1.2',
                      drag(sponge, pts, release=False), 'frames 30', 'up %g %g' % pts[-1], 'wait 1']) + '\n'


def without_pages(assets, work):
    """The asset folder without its atlas manifest (links to the same files): every picture on its own."""
    plain = os.path.join(work, 'no-pages')
    if not os.path.isdir(plain):
        shutil.copytree(assets, plain, symlinks=False, copy_function=os.symlink)
        manifest = os.path.join(plain, 'atlas', 'manifest.tsv')
        if os.path.lexists(manifest):
            os.remove(manifest)
    return plain


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('game')
    ap.add_argument('assets')
    ap.add_argument('--reps', type=int, default=3)
    ap.add_argument('--seconds', type=float, default=60)
    ap.add_argument('--size', default='240x160')
    ap.add_argument('--chain-size', default='960x640')
    ap.add_argument('--only', default='', help='scenes whose names contain one of these (comma-separated)')
    ap.add_argument('--no-chain', action='store_true', help='the scenes alone')
    ap.add_argument('--no-scenes', action='store_true', help='the chain alone')
    ap.add_argument('--chain-reps', type=int, default=0, help='repetitions of the chain (default: --reps)')
    ap.add_argument('--no-changes', action='store_true', help='leave out the scene-change figures')
    ap.add_argument('--changes-only', action='store_true', help='the scene-change figures alone')
    ap.add_argument('--changes-reps', type=int, default=1, help='repetitions of the scene-change run (1)')
    ap.add_argument('--before', default='', help='another build of the game, for the scene changes side by side')
    ap.add_argument('--no-atlas', action='store_true', help='leave out the runs without the atlas pages')
    a = ap.parse_args()
    if a.changes_only:
        a.no_scenes = a.no_chain = a.no_atlas = True
    game, assets = os.path.abspath(a.game), os.path.abspath(a.assets)
    work = tempfile.mkdtemp(prefix='headless-bench-')
    frames = round(a.seconds * 60)

    if not a.no_scenes:
        print('### Game seconds per wall second, `wait %g` from the scene, %s, %d repetitions\n' %
              (a.seconds, a.size, a.reps))
        print('The script alone: from its first command to its end, start-up (libraries, the graphics '
              'context, the first scene) and tear-down left out. Ratio: every frame / read back, per '
              'repetition, median.\n')
        print('| scene | read back: game s / wall s, whole program | the script alone | every frame: the script alone | '
              'ratio | start-up s | max draw calls a frame | game-thread ms a frame, not drawn / drawn |')
        print('|---|---:|---:|---:|---:|---:|---:|---:|')
    for scene in [] if a.no_scenes else [s for s in scenes() if any(w in s for w in a.only.split(','))]:
        whole, alone, every_alone, ratios, starts = [], [], [], [], []
        last = {}
        opts = ['--start', scene, '--cow', '2', '--size', a.size]
        for _ in range(a.reps):
            walls = {}
            for mode, extra in MODES:
                walls[mode], last[mode] = run(game, assets, 'wait %g\n' % a.seconds, work, opts + extra)
            lazy, every = last['read back'], last['every frame']
            whole.append(a.seconds / walls['read back'])
            alone.append(a.seconds / lazy['play_s'])
            every_alone.append(a.seconds / every['play_s'])
            ratios.append(every['play_s'] / lazy['play_s'])
            starts.append(walls['read back'] - lazy['play_s'])
        print('| %s | %.0f | %.0f | %.0f | %.1f | %.2f | %d | %.3f / %.3f |' % (
            scene, statistics.median(whole), statistics.median(alone), statistics.median(every_alone),
            statistics.median(ratios), statistics.median(starts), last['every frame']['max_draw_calls'],
            last['read back']['cpu_ms_undrawn'], last['every frame']['cpu_ms_drawn']))
    print()

    script = None if a.no_chain else chain_script(game, assets, os.path.join(work, 'plan'))
    for size in [] if a.no_chain else [a.chain_size] + ([a.size] if a.size != a.chain_size else []):
        game_s = None
        rows = {m: [] for m, _ in MODES}
        for _ in range(a.chain_reps or a.reps):
            for mode, extra in MODES:
                wall, st = run(game, assets, script, work, ['--size', size] + extra)
                game_s = st['frames'] / 60
                rows[mode].append((wall, st))
        print('### The whole chain, title to warehouse (%.0f game s), %s, %d repetitions\n' %
              (game_s, size, a.chain_reps or a.reps))
        print('| | read back | every frame |')
        print('|---|---:|---:|')

        def med(mode, f):
            return statistics.median(f(w, s) for w, s in rows[mode])

        def row(label, f, fmt):
            print('| %s | %s | %s |' % (label, fmt % med('read back', f), fmt % med('every frame', f)))

        row('game s / wall s, whole program', lambda w, s: game_s / w, '%.0f')
        row('game s / wall s, the script alone', lambda w, s: game_s / s['play_s'], '%.0f')
        row('frames drawn', lambda w, s: s['drawn'], '%.0f')
        row('peak memory (max RSS), MB', lambda w, s: s['peak_rss_kb'] / 1024, '%.0f')
        row('texture cache peak, CPU MB', lambda w, s: s['peak_cpu_bytes'] / 2**20, '%.1f')
        row('texture cache peak, GPU MB', lambda w, s: s['peak_gpu_bytes'] / 2**20, '%.1f')
        print('| max draw calls a frame | %d | %d |' % (
            max(s['max_draw_calls'] for _, s in rows['read back']),
            max(s['max_draw_calls'] for _, s in rows['every frame'])))
        row('game-thread ms a frame not drawn (mean)', lambda w, s: s['cpu_ms_undrawn'], '%.3f')
        row('game-thread ms a frame not drawn (max)', lambda w, s: s['max_cpu_ms_undrawn'], '%.2f')
        row('game-thread ms a drawn frame (mean)', lambda w, s: s['cpu_ms_drawn'], '%.3f')
        print()
        for mode, _ in MODES:
            _, s = rows[mode][-1]
            print('At the end (%s): %d textures cached, %.2f MB of pixels in memory, %.2f MB on the GPU.' % (
                mode, s['textures'], s['cpu_bytes'] / 2**20, s['gpu_bytes'] / 2**20))
        print()

    if not a.no_changes:
        script = script or chain_script(game, assets, os.path.join(work, 'plan'))
        games = [('after', game)] if not a.before else [('before', os.path.abspath(a.before)), ('after', game)]
        runs = {l: [] for l, _ in games}
        for _ in range(a.changes_reps):
            for l, g in games:
                runs[l].append(changes(g, assets, script, work, a.chain_size))
        print('### Scene changes on the chain, %s, every frame drawn, changes paced at 60 frames a second, '
              '%d repetition(s)\n' % (a.chain_size, a.changes_reps))
        print('Latency: the game thread\'s wall time from the step that asks for the scene (the tap or the frame '
              'whose schedule asks) to the end of the first frame that shows it, the waits between paced '
              'frames (the fade\'s own duration) left out. Max frame: the longest game-thread frame (wall time, its '
              'input included) from that step until the fade ends.\n')
        print_changes(runs)
    if a.no_atlas:
        return
    # The same runs with every picture on its own file, beside the atlas pages (one repetition each).
    plain = without_pages(assets, work)
    figures = {}
    for label, folder in (('own', plain), ('pages', assets)):
        _, wash = run(game, folder, wash_bubbles_script(), work,
                      ['--start', 'WashScene', '--cow', '2', '--size', a.size, '--draw-every-frame'])
        figures[label] = {'wash': wash}
        for mode, extra in ([] if a.no_chain else MODES):
            figures[label][mode] = run(game, folder, script, work, ['--size', a.chain_size] + extra)[1]
    print('### Atlas pages: pictures on their own files / on their scene\'s atlas pages\n')
    print('| | pictures on their own | atlas pages |')
    print('|---|---:|---:|')

    def both(label, f, fmt):
        print('| %s | %s | %s |' % (label, fmt % f(figures['own']), fmt % f(figures['pages'])))
    both('washing scene, 2,000 bubbles, every frame drawn (%s): max draw calls a frame' % a.size,
         lambda f: f['wash']['max_draw_calls'], '%d')
    for mode, _ in ([] if a.no_chain else MODES):
        both('chain %s, %s: max draw calls a frame' % (a.chain_size, mode), lambda f: f[mode]['max_draw_calls'], '%d')
        both('chain %s, %s: peak memory (max RSS), MB' % (a.chain_size, mode),
             lambda f: f[mode]['peak_rss_kb'] / 1024, '%.0f')
        both('chain %s, %s: texture cache peak, CPU MB' % (a.chain_size, mode),
             lambda f: f[mode]['peak_cpu_bytes'] / 2**20, '%.1f')
        both('chain %s, %s: texture cache peak, GPU MB' % (a.chain_size, mode),
             lambda f: f[mode]['peak_gpu_bytes'] / 2**20, '%.1f')
    print()


if __name__ == '__main__':
    main()
