"""The atlas pages hold what the scenes draw: every picture drawn in this tree's game test runs is on
a page of the scene that drew it, and so is every picture a scene's own source names; drags played
with a frame after every touch event, as a phone delivers them, draw nothing off the page either.
It runs after every other game test of the tree (their runs are its fixture)."""
import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from runner import DRAWN, main  # noqa: E402
import atlas  # noqa: E402
import chapter_test  # noqa: E402
import vet_test  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SMALL = '240x160'
# tools/atlas.py record plays the game tests with one file for every run: this test's own runs then
# add to the table being made, and there are no pages yet to hold anything against.
RECORDING = 'VELLOMAR_PICTURES_DRAWN' in os.environ


def off_pages(game, drawn):
    """[(scene, picture)] drawn but on no page of that scene in the built asset folder."""
    return atlas.not_on_pages(drawn, atlas.read_manifest(game.assets))


def say(missing):
    return ('pictures not on their scene\'s atlas page: %s; record the table again: %s' %
            (', '.join('%s: %s' % m for m in missing[:8]), atlas.RECORD_COMMAND))


def phone_paced(script):
    """The script with a frame played after every touch event, so that the scene is drawn between
    them as a phone draws it (a scripted down, moves and up otherwise share one frame)."""
    lines = []
    for line in script.splitlines():
        lines.append(line)
        if line.split()[:1] in (['down'], ['move'], ['up']):
            lines.append('frames 1')
    return '\n'.join(lines) + '\n'


def recorded(run):
    path = os.path.join(run.work, DRAWN)
    assert os.path.exists(path), 'the run recorded nothing'
    return atlas.read_recording(path)


def drawn_in(run):
    return recorded(run)[0]


# The washing scene's five stages (the cow walks in first).
WASH = ('wait 17\n' + chapter_test.drag(chapter_test.CLOTH, chapter_test.DIRT) + 'wait 1.2\n' +
        chapter_test.drag(chapter_test.BRUSH, chapter_test.INSECTS) + 'wait 1.2\n' +
        chapter_test.drag(chapter_test.SPONGE, chapter_test.LATHER) + 'wait 0.5\n' +
        chapter_test.drag(chapter_test.SHOWER, chapter_test.RINSE) + 'wait 0.7\n')


def test_what_the_game_tests_drew_is_on_the_pages(game):
    if RECORDING:
        return
    tests = os.path.dirname(game.work)
    drawn = {}
    files = [f for f in glob.glob(os.path.join(tests, '**', DRAWN), recursive=True)
             if not f.startswith(game.work + os.sep)]
    assert files, 'no game test run has recorded what it drew under %s' % tests
    for f in files:
        for scene, pics in atlas.read_recording(f)[0].items():
            drawn.setdefault(scene, set()).update(pics)
    missing = off_pages(game, drawn)
    assert not missing, say(missing)


def test_what_each_scene_names_is_on_its_pages(game):
    if RECORDING:
        return
    built = {os.path.relpath(p, game.assets).replace(os.sep, '/')
             for p in glob.glob(os.path.join(game.assets, '**', '*.png'), recursive=True)}
    named = {scene: atlas.named_pictures(text, game.assets, built)
             for scene, text in atlas.scene_sources(os.path.join(REPO, 'Classes')).items()}
    assert 'cream-tube.png' in ' '.join(named['VeternaityScene'])
    missing = off_pages(game, named)
    assert not missing, say(missing)


def test_drags_at_a_phone_pace_stay_on_the_page(game):
    # The washing scene's stages and the vet's six steps: the tools, the shower's drops and the cream
    # tube show only while a finger moves.
    vet = ''.join(g + w for g, w in vet_test.steps(vet_test.Room(game)))
    for scene, script, shown in (('WashScene', WASH, 'wash scene/shower.png'),
                                 ('VeternaityScene', vet, 'veternatiy scene/screen items/cream-tube.png')):
        r = game.play(phone_paced(script), start=scene, cow=2, size=SMALL)
        assert r.code == 0, r.stderr
        if RECORDING:
            continue
        drawn = drawn_in(r)
        assert shown in drawn.get(scene, {}), (scene, sorted(drawn.get(scene, {})))
        missing = off_pages(game, drawn)
        assert not missing, say(missing)


def test_a_frame_per_touch_event_in_the_washing_scene_takes_four_draw_calls_at_most(game):
    # Every frame drawn, through the stages, the dried cow's success burst and Next tapped while the
    # burst still shows, so that the fade darkens it.
    script = (WASH + chapter_test.drag(chapter_test.CLOTH, [(429.437, 356)]) + 'wait 0.5\n' +
              'tap %.3f %.3f\n' % chapter_test.WASH_NEXT + 'wait 0.6\nexpect scene VeternaityScene\n')
    r = game.play(phone_paced(script), start='WashScene', cow=2, size=SMALL, extra=['--draw-every-frame'])
    assert r.code == 0, r.stderr
    if RECORDING:
        return
    calls = recorded(r)[1]
    assert 0 < calls.get('WashScene', 0) <= 4, calls


if __name__ == '__main__':
    main(globals())
