"""The whole game played in one script, as a child would: from the title through Play, every scene of
the chain with the player's inputs (each chapter's own test gives its part), the shop counter, a
snapshot, home to the title, and Play again from cow selection for a second lap the same way."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from runner import Game, lap, main, story  # noqa: E402
import chapter_test  # noqa: E402
import distribution_test  # noqa: E402
import factory_a_test  # noqa: E402
import factory_b_test  # noqa: E402
import germ_test  # noqa: E402
import milking_test  # noqa: E402
import vet_test  # noqa: E402

SMALL = '240x160'  # a small view keeps the runs cheap; touches still go through the view conversion

# The story played through, then the snapshot's new shop counter and home to the title.
LAP = lap() + ['EndScene', 'MainScene']
CHAPTERS = [scene for scene, chapter in story() if chapter]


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


def hunt(planner, played):
    """`played` and then the taps that shoot all fourteen germs of the germ game it runs into,
    planned from look-ahead runs of the same script."""
    h = germ_test.Hunt(planner, played, start=None, size=SMALL)
    h.hits(14)
    assert h.kind() is None
    return h.script


def planner_for(game):
    """Who plays the look-ahead runs: the game under test, or (VELLOMAR_PLAN_BIN) a faster build of
    the same game, whose runs go the same way frame for frame."""
    binary = os.environ.get('VELLOMAR_PLAN_BIN')
    return Game(binary, game.assets, os.path.join(game.work, 'plan')) if binary else game


def test_the_whole_game_twice_from_the_title(game):
    planner = planner_for(game)
    p = Places(planner)
    to_germs = chapter_test.until_germs(p.room)
    lap1 = hunt(planner, to_germs) + after_germs(p)
    # The second lap's germs drift otherwise: the first lap drew numbers of its own.
    laps = hunt(planner, lap1 + to_germs) + after_germs(p)
    r = game.play(laps, size=SMALL)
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
    assert len(r.of('host', call='requestNewInterstitial')) == 2 * len(CHAPTERS)


def test_the_story_names_every_scene_class_once(game):
    # Every registered scene but the loading screen between the chapters, and nothing else.
    p = subprocess.run([game.binary, '--list-scenes'], capture_output=True, text=True, timeout=60)
    assert p.returncode == 0, p.stderr
    told = [scene for scene, _ in story()]
    assert len(set(told)) == len(told), told
    assert sorted(told + ['LoadScene']) == sorted(p.stdout.split()), (told, p.stdout)
    assert [n for _, n in story() if n] == list(range(1, len(CHAPTERS) + 1))


if __name__ == '__main__':
    main(globals())
