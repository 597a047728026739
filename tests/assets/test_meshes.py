#!/usr/bin/env python3
"""The mesh step: outlines enclose what filtering can reach, interiors hold only opaque texels."""

import math
import os
import shutil
import struct
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import meshes  # noqa: E402


def write_png(path, w, h, pixel):
    """pixel(x, y) -> (r, g, b, a); rows top first."""
    raw = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def disc(cx, cy, r):
    def pixel(x, y):
        a = max(0.0, min(1.0, r - math.hypot(x + 0.5 - cx, y + 0.5 - cy)))
        alpha = int(a * 255 + 0.5)
        return (200, 100, 50, alpha) if alpha else (0, 0, 0, 0)
    return pixel


def inside(poly, x, y):
    """Inside or on a convex polygon, either way round."""
    signs = set()
    for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1]):
        c = (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0)
        if abs(c) > 1e-9:
            signs.add(c > 0)
    return len(signs) <= 1


def polygon(field, w, h):
    if field == "-":
        return None
    n = [float(t) for t in field.split()]
    return [(n[i] * w, n[i + 1] * h) for i in range(0, len(n), 2)]


CASES = {
    # name: (w, h, pixel)
    "small disc.png": (80, 60, disc(36, 32, 18)),
    "left edge.png": (32, 32, lambda x, y: (9, 9, 9, 255) if x < 12 and 8 <= y < 24 else (0, 0, 0, 0)),
    "ghost colour.png": (32, 32, lambda x, y: (0, 0, 0, 255) if 12 <= x < 20 and 12 <= y < 20 else
                         ((50, 0, 0, 0) if x == 3 and y == 28 else (0, 0, 0, 0))),
    "full.png": (16, 16, lambda x, y: (1, 2, 3, 255)),
    "empty.png": (8, 8, lambda x, y: (0, 0, 0, 0)),
}


class MeshesTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="meshes test ")
        self.out = os.path.join(self.tmp, "assets")
        self.work = os.path.join(self.tmp, "work")
        for name, (w, h, pixel) in CASES.items():
            write_png(os.path.join(self.out, "pics", name), w, h, pixel)

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def build(self):
        said = []
        problems = meshes.build(self.out, self.work, said.append)
        with open(os.path.join(self.out, meshes.MESH_FILE)) as f:
            rows = {r[0]: r[1:] for r in (line.rstrip("\n").split("\t") for line in f if not line.startswith("#"))}
        return problems, rows, said

    def test_outlines_and_interiors_keep_to_the_pixels(self):
        problems, rows, _ = self.build()
        self.assertEqual(problems, [])
        self.assertEqual(set(rows), {"pics/" + n for n in CASES})
        for name, (w, h, pixel) in CASES.items():
            with self.subTest(name):
                out, inner = (polygon(f, w, h) for f in rows["pics/" + name])
                # Every point a filtered sample of a non-zero texel can come from lies in the outline.
                for y in range(h):
                    for x in range(w):
                        if out and any(pixel(x, y)):
                            for px, py in ((x - 0.5, y - 0.5), (x + 1.5, y - 0.5), (x - 0.5, y + 1.5), (x + 1.5, y + 1.5)):
                                cx, cy = min(max(px, 0), w), min(max(py, 0), h)
                                self.assertTrue(inside(out, cx, cy), (x, y))
                # Every texel filtering reaches from the interior's rectangles is opaque (clamped to
                # the picture's edge, as the game's textures are).
                self.assertEqual(len(inner or []) % 4, 0)
                for r in range(0, len(inner or []), 4):
                    xs, ys = [p[0] for p in inner[r:r + 4]], [p[1] for p in inner[r:r + 4]]
                    for y in range(math.floor(min(ys) - 1), math.ceil(max(ys) + 1)):
                        for x in range(math.floor(min(xs) - 1), math.ceil(max(xs) + 1)):
                            cx, cy = min(max(x, 0), w - 1), min(max(y, 0), h - 1)
                            self.assertEqual(pixel(cx, cy)[3], 255, (x, y))
        # What it is for: the small disc leaves most of its picture out, and has an interior.
        out, inner = (polygon(f, 80, 60) for f in rows["pics/small disc.png"])
        self.assertLess(meshes.area(out), 0.5 * 80 * 60)
        self.assertIsNotNone(inner)
        # A side the pixels reach stays whole: both of its corners are in the outline.
        out = polygon(rows["pics/left edge.png"][0], 32, 32)
        self.assertIn((0.0, 0.0), out)
        self.assertIn((0.0, 32.0), out)
        # A texel of alpha 0 with colour counts as visible (an additive or premultiplied blend shows it).
        out = polygon(rows["pics/ghost colour.png"][0], 32, 32)
        self.assertTrue(out is None or inside(out, 3.5, 28.5))
        self.assertEqual(rows["pics/full.png"][0], "-")
        # Opaque throughout: the whole picture, which the renderer draws without blending.
        self.assertEqual(sorted(polygon(rows["pics/full.png"][1], 16, 16)), [(0, 0), (0, 16), (16, 0), (16, 16)])
        self.assertEqual(rows["pics/empty.png"], ["-", "-"])

    def test_unchanged_pictures_are_not_read_again_and_a_broken_one_is_reported(self):
        self.build()
        with open(os.path.join(self.out, "pics", "broken.png"), "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\nnot really")
        problems, rows, said = self.build()
        self.assertEqual([p for p, _ in problems], ["pics/broken.png"])
        self.assertIn("cannot decode", problems[0][1])
        self.assertNotIn("pics/broken.png", rows)
        self.assertEqual(len(rows), len(CASES))
        self.assertIn("0 measured", said[-1])


if __name__ == "__main__":
    unittest.main()
