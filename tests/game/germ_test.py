"""The germ game through the runner: the drift replays lrand48 draw for draw, every tap fires once per
germ of the hunted kind, the tap that clears a kind shoots at the next kind too, the germ sounds pile
up, and Next appears only when all fourteen germs are gone and leads through the loading screen."""
import struct

from runner import find_nodes, main

FRAME = 1.0 / 60.0
MISS = (900, 100)  # outside the germs' roaming rectangle, away from both buttons
NEXT = (890.63995, 430.3299)
GUN_SOUND = {'first': 'fire gun.mp3', 'second': 'laser sound.mp3', 'third': 'fire gun.mp3'}
GUN_OFFSET = {'first': (370, -370), 'second': (460, -330), 'third': (445, -180)}
KINDS = ('first', 'second', 'third')
KIND3_START = [((419.4584, 420.4719), 0.6), ((481.20483, 199.72583), 0.8), ((339.7329, 253.5213), 0.5),
               ((538.7765, 452.835), 0.7)]


# --- the system generator and the drift, replayed ---------------------------------------------

def f32(v):
    return struct.unpack('f', struct.pack('f', v))[0]


class Lrand48:
    """The C library's lrand48, never seeded: its state starts at zero, so the first draw is 0."""

    def __init__(self):
        self.x = 0

    def unit(self):
        self.x = (0x5DEECE66D * self.x + 0xB) % (1 << 48)
        return f32(f32(float(self.x >> 17)) * f32(4.656613e-10))

    def point(self):
        u1 = self.unit()
        u2 = self.unit()
        return (f32(f32(u1 * 500) + f32(250.73874)), f32(f32(u2 * f32(360.3285)) + f32(100.8307)))


class Germ:
    def __init__(self, pos, scale):
        self.pos, self.scale = pos, scale
        self.move(None)

    def move(self, target_and_duration):
        self.target, self.duration = target_and_duration or (None, None)
        self.elapsed = None  # not stepped yet: the move starts at its first step


def replay(frames):
    """Germ positions and scales, and the germ sounds, after `frames` frames of an undisturbed game."""
    rng = Lrand48()
    germs = []
    for start, scale in [((400, 400), 1)] * 10 + KIND3_START:
        g = Germ(start, scale)
        d = f32(rng.unit() * 3)  # the first move draws its duration before its target
        g.move((rng.point(), d))
        germs.append(g)
    sounds = []
    for frame in range(1, frames + 1):
        for g in germs:
            fresh = g.elapsed is None
            if fresh:
                g.start, g.elapsed = g.pos, 0.0
            g.elapsed += FRAME
            if g.duration <= 0 or g.elapsed >= g.duration - 1e-9:
                g.pos = g.target
                target = rng.point()
                d = f32(rng.unit() * 3)
                g.move((target, d))
                g.scale = f32(f32(rng.unit() * 0.75) + 0.25)
            else:
                t = g.elapsed / g.duration
                g.pos = tuple(f32(a + (b - a) * t) for a, b in zip(g.start, g.target))
        if frame % 180 == 0:  # the creation's chain of germ sounds
            sounds.append('CowSoundParticels/germ_%d.mp3' % (int(f32(rng.unit() * 100)) % 5 + 1))
    return germs, sounds


# --- reading the dumped tree ---------------------------------------------------------------------

def node(tree, name):
    hits = find_nodes(tree, name=name)
    return hits[0] if hits else None


def box(n):
    w, h = n['size']
    sx, sy = n['scale']
    x0 = n['x'] - n['anchor'][0] * w * sx
    y0 = n['y'] - n['anchor'][1] * h * sy
    return (x0, y0, x0 + w * sx, y0 + h * sy)


def inside(p, b, margin=0.5):
    return b[0] + margin < p[0] < b[2] - margin and b[1] + margin < p[1] < b[3] - margin


def germs_of(tree, kind):
    """The living germs of a kind, in list order (their creation order)."""
    out = []
    for i in range(5):
        n = node(tree, '%sGermSprites[%d]' % (kind, i))
        if n:
            out.append(n)
    return out


def hunted(tree):
    for kind in KINDS:
        if node(tree, kind + 'Gun')['visible']:
            return kind
    return None


def next_kind(kind):
    i = KINDS.index(kind)
    return KINDS[i + 1] if i + 1 < len(KINDS) else None


def pick_target(tree, want_next_overlap=False):
    """A point that hits exactly one germ of the hunted kind, the last one listed if possible.

    On the tap that clears a kind the next kind's block runs too: with want_next_overlap the point
    must also lie on a germ of the next kind, otherwise on none of that kind either."""
    kind = hunted(tree)
    mine = germs_of(tree, kind)
    others = germs_of(tree, next_kind(kind)) if next_kind(kind) and len(mine) == 1 else []
    for target in reversed(mine):
        b = box(target)
        rivals = [box(g) for g in mine if g is not target]
        candidates = [((b[0] + b[2]) / 2, (b[1] + b[3]) / 2)]
        if want_next_overlap:
            candidates = []
            for o in others:
                ob = box(o)
                ib = (max(b[0], ob[0]), max(b[1], ob[1]), min(b[2], ob[2]), min(b[3], ob[3]))
                if ib[2] - ib[0] > 4 and ib[3] - ib[1] > 4:
                    candidates.append(((ib[0] + ib[2]) / 2, (ib[1] + ib[3]) / 2))
        for p in candidates:
            if not inside(p, b) or any(inside(p, r, -0.5) for r in rivals):
                continue
            hits_next = [o for o in others if inside(p, box(o), -0.5)]
            if want_next_overlap:
                if len(hits_next) == 1 and inside(p, box(hits_next[0])):
                    return p
            elif not hits_next:
                return p
    return None


def find_shot(game, prefix, overlap_on_clearing=False, **kw):
    """The next hit after `prefix`, searching frame by frame: (frames to wait, point, tree now), or
    None when no germ is left. With overlap_on_clearing the tap that clears a kind must also hit a
    germ of the next kind."""
    for window in (5, 900):
        script = prefix + 'dump\n' + 'frames 1\ndump\n' * window
        r = game.play(script, **kw)
        assert r.code == 0, r.stderr
        trees = r.trees()[-(window + 1):]
        kind = hunted(trees[0])
        if kind is None:
            return None
        clearing = len(germs_of(trees[0], kind)) == 1 and next_kind(kind) is not None
        for wait, tree in enumerate(trees):
            p = pick_target(tree, overlap_on_clearing and clearing)
            if p:
                return wait, p, trees[0]
    raise AssertionError('no germ could be hit within %d frames' % window)


def clear_script(game, prefix, overlap_handover=False, misses=True, **kw):
    """The script that shoots every germ after `prefix` (which leaves the germ game running). Every tap
    has a dump just before and just after it, and no other dump is made; with `misses` each hit is
    followed by a tap on empty ground."""
    script = prefix
    while True:
        shot = find_shot(game, script, overlap_handover, **kw)
        if shot is None:
            return script
        wait, p, _ = shot
        if wait:
            script += 'frames %d\n' % wait
        script += 'dump\ntap %.3f %.3f\ndump\n' % p
        if misses:
            script += 'dump\ntap %d %d\ndump\n' % MISS


def taps_of(r, trees_before=0):
    """Every tap of a run made by clear_script, after the first `trees_before` dumps: the tree before
    and after it, and the effects and log lines its touch caused (those of the frame it began in)."""
    trees = [i for i, e in enumerate(r.events) if e['ev'] == 'tree'][trees_before:]
    out = []
    for a, b in zip(trees[0::2], trees[1::2]):
        frame = r.events[a]['frame']
        events = [e for e in r.events[a + 1:b] if e['ev'] in ('effect', 'log') and e['frame'] == frame]
        out.append({'before': r.events[a]['nodes'], 'after': r.events[b]['nodes'], 'events': events})
    return out


def shape(events):
    """Effects and log lines as short strings, germ sounds folded into one word."""
    out = []
    for e in events:
        if e['ev'] == 'log':
            out.append(e['text'])
        elif e['file'].startswith('CowSoundParticels/germ_'):
            out.append('germ')
        else:
            out.append(e['file'])
    return out


def expected_shape(before, after):
    """What a tap must sound and log, from the germs alive before and after it (no germ of the same
    kind lies behind the one hit)."""
    out = []
    kind = hunted(before)
    while kind:
        listed = [g['name'] for g in germs_of(before, kind)]
        left = {g['name'] for g in germs_of(after, kind)}
        gun = GUN_SOUND[kind]
        hit = [i for i, n in enumerate(listed) if n not in left]
        if not hit:
            out += [gun] * len(listed)
            break
        j = hit[0]
        line = ('vacum -= %d' if kind == 'third' else 'count=%d') % (len(listed) - 1)
        out += [gun] * (j + 1) + ['germ', line] + [gun] * max(0, len(listed) - 2 - j)
        if len(listed) > 1:
            break
        kind = next_kind(kind)  # its block runs in the same touch
    return out


# --- tests ------------------------------------------------------------------------------------------

def test_drift_replays_the_system_generator(game):
    r = game.play('frames 1\ndump\nframes 239\ndump\n', start='GermMiniGameScene')
    assert r.code == 0, r.stderr
    for frames, tree in zip((1, 240), r.trees()):
        germs, sounds = replay(frames)
        names = ['%sGermSprites[%d]' % (k, i) for k, n in (('first', 5), ('second', 5), ('third', 4)) for i in range(n)]
        for name, want in zip(names, germs):
            got = node(tree, name)
            assert abs(got['x'] - want.pos[0]) < 0.01 and abs(got['y'] - want.pos[1]) < 0.01, (frames, name, got, want.pos)
            assert abs(got['scale'][0] - want.scale) < 1e-5, (frames, name, got['scale'], want.scale)
    assert [e['file'] for e in r.of('effect') if 'germ_' in e['file']] == sounds
    assert [e['frame'] for e in r.of('effect') if 'germ_' in e['file']] == [180]


def test_layout_at_start(game):
    r = game.play('frames 1\ndump\n', start='GermMiniGameScene')
    tree = r.trees()[0]
    seen = {n: node(tree, n)['visible'] for n in ('firstGun', 'secondGun', 'thirdGun', 'firstHint', 'secondHint',
                                                  'thirdHint', 'nextButton', 'backButton')}
    assert seen == {'firstGun': True, 'secondGun': False, 'thirdGun': False, 'firstHint': True, 'secondHint': False,
                    'thirdHint': False, 'nextButton': False, 'backButton': True}
    assert (node(tree, 'nextButton')['x'], node(tree, 'nextButton')['y']) == NEXT
    for beam in ('firstBeam', 'secondBeam', 'thirdBeam'):
        assert node(tree, beam)['opacity'] == 0
    assert r.of('host', call='showAddBanner')


def test_shooting_every_germ(game):
    script = clear_script(game, '', start='GermMiniGameScene')
    # Wait for every germ-sound chain to play its last sound and stop, then take Next.
    script += 'wait 7\ntap %.5f %.5f\n' % NEXT + 'wait 16\n'
    r = game.play(script, start='GermMiniGameScene')
    assert r.code == 0, r.stderr
    taps = taps_of(r)
    assert len(taps) == 28  # fourteen hits, each followed by a miss
    alive = 14
    for n, tap in enumerate(taps):
        before, after = tap['before'], tap['after']
        kind = hunted(before)
        s = shape(tap['events'])
        assert s == expected_shape(before, after), (n, s)
        if n % 2:
            # A miss fires once for every germ of the hunted kind, moves the gun to the finger and
            # flashes the beam; nothing dies.
            assert s == [GUN_SOUND[kind]] * len(germs_of(before, kind)) if kind else s == [], (n, s)
            if kind:
                g = node(after, kind + 'Gun')
                dx, dy = GUN_OFFSET[kind]
                assert (round(g['x'], 3), round(g['y'], 3)) == (MISS[0] + dx, MISS[1] + dy)
                assert node(after, kind + 'Beam')['opacity'] > 0
        else:
            alive -= 1
        left = sum(len(germs_of(after, k)) for k in KINDS)
        assert left == alive, (n, left, alive)
        # One gun and its hint at a time; Next only once the fourteenth germ is gone.
        now = hunted(after)
        assert [k for k in KINDS if node(after, k + 'Gun')['visible']] == ([now] if now else [])
        assert [k for k in KINDS if node(after, k + 'Hint')['visible']] == ([now] if now else [])
        assert node(after, 'nextButton')['visible'] == (alive == 0), n
    assert {hunted(t['before']) for t in taps} == {'first', 'second', 'third', None}

    # Next: the tap sound, the loading screen with sceneNum 2, which opens milking.
    tail = r.events[r.events.index(r.of('tree')[-1]):]
    assert [e for e in tail if e['ev'] == 'effect' and e['file'] == 'CowSoundParticels/general_tap.mp3']
    scenes = [e['name'] for e in tail if e['ev'] == 'scene']
    assert scenes == ['LoadScene', 'MilkScene'], scenes

    # Germ sounds pile up: the creation's chain every 3 s, one at once for every germ shot and a chain
    # of its own from then on; each chain plays once more after the last germ and stops.
    hits = [e['frame'] for e in r.events if e['ev'] == 'log' and (e['text'].startswith('count=') or
                                                                   e['text'].startswith('vacum'))]
    assert len(hits) == 14
    last = hits[-1]
    want = list(hits)
    for base in [0] + hits:
        f = base + 180
        while True:
            want.append(f)
            if f > last:
                break
            f += 180
    got = [e['frame'] for e in r.of('effect') if 'germ_' in e['file']]
    assert sorted(got) == sorted(want), (sorted(got), sorted(want))


def test_clearing_tap_shoots_the_next_kind_under_the_finger(game):
    # Shoot four kind-1 germs, then wait for the last one to cross a kind-2 germ and tap there.
    prefix = ''
    for _ in range(4):
        wait, p, _ = find_shot(game, prefix, start='GermMiniGameScene')
        prefix += ('frames %d\n' % wait if wait else '') + 'tap %.3f %.3f\n' % p
    wait, p, _ = find_shot(game, prefix, overlap_on_clearing=True, start='GermMiniGameScene')
    script = prefix + ('frames %d\n' % wait if wait else '') + 'dump\ntap %.3f %.3f\ndump\n' % p
    r = game.play(script, start='GermMiniGameScene')
    assert r.code == 0, r.stderr
    [tap] = taps_of(r)
    s = shape(tap['events'])
    # The last kind-1 germ dies, then the kind-2 block of the same touch shoots the germ under it.
    assert s[:3] == ['fire gun.mp3', 'germ', 'count=0'], s
    assert 'count=4' in s[3:], s
    assert s == expected_shape(tap['before'], tap['after']), s
    assert len(germs_of(tap['before'], 'second')) == 5 and len(germs_of(tap['after'], 'second')) == 4
    assert hunted(tap['after']) == 'second'


def test_germs_of_later_kinds_cannot_be_shot_early(game):
    # A kind-3 germ under the finger while kind 1 is hunted: only kind-1 shots, nothing dies.
    r = game.play('dump\n', start='GermMiniGameScene')
    tree = r.trees()[0]
    g = node(tree, 'thirdGermSprites[1]')
    p = (g['x'], g['y'])
    assert not any(inside(p, box(k)) for k in germs_of(tree, 'first'))
    r = game.play('dump\ntap %.3f %.3f\ndump\n' % p, start='GermMiniGameScene')
    s = shape(e for e in r.events if e['ev'] in ('effect', 'log'))
    assert s == ['fire gun.mp3'] * 5, s
    assert len(germs_of(r.trees()[-1], 'third')) == 4


def test_back_returns_to_the_vet(game):
    r = game.play('wait 0.5\ntap 70.2 430.33\nwait 1\n', start='GermMiniGameScene')
    assert r.code == 0, r.stderr
    assert r.scenes() == ['GermMiniGameScene', 'VeternaityScene']
    assert r.of('effect', file='CowSoundParticels/general_tap.mp3')
    assert not r.of('stopAllEffects')
    assert not r.of('effect', file='fire gun.mp3')


if __name__ == '__main__':
    main(globals())
