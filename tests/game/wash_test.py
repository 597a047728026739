"""The washing scene: the walk in, the five cleaning stages, Next and Back."""
import collections
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from runner import box, drag, effects, find_nodes, main, node, overlap  # noqa: E402

SMALL = '240x160'  # a small view keeps the runs cheap; touches still go through the view conversion

# Touch points on the shelf (inside each tool's box at rest) and the buttons.
CLOTH, BRUSH, SPONGE, SHOWER = (840, 488), (846, 360), (811, 262), (816, 62)
NEXT, BACK = (890.63995, 580.3299), (70.19997, 430.3299)
OUTSIDE = (300, 300)

# Pieces on the cow, in the cow picture's own coordinates. Their boxes are compared with the tools'
# canvas boxes as they are, so a tool centred on these canvas points covers the piece.
DIRT = [(123.52124, 68.500015), (152.25362, 166.5), (280.70435, 188.49998), (324.648, 300.5),
        (89.718414, 380.5), (241.83112, 330.5), (202.95792, 266.5)]
INSECTS = [(177.6058, 218.5), (344.92978, 126.499985), (81.26779, 288.5), (270.56354, 288.5),
           (211.40863, 66.499985), (263.803, 354.5), (169.15512, 390.5), (111.69034, 158.49995)]
INSECT_SOUNDS = ['CowSoundParticels/germ_%d.mp3' % n for n in (1, 2, 3, 4, 5, 3, 4, 1)]
SPARKLE = 'CowSoundParticels/sparkle.mp3'
CLICK = 'CowSoundParticels/click.mp3'

# The sponge lathers along one row inside the first bubble zone, one bubble per x.
BUBBLE_Y = 264
BUBBLE_X0 = 305


def png_size(game, path):
    with open(os.path.join(game.assets, path), 'rb') as f:
        head = f.read(24)
    return struct.unpack('>II', head[16:24])


def at(n, p, tol=0.01):
    return abs(n['x'] - p[0]) < tol and abs(n['y'] - p[1]) < tol


def play_steps(game, steps, **kw):
    """Plays script steps, each followed by a dump; gives each step's events and the tree after it."""
    script = '\n'.join(s.strip() + '\ndump' for s in steps)
    r = game.play(script, size=SMALL, **kw)
    assert r.code == 0, r.stderr
    segments, current = [], []
    for e in r.events:
        if e.get('ev') == 'tree':
            segments.append((current, e['nodes']))
            current = []
        else:
            current.append(e)
    assert len(segments) == len(steps), 'the run stopped early'
    return r, segments


# The walk cycle holds each picture 0.3 s (18 frames): (frame, picture) a few frames either side of each swap.
WALK_FRAMES = [(1, 1), (15, 1), (21, 2), (33, 2), (39, 3), (51, 3), (59, 1)]


def test_each_colour_is_washed(game):
    walk = '\n'.join('frames %d\ndump' % (f - g) for (f, _), (g, _) in zip(WALK_FRAMES, [(0, 0)] + WALK_FRAMES))
    for cow in (1, 2, 3):
        r = game.play(walk, start='WashScene', cow=cow, size=SMALL)
        assert r.code == 0, r.stderr
        assert r.logs('cow Selected in wash scene %d' % cow)
        tree = r.trees()[0]
        c = node(tree, 'cow')
        colour = ('black', 'brown', 'white')[cow - 1]
        assert c['pic'] == 'selection/%s cow/1.png' % colour
        frames = [node(t, 'cow')['pic'] for t in r.trees()]
        assert frames == ['selection/%s cow/%d.png' % (colour, n) for _, n in WALK_FRAMES], frames
        folder = 'black cow' if cow == 1 else '4 brown & white cow'
        pics = {p['pic'] for p in find_nodes(c['children'], kind='sprite')}
        assert 'selection/common items/%s/tail-hairs.png' % folder in pics, pics


def test_no_tool_reacts_before_the_cow_stops(game):
    # Each tool is held out over the meadow and the tree read before the finger lifts: the release
    # would put every tool back on the shelf anyway.
    held = [drag(p, [OUTSIDE], release=False) for p in (CLOTH, BRUSH, SPONGE, SHOWER)]
    lift = 'up %g %g\n' % OUTSIDE
    r, seg = play_steps(game, [
        'wait 1\n' + held[0], *(lift + h for h in held[1:]),
        lift + 'wait 14.8\n' + held[0], *(lift + h for h in held[1:]),    # 15.8 s: still walking
        lift + 'wait 0.3',                                                # 16.1 s: arrived
        'down %g %g' % CLOTH,
    ], start='WashScene', cow=2)
    for events, tree in seg[:8]:
        assert effects(events) == []
        assert not node(tree, 'scrubCloth')['visible'] and node(tree, 'shelfCloth')['visible']
        assert at(node(tree, 'scrubCloth'), (840.141, 488.49994))
        assert not node(tree, 'handBrush')['visible'] and node(tree, 'brush')['visible']
        assert at(node(tree, 'handBrush'), (846.90155, 360.49994))
        assert at(node(tree, 'sponge'), (811.4087, 262.49994))
        assert not node(tree, 'shower')['visible'] and node(tree, 'showerButton')['visible']
        assert at(node(tree, 'shower'), (1054.7885, 24.499939))
    cow = node(seg[8][1], 'cow')
    assert at(cow, (287.4649, 256.49997))
    assert cow['scale'] == [1, 1] and cow['pic'] == 'selection/brown cow/1.png'
    assert node(seg[8][1], 'shelfCloth')['scale'][0] > 1  # pulsing now
    assert effects(seg[9][0]) == [CLICK]


def test_five_stages_end_only_at_their_releases(game):
    bw, _ = png_size(game, 'bubbles.png')
    sw, _ = png_size(game, 'wash scene/shower.png')
    # The shower's box reaches sw/2 - 380 to the left of the finger: placed so that its left edge
    # falls half a point right of bubble x0+51's right edge, it rinses the last 149 of the 200.
    px149 = BUBBLE_X0 + 51 + bw / 2 + sw / 2 - 380 - 0.5
    px150 = px149 - 1
    lather = [(BUBBLE_X0 + i, BUBBLE_Y) for i in range(200)]
    # The later tools tried while the cloth's stage is open; the sponge is still held at the dump.
    closed_probes = '\n'.join([drag(BRUSH, [OUTSIDE]), drag(SHOWER, [OUTSIDE]), drag(SPONGE, [OUTSIDE], release=False)])
    lift = 'up %g %g\n' % OUTSIDE

    steps = [
        'wait 16.1',                                                      # 0 arrived
        drag(CLOTH, [DIRT[0]], release=False),                            # 1 wiping, finger down
        'up %g %g\nwait 1.2' % DIRT[0],                                   # 2 released early
        closed_probes,                                                    # 3 later stages closed
        lift + drag(CLOTH, DIRT, release=False),                          # 4 every piece wiped
        'up %g %g\nwait 1.2\n' % DIRT[-1] + drag(CLOTH, [OUTSIDE], release=False),  # 5 stage 1 ends; cloth locked
        lift + drag(BRUSH, [INSECTS[0]]) + '\nwait 1.2',                  # 6
        drag(BRUSH, INSECTS + INSECTS, release=False),                    # 7 every insect, twice
        'up %g %g\nwait 1.2' % INSECTS[-1],                               # 8 stage 2 ends
        drag(SPONGE, lather[:120] + [(600, 550)]),                        # 9 120 bubbles
        drag(SPONGE, lather[120:199]) + '\n' + drag(SHOWER, [OUTSIDE]),   # 10 199 bubbles
        drag(SPONGE, lather[199:], release=False),                        # 11 the 200th
        'up %g %g\nwait 0.5' % lather[-1],                                # 12 stage 3 ends
        drag(SHOWER, [(900, 620)], release=False),                        # 13 first shower move
        'move %g %g\nup %g %g\nwait 0.6' % ((px149, BUBBLE_Y) * 2),       # 14 149 rinsed
        drag(SHOWER, [(px150, BUBBLE_Y)], release=False),                 # 15 the 150th
        'up %g %g\nwait 0.5' % (px150, BUBBLE_Y),                         # 16 stage 4 ends
        drag(CLOTH, [(429.437, 356)], release=False),                     # 17 drying
        'up 429.437 356',                                                 # 18 finished
        drag(CLOTH, []),                                                  # 19 drying again
        'tap %g %g\nwait 0.6\nexpect scene VeternaityScene' % NEXT,       # 20
    ]
    r, seg = play_steps(game, steps, start='WashScene', cow=2)
    ev = [s[0] for s in seg]
    tree = [s[1] for s in seg]

    def sparkles(i):
        return len(effects(ev[i], SPARKLE))

    def gone(t, names):
        return {n for n in names if node(t, n)['opacity'] == 0}

    dirt = ['dirt%d' % i for i in range(1, 8)]
    insects = ['insect%d' % i for i in range(1, 9)]
    for t in tree[:18]:
        next_button = [b for b in find_nodes(t, kind='button') if b['pic'] == 'btns 2/next-btn.png']
        assert not next_button[0]['visible']

    # Stage 1: the cloth in two drags; the first release leaves the stage open.
    assert effects(ev[1]) == [CLICK]
    cloth = node(tree[1], 'scrubCloth')
    assert cloth['visible'] and at(cloth, DIRT[0])
    assert not node(tree[1], 'shelfCloth')['visible']
    first = gone(tree[2], dirt)
    assert 'dirt1' in first and first != set(dirt), first
    assert sparkles(2) == 0
    assert not node(tree[2], 'scrubCloth')['visible'] and node(tree[2], 'shelfCloth')['visible']
    assert effects(ev[3]) == []
    assert at(node(tree[3], 'sponge'), (811.4087, 262.49994)) and not node(tree[3], 'shower')['visible']
    assert sparkles(4) == 0 and sparkles(5) == 1
    assert gone(tree[5], dirt) == set(dirt)
    assert effects(ev[5]) == [SPARKLE]
    # Once the stage is done the cloth is locked: held out over the meadow, it stays on the shelf.
    assert not node(tree[5], 'scrubCloth')['visible'] and node(tree[5], 'shelfCloth')['visible']
    assert at(node(tree[5], 'scrubCloth'), (840.141, 488.49994))

    # Stage 2: each insect plays its own sound once.
    assert effects(ev[6])[0] == CLICK and effects(ev[6]).count(CLICK) == 1
    first = gone(tree[6], insects)
    assert 'insect1' in first and first != set(insects)
    assert sorted(effects(ev[6])[1:]) == sorted(INSECT_SOUNDS[insects.index(n)] for n in first)
    assert sparkles(6) == 0 and sparkles(7) == 0 and sparkles(8) == 1
    germs = [f for i in (6, 7) for f in effects(ev[i]) if 'germ_' in f]
    assert collections.Counter(germs) == collections.Counter(INSECT_SOUNDS)
    assert gone(tree[8], insects) == set(insects)

    # Stage 3: one bubble per move over a zone, counted across drags; the 200th ends it at release.
    def bubbles(t):
        return find_nodes(t, pic='bubbles.png')

    assert len(bubbles(tree[9])) == 120 and sparkles(9) == 0
    assert at(node(tree[9], 'sponge'), (811.4087, 262.49994))
    assert len(bubbles(tree[10])) == 199 and sparkles(10) == 0
    assert effects(ev[10]) == [CLICK]  # the shower is still closed
    assert len(bubbles(tree[11])) == 200 and sparkles(11) == 0
    assert sparkles(12) == 1

    # Stage 4: the first move hides the mud whatever it touches; 149 rinsed is not enough.
    assert effects(ev[13]) == [CLICK, 'CowSoundParticels/shower.mp3']
    assert r.first('effect', file='CowSoundParticels/shower.mp3')['loop'] is True
    assert not node(tree[13], 'mud')['visible']
    assert node(tree[13], 'shower')['visible'] and not node(tree[13], 'showerButton')['visible']
    assert all(b['scale'] == [1, 1] for b in bubbles(tree[13]))
    assert find_nodes(node(tree[13], 'shower')['children'], kind='particles')
    rinsed = [b for b in bubbles(tree[14]) if b['scale'] == [0, 0]]
    assert len(rinsed) == 149 and min(b['x'] for b in rinsed) == BUBBLE_X0 + 51
    assert [e['ev'] for e in ev[14]].count('stopAllEffects') == 1 and sparkles(14) == 0
    assert not node(tree[14], 'shower')['visible'] and node(tree[14], 'showerButton')['visible']
    assert not find_nodes(node(tree[14], 'shower')['children'], kind='particles')
    # Drops show only where the shower's box passed.
    shower = dict(node(tree[14], 'shower'))
    passed = []
    for x, y in [(900, 620), (px149, BUBBLE_Y)]:
        shower.update(x=x + 380, y=y)
        passed.append(box(shower))
    drops = find_nodes(tree[14], pic='wash scene/drop.png')
    wet = {d['name'] for d in drops if any(overlap(box(d), b) for b in passed)}
    assert wet and {d['name'] for d in drops if d['visible']} == wet
    assert sparkles(15) == 0
    kinds = [e.get('file', e['ev']) for e in ev[16]]
    assert kinds == ['stopAllEffects', SPARKLE], kinds

    # Stage 5: the drying cloth hides the drops it passes; its first release shows Next.
    assert effects(ev[17]) == [CLICK]
    cloth = node(tree[17], 'dryingCloth')
    assert cloth['visible'] and not node(tree[17], 'shelfCloth')['visible']
    dried = {d['name'] for d in drops if d['name'] in wet and overlap(box(d), box(cloth))}
    assert dried
    assert {d['name'] for d in find_nodes(tree[17], pic='wash scene/drop.png') if d['visible']} == wet - dried
    assert sparkles(18) == 1
    for t in (tree[18], tree[19]):
        nb = [b for b in find_nodes(t, kind='button') if b['pic'] == 'btns 2/next-btn.png'][0]
        assert nb['visible'] and not node(t, 'dryingCloth')['visible']
    assert sparkles(19) == 1

    # Each finished stage makes the next tool pulse on the shelf; a pulse stops when its tool is taken.
    def pulsing(t):
        return {n for n in ('shelfCloth', 'brush', 'sponge', 'showerButton') if node(t, n)['scale'] != [1, 1]}

    for i, tools in ((4, set()), (5, {'brush'}), (7, set()), (8, {'sponge'}), (11, set()), (12, {'showerButton'}),
                     (15, set()), (16, {'shelfCloth'}), (17, set())):
        assert pulsing(tree[i]) == tools, (i, pulsing(tree[i]))

    # Next stops the sounds, taps and fades to the vet.
    kinds = [e.get('file', e['ev']) for e in ev[20] if e['ev'] in ('effect', 'stopAllEffects')]
    assert kinds[:2] == ['stopAllEffects', 'CowSoundParticels/general_tap.mp3'], kinds
    assert r.scenes() == ['WashScene', 'VeternaityScene']


def plan_first_stroke(tree, tool, pieces):
    """A finger point for `tool` whose box, compared as it is with the pieces' boxes in the cow's own
    space, takes exactly one piece, while the same boxes moved to canvas space would take others.
    Every edge stays at least MARGIN points from touching, so neither reading is a near miss."""
    cow = node(tree, 'cow')
    cx, cy, _, _ = box(cow)
    sx, sy = cow['scale']
    own = {n: box(node(tree, n)) for n in pieces}
    canvas = {n: (cx + b[0] * sx, cy + b[1] * sy, cx + b[2] * sx, cy + b[3] * sy) for n, b in own.items()}
    held = dict(node(tree, tool))

    def reach(a, b):  # > 0: overlapping by that much; < 0: apart by that much
        return min(a[2] - b[0], b[2] - a[0], a[3] - b[1], b[3] - a[1])

    best = None
    for x in range(0, 961, 4):
        for y in range(0, 641, 4):
            held.update(x=x, y=y)
            t = box(held)
            r_own = {n: reach(t, b) for n, b in own.items()}
            r_canvas = {n: reach(t, b) for n, b in canvas.items()}
            margin = min(abs(v) for v in list(r_own.values()) + list(r_canvas.values()))
            hit = {n for n, v in r_own.items() if v > 0}
            miss = {n for n, v in r_canvas.items() if v > 0}
            if len(hit) == 1 and miss and not hit & miss and (best is None or margin > best[0]):
                best = (margin, (x, y), hit, miss)
    assert best and best[0] >= MARGIN, best
    return best[1:]


MARGIN = 10


def test_pieces_are_hit_in_the_cows_own_space(game):
    r = game.play('wait 16.1\ndump', start='WashScene', cow=1, size=SMALL)
    assert r.code == 0, r.stderr
    (rest,) = r.trees()
    cow = node(rest, 'cow')
    assert abs(box(cow)[0] - 77.5) < 0.1 and abs(box(cow)[1] - 41.5) < 0.1, box(cow)  # standing, lower-left corner
    dirt = ['dirt%d' % i for i in range(1, 8)]
    insects = ['insect%d' % i for i in range(1, 9)]
    wipe, dirt_hit, dirt_canvas = plan_first_stroke(rest, 'scrubCloth', dirt)
    sweep, insect_hit, insect_canvas = plan_first_stroke(rest, 'handBrush', insects)
    # One move each: the cloth's first stroke, then (the rest wiped) the brush's first stroke.
    r, seg = play_steps(game, [
        'wait 16.1\n' + drag(CLOTH, [wipe]) + '\nwait 1.2',
        drag(CLOTH, DIRT) + '\n' + drag(BRUSH, [sweep]) + '\nwait 1.2',
    ], start='WashScene', cow=1)

    def gone(t, names):
        return {n for n in names if node(t, n)['opacity'] == 0}

    (wiped_ev, wiped), (swept_ev, swept) = seg
    assert gone(wiped, dirt) == dirt_hit != dirt_canvas, (dirt_hit, dirt_canvas)
    assert gone(wiped, insects) == set() and not [f for f in effects(wiped_ev) if 'germ_' in f]
    assert gone(swept, dirt) == set(dirt)
    assert gone(swept, insects) == insect_hit != insect_canvas, (insect_hit, insect_canvas)
    (one,) = insect_hit
    assert [f for f in effects(swept_ev) if 'germ_' in f] == [INSECT_SOUNDS[insects.index(one)]]


def test_back_leads_to_the_farmyard(game):
    r = game.play('''
        wait 1
        tap %g %g
        wait 0.6
        expect scene SelectionScene
    ''' % BACK, start='WashScene', cow=3, size=SMALL)
    assert r.code == 0, r.stderr
    assert r.scenes() == ['WashScene', 'SelectionScene']
    tap = r.first('effect', file='CowSoundParticels/general_tap.mp3')
    assert tap and not r.of('stopAllEffects')


main(globals())
