"""The factory's first three rooms through the runner: the boiler's six gated steps and its pour, the
separator's start and stop switches and swinging motors, the filling line's three tubs and levers."""
import functools

import runner
from runner import box, main, node

at = functools.partial(runner.at, digits=2)  # the places these tests hold are written to two digits

BOIL, SEP, FILL = 'BoilingScene', 'SeprationScene', 'FillingScene'
VIEW = '480x320'  # half size keeps the runs cheap; touches still go through the view conversion
FULL = '960x640'

NEXT = (890.63995, 580.3299)
BACK_LOW = (70.19997, 430.3299)  # the boiler room's Back
BACK_HIGH = (70.19997, 580.3299)  # the separator's and the filling line's

CLICK = 'CowSoundParticels/click.mp3'
SPARKLE = 'CowSoundParticels/sparkle.mp3'
TAP = 'CowSoundParticels/general_tap.mp3'
LEVER_SOUND = 'CowSoundParticels/color_category_chancge-01.mp3'


def middle(n):
    b = box(n)
    return ((b[0] + b[2]) / 2, (b[1] + b[3]) / 2)


def effects(events):
    return [e['file'] for e in events if e['ev'] == 'effect']


def between_dumps(r):
    """(tree before, events in between, tree after) for each pair of consecutive dumps."""
    idx = [i for i, e in enumerate(r.events) if e['ev'] == 'tree']
    return [(r.events[a]['nodes'], r.events[a + 1:b], r.events[b]['nodes']) for a, b in zip(idx, idx[1:])]


def complaints(r):
    """Log lines about a picture, sound or particle file that could not be used."""
    return [l for l in r.logs() if l.split(':')[0] in ('texture', 'audio', 'particles', 'file')]


def tap(p):
    return 'tap %.3f %.3f\n' % p


def layout(game, start):
    r = game.play('dump\n', start=start, size=VIEW)
    assert r.code == 0, r.stderr
    return r.trees()[0]


# --- the boiler room -----------------------------------------------------------------------------

class Boiler:
    """Where the boiler room's targets are, read from its first dump."""

    def __init__(self, game):
        t = layout(game, BOIL)
        self.lid_button = middle(node(t, 'lidButton3'))
        self.boiler_button = middle(node(t, 'boilerButton3'))
        self.valve1 = middle(node(t, 'valve1'))
        self.valve2 = middle(node(t, 'valve2'))
        self.can = (200.32396, 300)  # where it stops after sliding in
        self.lid_top = (211, 540)  # inside the open lid's box, which stands up from its hinge

    def steps(self):
        """The six steps in order, each followed by the wait that lets its animation end."""
        return [
            tap(self.lid_button) + 'wait 2.1\n',
            # Up to the open lid: the can climbs, tilts and pours for 10 s, 13 s in all.
            'drag %.3f %.3f %.3f %.3f 8\n' % (self.can + self.lid_top) + 'wait 13.2\n',
            # The lid shuts over 2 s; the can leaves 3 s after the pour.
            tap(self.lid_button) + 'wait 3.1\n',
            tap(self.valve1) + 'wait 2.1\n',
            tap(self.boiler_button) + 'wait 3.1\n',
            tap(self.valve2) + 'wait 2.1\n',
        ]


def test_boiling_six_steps_six_bursts_and_through_the_loading_screen(game):
    b = Boiler(game)
    script = 'wait 2.1\n' + ''.join(s + 'dump\n' for s in b.steps()) + tap(NEXT) + 'wait 1\nwait 14\n'
    r = game.play(script, start=BOIL, size=VIEW)
    assert r.code == 0, r.stderr
    opened, poured, closed, valve, boiling, done = r.trees()
    assert node(opened, 'boilerLid')['rot'] == 90 and node(opened, 'canHand')['visible']
    assert not node(opened, 'indicationHand')['visible']
    assert node(opened, 'lidButton2')['visible'] and not node(opened, 'lidButton3')['visible']

    # The pour has just ended: the can tilts back at the boiler's mouth, then leaves to the left.
    can = node(poured, 'milkCan')
    assert at(can) == (47.32, 558) and 0 < can['rot'] < 80
    can = node(done, 'milkCan')
    assert at(can) == (-100.32, 558) and can['rot'] == 0
    assert not node(poured, 'milkStream')['visible'] and node(poured, 'milkStream')['scale'] == [1, 1]
    assert node(poured, 'indicationHand')['visible'] and not node(poured, 'canHand')['visible']

    assert node(closed, 'boilerLid')['rot'] == 0 and node(closed, 'valveHand1')['visible']
    assert at(node(valve, 'valve1')) == (424.23, 136) and node(valve, 'valve1')['rot'] == 90
    assert node(valve, 'boilerHand')['visible']
    for n, rot in (('pressureNeedle1', 90), ('pressureNeedle2', 90), ('temperatureNeedle1', 70),
                   ('temperatureNeedle2', 70)):
        assert node(boiling, n)['rot'] == rot, n
    assert node(boiling, 'boilerButton2')['visible'] and not node(boiling, 'boilerButton3')['visible']
    assert not node(boiling, 'nextButton')['visible']
    assert at(node(done, 'valve2')) == (926.1, 131) and node(done, 'nextButton')['visible']
    assert not node(done, 'valveHand2')['visible']
    # The needles and the first valve stay where they went.
    assert node(done, 'pressureNeedle1')['rot'] == 90 and node(done, 'valve1')['rot'] == 90

    fx = effects(r.events)
    # Five taps and the pour's end burst; the five taps and picking the can up click.
    assert fx.count(SPARKLE) == 6 and fx.count(CLICK) == 6
    # The water loops from the tilt to the pour's end, when every sound stops.
    water = r.first('effect', file='water.mp3')
    assert water and water['loop']
    stops = [e for e in r.of('stopAllEffects') if e['t'] > water['t']]
    assert stops and stops[0]['t'] - water['t'] == 10
    assert r.scenes() == [BOIL, 'LoadScene', SEP]
    assert not complaints(r), complaints(r)


def test_boiling_taps_out_of_order_do_nothing(game):
    b = Boiler(game)
    steps = b.steps()
    early_can = 'drag %.3f %.3f %.3f %.3f 8\n' % (b.can + b.lid_top)
    # (steps done, the gestures that must do nothing then)
    cases = [
        (0, [tap(b.valve1), tap(b.boiler_button), tap(b.valve2), early_can]),
        (1, [tap(b.lid_button), tap(b.valve1), tap(b.boiler_button), tap(b.valve2)]),
        # During the pour: the lid button's raised picture is hidden and its stage is still 1.
        (None, [tap(b.lid_button), tap(b.valve1), tap(b.boiler_button)]),
        (2, [tap(b.valve1), tap(b.boiler_button), tap(b.valve2)]),
        (3, [tap(b.lid_button), tap(b.boiler_button), tap(b.valve2)]),
        (4, [tap(b.lid_button), tap(b.valve1), tap(b.valve2)]),
        (5, [tap(b.lid_button), tap(b.valve1), tap(b.boiler_button)]),
        (6, [tap(b.lid_button), tap(b.valve1), tap(b.boiler_button), tap(b.valve2), tap(b.can)]),
    ]
    watched = ('boilerLid', 'milkCan', 'lidButton2', 'lidButton3', 'boilerButton2', 'boilerButton3', 'valve1',
               'valve2', 'pressureNeedle1', 'temperatureNeedle1', 'nextButton', 'indicationHand', 'valveHand1',
               'valveHand2', 'boilerHand')
    for done, refused in cases:
        if done is None:
            prefix = steps[0] + 'drag %.3f %.3f %.3f %.3f 8\n' % (b.can + b.lid_top) + 'wait 4\n'
        else:
            prefix = ''.join(steps[:done])
        script = 'wait 2.1\n' + prefix + ''.join('dump\n' + g + 'dump\n' for g in refused)
        r = game.play(script, start=BOIL, size=VIEW)
        assert r.code == 0, r.stderr
        pairs = between_dumps(r)[0::2]
        assert len(pairs) == len(refused)
        for (before, events, after), gesture in zip(pairs, refused):
            label = (done, gesture.split('\n')[0])
            assert [f for f in effects(events) if f != 'water.mp3'] == [], (label, effects(events))
            for n in watched:
                x, y = node(before, n), node(after, n)
                if n == 'milkCan' and done in (None, 2):
                    continue  # it is on its way up to the boiler's mouth, or away
                assert (x['visible'], at(x), x['rot']) == (y['visible'], at(y), y['rot']), (label, n)
            # Its pointing loop runs from the start; only whether it shows may not change.
            assert node(before, 'canHand')['visible'] == node(after, 'canHand')['visible'], label


def test_boiling_can_let_go_follows_the_next_move_anywhere(game):
    b = Boiler(game)
    script = ('wait 2.1\n' + b.steps()[0] +
              'down %.3f %.3f\nmove 300 250\nup 300 250\ndump\n' % b.can +
              # A touch far from the can: its movement carries the can on, under the finger.
              'down 800 100\nmove 700 120\ndump\nmove %.3f %.3f\nup %.3f %.3f\nwait 2.1\ndump\n' % (b.lid_top + b.lid_top))
    r = game.play(script, start=BOIL, size=FULL)
    assert r.code == 0, r.stderr
    let_go, carried, placed = r.trees()
    assert at(node(let_go, 'milkCan')) == (300, 250)
    assert at(node(carried, 'milkCan')) == (700, 120)
    assert at(node(placed, 'milkCan')) == (47.32, 558) and not node(placed, 'canHand')['visible']
    assert effects(r.events).count(CLICK) == 2  # the lid button and the one pick-up


def test_boiling_back_stops_the_water_and_leads_to_drum_loading(game):
    b = Boiler(game)
    script = 'wait 2.1\n' + b.steps()[0] + 'drag %.3f %.3f %.3f %.3f 8\n' % (b.can + b.lid_top) + 'wait 4\n'
    r = game.play(script + tap(BACK_LOW) + 'wait 1\n', start=BOIL, size=VIEW)
    assert r.code == 0, r.stderr
    assert r.scenes() == [BOIL, 'LoadingScene']
    water = r.first('effect', file='water.mp3')
    back = r.first('effect', file=TAP)
    assert water and back and [e for e in r.of('stopAllEffects') if water['t'] < e['t'] <= back['t']]
    assert r.of('host', call='hideAddBanner')
    # Next is hidden until the end: a tap there stays in the room.
    r = game.play('wait 2.1\n' + tap(NEXT) + 'wait 1\n', start=BOIL, size=VIEW)
    assert r.code == 0 and r.scenes() == [BOIL]


# --- the separator room --------------------------------------------------------------------------

SWITCH = (471.5493, 356)
RIGHT_MOTOR = (856.90125, 484)
LEFT_MOTOR = (113.23947, 480)


def test_separation_each_start_bursts_and_stop_silences_everything(game):
    script = ('wait 0.5\n' + tap(NEXT) + 'dump\n' +  # Next is hidden before the first start
              tap(SWITCH) + 'wait 0.3\ndump\n' +
              tap(SWITCH) + 'dump\n' +
              tap(SWITCH) + 'wait 0.5\n' + tap(SWITCH) + 'dump\n')
    r = game.play(script, start=SEP, size=VIEW)
    assert r.code == 0, r.stderr
    waiting, running, stopped, again = r.trees()
    assert not node(waiting, 'nextButton')['visible'] and node(waiting, 'indicationHand')['visible']
    assert node(running, 'stopSwitch')['visible'] and not node(running, 'startSwitch')['visible']
    assert node(running, 'nextButton')['visible'] and not node(running, 'indicationHand')['visible']
    assert not node(running, 'startSwitch')['enabled']
    assert node(stopped, 'startSwitch')['visible'] and node(stopped, 'startSwitch')['enabled']
    assert not node(stopped, 'stopSwitch')['visible'] and node(stopped, 'nextButton')['visible']
    assert not node(stopped, 'indicationHand')['visible']
    assert r.scenes() == [SEP]

    fx = effects(r.events)
    assert fx.count(SPARKLE) == 2, fx
    machine = r.of('effect', file='machine.mp3')
    assert len(machine) == 2 and all(m['loop'] for m in machine)
    # Each stop: its click, then every sound is stopped, the machine's hum with it.
    for m in machine:
        later = [e for e in r.events if e['t'] > m['t'] and e['ev'] in ('effect', 'stopAllEffects')]
        assert [e.get('file', e['ev']) for e in later[:2]] == [CLICK, 'stopAllEffects'], later[:2]


def test_separation_motor_stopped_mid_swing_swings_about_where_it_stopped(game):
    script = (tap(SWITCH) + 'wait 1.5\n' + tap(SWITCH) + 'dump\nwait 1\ndump\n' +
              tap(SWITCH) + 'wait 1\ndump\nwait 0.1\ndump\nwait 0.2\ndump\nwait 1.7\ndump\n')
    r = game.play(script, start=SEP, size=VIEW)
    assert r.code == 0, r.stderr
    stopped, still, swung_out, flick1, flick2, swung_over = r.trees()
    right, left = node(stopped, 'rightMotor'), node(stopped, 'leftMotor')
    # 1.5 s in: back from the first side and halfway to the centre (one frame of the tap included).
    rx, lx = right['x'], left['x']
    assert RIGHT_MOTOR[0] - 20 < rx < RIGHT_MOTOR[0] - 5 and LEFT_MOTOR[0] + 5 < lx < LEFT_MOTOR[0] + 20
    assert at(node(still, 'rightMotor')) == at(right) and at(node(still, 'leftMotor')) == at(left)
    drum = node(still, 'rightSeparator')['pic']
    # The new swing is about the stop point: 20 out, then 20 the other way.
    assert round(node(swung_out, 'rightMotor')['x'] - rx, 1) == -20
    assert round(node(swung_out, 'leftMotor')['x'] - lx, 1) == 20
    assert round(node(swung_over, 'rightMotor')['x'] - rx, 1) == 20
    assert round(node(swung_over, 'leftMotor')['x'] - lx, 1) == -20
    assert node(swung_over, 'rightMotor')['y'] == RIGHT_MOTOR[1]
    # Both drums flip together, 0.2 s a picture, and stood still while stopped.
    for t in (swung_out, flick1, flick2, swung_over):
        assert node(t, 'rightSeparator')['pic'] == node(t, 'leftSeparator')['pic']
    assert node(flick1, 'rightSeparator')['pic'] != node(flick2, 'rightSeparator')['pic']
    assert node(stopped, 'rightSeparator')['pic'] == drum
    assert node(stopped, 'leftMotor')['flipX']
    assert not complaints(r), complaints(r)


def test_separation_next_and_back(game):
    r = game.play(tap(SWITCH) + 'wait 0.5\n' + tap(NEXT) + 'wait 1\n', start=SEP, size=VIEW)
    assert r.code == 0 and r.scenes() == [SEP, FILL]
    tap_fx = r.first('effect', file=TAP)
    assert [e for e in r.of('stopAllEffects') if e['t'] == tap_fx['t']]
    r = game.play('wait 0.5\n' + tap(BACK_HIGH) + 'wait 1\n', start=SEP, size=VIEW)
    assert r.code == 0 and r.scenes() == [SEP, BOIL]
    assert r.of('host', call='hideAddBanner')


# --- the filling line ----------------------------------------------------------------------------

STATIONS = ('cream', 'butter', 'yogurt')


class Line:
    def __init__(self, game):
        t = layout(game, FILL)
        # The upper part of each lever, away from the pointing hand below it.
        self.lever = {}
        for s in STATIONS:
            b = box(node(t, s + 'Handle'))
            self.lever[s] = ((b[0] + b[2]) / 2, b[1] + (b[3] - b[1]) * 0.7)

    def pull(self, s):
        return tap(self.lever[s])


def gear_angles(tree):
    return [node(tree, 'gear%d' % i)['rot'] for i in (1, 2, 3)]


def test_filling_three_tubs_three_bursts(game):
    line = Line(game)
    script = ('wait 1.1\ndump\nwait 0.2\ndump\n'
              'wait 3.8\ndump\nwait 0.3\ndump\n' +  # 5.1 s: the cream tub waits, the belt stands
              line.pull('cream') + 'wait 5.1\ndump\nwait 0.3\ndump\n' +
              'wait 7.7\ndump\n' +  # butter tub arrived: 8 s after the cream tub was full
              line.pull('butter') + 'wait 13.2\n' +
              line.pull('yogurt') + 'dump\nwait 5.3\ndump\nwait 5\ndump\n')
    r = game.play(script, start=FILL, size=VIEW)
    assert r.code == 0, r.stderr
    t_run1, t_run2, t_wait1, t_wait2, t_full, t_full2, t_butter, t_yogurt, t_yogurt_full, t_end = r.trees()
    # The belt runs while the first tub comes in, and stands while a tub waits.
    assert gear_angles(t_run1) != gear_angles(t_run2)
    assert gear_angles(t_wait1) == gear_angles(t_wait2)
    assert at(node(t_wait1, 'creamPackage')) == (194.37, 122)
    assert node(t_wait1, 'indicationHand')['visible'] and at(node(t_wait1, 'indicationHand')) == (196.06, 256)
    # Full: the lever is back up, the stream is gone, the belt runs again and the tub rides off.
    assert node(t_full, 'creamFill')['scale'] == [1, 1] and not node(t_full, 'creamStream')['visible']
    assert gear_angles(t_full) != gear_angles(t_full2)
    assert at(node(t_butter, 'butterPackage')) == (463.1, 120)
    assert at(node(t_butter, 'creamPackage')) == (1194.37, 122) and at(node(t_butter, 'creamFill')) == (1190.99, 176)
    assert at(node(t_butter, 'indicationHand')) == (461.41, 268) and node(t_butter, 'indicationHand')['visible']
    assert node(t_butter, 'creamHandle')['rot'] == 0
    # The yogurt lever shows Next at once.
    assert node(t_yogurt, 'nextButton')['visible'] and node(t_yogurt, 'yogurtStream')['visible']
    assert node(t_yogurt, 'yogurtHandle')['rot'] > 0
    assert gear_angles(t_yogurt_full) != gear_angles(t_end)  # the belt runs on to the end
    assert at(node(t_end, 'yogurtPackage')) == (1728.45, 120)

    fx = effects(r.events)
    assert fx.count(SPARKLE) == 3 and fx.count(LEVER_SOUND) == 3
    # The streams flicker between their two pictures from the start.
    pics = {node(t, 'creamStream')['pic'] for t in (t_run1, t_run2, t_wait1, t_wait2)}
    assert len(pics) == 2
    assert not complaints(r), complaints(r)


def test_filling_levers_before_their_tub_or_twice_do_nothing(game):
    line = Line(game)
    # (time waited from the start, levers that must do nothing then)
    script = ('wait 1\ndump\n' + ''.join(line.pull(s) for s in STATIONS) + 'dump\n' +  # cream tub still coming
              'wait 4.5\ndump\n' + line.pull('butter') + line.pull('yogurt') + 'dump\n' +  # only cream is ready
              line.pull('cream') + 'wait 1\ndump\n' + line.pull('cream') + line.pull('butter') + 'dump\n' +
              'wait 5\ndump\n' + line.pull('yogurt') + line.pull('butter') + 'dump\n')  # butter still coming
    r = game.play(script, start=FILL, size=VIEW)
    assert r.code == 0, r.stderr
    pairs = between_dumps(r)
    refused = [pairs[0], pairs[2], pairs[4], pairs[6]]
    for i, (before, events, after) in enumerate(refused):
        assert effects(events) == [], (i, effects(events))
        for s in STATIONS:
            for part in ('Handle', 'Stream'):
                x, y = node(before, s + part), node(after, s + part)
                assert x['visible'] == y['visible'], (i, s + part)
            assert node(before, s + 'Fill')['scale'] == node(after, s + 'Fill')['scale'] or s == 'cream', (i, s)
    assert effects(r.events).count(LEVER_SOUND) == 1


def test_filling_next_while_the_last_tub_fills_leaves_at_once(game):
    line = Line(game)
    script = ('wait 5.1\n' + line.pull('cream') + 'wait 13.2\n' + line.pull('butter') + 'wait 13.2\n' +
              line.pull('yogurt') + 'wait 1\n' + tap(NEXT) + 'wait 1\nwait 6\n')
    r = game.play(script, start=FILL, size=VIEW)
    assert r.code == 0, r.stderr
    assert r.scenes() == [FILL, 'PackingScene']
    fx = effects(r.events)
    # The pending stop never runs: two bursts, not three; the tap stops no sound.
    assert fx.count(SPARKLE) == 2 and TAP in fx and not r.of('stopAllEffects')
    r = game.play('wait 0.5\n' + tap(BACK_HIGH) + 'wait 1\n', start=FILL, size=VIEW)
    assert r.code == 0 and r.scenes() == [FILL, BOIL] and not r.of('stopAllEffects')


# --- the three rooms in a row ---------------------------------------------------------------------

def chapter(boiler, line):
    """From a freshly entered boiler room to the cold store, as a child plays it: the six boiler steps,
    Next through the loading screen, the separator started, Next, the three tubs filled, Next."""
    return ('wait 1.5\n' + ''.join(boiler.steps()) + tap(NEXT) +
            'wait 0.6\nexpect scene LoadScene\n'
            'wait 14\nexpect scene SeprationScene\n' +
            tap(SWITCH) + 'wait 1\n' + tap(NEXT) +
            'wait 0.6\nexpect scene FillingScene\n'
            # The cream tub arrives 5 s after the room is made; each next tub 8 s after a tub is full.
            'wait 4.6\n' + line.pull('cream') + 'wait 13.2\n' + line.pull('butter') + 'wait 13.2\n' +
            line.pull('yogurt') + 'wait 5.3\n' + tap(NEXT) +
            'wait 0.6\nexpect scene PackingScene\n')


def sparkles_between(r, first, then):
    a = r.events.index(r.first('scene', name=first))
    b = r.events.index(r.first('scene', name=then))
    return [e for e in r.events[a:b] if e['ev'] == 'effect' and e['file'] == SPARKLE]


def test_the_three_rooms_in_a_row(game):
    r = game.play(chapter(Boiler(game), Line(game)), start=BOIL, size='240x160')
    assert r.code == 0, (r.code, r.stderr[-2000:])
    assert r.scenes() == [BOIL, 'LoadScene', SEP, FILL, 'PackingScene']
    assert len(sparkles_between(r, BOIL, 'LoadScene')) == 6
    assert len(sparkles_between(r, SEP, FILL)) == 1
    assert len(sparkles_between(r, FILL, 'PackingScene')) == 3


if __name__ == '__main__':
    main(globals())
