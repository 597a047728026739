#!/usr/bin/env python3
"""Writes a snapshot in the shop and the chain test's first lap (the title to the shop and home, the germ taps planned by
look-ahead runs of the native game) as a script, with a shot at each scene's start, and plays it
in the native headless runner at the browser's size for the shots and trace to compare with."""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'game'))
from runner import Game  # noqa: E402
import chain_test  # noqa: E402
import chapter_test  # noqa: E402
import distribution_test  # noqa: E402


EXAMPLE_HEAD = '''\
# The first lap, as a child plays it: the title, Play, a cow chosen and washed, the vet, the germs,
# the milking, the factory, the shop and home to the title, with a screenshot at each scene's start
# (shot-NN-Scene.png, in the folder the game runs in). Play it with
#     bash tools/play.sh --headless --script tools/examples/first-lap.txt --trace trace.jsonl
# The commands: docs/runner.md. Written by tests/web/chain_script.py --example (the test
# example_script fails once the game no longer plays it to its end):
#     python3 tests/web/chain_script.py --bin build/debug/app/vellomar --assets build/debug/assets \\
#         --work build/debug/example --example tools/examples/first-lap.txt
'''


def with_shots(script):
    """A shot after every `expect scene`, named by its order and scene."""
    out, n = [], 0
    for line in script.splitlines():
        out.append(line)
        m = re.match(r'\s*expect scene (\w+)\s*$', line)
        if m:
            n += 1
            out.append('shot shot-%02d-%s.png' % (n, m.group(1)))
    return '\n'.join(out) + '\n'


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument('--bin', required=True)
    ap.add_argument('--assets', required=True)
    ap.add_argument('--work', required=True)
    ap.add_argument('--size', default='960x640')
    ap.add_argument('--example', help='also write the lap, with a word on how to play it, to this file')
    a = ap.parse_args()
    os.makedirs(a.work, exist_ok=True)
    a.bin, a.assets, a.work = (os.path.abspath(x) for x in (a.bin, a.assets, a.work))
    game = Game(a.bin, a.assets, os.path.join(a.work, "plan"))
    p = chain_test.Places(game)
    lap = chain_test.hunt(game, chapter_test.until_germs(p.room)) + chain_test.after_germs(p)
    script = with_shots('expect scene MainScene\n' + lap)
    with open(os.path.join(a.work, 'chain.txt'), 'w') as f:
        f.write(script)
    if a.example:
        with open(a.example, 'w') as f:
            f.write(EXAMPLE_HEAD + script)
    # A snapshot in the shop: its drop-down opened, the camera tapped.
    cam = distribution_test.shop(game).open_at['cameraButton']
    with open(os.path.join(a.work, 'snapshot.txt'), 'w') as f:
        f.write('tap 70.14 452.76\nwait 1\ntap %.3f %.3f\nwait 2.5\n' % cam)
    r = Game(a.bin, a.assets, os.path.join(a.work, 'native')).play(script, size=a.size)
    if r.code != 0:
        sys.exit('chain_script: the native run ended with %d: %s' % (r.code, r.stderr[-2000:]))
    print(r.work)


if __name__ == '__main__':
    main()
