"""The engine's units include each other one way only (lower units never include higher ones), and
the check that says so finds the arrows and the rings it should."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(HERE, '..', '..', 'tools', 'include_graph.py')
ENGINE = os.path.join(HERE, '..', '..', 'engine')


def run(root, *args):
    p = subprocess.run([sys.executable, TOOL, '--root', root, *args], capture_output=True, text=True)
    return p.returncode, p.stdout.splitlines()


class EngineTest(unittest.TestCase):
    def test_the_engine_has_no_include_ring(self):
        code, out = run(ENGINE)
        rings = [line for line in out if line.startswith('cycle:')]
        self.assertEqual(rings, [], '\n'.join(rings))
        self.assertEqual(code, 0)
        self.assertEqual(out[-1], 'no cycles')
        # The arrows are really read: a unit's public and private headers and its source count.
        arrows = set(out)
        for arrow in ('Director -> Scheduler', 'Scheduler -> Node', 'Scheduler -> Action', 'Action -> Node',
                      'Sprite -> Node', 'Node -> Json'):
            self.assertIn(arrow, arrows)


class FixtureTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix='includes-')

    def file(self, rel, *includes):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w') as f:
            f.write('#pragma once\n' + ''.join(f'#include {i}\n' for i in includes))

    def test_rings_through_sources_and_private_headers_are_found(self):
        # A and B: each header plain, each source including the other's header (a two-way pair).
        self.file('include/engine/A.h', '<vector>')
        self.file('src/A.cpp', '"engine/A.h"', '"engine/B.h"')
        self.file('include/engine/B.h')
        self.file('src/B.cpp', '"engine/B.h"', '"engine/A.h"')
        # C -> D -> E -> C, the last arrow through E's private header: a ring with no two-way pair.
        self.file('include/engine/C.h', '"engine/D.h"')
        self.file('include/engine/D.h')
        self.file('src/D.cpp', '"E.h"')
        self.file('src/E.h', '"engine/C.h"')
        # What is not an engine unit is no arrow.
        self.file('src/F.cpp', '<engine/A.h>', '"other/B.h"', '"engine/Gone.h"', '"Missing.h"')
        code, out = run(self.root)
        self.assertEqual(code, 1)
        self.assertIn('cycle: A B (two-way: A<->B)', out)
        self.assertIn('cycle: C D E', out)
        self.assertIn('D -> E', out)
        self.assertFalse([line for line in out if line.startswith('F ->')])
        self.assertIn('6 units, 5 arrows', out)

        # Broken at one arrow each, the same units run one way.
        self.file('src/B.cpp', '"engine/B.h"')
        self.file('src/E.h')
        code, out = run(self.root, '--cycles')
        self.assertEqual((code, out), (0, ['no cycles']))

    def test_a_folder_with_no_engine_is_an_error_not_a_pass(self):
        code, out = run(os.path.join(self.root, 'nothing'))
        self.assertEqual(code, 2)


if __name__ == '__main__':
    unittest.main()
