#!/usr/bin/env python3
"""Atlas pages: a packing that keeps every picture and its gutter inside its page and apart from the
others, and (with the page tool's path as the first argument) pages and manifest made for a small
fixture: each scene's pictures from the table, then those its source names (and those of the particle
descriptions it names)."""

import os
import shutil
import struct
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import atlas  # noqa: E402

PAGE_TOOL = None


def write_png(path, w, h, rgba):
    raw = b"".join(b"\0" + bytes(rgba) * w for _ in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


class Packing(unittest.TestCase):
    def test_pictures_and_gutters_stay_inside_their_page_and_apart(self):
        sizes = {f"p{i}": (37 + (i * 53) % 400, 11 + (i * 31) % 300) for i in range(60)}
        sizes["huge"] = (5000, 10)
        pages = atlas.shelf_pack(sizes, side=1024, gap=1)
        placed = [n for _, _, p in pages for n in p]
        self.assertEqual(sorted(placed), sorted(n for n in sizes if n != "huge"))
        for pw, ph, p in pages:
            self.assertLessEqual(max(pw, ph), 1024)
            boxes = [(x - 1, y - 1, x + sizes[n][0] + 1, y + sizes[n][1] + 1) for n, (x, y) in p.items()]
            for x0, y0, x1, y1 in boxes:
                self.assertTrue(x0 >= 0 and y0 >= 0 and x1 <= pw and y1 <= ph)
            for i, a in enumerate(boxes):
                for b in boxes[i + 1:]:
                    self.assertFalse(a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3], (a, b))

    def test_a_drawn_picture_missing_from_the_table_is_named(self):
        table = {"WashScene": {"wash/bg.png"}}
        drawn = {"WashScene": {"wash/bg.png", "wash/tap.png", "<engine smoke puff>"}, "MainScene": {"x.png"}}
        self.assertEqual(atlas.not_on_pages(drawn, table), [("MainScene", "x.png"), ("WashScene", "wash/tap.png")])


@unittest.skipUnless(len(sys.argv) > 1 or PAGE_TOOL, "needs the page tool")
class Pages(unittest.TestCase):
    def test_pages_and_manifest(self):
        with tempfile.TemporaryDirectory() as root:
            out, src = os.path.join(root, "out"), os.path.join(root, "Classes")
            os.makedirs(os.path.join(out, "a"))
            os.makedirs(src)
            write_png(os.path.join(out, "a", "bg.png"), 6, 4, (10, 20, 30, 255))
            write_png(os.path.join(out, "a", "x.png"), 3, 5, (200, 0, 0, 128))
            write_png(os.path.join(out, "a", "y.png"), 2, 2, (0, 200, 0, 255))
            os.makedirs(os.path.join(out, "fx"))
            write_png(os.path.join(out, "fx", "dot.png"), 2, 2, (255, 255, 255, 255))
            with open(os.path.join(out, "fx", "spray.plist"), "w") as f:
                f.write('<plist><dict><key>maxParticles</key><real>5</real>'
                        '<key>textureFileName</key><string>dot.png</string></dict></plist>')
            write_png(os.path.join(out, "broken.png"), 3, 3, (1, 1, 1, 1))
            with open(os.path.join(out, "broken.png"), "r+b") as f:
                f.truncate(40)   # a header but no pixels: its page cannot be made
            # AScene shows a/y.png and the spray's picture only while a finger moves: no run drew them.
            for name, text in (("AScene", '"a/y.png" "fx/spray.plist"'), ("BScene", '"a/x.png" "gone.png"')):
                with open(os.path.join(src, name + ".h"), "w") as f:
                    f.write('static constexpr const char* kName = "%s";' % name)
                with open(os.path.join(src, name + ".cpp"), "w") as f:
                    f.write(text)
            table = os.path.join(root, "table.tsv")
            with open(table, "w") as f:
                f.write("# scene\tpicture\nAScene\ta/bg.png\nAScene\ta/x.png\nAScene\tbroken.png\n")

            def pack():
                problems = atlas.pack(out, src, PAGE_TOOL, os.path.join(root, "work"), lambda *a: None, table)
                with open(os.path.join(out, atlas.MANIFEST)) as f:
                    return problems, [line.rstrip("\n").split("\t") for line in f if not line.startswith("#")]
            problems, rows = pack()
            self.assertEqual(len(problems), 1, problems)
            self.assertIn("broken.png", problems[0])
            # The page that failed is left out of the manifest: its pictures load on their own.
            self.assertEqual(sorted(r[1] for r in rows if r[0] == "AScene"), [])
            os.remove(os.path.join(out, "broken.png"))
            problems, rows = pack()
            self.assertEqual(problems, [])
            got = sorted((r[0], r[1], r[2]) for r in rows)
            self.assertEqual(got, [("AScene", atlas.WHITE, "atlas/AScene-0.png"),
                                   ("AScene", "a/bg.png", "atlas/AScene-0.png"),
                                   ("AScene", "a/x.png", "atlas/AScene-0.png"),
                                   ("AScene", "a/y.png", "atlas/AScene-0.png"),
                                   ("AScene", "fx/dot.png", "atlas/AScene-0.png"),
                                   ("BScene", atlas.WHITE, "atlas/BScene-0.png"),
                                   ("BScene", "a/x.png", "atlas/BScene-0.png")])
            for scene, pic, page, x, y, w, h in rows:
                size = (2, 2) if pic == atlas.WHITE else atlas.png_size(os.path.join(out, pic))
                self.assertEqual(size, (int(w), int(h)))
                pw, ph = atlas.png_size(os.path.join(out, page))
                self.assertTrue(int(x) >= 1 and int(y) >= 1 and int(x) + int(w) < pw and int(y) + int(h) < ph)
            # A scene that is gone takes its page with it.
            os.remove(os.path.join(src, "BScene.h"))
            pack()
            self.assertFalse(os.path.exists(os.path.join(out, "atlas", "BScene-0.png")))

    def test_a_rebuilt_page_tool_remakes_the_pages(self):
        # The tool draws the smoke puff itself, so new puff pixels come only with a new tool.
        with tempfile.TemporaryDirectory() as root:
            out, src = os.path.join(root, "out"), os.path.join(root, "Classes")
            os.makedirs(os.path.join(out, "a"))
            os.makedirs(src)
            write_png(os.path.join(out, "a", "bg.png"), 6, 4, (10, 20, 30, 255))
            table = os.path.join(root, "table.tsv")
            with open(table, "w") as f:
                f.write("# scene\tpicture\nAScene\ta/bg.png\nAScene\t%s\n" % atlas.SMOKE)
            with open(os.path.join(src, "AScene.h"), "w") as f:
                f.write('static constexpr const char* kName = "AScene";')
            tool = os.path.join(root, "page_tool")
            shutil.copy2(PAGE_TOOL, tool)
            page = os.path.join(out, "atlas", "AScene-0.png")

            def made():
                """Packs; whether the page was written anew (an old one is marked first)."""
                if os.path.exists(page):
                    os.utime(page, ns=(1, 1))
                self.assertEqual(atlas.pack(out, src, tool, os.path.join(root, "work"), lambda *a: None, table), [])
                return os.stat(page).st_mtime_ns != 1
            self.assertTrue(made())
            self.assertFalse(made())   # nothing changed
            st = os.stat(tool)
            os.utime(tool, ns=(st.st_atime_ns, st.st_mtime_ns + 10**9))
            self.assertTrue(made())


if __name__ == "__main__":
    if len(sys.argv) > 1:
        PAGE_TOOL = sys.argv.pop(1)
    unittest.main()
