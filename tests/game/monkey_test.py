"""Random play on every registered scene: no crash, no sanitizer report, no engine assertion, no slow
or hung frame, no fade that never ends; the monkey keeps to the scene it started on (the scene starts
again when play leaves it), and each scene's game time is printed. MONKEY_EVENTS sets the events a
scene gets, MONKEY_HOLD_SECONDS the game time each scene must get at least (tools/soak.sh asks for
an hour)."""
import os
import subprocess
from concurrent.futures import ThreadPoolExecutor

from runner import main

EVENTS = int(os.environ.get('MONKEY_EVENTS', '400'))
SEED = int(os.environ.get('MONKEY_SEED', '20261223'))
WORKERS = int(os.environ.get('MONKEY_WORKERS', '4'))
HOLD = float(os.environ.get('MONKEY_HOLD_SECONDS', '0'))
# A small view keeps the runs cheap; touches still go through the view conversion.
SMALL = '240x160'


def scenes(game):
    out = subprocess.run([game.binary, '--list-scenes'], capture_output=True, text=True, check=True).stdout
    names = [n for n in out.split('\n') if n]
    assert 'MainScene' in names and 'WashScene' in names, names
    return names


def test_every_scene_takes_random_play(game):
    names = scenes(game)

    def one(i_name):
        i, name = i_name
        r = game.play('', start=name, size=SMALL, extra=['--monkey', str(SEED + i), '--events', str(EVENTS)])
        sent = {e['n'] for e in r.of('monkey')}
        problems = []
        if r.code != 0:
            problems.append('exit %d' % r.code)
        if 'runtime error' in r.stderr or 'Sanitizer' in r.stderr:
            problems.append('sanitizer report')
        if not r.scenes() or r.scenes()[0] != name:
            problems.append('did not start on %s: %s' % (name, r.scenes()[:1]))
        if len(sent) != EVENTS and not r.of('host', call='exit'):
            problems.append('%d of %d events sent' % (len(sent), EVENTS))
        times = {e['scene']: e['seconds'] for e in r.of('sceneTime')}
        own, total = times.get(name, 0.0), sum(times.values())
        print('%s: %.0f s of %.0f s of game time on its scene, %d restarts' %
              (name, own, total, len(r.of('monkeyRestart'))))
        if own < max(times.values(), default=0.0):
            problems.append('another scene got more time than its own: %s' % times)
        if own < HOLD and not r.of('host', call='exit'):
            problems.append('%.0f s of game time on its scene, not %.0f' % (own, HOLD))
        return name, problems, r.stderr[-3000:]

    with ThreadPoolExecutor(max_workers=WORKERS) as pool:
        results = list(pool.map(one, enumerate(names)))
    failed = [(n, p, err) for n, p, err in results if p]
    for n, p, err in failed:
        print('%s (seed %d): %s\n%s' % (n, SEED + names.index(n), ', '.join(p), err))
    assert not failed, [n for n, _, _ in failed]


def test_the_monkey_gets_the_game_somewhere(game):
    # From the title, random play reaches other scenes: the aiming hits what the scene offers.
    extra = ['--monkey', str(SEED), '--events', str(max(EVENTS, 150))]
    r = game.play('', size=SMALL, extra=extra)
    assert r.code == 0, r.stderr[-2000:]
    assert len(set(r.entered())) >= 2, r.entered()


main(globals())
