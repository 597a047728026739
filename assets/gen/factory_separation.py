"""Writes the cream separator room: its background, the motor with its arm and the separator drum's
two frames.

Usage: python3 factory_separation.py SVGDIR

  motor.png (389 x 220): a gantry arm across the top with its motor housing at the right end. The
      scene hangs a drum at (38.9, 66) of the right motor's own picture, under the arm's left end;
      the left motor is the same picture mirrored, whose arm end is then at 389 - 38.9 = 350.1, where
      its drum hangs at 349.9. Centred at (856.9, 484) and (113.2, 480), the housings run off the
      canvas and the drums hang at about x 701 and 267, y 355 to 525.
  1.png, 2.png (140 x 170): the drum, a bowl that spins on a shaft, with a cream spout on the left and
      a skimmed-milk spout on the right; frame 2 has its stripes turned half a stripe on and its drops
      lower, so flipping between them shows it spinning and dripping.
  bg.png: buckets on a table under each drum's spouts (cream yellow, milk blue), rims at y 360, a
      pedestal under the switch at (471.5, 356), and a wall shelf under each motor housing.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from _svgkit import OUTLINE, HL, doc, path, rect, circle, ellipse, polygon, f, main  # noqa: E402

STEEL = "#b7c6d6"
STEEL_DARK = "#7d90a6"
TEAL = "#2bb3a3"
TEAL_DARK = "#1d8276"
CREAM = "#fff1b8"
MILK = "#fffdf4"

D = "factory scene/separation scene/"
MOTOR_W, MOTOR_H = 389, 220
DRUM_W, DRUM_H = 140, 170


def hl(x, y, rx, ry):
    return ellipse(x, y, rx, ry, "#ffffff", None, 0, 'fill-opacity="0.35"')


def bucket(cx, base, colour, fill):
    b = path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (f(cx - 40), f(base + 70), f(cx - 32), f(base), f(cx + 32), f(base),
                                                 f(cx + 40), f(base + 70)), colour, width=5)
    b += ellipse(cx, base + 70, 40, 9, fill, width=4)
    b += path("M%s,%s Q%s,%s %s,%s" % (f(cx - 38), f(base + 62), f(cx), f(base + 110), f(cx + 38), f(base + 62)),
              stroke=OUTLINE, width=4)
    b += hl(cx - 22, base + 40, 5, 16)
    return b


def background():
    w, h = 960, 640
    b = rect(0, 0, w, h, fill="#e3f1e6", stroke=None)
    for y in range(210, 640, 54):
        b += path("M0,%d H960" % y, stroke="#c9e2cf", width=3)
    b += rect(0, 0, w, 200, fill="#d9cfe8", stroke=None)
    b += path("M0,200 H960", stroke=OUTLINE, width=5)
    for x in range(0, 960, 80):
        b += path("M%d,0 L%d,200" % (x - 30, x + 10), stroke="#c5b9da", width=3)
    # Buckets under each drum: cream under the left spout, milk under the right.
    for cx in (267, 701):
        for x in (cx - 70, cx + 70):
            b += rect(x - 7, 150, 14, 130, r=5, fill=STEEL_DARK, width=4)
        b += rect(cx - 96, 270, 192, 20, r=8, fill="#c98a4b", width=5)
        b += bucket(cx - 40, 290, "#ffd23f", CREAM)
        b += bucket(cx + 40, 290, "#4ca6ff", MILK)
    # The pedestal under the switches.
    b += rect(441, 150, 62, 176, r=8, fill=STEEL_DARK, width=5)
    b += rect(420, 140, 104, 22, r=8, fill=STEEL, width=4)
    b += rect(408, 306, 128, 100, r=18, fill="#f4c542", width=5)
    # The motors stand on wall shelves, each wider than its housing's swing of 20 either way, so a
    # running motor shakes on its shelf: the left housing's feet come down at y 402, the right's at 406.
    for x0, x1, top, wall in ((-10, 110, 402, 0), (850, 970, 406, 960)):
        inner = x1 if wall == 0 else x0
        strut_x = inner - 24 if wall == 0 else inner + 24
        b += path(polygon([(wall, top - 18), (strut_x, top - 18), (wall, top - 110)]), STEEL_DARK, width=5)
        b += rect(x0, top - 18, x1 - x0, 18, r=6, fill=STEEL, width=5)
        b += hl((x0 + x1) / 2, top - 6, 30, 3)
    # Milk comes in from the ceiling: a tank high on the wall between the arms.
    b += rect(380, 470, 184, 120, r=30, fill=STEEL, width=5)
    b += rect(400, 500, 144, 50, r=12, fill="#4aa8e8", width=4)
    b += path("M472,544 C462,528 459,521 463,516 C467,512 477,512 481,516 C485,521 482,528 472,544 Z", MILK, width=3)
    b += hl(400, 570, 20, 8)
    return doc(w, h, b, "separator room")


def motor():
    w, h = MOTOR_W, MOTOR_H
    # The housing at the right end, running off the canvas, on two rubber feet that stand on the
    # room's wall shelf 8 px below it.
    b = "".join(rect(x, 32, 26, 14, r=5, fill="#3d3d46", width=4) for x in (252, 340))
    b += rect(236, 40, 150, 176, r=28, fill=TEAL, width=5)
    for y in range(70, 200, 24):
        b += path("M256,%d H366" % y, stroke=TEAL_DARK, width=5)
    b += circle(270, 60, 8, "#ffd23f", width=3)
    # The arm, and the hanger at its left end from which the drum hangs.
    b += rect(10, 150, 250, 34, r=12, fill="#ff8a3d", width=5)
    for x in range(40, 240, 36):
        b += circle(x, 167, 5, "#ffd9a8", width=2.5)
    b += rect(26, 128, 26, 26, r=6, fill=STEEL_DARK, width=4)
    b += hl(60, 178, 40, 4)
    return doc(w, h, b, "separator motor; the drum hangs under the arm's left end")


def drum(frame):
    w, h = DRUM_W, DRUM_H
    # Shaft to the arm.
    b = rect(60, 140, 20, 30, r=4, fill=STEEL_DARK, width=4)
    # The funnel where the milk goes in.
    b += path("M20,150 L120,150 L90,118 L50,118 Z", STEEL, width=5)
    b += ellipse(70, 150, 50, 8, MILK, width=4)
    # The spinning bowl, its stripes turned by half a stripe in frame 2.
    body = "M24,112 Q24,40 70,36 Q116,40 116,112 Z"
    b += path(body, "#ff6f91", width=5)
    shift = 0 if frame == 1 else 9
    stripes = ""
    for k in range(-2, 6):
        x = 18 + k * 18 + shift
        stripes += path("M%s,110 Q%s,70 %s,40" % (f(x), f(x + 12), f(x + 20)), stroke="#ffffff", width=6,
                        extra='stroke-opacity="0.55"')
    b += '<g clip-path="url(#bowl)">%s</g>' % stripes
    b += path(body, width=5)
    b += rect(20, 106, 100, 14, r=7, fill=STEEL_DARK, width=4)
    b += hl(42, 90, 6, 14)
    # The two spouts: cream on the left, skimmed milk on the right, each with a drop.
    b += path("M40,46 L14,26 L8,32 L34,52 Z", "#ffd23f", width=4)
    b += path("M100,46 L126,26 L132,32 L106,52 Z", "#4ca6ff", width=4)
    drop_y = 14 if frame == 1 else 4
    for x, col in ((10, CREAM), (130, MILK)):
        b += path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
            f(x), f(drop_y + 14), f(x - 6), f(drop_y + 6), f(x - 6), f(drop_y), f(x), f(drop_y),
            f(x + 6), f(drop_y), f(x + 6), f(drop_y + 6), f(x), f(drop_y + 14)), col, width=3)
    return doc(w, h, b, "separator drum, frame %d" % frame, defs='<clipPath id="bowl"><path d="%s"/></clipPath>' % body)


def pictures():
    pictures = {
        D + "bg.png": background,
        D + "motor.png": motor,
        D + "1.png": lambda: drum(1),
        D + "2.png": lambda: drum(2),
    }
    return pictures


if __name__ == "__main__":
    main(pictures())
