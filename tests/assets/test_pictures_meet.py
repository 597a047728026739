#!/usr/bin/env python3
"""Pictures that the scenes put together meet: measured on the built pictures' opaque texels at the
places the scenes give them.

    test_pictures_meet.py ASSET_DIR
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import meshes  # noqa: E402

ASSETS = None
STB = meshes.load_stb()


class Picture:
    """A built picture's size and where its texels are at least half opaque, y up from its bottom."""

    def __init__(self, path):
        self.path = path
        self.w, self.h, px = meshes.decode(STB, os.path.join(ASSETS, path))
        self.solid = [[px[(self.h - 1 - y) * self.w * 4 + x * 4 + 3] >= 128 for x in range(self.w)]
                      for y in range(self.h)]

    def box(self, columns=None):
        """(x0, y0, x1, y1) around the solid texels, in the picture's own y-up space, the far edges
        exclusive; only the given columns when asked."""
        cols = range(self.w) if columns is None else columns
        xs = [x for y in range(self.h) for x in cols if self.solid[y][x]]
        ys = [y for y in range(self.h) for x in cols if self.solid[y][x]]
        return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def pic(path):
    return Picture(path)


class PicturesMeet(unittest.TestCase):
    def test_the_forks_carriage_rides_on_the_mast(self):
        lifter, plat = pic("loading scene/lifter/lifter.png"), pic("loading scene/lifter/lift-plat.png")
        # The platform is centred at (-86.197, y) in the forklift's own space; the mast stands at
        # the forklift picture's left edge.
        mast = lifter.box(range(0, 30))
        plat_left = -86.197266 - plat.w / 2
        self.assertGreaterEqual(plat_left + plat.box()[2], mast[0], "the platform stops short of the mast")
        # At its highest (truck loading, y 278) the carriage at the platform's right edge stays on
        # the mast: not above its top.
        carriage_top = 277.99997 - plat.h / 2 + plat.box(range(plat.w - 24, plat.w))[3]
        self.assertLessEqual(carriage_top, mast[3], "the carriage rises above the mast's top")

    def test_the_cold_stores_tubs_stand_apart(self):
        # They stop 100 points apart on the belt, lidded or open.
        for path in ["factory scene/butter packing scene/packages/%d.png" % i for i in (1, 2, 3)] + \
                    ["factory scene/butter storing scene/packges/%d.png" % i for i in (1, 2, 3)]:
            x0, _, x1, _ = pic(path).box()
            self.assertLess(x1 - x0, 100, path)

    def test_the_fridges_stand_behind_the_belt_not_on_it(self):
        belt_top = 102  # the belt's top edge in the cold store
        for path, centre_y in (("factory scene/butter storing scene/fridge/fridge.png", 270), ("fridge.png", 268)):
            p = pic(path)
            self.assertLess(centre_y - p.h / 2 + p.box()[1], belt_top, path)

    def test_the_valves_hands_reach_the_valve_and_stay_on_the_canvas(self):
        hand, valve = pic("indication-hand.png"), pic("factory scene/boiling scene/handle-valve.png")
        # The hand points left; turned by 90 clockwise at (410.7, 34) it points up at the valve,
        # which hangs from its hub at y 154 (anchor at its top middle).
        x0, _, x1, _ = hand.box()
        grip_bottom = 154 - valve.h + valve.box()[1]
        for scale in (0.5, 0.6):  # its pulse
            self.assertGreaterEqual(34 + scale * (hand.w / 2 - x0), grip_bottom, "the finger ends below the valve")
            self.assertGreaterEqual(34 - scale * (x1 - hand.w / 2), 0, "the glove is cut by the bottom edge")


if __name__ == "__main__":
    ASSETS = sys.argv.pop(1)
    unittest.main()
