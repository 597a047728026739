"""The farmyard: the entrance lock, choosing a cow, and the hand-over to the washing scene."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from runner import find_nodes, main  # noqa: E402

FRAME = 1 / 60
SMALL = '240x160'  # a small view keeps the runs cheap; taps still go through the view conversion

# Where each cow stands once the black one has walked out of the barn (3.1 s on).
COWS = [
    # value, node name, a point inside its box, frame-1 picture
    (1, 'blackCow', (777.7, 322), 'selection/black cow/1.png'),
    (2, 'brownCow', (612, 360.5), 'selection/brown cow/1.png'),
    (3, 'whiteCow', (196.2, 352.5), 'selection/white cow/1.png'),
]


def node(tree, name):
    hits = find_nodes(tree, name=name)
    assert len(hits) == 1, 'expected one node named %s, found %d' % (name, len(hits))
    return hits[0]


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
            assert node(walked, other)['pic'] == other_pic
        if value != 1:
            black = node(walked, 'blackCow')
            assert abs(black['x'] - 777.7465) < 0.01 and abs(black['y'] - 322) < 0.01, black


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
    menu = find_nodes(tree, kind='menu')[0]
    assert menu['z'] == 10
    assert r.scenes() == ['SelectionScene']
    assert not r.of('effect', file='CowSoundParticels/general_tap.mp3')
    # The Back key still asks for the exit dialogue.
    assert r.of('host', call='showExitDialogue')
    assert r.logs('You pressed back button') == ['You pressed back button']


main(globals())
