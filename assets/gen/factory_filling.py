"""Writes the filling line: the hall with its three filling stations, the lever, the empty tubs, the
two frames of each product's stream and the product's surface that grows in a tub.

Usage: python3 factory_filling.py SVGDIR

Canvas points, y up, where the scene puts things:
  stations at x 196 (cream), 463 (butter) and 726 (yogurt): a hopper of the product's colour and a
  nozzle ending at y 240, where the stream's top is;
  streams (30 x 150) centred at y 164 to 168: from the nozzle down behind the tub (the tub is drawn
  over the stream, so the product falls into it);
  levers (handle.png, 36 x 110) pivot at 20 % of their height at (x, 276): standing up at rest, they
  are pulled clockwise to lie flat, pointing right;
  tubs (packages/1-3.png, 120 x 96, see _factory_svg) stand on the belt (top edge 102) centred at
  y 120 to 122, their open top at about 168;
  the product's surface (filling layers/*.png, 104 x 40, drawn as narrow as the tubs) centred on the
  opening at y 173 to 176, scaled from 0 to 1 as the tub fills, so it heaps up in the opening; the
  cold store shows the same surface in each open tub that rides in, at (57, 101) in the tub.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from _svgkit import OUTLINE, doc, path, rect, circle, ellipse, polygon, f, main  # noqa: E402
from _factory_svg import (BUTTER, CREAM, KINDS, STEEL, STEEL_DARK, TUB_H, TUB_W, YOGURT, hl, squeezed,  # noqa: E402
                          tub)

D = "factory scene/butter packing scene/"
STATIONS = ((196.05637, "cream"), (461.40848, "butter"), (726.76056, "yogurt"))
PRODUCT = {"cream": CREAM, "butter": BUTTER, "yogurt": YOGURT}


def cream_icon(cx, cy):
    """A little cream jug, cream running over its rim."""
    b = path("M%s,%s Q%s,%s %s,%s" % (f(cx + 14), f(cy + 10), f(cx + 34), f(cy + 4), f(cx + 14), f(cy - 10)),
             stroke=OUTLINE, width=9)
    b += path("M%s,%s Q%s,%s %s,%s" % (f(cx + 14), f(cy + 10), f(cx + 34), f(cy + 4), f(cx + 14), f(cy - 10)),
              stroke="#5bb8f5", width=4)
    b += path(polygon([(cx - 20, cy + 20), (cx - 28, cy + 26), (cx + 18, cy + 20), (cx + 16, cy - 22),
                       (cx - 16, cy - 22)]), "#5bb8f5", width=4)
    b += path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
        f(cx - 26), f(cy + 24), f(cx - 4), f(cy + 30), f(cx + 18), f(cy + 20), f(cx + 12), f(cy + 8), f(cx + 4),
        f(cy + 14), f(cx - 8), f(cy + 4), f(cx - 26), f(cy + 24)), CREAM, width=3.5)
    return b


def butter_icon(cx, cy):
    return (path(polygon([(cx - 26, cy - 12), (cx + 16, cy - 12), (cx + 26, cy), (cx + 26, cy + 14), (cx - 16, cy + 14),
                          (cx - 26, cy + 2)]), BUTTER, width=4)
            + path("M%s,%s L%s,%s L%s,%s" % (f(cx - 26), f(cy + 2), f(cx + 16), f(cy + 2), f(cx + 26), f(cy + 14)),
                   stroke=OUTLINE, width=3)
            + path("M%s,%s V%s" % (f(cx + 16), f(cy + 2), f(cy - 12)), stroke=OUTLINE, width=3))


def yogurt_icon(cx, cy):
    return (path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        f(cx), f(cy - 20), f(cx - 22), f(cy - 4), f(cx - 20), f(cy + 18), f(cx), f(cy + 16),
        f(cx + 20), f(cy + 18), f(cx + 22), f(cy - 4), f(cx), f(cy - 20)), "#e8402c", width=4)
            + path(polygon([(cx - 10, cy + 16), (cx, cy + 26), (cx + 10, cy + 16), (cx, cy + 12)]), "#4cd15a", width=3))


ICONS = {"cream": cream_icon, "butter": butter_icon, "yogurt": yogurt_icon}


def background():
    w, h = 960, 640
    b = rect(0, 0, w, h, fill="#fde9d6", stroke=None)
    for x in range(0, 960, 60):
        b += path("M%d,110 V640" % x, stroke="#f6d9bd", width=3)
    b += rect(0, 0, w, 110, fill="#cdb8a0", stroke=None)
    b += path("M0,110 H960", stroke=OUTLINE, width=5)
    # A pipe along the ceiling feeding every hopper.
    b += path("M0,610 H960", stroke=OUTLINE, width=26)
    b += path("M0,610 H960", stroke=STEEL, width=18)
    for cx, kind in STATIONS:
        body, rim, product = KINDS[kind]
        b += path("M%s,610 V560" % f(cx), stroke=OUTLINE, width=22)
        b += path("M%s,610 V560" % f(cx), stroke=STEEL, width=14)
        # The hopper, in the product's colour, with its picture on it.
        b += path("M%s,560 L%s,560 L%s,400 L%s,400 Z" % (f(cx - 86), f(cx + 86), f(cx + 86), f(cx - 86)), body,
                  width=5)
        b += rect(cx - 58, 430, 116, 96, r=20, fill="#ffffff", width=4)
        b += ICONS[kind](cx, 478)
        b += hl(cx - 66, 520, 8, 26)
        # The funnel and the nozzle down to y 240.
        b += path("M%s,400 L%s,400 L%s,300 L%s,300 Z" % (f(cx - 86), f(cx + 86), f(cx + 18), f(cx - 18)), rim, width=5)
        b += rect(cx - 14, 240, 28, 64, r=6, fill=STEEL_DARK, width=4)
        b += rect(cx - 20, 236, 40, 14, r=5, fill=STEEL, width=4)
        # A plate behind the lever.
        b += circle(cx, 276, 16, STEEL_DARK, width=4)
    return doc(w, h, b, "filling hall")


def lever():
    w, h = 36, 110
    b = rect(13, 22, 10, 70, r=5, fill=STEEL, width=4)
    b += circle(18, 92, 14, "#e8402c", width=4)
    b += circle(14, 96, 4, "#ffffff", stroke=None, extra='fill-opacity="0.5"')
    b += circle(18, 22, 10, STEEL_DARK, width=4)
    b += circle(18, 22, 3.5, "#ffd23f", stroke=None)
    return doc(w, h, b, "filling lever, pivot at 20% of its height")


def stream(kind, frame):
    w, h = 30, 150
    colour = PRODUCT[kind]
    wob = 3 if frame == 1 else -3
    b = path("M7,150 Q%s,110 8,75 Q%s,40 9,0 L21,0 Q%s,40 22,75 Q%s,110 23,150 Z" % (
        f(7 + wob), f(8 - wob), f(22 - wob), f(23 + wob)), colour, stroke="#c9a96e", width=3)
    y0 = 120 if frame == 1 else 95
    b += path("M14,%d Q13,%d 14,%d" % (y0, y0 - 20, y0 - 40), stroke="#ffffff", width=3)
    return doc(w, h, b, "%s stream, frame %d" % (kind, frame))


def fill_layer(kind):
    w, h = 104, 40
    colour = PRODUCT[kind]
    if kind == "butter":
        b = rect(6, 6, 92, 24, r=6, fill=colour, stroke="#c9a96e", width=3.5)
        b += rect(16, 22, 40, 4, r=2, fill="#ffffff", stroke=None, extra='fill-opacity="0.6"')
    else:
        b = path("M4,14 Q52,-2 100,14 Q98,24 80,26 Q70,40 52,36 Q34,40 24,26 Q6,24 4,14 Z", colour,
                 stroke="#c9a96e", width=3.5)
        b += path("M36,24 Q52,34 66,24", stroke="#ffffff", width=3)
        if kind == "yogurt":
            b += circle(70, 20, 4, "#e8402c", width=2)
    return doc(w, h, squeezed(b, w), "%s surface in a tub" % kind)


def pictures():
    pictures = {
        D + "bg.png": background,
        D + "handle.png": lever,
    }
    for i, kind in enumerate(("cream", "butter", "yogurt"), 1):
        pictures[D + "packages/%d.png" % i] = lambda kind=kind: doc(TUB_W, TUB_H, tub(kind), "empty %s tub" % kind)
        for frame in (1, 2):
            pictures[D + "filling ani/%s/%d.png" % (kind, frame)] = lambda kind=kind, frame=frame: stream(kind, frame)
        pictures[D + "filling layers/%s.png" % kind] = lambda kind=kind: fill_layer(kind)
    return pictures


if __name__ == "__main__":
    main(pictures())
