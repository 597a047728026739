"""Writes the tractor with its trolley, its wheels, gates and handle, the milk drum that rides on
it, and the forklift ("loading scene/trolley/...", "loading scene/milk-drum.png",
"loading scene/lifter/...").

Usage: python3 milking_vehicles.py SVGDIR

Everything is drawn in the picture's own y-up space, the space the scenes place children in:

Trolley ("trolley/1.png", 760 x 194): the trailer on the left (x 10..500), the red tractor on the
right (cab 540..650, bonnet to 756, exhaust pipe topped at (692, 158) where the smoke comes out).
Its wheels are children: the big back tyre at (586, 12), the front tyre at (697, -2), the trailer's
at (147, 8) and (313, 8); at the radii below their bottoms all meet the ground near y -44 (and near
-34 where the tractor's tyres are drawn at 0.8). The trailer's floor is at y 34..56; the drums ride
behind it (z below the picture) at y 82, so they show over the low slatted sides (top rail 78..90) and
between the posts. The closed gate ("close-gate.png", 34 x 96) stands at (8, 100),
its latch handle ("handle.png", 52 x 52) at (3, 142) on top of it. The open gate
("open-gate.png", 140 x 140) is the same board let down flat from the floor's left end, its top
at y 23..30 of the picture: at (84.5, 274) in the drum loading yard it spans x 14..155,
y 204..344, so a drum (80 x 100) carried by the finger reaches it well inside the canvas, and the
drum that waits at the gate stands on the board; in the unloading yard the two drums put out of
the gate stand on it too.

Milk drum ("milk-drum.png", 80 x 100): the churn of "milk scene/2.png" at two thirds of its size,
the size that one shows on the trolley at scale 0.6.

Forklift ("lifter/lifter.png", 320 x 270), facing left: the mast at its left edge (x 0..24), the
yellow body and counterweight, a roof over the seat. The platform ("lift-plat.png", 180 x 133) is
its child at (-86, 138) and rises to (-86, 228), in truck loading to (-86, 278): its right edge
reaches x 4 of the forklift, over the mast's rail, so the carriage at that edge rides on the mast;
forks along its bottom (top at y 26.5), a low backrest (up to y 56) so that at its highest the
carriage still ends below the mast's top (y 268); drums at 0.69 stand on the forks at (103, 63) and
(39, 62), the warehouse's box at 0.8 at (83, 66). Wheels:
"front-wheel.png" 56 x 56 at (52, 24), "back-wheel.png" 46 x 46 at (252, 23).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from _svgkit import (HL, OUTLINE, circle, doc, ellipse, f, mix, path, polygon, rect,  # noqa: E402
                       main)

TRACTOR_RED = "#e8452c"
TRACTOR_DARK = "#b5301e"
TRAILER_BLUE = "#3d8fe0"
TRAILER_DARK = "#2a68ad"
WOOD = "#f2b25c"
WOOD_DARK = "#c98534"
STEEL = "#d3dce6"
STEEL_DARK = "#9fb0c0"
STEEL_LIGHT = "#eef3f8"
GLASS = "#bfe8ff"
TYRE = "#3a3438"
HUB = "#ffd23f"
LIFT_YELLOW = "#ffb81c"
LIFT_DARK = "#d98e0b"


def driver(x, y, cap, facing):
    """A smiling driver's head in a cap, looking the way the vehicle drives (1 right, -1 left)."""
    k = facing
    out = [ellipse(x, y, 15, 16, "#ffd2a8", width=3.5)]
    out.append(path("M%s,%s C%s,%s %s,%s %s,%s Z" % (f(x - 16), f(y + 6), f(x - 14), f(y + 24), f(x + 14), f(y + 24),
                                                     f(x + 16), f(y + 6)), cap, width=3.5))
    out.append(path("M%s,%s L%s,%s" % (f(x + k * 18), f(y + 6), f(x + k * 28), f(y + 4)), stroke=OUTLINE, width=5))
    out.append(path("M%s,%s L%s,%s" % (f(x + k * 18), f(y + 6), f(x + k * 27), f(y + 4)), stroke=cap, width=2.5))
    out.append(circle(x + k * 6, y + 1, 2.2, OUTLINE, stroke=None))
    out.append(path("M%s,%s Q%s,%s %s,%s" % (f(x + k * 10), f(y - 6), f(x + k * 5), f(y - 11), f(x), f(y - 7)),
                    width=2.5))
    return "".join(out)


def tyre(r, hub_r, spokes, note):
    """A round tyre with tread blocks, a yellow hub and bolts; the bolts and spokes show it turn."""
    size = int(2 * r + 8)
    c = size / 2
    p = [circle(c, c, r, TYRE, width=4.5)]
    for i in range(16):
        a = 2 * math.pi * i / 16
        x, y = c + (r - 1) * math.cos(a), c + (r - 1) * math.sin(a)
        p.append(circle(x, y, r * 0.09, mix(TYRE, "#000000", 0.3), stroke=None))
    p.append(circle(c, c, r * 0.78, "none", "#5a5258", 3))
    p.append(circle(c, c, hub_r, HUB, width=4))
    for i in range(spokes):
        a = 2 * math.pi * i / spokes + 0.3
        p.append(path("M%s,%s L%s,%s" % (f(c + hub_r * 0.3 * math.cos(a)), f(c + hub_r * 0.3 * math.sin(a)),
                                          f(c + hub_r * 0.92 * math.cos(a)), f(c + hub_r * 0.92 * math.sin(a))),
                      stroke="#c9961a", width=3))
    p.append(circle(c, c, hub_r * 0.3, "#ffef9a", width=3))
    # one red bolt, so a turn is easy to follow
    a = math.pi / 2
    p.append(circle(c + hub_r * 0.62 * math.cos(a), c + hub_r * 0.62 * math.sin(a), hub_r * 0.13, TRACTOR_RED,
                    width=2))
    p.append(ellipse(c - r * 0.35, c + r * 0.45, r * 0.28, r * 0.12, stroke=None, extra=HL))
    return doc(size, size, "\n".join(p), note)


def trolley():
    p = []
    # --- trailer ---
    # drawbar to the tractor's hitch
    p.append(rect(480, 38, 70, 12, 4, "#6b6f78", width=4))
    # chassis beam, deep enough that nothing behind shows under the floor
    p.append(rect(10, 26, 492, 22, 6, "#5d6470", width=4.5))
    # mudguards over the trailer wheels (the wheels are drawn in front)
    for x in (147, 313):
        p.append(path("M%s,40 A52,52 0 0 1 %s,40 Z" % (f(x - 52), f(x + 52)), TRAILER_DARK, width=4.5))
    # floor board
    p.append(rect(14, 34, 486, 22, 5, TRAILER_BLUE, width=4.5))
    # low slatted sides: posts and a top rail, so the drums behind show from the rail up and
    # between the posts
    for x in (16, 128, 240, 352, 478):
        p.append(rect(x, 50, 18, 42, 5, TRAILER_BLUE, width=4))
    p.append(rect(14, 78, 486, 12, 5, TRAILER_BLUE, width=4.5))
    p.append(rect(30, 82, 440, 4, 2, "#ffffff", stroke=None, extra='fill-opacity="0.35"'))
    # a white milk drop on the side, so it reads "milk"
    p.append(path("M258,76 C252,69 249,66 249,62 C249,57 253,55 258,55 C263,55 267,57 267,62 "
                  "C267,66 264,69 258,76 Z", "#ffffff", width=3))
    # --- tractor ---
    # chassis
    p.append(rect(528, 30, 222, 28, 8, "#5d6470", width=4.5))
    # rear mudguard over the big wheel, arch over the front one
    p.append(path("M516,40 A70,70 0 0 1 656,40 L646,40 A60,60 0 0 0 526,40 Z", TRACTOR_DARK, width=4.5))
    # bonnet with a rounded nose and a grille
    p.append(path("M636,52 L636,122 C636,128 640,130 646,130 L730,130 C748,130 756,118 756,100 "
                  "L756,62 C756,56 752,52 746,52 Z", TRACTOR_RED, width=5))
    for y in (72, 86, 100, 114):
        p.append(path("M738,%d L752,%d" % (y, y), stroke=TRACTOR_DARK, width=4))
    p.append(circle(748, 124, 7, "#fff4a8", width=3))  # headlight
    # exhaust pipe with a cap; puffs come out at (692, 158)
    p.append(rect(686, 128, 12, 26, 3, "#6b6f78", width=3.5))
    p.append(rect(682, 150, 20, 8, 3, "#4a4f58", width=3.5))
    # cab: frame, big window, roof
    p.append(path("M544,56 L544,176 L652,176 L652,56 Z", TRACTOR_RED, width=5))
    p.append(rect(556, 104, 84, 64, 8, GLASS, width=4))
    p.append(path("M564,160 L588,112", stroke="#ffffff", width=5, extra='stroke-opacity="0.7"'))
    p.append(rect(536, 176, 124, 14, 6, TRACTOR_DARK, width=5))
    # the driver, looking ahead, and his steering wheel, seen through the window
    p.append(driver(604, 136, "#3b7dd8", 1))
    p.append(path("M592,104 L592,118 C592,124 616,124 616,118 L616,104 Z", "#e84a3c", width=3.5))
    p.append(ellipse(630, 122, 12, 4, "#6b6f78", width=3))
    # one soft highlight on the bonnet
    p.append(ellipse(690, 120, 40, 5, stroke=None, extra=HL))
    return doc(760, 194, "\n".join(p), "tractor with its milk trolley; wheels, gates, drums are children")


def close_gate():
    p = [rect(3, 3, 28, 90, 6, TRAILER_BLUE, width=4.5)]
    for y in (28, 56):
        p.append(path("M6,%d L28,%d" % (y, y), stroke=TRAILER_DARK, width=4))
    p.append(rect(9, 60, 6, 26, 3, "#ffffff", stroke=None, extra='fill-opacity="0.35"'))
    p.append(circle(17, 12, 5, STEEL_DARK, width=3))  # hinge
    return doc(34, 96, "\n".join(p), "trolley gate, closed: the trailer's left end board")


def open_gate():
    p = []
    # the gate board let down flat from the floor's end, a shelf the drums stand on (in the
    # unloading yard their feet are at y 24..28 here, at the drum loading gate at 26); it hangs on
    # a knee bracket at the hinge, so nothing crosses the drums standing on it
    p.append(path(polygon([(136, 8), (136, 18), (104, 18)]), STEEL_DARK, width=3.5))
    board = [(2, 16), (2, 24), (138, 30), (138, 18)]
    p.append(path(polygon(board), TRAILER_BLUE, width=4.5))
    for x in (46, 92):
        bottom, top = 16 + 2 * (x - 2) / 136, 24 + 6 * (x - 2) / 136
        p.append(path("M%s,%s L%s,%s" % (f(x), f(bottom + 2), f(x), f(top - 2)), stroke=TRAILER_DARK, width=3.5))
    p.append(path("M12,22 L126,27", stroke="#ffffff", width=2.5, extra='stroke-opacity="0.4"'))
    p.append(circle(133, 22, 5, STEEL_DARK, width=3))  # hinge
    return doc(140, 140, "\n".join(p), "trolley gate let down flat: the drums stand on it; the drop target")


def handle():
    # a big yellow latch knob on a short stem: easy to find and to tap
    p = [rect(21, 2, 10, 22, 3, "#6b6f78", width=3.5)]
    p.append(circle(26, 30, 20, HUB, width=4.5))
    p.append(circle(26, 30, 9, "#ffef9a", width=3))
    p.append(ellipse(19, 38, 7, 4, stroke=None, extra=HL))
    return doc(52, 52, "\n".join(p), "gate latch handle")


def drum(w=80, h=100):
    k = w / 120.0
    inner = []
    inner.append(path("M24,116 C6,118 6,136 22,138", width=6) + path("M96,116 C114,118 114,136 98,138", width=6))
    inner.append(path("M10,16 C10,6 16,3 26,3 L94,3 C104,3 110,6 110,16 L110,92 C110,104 92,110 84,116 "
                      "L84,124 L36,124 L36,116 C28,110 10,104 10,92 Z", STEEL, width=5))
    inner.append(rect(10, 22, 100, 12, 4, STEEL_DARK, width=4) + rect(10, 72, 100, 12, 4, STEEL_DARK, width=4))
    inner.append(rect(14, 40, 92, 26, 4, "#4aa3e8", width=3.5))
    inner.append(path("M60,62 C54,54 51,50 51,47 C51,42 55,40 60,40 C65,40 69,42 69,47 C69,50 66,54 60,62 Z",
                      "#ffffff", width=2.5))
    inner.append(path("M30,124 L90,124 C96,124 98,128 96,132 C92,138 80,140 60,140 C40,140 28,138 24,132 "
                      "C22,128 24,124 30,124 Z", STEEL_LIGHT, width=4.5))
    inner.append(rect(52, 139, 16, 8, 3, STEEL_DARK, width=4))
    inner.append(ellipse(28, 60, 6, 30, stroke=None, extra=HL))
    return doc(w, h, '<g transform="scale(%.4f)">%s</g>' % (k, "\n".join(inner)), "milk drum")


def lifter():
    p = []
    # mast: two rails and cross bars at the left edge, where the platform rides
    p.append(rect(2, 6, 22, 262, 5, "#6b6f78", width=4.5))
    for y in (40, 120, 200):
        p.append(path("M6,%d L20,%d" % (y, y), stroke="#4a4f58", width=4))
    p.append(rect(8, 30, 4, 220, 2, "#ffffff", stroke=None, extra='fill-opacity="0.3"'))
    # overhead guard: two posts and a roof
    p.append(path("M70,96 L80,244 M226,110 L226,244", stroke="#4a4f58", width=8))
    p.append(path("M70,96 L80,244 M226,110 L226,244", stroke="#6b6f78", width=4))
    p.append(rect(60, 238, 182, 16, 6, LIFT_DARK, width=4.5))
    # seat and steering wheel
    p.append(path("M168,110 L168,160 C168,166 172,168 178,168 L190,168", stroke=OUTLINE, width=10))
    p.append(path("M168,110 L168,160 C168,166 172,168 178,168 L190,168", stroke="#3b7dd8", width=6))
    p.append(driver(184, 190, "#e84a3c", -1))
    p.append(path("M170,168 L170,140 C170,134 198,134 198,140 L198,170 C192,176 176,176 170,168 Z", "#3b7dd8",
                  width=3.5))
    p.append(path("M120,104 L110,140", stroke="#4a4f58", width=5))
    p.append(ellipse(108, 144, 16, 5, "#6b6f78", width=3.5))
    # body with a rounded counterweight at the back (right)
    p.append(path("M26,20 L26,96 C26,104 30,108 38,108 L236,108 C250,108 256,118 262,130 L300,130 "
                  "C312,130 318,122 318,110 L318,30 C318,22 312,18 304,18 L30,18 C27,18 26,19 26,20 Z",
                  LIFT_YELLOW, width=5))
    p.append(rect(36, 50, 160, 10, 4, "#2f2f36", stroke=None))  # black-and-yellow stripe band
    for x in range(44, 196, 24):
        p.append(path("M%d,50 L%d,60 L%d,60 L%d,50 Z" % (x, x + 8, x + 16, x + 8), LIFT_YELLOW, stroke=None))
    p.append(circle(292, 118, 8, "#ff6a3d", width=3))  # warning lamp
    p.append(ellipse(120, 98, 60, 5, stroke=None, extra=HL))
    return doc(320, 270, "\n".join(p), "forklift facing left; platform and wheels are children")


def lift_plat():
    p = []
    # the carriage at the right edge, over the mast's rail: a plate with two rollers on the rail
    # and a low backrest; the loads stand on the forks in front of it, clear of it
    p.append(rect(158, 8, 20, 44, 4, "#6b6f78", width=4.5))
    for y in (22, 44):
        p.append(circle(171, y, 4, "#4a4f58", width=2.5))
    p.append(rect(150, 24, 14, 30, 3, "#8a909a", width=4))
    # the forks, along the bottom; the drums (feet at y 28) and boxes stand on their top, y 26.5
    p.append(path("M4,12 C4,8 6,6 10,6 L164,6 L164,24.25 L12,24.25 C6,24.25 4,20 4,16 Z", "#8a909a", width=4.5))
    p.append(path("M14,18 L140,18", stroke="#ffffff", width=3, extra='stroke-opacity="0.4"'))
    return doc(180, 133, "\n".join(p), "forklift platform: forks and the carriage that rides on the mast")


PICTURES = {
    "loading scene/trolley/1.png": trolley,
    "loading scene/trolley/tractor-back-tyre.png": lambda: tyre(52, 30, 6, "tractor back tyre"),
    "loading scene/trolley/tractor-front-tyre.png": lambda: tyre(38, 20, 5, "tractor front tyre"),
    "loading scene/trolley/close-gate.png": close_gate,
    "loading scene/trolley/open-gate.png": open_gate,
    "loading scene/trolley/handle.png": handle,
    "loading scene/milk-drum.png": drum,
    "loading scene/lifter/lifter.png": lifter,
    "loading scene/lifter/lift-plat.png": lift_plat,
    "loading scene/lifter/front-wheel.png": lambda: tyre(24, 13, 5, "forklift front wheel"),
    "loading scene/lifter/back-wheel.png": lambda: tyre(19, 10, 5, "forklift back wheel"),
}


if __name__ == "__main__":
    main(PICTURES)
