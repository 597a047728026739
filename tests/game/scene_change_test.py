"""Scene changes, with each picture decoded on a thread of its own behind the fade: a picture whose
data turns out broken only when decoded is logged at the first frame that shows its scene, the same
frame whether the decoding threads are far ahead of the game or behind it; and the runner's
per-change figures."""
import os
import shutil

from runner import main

SMALL = '240x160'
PLAY = '827.56 276.83'
TO_LOADING = '''
    wait 0.5
    tap %s
    wait 1.2
    expect scene LoadScene
''' % PLAY
TITLE_PICTURE = 'main page/hut.png'  # the title's: shown without a fade, the first scene
LOADING_PICTURE = 'loading/bg/1.png'  # the loading screen's, after the title's fade of 1 s


def break_data(path):
    """Keeps the signature, the header and every chunk's length; makes the compressed data garbage."""
    with open(path, 'rb') as f:
        b = bytearray(f.read())
    at = b.find(b'IDAT')
    n = int.from_bytes(b[at - 4:at], 'big')
    b[at + 4:at + 4 + n] = b'\xff' * n
    with open(path, 'wb') as f:
        f.write(b)


def file_of(assets, scene, picture):
    """The file a scene draws the picture from: its atlas page, else the picture's own."""
    manifest = os.path.join(assets, 'atlas', 'manifest.tsv')
    if os.path.exists(manifest):
        with open(manifest) as f:
            for line in f:
                field = line.rstrip('\n').split('\t')
                if len(field) == 7 and field[:2] == [scene, picture]:
                    return field[2]
    return picture


def broken_assets(game):
    """A copy of the asset folder (made anew: the built one may have changed since) in which the
    files of the two pictures are broken; and those files, in the order they are asked for."""
    d = os.path.join(game.work, 'assets-broken-data')
    shutil.rmtree(d, ignore_errors=True)
    shutil.copytree(game.assets, d)
    files = [file_of(d, 'MainScene', TITLE_PICTURE), file_of(d, 'LoadScene', LOADING_PICTURE)]
    for p in files:
        break_data(os.path.join(d, p))
    return d, files


def test_late_failures_log_at_the_frame_that_shows_their_scene_whatever_the_decoders_speed(game):
    (game.assets, broken), good = broken_assets(game), game.assets
    try:
        fast = game.play(TO_LOADING, size=SMALL)
        # Frames at a device's pace through the fade: the decoding is long finished at its turn.
        paced = game.play(TO_LOADING, size=SMALL, extra=['--draw-every-frame', '--stats', '--pace-changes'])
    finally:
        game.assets = good
    for r in (fast, paced):
        assert r.code == 0, r.stderr[-2000:]
    assert fast.events == paced.events
    late = [e for e in fast.events if e['ev'] == 'log' and 'broken PNG data' in e['text']]
    assert [e['text'].split("'")[1] for e in late] == broken
    # The title is shown at once: its pictures are waited for before its first frame.
    assert late[0]['frame'] == 1
    # The loading screen shows when the fade turns: asked for at the tap, the fade starts the frame
    # after, and 30 frames of 1/60 s, added up, fall a hair short of its half: it turns at the 31st.
    asked = fast.first('scene', name='LoadScene')['frame']
    assert late[1]['frame'] == asked + 32
    assert fast.first('entered', name='LoadScene')['frame'] == asked + 61


def test_the_runner_reports_each_scene_change(game):
    r = game.play(TO_LOADING, size=SMALL, extra=['--draw-every-frame', '--stats', '--pace-changes'])
    assert r.code == 0, r.stderr[-2000:]
    lines = [l for l in r.stderr.splitlines() if l.startswith('runner change:')]
    assert len(lines) == 1 and 'scene=LoadScene latency_ms=' in lines[0] and ' max_frame_ms=' in lines[0], lines
    assert 'runner changes: changes=1 ' in r.stderr


main(globals())
