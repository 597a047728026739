"""The hint for a child who waits: 6 s after the last touch, what the step waits for ripples until the
next touch, in the scenes that show nothing else; it changes nothing the scenes do."""
import os

from runner import box, find_nodes, main, node, read_png

SMALL = '240x160'  # a small view keeps the runs cheap; touches still go through the view conversion
EMPTY = (150, 560)  # nothing to touch there in any of these scenes

# Points of the steps, as the scenes' own tests take them.
TUBE, LOWER, UPPER = (157.1831, 247.99994), (466.47882, 152), (562.81683, 288)
BANDAGE_REST = (125.07037, 223.99995)
INJECTION_REST, INJECTION_FILLING = (148.73233, 231.99997), (209.57736, 397.99994)
FILLER, INJECTION_HAND = (206.19699, 491.99988), (621.97156, 385.99988)
FINAL_BOX_REST, BOX_HAND = (121.689865, 233.9999), (344.78857, 213.99985)
SWITCH = (471.5493, 356)
PACK_LEAVES = [(700.197, 148.0), (600.197, 148.0), (500.197, 148.0)]
SLOTS = [(781.2675, 150), (826.90137, 154), (874.2253, 160)]
STACK, UNDER_COW = (280, 20), (570, 200)
NEXT = (890.63995, 580.3299)
TOGGLE = (70.14087, 452.76044)
UP1 = (402.25354, 450)
TROLLEY1 = (234.93, 280)


def tap(p):
    return 'tap %.3f %.3f\n' % p


def drag(a, b, n=10):
    return 'drag %.3f %.3f %.3f %.3f %d\n' % (a + b + (n,))


def hinted(tree):
    """Names of the nodes that show a hint, sorted."""
    out = []

    def walk(nodes):
        for n in nodes:
            kids = n.get('children', [])
            if any(k.get('name') == 'hint' for k in kids):
                out.append(n.get('name'))
            walk(kids)
    walk(tree)
    return sorted(out)


def vet_blobs(game):
    """Where the two grown cream blobs are: they hang from their top-right corners."""
    t = game.play('dump\n', start='VeternaityScene', size=SMALL).trees()[0]
    mid = lambda b: ((b[0] + b[2]) / 2, (b[1] + b[3]) / 2)
    return mid(box(node(t, 'upperCreamBlob'), (1, 1))), mid(box(node(t, 'lowerCreamBlob'), (1, 1)))


def vet_steps(game):
    """The vet's steps, each a gesture and the wait for its animation: the next step opens at the
    gesture's end, or at the end of that wait where the step's animation opens it."""
    upper, lower = vet_blobs(game)
    return [
        ('down %.3f %.3f\nmove 300 200\nmove %.3f %.3f\nmove %.3f %.3f\nup %.3f %.3f\n' % (TUBE + LOWER + UPPER + UPPER),
         'wait 2.1\n'),
        (tap(upper) + tap(lower), 'wait 2.1\n'),
        (drag(BANDAGE_REST, LOWER), ''),
        (drag(BANDAGE_REST, UPPER), ''),
        (drag(INJECTION_REST, (FILLER[0], FILLER[1] - 12)), 'wait 4.1\n'),
        (drag(INJECTION_FILLING, INJECTION_HAND), 'wait 8.1\n'),
        (drag(FINAL_BOX_REST, BOX_HAND), 'wait 1\n'),
    ]


def upto(steps, n, last_wait=False):
    """The first n steps; the last one's wait only with `last_wait`."""
    return ''.join(g + (w if i < n - 1 or last_wait else '') for i, (g, w) in enumerate(steps[:n]))


def press_all():
    return ''.join('wait 2.1\n' + tap(SWITCH) + 'wait 0.2\n' + tap(SWITCH) for _ in range(3))


def box_pack(k):
    (x, y), (tx, ty) = PACK_LEAVES[k], SLOTS[k]
    return 'down %.3f %.3f\nmove %.3f %.3f\nmove %.3f %.3f\nup %.3f %.3f\n' % (x, y, (x + tx) / 2, (y + ty) / 2,
                                                                           tx, ty, tx, ty)


def milk_machines(n=3):
    return 'wait 0.3\n'.join('down %d %d\nmove 300 120\nmove %d %d\nup %d %d\n' % (STACK + UNDER_COW + UNDER_COW)
                              for _ in range(n))


def cases(game):
    """(scene, what comes first: the step opens at its end, the nodes the hint is on then)."""
    vet = vet_steps(game)
    return [
        # Which cow: the three, once the black one has come out (3.1 s).
        ('SelectionScene', 'wait 3.1\n', ['blackCow', 'brownCow', 'whiteCow']),
        # The vet's first tube lies in the closed box.
        ('VeternaityScene', '', ['closedBox']),
        # The bandages, one after the other, and the injection in its box.
        ('VeternaityScene', upto(vet, 2), ['firstBandage']),
        ('VeternaityScene', upto(vet, 3), ['secondBandage']),
        ('VeternaityScene', upto(vet, 4), ['injectionBox']),
        # The box to put away, once the injection is given (its hand shows only when it is touched).
        ('VeternaityScene', upto(vet, 6, last_wait=True), ['finalBox']),
        # The filled injection has its hand: nothing more.
        ('VeternaityScene', upto(vet, 5, last_wait=True), []),
        # The warehouse: either up button, then the trolley behind the raised shutter.
        ('StoreScene', '', ['upButton1', 'upButton2']),
        ('StoreScene', tap(UP1), ['trolley1']),
        # Milk box packing: the switches have their hand; then the sealed packs go into the box.
        ('MilkPackingScene', 'wait 2.1\n', []),
        ('MilkPackingScene', press_all(), ['milkPack1', 'milkPack2', 'milkPack3']),
        ('MilkPackingScene', press_all() + 'wait 2.2\n' + box_pack(0) + box_pack(2), ['milkPack2']),
        # The shop counter: the drop-down's toggle, then its three buttons once they have slid open.
        ('EndScene', '', ['menuToggleButton']),
        ('EndScene', tap(TOGGLE) + 'wait 0.8\n', ['cameraButton', 'homeButton', 'replayButton']),
        # Milking: once its moving hand has gone at the first touch, the machine on top of the stack.
        ('MilkScene', 'down %d %d\nmove 300 120\nup 300 120\n' % STACK, ['machine1']),
        ('MilkScene', milk_machines(1), ['machine2']),
        # Next, once shown.
        ('MilkScene', milk_machines(), ['nextButton']),
        ('MilkPackingScene', press_all() + 'wait 2.2\n' + box_pack(0) + box_pack(2) + box_pack(1), ['nextButton']),
        # Every step of the boiler has its pointing hand.
        ('BoilingScene', 'wait 2.1\n', []),
        # The germs of the kind being hunted, wherever they drift.
        ('GermMiniGameScene', '', ['firstGermSprites[%d]' % i for i in range(5)]),
        # The washing's tool pulses on the shelf by itself until it is first taken.
        ('WashScene', 'wait 16.1\n', []),
    ]


def test_the_hint_comes_after_six_quiet_seconds_and_goes_at_the_next_touch(game):
    for start, before, want in cases(game):
        script = (before + 'wait 5.8\ndump\nwait 0.4\ndump\n' +
                  'down %g %g\nframes 1\ndump\nup %g %g\nwait 6.2\ndump\n' % (EMPTY + EMPTY))
        r = game.play(script, start=start, size=SMALL, cow=2)
        assert r.code == 0, (start, r.stderr[-2000:])
        early, shown, touched, again = r.trees()
        assert hinted(early) == [], (start, want, hinted(early))
        assert hinted(shown) == want, (start, want, hinted(shown))
        assert hinted(touched) == [], (start, want)
        assert hinted(again) == want, (start, want)  # another wait, another hint


def test_the_hint_rides_on_its_picture_and_adds_no_sound(game):
    r = game.play('wait 6.5\ndump\nwait 0.3\ndump\n', start='StoreScene', size=SMALL)
    first, later = r.trees()
    up = node(first, 'upButton1')
    mark = find_nodes(up['children'], name='hint')[0]
    # Drawn after everything of the button's own, breathing: grown a little, never shrunk.
    assert mark['z'] > max(k['z'] for k in up['children'] if k is not mark)
    scales = [find_nodes(node(t, 'upButton1')['children'], name='hint')[0]['scale'][0] for t in (first, later)]
    assert scales[0] != scales[1] and all(1 <= s <= 1.1 for s in scales), scales
    # Its ring around the button's middle, wider and taller than the button.
    ring = node([mark], 'hintRing')
    assert (ring['x'], ring['y']) == (up['size'][0] / 2, up['size'][1] / 2)
    rb = box(ring)
    assert rb[0] < 0 and rb[1] < 0 and rb[2] > up['size'][0] and rb[3] > up['size'][1], rb
    assert not r.of('effect')


BURST = '240x160'  # the view's pixels: a quarter of a canvas point each
BURST_FRAMES = 120  # two seconds
CHANGED = 40  # a pixel changed by at least this much in a channel counts as changed


def region(tree, names, margin=24):
    """The canvas box around the named nodes (laid on the layer), widened by `margin`."""
    boxes = [box(node(tree, n)) for n in names]
    return (min(b[0] for b in boxes) - margin, min(b[1] for b in boxes) - margin,
            max(b[2] for b in boxes) + margin, max(b[3] for b in boxes) + margin)


def changed_pixels(a, b, area):
    """How many pixels inside the canvas box `area` differ between two shots of the burst's size."""
    w, h, rows_a = a
    _, _, rows_b = b
    k = w / 960.0
    x0, x1 = max(0, int(area[0] * k)), min(w, int(area[2] * k) + 1)
    y0, y1 = max(0, int(h - area[3] * k)), min(h, int(h - area[1] * k) + 1)
    n = 0
    for y in range(y0, y1):
        ra, rb = rows_a[y], rows_b[y]
        for x in range(x0 * 4, x1 * 4, 4):
            if max(abs(ra[x + c] - rb[x + c]) for c in range(3)) >= CHANGED:
                n += 1
    return n


def test_the_hint_shows_in_every_frame_of_a_burst_on_its_background(game):
    # (scene, what comes first, the nodes whose region the hint is looked for in)
    cases = [
        ('VeternaityScene', '', ['closedBox']),
        ('StoreScene', '', ['upButton1', 'upButton2']),
        ('EndScene', '', ['menuToggleButton']),
        # The drifting germs of the first kind: anywhere in the rectangle they roam.
        ('GermMiniGameScene', '', None),
    ]
    shots = ''.join('shot f%03d.png\nframes 1\n' % i for i in range(BURST_FRAMES))
    quiet = []
    for start, before, names in cases:
        runs = [game.play(before + 'dump\nwait 6.05\n' + shots, start=start, size=BURST, extra=extra)
                for extra in ((), ('--no-hints',))]
        for r in runs:
            assert r.code == 0, (start, r.stderr[-2000:])
        area = region(runs[0].trees()[0], names) if names else (210, 60, 790, 500)
        counts = [changed_pixels(*(read_png(os.path.join(r.work, 'f%03d.png' % i)) for r in runs), area)
                  for i in range(BURST_FRAMES)]
        # A ring of about 14 points shows all round, whatever the breathing's phase: on the smallest
        # target here (the shop's pill) some 240 pixels of this view.
        if min(counts) < 120:
            quiet.append((start, min(counts), counts.index(min(counts))))
    assert not quiet, quiet


def strip(nodes):
    """The tree as it would be without the hint's nodes."""
    out = []
    for n in nodes:
        if n.get('name') == 'hint':
            continue
        if 'children' in n:
            n = dict(n, children=strip(n['children']))
        out.append(n)
    return out


def test_a_scene_played_with_pauses_does_the_same_with_and_without_the_hint(game):
    vet = vet_steps(game)
    pause = 'wait 7\ndump\n'
    # (scene, the play, the scene it leads to)
    plays = [
        ('VeternaityScene', pause + pause.join(g + w for g, w in vet), 'GermMiniGameScene'),
        ('StoreScene', pause + tap(UP1) + pause + 'wait 3\n' + pause + tap(TROLLEY1) + 'wait 8\n' + pause +
         tap(NEXT) + 'wait 1\n', 'BoxLoadingScene'),
        ('MilkPackingScene', pause + press_all() + 'wait 2.2\n' + pause + box_pack(0) + pause + box_pack(1) + pause +
         box_pack(2) + pause + tap(NEXT) + 'wait 1\n', 'StoreScene'),
    ]
    for start, script, then in plays:
        runs = [game.play(script, start=start, size=SMALL, extra=extra) for extra in ((), ('--no-hints',))]
        for r in runs:
            assert r.code == 0, (start, r.stderr[-2000:])
        hints, plain = runs
        assert plain.scenes() == [start, then], (start, plain.scenes())
        assert any(hinted(t) for t in hints.trees()), start
        assert not any(hinted(t) for t in plain.trees()), start
        said = lambda r: [(e['frame'], e['ev'], e.get('file') or e.get('name') or e.get('text'))
                          for e in r.events if e['ev'] != 'tree']
        assert said(hints) == said(plain), start
        assert [strip(t) for t in hints.trees()] == plain.trees(), start


main(globals())
