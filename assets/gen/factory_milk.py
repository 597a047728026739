"""Writes the milk packs' pictures: the milk hall with its three filling heads, the pouring milk in
two frames, the open and the sealed pack, and the box with a pack standing in it.

Usage: python3 factory_milk.py SVGDIR

  milk filling scene/bg.png      (960 x 640) the hall: a milk tank and three filling heads whose
                                 nozzles end at y 240 over x 194, 463 and 723, where the levers
                                 (at y 276) sit on them;
  milk filling scene/milk ani/1.png, 2.png (44 x 148) centred 74 below a nozzle: the milk from the
                                 nozzle down into the pack, which is drawn in front of it and hides
                                 its lower end; the two frames wave the other way;
  milk filling scene/milk-pack1.png (80 x 116) the pack with its top open; it stands 14 px above
                                 the picture's bottom, so at y 140 (filling) and 148 (boxing) it
                                 stands on the belt's top (96 and 104; the belt's top edge is at
                                 102); its opening is at about 190 in the milk hall;
  milk filling scene/milk-level.png (54 x 12) the milk in that opening: a child of the pack at
                                 (40, 98.5), scaled from 0 to 1 while the milk pours;
  milk filling scene/milk-pack2.png (80 x 116) the same pack folded shut with a cap (the same size:
                                 the swap keeps the sprite's texture rectangle);
  milk packing/box.png           (210 x 220) at (802.2, 148): an open carton box behind the belt;
                                 its front rim rises from y 141.5 at x 702 to 163 at x 902;
  milk packing/milk-in-box.png   (48 x 96) a pack's top looking out of the box: its lower 48 px are
                                 the box's front up to the rim, so at the three slots (781.3, 150),
                                 (826.9, 154) and (874.2, 160) the rims meet the box's own.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from _svgkit import OUTLINE, HL, doc, path, rect, circle, ellipse, polygon, group, f, main  # noqa: E402

HALL = "milk filling scene/"
BOX = "milk packing/"

MILK = "#ffffff"
MILK_SHADE = "#e3f1fb"
PACK_BLUE = "#3aa0e8"
PACK_BAND = "#8fd3ff"
CARD = "#e8b57a"
CARD_DARK = "#c98a4e"
CARD_INSIDE = "#a8703c"
STEEL = "#8fa3b8"
STEEL_DARK = "#5d7086"
STEEL_LIGHT = "#c8d4e0"

STATIONS = [(194.36609, 196.05637), (463.09845, 461.40848), (723.3802, 726.76056)]  # nozzle x, lever x
NOZZLE_Y = 240


def cut(cx, cy, w, h, body, note):
    """A w x h picture centred on canvas point (cx, cy) from a body drawn in canvas space."""
    return doc(w, h, group(body, "translate(%s,%s)" % (f(w / 2 - cx), f(h / 2 - cy))), note)


# --- the hall ----------------------------------------------------------------------------------------

def hall():
    w, h = 960, 640
    b = rect(0, 0, w, h, fill="#fff4dc", stroke=None)
    for x in range(0, w + 1, 60):
        b += path("M%d,110 L%d,640" % (x, x), stroke="#f3e2bd", width=3)
    for y in range(170, 640, 60):
        b += path("M0,%d L960,%d" % (y, y), stroke="#f3e2bd", width=3)
    b += rect(0, 0, w, 110, fill="#b7c7d3", stroke=None)
    b += rect(-5, 104, w + 10, 14, fill="#90a4b4", width=4)
    # The milk tank across the top, white with a cow's spots, and its level window.
    b += rect(120, 440, 720, 150, r=60, fill="#fbfdff", width=5)
    for x, y, rx, ry in ((220, 520, 42, 30), (330, 468, 26, 16), (640, 540, 34, 24), (760, 480, 30, 22),
                         (575, 470, 16, 11)):
        b += ellipse(x, y, rx, ry, "#2f2f36", stroke=None)
    b += rect(150, 560, 660, 9, r=4.5, fill="#ffffff", stroke=None, extra='fill-opacity="0.6"')
    b += rect(430, 470, 100, 80, r=16, fill="#ffffff", width=4)
    b += rect(440, 480, 80, 40, r=8, fill=MILK_SHADE, stroke=None)
    b += path("M440,520 Q460,528 480,520 Q500,512 520,520", stroke=PACK_BAND, width=3)
    b += circle(470, 494, 8, PACK_BLUE, width=3)   # a milk drop sign
    b += path("M470,514 L463,497 L477,497 Z", PACK_BLUE, width=3)
    for x in (150, 810):
        b += rect(x - 12, 590, 24, 50, fill=STEEL, width=4)
    # A pipe from the tank to each filling head.
    for nx, lx in STATIONS:
        b += rect(lx - 10, 300, 20, 142, fill=STEEL, width=4)
        b += rect(lx - 6, 310, 5, 120, fill="#ffffff", stroke=None, extra='fill-opacity="0.4"')
        b += rect(lx - 16, 410, 32, 12, r=4, fill=STEEL_DARK, width=3.5)
        # The head: a round-cornered block with a nozzle under it.
        b += rect(lx - 36, 252, 72, 52, r=16, fill="#4cb8ff", width=5)
        b += rect(lx - 28, 290, 40, 6, r=3, fill="#ffffff", stroke=None, extra='fill-opacity="0.45"')
        b += path("M%s,252 L%s,%s L%s,%s L%s,252 Z" % (f(nx - 14), f(nx - 8), f(NOZZLE_Y), f(nx + 8), f(NOZZLE_Y),
                                                      f(nx + 14)), STEEL_DARK, width=4)
    return doc(w, h, b, "milk hall: nozzles end at y 240 over x 194, 463, 723")


def stream(frame):
    """The milk falling from a nozzle: a full, bright white rope that swells and waves, shaded
    blue down one side, with drops splashing up where it runs into the pack."""
    w, h = 44, 148
    s = 1 if frame == 1 else -1
    top, bottom = h, 50
    # Edges as (y, x) from the nozzle down: it leaves the nozzle 24 wide and swells a little.
    left = [(top, 10), (126, 8 + 2 * s), (100, 6 - 2 * s), (74, 7 + 2 * s), (bottom, 6)]
    right = [(top, 34), (126, 36 + 2 * s), (100, 38 - 2 * s), (74, 37 + 2 * s), (bottom, 38)]
    d = "M%s,%s" % (f(left[0][1]), f(left[0][0]))
    for (y0, x0), (y1, x1) in zip(left, left[1:]):
        d += " Q%s,%s %s,%s" % (f(x0 - s), f((y0 + y1) / 2), f(x1), f(y1))
    d += " L%s,%s" % (f(right[-1][1]), f(right[-1][0]))
    for (y0, x0), (y1, x1) in zip(right[::-1], right[::-1][1:]):
        d += " Q%s,%s %s,%s" % (f(x0 + s), f((y0 + y1) / 2), f(x1), f(y1))
    d += " Z"
    b = path(d, MILK, width=3.5)
    # the shaded side and the glossy streak
    b += path("M30,%s Q%s,110 %s,80 L%s,%s" % (f(top - 3), f(33 + 2 * s), f(33 - 2 * s), f(33 + s), f(bottom + 2)),
              stroke=MILK_SHADE, width=6)
    # drops splashing up out of the pack's mouth, which is at about y 106 here
    for x, y, r in (((4, 110, 3.5), (40, 115, 3), (7, 121, 2.5)) if frame == 1 else
                    ((40, 111, 3.5), (4, 116, 3), (37, 122, 2.5))):
        b += circle(x, y, r, MILK, width=2.5)
    return doc(w, h, b, "milk stream frame %d" % frame)


# --- the packs ----------------------------------------------------------------------------------------

PACK_W, PACK_H = 80, 116


def pack_body(x0, y0, w, h):
    """The carton's front from (x0, y0), w x h: white with a blue band and a milk drop."""
    b = rect(x0, y0, w, h, r=5, fill=MILK, width=4.5)
    b += rect(x0 + w * 0.72, y0 + 2, w * 0.26, h - 4, r=3, fill=MILK_SHADE, stroke=None)
    b += rect(x0, y0 + h * 0.22, w, h * 0.3, fill=PACK_BAND, width=3.5)
    cx, cy = x0 + w / 2, y0 + h * 0.37
    b += path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (f(cx), f(cy + 11), f(cx + 9), f(cy - 2), f(cx), f(cy - 7),
                                                     f(cx - 9), f(cy - 2), f(cx), f(cy + 11)), MILK, width=3)
    b += rect(x0, y0, w, h, r=5, fill="none", width=4.5)
    b += rect(x0 + 6, y0 + h * 0.58, 6, h * 0.34, r=3, extra=HL, stroke=None)
    return b


def pack_open():
    b = pack_body(8, 14, 64, 80)
    # The open top: the white back flaps stand higher than the front, the empty inside shows in
    # the carton's own shade; the milk hall fills it with "milk-level.png".
    b += path(polygon([(8, 94), (13, 108), (67, 108), (72, 94)]), MILK_SHADE, width=4)
    b += path(polygon([(15, 94), (19, 103), (61, 103), (65, 94)]), "#b4cbdc", width=3)
    b += path("M19,96 L61,96", stroke="#9ab6cb", width=3)
    return doc(PACK_W, PACK_H, b, "milk pack, top open")


def milk_level():
    """The milk in an open pack's top, the inside of milk-pack1.png, centred at (40, 98.5) on it."""
    b = path(polygon([(2, 1.5), (6, 10.5), (48, 10.5), (52, 1.5)]), MILK, width=3)
    b += path("M12,7 Q20,9 28,7", stroke=MILK_SHADE, width=2.5)
    return doc(54, 12, b, "milk filling an open pack's top")


def gable(x0, y0, w, rise):
    """A folded-shut carton top on a body whose top edge is at y0, with its fin and a cap."""
    b = path(polygon([(x0, y0), (x0 + w * 0.18, y0 + rise), (x0 + w * 0.82, y0 + rise), (x0 + w, y0)]),
             MILK_SHADE, width=4)
    b += rect(x0 + w * 0.14, y0 + rise - 1, w * 0.72, 5, r=2, fill=MILK, width=3)
    b += rect(x0 + w * 0.56, y0 + rise * 0.2, w * 0.2, rise * 0.55, r=2, fill=PACK_BLUE, width=3)
    return b


def pack_sealed():
    b = pack_body(8, 14, 64, 80)
    b += gable(8, 94, 64, 16)
    return doc(PACK_W, PACK_H, b, "milk pack, sealed with a cap")


# --- the box --------------------------------------------------------------------------------------------

BX, BY = 802.16895, 147.99998
SLOPE = (180 - 170) / (874.2253 - 781.2675)


def rim(x):
    """Canvas y of the box's front rim at canvas x."""
    return 150 + (x - 781.2675) * SLOPE


def box():
    left, right = 712, 898
    b = ""
    # The flaps, opened out, and the back wall seen over the front.
    b += path(polygon([(left + 6, rim(left) + 34), (left - 8, rim(left) + 60), (left + 60, rim(left + 60) + 64),
                       (left + 66, rim(left + 60) + 38)]), CARD_DARK, width=4)
    b += path(polygon([(right - 6, rim(right) + 36), (right + 2, rim(right) + 40), (right - 50, rim(right - 50) + 72),
                       (right - 60, rim(right - 60) + 40)]), CARD_DARK, width=4)
    b += path(polygon([(left + 6, rim(left)), (left + 6, rim(left) + 36), (right - 6, rim(right) + 40),
                       (right - 6, rim(right))]), CARD, width=4)
    b += path(polygon([(left + 16, rim(left)), (left + 16, rim(left) + 26), (right - 16, rim(right) + 30),
                       (right - 16, rim(right))]), CARD_INSIDE, width=3)
    # The front, from under the belt up to the rim.
    b += path(polygon([(left, 76), (right, 76), (right, rim(right)), (left, rim(left))]), CARD, width=4.5)
    b += path("M%s,%s L%s,%s" % (f(left + 8), f(rim(left) - 8), f(right - 8), f(rim(right) - 8)),
              stroke="#ffffff", width=4, extra='stroke-opacity="0.4"')
    # A milk drop and "this way up" arrows on its left, where no pack stands.
    b += path("M733,150 Q745,134 733,126 Q721,134 733,150 Z", PACK_BLUE, width=3)
    b += path("M726,110 L726,120 M733,110 L733,120 M740,110 L740,120", width=3)
    return cut(BX, BY, 210, 220, b, "open carton box; front rim rises from 141.5 to 163")


def milk_in_box():
    """A sealed pack's top over a piece of the box's front, for a slot centred at (cx, cy)."""
    w, h = 48, 96
    strip = 48
    lo, hi = strip - 24 * SLOPE, strip + 24 * SLOPE
    b = pack_body(4, 20, 40, 58)
    b += gable(4, 78, 40, 15)
    b += path(polygon([(-2, 0), (50, 0), (50, hi), (-2, lo)]), CARD, stroke=None)
    b += path("M-2,%s L50,%s" % (f(lo), f(hi)), width=4.5)
    b += path("M-2,%s L50,%s" % (f(lo - 8), f(hi - 8)), stroke="#ffffff", width=4, extra='stroke-opacity="0.4"')
    return doc(w, h, b, "a sealed pack standing in the box; its lower 48 px are the box's front")


def pictures():
    pics = {}
    pics[HALL + "bg.png"] = hall()
    pics[HALL + "milk ani/1.png"] = stream(1)
    pics[HALL + "milk ani/2.png"] = stream(2)
    pics[HALL + "milk-pack1.png"] = pack_open()
    pics[HALL + "milk-pack2.png"] = pack_sealed()
    pics[HALL + "milk-level.png"] = milk_level()
    pics[BOX + "box.png"] = box()
    pics[BOX + "milk-in-box.png"] = milk_in_box()
    return pics


if __name__ == "__main__":
    main(pictures())
