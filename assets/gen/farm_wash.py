"""Writes the washing scene's repeated small pictures: the seven dirt bits and eight insects
stuck on the cow, and the three drifting clouds (shared with the drum loading scene).

Usage: python3 farm_wash.py SVGDIR

Dirt bits and insects are children of the cow and their boxes are compared, in the cow
picture's own space, with the in-hand cloth's and brush's boxes in canvas space; at about
56-64 x 46-56 px they stay inside the reach those tools were sized for (see clothe.svg and
brush2.svg). Clouds are drawn at 300-340 px wide and shown at scale 0.6.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from _svgkit import doc, main  # noqa: E402
import _farm_critters as c  # noqa: E402

DIRT = [  # (w, h, body)
    (56, 48, lambda w, h: c.mud_blob(w, h, 3)),
    (60, 50, lambda w, h: c.leaf(w, h, "#7ccb4a", "#4f9a30", 20)),
    (60, 48, c.straw),
    (58, 50, lambda w, h: c.mud_splash(w, h, 7)),
    (56, 52, lambda w, h: c.leaf(w, h, "#ff9f1c", "#c66a0a", -35)),
    (64, 46, c.twig),
    (58, 50, c.hay_clump),
]

INSECTS = [c.fly, c.ladybird, c.beetle, c.mosquito, c.bee, c.ant, c.flea, c.shield_bug]

CLOUDS = [  # (w, h, puffs as fractions)
    (300, 150, [(0.22, 0.36, 0.3), (0.42, 0.55, 0.4), (0.64, 0.5, 0.36), (0.82, 0.34, 0.26)]),
    (260, 130, [(0.25, 0.4, 0.32), (0.5, 0.54, 0.4), (0.76, 0.38, 0.3)]),
    (340, 160, [(0.16, 0.32, 0.26), (0.34, 0.52, 0.36), (0.56, 0.58, 0.36), (0.76, 0.46, 0.32),
                (0.88, 0.3, 0.18)]),
]


def pictures():
    out = {}
    for i, (w, h, body) in enumerate(DIRT, 1):
        out["wash scene/falling elements/%d.png" % i] = doc(
            w, h, body(w, h), "dirt bit %d stuck on the cow, wiped off by the cloth" % i)
    for i, body in enumerate(INSECTS, 1):
        out["wash scene/falling elements/insects/%d.png" % i] = doc(
            62, 56, body(62, 56), "friendly insect %d on the cow, swept off by the brush" % i)
    for i, (w, h, puffs) in enumerate(CLOUDS, 1):
        out["clouds/%d.png" % i] = doc(w, h, c.cloud(w, h, puffs), "cloud %d, shown at scale 0.6" % i)
    return out


if __name__ == "__main__":
    main(pictures())
