"""The germ game through the runner. The germs drift at random, so the tests aim from what the game
shows: a look-ahead run of the same script dumps the tree every frame, and since a run replays
exactly, a tap planned on a dumped germ lands on it in the real run. What every tap did is then
checked against the shooting rules, read from the dump made just before it: one shot per listed germ
of the hunted kind, a hit shrinks the list under the loop's index, the tap that clears a kind shoots
at the next kind too; the germ sounds pile up chain by chain; Next appears only when all fourteen
germs are gone and leads on to milking."""
import re
import struct

from runner import box, inside, main, maybe_node, node

SMALL = '240x160'  # a small view keeps the many runs cheap; touches still go through the conversion
MISS = (900, 100)  # outside the germs' roaming rectangle, away from both buttons
NEXT = (890.63995, 430.3299)
BACK = (70.19997, 430.3299)
GUN_SOUND = {'first': 'fire gun.mp3', 'second': 'laser sound.mp3', 'third': 'fire gun.mp3'}
GUN_OFFSET = {'first': (370, -370), 'second': (460, -330), 'third': (445, -180)}
KINDS = ('first', 'second', 'third')
COUNTS = {'first': 5, 'second': 5, 'third': 4}
ROAM = (250.73874, 100.8307, 750.73874, 461.1592)  # where the drift's targets fall
GERM_SOUND = re.compile(r'CowSoundParticels/germ_[1-5]\.mp3$')
CHAIN = 180  # frames between the sounds of one chain: 3 s


def next_kind(kind):
    i = KINDS.index(kind)
    return KINDS[i + 1] if i + 1 < len(KINDS) else None


# --- reading a dumped tree ----------------------------------------------------------------------------

def germs_of(tree, kind, dead=()):
    """The living germs of a kind, in list order (their creation order)."""
    if kind is None:
        return []
    names = ['%sGermSprites[%d]' % (kind, i) for i in range(COUNTS[kind])]
    return [n for n in (maybe_node(tree, name) for name in names if name not in dead) if n]


def hunted(tree):
    for kind in KINDS:
        if node(tree, kind + 'Gun')['visible']:
            return kind
    return None


def shots(before, p):
    """What a touch at p does by the rules, given the tree dumped just before it: the effects and log
    lines in order (a germ sound as 'germ'), and the names of the germs it kills."""
    out, killed = [], []
    gun = hunted(before)
    for kind in KINDS:
        if gun != kind:
            continue
        listed = germs_of(before, kind)
        i = 0
        while i < len(listed):
            out.append(GUN_SOUND[kind])
            if inside(p, box(listed[i])):
                killed.append(listed.pop(i)['name'])
                out += ['germ', ('vacum -= %d' if kind == 'third' else 'count=%d') % len(listed)]
                if not listed:
                    gun = next_kind(kind)
            i += 1  # past the germ that moved into the place of the one shot
    return out, killed


def shape(events):
    return ['germ' if e['ev'] == 'effect' and GERM_SOUND.match(e['file']) else
            e['text'] if e['ev'] == 'log' else e['file'] for e in events]


# --- aiming from a look-ahead ----------------------------------------------------------------------

def pick_target(tree, kind, dead, overlap_next=False):
    """A point on exactly one living germ of the hunted kind, the last listed if possible. The tap that
    clears a kind also shoots at the next kind: with overlap_next the point lies on exactly one germ
    of that kind as well, otherwise on none of them. Points keep half a point from every edge."""
    mine = germs_of(tree, kind, dead)
    clearing = len(mine) == 1 and next_kind(kind)
    others = germs_of(tree, next_kind(kind), dead) if clearing else []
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
            if not inside(p, b, 0.5) or any(inside(p, r, -0.5) for r in rivals):
                continue
            under = [o for o in others if inside(p, box(o), -0.5)]
            if overlap_next and clearing:
                if len(under) == 1 and inside(p, box(under[0]), 0.5):
                    return p
            elif not under:
                return p
    return None


class Hunt:
    """Plans taps on germs. `script` is what runs before the hunt's taps. A look-ahead run dumps the
    tree every frame from the end of the script on; there a germ's place and size stay what the
    real run will show until the germ ends a move after the first shot planned from that look: it
    then draws anew, and each shot drew one number more in between. A change of its size shows
    that, so one look-ahead serves the taps aimed among germs that have not moved on since."""

    def __init__(self, game, script, start='GermMiniGameScene', size=SMALL, window=240):
        self.game, self.script, self.start, self.size, self.window = game, script, start, size, window
        self.before = len(script)
        self.dead = set()

    def taps(self):
        """The points of the taps the hunt planned, in order."""
        return tapped_points(self.script[self.before:])

    def kind(self):
        for k in KINDS:
            if any('%sGermSprites[%d]' % (k, i) not in self.dead for i in range(COUNTS[k])):
                return k
        return None

    def look(self):
        r = self.game.play(self.script + 'dump\n' + 'frames 1\ndump\n' * self.window, start=self.start,
                           size=self.size)
        assert r.code == 0, r.stderr
        return r.trees()[-(self.window + 1):]

    def hits(self, n, misses=False, overlap_next=False):
        """Plans `n` hits, each tap with a dump just before and just after it and, with `misses`, a tap
        on empty ground after each hit."""
        idle = 0
        while n:
            assert self.kind(), 'no germ left to hunt'
            planned = self.plan(self.look(), n, misses, overlap_next)
            n -= planned
            idle = 0 if planned else idle + 1
            assert idle < 30, 'no germ could be hit in %d frames' % (30 * self.window)

    def plan(self, trees, n, misses, overlap_next):
        at, first, planned = 0, None, 0  # `at`: the look's frame the script has reached
        for i, tree in enumerate(trees):
            if i < at:
                continue
            kind = self.kind()
            if first is not None:
                mine = germs_of(tree, kind, self.dead)
                matters = mine + (germs_of(tree, next_kind(kind), self.dead) if len(mine) == 1 else [])
                if any(self.moved_on(trees, g['name'], first, i) for g in matters):
                    break
            view = self.without_dead(tree)
            p = pick_target(view, kind, self.dead, overlap_next)
            if not p:
                continue
            _, killed = shots(view, p)
            assert killed[:1] and killed[0].startswith(kind), (p, killed)
            self.script += ('frames %d\n' % (i - at) if i > at else '') + 'dump\ntap %.3f %.3f\ndump\n' % p
            at = i + 1  # a tap lasts a frame
            if misses:
                self.script += 'dump\ntap %.3f %.3f\ndump\n' % MISS
                at += 1
            self.dead.update(killed)
            first = i if first is None else first
            planned += 1
            if planned == n or not self.kind():
                return planned
        if not planned:
            self.script += 'frames %d\n' % (len(trees) - 1)
        return planned

    @staticmethod
    def moved_on(trees, name, first, i):
        sizes = [maybe_node(t, name)['scale'] for t in trees[first:i + 1]]
        return any(s != sizes[0] for s in sizes)

    def without_dead(self, tree):
        """The tree without the germs planned shot, showing the gun the hunt has reached."""
        gun = (self.kind() or '') + 'Gun'

        def strip(nodes):
            out = []
            for n in nodes:
                if n.get('name') in self.dead:
                    continue
                n = dict(n)
                if n.get('name', '').endswith('Gun'):
                    n['visible'] = n['name'] == gun
                n['children'] = strip(n.get('children', []))
                out.append(n)
            return out
        return strip(tree)


def taps_of(r, first_tree=0):
    """Every tap of a planned run, from its `first_tree`-th dump on: the trees before and after it,
    the point, and the effects and log lines its touch made (those of the frame it began in)."""
    trees = [i for i, e in enumerate(r.events) if e['ev'] == 'tree'][first_tree:]
    out = []
    for a, b in zip(trees[0::2], trees[1::2]):
        frame = r.events[a]['frame']
        events = [e for e in r.events[a + 1:b] if e['ev'] in ('effect', 'log') and e['frame'] == frame]
        out.append({'before': r.events[a]['nodes'], 'after': r.events[b]['nodes'], 'events': events,
                    'frame': frame})
    return out


def tapped_points(script):
    return [tuple(float(v) for v in line.split()[1:]) for line in script.splitlines() if line.startswith('tap ')]


def chain_sounds(first, hits, last):
    """The frames of every germ sound by the rules: the creation's chain from `first` on, and one
    sound at each hit with a chain of its own; a sound schedules the next 3 s later while a germ is
    left when it plays (the last kind-3 germ is shot after its sound, at frame `last`)."""
    out = []
    for s in [first] + hits:
        while True:
            out.append(s)
            if s > last:
                break
            s += CHAIN
    return sorted(out)


def germ_sound_frames(events):
    return [e['frame'] for e in events if e['ev'] == 'effect' and GERM_SOUND.match(e['file'])]


def check_taps(taps, points):
    """Every tap did what the rules say of the tree dumped before it; returns the frames of the hits."""
    assert len(taps) == len(points), (len(taps), len(points))
    hits = []
    for n, (tap, p) in enumerate(zip(taps, points)):
        want, killed = shots(tap['before'], p)
        got = shape(tap['events'])
        assert got == want, (n, p, got, want)
        assert {g['name'] for k in KINDS for g in germs_of(tap['after'], k)} == \
            {g['name'] for k in KINDS for g in germs_of(tap['before'], k)} - set(killed), n
        if killed:
            hits.append(tap['frame'])
    return hits


# --- tests ------------------------------------------------------------------------------------------

def f32(v):
    return struct.unpack('f', struct.pack('f', v))[0]


def lrand48_units(n):
    """The first n draws of the C library's lrand48, never seeded, as the game turns them into [0, 1)."""
    x, out = 0, []
    for _ in range(n):
        x = (0x5DEECE66D * x + 0xB) % (1 << 48)
        out.append(f32(f32(float(x >> 17)) * f32(4.656613e-10)))
    return out


def test_drift_stays_in_its_rectangle_and_draws_from_the_system_generator(game):
    r = game.play('frames 1\ndump\n' + 'frames 15\ndump\n' * 40, start='GermMiniGameScene', size=SMALL)
    assert r.code == 0, r.stderr
    trees = r.trees()
    # The first germ's first move takes the first draw, 0, as its duration: at the first step it
    # stands on its target, made of the next two draws.
    _, u1, u2 = lrand48_units(3)
    g = node(trees[0], 'firstGermSprites[0]')
    assert abs(g['x'] - f32(f32(u1 * 500) + f32(250.73874))) < 1e-3, g
    assert abs(g['y'] - f32(f32(u2 * f32(360.3285)) + f32(100.8307))) < 1e-3, g
    # Every germ stays in the roaming rectangle (where all of them start, too), and after its first
    # move it takes a new size between a quarter and full size.
    resized = set()
    for t in trees:
        for kind in KINDS:
            for n in germs_of(t, kind):
                assert ROAM[0] - 1e-3 <= n['x'] <= ROAM[2] + 1e-3 and ROAM[1] - 1e-3 <= n['y'] <= ROAM[3] + 1e-3, n
                if n['scale'][0] != node(trees[0], n['name'])['scale'][0] or n['name'] in resized:
                    resized.add(n['name'])
                    assert 0.25 <= n['scale'][0] <= 1.0, n
    assert len(resized) == 14, resized  # in ten seconds every germ ended a move (each lasts under 3 s)
    # Nothing shot: only the creation's chain sounds, every 3 s.
    assert germ_sound_frames(r.events) == [180, 360, 540]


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
    # Next is hidden until the end: a tap on its place is just a shot.
    hunt = Hunt(game, 'frames 30\ndump\ntap %.3f %.3f\ndump\n' % NEXT)
    hunt.hits(14, misses=True)
    assert hunt.kind() is None
    # Wait for every germ-sound chain to play its last sound and stop, then take Next.
    script = hunt.script + 'wait 7\ntap %.5f %.5f\n' % NEXT + 'wait 16\n'
    r = game.play(script, start='GermMiniGameScene', size=SMALL)
    assert r.code == 0, r.stderr
    taps = taps_of(r)
    points = tapped_points(hunt.script)
    assert len(taps) == 29
    hits = check_taps(taps, points)
    assert len(hits) == 14
    alive = 14
    for n, (tap, p) in enumerate(zip(taps, points)):
        before, after = tap['before'], tap['after']
        kind = hunted(before)
        if p in [tuple(round(v, 3) for v in q) for q in (MISS, NEXT)]:
            # A miss fires at every germ of the hunted kind, moves the gun to the finger and flashes
            # the beam; nothing dies. With every germ gone there is no gun left to fire.
            assert bool(tap['events']) == bool(kind), n
            if kind:
                g = node(after, kind + 'Gun')
                dx, dy = GUN_OFFSET[kind]
                assert (round(g['x'], 3), round(g['y'], 3)) == (round(p[0] + dx, 3), round(p[1] + dy, 3))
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
    shots_logged = [t for t in r.logs() if t.startswith('count=') or t.startswith('vacum')]
    assert shots_logged[4] == 'count=0' and shots_logged[9] == 'count=0' and shots_logged[-1] == 'vacum -= 0'

    # Germ sounds pile up: the creation's chain every 3 s, one at once for every germ shot and a
    # chain of its own from then on; each chain plays once more after the last germ and stops.
    got = germ_sound_frames(r.events)
    assert got == chain_sounds(180, hits, hits[-1]), (got, hits)
    assert len([f for f in got if f > hits[-1]]) == 15

    # Next: the tap sound, the loading screen with sceneNum 2, which opens milking.
    tail = r.events[r.events.index(r.of('tree')[-1]):]
    assert [e for e in tail if e['ev'] == 'effect' and e['file'] == 'CowSoundParticels/general_tap.mp3']
    assert [e['name'] for e in tail if e['ev'] == 'scene'] == ['LoadScene', 'MilkScene']


def test_clearing_tap_shoots_the_next_kind_under_the_finger(game):
    hunt = Hunt(game, 'frames 30\n')
    hunt.hits(4)
    # The last kind-1 germ, where it crosses a kind-2 germ.
    hunt.hits(1, overlap_next=True)
    r = game.play(hunt.script, start='GermMiniGameScene', size=SMALL)
    assert r.code == 0, r.stderr
    taps = taps_of(r)
    check_taps(taps, tapped_points(hunt.script))
    s = shape(taps[-1]['events'])
    # The last kind-1 germ dies, then the kind-2 block of the same touch shoots the germ under it.
    assert s[:3] == ['fire gun.mp3', 'germ', 'count=0'], s
    assert 'count=4' in s[3:] and s.count('laser sound.mp3') >= 4, s
    assert len(germs_of(taps[-1]['before'], 'second')) == 5 and len(germs_of(taps[-1]['after'], 'second')) == 4
    assert hunted(taps[-1]['after']) == 'second'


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
