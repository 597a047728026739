"""The test command's summary: what failed is named and counted, and a tree that never reached its
tests (did not build, wrote no results) counts as failed rather than vanishing from the sum."""
import os
import subprocess
import sys
import tempfile
import unittest

SUMMARY = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'test_summary.py')

# ctest's own JUnit shape: a passed, a failed, a skipped and a disabled test.
JUNIT = '''<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="(empty)" tests="4" failures="1" disabled="1" skipped="1">
  <testcase name="good" classname="good" status="run"><system-out></system-out></testcase>
  <testcase name="chain" classname="chain" status="fail"><failure message=""/></testcase>
  <testcase name="later" classname="later" status="notrun"><skipped message="SKIP_RETURN_CODE=77"/></testcase>
  <testcase name="off" classname="off" status="disabled"><system-out>Disabled</system-out></testcase>
</testsuite>
'''
GREEN = '''<?xml version="1.0" encoding="UTF-8"?>
<testsuite tests="2"><testcase name="a" status="run"/><testcase name="b" status="run"/></testsuite>
'''


class SummaryTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix='summary-')

    def file(self, name, text):
        path = os.path.join(self.dir, name)
        with open(path, 'w') as f:
            f.write(text)
        return path

    def summary(self, *trees):
        p = subprocess.run([sys.executable, SUMMARY, *trees], capture_output=True, text=True)
        return p.returncode, p.stdout.strip().splitlines()

    def test_cases(self):
        red, green = self.file('red.xml', JUNIT), self.file('green.xml', GREEN)
        fuzz = self.file('fuzz.txt', 'ok fuzz_plist\nFAIL fuzz_script\n')
        missing = os.path.join(self.dir, 'none.xml')
        for trees, code, lines in [
            (['debug=' + green], 0, ['debug  2 passed, 0 failed', '2 passed, 0 failed']),
            (['asan=' + red, 'web=' + green], 1,
             ['asan  1 passed, 1 failed (2 skipped): chain', 'web   2 passed, 0 failed', '3 passed, 1 failed']),
            (['fuzz=' + fuzz], 1, ['fuzz  1 passed, 1 failed: fuzz_script', '1 passed, 1 failed']),
            (['debug=' + green, 'tsan=!did not build: build/tsan/build.log'], 1,
             ['debug  2 passed, 0 failed', 'tsan   0 passed, 1 failed: (did not build: build/tsan/build.log)',
              '2 passed, 1 failed']),
            (['web=' + missing], 1, None),
            (['web=' + self.file('cut.xml', JUNIT[:120])], 1, None),
        ]:
            with self.subTest(trees=trees):
                got_code, got = self.summary(*trees)
                self.assertEqual(got_code, code, got)
                self.assertEqual(got[0], '== summary')
                if lines is not None:
                    self.assertEqual(got[1:], lines)
                else:  # no usable results: one failure of that tree, with the file named
                    self.assertIn(os.path.join(self.dir, ''), got[1])
                    self.assertEqual(got[-1], '0 passed, 1 failed')


if __name__ == '__main__':
    unittest.main()
