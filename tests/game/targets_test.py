"""Targets a finger hits: a tap 30 points off the middle of a small button, lever, handle or blob does
what a tap on its middle does; a reach never takes a touch from a neighbour's own picture; the round
Back arrow keeps its disc, not its box's corners over the play; the vet's tube comes out of the box
from anywhere on it."""
from runner import box, main, node

VIEW = '480x320'  # half size keeps the runs cheap; touches still go through the view conversion
OFF = 30
AROUND = [(OFF, 0), (-OFF, 0), (0, OFF), (0, -OFF)]
TUBE_STEP = 'down %.3f %.3f\nmove 300 200\nmove 466.479 152\nmove 562.817 288\nup 562.817 288\n'
TUBE = (157.1831, 247.99994)  # the hidden tube's middle, in the box's top strip


def path_to(nodes, name, above=()):
    """The nodes from the top of a dumped tree down to the one named `name`."""
    for n in nodes:
        here = above + (n,)
        if n.get('name') == name:
            return here
        found = path_to(n.get('children', []), name, here)
        if found:
            return found
    return None


def middle(tree, name):
    """The middle of a node's box on the canvas, through the pictures it hangs on (none turned)."""
    path = path_to(tree, name)
    assert path, name
    x0, y0, x1, y1 = box(path[-1])
    p = ((x0 + x1) / 2, (y0 + y1) / 2)
    for parent in reversed(path[:-1]):
        if parent['kind'] not in ('sprite', 'button'):
            continue
        assert parent['rot'] == 0, parent.get('name')
        w, h = parent['size']
        sx, sy = parent['scale']
        p = (parent['x'] + (p[0] - parent['anchor'][0] * w) * sx, parent['y'] + (p[1] - parent['anchor'][1] * h) * sy)
    return p


# (what, scene, the play that makes the target ready, its node, the offsets that must do the same)
CASES = [
    ('cream lever', 'FillingScene', 'wait 5.2\n', 'creamHandle', AROUND),
    ('milk pack lever', 'MilkFillingScene', 'wait 5.5\n', 'handle1', AROUND),
    # The two arrows stand 50 points apart: below the up arrow lies the down arrow's own picture,
    # above the down arrow the up arrow's.
    ('warehouse up arrow', 'StoreScene', 'wait 0.5\n', 'upButton1', [(OFF, 0), (-OFF, 0), (0, OFF)]),
    ('warehouse down arrow', 'StoreScene', 'wait 0.5\ntap 402.254 450\nwait 5.2\n', 'downButton1',
     [(OFF, 0), (-OFF, 0), (0, -OFF)]),
    ('drum trolley handle', 'LoadingScene', 'wait 0.5\n', 'handle', AROUND),
    ('unloading handle', 'Loading2Scene', 'wait 5.5\n', 'handle', AROUND),
    ('upper cream blob', 'VeternaityScene', TUBE_STEP % TUBE + 'wait 2.1\n', 'upperCreamBlob', AROUND),
    ('lower cream blob', 'VeternaityScene', TUBE_STEP % TUBE + 'wait 2.1\n', 'lowerCreamBlob', AROUND),
    ("shop's drop-down pill", 'EndScene', 'wait 0.5\n', 'menuToggleButton', AROUND),
    ('Back by the washing cow', 'WashScene', 'wait 17\n', 'backButton', AROUND),
]


def outcome(r, since):
    """What a run did from frame `since` on (frames counted from there), and its last tree."""
    said = [(e['frame'] - since, e['ev'], e.get('file') or e.get('name') or e.get('text') or e.get('call'))
            for e in r.events if e['ev'] != 'tree' and e['frame'] >= since]
    return said, r.trees()[-1]


def tap_at(game, scene, before, p):
    # The tap comes at the same frame in every run: the first dump marks it.
    r = game.play(before + 'dump\ntap %.3f %.3f\nwait 1\ndump\n' % p, start=scene, size=VIEW, cow=1)
    assert r.code == 0, r.stderr[-2000:]
    return outcome(r, r.of('tree')[0]['frame'])


def test_a_tap_off_the_middle_of_a_small_target_does_what_one_on_its_middle_does(game):
    missed = []
    for what, scene, before, name, offsets in CASES:
        r = game.play(before + 'dump\n', start=scene, size=VIEW, cow=1)
        assert r.code == 0, (what, r.stderr[-2000:])
        mid = middle(r.trees()[0], name)
        untouched = tap_at(game, scene, before, (5, 5))  # a corner where nothing is
        centre = tap_at(game, scene, before, mid)
        assert centre != untouched, (what, 'a tap on its middle does nothing')
        missed += [(what, dx, dy) for dx, dy in offsets
                   if tap_at(game, scene, before, (mid[0] + dx, mid[1] + dy)) != centre]
    assert not missed, missed


def test_a_reach_leaves_a_neighbours_own_picture_alone(game):
    # Both warehouse arrows working, a tap 30 points above the down arrow's middle is on the up
    # arrow's own picture and does what the up arrow does.
    before = 'wait 0.5\ntap 402.254 450\nwait 5.2\n'
    r = game.play(before + 'dump\n', start='StoreScene', size=VIEW)
    tree = r.trees()[0]
    up, down = middle(tree, 'upButton1'), middle(tree, 'downButton1')
    assert tap_at(game, 'StoreScene', before, (down[0], down[1] + OFF)) == tap_at(game, 'StoreScene', before, up)
    # Before the shutter is up the down arrow does nothing, and a tap on its picture, within the up
    # arrow's reach, raises nothing.
    r = game.play('dump\n', start='StoreScene', size=VIEW)
    b = box(node(r.trees()[0], 'downButton1'))
    top = ((b[0] + b[2]) / 2, b[3] - 3)
    assert tap_at(game, 'StoreScene', 'wait 0.5\n', top) == tap_at(game, 'StoreScene', 'wait 0.5\n', (5, 5))


def test_the_round_back_arrow_leaves_the_cow_under_its_corner(game):
    r = game.play('wait 17\ndump\n', start='WashScene', size=VIEW, cow=1)
    tree = r.trees()[0]
    b = box(node(tree, 'backButton'))
    # Inside Back's square box, beyond its round picture, over the cow's ear.
    corner = (b[2] - 6, b[3] - 6)
    cow = box(node(tree, 'cow'))
    assert cow[0] < corner[0] < cow[2] and cow[1] < corner[1] < cow[3]
    r = game.play('wait 17\ntap %.3f %.3f\nwait 1\n' % corner, start='WashScene', size=VIEW, cow=1)
    assert r.code == 0, r.stderr[-2000:]
    assert r.scenes() == ['WashScene'], r.scenes()


def test_the_tube_comes_out_from_anywhere_on_the_closed_box(game):
    r = game.play('dump\n', start='VeternaityScene', size=VIEW)
    b = box(node(r.trees()[0], 'closedBox'))
    from_strip = tap_free(game, TUBE)
    for p in [((b[0] + b[2]) / 2, (b[1] + b[3]) / 2), (b[0] + 12, b[1] + 12), (b[2] - 12, b[1] + 12)]:
        assert tap_free(game, p) == from_strip, p


def tap_free(game, p):
    """The tube's step started at p: what the scene does and where it is left."""
    r = game.play('wait 0.5\ndump\n' + TUBE_STEP % p + 'wait 2.1\ndump\n', start='VeternaityScene', size=VIEW)
    assert r.code == 0, r.stderr[-2000:]
    said, tree = outcome(r, r.of('tree')[0]['frame'])
    assert node(tree, 'upperCreamBlob')['scale'] == [1, 1], p  # both wounds creamed
    return said, tree


main(globals())
