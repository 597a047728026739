"""The farmyard: the entrance lock, choosing a cow, and the hand-over to the washing scene."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from runner import find_nodes, main, node  # noqa: E402

FRAME = 1 / 60
SMALL = '240x160'  # a small view keeps the runs cheap; taps still go through the view conversion

# Where each cow stands once the black one has walked out of the barn (3.1 s on).
COWS = [
    # value, node name, a point inside its box, frame-1 picture
    (1, 'blackCow', (777.7, 322), 'selection/black cow/1.png'),
    (2, 'brownCow', (612, 360.5), 'selection/brown cow/1.png'),
    (3, 'whiteCow', (196.2, 352.5), 'selection/white cow/1.png'),
]
# Where each cow stands then, and its scale.
SPOTS = {'blackCow': (777.7465, 322), 'brownCow': (611.97174, 360.50003), 'whiteCow': (196.19725, 352.5)}
STANDING_SCALE = 0.35

# The walk cycle holds each picture 0.3 s (18 frames): (frame, picture) a few frames either side of each
# swap, counted from the frame in which the walk starts.
WALK_FRAMES = [(1, 1), (15, 1), (21, 2), (33, 2), (39, 3), (51, 3), (59, 1)]
DOOR_OPEN = 'CowSoundParticels/door_open.mp3'


def at(n, p, tol=0.01):
    return abs(n['x'] - p[0]) < tol and abs(n['y'] - p[1]) < tol


def walk_dumps(since=0):
    """A dump at each of WALK_FRAMES, `since` frames of the walk having passed already."""
    lines = []
    for frame, _ in WALK_FRAMES:
        lines.append('frames %d\ndump\n' % (frame - since))
        since = frame
    return ''.join(lines)


def standing(n, name):
    return at(n, SPOTS[name]) and n['scale'] == [STANDING_SCALE] * 2 and n['z'] == 8


def choices(r):
    return [l for l in r.logs() if l.startswith('cow Selected  ')]


def test_taps_during_the_entrance_choose_nothing(game):
    # Each cow tapped where it is at that moment, the black one on its way out of the barn.
    r = game.play('''
        wait 0.5
        tap 835 374.5
        wait 1.5
        tap 612 360.5
        wait 0.9
        tap 196.2 352.5
        tap 780 324
        wait 12
    ''', start='SelectionScene', cow=3, size=SMALL)
    assert r.code == 0, r.stderr
    assert choices(r) == []
    assert not r.of('effect', file='CowSoundParticels/color_category_chancge-01.mp3')
    assert r.scenes() == ['SelectionScene']


def test_each_cow_can_be_chosen_once(game):
    for value, name, (x, y), pic in COWS:
        others = [c for c in COWS if c[0] != value]
        # A second tap on the chosen cow, then taps on both others: all ignored.
        r = game.play('''
            wait 3.2
            tap %g %g
            frames 2
            dump
            tap %g %g
            wait 1
            tap %g %g
            tap %g %g
            wait 9.05
            dump
        ''' % ((x, y, x, y) + others[0][2] + others[1][2]), start='SelectionScene', size=SMALL)
        assert r.code == 0, r.stderr
        assert choices(r) == ['cow Selected  %d' % value], (name, choices(r))
        assert len(r.of('effect', file='CowSoundParticels/color_category_chancge-01.mp3')) == 1
        picked, walked = r.trees()
        assert node(picked, name)['z'] == 15
        # 10 s after the tap the cow stands at the front, full grown, on its standing picture.
        cow = node(walked, name)
        assert abs(cow['x'] - 437.88736) < 0.01 and abs(cow['y'] - 268.5) < 0.01, cow
        assert abs(cow['scale'][0] - 0.8) < 1e-4, cow['scale']
        assert cow['pic'] == pic
        # The others did not move; the black cow stays where its entrance ended.
        for _, other, _, other_pic in others:
            n = node(walked, other)
            assert n['pic'] == other_pic and standing(n, other), (name, other, n['x'], n['y'], n['scale'], n['z'])


def test_the_entrance_and_the_walk_cycle(game):
    # The black cow's walk out of the barn, the yard at 3.2 s, then the white cow chosen and walking.
    r = game.play('dump\n' + walk_dumps() + 'frames %d\ndump\n' % (192 - WALK_FRAMES[-1][0]) +
                  'tap 196.2 352.5\n' + walk_dumps(since=1), start='SelectionScene', size=SMALL)
    assert r.code == 0, r.stderr
    created, *trees = r.trees()
    coming, end, walking = trees[:7], trees[7], trees[8:]
    sound = r.of('effect', file=DOOR_OPEN)
    assert len(sound) == 1 and sound[0]['frame'] == r.first('scene', name='SelectionScene')['frame']

    black = node(created, 'blackCow')
    assert at(black, (835.07043, 374.5)) and black['scale'] == [0.17, 0.17]
    assert [node(t, 'blackCow')['pic'] for t in coming] == [
        'selection/black cow/%d.png' % n for _, n in WALK_FRAMES]
    for t in coming:  # the others stand still meanwhile
        assert node(t, 'brownCow')['pic'] == 'selection/brown cow/1.png'
        assert node(t, 'whiteCow')['pic'] == 'selection/white cow/1.png'
    # The door swings open at 0.5 s and 1 s.
    door = [node(t, 'barnDoor') for t in (created, coming[1], coming[3])]
    assert [(d['pic'], d['z']) for d in door] == [('selection/door ani/1.png', 10), ('selection/door ani/1.png', 10),
                                                  ('selection/door ani/2.png', 10)]

    # The entrance's end: the black cow stands at its spot, grown, and the door has dropped behind it.
    assert standing(node(end, 'blackCow'), 'blackCow') and node(end, 'blackCow')['pic'] == 'selection/black cow/1.png'
    door = node(end, 'barnDoor')
    assert door['pic'] == 'selection/door ani/3.png' and door['z'] == 7

    # The chosen cow walks on the cycle; the black one does not walk again.
    assert [node(t, 'whiteCow')['pic'] for t in walking] == [
        'selection/white cow/%d.png' % n for _, n in WALK_FRAMES]
    for t in walking:
        assert node(t, 'blackCow')['pic'] == 'selection/black cow/1.png' and standing(node(t, 'blackCow'), 'blackCow')
        assert node(t, 'brownCow')['pic'] == 'selection/brown cow/1.png'


def test_the_brown_cow_goes_on_to_the_washing_scene(game):
    r = game.play('''
        wait 3.2
        tap 612 360.5
        wait 11.5
        expect scene WashScene
        dump
    ''', start='SelectionScene', cow=1, size=SMALL)
    assert r.code == 0, r.stderr
    tapped = r.first('log', text='cow Selected  2')['t']
    wash = r.first('scene', name='WashScene')
    # Scheduled 10.3 s after the tap; the engine's float delay may round it up by one frame.
    assert 10.3 - 1e-6 <= wash['t'] - tapped <= 10.3 + FRAME + 1e-6, wash['t'] - tapped
    assert r.entered() == ['SelectionScene', 'WashScene']
    assert r.first('entered', name='WashScene')['t'] - wash['t'] >= 1 - FRAME
    assert 'cow Selected in wash scene 2' in r.logs()
    (tree,) = r.trees()
    cow = node(tree, 'cow')
    assert cow['pic'].startswith('selection/brown cow/'), cow['pic']
    parts = {c['pic'] for c in cow['children']}
    assert 'selection/common items/4 brown & white cow/nose.png' in parts


def test_the_buttons_never_appear(game):
    r = game.play('''
        wait 3.2
        dump
        tap 890.63995 580.3299
        tap 70.19997 580.3299
        back
        wait 1
    ''', start='SelectionScene', size=SMALL)
    assert r.code == 0, r.stderr
    (tree,) = r.trees()
    buttons = find_nodes(tree, kind='button')
    assert len(buttons) == 2 and not any(b['visible'] for b in buttons)
    spots = {b['pic']: (b['x'], b['y']) for b in buttons}
    assert spots == {'btns 2/next-btn.png': (890.63995, 580.3299), 'btns 2/back-btn.png': (70.19997, 580.3299)}, spots
    menu = find_nodes(tree, kind='menu')[0]
    assert menu['z'] == 10
    assert r.scenes() == ['SelectionScene']
    assert not r.of('effect', file='CowSoundParticels/general_tap.mp3')
    # The Back key still asks for the exit dialogue.
    assert r.of('host', call='showExitDialogue')
    assert r.logs('You pressed back button') == ['You pressed back button']


main(globals())
