"""The warehouse, the truck loading, the market drive and the shop counter through the runner: the
shutters and their buttons, the one trolley, the forklift's visit, the timed loading and drive, the
drop-down's states and slides, home and replay, and the snapshot on disk."""
import os
import resource
import shutil
import signal

from runner import at, find_nodes, main, node, read_png

FULL = '960x640'
SMALL = '240x160'

TAP = 'CowSoundParticels/general_tap.mp3'
CLICK = 'CowSoundParticels/click.mp3'
SPARKLE = 'CowSoundParticels/sparkle.mp3'
CAMERA = 'CowSoundParticels/camera.wav'

FIRST_SAVE = 'File doest not exist at path......creating it...'
LATER_SAVE = 'File alreay exist deleting previous first'


def near(a, b, eps=1e-3):
    return abs(a[0] - b[0]) <= eps and abs(a[1] - b[1]) <= eps


def effects(r, f):
    return len(r.of('effect', file=f))


def scene_times(r, name):
    """(created, entered) game times of each visit of scene `name`."""
    made = [e['t'] for e in r.of('scene', name=name)]
    entered = [e['t'] for e in r.of('entered', name=name)]
    return list(zip(made, entered))


# --- the shop counter ------------------------------------------------------------------------

TOGGLE = (70.14087, 452.76044)
DROP_X = 25.72078
CLOSED_Y = 43.62355
OPEN_Y = {'cameraButton': -40.883408, 'replayButton': -120.89023, 'homeButton': -198.48566}
DROP = ('homeButton', 'replayButton', 'cameraButton')


def toggle_origin(tree):
    t = node(tree, 'menuToggleButton')
    w, h = t['size']
    return (t['x'] - t['anchor'][0] * w, t['y'] - t['anchor'][1] * h)


def on_canvas(tree, name):
    """Where a drop-down button stands on the canvas (its parent menu sits at the toggle's origin)."""
    ox, oy = toggle_origin(tree)
    b = node(tree, name)
    return (ox + b['x'], oy + b['y'])


class Shop:
    """The shop's first dump, for the toggle's size."""

    def __init__(self, game):
        r = game.play('dump\n', start='EndScene', size=SMALL)
        assert r.code == 0, r.stderr
        self.tree = r.trees()[0]
        ox, oy = toggle_origin(self.tree)
        self.open_at = {n: (ox + DROP_X, oy + y) for n, y in OPEN_Y.items()}


_shop = None


def shop(game):
    global _shop
    if _shop is None:
        _shop = Shop(game)
    return _shop


def test_shop_starts_closed_with_the_buttons_hidden_on_the_toggle(game):
    s = shop(game)
    t = node(s.tree, 'menuToggleButton')
    assert t['tag'] == 1 and t['visible']
    assert near(at(t), TOGGLE)
    for n in DROP:
        b = node(s.tree, n)
        assert not b['visible'], n
        assert near(at(b), (DROP_X, CLOSED_Y)), (n, at(b))
    assert node(s.tree, 'arrivalStars')['z'] == 30


def test_drop_down_opens_and_closes_with_its_slides(game):
    r = game.play('''
        tap 70.14 452.76
        frames 20
        dump
        wait 1
        dump
        tap 70.14 452.76
        wait 0.4
        dump
        wait 0.2
        dump
        wait 0.5
        dump
    ''', start='EndScene', size=SMALL)
    assert r.code == 0, r.stderr
    assert [l for l in r.logs() if l.startswith('tag')] == ['tag 1', 'tag 2']
    assert effects(r, TAP) == 2
    sliding, opened, closing, hidden, closed = r.trees()
    for n in DROP:
        y = node(sliding, n)['y']
        assert node(sliding, n)['visible']
        assert y != CLOSED_Y and y != OPEN_Y[n], (n, y)  # still on its way
        assert node(opened, n)['visible']
        assert near(at(node(opened, n)), (DROP_X, OPEN_Y[n])), (n, at(node(opened, n)))
        assert node(closing, n)['visible'], n       # 0.4 s into the closing slide
        assert not node(hidden, n)['visible'], n    # hidden 0.5 s in, before the slide ends
        assert near(at(node(closed, n)), (DROP_X, CLOSED_Y)), n
    assert node(opened, 'menuToggleButton')['tag'] == 2
    assert node(closed, 'menuToggleButton')['tag'] == 1


def test_toggle_during_the_opening_slide_closes_from_where_the_buttons_are(game):
    # Early in the slide the drop-down's buttons still cover the toggle and take the touch (and do
    # nothing); 27 frames in they have cleared its upper part.
    r = game.play('''
        tap 70.14 452.76
        frames 8
        tap 70.14 452.76
        frames 18
        tap 70.14 480
        dump
        wait 1.2
        dump
    ''', start='EndScene', size=SMALL)
    assert r.code == 0, r.stderr
    assert [l for l in r.logs() if l.startswith('tag')] == ['tag 1', 'tag 2', 'tag 2']
    assert effects(r, TAP) == 2
    turning, closed = r.trees()
    assert node(turning, 'menuToggleButton')['tag'] == 1
    for n in DROP:
        assert node(turning, n)['y'] != OPEN_Y[n]
        assert not node(closed, n)['visible']
        assert near(at(node(closed, n)), (DROP_X, CLOSED_Y))


def test_a_drop_down_button_does_nothing_while_sliding_and_acts_once_it_has_arrived(game):
    s = shop(game)
    leads = {'homeButton': 'MainScene', 'replayButton': 'SelectionScene', 'cameraButton': 'EndScene'}
    k = 34  # frames after the toggle: the 0.7 s slide takes 42
    for n in DROP:
        probe = game.play('tap 70.14 452.76\nframes %d\ndump\nframes 1\ndump\nframes 1\ndump\n' % k,
                          start='EndScene', size=FULL)
        trees = probe.trees()
        p = on_canvas(trees[0], n)
        # The finger goes down and up over the moving button, which has not reached its place.
        assert all(node(t, n)['y'] != OPEN_Y[n] for t in trees), n
        r = game.play('''
            tap 70.14 452.76
            frames %d
            tap %.3f %.3f
            wait 1.5
            tap %.3f %.3f
            wait 2.5
        ''' % ((k, p[0], p[1]) + s.open_at[n]), start='EndScene', size=FULL)
        assert r.code == 0, r.stderr
        # Both presses reached the button (each logs the state first); only the second acted.
        assert [l for l in r.logs() if l.startswith('tag')] == ['tag 1', 'tag 2', 'tag 2'], (n, r.logs())
        assert r.scenes() == ['EndScene', leads[n]], (n, r.scenes())
        press2 = r.of('log', text='tag 2')[1]['t']
        assert r.first('scene', name=leads[n]) and r.of('scene')[1]['t'] >= press2
        assert effects(r, CAMERA) == (1 if n == 'cameraButton' else 0), n
        assert effects(r, TAP) == (1 if n == 'cameraButton' else 2), n  # the toggle, and home or replay


def test_home_and_replay_fade_for_a_second(game):
    s = shop(game)
    for n, target in (('homeButton', 'MainScene'), ('replayButton', 'SelectionScene')):
        r = game.play('tap 70.14 452.76\nwait 1\ntap %.3f %.3f\nwait 1.5\n' % s.open_at[n],
                      start='EndScene', size=SMALL, cow=3)
        assert r.code == 0, r.stderr
        (made, entered), = scene_times(r, target)
        assert abs(entered - made - 1.0) < 0.05, (n, made, entered)
        assert not os.path.exists(os.path.join(r.work, 'screenshot.png'))


def test_back_key_on_the_shop_only_logs(game):
    r = game.play('back\nwait 0.5\nback\n', start='EndScene', size=SMALL)
    assert r.code == 0
    assert r.logs('You pressed back button') == ['You pressed back button'] * 2
    assert r.scenes() == ['EndScene']
    assert r.of('host', call='hideAddBanner')


# --- the snapshot ----------------------------------------------------------------------------

def pixel(png, x, y_up):
    w, h, rows = png
    row = rows[h - 1 - int(y_up)]
    return tuple(row[int(x) * 4:int(x) * 4 + 4])


def test_two_snapshots_in_a_row_replace_the_picture(game):
    s = shop(game)
    cam = s.open_at['cameraButton']
    r = game.play('''
        tap 70.14 452.76
        wait 1
        tap %.3f %.3f
        wait 2.5
        tap 70.14 452.76
        wait 1
        tap %.3f %.3f
        wait 2.5
    ''' % (cam + cam), start='EndScene', size=SMALL)
    assert r.code == 0, r.stderr
    saves = [l for l in r.logs() if l in (FIRST_SAVE, LATER_SAVE)]
    assert saves == [FIRST_SAVE, LATER_SAVE]
    assert effects(r, CAMERA) == 2
    # Each snapshot starts the shop afresh behind a 2 s fade, closed again.
    assert r.scenes() == ['EndScene'] * 3
    for made, entered in scene_times(r, 'EndScene')[1:]:
        assert abs(entered - made - 2.0) < 0.05
    assert [l for l in r.logs() if l.startswith('tag')] == ['tag 1', 'tag 2'] * 2
    files = sorted(os.listdir(r.work))
    assert 'screenshot.png' in files
    assert not [f for f in files if f.startswith('screenshot.png.')], files  # no temporary file left
    w, h, _ = read_png(os.path.join(r.work, 'screenshot.png'))
    assert (w, h) == (960, 640)
    assert not [l for l in r.logs() if 'not saved' in l]


def test_snapshot_holds_the_whole_scene_with_the_open_drop_down(game):
    s = shop(game)
    for size in (FULL, '480x320'):
        cam = s.open_at['cameraButton']
        # 3 s in the stars have gone and the shopkeeper's eyes stay open: nothing moves between
        # the screen's shot and the snapshot two frames later.
        r = game.play('tap 70.14 452.76\nwait 3\nshot screen.png\ntap %.3f %.3f\nwait 0.2\n' % cam,
                      start='EndScene', size=size)
        assert r.code == 0, r.stderr
        snap = read_png(os.path.join(r.work, 'screenshot.png'))
        assert snap[:2] == (960, 640), size  # canvas resolution whatever the view's size
        if size != FULL:
            continue
        screen = read_png(os.path.join(r.work, 'screen.png'))
        assert screen[:2] == (960, 640)
        worst, off = 0, 0
        for y in range(0, 640, 2):
            a, b = snap[2][y], screen[2][y]
            for x in range(0, 960 * 4, 8):
                d = max(abs(a[x + i] - b[x + i]) for i in range(3))
                worst = max(worst, d)
                off += d > 24
        assert off < 0.002 * 480 * 320, (off, worst)
        # The open drop-down is in the picture: each button's middle shows its own colour, not the
        # wall behind it.
        for n, colour in (('homeButton', (0x2f, 0x8f, 0xd8)), ('replayButton', (0x7a, 0xc9, 0x43)),
                          ('cameraButton', (0xe0, 0x48, 0x3a))):
            x, y = s.open_at[n]
            px = pixel(snap, x - 22, y)
            assert all(abs(px[i] - colour[i]) < 30 for i in range(3)), (n, px)


def _full_disk():
    # Files may grow to 64 KiB, less than a snapshot: the write fails with "File too large" partway,
    # as on a full disk, instead of the signal ending the game.
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (64 * 1024, 64 * 1024))


def test_a_snapshot_that_fails_partway_keeps_the_old_picture_and_the_game_plays_on(game):
    # A missing or read-only folder is refused by the runner before the game starts; the game's
    # own handling of those is tested on the director (distribution_state_test.cpp).
    s = shop(game)
    folder = os.path.join(game.work, 'snap-full')
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    old = b'\x89PNG\r\n\x1a\n an earlier snapshot'
    with open(os.path.join(folder, 'screenshot.png'), 'wb') as f:
        f.write(old)
    r = game.play('''
        tap 70.14 452.76
        wait 1
        tap %.3f %.3f
        wait 2.5
        tap 70.14 452.76
        wait 1
        tap %.3f %.3f
        wait 1.5
    ''' % (s.open_at['cameraButton'] + s.open_at['homeButton']), start='EndScene', size=SMALL,
        writable=folder, preexec=_full_disk)
    assert r.code == 0, r.stderr
    failed = [l for l in r.logs() if 'not saved' in l]
    assert len(failed) == 1 and 'File too large' in failed[0], r.logs()
    assert LATER_SAVE in r.logs()
    # The game went on: into the new shop, where the drop-down works and home leads on.
    assert r.scenes() == ['EndScene', 'EndScene', 'MainScene'], r.scenes()
    with open(os.path.join(folder, 'screenshot.png'), 'rb') as f:
        assert f.read() == old
    assert sorted(os.listdir(folder)) == ['screenshot.png'], os.listdir(folder)


# --- the warehouse ---------------------------------------------------------------------------

UP1, DOWN1, UP2, DOWN2 = (402.254, 450), (402.254, 400), (803.366, 450), (803.366, 400)
TROLLEY1, TROLLEY2 = (234.93, 280), (633.8, 280)
NEXT, BACK = (890.64, 580.33), (70.2, 430.33)
SHUTTER_BUTTONS = ('upButton1', 'downButton1', 'upButton2', 'downButton2')


def enabled(tree):
    return tuple(node(tree, n)['enabled'] for n in SHUTTER_BUTTONS)


def test_shutter_buttons_are_off_while_their_shutter_moves_and_the_other_room_stays_locked(game):
    r = game.play('''
        dump
        tap %s %s
        frames 2
        dump
        tap %s %s
        tap %s %s
        wait 2
        dump
        wait 3.1
        dump
        tap %s %s
        frames 2
        dump
        wait 5.1
        dump
        tap %s %s
        wait 5.1
        dump
    ''' % (UP1 + UP1 + UP2 + DOWN1 + UP2), start='StoreScene', size=SMALL)
    assert r.code == 0, r.stderr
    start, rising, still_rising, up, lowering, down, locked = r.trees()
    assert enabled(start) == (True, False, True, False)
    assert enabled(rising) == (False, False, False, False)
    assert enabled(still_rising) == (False, False, False, False)
    assert 382 < node(still_rising, 'shutter1')['y'] < 682
    assert enabled(up) == (True, True, False, False)
    assert near(at(node(up, 'shutter1')), (223.599, 682))
    assert enabled(lowering) == (False, False, False, False)
    assert enabled(down) == (True, True, False, False)
    assert near(at(node(down, 'shutter1')), (223.599, 382))
    # Room 2 never opened: its buttons were off for every press.
    assert near(at(node(locked, 'shutter2')), (617.501, 378))
    assert enabled(locked) == (True, True, False, False)
    # Only the two presses that moved a shutter clicked; no burst for a shutter.
    assert effects(r, CLICK) == 2
    assert effects(r, SPARKLE) == 0


def test_only_one_trolley_is_ever_chosen(game):
    cases = [
        # (label, script, which trolley rolls out or None)
        ('room 1, tapped while rising, then both again',
         'tap %s %s\nwait 1\ntap %s %s\nwait 0.5\ntap %s %s\ntap %s %s\nwait 2\ndump\n' % (UP1 + TROLLEY1 + TROLLEY1 + TROLLEY2), 1),
        ('room 2', 'tap %s %s\nwait 5.1\ntap %s %s\nwait 1\ntap %s %s\nwait 2.5\ndump\n' % (UP2 + TROLLEY2 + TROLLEY1), 2),
        ('shutter sent down again', 'tap %s %s\nwait 5.1\ntap %s %s\nframes 2\ntap %s %s\nwait 1\ndump\n'
         % (UP1 + DOWN1 + TROLLEY1), None),
        ('the other room is shut', 'tap %s %s\nwait 1\ntap %s %s\nwait 1\ndump\n' % (UP1 + TROLLEY2), None),
        ('no shutter raised', 'tap %s %s\ntap %s %s\nwait 1\ndump\n' % (TROLLEY1 + TROLLEY2), None),
    ]
    for label, script, chosen in cases:
        r = game.play(script, start='StoreScene', size=SMALL)
        assert r.code == 0, (label, r.stderr)
        tree = r.trees()[-1]
        assert effects(r, SPARKLE) == (1 if chosen else 0), label
        for i, rest in ((1, (234.93, 280)), (2, (633.803, 280))):
            t = node(tree, 'trolley%d' % i)
            if i == chosen:
                assert t['z'] == 20 and near(at(t), (240.0, 72.0)) and near(t['scale'], (0.8, 0.8)), (label, t)
            else:
                assert t['z'] == 5 and near(at(t), rest, 0.01) and near(t['scale'], (0.4, 0.4)), (label, t)


def test_the_forklift_takes_the_top_right_box(game):
    # Trolley 1 rolls out in 2 s, trolley 2 in 3 s; then the lifter drives 5 s, stops and lifts.
    for trolley, tap_at, out in ((1, TROLLEY1, 2), (2, TROLLEY2, 3)):
        up = UP1 if trolley == 1 else UP2
        arrive = out + 5
        r = game.play('''
            tap %s %s
            frames 2
            tap %s %s
            wait %s
            dump
            wait 0.2
            dump
            wait 4
            dump
            wait 7.2
            dump
        ''' % (up + tap_at + (arrive - 0.1,)), start='StoreScene', size=SMALL)
        assert r.code == 0, r.stderr
        driving, lifting, gone, away = r.trees()
        assert not node(driving, 'nextButton')['visible'], trolley
        assert node(driving, 'lifter')['x'] > 640.34
        assert node(lifting, 'nextButton')['visible'], trolley
        assert near(at(node(lifting, 'lifter')), (640.338, 136.0))
        assert node(lifting, 'liftPlatform')['y'] > 138
        # 4 s after the lifter stopped: the box has gone over, both rooms lost their top right box.
        for t in (1, 2):
            assert not node(gone, 'trolleyBox%d_4' % t)['visible'], (trolley, t)
            assert node(gone, 'trolleyBox%d_1' % t)['visible']
        assert near(at(node(gone, 'trolleyBox%d_4' % trolley)), (400, 125))
        assert node(gone, 'platformBox')['visible']
        assert near(at(node(gone, 'liftPlatform')), (-86.197, 136.0))
        assert near(at(node(away, 'lifter')), (1640.338, 136.0))


def test_each_distribution_scene_leaves_by_its_own_buttons(game):
    cases = [
        ('StoreScene', BACK, 0.2, 'MilkPackingScene'),
        ('BoxLoadingScene', BACK, 0.2, 'MilkPackingScene'),
        ('BoxLoadingScene', NEXT, 11.2, 'MarketScene'),
        ('MarketScene', BACK, 0.2, 'BoxLoadingScene'),
        ('MarketScene', (890.64, 430.33), 1.0, 'EndScene'),  # Next leaves mid-drive
    ]
    for start, p, when, target in cases:
        r = game.play('wait %s\ntap %s %s\nwait 0.6\nback\n' % ((when,) + p), start=start, size=SMALL)
        assert r.code == 0, r.stderr
        assert r.scenes() == [start, target], (start, target, r.scenes())
        (made, entered), = scene_times(r, target)
        assert abs(entered - made - 0.5) < 0.05
        assert effects(r, TAP) == 1
        assert not r.of('stopAllEffects')
        assert r.logs('You pressed back button') == ['You pressed back button'], start
        assert r.first('host', call='showAddBanner'), start


# --- the truck loading and the drive to market -------------------------------------------------

def test_truck_loading_plays_by_itself_and_no_touch_changes_it(game):
    plain = game.play('wait 4.9\ndump\nwait 6.2\ndump\nwait 2.1\ndump\n', start='BoxLoadingScene', size=SMALL)
    # Taps on the boxes, the forklift, the truck and the hidden Next change nothing.
    # Taps on the boxes, the forklift, the truck and the hidden Next change nothing; the dumps come
    # at the same frames as above (a tap takes one frame, a drag of 10 moves eleven).
    touched = game.play('''
        wait 1
        tap 800 151
        wait 2
        tap 1000 200
        drag 740 291 300 300
        wait 1.6
        tap 890.64 580.33
        frames 4
        dump
        wait 3
        tap 300 300
        tap 890.64 580.33
        frames 190
        dump
        wait 2.1
        dump
    ''', start='BoxLoadingScene', size=SMALL)
    for r in (plain, touched):
        assert r.code == 0, r.stderr
        assert r.scenes() == ['BoxLoadingScene']
        before, loaded, left = r.trees()
        assert not node(before, 'nextButton')['visible']
        assert node(before, 'openGate')['visible'] and not node(before, 'closedGate')['visible']
        # 11 s: the boxes are on; the gate shuts, Next shows, the truck starts off.
        assert node(loaded, 'nextButton')['visible']
        assert node(loaded, 'closedGate')['visible']
        assert not node(loaded, 'openGate')['visible'] and not node(loaded, 'gateHandle')['visible']
        assert near(at(node(loaded, 'lifter')), (1000.338, 136.0))
        assert near(at(node(loaded, 'liftPlatform')), (-86.197, 278.0))
        # 13 s: truck and boxes out of sight to the left, by their own distances.
        assert near(at(node(left, 'truck')), (-486.479, 279.0))
        assert near(at(node(left, 'boxStack')), (-370.789, 316))
        smoke = [n for n in find_nodes(left, kind='particles') if n.get('name', '').startswith('smoke')]
        assert len(smoke) == 2
    assert plain.trees() == touched.trees()
    assert effects(touched, TAP) == 0


def test_market_truck_stops_after_five_seconds_with_its_tyres_still(game):
    r = game.play('dump\nwait 5.1\ndump\nwait 1\ndump\n', start='MarketScene', size=SMALL)
    assert r.code == 0, r.stderr
    start, stopped, later = r.trees()
    assert node(start, 'nextButton')['visible'] and node(start, 'backButton')['visible']
    assert near(at(node(start, 'nextButton')), (890.64, 430.33), 0.01)
    assert near(at(node(stopped, 'truck')), (400.338, 280))
    for tyre in ('leftTyre', 'rightTyre'):
        assert node(stopped, tyre)['rot'] == node(later, tyre)['rot'], tyre
    # On the way the tyres turned anticlockwise (negative angles).
    mid = game.play('wait 0.3\ndump\n', start='MarketScene', size=SMALL).trees()[0]
    assert node(mid, 'leftTyre')['rot'] < 0


# --- the chapter as one script -----------------------------------------------------------------

MARKET_NEXT = (890.64, 430.33)


def chapter(s, end='homeButton'):
    """From the warehouse as it is entered to the title (or cow selection): a shutter, a trolley,
    the forklift, the loading, the drive, a snapshot at the counter and home (or replay)."""
    return ('tap %.3f %.3f\n' % UP1 + 'wait 0.5\n' +
            'tap %.3f %.3f\n' % TROLLEY1 +
            'wait 7.2\n'
            'tap %.3f %.3f\n' % NEXT + 'wait 0.6\nexpect scene BoxLoadingScene\n'
            'wait 11.2\n'
            'tap %.3f %.3f\n' % NEXT + 'wait 0.6\nexpect scene MarketScene\n'
            'wait 5.2\n'
            'tap %.3f %.3f\n' % MARKET_NEXT + 'wait 0.6\nexpect scene EndScene\n'
            'tap %.3f %.3f\n' % TOGGLE + 'wait 1\n' +
            'tap %.3f %.3f\n' % s.open_at['cameraButton'] + 'wait 2.2\nexpect scene EndScene\n'
            'tap %.3f %.3f\n' % TOGGLE + 'wait 1\n' +
            'tap %.3f %.3f\n' % s.open_at[end] + 'wait 1.2\n')


def test_the_chapter_plays_through_from_the_warehouse(game):
    s = shop(game)
    r = game.play(chapter(s) + 'expect scene MainScene\n', start='StoreScene', size=SMALL)
    assert r.code == 0, (r.code, r.stderr[-2000:])
    assert r.scenes() == ['StoreScene', 'BoxLoadingScene', 'MarketScene', 'EndScene', 'EndScene', 'MainScene']
    assert r.logs(FIRST_SAVE) and os.path.exists(os.path.join(r.work, 'screenshot.png'))
    assert not [l for l in r.logs() if 'missing' in l or 'cannot' in l], r.logs()


if __name__ == '__main__':
    main(globals())
