"""Writes the delivery truck with its parts and the market street it drives into.

Usage: python3 distribution_truck.py SVGDIR

The truck faces left (it drives off and arrives leftwards). Its parts are children placed in the
body's own space (origin lower-left), so their numbers fix the body's shape:
- "store scene/box loading/truck.png" (780 x 420): cab x 20..270 with its window, chassis along
  the bottom, the load bed's floor x 270..715 with its top at y 185, arches over the tyres, a rear
  post x 724..746 up to y 266 that carries the gate's handle, and one box already on the bed where
  the market's first cargo box stands (350.4,235), so that with the one the forklift brings the
  truck leaves with the two the market shows.
- "store scene/box loading/trolley.png" (440 x 60) at (490.7,223): the bed's red side wall,
  y 193..253; the boxes ride behind it (z 7 in the truck, or behind the truck altogether), so
  their upper part shows above the wall.
- "store scene/box loading/tyre.png" (100 x 100) at (164.5,33) and (570.1,33); bolts show it turn.
- "store scene/box loading/open-gate.png" (176 x 24) at (800,197): the tail gate folded down
  flat at floor height, a ramp for the boxes; "close-gate.png" (30 x 86) at (732.4,221): the
  gate upright at the bed's rear end; "handle.png" (24 x 30, shown at 1.3) at (744.2,265).
- "market scene/bg.png" (960 x 640): shops with awnings and fruit stalls behind a pavement; the
  road's surface is at y 52, where the tyres touch it (truck at y 280, tyre centres at 103).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from _svgkit import OUTLINE, HL, doc, path, rect, circle, ellipse, polygon, group, f, mix, main  # noqa: E402
from distribution_store import BOX_H, BOX_W, box_drawing  # noqa: E402

# The box the truck already carries, drawn where the market puts its first cargo box, so the box
# the forklift brings makes the two that the market shows (there the cargo box covers this one).
CARGO_1 = (350.42236, 235)

BODY = "#2f8fd8"
BODY_DARK = "#1f6fb0"
RED = "#e0483a"
RED_DARK = "#b8352b"
GLASS = "#cdefff"
STEEL = "#9fb3c4"
TYRE = "#33353b"


def truck():
    w, h = 780, 420
    b = ""
    # chassis beam and bumper
    b += rect(14, 58, 730, 54, r=14, fill="#4a4f57", width=5)
    b += rect(0, 64, 40, 34, r=10, fill="#c9d3dc", width=4)
    # wheel arches: dark cut-outs the tyres sit in
    for x in (164.5, 570.1):
        b += path("M%s,60 A58,58 0 0 1 %s,60 Z" % (f(x - 58), f(x + 58)), "#1d1f24", width=5)
    # the bed's floor
    b += rect(262, 128, 458, 57, r=6, fill="#8a5a2b", width=5)
    b += rect(270, 170, 440, 8, r=3, fill="#b07a45", stroke=None)
    # the rear post the tail gate hangs from, its latch handle (a child) at its top
    b += rect(724, 180, 22, 86, r=5, fill=RED_DARK, width=4)
    b += rect(729, 190, 4, 60, r=2, extra=HL, stroke=None)
    b += group(box_drawing(), "translate(%.5f,%.5f)" % (CARGO_1[0] - BOX_W / 2, CARGO_1[1] - BOX_H / 2))
    # the cab
    cab = "M28,96 L28,300 Q28,396 120,400 L236,400 Q270,400 270,366 L270,96 Z"
    b += path(cab, BODY, width=6)
    b += path("M52,250 L52,316 Q56,370 118,372 L228,372 Q244,372 244,356 L244,250 Z", GLASS, width=5)
    b += path("M150,252 L150,372", width=5)
    b += path("M66,262 Q70,330 112,352", stroke="#ffffff", width=8, extra='stroke-opacity="0.7"')
    b += rect(150, 206, 40, 12, r=6, fill="#f5c542", width=3.5)                          # door handle
    b += path("M142,110 L142,244", stroke=BODY_DARK, width=4)                              # door seam
    b += circle(44, 140, 16, "#fff3a8", width=4)                                           # headlight
    b += rect(40, 340, 14, 40, r=7, extra=HL, stroke=None)
    # a milk drop on the cab door
    b += path("M206,200 Q186,168 192,150 Q206,126 220,150 Q226,168 206,200 Z", "#ffffff", width=4)
    return doc(w, h, b, "delivery truck facing left: cab, chassis and the load bed's floor")


def bed_wall():
    w, h = 440, 60
    b = rect(3, 3, w - 6, h - 6, r=8, fill=RED, width=5)
    for x in range(60, w - 20, 64):
        b += path("M%d,8 V%d" % (x, h - 8), stroke=RED_DARK, width=4)
    b += rect(12, h - 18, w - 24, 6, r=3, extra=HL, stroke=None)
    return doc(w, h, b, "the load bed's side wall; boxes show above it")


def tyre():
    s = 100
    c = s / 2
    b = circle(c, c, 46, TYRE, width=5)
    b += circle(c, c, 24, "#c9d3dc", width=4)
    for i in range(5):
        a = 2 * math.pi * i / 5
        b += circle(c + 13 * math.cos(a), c + 13 * math.sin(a), 3.5, "#5b6773", stroke=None)
    b += circle(c, c, 6, "#5b6773", width=3)
    b += circle(c, c, 40, "none", stroke="#ffffff", width=3, extra='stroke-opacity="0.25"')
    return doc(s, s, b, "a truck tyre; the bolts show it turn")


def open_gate():
    w, h = 176, 24
    b = rect(3, 3, w - 6, h - 6, r=6, fill=RED, width=4)
    for x in range(40, w - 10, 40):
        b += path("M%d,6 V%d" % (x, h - 6), stroke=RED_DARK, width=3)
    b += rect(10, 14, w - 30, 4, r=2, extra=HL, stroke=None)
    return doc(w, h, b, "tail gate folded down flat")


def closed_gate():
    w, h = 30, 86
    b = rect(3, 3, w - 6, h - 6, r=6, fill=RED, width=4)
    b += path("M15,12 V74", stroke=RED_DARK, width=3)
    b += rect(7, 20, 4, 50, r=2, extra=HL, stroke=None)
    return doc(w, h, b, "tail gate shut, seen edge-on from the side")


def gate_handle():
    w, h = 24, 30
    b = rect(9, 3, 6, 20, r=3, fill="#8c99a6", width=3)
    b += rect(2, 18, 20, 9, r=4, fill="#f5c542", width=3)
    return doc(w, h, b, "latch handle on the open gate")


def stall(x, y, w, colour, goods):
    """A market stall: striped awning over a counter of goods; (x, y) is its lower-left corner."""
    b = rect(x + 8, y, 10, 170, fill="#a86a34", width=3.5) + rect(x + w - 18, y, 10, 170, fill="#a86a34", width=3.5)
    b += rect(x, y, w, 70, r=8, fill="#c98a4e", width=4)
    stripes = ""
    n = 5
    for i in range(n):
        c = colour if i % 2 == 0 else "#fffaf0"
        x0 = x - 10 + i * (w + 20) / n
        stripes += path("M%s,%s H%s V%s Q%s,%s %s,%s Z" % (
            f(x0), f(y + 200), f(x0 + (w + 20) / n), f(y + 160), f(x0 + (w + 20) / n / 2), f(y + 146),
            f(x0), f(y + 160)), c, width=3.5)
    b += stripes
    b += path("M%s,%s H%s" % (f(x - 10), f(y + 200), f(x + w + 10)), width=5)
    for i, g in enumerate(goods):
        gx = x + 24 + i * (w - 48) / max(1, len(goods) - 1)
        b += circle(gx, y + 80, 13, g, width=3)
        b += circle(gx + 14, y + 78, 11, g, width=3)
    return b


def market():
    w, h = 960, 640
    b = rect(0, 0, w, h, fill="#9bd7f5", stroke=None)
    b += ellipse(150, 560, 70, 28, "#ffffff", stroke=None) + ellipse(200, 576, 50, 24, "#ffffff", stroke=None)
    b += ellipse(720, 590, 80, 26, "#ffffff", stroke=None) + ellipse(660, 600, 46, 20, "#ffffff", stroke=None)
    b += circle(880, 570, 40, "#ffd23f", width=4)
    # houses and shops behind the stalls
    fronts = [(0, 230, 250, "#f3b5a0"), (230, 220, 300, "#f7dc8a"), (450, 250, 260, "#b9e3a6"),
              (700, 260, 260, "#f3c0d6")]
    for x, fw, fh, c in fronts:
        b += rect(x, 120, fw, fh + 120, fill=c, width=5)
        b += path("M%s,%s L%s,%s L%s,%s Z" % (f(x - 10), f(fh + 240), f(x + fw / 2), f(fh + 310),
                                             f(x + fw + 10), f(fh + 240)), "#c9573a", width=5)
        for wx in range(int(x) + 30, int(x + fw) - 50, 80):
            b += rect(wx, fh + 150, 46, 56, r=6, fill="#cdefff", width=4)
            b += path("M%d,%d V%d M%d,%d H%d" % (wx + 23, fh + 150, fh + 206, wx, fh + 178, wx + 46), width=3)
    b += rect(330, 380, 200, 44, r=10, fill="#fffaf0", width=4)
    b += path("M360,390 L360,414 L376,398 L392,414 L392,390 M410,390 V414 M426,414 V390 H450 "
              "M470,390 V414 M470,402 L494,414 M470,402 L494,390", stroke=RED, width=5)
    b += stall(40, 150, 200, "#e0483a", ["#e0483a", "#f5a623", "#e0483a", "#7ac943"])
    b += stall(720, 150, 200, "#2f8fd8", ["#f5c542", "#7ac943", "#f5a623", "#f5c542"])
    # pavement and road
    b += rect(0, 120, w, 34, fill="#d8d0c4", width=4)
    b += rect(0, 0, w, 122, fill="#6b6f78", stroke=None)
    b += path("M0,122 H%d" % w, width=5)
    for x in range(20, w, 140):
        b += rect(x, 20, 70, 10, r=5, fill="#f5f0e0", stroke=None)
    b += rect(0, 48, w, 4, fill="#5a5e66", stroke=None)
    return doc(w, h, b, "the market street; the road's surface is at y 52")


def pictures():
    pics = {}
    t = "store scene/box loading/"
    pics[t + "truck.png"] = truck()
    pics[t + "trolley.png"] = bed_wall()
    pics[t + "tyre.png"] = tyre()
    pics[t + "open-gate.png"] = open_gate()
    pics[t + "close-gate.png"] = closed_gate()
    pics[t + "handle.png"] = gate_handle()
    pics["market scene/bg.png"] = market()
    return pics


if __name__ == "__main__":
    main(pictures())
