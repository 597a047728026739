"""The germ game through the runner. A replay of the game written from its rules (the system generator,
the drift, the germ-sound chains, the shooting loop) predicts every germ's place, so the tests know
where to tap; the run must then match the replay sound for sound and line for line: every tap fires
once per germ of the hunted kind, the tap that clears a kind shoots at the next kind too, the germ
sounds pile up, and Next appears only when all fourteen germs are gone and leads on to milking."""
import struct

from runner import find_nodes, main

FRAME = 1.0 / 60.0
MISS = (900, 100)  # outside the germs' roaming rectangle, away from both buttons
NEXT = (890.63995, 430.3299)
BACK = (70.19997, 430.3299)
GUN_SOUND = {'first': 'fire gun.mp3', 'second': 'laser sound.mp3', 'third': 'fire gun.mp3'}
GUN_OFFSET = {'first': (370, -370), 'second': (460, -330), 'third': (445, -180)}
KINDS = ('first', 'second', 'third')
COUNTS = {'first': 5, 'second': 5, 'third': 4}
KIND3_START = [((419.4584, 420.4719), 0.6), ((481.20483, 199.72583), 0.8), ((339.7329, 253.5213), 0.5),
               ((538.7765, 452.835), 0.7)]


def next_kind(kind):
    i = KINDS.index(kind)
    return KINDS[i + 1] if i + 1 < len(KINDS) else None


# --- the replay -------------------------------------------------------------------------------------

def f32(v):
    return struct.unpack('f', struct.pack('f', v))[0]


class Lrand48:
    """The C library's lrand48, never seeded: its state starts at zero, so the first draw is 0."""

    def __init__(self, draws_before=0):
        self.x = 0
        for _ in range(draws_before):
            self.unit()

    def unit(self):
        self.x = (0x5DEECE66D * self.x + 0xB) % (1 << 48)
        return f32(f32(float(self.x >> 17)) * f32(4.656613e-10))

    def point(self):
        u1 = self.unit()
        u2 = self.unit()
        return (f32(f32(u1 * 500) + f32(250.73874)), f32(f32(u2 * f32(360.3285)) + f32(100.8307)))


class Germ:
    def __init__(self, name, kind, pos, scale, size):
        self.name, self.kind, self.pos, self.scale, self.size = name, kind, pos, scale, size

    def move(self, target, duration):
        self.target, self.duration = target, duration
        self.elapsed = None  # a move starts at its first step, the frame after it was asked for

    def box(self):
        w, h = self.size[0] * self.scale, self.size[1] * self.scale
        return (self.pos[0] - w / 2, self.pos[1] - h / 2, self.pos[0] + w / 2, self.pos[1] + h / 2)


class Replay:
    """The germ game from its creation: `draws_before` draws were taken before it was made, `sizes`
    are the germ pictures' sizes by kind. `frame` counts the frames its actions have been stepped."""

    def __init__(self, draws_before=0, sizes=None):
        self.draws_before = draws_before
        self.rng = Lrand48(draws_before)
        self.frame = 0
        self.germs = []
        for kind in KINDS:
            for i in range(COUNTS[kind]):
                start, scale = KIND3_START[i] if kind == 'third' else ((400, 400), 1)
                g = Germ('%sGermSprites[%d]' % (kind, i), kind, start, scale, (sizes or {}).get(kind, (120, 120)))
                d = f32(self.rng.unit() * 3)  # the first move draws its duration before its target
                g.move(self.rng.point(), d)
                self.germs.append(g)
        self.lists = {k: [g for g in self.germs if g.kind == k] for k in KINDS}
        self.gun = 'first'
        self.chains = [0.0]  # the layer's germ-sound chains: seconds waited of their 3
        self.sounds = []  # (frame, file) of every germ sound

    def random_sound(self):
        f = 'CowSoundParticels/germ_%d.mp3' % (int(f32(self.rng.unit() * 100)) % 5 + 1)
        self.sounds.append((self.frame, f))
        if any(self.lists.values()):
            self.chains.append(None)  # starts waiting next frame
        return f

    def step(self):
        self.frame += 1
        # Actions run in the order their nodes first ran one: the germs, then the layer.
        for g in self.germs:
            if g not in self.lists[g.kind]:
                continue
            if g.elapsed is None:
                g.start, g.elapsed = g.pos, 0.0
            g.elapsed += FRAME
            if g.duration <= 0 or g.elapsed >= g.duration - 1e-9:
                g.pos = g.target
                target = self.rng.point()
                d = f32(self.rng.unit() * 3)
                g.move(target, d)
                g.scale = f32(f32(self.rng.unit() * 0.75) + 0.25)
            else:
                t = g.elapsed / g.duration
                g.pos = tuple(f32(a + (b - a) * t) for a, b in zip(g.start, g.target))
        waiting = self.chains
        self.chains = []
        for c in waiting:
            c = 0.0 if c is None else c
            c += FRAME
            if c >= 3 - 1e-9:
                self.random_sound()
            else:
                self.chains.append(c)  # a chain asked for while stepping (None) waits from next frame

    def advance(self, frames):
        for _ in range(frames):
            self.step()

    def tap(self, p):
        """The touch began at p; gives the effects and log lines it makes, in order."""
        out = []
        for kind in KINDS:
            if self.gun != kind:
                continue
            listed = self.lists[kind]
            i = 0
            while i < len(listed):
                g = listed[i]
                out.append(GUN_SOUND[kind])
                b = g.box()
                if b[0] <= p[0] <= b[2] and b[1] <= p[1] <= b[3]:
                    if kind == 'first':
                        listed.pop(i)
                        out.append(self.random_sound())
                    else:
                        out.append(self.random_sound())
                        listed.pop(i)
                    out.append(('vacum -= %d' if kind == 'third' else 'count=%d') % len(listed))
                    if not listed:
                        self.gun = next_kind(kind)
                i += 1
        return out

    def tree(self):
        """The replayed state as a dumped tree, for the readers below."""
        nodes = [{'name': g.name, 'x': g.pos[0], 'y': g.pos[1], 'size': list(g.size), 'scale': [g.scale, g.scale],
                  'anchor': [0.5, 0.5]} for k in KINDS for g in self.lists[k]]
        nodes += [{'name': k + 'Gun', 'visible': self.gun == k} for k in KINDS]
        return nodes


def synced(tree, frames, sizes, tries=64):
    """The replay that matches a tree dumped `frames` frames (give or take two) after the germ game
    was made, whatever number of draws came before it."""
    for draws in range(tries):
        for lag in (0, 1, -1, 2, -2):
            if frames + lag < 1:
                continue
            rp = Replay(draws, sizes)
            rp.advance(frames + lag)
            if all(abs(n['x'] - g.pos[0]) < 0.01 and abs(n['y'] - g.pos[1]) < 0.01 and
                   abs(n['scale'][0] - g.scale) < 1e-5
                   for g in rp.germs for n in [node(tree, g.name)]):
                return rp
    raise AssertionError('no replay matches the dumped germs')


# --- reading a dumped (or replayed) tree --------------------------------------------------------------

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
    if kind is None:
        return []
    return [n for n in (node(tree, '%sGermSprites[%d]' % (kind, i)) for i in range(5)) if n]


def hunted(tree):
    for kind in KINDS:
        if node(tree, kind + 'Gun')['visible']:
            return kind
    return None


def sizes_of(tree):
    return {k: tuple(node(tree, '%sGermSprites[0]' % k)['size']) for k in KINDS}


def pick_target(tree, overlap_next=False):
    """A point on exactly one germ of the hunted kind, the last listed if possible. The tap that
    clears a kind also shoots at the next kind: with overlap_next the point lies on exactly one germ
    of that kind as well, otherwise on none of them."""
    kind = hunted(tree)
    mine = germs_of(tree, kind)
    clearing = len(mine) == 1 and next_kind(kind)
    others = germs_of(tree, next_kind(kind)) if clearing else []
    for target in reversed(mine):
        b = box(target)
        rivals = [box(g) for g in mine if g is not target]
        if overlap_next and clearing:
            candidates = []
            for o in others:
                ob = box(o)
                ib = (max(b[0], ob[0]), max(b[1], ob[1]), min(b[2], ob[2]), min(b[3], ob[3]))
                if ib[2] - ib[0] > 4 and ib[3] - ib[1] > 4:
                    candidates.append(((ib[0] + ib[2]) / 2, (ib[1] + ib[3]) / 2))
        else:
            candidates = [((b[0] + b[2]) / 2, (b[1] + b[3]) / 2)]
        for p in candidates:
            if not inside(p, b) or any(inside(p, r, -0.5) for r in rivals):
                continue
            under = [o for o in others if inside(p, box(o), -0.5)]
            if overlap_next and clearing:
                if len(under) == 1 and inside(p, box(under[0])):
                    return p
            elif not under:
                return p
    return None


# --- planning taps -----------------------------------------------------------------------------------

def plan(rp, hits, misses=False, overlap_next=False):
    """Script lines for `hits` hits from the replay's present, each tap with a dump just before and
    just after it (no other dump is made) and, with `misses`, a tap on empty ground after each hit.
    Gives the script and, per tap, the effects and log lines the replay expects of it."""
    script, expected = '', []
    for _ in range(hits):
        wait = 0
        while True:
            p = pick_target(rp.tree(), overlap_next)
            if p:
                break
            rp.step()
            wait += 1
            assert wait < 3600, 'no germ can be hit for a minute'
        taps = [p] + ([MISS] if misses else [])
        script += 'frames %d\n' % wait if wait else ''
        for q in taps:
            script += 'dump\ntap %.3f %.3f\ndump\n' % q
            expected.append(rp.tap(q))
            rp.step()  # a tap lasts one frame
    return script, expected


def taps_of(r, first_tree=0):
    """Every tap of a planned run, from its `first_tree`-th dump on: the trees before and after it and
    the effects and log lines its touch made (those of the frame it began in)."""
    trees = [i for i, e in enumerate(r.events) if e['ev'] == 'tree'][first_tree:]
    out = []
    for a, b in zip(trees[0::2], trees[1::2]):
        frame = r.events[a]['frame']
        events = [e for e in r.events[a + 1:b] if e['ev'] in ('effect', 'log') and e['frame'] == frame]
        out.append({'before': r.events[a]['nodes'], 'after': r.events[b]['nodes'], 'events': events,
                    'frame': frame})
    return out


def shape(events):
    return [e['text'] if e['ev'] == 'log' else e['file'] for e in events]


def start_replay(game, **kw):
    """A replay in step with a germ game started on its own."""
    r = game.play('frames 30\ndump\n', start='GermMiniGameScene', **kw)
    assert r.code == 0, r.stderr
    tree = r.trees()[0]
    rp = synced(tree, 30, sizes_of(tree))
    rp.base = r.of('tree')[0]['frame'] - rp.frame  # trace frame = replay frame + base
    return rp, 'frames 30\n'


# --- tests ------------------------------------------------------------------------------------------

def test_drift_replays_the_system_generator(game):
    r = game.play('frames 1\ndump\nframes 239\ndump\n', start='GermMiniGameScene')
    assert r.code == 0, r.stderr
    rp = Replay(0, sizes_of(r.trees()[0]))  # started on its own: nothing drew before it
    for frames, tree in zip((1, 240), r.trees()):
        rp.advance(frames - rp.frame)
        for g in rp.germs:
            n = node(tree, g.name)
            assert abs(n['x'] - g.pos[0]) < 0.01 and abs(n['y'] - g.pos[1]) < 0.01, (frames, g.name, n, g.pos)
            assert abs(n['scale'][0] - g.scale) < 1e-5, (frames, g.name, n['scale'], g.scale)
    got = [(e['frame'], e['file']) for e in r.of('effect') if 'germ_' in e['file']]
    assert got == rp.sounds and [f for f, _ in got] == [180]


def test_layout_at_start(game):
    r = game.play('frames 1\ndump\n', start='GermMiniGameScene')
    assert r.code == 0, r.stderr
    tree = r.trees()[0]
    seen = {n: node(tree, n)['visible'] for n in ('firstGun', 'secondGun', 'thirdGun', 'firstHint', 'secondHint',
                                                  'thirdHint', 'nextButton', 'backButton')}
    assert seen == {'firstGun': True, 'secondGun': False, 'thirdGun': False, 'firstHint': True, 'secondHint': False,
                    'thirdHint': False, 'nextButton': False, 'backButton': True}
    assert (node(tree, 'nextButton')['x'], node(tree, 'nextButton')['y']) == NEXT
    assert (node(tree, 'backButton')['x'], node(tree, 'backButton')['y']) == BACK
    for beam in ('firstBeam', 'secondBeam', 'thirdBeam'):
        assert node(tree, beam)['opacity'] == 0
    assert r.of('host', call='showAddBanner')


def test_shooting_every_germ(game):
    rp, script = start_replay(game)
    # Next is hidden until the end: a tap on its place is just a shot.
    script += 'dump\ntap %.3f %.3f\ndump\n' % NEXT
    expected = [rp.tap(NEXT)]
    rp.step()
    more, exp = plan(rp, 14, misses=True)
    script += more
    expected += exp
    assert rp.gun is None, 'the replay left germs alive'
    # Wait for every germ-sound chain to play its last sound and stop, then take Next.
    script += 'wait 7\ntap %.5f %.5f\n' % NEXT + 'wait 16\n'
    rp.advance(7 * 60)
    r = game.play(script, start='GermMiniGameScene')
    assert r.code == 0, r.stderr
    taps = taps_of(r)
    assert len(taps) == len(expected) == 29
    alive = 14
    for n, (tap, want) in enumerate(zip(taps, expected)):
        before, after = tap['before'], tap['after']
        kind = hunted(before)
        s = shape(tap['events'])
        assert s == want, (n, s, want)
        hit = n % 2 == 1
        if not hit:
            # A miss fires once for every germ of the hunted kind, moves the gun to the finger and
            # flashes the beam; nothing dies.
            listed = len(germs_of(before, kind))
            assert s == [GUN_SOUND[kind]] * listed if kind else s == [], (n, s)
            if kind:
                p = NEXT if n == 0 else MISS
                g = node(after, kind + 'Gun')
                dx, dy = GUN_OFFSET[kind]
                assert (round(g['x'], 3), round(g['y'], 3)) == (round(p[0] + dx, 3), round(p[1] + dy, 3))
                assert node(after, kind + 'Beam')['opacity'] > 0
        else:
            alive -= 1
            # A hit on listed germ j: a shot at each germ up to it, its germ sound and the count left,
            # then shots at the rest but the one that moved into its place (the loop's index goes on).
            listed = [g['name'] for g in germs_of(before, kind)]
            left = {g['name'] for g in germs_of(after, kind)}
            j = [i for i, name in enumerate(listed) if name not in left][0]
            line = ('vacum -= %d' if kind == 'third' else 'count=%d') % (len(listed) - 1)
            k = s.index(line)
            rest = max(0, len(listed) - 2 - j)
            assert s[:k - 1] == [GUN_SOUND[kind]] * (j + 1) and s[k - 1].startswith('CowSoundParticels/germ_'), (n, s)
            assert s[k + 1:k + 1 + rest] == [GUN_SOUND[kind]] * rest, (n, s)
            # The tap that clears a kind also fires once at each germ of the next kind.
            if len(listed) == 1 and next_kind(kind):
                nxt = next_kind(kind)
                assert s[-COUNTS[nxt]:] == [GUN_SOUND[nxt]] * COUNTS[nxt], (n, s)
        left = sum(len(germs_of(after, k)) for k in KINDS)
        assert left == alive, (n, left, alive)
        # One gun and its hint at a time; Next only once the fourteenth germ is gone.
        now = hunted(after)
        assert [k for k in KINDS if node(after, k + 'Gun')['visible']] == ([now] if now else [])
        assert [k for k in KINDS if node(after, k + 'Hint')['visible']] == ([now] if now else [])
        assert node(after, 'nextButton')['visible'] == (alive == 0), n
    shots = [t for t in r.logs() if t.startswith('count=') or t.startswith('vacum')]
    assert shots[4] == 'count=0' and shots[9] == 'count=0' and shots[-1] == 'vacum -= 0', shots

    # Germ sounds pile up: the creation's chain every 3 s, one at once for every germ shot and a
    # chain of its own from then on; each chain plays once more after the last germ and stops.
    got = [(e['frame'] - rp.base, e['file']) for e in r.of('effect') if 'germ_' in e['file']]
    assert got == rp.sounds
    last = r.first('log', text='vacum -= 0')['frame'] - rp.base
    after = [f for f, _ in got if f > last]
    assert len(after) == 15 and max(after) <= last + 180  # fifteen chains, each with one last sound

    # Next: the tap sound, the loading screen with sceneNum 2, which opens milking.
    tail = r.events[r.events.index(r.of('tree')[-1]):]
    assert [e for e in tail if e['ev'] == 'effect' and e['file'] == 'CowSoundParticels/general_tap.mp3']
    assert [e['name'] for e in tail if e['ev'] == 'scene'] == ['LoadScene', 'MilkScene']


def test_clearing_tap_shoots_the_next_kind_under_the_finger(game):
    rp, script = start_replay(game)
    more, _ = plan(rp, 4)
    script += more
    # The last kind-1 germ, where it crosses a kind-2 germ.
    more, [want] = plan(rp, 1, overlap_next=True)
    r = game.play(script + more, start='GermMiniGameScene')
    assert r.code == 0, r.stderr
    tap = taps_of(r)[-1]
    s = shape(tap['events'])
    assert s == want, (s, want)
    # The last kind-1 germ dies, then the kind-2 block of the same touch shoots the germ under it.
    assert s[0] == 'fire gun.mp3' and s[2] == 'count=0', s
    assert 'count=4' in s[3:] and s.count('laser sound.mp3') >= 4, s
    assert len(germs_of(tap['before'], 'second')) == 5 and len(germs_of(tap['after'], 'second')) == 4
    assert hunted(tap['after']) == 'second'


def test_germs_of_later_kinds_cannot_be_shot_early(game):
    # A kind-3 germ under the finger while kind 1 is hunted: only kind-1 shots, nothing dies.
    r = game.play('dump\n', start='GermMiniGameScene')
    assert r.code == 0, r.stderr
    tree = r.trees()[0]
    g = node(tree, 'thirdGermSprites[1]')
    p = (g['x'], g['y'])
    assert not any(inside(p, box(k), -0.5) for k in germs_of(tree, 'first'))
    r = game.play('dump\ntap %.3f %.3f\ndump\n' % p, start='GermMiniGameScene')
    assert r.code == 0, r.stderr
    [tap] = taps_of(r)
    assert shape(tap['events']) == ['fire gun.mp3'] * 5
    assert len(germs_of(tap['after'], 'third')) == 4


def test_back_returns_to_the_vet(game):
    r = game.play('wait 0.5\ntap %.3f %.3f\nwait 1\n' % BACK, start='GermMiniGameScene')
    assert r.code == 0, r.stderr
    assert r.scenes() == ['GermMiniGameScene', 'VeternaityScene']
    assert r.of('effect', file='CowSoundParticels/general_tap.mp3')
    assert not r.of('stopAllEffects')
    assert not r.of('effect', file='fire gun.mp3')


if __name__ == '__main__':
    main(globals())
