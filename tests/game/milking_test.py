"""Milking and haulage through the runner: the three machines in order under the cow, the drums onto
the trolley only after the handle and only from left to right, the village drive that plays by
itself, and the factory yard's one tap that starts the timed unloading."""
import functools

import runner
from runner import main, node

at = functools.partial(runner.at, digits=2)  # the places these tests hold are written to two digits

SMALL = '240x160'  # a small view keeps the runs cheap; touches still go through the view conversion
NEXT = (890.63995, 580.3299)
BACK = (70.19997, 430.3299)

CLICK = 'CowSoundParticels/click.mp3'
SPARKLE = 'CowSoundParticels/sparkle.mp3'
CHIME = 'CowSoundParticels/color_category_chancge-01.mp3'
TAP = 'CowSoundParticels/general_tap.mp3'
TRUCK = 'CowSoundParticels/truck.mp3'


def box(n):
    w, h = n['size']
    sx, sy = n['scale']
    if round(n.get('rot', 0)) % 180 == 90:  # a quarter turn swaps the box's sides
        w, h = h, w
        sx, sy = sy, sx
    x0 = n['x'] - n['anchor'][0] * w * sx
    y0 = n['y'] - n['anchor'][1] * h * sy
    return (x0, y0, x0 + w * sx, y0 + h * sy)


def in_canvas(parent, child):
    """Where the point of `child` (in `parent`'s picture space) is on the canvas; no rotation."""
    w, h = parent['size']
    sx, sy = parent['scale']
    return (parent['x'] + (child['x'] - parent['anchor'][0] * w) * sx,
            parent['y'] + (child['y'] - parent['anchor'][1] * h) * sy)


def effects(r, file=None, since=0):
    return [e for e in r.events if e['ev'] == 'effect' and e['frame'] >= since and (file is None or e['file'] == file)]


def drag(a, b, n=10):
    return 'drag %.3f %.3f %.3f %.3f %d\n' % (a[0], a[1], b[0], b[1], n)


# --- milking -------------------------------------------------------------------------------------

STACK = (280, 20)      # half width - 200, where the machines wait
LET_GO = (280, 50)     # where a machine let go short of the spot goes back to
UNDER_COW = (570, 200)  # the finger here hangs a machine's centre on (570, 150), the target's middle
PLACED = [(583.1, -2), (554.37, -32), (500.28, -36)]


def milk_tree(r, i=-1):
    return r.trees()[i]


def test_machines_go_under_the_cow_one_after_the_other(game):
    script = (
        'wait 0.5\n'
        # Next is hidden: pressing where it stands does nothing.
        'tap %.3f %.3f\n' % NEXT +
        # The stack: only the top machine can be taken, the two under it wait for the one before.
        'down %d %d\nmove 300 120\nmove %d %d\nup %d %d\n' % (STACK + UNDER_COW + UNDER_COW) +
        'wait 0.2\ndump\n'
        # The second machine, let go short of the spot, goes back 30 points above the stack.
        'down %d %d\nmove 320 140\nup 320 140\n' % STACK +
        'wait 0.2\ndump\n'
        # A placed machine cannot be taken again.
        'tap 583 100\n'
        'down %d %d\nmove 400 120\nmove %d %d\nup %d %d\n' % (LET_GO + UNDER_COW + UNDER_COW) +
        'wait 0.2\n'
        'down %d %d\nmove 400 120\nmove %d %d\nup %d %d\n' % (LET_GO + UNDER_COW + UNDER_COW) +
        'wait 0.3\ndump\n'
        # Touches do nothing once milking runs.
        'down %d %d\nmove 100 300\nup 100 300\n' % STACK +
        'wait 1.2\n'
        'tap %.3f %.3f\n' % NEXT +
        'wait 0.6\n')
    r = game.play(script, start='MilkScene', cow=2, size=SMALL)
    assert r.code == 0, r.stderr[-2000:]
    first, short, done = r.trees()

    m = [node(first, 'machine%d' % i) for i in (1, 2, 3)]
    assert at(m[0]) == PLACED[0] and m[1]['visible'] and not m[2]['visible']
    assert at(m[1]) == STACK and at(m[2]) == STACK
    hand = node(first, 'indicationHand')
    assert not hand['visible'] and at(hand) == (570, 150) and hand['scale'] == [1, 1] and hand['rot'] == 90
    assert not node(first, 'nextButton')['visible']

    assert at(node(short, 'machine2')) == LET_GO
    assert at(node(short, 'machine3')) == STACK and not node(short, 'machine3')['visible']

    m = [node(done, 'machine%d' % i) for i in (1, 2, 3)]
    assert [at(x) for x in m] == PLACED
    assert node(done, 'nextButton')['visible']

    # One click a pick-up: the first machine, the short drop, the second and the third; none for the
    # placed machine nor after the end. Three bursts, each with its chime.
    made = r.first('scene', name='MilkScene')['frame']
    assert len(effects(r, CLICK)) == 4, [e['frame'] for e in effects(r, CLICK)]
    assert len(effects(r, SPARKLE)) == 3 and len(effects(r, CHIME)) == 3
    # Next: every sound stopped, the tap, then the drum loading.
    assert r.scenes() == ['MilkScene', 'LoadingScene']
    leave = r.first('scene', name='LoadingScene')['frame']
    tail = [e['ev'] if e['ev'] != 'effect' else e['file'] for e in r.events
            if e['frame'] == leave and e['ev'] in ('stopAllEffects', 'effect', 'scene')][:3]
    assert tail == ['stopAllEffects', TAP, 'scene'], tail
    assert leave > made


def test_the_first_touch_hides_the_hand_for_good(game):
    # A touch and a let-go without any move: the hand stops pointing and hides, the machine goes up 30.
    r = game.play('wait 0.3\ndump\ntap %d %d\nwait 3\ndump\n' % STACK, start='MilkScene', size=SMALL)
    assert r.code == 0, r.stderr[-2000:]
    before, after = r.trees()
    hand = node(before, 'indicationHand')
    assert hand['visible'] and hand['scale'] == [0.5, 0.5] and hand['rot'] == 90
    assert hand['y'] > 50 and hand['x'] > 280  # on its way from (280, 50) to (570, 150)
    hand = node(after, 'indicationHand')
    assert not hand['visible'] and at(hand) == (570, 150) and hand['scale'] == [1, 1]
    assert at(node(after, 'machine1')) == LET_GO
    assert len(effects(r, CLICK)) == 1 and not effects(r, SPARKLE)


def test_the_milking_cow_by_colour(game):
    rows = [(1, 'milk scene/cows/2.png', 'selection/common items/black cow/'),
            (2, 'milk scene/cows/1.png', 'selection/common items/4 brown & white cow/'),
            (3, 'milk scene/cows/3.png', 'selection/common items/4 brown & white cow/')]
    for cow, picture, folder in rows:
        r = game.play('wait 1\ndump\n', start='MilkScene', cow=cow, size=SMALL)
        assert r.code == 0, r.stderr[-2000:]
        c = node(r.trees()[0], 'cow')
        assert c['pic'] == picture and at(c) == (456.48, 262.5) and c['z'] == 8, (cow, c['pic'])
        pics = sorted(ch['pic'] for ch in c['children'])
        assert folder + 'right-ear.png' in pics and folder + 'nose.png' in pics, pics
        assert len(c['children']) == 6  # tailHairs rides on the tail


def test_milking_back_leaves_for_the_vet_without_stopping_sounds(game):
    r = game.play('wait 0.5\ntap %.3f %.3f\nwait 0.6\n' % BACK, start='MilkScene', size=SMALL)
    assert r.code == 0, r.stderr[-2000:]
    assert r.scenes() == ['MilkScene', 'VeternaityScene']
    assert not r.of('stopAllEffects') and effects(r, TAP)


# --- drum loading --------------------------------------------------------------------------------

HANDLE = (155.49289, 318)
DRUMS = [(233.2394, 79.999954), (351.5493, 63.999954), (466.47888, 63.999954), (579.7183, 79.99997)]
GATE = (84.50699, 274)
ON_TROLLEY = [(539.15, 268.0), (432.68, 270.0), (326.2, 268.0), (218.03, 268.0)]


def test_drums_only_after_the_handle_and_only_from_left_to_right(game):
    script = (
        'wait 0.5\n' +
        # Before the handle no drum moves and none clicks.
        drag(DRUMS[0], GATE) +
        'wait 0.2\ndump\n'
        'tap %.3f %.3f\n' % HANDLE +
        'wait 0.2\ndump\n'
        # A later drum first: nothing.
        + drag(DRUMS[1], GATE) +
        # The first drum let go short of the gate goes back to its own spot; the way stays hidden.
        'down %.3f %.3f\nmove 300 150\nup 300 150\n' % DRUMS[0] +
        'wait 0.2\ndump\n'
        # A second tap on the handle changes nothing.
        'tap %.3f %.3f\n' % HANDLE +
        drag(DRUMS[0], GATE) + 'wait 3.2\ndump\n' +
        # The second drum, let go short, goes back to its own spot, not to the first one's.
        'down %.3f %.3f\nmove 400 200\nup 400 200\n' % DRUMS[1] +
        'wait 0.2\ndump\n' +
        drag(DRUMS[1], GATE) + 'wait 0.2\n' +
        drag(DRUMS[2], GATE) + 'wait 0.2\n' +
        drag(DRUMS[3], GATE) + 'wait 2.5\ndump\n'
        'wait 3\ndump\n'
        'wait 5\n')
    r = game.play(script, start='LoadingScene', size=SMALL)
    assert r.code == 0, r.stderr[-2000:]
    locked, opened, short, first, short2, loaded, leaving = r.trees()

    assert [at(node(locked, 'drum%d' % i)) for i in (1, 2, 3, 4)] == [at({'x': x, 'y': y}) for x, y in DRUMS]
    assert node(locked, 'closedGate')['visible'] and not node(locked, 'openGate')['visible']

    assert node(opened, 'openGate')['visible'] and not node(opened, 'closedGate')['visible']
    assert not node(opened, 'indicationHand')['visible'] and node(opened, 'indicationHand2')['visible']

    assert at(node(short, 'drum1')) == at({'x': DRUMS[0][0], 'y': DRUMS[0][1]})
    assert at(node(short, 'drum2')) == at({'x': DRUMS[1][0], 'y': DRUMS[1][1]})
    assert not node(short, 'indicationHand2')['visible']
    assert node(short, 'openGate')['visible'] and not node(short, 'closedGate')['visible']

    d1 = node(first, 'drum1')
    assert at(d1) == ON_TROLLEY[0] and d1['z'] == 1
    assert not node(first, 'indicationHand2')['visible']
    assert at(node(short2, 'drum2')) == at({'x': DRUMS[1][0], 'y': DRUMS[1][1]})

    # All four on: the last one rests nearest the gate, and each is drawn behind the trolley.
    assert [at(node(loaded, 'drum%d' % i)) for i in (1, 2, 3, 4)] == ON_TROLLEY
    assert all(node(loaded, 'drum%d' % i)['z'] == 1 for i in (1, 2, 3, 4))
    assert node(loaded, 'openGate')['visible']

    # Leaving: the gate closes and everything loaded keeps its place on the moving trolley.
    assert node(leaving, 'closedGate')['visible'] and not node(leaving, 'openGate')['visible']
    trolley = node(leaving, 'trolley')
    dx = trolley['x'] - 520.5633
    assert 0 < dx < 1000
    for i in (1, 2, 3, 4):
        d = node(leaving, 'drum%d' % i)
        assert abs(d['x'] - (ON_TROLLEY[i - 1][0] + dx)) < 0.5, (i, d['x'], dx)
    assert abs(node(leaving, 'handle')['x'] - (HANDLE[0] + dx)) < 0.5
    assert all(node(trolley['children'], n)['rot'] != 0 for n in ('backTyre', 'frontTyre', 'trolleyTyre1', 'trolleyTyre2'))
    assert not node(leaving, 'nextButton')['visible']

    # Clicks: one for the short drop of drum 1, one per drum reaching the gate, one for drum 2's
    # short drop; none before the handle, none for drum 2 out of turn, none for the handle itself.
    assert len(effects(r, CLICK)) == 6, [e['frame'] for e in effects(r, CLICK)]
    assert len(effects(r, SPARKLE)) == 4
    # 5 s after the fourth drum reached the gate the truck starts; 5 s later the village drive.
    fourth = effects(r, SPARKLE)[-1]['frame']
    truck = effects(r, TRUCK)
    assert len(truck) == 1 and truck[0]['frame'] - fourth == 300, (fourth, truck)
    assert r.scenes() == ['LoadingScene', 'Loading1Scene']
    assert r.first('scene', name='Loading1Scene')['frame'] - fourth == 600
    assert not effects(r, TAP)


def test_drum_loading_back_leads_to_the_farmyard(game):
    r = game.play('wait 0.5\ntap %.3f %.3f\nwait 0.6\n' % BACK, start='LoadingScene', size=SMALL)
    assert r.code == 0, r.stderr[-2000:]
    assert r.scenes() == ['LoadingScene', 'SelectionScene']
    assert not r.of('stopAllEffects') and effects(r, TAP)


# --- village drive -------------------------------------------------------------------------------

def wheel_angle(t):
    """Where a wheel turning clockwise by rotate-to pairs (180, then 360, 0.4 s each) is after t s."""
    phase = t % 0.8
    return 180 * phase / 0.4 if phase < 0.4 else 180 + 180 * (phase - 0.4) / 0.4


def test_the_village_drive_plays_by_itself(game):
    # Touches of every kind move nothing: the tree is the same as in a run without them.
    busy = game.play('wait 1\ntap 300 250\ndrag 100 200 700 250\ndown 480 320\nmove 500 330\nwait 2.7\n'
                     'up 500 330\ndump\nwait 7\n', start='Loading1Scene', size=SMALL)
    frame = busy.of('tree')[0]['frame']
    quiet = game.play('frames %d\ndump\nwait 7\n' % frame, start='Loading1Scene', size=SMALL)
    for r in (quiet, busy):
        assert r.code == 0, r.stderr[-2000:]
        assert r.scenes() == ['Loading1Scene', 'Loading2Scene']
        # 10 s, then the 0.5 s fade.
        assert r.first('scene', name='Loading2Scene')['frame'] == 600
        assert r.first('entered', name='Loading2Scene')['frame'] == 630
        assert not effects(r)
    assert quiet.of('tree')[0]['frame'] == frame
    assert quiet.trees()[0] == busy.trees()[0]

    tree = quiet.trees()[0]
    t = frame / 60
    trolley = node(tree, 'trolley')
    # An even crossing from -251.27 to 1151.27 in 10 s.
    assert abs(trolley['x'] - (-251.26758 + t / 10 * 1402.53516)) < 0.5 and trolley['scale'] == [0.6, 0.6]
    kids = {c.get('name'): c for c in trolley['children']}
    for name in ('loadedDrum1', 'loadedDrum2', 'loadedDrum3', 'loadedDrum4', 'closedGate', 'handle',
                 'tractorSmoke', 'backTyre', 'frontTyre', 'trolleyTyre1', 'trolleyTyre2'):
        assert name in kids, name
    assert all(kids['loadedDrum%d' % i]['z'] == -6 for i in (1, 2, 3, 4))
    assert kids['tractorSmoke']['scale'] == [0.4, 0.4] and kids['tractorSmoke']['z'] == 20
    for name in ('backTyre', 'frontTyre', 'trolleyTyre1', 'trolleyTyre2'):
        off = (kids[name]['rot'] - wheel_angle(t)) % 360
        assert min(off, 360 - off) < 8, (name, kids[name]['rot'], wheel_angle(t))
    assert not node(tree, 'nextButton')['visible']
    village = node(tree, 'background')
    assert at(village) == (village['size'][0] / 2, village['size'][1] / 2)


def test_the_village_drive_back_is_silent(game):
    r = game.play('wait 2\ntap %.3f %.3f\nwait 0.6\n' % BACK, start='Loading1Scene', size=SMALL)
    assert r.code == 0, r.stderr[-2000:]
    assert r.scenes() == ['Loading1Scene', 'SelectionScene']
    assert not effects(r, TAP) and not r.of('stopAllEffects')


# --- factory unloading ---------------------------------------------------------------------------

def handle_point(tree):
    """The middle of the handle on the canvas, wherever the trolley stands."""
    return in_canvas(node(tree, 'trolley'), node(tree, 'handle'))


def test_one_tap_on_the_handle_starts_the_unloading(game):
    # Where the handle is once the trolley has arrived, from a first run.
    r = game.play('wait 5.5\ndump\n', start='Loading2Scene', size=SMALL)
    assert r.code == 0, r.stderr[-2000:]
    arrived = r.trees()[0]
    h = handle_point(arrived)
    assert node(arrived, 'indicationHand')['visible']
    assert at(node(arrived, 'trolley')) == (451.27, 252.0) and at(node(arrived, 'lifter')) == (800.34, 136.0)
    # The arrivals stopped all sounds, once each, both at 5 s.
    assert [e['frame'] for e in r.of('stopAllEffects')] == [300, 300]

    # Beside the handle, still on the trolley's picture: nothing. Then the handle.
    prefix = 'wait 5.5\ntap %.3f %.3f\ntap %.3f %.3f\n' % (h[0] + 60, h[1], h[0], h[1])
    r = game.play(prefix + 'dump\n', start='Loading2Scene', size=SMALL)
    tapped = effects(r, CLICK)[0]['frame']
    here = r.of('tree')[0]['frame']

    script = (
        prefix + 'wait 0.1\ndump\n'
        # A second tap and drags over the drums change nothing.
        'tap %.3f %.3f\n' % h + drag((320, 240), (100, 100)) +
        'wait 5.8\ndump\n')
    r = game.play(script, start='Loading2Scene', size=SMALL)
    assert r.code == 0, r.stderr[-2000:]
    opened, lifted = r.trees()
    assert len(effects(r, CLICK)) == 1 and effects(r, CLICK)[0]['frame'] == tapped
    assert node(opened, 'openGate')['visible'] and not node(opened, 'closedGate')['visible']
    assert not node(opened, 'indicationHand')['visible']
    assert at(node(opened, 'trolleyDrum4')) == (-40.87, 82.0) and at(node(opened, 'trolleyDrum3')) == (-118.06, 78.0)
    # The hand-over at 6 s: the gate's drums hidden, the platform's shown, the platform up.
    assert not node(lifted, 'trolleyDrum3')['visible'] and not node(lifted, 'trolleyDrum4')['visible']
    assert node(lifted, 'platformDrum1')['visible'] and node(lifted, 'platformDrum2')['visible']
    assert node(lifted, 'trolleyDrum1')['visible'] and node(lifted, 'trolleyDrum2')['visible']
    assert at(node(lifted, 'lifter')) == (379.49, 151.0)
    assert abs(node(lifted, 'liftPlatform')['y'] - 227.99997) < 0.5
    assert at(node(lifted, 'trolleyDrum4')) == (-40.87, 82.0)  # the drags moved no drum

    # Next shows exactly 10 s after the tap: hidden one frame before, shown at it.
    wait = tapped + 599 - here
    r = game.play(prefix + 'frames %d\ndump\nframes 1\ndump\nwait 2\ndump\ntap %.3f %.3f\nwait 0.6\n'
                  % (wait, NEXT[0], NEXT[1]), start='Loading2Scene', size=SMALL)
    assert r.code == 0, r.stderr[-2000:]
    before, after, leaving = r.trees()
    assert [t['frame'] - tapped for t in r.of('tree')][:2] == [599, 600]
    assert not node(before, 'nextButton')['visible'] and node(after, 'nextButton')['visible']
    lifter = node(leaving, 'lifter')
    assert lifter['x'] < 379.49 and abs(node(leaving, 'liftPlatform')['y'] - 137.99997) < 0.5
    assert node(leaving, 'platformDrum1')['visible'] and not node(leaving, 'trolleyDrum3')['visible']
    assert r.scenes() == ['Loading2Scene', 'BoilingScene']
    # No burst anywhere; Next leaves with the tap and stops nothing more.
    assert not effects(r, SPARKLE)
    assert effects(r, TAP) and len(r.of('stopAllEffects')) == 2


def test_the_handle_reacts_while_the_trolley_drives_in(game):
    # At 4.5 s the trolley's back end, handle and all, has just come into the canvas.
    r = game.play('wait 4.5\ndump\n', start='Loading2Scene', size=SMALL)
    h = handle_point(r.trees()[0])
    assert 0 < h[0] < 960, h
    # One frame later the trolley has moved on by 3 points; the handle is still under the finger.
    r = game.play('wait 4.5\ntap %.3f %.3f\nwait 1\ndump\nwait 9.6\ndump\n' % h, start='Loading2Scene', size=SMALL)
    assert r.code == 0, r.stderr[-2000:]
    assert len(effects(r, CLICK)) == 1
    tapped = effects(r, CLICK)[0]['frame']
    at_arrival, done = r.trees()
    # The arrival shows the hand all the same, and nothing hides it again.
    assert node(at_arrival, 'indicationHand')['visible'] and node(at_arrival, 'openGate')['visible']
    assert node(done, 'indicationHand')['visible']
    assert node(done, 'nextButton')['visible'] and r.of('tree')[1]['frame'] - tapped >= 600


def test_unloading_back_leads_to_the_drum_loading(game):
    r = game.play('wait 1\ntap %.3f %.3f\nwait 0.6\n' % BACK, start='Loading2Scene', size=SMALL)
    assert r.code == 0, r.stderr[-2000:]
    assert r.scenes() == ['Loading2Scene', 'LoadingScene']
    assert effects(r, TAP) and not r.of('stopAllEffects')


# --- the chapter as one script -------------------------------------------------------------------

def arrived_handle(game):
    """Where the handle is on the canvas once the trolley has arrived in the factory yard."""
    r = game.play('wait 5.5\ndump\n', start='Loading2Scene', size=SMALL)
    assert r.code == 0, r.stderr[-2000:]
    return handle_point(r.trees()[0])


def chapter(handle):
    """From a freshly entered milking shed to the boiling scene, as a child plays it: the three
    machines, Next, the handle and the four drums, the drive, the tap on the handle, Next."""
    milk = ''.join('down %d %d\nmove 300 120\nmove %d %d\nup %d %d\nwait 0.2\n' % (STACK + UNDER_COW + UNDER_COW)
                   for _ in range(3))
    drums = ''.join(drag(d, GATE) + 'wait 0.2\n' for d in DRUMS)
    return ('dump\n' + milk +
            'wait 0.5\ntap %.3f %.3f\n' % NEXT +
            'wait 0.6\nexpect scene LoadingScene\n'
            'wait 0.3\ntap %.3f %.3f\n' % HANDLE + drums +
            # The tractor leaves 10 s after the last drum reaches the gate; the drive lasts 10 s.
            'wait 10.6\nexpect scene Loading1Scene\n'
            'wait 10.6\nexpect scene Loading2Scene\n'
            'wait 5.5\ntap %.3f %.3f\n' % handle +
            'wait 10.2\ntap %.3f %.3f\n' % NEXT +
            'wait 0.6\nexpect scene BoilingScene\n')


def test_the_chapter_plays_through_and_loads_every_file_it_names(game):
    for cow in (1, 3):
        r = game.play(chapter(arrived_handle(game)), start='MilkScene', cow=cow, size=SMALL)
        assert r.code == 0, (cow, r.stderr[-2000:])
        assert r.scenes() == ['MilkScene', 'LoadingScene', 'Loading1Scene', 'Loading2Scene', 'BoilingScene']
        complaints = [l for l in r.logs() if l.split(':')[0] in ('texture', 'audio', 'particles', 'file')]
        assert not complaints, (cow, complaints)


if __name__ == '__main__':
    main(globals())
