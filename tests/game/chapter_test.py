"""The farm chapter and the haul to the factory played through in one script, as a child would: from the
title through the loading screen, choosing the brown cow, washing it, treating it at the vet and shooting
every germ, then through the loading screen to milking, loading the drums, the drive through the village
and the unloading, then boiling the milk, through the loading screen to the separator and the filling
line, the cold store and the milk packs, through the loading screen to boxing them, to the warehouse."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from runner import find_nodes, lap, main, story  # noqa: E402
import factory_a_test  # noqa: E402
import factory_b_test  # noqa: E402
import germ_test  # noqa: E402
import milking_test  # noqa: E402
import vet_test  # noqa: E402

SMALL = '240x160'  # a small view keeps the runs cheap; touches still go through the view conversion
PLAY = (827.56, 276.83)
BROWN_COW = (611.97174, 360.50003)

# Washing: tools on the shelf, then the pieces on the cow. Dirt and insects are children of the cow and
# their boxes are compared as they are with the tools' canvas boxes, so the tool goes to these points.
CLOTH, BRUSH, SPONGE, SHOWER = (840.141, 488.49994), (846.90155, 360.49994), (811.4087, 262.49994), (816, 62)
DIRT = [(123.52124, 68.500015), (152.25362, 166.5), (280.70435, 188.49998), (324.648, 300.5),
        (89.718414, 380.5), (241.83112, 330.5), (202.95792, 266.5)]
INSECTS = [(177.6058, 218.5), (344.92978, 126.499985), (81.26779, 288.5), (270.56354, 288.5),
           (211.40863, 66.499985), (263.803, 354.5), (169.15512, 390.5), (111.69034, 158.49995)]
LATHER = [(305 + i, 264) for i in range(205)]  # inside the first bubble zone: one bubble a move
RINSE = [(600, 264), (300, 264)]  # the shower hangs to the right of the finger
WASH_NEXT = (890.63995, 580.3299)
GERM_NEXT = germ_test.NEXT


def drag(start, points):
    return '\n'.join(['down %.3f %.3f' % start] + ['move %.3f %.3f' % p for p in points] +
                     ['up %.3f %.3f' % points[-1]]) + '\n'


def until_germs(room):
    """The chapter from the title up to the running germ game."""
    vet = ''.join(g + w for g, w in vet_test.steps(room))
    return (
        'wait 1\n'
        'tap %.3f %.3f\n' % PLAY +
        'wait 1.2\nexpect scene LoadScene\n'
        'wait 14\nexpect scene SelectionScene\n'
        # The choice opens after 3.1 s; the chosen cow walks forward and 10.3 s later the washing opens.
        'wait 3.5\n'
        'tap %.3f %.3f\n' % BROWN_COW +
        'wait 11.5\nexpect scene WashScene\n'
        'dump\n'
        # The cow walks in for 16 s; then the five stages.
        'wait 15.5\n' +
        drag(CLOTH, DIRT) + 'wait 1.2\n' +
        drag(BRUSH, INSECTS) + 'wait 1.2\n' +
        drag(SPONGE, LATHER) + 'wait 0.5\n' +
        drag(SHOWER, RINSE) + 'wait 0.7\n' +
        drag(CLOTH, [(429.437, 356)]) + 'wait 0.5\n'
        'tap %.3f %.3f\n' % WASH_NEXT +
        'wait 0.6\nexpect scene VeternaityScene\n'
        'dump\n' +
        vet +
        'expect scene GermMiniGameScene\n')


def test_from_the_title_to_the_warehouse(game):
    room = vet_test.Room(game)
    handle = milking_test.arrived_handle(game)
    boiler, line = factory_a_test.Boiler(game), factory_a_test.Line(game)
    # Where the germs are once the germ game runs: look-ahead runs of the chapter up to there plan
    # where the taps go.
    hunt = germ_test.Hunt(game, until_germs(room), start=None, size=SMALL)
    hunt.hits(14)
    assert hunt.kind() is None

    script = (hunt.script + ('wait 0.5\ntap %.5f %.5f\n' % GERM_NEXT +
                                'wait 0.6\nexpect scene LoadScene\n'
                                'wait 14\nexpect scene MilkScene\n') + milking_test.chapter(handle) +
              factory_a_test.chapter(boiler, line) + factory_b_test.chapter(entered=0.6))
    r = game.play(script, size=SMALL)
    assert r.code == 0, (r.code, r.stderr[-2000:])
    played = lap()
    assert r.scenes() == ['MainScene'] + played[:played.index('StoreScene') + 1], r.scenes()
    # Each loading screen starts afresh: a new interstitial request and the full countdown.
    loads = [e['frame'] for e in r.of('scene', name='LoadScene')]
    chapters = [scene for scene, chapter in story() if chapter]
    after = [r.first('scene', name=n)['frame'] for n in chapters]
    assert len(r.of('host', call='requestNewInterstitial')) == len(chapters)
    assert len({a - l for a, l in zip(after, loads)}) == 1 and after[0] - loads[0] > 13 * 60, (loads, after)
    # Every tap in the germ game did what the shooting rules say, and all fourteen germs died.
    hits = germ_test.check_taps(germ_test.taps_of(r, first_tree=2)[:len(hunt.taps())], hunt.taps())
    assert len(hits) == 14

    # The brown cow is the one washed and treated.
    assert r.logs('cow Selected  2') and r.logs('cow Selected in wash scene 2')
    wash, vet, milk = r.trees()[:2] + r.trees()[-1:]
    assert find_nodes(wash, name='cow')[0]['pic'].startswith('selection/brown cow/')  # walking in
    assert find_nodes(vet, name='cow')[0]['pic'] == 'selection/brown cow/1.png'
    assert find_nodes(milk, name='cow')[0]['pic'] == 'milk scene/cows/1.png'

    def between(first, then):
        a = r.events.index(r.first('scene', name=first))
        b = r.events.index(r.first('scene', name=then))
        return r.events[a:b]

    def sparkles(events):
        return [e for e in events if e['ev'] == 'effect' and e['file'] == 'CowSoundParticels/sparkle.mp3']

    # Five bursts while washing, five at the vet; every germ shot, the last kind-3 germ last.
    assert len(sparkles(between('WashScene', 'VeternaityScene'))) == 5
    assert len(sparkles(between('VeternaityScene', 'GermMiniGameScene'))) == 5
    # Three machines under the cow, four drums onto the trolley, none in the drive or the unloading.
    assert len(sparkles(between('MilkScene', 'LoadingScene'))) == 3
    assert len(sparkles(between('LoadingScene', 'Loading1Scene'))) == 4
    assert not sparkles(between('Loading1Scene', 'BoilingScene'))
    # Five steps and the pour in the boiler room, one start of the separator, three full tubs.
    assert len(sparkles(between('BoilingScene', 'SeprationScene'))) == 6
    assert len(sparkles(between('SeprationScene', 'FillingScene'))) == 1
    assert len(sparkles(between('FillingScene', 'PackingScene'))) == 3
    # Three tubs lidded, three packs filled, three packs sealed.
    assert len(sparkles(between('PackingScene', 'MilkFillingScene'))) == 3
    assert len(sparkles(between('MilkFillingScene', 'MilkPackingScene'))) == 3
    assert len(sparkles(between('MilkPackingScene', 'StoreScene'))) == 3
    germ = [e['text'] for e in r.events[r.events.index(r.first('scene', name='GermMiniGameScene')):]
            if e['ev'] == 'log' and (e['text'].startswith('count=') or e['text'].startswith('vacum'))]
    assert len(germ) == 14 and germ[-1] == 'vacum -= 0', germ


if __name__ == '__main__':
    main(globals())
