"""Writes the milking shed ("milk scene/bg.png"), its milk pail ("milk scene/can.png") and the
three cows as they stand to be milked ("milk scene/cows/1.png" brown, "2.png" black, "3.png" white).

Usage: python3 milking_shed.py SVGDIR

All in the picture's own y-up space.

Shed (960 x 640): a plank wall, roof beams with a lamp, a window with the sky on the right above
the cow's back, a hay pile at the back on the left, and a straw floor (y 0..130). The bottom left,
where the three machines wait and are picked up, stays plain straw.

Cows (420 x 430 each): the standing walk frame of the farmyard's cow, so that the seven moving
parts of the cow rig sit where they always do, with a full udder: drawn at (456.5, 262.5), its low
front lobe and higher rear lobe reach the tops of the three machines' teat cups where the scene
places them, and the drop target round (570, 150) lies just under it.

Pail (100 x 124, at (86, 84)): a steel bucket brimming with milk.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from _cows_body import cow  # noqa: E402
from _svgkit import (HL, OUTLINE, circle, doc, ellipse, f, mix, path, polygon, rect,  # noqa: E402
                       main, smooth_closed)

W, H = 960, 640
PLANK = "#e3a463"
PLANK_DARK = "#c98a4b"
BEAM = "#8a5a2e"
STRAW = "#f4d67a"
STRAW_DARK = "#d9b24c"
STEEL = "#d3dce6"
STEEL_DARK = "#9fb0c0"


def shed():
    rnd = random.Random(9)
    p = []
    # plank wall
    p.append(rect(-6, 120, W + 12, H - 114, 0, PLANK, width=4))
    for x in range(0, W, 64):
        shade = mix(PLANK, "#ffffff", 0.08) if (x // 64) % 2 else PLANK
        p.append(rect(x, 120, 64, H - 120, 0, shade, stroke=None))
        p.append(path("M%d,120 L%d,%d" % (x, x, H), stroke=PLANK_DARK, width=3))
        for _ in range(2):
            ky = rnd.uniform(170, 520)
            p.append(ellipse(x + rnd.uniform(16, 48), ky, 5, 3, PLANK_DARK, stroke=None))
    # window with the sky and a cloud, above the cow's back
    p.append(rect(690, 380, 190, 150, 10, "#8fd3ff", width=6))
    p.append(path(smooth_closed([(740, 470), (760, 492), (790, 490), (812, 474), (796, 458), (752, 458)]),
                  "#ffffff", width=3))
    p.append(path("M785,380 L785,530 M690,455 L880,455", stroke=BEAM, width=10))
    p.append(path("M700,520 L740,392", stroke="#ffffff", width=6, extra='stroke-opacity="0.5"'))
    p.append(rect(680, 370, 210, 14, 4, BEAM, width=4.5))
    # roof beams and braces
    p.append(rect(-6, 566, W + 12, 30, 4, BEAM, width=5))
    for x in (120, 480, 840):
        p.append(rect(x - 14, 596, 28, 50, 3, BEAM, width=4.5))
        p.append(path("M%d,566 L%d,520" % (x - 60, x - 14), stroke=OUTLINE, width=12))
        p.append(path("M%d,566 L%d,520" % (x - 60, x - 14), stroke=BEAM, width=7))
    # lamp hanging from the middle beam
    p.append(path("M480,566 L480,540", stroke=OUTLINE, width=4))
    p.append(path("M450,510 Q480,548 510,510 Z", "#3fae5a", width=4.5))
    p.append(circle(480, 506, 10, "#fff4a8", width=3.5))
    # a milk-drop sign on the wall
    p.append(rect(576, 440, 92, 74, 12, "#ffffff", width=5))
    p.append(path("M622,504 C612,490 606,484 606,474 C606,462 614,456 622,456 C630,456 638,462 638,474 "
                  "C638,484 632,490 622,504 Z", "#4aa3e8", width=4))
    p.append(ellipse(615, 476, 4, 8, stroke=None, extra=HL))
    # hay pile at the back on the left
    pile = [(10, 126), (20, 200), (70, 250), (140, 262), (200, 230), (228, 160), (222, 126)]
    p.append(path(smooth_closed(pile, 0.8), STRAW, width=5))
    for _ in range(16):
        x, y = rnd.uniform(40, 200), rnd.uniform(140, 240)
        p.append(path("M%s,%s l%s,%s" % (f(x), f(y), f(rnd.uniform(-14, 14)), f(rnd.uniform(6, 14))),
                      stroke=STRAW_DARK, width=3))
    # straw floor
    p.append(path("M-6,-6 L-6,130 Q240,140 480,128 Q720,118 966,132 L966,-6 Z", STRAW, width=5))
    for _ in range(60):
        x, y = rnd.uniform(0, W), rnd.uniform(6, 120)
        a = rnd.uniform(-0.6, 0.6)
        ln = rnd.uniform(10, 22)
        p.append(path("M%s,%s l%s,%s" % (f(x), f(y), f(ln * math.cos(a)), f(ln * math.sin(a))),
                      stroke=STRAW_DARK, width=2.5))
    return doc(W, H, "\n".join(p), "milking shed: plank wall, window, hay, straw floor")


def pail():
    p = []
    # handle
    p.append(path("M14,96 C14,130 86,130 86,96", stroke=OUTLINE, width=9))
    p.append(path("M14,96 C14,130 86,130 86,96", stroke=STEEL_DARK, width=5))
    # bucket, wider at the top
    p.append(path("M18,6 L82,6 L92,96 L8,96 Z", STEEL, width=5))
    p.append(path("M16,30 L84,30 M13,62 L87,62", stroke=STEEL_DARK, width=5))
    # milk to the brim and a splash
    p.append(ellipse(50, 96, 42, 9, "#ffffff", width=4.5))
    p.append(path("M62,100 C64,112 72,112 72,104 M38,102 C36,110 30,110 32,104", "#ffffff", width=3.5))
    p.append(ellipse(28, 52, 5, 18, stroke=None, extra=HL))
    return doc(100, 124, "\n".join(p), "a pail of milk")


PICTURES = {
    "milk scene/bg.png": shed,
    "milk scene/can.png": pail,
    "milk scene/cows/1.png": lambda: cow("brown", 1, milking=True),
    "milk scene/cows/2.png": lambda: cow("black", 1, milking=True),
    "milk scene/cows/3.png": lambda: cow("white", 1, milking=True),
}


if __name__ == "__main__":
    main(PICTURES)
