"""The vet's room through the runner: the six steps in order, each refusing input that comes before its
turn, the injection's two timed phases, the five bursts, the box that opens the germ game, and Back."""
from runner import at, box, effects, find_nodes, inside, main, node

VET = 'VeternaityScene'
SMALL = '240x160'  # a small view keeps the runs cheap; touches still go through the view conversion
FULL = '960x640'  # the view is the canvas: a point given in the script reaches the scene unchanged
TUBE = (157.1831, 247.99994)
LOWER = (466.47882, 152)
UPPER = (562.81683, 288)
BANDAGE_REST = (125.07037, 223.99995)
INJECTION_REST = (148.73233, 231.99997)
INJECTION_LET_GO = (148.73233, 281.99997)
INJECTION_FILLING = (209.57736, 397.99994)
FILLER = (206.19699, 491.99988)
INJECTION_HAND = (621.97156, 385.99988)
FINAL_BOX_REST = (121.689865, 233.9999)
BOX_HAND = (344.78857, 213.99985)
BACK = (70.19997, 430.3299)

CLICK = 'CowSoundParticels/click.mp3'
SPARKLE = 'CowSoundParticels/sparkle.mp3'


def r3(p):
    return (round(p[0], 3), round(p[1], 3))


class Room:
    """Points of the room read from its first dump, so that the gestures follow the pictures' sizes."""

    def __init__(self, game):
        r = game.play('dump\n', start=VET, size=SMALL)
        assert r.code == 0, r.stderr
        self.tree = r.trees()[0]
        # A grown blob: its top-right corner stays, it hangs down by its full height.
        self.upper_blob = self.middle(box(node(self.tree, 'upperCreamBlob'), (1, 1)))
        self.lower_blob = self.middle(box(node(self.tree, 'lowerCreamBlob'), (1, 1)))
        # A blob without cream has no height: its box is its top edge, which every later box keeps. Taps
        # there reach the blob whatever its growth, so only the scene's own guard can refuse them.
        self.upper_edge = self.top_edge(node(self.tree, 'upperCreamBlob'))
        self.lower_edge = self.top_edge(node(self.tree, 'lowerCreamBlob'))

    @staticmethod
    def top_edge(blob):
        b = box(blob)
        assert b[1] == b[3] == blob['y'], b
        return ((b[0] + b[2]) / 2, blob['y'])

    @staticmethod
    def middle(b):
        return ((b[0] + b[2]) / 2, (b[1] + b[3]) / 2)

    def only_on(self, name, avoid, required=True):
        """A point on `name`'s resting box and on none of the resting boxes named in `avoid` (None, when
        not `required`, if there is none)."""
        b = box(node(self.tree, name))
        others = [box(node(self.tree, n)) for n in avoid]
        steps = 24
        for i in range(1, steps):
            for j in range(1, steps):
                p = (b[0] + (b[2] - b[0]) * i / steps, b[1] + (b[3] - b[1]) * j / steps)
                if not any(inside(p, o) for o in others):
                    return p
        assert not required, '%s lies under %s everywhere' % (name, avoid)
        return None


def steps(room):
    """The six steps done right, each with the wait that lets its animation end."""
    return [
        # 1: the tube over both wounds.
        ('down %.3f %.3f\nmove 300 200\nmove %.3f %.3f\nmove %.3f %.3f\nup %.3f %.3f\n' %
         (TUBE + LOWER + UPPER + UPPER), 'wait 2.1\n'),
        # 2: tap each blob.
        ('tap %.3f %.3f\ntap %.3f %.3f\n' % (room.upper_blob + room.lower_blob), 'wait 2.1\n'),
        # 3: both bandages.
        ('drag %.3f %.3f %.3f %.3f\ndrag %.3f %.3f %.3f %.3f\n' % (BANDAGE_REST + LOWER + BANDAGE_REST + UPPER), ''),
        # 4: the injection to the filler; 4 s of filling.
        ('drag %.3f %.3f %.3f %.3f\n' % (INJECTION_REST + (FILLER[0], FILLER[1] - 12)), 'wait 4.1\n'),
        # 5: the filled injection to the hand; 8 s of injecting.
        ('drag %.3f %.3f %.3f %.3f\n' % (INJECTION_FILLING + INJECTION_HAND), 'wait 8.1\n'),
        # 6: the box to its hand.
        ('drag %.3f %.3f %.3f %.3f\n' % (FINAL_BOX_REST + BOX_HAND), 'wait 1\n'),
    ]


def done(room, n, settle=True):
    s = steps(room)[:n]
    return ''.join(g + (w if settle or i < n - 1 else '') for i, (g, w) in enumerate(s))


def between_dumps(r):
    """Events between consecutive dumps, with the trees on either side."""
    idx = [i for i, e in enumerate(r.events) if e['ev'] == 'tree']
    return [(r.events[a]['nodes'], r.events[a + 1:b], r.events[b]['nodes']) for a, b in zip(idx, idx[1:])]


def test_full_pass_opens_the_germ_game(game):
    room = Room(game)
    script = 'wait 0.5\n' + ''.join(g + w + 'dump\n' for g, w in steps(room))
    r = game.play(script, start=VET, size=SMALL)
    assert r.code == 0, r.stderr
    t1, t2, t3, t4, t5 = r.trees()[:5]

    for blob in ('upperCreamBlob', 'lowerCreamBlob'):
        assert node(t1, blob)['scale'] == [1, 1]
    assert node(t1, 'lowerWoundHand')['visible'] and node(t1, 'upperWoundHand')['visible']
    assert not node(t1, 'creamTube')['visible'] and at(node(t1, 'creamTube')) == r3(TUBE)
    assert node(t1, 'closedBox')['visible']

    for spread in ('upperCreamSpread', 'lowerCreamSpread'):
        assert node(t2, spread)['visible'] and node(t2, spread)['opacity'] == 255
    for blob in ('upperCreamBlob', 'lowerCreamBlob'):
        assert node(t2, blob)['opacity'] == 0
    assert not node(t2, 'lowerWoundHand')['visible'] and not node(t2, 'upperWoundHand')['visible']
    assert node(t2, 'bandageBox')['visible'] and not node(t2, 'closedBox')['visible']
    assert node(t2, 'firstBandage')['visible'] and node(t2, 'secondBandage')['visible']

    assert at(node(t3, 'firstBandage')) == r3(LOWER) and at(node(t3, 'secondBandage')) == r3(UPPER)
    assert node(t3, 'injectionBox')['visible'] and not node(t3, 'bandageBox')['visible']

    inj = node(t4, 'injection')
    assert inj['pic'] == 'veternatiy scene/screen items/injection ani/3.png' and at(inj) == r3(INJECTION_FILLING)
    assert node(t4, 'injectionHand')['visible'] and not node(t4, 'filler')['visible']
    # The bottle is hidden at 4 s; its liquid's 5 s growth goes on, unseen.
    assert 0 < node(node(t4, 'filler')['children'], 'fillerLiquid')['scale'][1] < 1
    assert not node(t4, 'injectionBox')['visible']

    inj = node(t5, 'injection')
    assert not inj['visible'] and inj['rot'] == -120 and at(inj) == r3(INJECTION_HAND)
    assert inj['pic'] == 'veternatiy scene/screen items/injection ani/1.png'
    assert node(t5, 'finalBox')['visible'] and not node(t5, 'injectionHand')['visible']

    # A burst for each bandage, the filling, the injection and the box; the box opens the germ game
    # without a tap sound and without stopping any sound.
    assert effects(r.events).count(SPARKLE) == 5
    assert r.scenes() == [VET, 'GermMiniGameScene']
    assert not r.of('effect', file='CowSoundParticels/general_tap.mp3') and not r.of('stopAllEffects')


def test_steps_refuse_input_before_their_turn(game):
    room = Room(game)
    # Each gesture begins on its own object, away from the objects of the steps before it (which may
    # be open when it is tried).
    bandage = 'drag %.3f %.3f %.3f %.3f\n' % (room.only_on('firstBandage', ['creamTube']) + LOWER)
    injection = 'drag %.3f %.3f %.3f %.3f\n' % (room.only_on('injection', ['creamTube', 'firstBandage']) + FILLER)
    final_box = 'drag %.3f %.3f %.3f %.3f\n' % (
        room.only_on('finalBox', ['creamTube', 'firstBandage', 'injection']) + BOX_HAND)
    blobs = 'tap %r %r\ntap %r %r\n' % (room.upper_edge + room.lower_edge)  # no cream on either yet
    # Before the cream a touch anywhere on the closed box takes the tube out: the later objects are
    # tried then only where they reach beyond the box.
    beyond_box = [g % (p + to) for g, p, to in (
        ('drag %.3f %.3f %.3f %.3f\n', room.only_on(n, ['closedBox'], required=False), to)
        for n, to in (('firstBandage', LOWER), ('injection', FILLER), ('finalBox', BOX_HAND))) if p]
    busy_injection = 'drag %.3f %.3f %.3f %.3f\n' % (INJECTION_FILLING + INJECTION_HAND)
    # (what is done, the gestures that must do nothing then)
    cases = [
        (done(room, 0), [blobs] + beyond_box),
        (done(room, 1), [bandage, injection, final_box]),
        (done(room, 2), [injection, final_box]),
        (done(room, 3), [final_box]),
        (done(room, 4, settle=False), [busy_injection, final_box]),  # while the injection fills
        # A touch end in the injecting phase lets go of the injection that the filling kept in hand.
        (done(room, 4) + 'tap 700 100\n', [final_box]),
        (done(room, 5, settle=False), [final_box]),  # while the injection is given
    ]
    watched = ('creamTube', 'closedBox', 'upperCreamSpread', 'lowerCreamSpread', 'bandageBox', 'firstBandage',
               'secondBandage', 'injection', 'filler', 'injectionHand', 'finalBox', 'boxHand')
    for prefix, refused in cases:
        script = 'wait 0.5\n' + prefix + ''.join('dump\n' + g + 'dump\n' for g in refused)
        r = game.play(script, start=VET, size=FULL if blobs in refused else SMALL)  # edge taps must be exact
        assert r.code == 0, r.stderr
        pairs = between_dumps(r)[0::2]
        assert len(pairs) == len(refused)
        for (before, events, after), gesture in zip(pairs, refused):
            label = (prefix.count('\n'), gesture.split('\n')[0])
            assert effects(events) == [], (label, effects(events))
            for n in watched:
                a, b = node(before, n), node(after, n)
                assert (a['visible'], at(a)) == (b['visible'], at(b)), (label, n)
            assert not [e for e in events if e['ev'] == 'scene'], label
        assert r.scenes() == [VET]


def test_cream_and_spreading_per_wound(game):
    room = Room(game)
    script = ('wait 0.5\n'
              # Cream on the lower wound only, then let go.
              'down %.3f %.3f\nmove %.3f %.3f\nup %.3f %.3f\nwait 2.1\ndump\n' % (TUBE + LOWER + LOWER) +
              # The upper blob is not ready; the lower one is, before the other wound has cream. Both taps
              # land on the blobs' top edges, which the uncreamed upper blob's box is.
              'tap %r %r\ndump\ntap %r %r\ndump\n' % (room.upper_edge + room.lower_edge) +
              # Picking the tube again shows both wound hands again.
              'down %.3f %.3f\ndump\nmove %.3f %.3f\nup %.3f %.3f\nwait 2.1\ndump\n' % (TUBE + UPPER + UPPER) +
              # The second tap: the bandage box opens at its touch end, not before.
              'down %r %r\ndump\nup %r %r\ndump\n' % (room.upper_edge + room.upper_edge))
    r = game.play(script, start=VET, size=FULL)
    assert r.code == 0, r.stderr
    lower_only, after_upper_tap, after_lower_tap, picked, both, second_down, second_up = r.trees()
    assert node(lower_only, 'lowerCreamBlob')['scale'] == [1, 1] and node(lower_only, 'upperCreamBlob')['scale'] == [1, 0]
    assert node(lower_only, 'closedBox')['visible'] and not node(lower_only, 'creamTube')['visible']
    assert not node(lower_only, 'lowerWoundHand')['visible'] and node(lower_only, 'upperWoundHand')['visible']
    assert not node(after_upper_tap, 'upperCreamSpread')['visible']
    assert node(after_lower_tap, 'lowerCreamSpread')['visible']
    assert node(picked, 'lowerWoundHand')['visible'] and node(picked, 'upperWoundHand')['visible']
    assert node(both, 'upperCreamBlob')['scale'] == [1, 1]
    assert not node(second_down, 'bandageBox')['visible'] and node(second_down, 'upperCreamSpread')['visible']
    assert node(second_up, 'bandageBox')['visible'] and not node(second_up, 'closedBox')['visible']
    # Two picks of the tube, two blobs; the early tap on the same point as the later one is silent.
    assert effects(r.events).count(CLICK) == 4


def test_bandages_one_after_the_other(game):
    room = Room(game)
    script = ('wait 0.5\n' + done(room, 2) +
              # The stack gives the first bandage; it lands on the lower wound.
              'drag %.3f %.3f %.3f %.3f\ndump\n' % (BANDAGE_REST + LOWER) +
              # The second, dragged over the bandaged lower wound, lands only on the free upper one.
              'down %.3f %.3f\nmove %.3f %.3f\nmove %.3f %.3f\ndump\nup %.3f %.3f\ndump\n' %
              (BANDAGE_REST + LOWER + UPPER + UPPER))
    r = game.play(script, start=VET, size=SMALL)
    assert r.code == 0, r.stderr
    first, over_both, placed = r.trees()
    assert at(node(first, 'firstBandage')) == r3(LOWER)
    assert at(node(first, 'secondBandage')) == r3(BANDAGE_REST) and not node(first, 'injectionBox')['visible']
    assert at(node(over_both, 'secondBandage')) == r3(UPPER)
    assert node(placed, 'injectionBox')['visible'] and not node(placed, 'bandageBox')['visible']
    assert effects(r.events).count(SPARKLE) == 2


def test_injection_let_go_and_picked_up_again(game):
    room = Room(game)
    script = ('wait 0.5\n' + done(room, 3) +
              # Let go away from the filler: it lies 50 points above its first place, its box hidden.
              'drag %.3f %.3f 400 300\ndump\n' % INJECTION_REST +
              # At a later touch end the box with the injection shows again; the injection stays.
              'tap 700 100\ndump\n' +
              # Filling; the finger lifts while it runs.
              'drag %.3f %.3f %.3f %.3f\nwait 4.1\n' % (INJECTION_LET_GO + (FILLER[0], FILLER[1] - 12)) +
              # The next move of any touch, wherever it began, drags the filled injection.
              'down 800 100\nmove 760 150\ndump\nmove %.3f %.3f\nup %.3f %.3f\ndump\n' % (INJECTION_HAND + INJECTION_HAND))
    r = game.play(script, start=VET, size=SMALL)
    assert r.code == 0, r.stderr
    let_go, later, dragged, given = r.trees()
    assert at(node(let_go, 'injection')) == r3(INJECTION_LET_GO) and node(let_go, 'injection')['visible']
    assert not node(let_go, 'injectionBox')['visible']
    assert node(later, 'injectionBox')['visible'] and node(later, 'injection')['visible']
    assert at(node(dragged, 'injection')) == (760, 150)
    assert at(node(given, 'injection')) == r3(INJECTION_HAND) and not node(given, 'injectionHand')['visible']
    assert effects(r.events).count(SPARKLE) == 4  # two bandages, the filling, the injection


def test_final_box_hand_shows_when_the_box_is_touched(game):
    room = Room(game)
    script = ('wait 0.5\n' + done(room, 5) + 'dump\ndown %.3f %.3f\ndump\nmove 250 400\nup 250 400\ndump\n' %
              FINAL_BOX_REST)
    r = game.play(script, start=VET, size=SMALL)
    assert r.code == 0, r.stderr
    ready, touched, let_go = r.trees()
    assert node(ready, 'finalBox')['visible'] and not node(ready, 'boxHand')['visible']
    assert node(touched, 'boxHand')['visible']
    assert at(node(let_go, 'finalBox')) == r3(FINAL_BOX_REST)
    assert r.scenes() == [VET]


def test_layout_and_the_chosen_cow(game):
    for cow, pic in ((1, 'selection/black cow/1.png'), (2, 'selection/brown cow/1.png'),
                     (3, 'selection/white cow/1.png')):
        r = game.play('dump\n', start=VET, cow=cow, size=SMALL)
        assert r.code == 0, r.stderr
        tree = r.trees()[0]
        c = node(tree, 'cow')
        # Six direct parts: the tail carries the seventh, its hairs.
        assert c['pic'] == pic and at(c) == (456.479, 262.5) and c['z'] == 8 and len(c['children']) == 6
        assert not node(tree, 'nextButton')['visible'] and node(tree, 'backButton')['visible']
    assert r.of('host', call='showAddBanner')
    # The doctor's ambient actions run: his mouth and arm move, his eyes blink.
    r = game.play('wait 0.25\ndump\nwait 1.85\ndump\n', start=VET, size=SMALL)
    assert r.code == 0, r.stderr
    early, blink = r.trees()
    assert node(early, 'doctorMouth')['rot'] != 0 and node(early, 'doctorArm')['rot'] != 0
    assert node(early, 'doctorClosedEyes')['opacity'] == 0 and node(blink, 'doctorClosedEyes')['opacity'] == 255


def test_back_returns_to_washing(game):
    r = game.play('wait 0.5\ntap %.3f %.3f\nwait 1\n' % BACK, start=VET, size=SMALL)
    assert r.code == 0, r.stderr
    assert r.scenes() == [VET, 'WashScene']
    assert r.of('effect', file='CowSoundParticels/general_tap.mp3') and not r.of('stopAllEffects')
    r = game.play('wait 0.5\nback\nwait 0.5\n', start=VET, size=SMALL)
    assert r.code == 0, r.stderr
    assert r.logs('You pressed back button') and r.scenes() == [VET]


if __name__ == '__main__':
    main(globals())
