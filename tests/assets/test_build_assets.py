#!/usr/bin/env python3
"""The asset build on a small source tree: what it makes, what it leaves alone on a rebuild,
how it reports bad sources, and the --check listing."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import textwrap
import unittest

BUILD = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "build_assets.py")

SHAPE_HELPER = '''
def svg(w, h, colour):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}">'
            f'<rect width="{w}" height="{h}" fill="{colour}"/></svg>')
'''

BOXES_GEN = '''
import os, sys
import _shape
out = sys.argv[1]
os.makedirs(os.path.join(out, "boxes"), exist_ok=True)
for name, w in [("one", 8), ("two", 12)]:
    with open(os.path.join(out, "boxes", name + ".svg"), "w") as f:
        f.write(_shape.svg(w, 4, "#d94b3b"))
'''

BEEPS_SOUND = '''
import math, os, struct, sys, wave
out = os.path.join(sys.argv[1], "x")
os.makedirs(out, exist_ok=True)
for name, f0 in [("beep.mp3", 440.0), ("blip.wav", 880.0)]:
    with wave.open(os.path.join(out, name + ".wav"), "wb") as w:
        w.setnchannels(1); w.setsampwidth(2); w.setframerate(22050)
        w.writeframes(b"".join(struct.pack("<h", int(8000 * math.sin(6.283 * f0 * i / 22050)))
                               for i in range(2205)))
'''


def png_size(path):
    with open(path, "rb") as f:
        return struct.unpack(">II", f.read(24)[16:24])


class BuildAssetsTest(unittest.TestCase):
    def setUp(self):
        # Spaces in every folder name, as in the game's own asset paths.
        self.tmp = tempfile.mkdtemp(prefix="assets test ")
        self.src = os.path.join(self.tmp, "my assets")
        self.out = os.path.join(self.tmp, "out dir", "assets")
        self.write("pictures/main page/sun.svg",
                   '<svg xmlns="http://www.w3.org/2000/svg" width="10" height="6">'
                   '<circle cx="5" cy="3" r="3" fill="#ffd23f"/></svg>')
        self.write("gen/_shape.py", SHAPE_HELPER)
        self.write("gen/boxes.py", BOXES_GEN)
        self.write("sounds/beeps.py", BEEPS_SOUND)
        self.write("particles/fx/burst.plist", "<plist><dict/></plist>\n")
        self.write("static/data/info.txt", "as is\n")

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def write(self, rel, text):
        path = os.path.join(self.src, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(textwrap.dedent(text))

    def run_build(self, *extra):
        proc = subprocess.run([sys.executable, BUILD, "--src", self.src, "--out", self.out, *extra],
                              capture_output=True, text=True, timeout=120)
        return proc.returncode, proc.stdout, proc.stderr

    def outputs(self):
        found = {}
        for dirpath, _dirs, files in os.walk(self.out):
            for name in files:
                path = os.path.join(dirpath, name)
                found[os.path.relpath(path, self.out)] = os.stat(path).st_mtime_ns
        return found

    def test_builds_every_kind_and_a_rebuild_touches_nothing(self):
        rc, out, err = self.run_build()
        self.assertEqual(rc, 0, err)
        self.assertEqual(png_size(os.path.join(self.out, "main page/sun.png")), (10, 6))
        self.assertEqual(png_size(os.path.join(self.out, "boxes/one.png")), (8, 4))
        self.assertEqual(png_size(os.path.join(self.out, "boxes/two.png")), (12, 4))
        with open(os.path.join(self.out, "x/beep.mp3"), "rb") as f:
            head = f.read(3)
        self.assertTrue(head == b"ID3" or (head[0] == 0xFF and head[1] & 0xE0 == 0xE0), head)
        with open(os.path.join(self.out, "x/blip.wav"), "rb") as f:
            self.assertEqual(f.read(4), b"RIFF")
        with open(os.path.join(self.out, "data/info.txt")) as f:
            self.assertEqual(f.read(), "as is\n")
        self.assertTrue(os.path.isfile(os.path.join(self.out, "fx/burst.plist")))
        with open(os.path.join(self.out, "meshes.txt")) as f:
            meshed = {line.split("\t")[0] for line in f if not line.startswith("#")}
        self.assertEqual(meshed, {"main page/sun.png", "boxes/one.png", "boxes/two.png"})
        self.assertEqual(len(self.outputs()), 8)

        before = self.outputs()
        rc, out, err = self.run_build()
        self.assertEqual(rc, 0, err)
        self.assertNotIn("run assets/", out)
        self.assertEqual(self.outputs(), before)

    def test_changes_rebuild_only_what_they_affect(self):
        self.assertEqual(self.run_build()[0], 0)
        before = self.outputs()

        # A helper edit re-runs the generator; identical SVGs are not rasterised again.
        self.write("gen/_shape.py", SHAPE_HELPER + "\n# tidied\n")
        rc, out, err = self.run_build()
        self.assertEqual(rc, 0, err)
        self.assertIn("run assets/gen/boxes.py", out)
        self.assertEqual(self.outputs(), before)

        # A helper the generator does not import is none of its business.
        self.write("gen/_unrelated.py", "X = 1\n")
        rc, out, err = self.run_build()
        self.assertEqual(rc, 0, err)
        self.assertNotIn("run assets/gen/boxes.py", out)

        # A helper edit that changes the pictures remakes them, and only them.
        self.write("gen/_shape.py", SHAPE_HELPER.replace('fill="{colour}"/>', 'fill="{colour}" rx="1"/>'))
        rc, out, err = self.run_build()
        self.assertEqual(rc, 0, err)
        after = self.outputs()
        changed = {k for k in after if after[k] != before[k]}
        # The mesh file follows the pictures' shapes.
        self.assertEqual(changed - {"meshes.txt"}, {"boxes/one.png", "boxes/two.png"})

    def test_bad_sources_are_reported_and_the_rest_is_built(self):
        self.write("pictures/broken.svg", '<svg xmlns="http://www.w3.org/2000/svg" width="4"')
        self.write("pictures/in mm.svg", '<svg xmlns="http://www.w3.org/2000/svg" width="4mm" height="4mm"/>')
        self.write("pictures/note.txt", "not a picture")
        self.write("gen/crash.py", "raise SystemExit('cannot draw this')")
        self.write("sounds/misnamed.py", BEEPS_SOUND.replace('"beep.mp3"', '"beep"'))
        rc, out, err = self.run_build()
        self.assertEqual(rc, 1)
        for reported in ["assets/pictures/broken.svg", "assets/pictures/in mm.svg",
                         "assets/pictures/note.txt", "assets/gen/crash.py", "cannot draw this",
                         "assets/sounds/misnamed.py -> x/beep.wav"]:
            self.assertIn(reported, err)
        for made in ["main page/sun.png", "boxes/one.png", "x/beep.mp3", "fx/burst.plist"]:
            self.assertTrue(os.path.isfile(os.path.join(self.out, made)), made)

        # Still reported on the next run: a failure is never taken for up to date.
        rc, out, err = self.run_build()
        self.assertEqual(rc, 1)
        self.assertIn("assets/pictures/broken.svg", err)
        self.assertIn("assets/gen/crash.py", err)

    def test_two_sources_of_one_asset_are_refused(self):
        self.write("pictures/boxes/one.svg", '<svg xmlns="http://www.w3.org/2000/svg" width="3" height="3"/>')
        self.write("static/x/beep.mp3", "not really")
        rc, out, err = self.run_build()
        self.assertEqual(rc, 1)
        self.assertIn("boxes/one.png: made by more than one source", err)
        self.assertIn("assets/pictures/boxes/one.svg", err)
        self.assertIn("assets/gen/boxes.py -> boxes/one.svg", err)
        self.assertIn("x/beep.mp3: made by more than one source", err)
        self.assertTrue(os.path.isfile(os.path.join(self.out, "boxes/two.png")))

    def test_a_removed_source_takes_its_output_away(self):
        self.assertEqual(self.run_build()[0], 0)
        os.remove(os.path.join(self.src, "pictures/main page/sun.svg"))
        os.remove(os.path.join(self.src, "gen/boxes.py"))
        rc, out, err = self.run_build()
        self.assertEqual(rc, 0, err)
        self.assertEqual(set(self.outputs()), {"x/beep.mp3", "x/blip.wav", "fx/burst.plist", "data/info.txt"})

    def test_check_lists_the_missing_assets_of_the_named_users(self):
        self.assertEqual(self.run_build()[0], 0)
        os.makedirs(os.path.join(self.out, "CowSoundParticels"))
        open(os.path.join(self.out, "CowSoundParticels/moo.wav"), "wb").close()
        table = os.path.join(self.tmp, "assets list.tsv")
        with open(table, "w") as f:
            f.write("path\tused by\n"
                    "main page/sun.png\tMainScene\n"
                    "main page/moon.png\tMainScene, SelectionScene\n"
                    "boxes/three.png\tPackingScene\n"
                    "x/beep.mp3\tWashScene, PackingScene\n"
                    "CowSoundParticels/<moo>.wav\tMainScene (the name is ours to choose)\n")
        cases = [
            ("MainScene", 1, ["main page/moon.png"]),
            ("PackingScene", 1, ["boxes/three.png"]),
            ("WashScene", 0, []),
            ("LoadScene,EndScene", 0, []),
            (None, 1, ["main page/moon.png", "boxes/three.png"]),
        ]
        for users, want_rc, want_missing in cases:
            with self.subTest(users=users):
                cmd = [sys.executable, BUILD, "--out", self.out, "--check", table]
                if users:
                    cmd += ["--only", users]
                proc = subprocess.run(cmd, capture_output=True, text=True, timeout=60)
                self.assertEqual(proc.returncode, want_rc, proc.stderr)
                self.assertEqual(proc.stdout.splitlines(), want_missing)


if __name__ == "__main__":
    unittest.main()
