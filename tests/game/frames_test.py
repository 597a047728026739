"""The headless runner draws only the frames someone reads back. Played again with every frame drawn,
the same scripts give the same trace, byte for byte, and the same screenshots."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from runner import main  # noqa: E402

SMALL = '240x160'  # small frames keep the every-frame runs cheap
PLAY = '827.56 276.83'
BROWN_COW = '611.97 360.5'

# Screenshots where a lazy runner could go wrong: before the first frame, right after a touch that
# came without a frame, in the middle of a fade, in the background and straight after it, after a
# tap, after a drag, and where the run ends with no frame after the last shot.
TITLE_TO_SELECTION = '''
    shot {d}/a.png
    frames 1
    shot {d}/b.png
    wait 0.5
    down {play}
    shot {d}/c.png
    frames 1
    up {play}
    wait 0.2
    shot {d}/d.png
    tap {play}
    shot {d}/e.png
    wait 0.3
    shot {d}/f.png
    background
    wait 0.5
    shot {d}/g.png
    foreground
    shot {d}/h.png
    wait 0.4
    shot {d}/i.png
    wait 13.5
    expect scene SelectionScene
    wait 3.5
    tap {cow}
    wait 0.5
    drag 200 200 700 450 4
    shot {d}/j.png
    wait 10.3
    shot {d}/k.png
    dump
    wait 0.9
    shot {d}/l.png
'''

# A scene started directly: Back, a drag, and a background stay that ends without a frame.
SCENE = '''
    wait 0.6
    shot {d}/a.png
    drag 300 200 700 420 3
    back
    shot {d}/b.png
    wait 1
    down 480 320
    background
    wait 1
    shot {d}/c.png
    foreground
    up 480 320
    shot {d}/d.png
'''


def play_both(game, script, **kw):
    """The script played drawing only what is read back, then drawing every frame."""
    runs = []
    for extra in ([], ['--draw-every-frame']):
        d = os.path.join(game.work, 'shots%03d' % (game.count + 1))
        os.makedirs(d, exist_ok=True)
        r = game.play(script.format(d=d, play=PLAY, cow=BROWN_COW), size=SMALL, extra=extra, **kw)
        assert r.code == 0, (extra, r.code, r.stderr[-2000:])
        shots = {}
        for name in sorted(os.listdir(d)):
            with open(os.path.join(d, name), 'rb') as f:
                shots[name] = f.read()
        with open(os.path.join(r.work, 'trace.jsonl'), 'rb') as f:
            runs.append((f.read(), shots, r))
    (trace, shots, r), (every_trace, every_shots, _) = runs
    assert trace == every_trace, 'the traces differ'
    assert sorted(shots) == sorted(every_shots) and shots, (sorted(shots), sorted(every_shots))
    differ = [n for n in shots if shots[n] != every_shots[n]]
    assert not differ, 'screenshots differ: %s' % differ
    return shots, r


def test_title_to_selection_looks_the_same_drawn_lazily(game):
    shots, r = play_both(game, TITLE_TO_SELECTION)
    assert r.scenes() == ['MainScene', 'LoadScene', 'SelectionScene', 'WashScene'], r.scenes()
    # Shots of different moments differ (nothing came out black or stale), and a shot without a
    # frame after it shows what the frame before showed.
    assert shots['a.png'] != shots['b.png'] != shots['d.png'] != shots['f.png']
    assert shots['c.png'] != shots['d.png']
    assert shots['g.png'] == shots['h.png']


def test_scenes_look_the_same_drawn_lazily(game):
    for scene in ('SelectionScene', 'WashScene', 'VeternaityScene', 'GermMiniGameScene', 'MilkScene',
                  'BoilingScene'):
        shots, _ = play_both(game, SCENE, start=scene, cow=2)
        assert shots['c.png'] == shots['d.png'], scene


if __name__ == '__main__':
    main(globals())
