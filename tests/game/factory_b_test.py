"""The factory's last three rooms through the runner: the cold store (tubs lidded under the press,
then carried into the fridge), milk pack filling (three packs filled in turn) and milk box packing
(packs sealed under the press, then carried into the box)."""
from runner import at, main, node

PACKING = 'PackingScene'
MILK_FILLING = 'MilkFillingScene'
MILK_PACKING = 'MilkPackingScene'
SMALL = '240x160'  # a small view keeps the runs cheap; touches still go through the view conversion

SWITCH = (471.5493, 356)
DOOR = (643.2957, 274)
NEXT = (890.63995, 580.3299)
BACK = (70.19997, 430.3299)
BACK_HIGH = (70.19997, 580.3299)  # where milk pack filling has its Back button
UNDER_PRESS = (326.197, 148.0)
LEVERS = [(196.05637, 320), (461.40848, 320), (726.76056, 320)]  # on each lever, above its foot
EMPTY = (150, 560)  # nothing to touch there in any of the three rooms

CLICK = 'CowSoundParticels/click.mp3'
SPARKLE = 'CowSoundParticels/sparkle.mp3'
POUR = 'CowSoundParticels/color_category_chancge-01.mp3'
TAP = 'CowSoundParticels/general_tap.mp3'

ROOM = 'factory scene/butter storing scene/'
TUBS = ['creamPackage', 'butterPackage', 'yogurtPackage']
LIDDED = [ROOM + 'packges/%d.png' % i for i in (1, 2, 3)]
OPEN_TUBS = ['factory scene/butter packing scene/packages/%d.png' % i for i in (1, 2, 3)]
TUB_LEAVES = [(900.197, 148.0), (800.197, 148.0), (700.197, 148.0)]
FRIDGE_PLACES = [(668.944, 318.0), (616.944, 268.0), (668.944, 220.0)]
DOOR_PICS = [ROOM + 'fridge/door-%d.png' % i for i in (1, 2, 3)]
PACKS = ['milkPack1', 'milkPack2', 'milkPack3']
SLOTS = [(781.2675, 150), (826.90137, 154), (874.2253, 160)]
PACK_LEAVES = [(700.197, 148.0), (600.197, 148.0), (500.197, 148.0)]
OPEN_PACK = 'milk filling scene/milk-pack1.png'
SEALED_PACK = 'milk filling scene/milk-pack2.png'


def tap(p):
    return 'tap %.3f %.3f\n' % p


def complaints(r):
    """Log lines about a picture, sound or particle file that could not be used."""
    return [l for l in r.logs() if l.split(':')[0] in ('texture', 'audio', 'particles', 'file')]


def effects(events):
    return [e['file'] for e in events if e['ev'] == 'effect']


def between_dumps(r):
    """(tree before, events between, tree after) for each pair of consecutive dumps."""
    idx = [i for i, e in enumerate(r.events) if e['ev'] == 'tree']
    return [(r.events[a]['nodes'], r.events[a + 1:b], r.events[b]['nodes']) for a, b in zip(idx, idx[1:])]


def gears_turning(before, after):
    return [node(before, g)['rot'] != node(after, g)['rot'] for g in ('gear1', 'gear2', 'gear3')]


def press_all(dumps=False):
    """Each of the three items ridden in, pressed with the start switch and sent on with the stop
    switch; with `dumps`, a dump before and after each press."""
    d = 'dump\n' if dumps else ''
    s = ''
    for _ in range(3):
        s += 'wait 2.1\n' + d + tap(SWITCH) + d + 'wait 0.2\n' + d + tap(SWITCH) + d
    return s


# --- the cold store ------------------------------------------------------------------------------

def test_cold_store_press_lids_tub_k_at_press_k(game):
    # A press before the first tub arrives, then the three rounds, then a fourth press.
    # The butter tub takes 5 s to leave: the last dump waits for it.
    script = 'wait 1\ndump\n' + tap(SWITCH) + 'dump\n' + press_all(dumps=True) + 'frames 6\ndump\n' + tap(SWITCH) + \
        'wait 3\ndump\n'
    r = game.play(script, start=PACKING, size=SMALL)
    assert r.code == 0, r.stderr
    pairs = between_dumps(r)
    # The start switch is disabled while no tub waits: the early press does nothing at all.
    before, events, after = pairs[0]
    assert effects(events) == [] and not [e for e in events if e['ev'] == 'log']
    start = node(before, 'startSwitch')
    assert start['visible'] and not start['enabled'] and not node(before, 'stopSwitch')['visible']
    assert all(gears_turning(before, after))

    lids_after = [ROOM + 'lids/1.png', ROOM + 'lids/3.png', ROOM + 'lids/3.png']
    for k in range(3):
        # After the early press and the first ride, four pairs a round: start, wait, stop, wait.
        waiting, start_events, pressed = pairs[2 + 4 * k]
        assert node(waiting, 'startSwitch')['enabled'] and node(waiting, 'indicationHand')['visible']
        assert effects(start_events) == [CLICK, SPARKLE], k
        assert [e['text'] for e in start_events if e['ev'] == 'log'] == ['count in  %d' % (k + 1)]
        assert [node(pressed, t)['pic'] for t in TUBS] == LIDDED[:k + 1] + OPEN_TUBS[k + 1:]
        assert not node(pressed, 'pressIdle')['visible'] and node(pressed, 'pressDown')['visible']
        start, stop = node(pressed, 'startSwitch'), node(pressed, 'stopSwitch')
        assert not start['visible'] and not start['enabled'] and stop['visible'] and stop['enabled']

        _, stop_events, released = pairs[4 + 4 * k]
        assert effects(stop_events) == [CLICK], k
        assert node(released, 'pressIdle')['visible'] and not node(released, 'pressDown')['visible']
        assert not node(released, 'indicationHand')['visible']
        start, stop = node(released, 'startSwitch'), node(released, 'stopSwitch')
        assert start['visible'] and not start['enabled'] and not stop['visible'] and not stop['enabled']
        assert node(released, 'lidStack')['pic'] == lids_after[k]
        assert node(released, 'doorHand')['visible'] == (k == 2)

    # After the third tub the start switch stays visible but inert and the belt stays still.
    before, events, after = pairs[-1]
    assert effects(events) == [] and not [e for e in events if e['ev'] == 'log']
    assert node(after, 'startSwitch')['visible'] and not node(after, 'startSwitch')['enabled']
    assert gears_turning(before, after) == [False] * 3
    assert [at(node(after, t)) for t in TUBS] == TUB_LEAVES
    assert effects(r.events).count(SPARKLE) == 3


def test_cold_store_belt_runs_between_tubs(game):
    # Gears turn while a tub rides, stand while one waits under the press.
    script = 'wait 1\ndump\nframes 5\ndump\nwait 1.2\ndump\nframes 5\ndump\n' + tap(SWITCH) + 'wait 0.2\n' + \
        tap(SWITCH) + 'wait 0.5\ndump\nframes 5\ndump\nwait 1.6\ndump\nframes 5\ndump\n'
    r = game.play(script, start=PACKING, size=SMALL)
    assert r.code == 0, r.stderr
    t = r.trees()
    assert gears_turning(t[0], t[1]) == [True] * 3      # the cream tub rides in
    assert gears_turning(t[2], t[3]) == [False] * 3     # it waits under the press
    assert gears_turning(t[4], t[5]) == [True] * 3      # lidded, it leaves as the butter tub rides in
    assert gears_turning(t[6], t[7]) == [False] * 3     # the butter tub waits
    assert at(node(t[6], 'butterPackage')) == UNDER_PRESS


def lidded_and_ready():
    return press_all() + 'wait 2.2\n'


def test_cold_store_door_opens_once_and_only_when_all_tubs_are_lidded(game):
    # Door taps and a tub drag before the third lid do nothing; then the door opens once.
    early = 'wait 2.1\n' + tap(DOOR) + 'wait 3.2\ndump\n'
    # The tub drags begin outside the door's box, which a touch there would open once all are lidded.
    script = early + 'drag 326 148 400 420\ndump\n' + press_all()[len('wait 2.1\n'):] + 'wait 2.2\n' + \
        'drag 700 120 300 420\ndump\n' + tap(DOOR) + 'wait 1.1\ndump\nwait 2\ndump\n' + tap(DOOR) + \
        'wait 1.1\ndump\nwait 2\ndump\n'
    r = game.play(script, start=PACKING, size=SMALL)
    assert r.code == 0, r.stderr
    t = r.trees()
    assert node(t[0], 'fridgeDoor')['pic'] == DOOR_PICS[0]
    assert at(node(t[1], 'creamPackage')) == UNDER_PRESS  # not picked: the door is shut
    assert at(node(t[2], 'yogurtPackage')) == TUB_LEAVES[2]  # lidded, but the door is shut still
    assert node(t[2], 'doorHand')['visible']
    assert node(t[3], 'fridgeDoor')['pic'] == DOOR_PICS[1]
    assert node(t[4], 'fridgeDoor')['pic'] == DOOR_PICS[2]
    # The second tap does not start the opening again.
    assert node(t[5], 'fridgeDoor')['pic'] == DOOR_PICS[2] and node(t[6], 'fridgeDoor')['pic'] == DOOR_PICS[2]
    # The hand sweeps from the belt up to the fridge.
    assert at(node(t[3], 'doorHand')) != at(node(t[4], 'doorHand'))


def store(i, to=None):
    """Carries tub i from its place on the belt into the fridge (or to `to`)."""
    x, y = TUB_LEAVES[i]
    # Touch each tub where the one to its right does not reach (tubs 120 wide, 100 apart).
    tx, ty = FRIDGE_PLACES[i] if to is None else to
    return 'down %.3f %.3f\nmove %.3f %.3f\nmove %.3f %.3f\nup %.3f %.3f\n' % (
        x - 30, y, (x + tx) / 2, (y + ty) / 2, tx, ty, tx, ty)


def test_cold_store_tubs_go_in_any_order_each_to_its_own_shelf(game):
    # Yogurt first, while the door still opens, let go where only the butter's drop box is reached;
    # then the butter, which the yogurt follows; then the yogurt by a later move; cream last.
    wrong = (560, 180)
    script = lidded_and_ready() + tap(DOOR) + store(2, to=wrong) + 'dump\n' + store(1, to=wrong) + 'dump\n' + \
        'down %.3f %.3f\nmove %.3f %.3f\nup %.3f %.3f\ndump\n' % (EMPTY + FRIDGE_PLACES[2] + FRIDGE_PLACES[2]) + \
        store(0) + 'dump\nwait 1.1\ndump\nwait 2\ndump\n'
    r = game.play(script, start=PACKING)
    assert r.code == 0, r.stderr
    t = r.trees()
    # Yogurt at the wrong place: not stored, still picked.
    assert at(node(t[0], 'yogurtPackage')) == wrong and node(t[0], 'yogurtPackage')['scale'] == [1, 1]
    butter = node(t[1], 'butterPackage')
    assert at(butter) == FRIDGE_PLACES[1] and butter['scale'] == [0.4, 0.4] and butter['z'] == 2
    assert at(node(t[1], 'yogurtPackage')) == wrong and node(t[1], 'yogurtPackage')['scale'] == [1, 1]
    # The yogurt, picked long ago, reaches its own drop box by the move of a touch begun on nothing.
    yogurt = node(t[2], 'yogurtPackage')
    assert at(yogurt) == FRIDGE_PLACES[2] and yogurt['scale'] == [0.4, 0.4] and yogurt['z'] == 2
    assert not node(t[2], 'nextButton')['visible']
    cream = node(t[3], 'creamPackage')
    assert at(cream) == FRIDGE_PLACES[0] and cream['z'] == 2
    assert node(t[3], 'nextButton')['visible'] and not node(t[3], 'doorHand')['visible']
    # Open for 3 s in all, then shut on the full fridge.
    assert node(t[4], 'fridgeDoor')['pic'] == DOOR_PICS[2] and node(t[5], 'fridgeDoor')['pic'] == DOOR_PICS[0]
    # Storing makes no sound of its own.
    tail = r.events[r.events.index(r.of('tree')[0]):]
    assert effects(tail) == []
    assert not complaints(r), complaints(r)


def test_cold_store_picked_tub_follows_the_next_move_anywhere(game):
    # Let go outside the fridge, the cream tub jumps under the finger of a later touch that began on
    # nothing; a touch where cream and butter overlap picks up both.
    overlap = (850, 148)  # cream 840..960, butter 740..860
    script = lidded_and_ready() + tap(DOOR) + 'wait 3.1\n' + \
        'down %.3f %.3f\nmove 400 420\nup 400 420\ndump\n' % overlap + \
        'down %.3f %.3f\nmove 120 300\ndump\nup 120 300\n' % EMPTY + \
        'down 660 148\nmove 200 250\nup 200 250\ndump\n'
    r = game.play(script, start=PACKING, size=SMALL)
    assert r.code == 0, r.stderr
    t = r.trees()
    assert at(node(t[0], 'creamPackage')) == (400, 420) == at(node(t[0], 'butterPackage'))
    assert at(node(t[0], 'yogurtPackage')) == TUB_LEAVES[2]
    assert at(node(t[1], 'creamPackage')) == (120, 300) == at(node(t[1], 'butterPackage'))
    # A third tub picked later: all three follow.
    assert [at(node(t[2], n)) for n in TUBS] == [(200, 250)] * 3
    assert not node(t[2], 'doorHand')['visible']


def test_cold_store_tub_picked_while_it_rides_stays_where_it_lands(game):
    # The door is opened as soon as the third stop press has been handled and the yogurt tub, still
    # riding to its place on the belt, is carried straight into the fridge: it stays there.
    script = press_all() + tap(DOOR) + 'down 336 148\nmove 500 200\nmove %.3f %.3f\nup %.3f %.3f\ndump\n' % (
        FRIDGE_PLACES[2] + FRIDGE_PLACES[2]) + 'wait 2.5\ndump\n'
    r = game.play(script, start=PACKING)
    assert r.code == 0, r.stderr
    for t in r.trees():
        yogurt = node(t, 'yogurtPackage')
        assert at(yogurt) == FRIDGE_PLACES[2] and yogurt['scale'] == [0.4, 0.4]


def test_cold_store_next_and_back(game):
    for target, extra, want in ((NEXT, lidded_and_ready() + tap(DOOR) + store(2) + store(1) + store(0), MILK_FILLING),
                                (BACK, 'wait 0.5\n', 'FillingScene')):
        r = game.play(extra + tap(target) + 'wait 0.6\n', start=PACKING, size=SMALL)
        assert r.code == 0, r.stderr
        assert r.scenes() == [PACKING, want] and r.entered()[-1] == want
        left = r.of('scene')[1]['frame']
        assert [e for e in r.of('effect', file=TAP) if e['frame'] == left] and not r.of('stopAllEffects')


# --- milk pack filling -----------------------------------------------------------------------------

def fill(k):
    """Lever k pulled as soon as its pack stands under it, counted from the previous stop."""
    return ('wait 5.1\n' if k == 0 else 'wait 8.1\n') + tap(LEVERS[k]) + 'wait 3.05\n'


def test_milk_levers_work_left_to_right_once_each(game):
    # Before any pack: every lever. With pack 1 waiting: levers 2 and 3, then lever 1 twice.
    script = 'wait 1\n' + ''.join(tap(p) for p in LEVERS) + 'wait 4.1\ndump\n' + tap(LEVERS[1]) + \
        tap(LEVERS[2]) + 'dump\n' + tap(LEVERS[0]) + 'dump\n' + tap(LEVERS[0]) + 'wait 0.5\n' + tap(LEVERS[0]) + \
        'dump\n' + 'wait 2.6\n' + 'wait 4\n' + ''.join(tap(p) for p in LEVERS) + 'dump\n'
    r = game.play(script, start=MILK_FILLING, size=SMALL)
    assert r.code == 0, r.stderr
    pairs = between_dumps(r)
    early = r.events[:r.events.index(r.of('tree')[0])]
    assert effects(early) == []
    assert node(r.trees()[0], 'indicationHand')['visible']
    assert effects(pairs[0][1]) == []                 # levers 2 and 3 with only pack 1 there
    assert effects(pairs[1][1]) == [POUR]             # lever 1
    pulled = pairs[1][2]
    assert node(pulled, 'milkStream1')['visible'] and not node(pulled, 'indicationHand')['visible']
    assert effects(pairs[2][1]) == []                 # lever 1 again, while its pack fills
    # Pack 1 full and leaving, pack 2 not there yet: no lever does anything.
    assert effects(pairs[3][1]) == [SPARKLE]
    assert not node(pairs[3][2], 'milkStream1')['visible']


def test_milk_three_fills_three_bursts_and_the_belt_between(game):
    script = 'wait 1\ndump\nframes 5\ndump\n' + fill(0) + 'dump\nframes 5\ndump\n' + fill(1)[:-len('wait 3.05\n')] + \
        'dump\n' + 'wait 3.05\n' + 'wait 8.1\ndump\nframes 5\ndump\n' + tap(LEVERS[2]) + 'dump\nwait 3.05\n' + \
        'wait 5.1\ndump\nframes 5\ndump\n'
    r = game.play(script, start=MILK_FILLING, size=SMALL)
    assert r.code == 0, r.stderr
    t = r.trees()
    assert gears_turning(t[0], t[1]) == [True] * 3           # pack 1 rides in
    assert gears_turning(t[2], t[3]) == [True] * 3           # after the first fill
    lever2 = t[4]
    assert node(lever2, 'milkStream2')['visible'] and at(node(lever2, 'milkPack2')) == (463.451, 140.0)
    assert gears_turning(t[5], t[6]) == [False] * 3          # pack 3 waits
    assert node(t[5], 'indicationHand')['visible'] and at(node(t[5], 'indicationHand')) == (726.761, 268.0)
    assert node(t[7], 'nextButton')['visible']                # at once with lever 3
    assert gears_turning(t[8], t[9]) == [True] * 3           # and they keep turning
    assert [at(node(t[9], p)) for p in PACKS] == [(1163.099, 140.0), (1463.099, 140.0), (1728.099, 140.0)]
    assert effects(r.events).count(SPARKLE) == 3
    assert len(r.of('effect', file=POUR)) == 3
    assert not complaints(r), complaints(r)


def test_milk_next_while_the_last_pack_fills_goes_through_the_loading_screen(game):
    # Next 2.9 s after lever 3: the scene is left and its pending stop never runs; the loading
    # screen with sceneNum 4 opens milk box packing.
    script = fill(0) + fill(1) + 'wait 8.1\n' + tap(LEVERS[2]) + 'wait 2.9\n' + tap(NEXT) + 'wait 1\n' + \
        'expect scene LoadScene\nwait 15\nexpect scene MilkPackingScene\n'
    r = game.play(script, start=MILK_FILLING, size=SMALL)
    assert r.code == 0, r.stderr
    assert r.scenes() == [MILK_FILLING, 'LoadScene', MILK_PACKING]
    assert effects(r.events).count(SPARKLE) == 2
    left = r.first('scene', name='LoadScene')['frame']
    assert [e for e in r.of('effect', file=TAP) if e['frame'] == left]
    assert not r.of('stopAllEffects')


def test_milk_back_leads_to_the_filling_line(game):
    r = game.play('wait 5.1\n' + tap(LEVERS[0]) + 'wait 1\n' + tap(BACK_HIGH) + 'wait 3\n', start=MILK_FILLING,
                  size=SMALL)
    assert r.code == 0, r.stderr
    assert r.scenes() == [MILK_FILLING, 'FillingScene']
    assert not r.of('effect', file=SPARKLE)


# --- milk box packing --------------------------------------------------------------------------------

def test_box_press_seals_pack_k_at_press_k(game):
    script = 'wait 1\n' + tap(SWITCH) + press_all(dumps=True) + 'frames 6\ndump\n' + tap(SWITCH) + 'wait 2.2\ndump\n'
    r = game.play(script, start=MILK_PACKING, size=SMALL)
    assert r.code == 0, r.stderr
    early = r.events[:r.events.index(r.of('tree')[0])]
    assert effects(early) == []
    pairs = between_dumps(r)
    for k in range(3):
        waiting, start_events, pressed = pairs[4 * k]
        assert node(waiting, 'startSwitch')['enabled'] and node(waiting, 'indicationHand')['visible']
        assert at(node(waiting, PACKS[k])) == UNDER_PRESS
        assert effects(start_events) == [CLICK, SPARKLE], k
        assert [node(pressed, p)['pic'] for p in PACKS] == [SEALED_PACK] * (k + 1) + [OPEN_PACK] * (2 - k)
        assert node(pressed, 'pressDown')['visible'] and not node(pressed, 'pressIdle')['visible']
        assert node(pressed, 'stopSwitch')['visible'] and not node(pressed, 'startSwitch')['visible']
        _, stop_events, released = pairs[4 * k + 2]
        assert effects(stop_events) == [CLICK], k
        assert node(released, 'pressIdle')['visible'] and not node(released, 'indicationHand')['visible']
        start = node(released, 'startSwitch')
        assert start['visible'] and not start['enabled'] and not node(released, 'stopSwitch')['visible']
    before, events, after = pairs[-1]
    assert effects(events) == []
    assert gears_turning(before, after) == [False] * 3
    assert [at(node(after, p)) for p in PACKS] == PACK_LEAVES
    assert effects(r.events).count(SPARKLE) == 3


def box(k, to=None, via=()):
    """Carries pack k from its place on the belt into its slot (or to `to`, through `via`)."""
    x, y = PACK_LEAVES[k]
    tx, ty = SLOTS[k] if to is None else to
    points = list(via) or [((x + tx) / 2, (y + ty) / 2)]
    return 'down %.3f %.3f\n' % (x, y) + ''.join('move %.3f %.3f\n' % p for p in points + [(tx, ty)]) + \
        'up %.3f %.3f\n' % (tx, ty)


def test_box_each_pack_fits_only_its_own_slot(game):
    # Before the third seal nothing can be picked; then pack 1 held over slots 2 and 3 stays out;
    # Next shows with the third pack in.
    two = press_all()
    two = two[:two.rindex('wait 2.1\n')]
    script = two + 'wait 2.1\n' + 'drag 326 148 781 150\ndump\n' + tap(SWITCH) + 'wait 0.2\n' + tap(SWITCH) + \
        'wait 2.2\n' + box(0, to=(850, 154), via=[(700, 400), (850, 400)]) + 'dump\n' + 'down %.3f %.3f\nmove %.3f %.3f\nup 0 0\ndump\n' % (
            EMPTY + SLOTS[0]) + box(2) + 'dump\n' + box(1) + 'dump\n' + tap(NEXT) + 'wait 0.6\n'
    r = game.play(script, start=MILK_PACKING)
    assert r.code == 0, r.stderr
    t = r.trees()
    assert at(node(t[0], 'milkPack3')) == UNDER_PRESS  # sealed packs 1 and 2 only: no picking yet
    assert not any(node(t[0], 'boxSlot%d' % i)['visible'] for i in (1, 2, 3))
    assert at(node(t[1], 'milkPack1')) == (850, 154) and node(t[1], 'milkPack1')['visible']
    assert not node(t[1], 'boxSlot2')['visible'] and not node(t[1], 'boxSlot3')['visible']
    # Still picked: a move of a touch that began on nothing brings it onto slot 1.
    assert not node(t[2], 'milkPack1')['visible'] and node(t[2], 'boxSlot1')['visible']
    assert not node(t[2], 'nextButton')['visible']
    assert node(t[3], 'boxSlot3')['visible'] and not node(t[3], 'nextButton')['visible']
    assert node(t[4], 'boxSlot2')['visible'] and node(t[4], 'nextButton')['visible']
    assert r.scenes() == [MILK_PACKING, 'StoreScene']
    assert not complaints(r), complaints(r)


def test_box_packs_picked_while_the_last_one_still_moves_and_together(game):
    # Two frames after the third stop press pack 3 rides on, and a touch on it picks it up: once it
    # has stopped, the move of a touch begun on nothing brings it under the finger. Pack 1, let go
    # over pack 2, is picked again with pack 2 by a touch on both, and all three follow.
    script = press_all() + 'frames 2\ndown 332 148\nup 332 148\nwait 2.2\n' + \
        'down %.3f %.3f\nmove 300 400\nup 300 400\ndump\n' % EMPTY + box(0, to=(640, 148)) + \
        'down 620 148\nmove 420 420\nup 420 420\ndump\n'
    r = game.play(script, start=MILK_PACKING, size=SMALL)
    assert r.code == 0, r.stderr
    t = r.trees()
    assert at(node(t[0], 'milkPack3')) == (300, 400)
    assert [at(node(t[0], p)) for p in PACKS[:2]] == PACK_LEAVES[:2]
    assert [at(node(t[1], p)) for p in PACKS] == [(420, 420)] * 3


def test_box_back_leads_to_milk_pack_filling(game):
    r = game.play('wait 0.5\n' + tap(BACK) + 'wait 0.6\n', start=MILK_PACKING, size=SMALL)
    assert r.code == 0, r.stderr
    assert r.scenes() == [MILK_PACKING, MILK_FILLING]
    assert r.of('effect', file=TAP) and not r.of('stopAllEffects')


# --- the three rooms in a row ---------------------------------------------------------------------

def chapter(entered=0.0):
    """From the cold store, made `entered` seconds ago, to the warehouse, as a child plays it: three
    tubs lidded and stored, Next; three packs filled, Next through the loading screen; three packs
    sealed and boxed, Next."""
    rounds = press_all()
    first = rounds[len('wait 2.1\n'):]  # the first tub arrives 2 s after the room is made
    return ('wait %.3f\n' % max(0.0, 2.1 - entered) + first + 'wait 2.2\n' + tap(DOOR) + store(2) + store(1) + store(0) +
            tap(NEXT) + 'wait 0.6\nexpect scene MilkFillingScene\n' +
            # The first pack arrives 5 s after the room is made; each next one 8 s after a pack is full.
            'wait 4.5\n' + tap(LEVERS[0]) + 'wait 3.05\n' + fill(1) + 'wait 8.1\n' + tap(LEVERS[2]) + 'wait 3.1\n' +
            tap(NEXT) + 'wait 0.6\nexpect scene LoadScene\n'
            'wait 14\nexpect scene MilkPackingScene\n' + rounds + 'wait 2.2\n' + box(0) + box(1) + box(2) +
            tap(NEXT) + 'wait 0.6\nexpect scene StoreScene\n')


def sparkles_between(r, first, then):
    a = r.events.index(r.first('scene', name=first))
    b = r.events.index(r.first('scene', name=then))
    return [e for e in r.events[a:b] if e['ev'] == 'effect' and e['file'] == SPARKLE]


def test_the_three_rooms_in_a_row(game):
    r = game.play(chapter(), start=PACKING, size=SMALL)
    assert r.code == 0, (r.code, r.stderr[-2000:])
    assert r.scenes() == [PACKING, MILK_FILLING, 'LoadScene', MILK_PACKING, 'StoreScene']
    assert len(sparkles_between(r, PACKING, MILK_FILLING)) == 3
    assert len(sparkles_between(r, MILK_FILLING, 'LoadScene')) == 3
    assert len(sparkles_between(r, MILK_PACKING, 'StoreScene')) == 3
    assert not complaints(r), complaints(r)


if __name__ == '__main__':
    main(globals())
