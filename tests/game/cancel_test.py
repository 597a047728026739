"""A touch the system takes away (a call comes in, a system gesture) ends as a release does, in every
scene: a drag cancelled half way puts its object back where a let-go would, an object the scene keeps
picked stays picked, and a pressed button does not fire."""
from runner import at, effects, main, node

FULL = '960x640'  # the view is the canvas: the points below reach the scenes unchanged

# scene, what comes first, where the finger goes down, where it goes on to, and per node what the
# let-go leaves: its place (None: not checked) and whether it shows.
CASES = [
    # The cloth, once the cow has stopped: back on the shelf, the in-hand copy hidden again.
    ('WashScene', 'wait 16.5\n', (840, 488), [(600, 300), (400, 250)],
     {'scrubCloth': ((840.141, 488.5), False), 'shelfCloth': (None, True)}),
    # The cream tube: back into the closed box.
    ('VeternaityScene', 'wait 0.5\n', (157, 248), [(300, 200), (350, 220)],
     {'creamTube': ((157.183, 248.0), False), 'closedBox': (None, True)}),
    # A milking machine: 30 points above the stack it was taken from.
    ('MilkScene', 'wait 0.5\n', (280, 20), [(300, 120), (320, 140)],
     {'machine1': ((280, 50), True)}),
]


def ending(game, start, before, down, moves, how):
    script = before + 'down %g %g\n' % down + ''.join('move %g %g\n' % m for m in moves)
    script += '%s %g %g\nwait 0.5\ndump\n' % ((how,) + moves[-1])
    r = game.play(script, start=start, size=FULL, cow=2)
    assert r.code == 0, r.stderr[-2000:]
    return r


def compare(game, start, before, down, moves, want):
    released = ending(game, start, before, down, moves, 'up')
    cancelled = ending(game, start, before, down, moves, 'cancel')
    # The same scene afterwards, the same sounds on the same frames.
    assert cancelled.trees()[-1] == released.trees()[-1], start
    sounds = lambda r: [(e['frame'], e['file']) for e in r.events if e['ev'] == 'effect']
    assert sounds(cancelled) == sounds(released), start
    tree = cancelled.trees()[-1]
    for name, (place, shown) in want.items():
        n = node(tree, name)
        if place is not None:
            assert at(n) == place, (start, name, at(n))
        assert n['visible'] == shown, (start, name)
    return cancelled


def test_a_cancelled_drag_ends_as_a_release(game):
    for start, before, down, moves, want in CASES:
        r = compare(game, start, before, down, moves, want)
        assert effects(r.events, 'CowSoundParticels/click.mp3'), start  # it was picked up


def test_a_cancelled_drum_goes_back_to_its_place(game):
    # The gate handle first, then the first drum, as its scene's tests take them.
    r = game.play('wait 0.5\ndump\n', start='LoadingScene', size=FULL)
    tree = r.trees()[0]
    handle, drum = node(tree, 'handle'), node(tree, 'drum1')
    before = 'wait 0.5\ntap %g %g\nwait 2\n' % (handle['x'], handle['y'])
    compare(game, 'LoadingScene', before, (drum['x'], drum['y']), [(600, 300), (560, 280)],
            {'drum1': (at(drum), True)})


def test_the_milk_can_stays_picked_after_a_cancel(game):
    # Let go, the can stays where the finger left it and the next move of any touch carries it on;
    # a cancel does the same.
    lid, can = (412.39438, 402), (200.32396, 300)
    script = ('wait 2.1\ntap %g %g\nwait 2.1\n' % lid + 'down %g %g\nmove 300 250\ncancel 300 250\ndump\n' % can +
              'down 800 100\nmove 700 120\ndump\n')
    r = game.play(script, start='BoilingScene', size=FULL)
    assert r.code == 0, r.stderr[-2000:]
    let_go, carried = r.trees()
    assert at(node(let_go, 'milkCan')) == (300, 250)
    assert at(node(carried, 'milkCan')) == (700, 120)


def test_a_cancelled_press_on_a_button_does_nothing(game):
    back = (70.19997, 430.3299)
    r = game.play('wait 0.6\ndown %g %g\ncancel %g %g\nwait 1\n' % (back + back), start='WashScene', size=FULL)
    assert r.code == 0, r.stderr[-2000:]
    assert r.scenes() == ['WashScene']
    assert not effects(r.events, 'CowSoundParticels/general_tap.mp3')


main(globals())
