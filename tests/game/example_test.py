"""The example script the README and play.sh name still plays the first lap to its end, so that a
newcomer's first headless run works as written."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from runner import main  # noqa: E402
import chain_test  # noqa: E402

EXAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'examples', 'first-lap.txt')


def test_the_example_plays_the_first_lap_with_its_shots(game):
    with open(EXAMPLE) as f:
        script = f.read()
    r = game.play(script, size=chain_test.SMALL)
    hint = 'write it anew with the command at its head'
    assert r.code == 0, (r.code, r.stderr[-2000:], hint)
    assert r.scenes() == ['MainScene'] + chain_test.LAP, (r.scenes(), hint)
    shots = sorted(n for n in os.listdir(r.work) if n.startswith('shot-'))
    assert len(shots) == sum(l.startswith('expect scene ') for l in script.splitlines()), shots


if __name__ == '__main__':
    main(globals())
