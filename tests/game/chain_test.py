"""The whole game played in one script, as a child would: from the title through Play, every scene of
the chain with the player's inputs (each chapter's own test gives its part), the shop counter, a
snapshot, home to the title, and Play again from cow selection for a second lap the same way."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from runner import main  # noqa: E402
import chapter_test  # noqa: E402
import distribution_test  # noqa: E402
import factory_a_test  # noqa: E402
import factory_b_test  # noqa: E402
import germ_test  # noqa: E402
import milking_test  # noqa: E402
import vet_test  # noqa: E402

SMALL = '240x160'  # a small view keeps the runs cheap; touches still go through the view conversion

LAP = ['LoadScene', 'SelectionScene', 'WashScene', 'VeternaityScene', 'GermMiniGameScene',
       'LoadScene', 'MilkScene', 'LoadingScene', 'Loading1Scene', 'Loading2Scene', 'BoilingScene',
       'LoadScene', 'SeprationScene', 'FillingScene', 'PackingScene', 'MilkFillingScene',
       'LoadScene', 'MilkPackingScene', 'StoreScene', 'BoxLoadingScene', 'MarketScene', 'EndScene',
       'EndScene', 'MainScene']


class Places:
    """Where each chapter's targets are, read once from their own dumps."""

    def __init__(self, game):
        self.room = vet_test.Room(game)
        self.handle = milking_test.arrived_handle(game)
        self.boiler = factory_a_test.Boiler(game)
        self.line = factory_a_test.Line(game)
        self.shop = distribution_test.Shop(game)


def after_germs(p):
    """From the running germ game, all of whose germs are shot, back to the title."""
    return ('wait 0.5\ntap %.5f %.5f\n' % germ_test.NEXT +
            'wait 0.6\nexpect scene LoadScene\n'
            'wait 14\nexpect scene MilkScene\n' +
            milking_test.chapter(p.handle) +
            factory_a_test.chapter(p.boiler, p.line) +
            # The cold store was made 0.6 s ago, as the line's chapter ends.
            factory_b_test.chapter(0.6) +
            distribution_test.chapter(p.shop) + 'expect scene MainScene\n')


def germ_shots(game, played, p, near_draws=None):
    """The taps that shoot all fourteen germs of the germ game that `played` runs into. The germs'
    paths follow from the random numbers drawn before the game began: 2 on a first lap (the loading
    screen's), or about `near_draws` later on."""
    r = game.play(played + 'dump\n', size=SMALL)
    assert r.code == 0, (r.code, r.stderr[-2000:])
    made = r.of('scene', name='GermMiniGameScene')[-1]['frame']
    dumped = r.of('tree')[-1]
    frames = dumped['frame'] - made
    sizes = germ_test.sizes_of(dumped['nodes'])
    if near_draws is None:
        rp = germ_test.synced(dumped['nodes'], frames, sizes)
        assert rp.draws_before == 2, rp.draws_before
    else:
        rp = synced_near(dumped['nodes'], frames, sizes, near_draws)
    shots, _ = germ_test.plan(rp, 14)
    return shots, rp


def synced_near(tree, frames, sizes, draws):
    """As germ_test.synced, trying draw counts outward from `draws`."""
    for d in sorted(range(max(0, draws - 400), draws + 400), key=lambda v: abs(v - draws)):
        for lag in (0, 1, -1, 2, -2):
            rp = germ_test.Replay(d, sizes)
            rp.advance(frames + lag)
            if all(abs(n['x'] - g.pos[0]) < 0.01 and abs(n['y'] - g.pos[1]) < 0.01 and
                   abs(n['scale'][0] - g.scale) < 1e-5
                   for g in rp.germs for n in [germ_test.node(tree, g.name)]):
                return rp
    raise AssertionError('no replay near %d draws matches the dumped germs' % draws)


def draws_taken(rng):
    """How many numbers the generator has given since its unseeded start."""
    probe = germ_test.Lrand48()
    n = 0
    while probe.x != rng.x:
        probe.unit()
        n += 1
        assert n < 10 ** 6
    return n


def test_the_whole_game_twice_from_the_title(game):
    p = Places(game)
    to_germs = chapter_test.until_germs(p.room)
    shots1, rp1 = germ_shots(game, to_germs, p)
    lap1 = to_germs + shots1 + after_germs(p)
    # The second lap's germs: a guess at the draws before them, from the first germ game's draws
    # (it runs on about a second after the last shot, until its fade ends) and the four loading
    # screens between (two each).
    rp1.advance(60)
    shots2, _ = germ_shots(game, lap1 + to_germs, p, near_draws=draws_taken(rp1.rng) + 8)
    r = game.play(lap1 + to_germs + shots2 + after_germs(p), size=SMALL)
    assert r.code == 0, (r.code, r.stderr[-2000:])
    assert r.scenes() == ['MainScene'] + LAP + LAP, r.scenes()
    # Nothing the game names is missing, in either lap.
    complaints = [l for l in r.logs() if l.split(':')[0] in ('texture', 'audio', 'particles', 'file')]
    assert not complaints, complaints
    # Two snapshots, the second replacing the first; the same cow both times.
    assert [l for l in r.logs() if l.startswith('File ')] == [distribution_test.FIRST_SAVE,
                                                              distribution_test.LATER_SAVE]
    assert len(r.logs('cow Selected  2')) == 2
    assert len(r.logs('cow Selected in wash scene 2')) == 2
    # Each loading screen opens the chapter its caller named, in both laps.
    assert len(r.of('host', call='requestNewInterstitial')) == 8


if __name__ == '__main__':
    main(globals())
