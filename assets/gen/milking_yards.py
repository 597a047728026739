"""Writes the places the milk passes through on its way to the factory: the farmyard where the drums
are loaded, its fence and its farmer ("loading scene/bg1.png", "fence.png", "farmer/..."), the
village street ("loading scene/village.png") and the factory yard ("loading scene/bg.png").

Usage: python3 milking_yards.py SVGDIR

All in the picture's own y-up space.

Farmyard (960 x 640): sky, hills, a red barn behind the trailer (its low sides let it show), so the red tractor stands out against the sky, a lattice tower on
the left whose top (173, 482) is where the spinning fan is placed, grass, and a sandy strip along
the bottom where the four drums stand (y 14..130). The fence ("fence.png", 960 x 120, at
(480, 164)) covers y 104..224: the lower half of the trolley's wheels show through its rails. It is
open between x 31 and 271, where the drums are carried up to the gate.

Farmer ("farmer/farmer.png", 140 x 340, at (810, 180)): straw hat, face with his eyes at (47, 290)
and (71, 290), which "closed-eyes.png" (52 x 20) covers when centred on (59, 290); checked shirt,
blue dungarees, boots. His waving arm ("arm.png", 62 x 132) hangs from its top-right corner at his
shoulder (35.5, 250), behind him.

Village (960 x 640, lower-left corner at the canvas origin): houses, a church and trees along a
pavement (y 130..150), and the road below it; the tractor, drawn at 0.6 at y 182, rolls along the
road with its wheels' bottoms near y 103.

Factory yard (960 x 640): the dairy with its big gate and a milk sign, two brick chimneys whose tops
are at (108, 536) and (737, 592) where the smoke plumes rise, and a concrete yard in front.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from _svgkit import (HL, OUTLINE, circle, doc, ellipse, f, mix, path, polygon, rect,  # noqa: E402
                       main, smooth_closed)

W, H = 960, 640
SKY_DEFS = ('<linearGradient id="sky" x1="0" y1="1" x2="0" y2="0">'
            '<stop offset="0" stop-color="#7cc8f4"/><stop offset="1" stop-color="#d7f1ff"/></linearGradient>')
BARN_RED = "#d9483b"
GRASS = "#8ed65a"
GRASS_DARK = "#6cb843"
SAND = "#ecd198"
WOOD = "#c98a4b"
WOOD_LIGHT = "#e7ad6a"


def sky(y0=0):
    # the gradient runs bottom to top in the flipped space
    return '<rect x="0" y="%d" width="%d" height="%d" fill="url(#sky)"/>' % (y0, W, H - y0)


def hills(base, peaks, colour, seed):
    pts = [(0, 0), (0, base)]
    for i, (x, h) in enumerate(peaks):
        pts.append((x, base + h))
    pts += [(W, base), (W, 0)]
    d = "M0,0 L0,%s " % f(base)
    prev = (0, base)
    for x, h in peaks:
        mid = ((prev[0] + x) / 2, base + h)
        d += "Q%s,%s %s,%s " % (f(mid[0]), f(base + h + 10), f(x), f(base + h / 2))
        prev = (x, base + h / 2)
    d += "Q%s,%s %s,%s L%s,0 Z" % (f((prev[0] + W) / 2), f(base + 20), W, f(base), W)
    return path(d, colour, width=4)


def sun(x, y):
    return circle(x, y, 34, "#ffe066", width=4) + ellipse(x - 10, y + 12, 12, 6, stroke=None, extra=HL)


def tufts(rnd, n, y0, y1, colour):
    out = []
    for _ in range(n):
        x, y = rnd.uniform(10, W - 10), rnd.uniform(y0, y1)
        out.append(path("M%s,%s l-5,12 M%s,%s l0,15 M%s,%s l5,12" % (f(x - 3), f(y), f(x), f(y), f(x + 3), f(y)),
                        stroke=colour, width=3))
    return "".join(out)


def flower(x, y, colour):
    out = [path("M%s,%s L%s,%s" % (f(x), f(y - 16), f(x), f(y)), stroke="#4f9a30", width=3)]
    for i in range(5):
        a = 2 * math.pi * i / 5
        out.append(circle(x + 6 * math.cos(a), y + 6 * math.sin(a), 5, colour, width=2))
    out.append(circle(x, y, 4, "#ffd23f", width=2))
    return "".join(out)


# --- the farmyard -----------------------------------------------------------------------------


def barn(x, y, w, h):
    out = []
    roof_h = h * 0.42
    out.append(path(polygon([(x - 14, y + h), (x + w / 2, y + h + roof_h), (x + w + 14, y + h)]), "#8a3a2c", width=5))
    out.append(rect(x, y, w, h, 4, BARN_RED, width=5))
    # planks
    for px in range(int(x + 24), int(x + w), 24):
        out.append(path("M%d,%s L%d,%s" % (px, f(y + 4), px, f(y + h - 4)), stroke=mix(BARN_RED, "#000000", 0.18), width=2.5))
    # big door with a white cross
    dw, dh = w * 0.46, h * 0.7
    dx = x + (w - dw) / 2
    out.append(rect(dx, y, dw, dh, 3, "#b8392e", width=4.5))
    out.append(path("M%s,%s L%s,%s M%s,%s L%s,%s" % (f(dx), f(y), f(dx + dw), f(y + dh), f(dx), f(y + dh), f(dx + dw), f(y)),
                    stroke="#ffffff", width=7))
    out.append(rect(dx, y, dw, dh, 3, "none", "#ffffff", 6))
    # hay loft window
    out.append(rect(x + w / 2 - 26, y + h + 20, 52, 44, 4, "#ffe9a8", width=4.5))
    out.append(path("M%s,%s L%s,%s" % (f(x + w / 2), f(y + h + 20), f(x + w / 2), f(y + h + 64)), width=4))
    out.append(ellipse(x + w * 0.25, y + h - 16, 30, 5, stroke=None, extra=HL))
    return "".join(out)


def lattice_tower(cx, top, bottom):
    out = []
    wt, wb = 10, 46
    left = [(cx - wb / 2, bottom), (cx - wt / 2, top)]
    right = [(cx + wb / 2, bottom), (cx + wt / 2, top)]
    out.append(path("M%s,%s L%s,%s M%s,%s L%s,%s" % (f(left[0][0]), f(bottom), f(left[1][0]), f(top),
                                                     f(right[0][0]), f(bottom), f(right[1][0]), f(top)), width=7))
    out.append(path("M%s,%s L%s,%s M%s,%s L%s,%s" % (f(left[0][0]), f(bottom), f(left[1][0]), f(top),
                                                     f(right[0][0]), f(bottom), f(right[1][0]), f(top)),
                    stroke="#b9c3cc", width=3.5))
    steps = 6
    for i in range(steps):
        t0, t1 = i / steps, (i + 1) / steps
        y0, y1 = bottom + (top - bottom) * t0, bottom + (top - bottom) * t1
        w0, w1 = wb + (wt - wb) * t0, wb + (wt - wb) * t1
        out.append(path("M%s,%s L%s,%s M%s,%s L%s,%s" % (f(cx - w0 / 2), f(y0), f(cx + w1 / 2), f(y1),
                                                         f(cx + w0 / 2), f(y0), f(cx - w1 / 2), f(y1)),
                        stroke="#8c98a3", width=2.5))
    out.append(rect(cx - 12, top - 6, 24, 14, 4, "#8c98a3", width=3.5))
    return "".join(out)


def hay_bale(x, y, w, h):
    out = [rect(x, y, w, h, 14, "#f4cf5d", width=4.5)]
    for i in range(1, 4):
        out.append(path("M%s,%s L%s,%s" % (f(x + w * i / 4), f(y + 6), f(x + w * i / 4 - 4), f(y + h - 6)),
                        stroke="#d5a93a", width=3))
    out.append(ellipse(x + w * 0.3, y + h - 10, w * 0.2, 4, stroke=None, extra=HL))
    return "".join(out)


def farmyard():
    rnd = random.Random(4)
    p = [sky(), sun(640, 590)]
    p.append(hills(300, [(160, 60), (420, 30), (700, 70), (960, 20)], "#a6e07a", 1))
    p.append(hills(270, [(240, 40), (520, 60), (820, 30)], GRASS, 2))
    p.append(barn(300, 262, 250, 170))
    p.append(lattice_tower(173.5, 470, 250))
    # grass and the sandy strip where the drums wait
    p.append(path("M0,0 L0,262 Q240,276 480,262 Q720,248 960,262 L960,0 Z", GRASS, width=4))
    p.append(tufts(rnd, 26, 170, 250, GRASS_DARK))
    p.append(path("M0,0 L0,120 Q200,140 480,124 Q760,108 960,128 L960,0 Z", SAND, width=4))
    for _ in range(18):
        x, y = rnd.uniform(20, 940), rnd.uniform(10, 100)
        p.append(ellipse(x, y, rnd.uniform(4, 9), rnd.uniform(2, 4), mix(SAND, "#8a6a3a", 0.35), stroke=None))
    p.append(hay_bale(20, 126, 96, 62))
    for x, y, c in ((60, 225, "#ff7eb6"), (330, 238, "#ffffff"), (560, 232, "#ffd23f"), (900, 232, "#ff7eb6")):
        p.append(flower(x, y, c))
    return doc(W, H, "\n".join(p), "farmyard where the milk drums are loaded", SKY_DEFS)


def fence():
    p = []
    # An open gateway at the left, between the posts at x 20 and 260: the drums are carried through
    # it to the trolley's gate and go behind the trolley there without passing behind any rail.
    for y in (36, 76):
        for x0, x1 in ((-6, 31), (271, W + 6)):
            p.append(rect(x0, y, x1 - x0, 16, 5, WOOD, width=4.5))
            p.append(rect(max(x0, 0), y + 9, min(x1, W) - max(x0, 0), 3, 1, "#ffffff", stroke=None,
                          extra='fill-opacity="0.3"'))
    for x in range(20, W, 120):
        if x == 140:
            continue
        p.append(path("M%d,2 L%d,100 L%d,114 L%d,100 L%d,2 Z" % (x, x, x + 11, x + 22, x + 22), WOOD_LIGHT, width=4.5))
        p.append(circle(x + 11, 44, 2.5, OUTLINE, stroke=None) + circle(x + 11, 84, 2.5, OUTLINE, stroke=None))
    return doc(W, 120, "\n".join(p), "farmyard fence in front of the trolley, open at the left")


SKIN = "#ffd2a8"
SHIRT = "#e84a3c"
DENIM = "#3b7dd8"


def farmer():
    p = []
    # boots and legs in dungarees
    p.append(rect(34, 44, 30, 70, 8, DENIM, width=4.5) + rect(76, 44, 30, 70, 8, DENIM, width=4.5))
    p.append(path("M28,8 L28,30 C28,44 38,48 50,48 L66,48 L66,8 Z", "#6b3f22", width=4.5))
    p.append(path("M74,8 L74,48 L90,48 C102,48 112,44 112,30 L112,8 Z", "#6b3f22", width=4.5))
    # shirt (checked), right arm hanging down on the viewer's right
    p.append(path("M104,236 C122,228 128,200 124,150 L110,150 C112,190 108,214 98,222 Z", SHIRT, width=4.5))
    p.append(circle(117, 144, 11, SKIN, width=4))
    p.append(rect(28, 104, 84, 146, 26, SHIRT, width=5))
    for x in (46, 70, 94):
        p.append(path("M%d,108 L%d,246" % (x, x), stroke="#b8322a", width=4))
    for y in (140, 180, 220):
        p.append(path("M32,%d L108,%d" % (y, y), stroke="#b8322a", width=4))
    # dungarees' bib and straps over the shirt
    p.append(path("M34,104 L34,170 L106,170 L106,104 Z", DENIM, width=4.5))
    p.append(path("M40,168 L40,236 M100,168 L100,236", stroke=OUTLINE, width=9))
    p.append(path("M40,168 L40,236 M100,168 L100,236", stroke=DENIM, width=5))
    p.append(circle(40, 172, 4, "#ffd23f", width=2) + circle(100, 172, 4, "#ffd23f", width=2))
    p.append(rect(54, 126, 32, 24, 5, "#2f67ba", width=3.5))  # pocket
    # head with ears, rosy cheeks, a smile; eyes at (47, 290) and (71, 290)
    p.append(circle(20, 288, 9, SKIN, width=4) + circle(98, 288, 9, SKIN, width=4))
    p.append(ellipse(59, 286, 40, 42, SKIN, width=5))
    p.append(circle(37, 274, 7, "#ff9f8c", stroke=None) + circle(81, 274, 7, "#ff9f8c", stroke=None))
    for ex in (47, 71):
        p.append(ellipse(ex, 290, 6, 8, "#ffffff", width=3) + circle(ex, 289, 3.5, "#2a1a14", stroke=None))
    p.append(path("M50,306 Q47,312 42,308 M68,306 Q71,312 76,308", stroke=OUTLINE, width=3))
    p.append(path("M59,284 Q54,276 60,274", stroke=OUTLINE, width=3.5))
    p.append(path("M46,262 Q59,250 72,262", stroke=OUTLINE, width=4))
    # straw hat
    p.append(ellipse(59, 318, 62, 12, "#f4cf5d", width=4.5))
    p.append(path("M26,318 C26,344 40,338 59,338 C78,338 92,344 92,318 Z", "#f4cf5d", width=4.5))
    p.append(path("M28,322 L90,322", stroke=SHIRT, width=6))
    p.append(ellipse(44, 332, 10, 3, stroke=None, extra=HL))
    return doc(140, 340, "\n".join(p), "the farmer who waves the milk off")


def closed_eyes():
    p = []
    for ex in (14, 38):
        p.append(ellipse(ex, 10, 8, 9, SKIN, stroke=None))
        p.append(path("M%d,10 Q%d,4 %d,10" % (ex - 6, ex, ex + 6), stroke=OUTLINE, width=3))
    return doc(52, 20, "\n".join(p), "the farmer's closed eyes")


def arm():
    # top-right corner at the shoulder; the arm hangs down and out to the viewer's left
    p = [path("M56,128 C40,128 26,110 18,80 L12,44 L30,40 L36,74 C42,98 50,108 60,110 Z", SHIRT, width=4.5)]
    p.append(path("M22,70 L36,66", stroke="#b8322a", width=4))
    p.append(circle(20, 32, 14, SKIN, width=4))
    p.append(path("M10,26 L6,14 M18,20 L16,6 M26,22 L28,8", stroke=OUTLINE, width=3.5))
    return doc(62, 132, "\n".join(p), "the farmer's waving arm")


# --- the village --------------------------------------------------------------------------------


def house(x, base, w, h, wall, roof, seed):
    rnd = random.Random(seed)
    out = []
    rh = h * 0.45
    out.append(path(polygon([(x - 10, base + h), (x + w / 2, base + h + rh), (x + w + 10, base + h)]), roof, width=5))
    out.append(rect(x + w * 0.68, base + h + rh * 0.3, 18, rh * 0.6, 2, "#a0522d", width=4))  # chimney
    out.append(rect(x, base, w, h, 4, wall, width=5))
    # windows with crosses and flower boxes
    cols = 2 if w < 150 else 3
    for i in range(cols):
        wx = x + (i + 0.5) * w / cols - 16
        for wy in (base + h * 0.55,):
            out.append(rect(wx, wy, 32, 34, 4, "#bfe8ff", width=4))
            out.append(path("M%s,%s L%s,%s M%s,%s L%s,%s" % (f(wx + 16), f(wy), f(wx + 16), f(wy + 34), f(wx), f(wy + 17),
                                                             f(wx + 32), f(wy + 17)), width=3))
            out.append(rect(wx - 3, wy - 8, 38, 8, 3, "#8a5a2e", width=3))
            for k in range(3):
                out.append(circle(wx + 5 + k * 11, wy + 2, 4, rnd.choice(["#ff7eb6", "#ffd23f", "#ff6a3d"]), width=2))
    # the door
    dx = x + w / 2 - 18 if cols != 2 else x + w * 0.25 - 18
    out.append(path("M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Z" % (f(dx), f(base), f(dx), f(base + 52), f(dx + 18), f(base + 70),
                                                            f(dx + 36), f(base + 52), f(dx + 36), f(base)), "#8a5a2e", width=4))
    out.append(circle(dx + 28, base + 26, 3, "#ffd23f", width=2))
    out.append(ellipse(x + w * 0.3, base + h - 12, w * 0.2, 4, stroke=None, extra=HL))
    return "".join(out)


def church(x, base):
    out = []
    out.append(rect(x + 30, base, 90, 260, 4, "#f3e6d0", width=5))  # tower
    out.append(path(polygon([(x + 22, base + 260), (x + 75, base + 350), (x + 128, base + 260)]), "#4f86c6", width=5))
    out.append(path("M%s,%s L%s,%s M%s,%s L%s,%s" % (f(x + 75), f(base + 350), f(x + 75), f(base + 380),
                                                     f(x + 65), f(base + 368), f(x + 85), f(base + 368)), stroke="#ffd23f", width=5))
    out.append(circle(x + 75, base + 210, 22, "#ffffff", width=4))
    out.append(path("M%s,%s L%s,%s L%s,%s" % (f(x + 75), f(base + 224), f(x + 75), f(base + 210), f(x + 86), f(base + 204)), width=3.5))
    out.append(path("M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Z" % (f(x + 55), f(base), f(x + 55), f(base + 60), f(x + 75), f(base + 84),
                                                            f(x + 95), f(base + 60), f(x + 95), f(base)), "#8a5a2e", width=4))
    out.append(path("M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Z" % (f(x + 62), f(base + 130), f(x + 62), f(base + 160), f(x + 75), f(base + 174),
                                                            f(x + 88), f(base + 160), f(x + 88), f(base + 130)), "#bfe8ff", width=4))
    return "".join(out)


def tree(x, base, r, seed):
    out = [rect(x - 9, base, 18, r * 1.1, 4, "#8a5a2e", width=4)]
    out.append(path(smooth_closed([(x + r * math.cos(a) * (1 + 0.12 * math.sin(3 * a + seed)),
                                    base + r * 1.6 + r * math.sin(a) * (1 + 0.12 * math.cos(2 * a + seed)))
                                   for a in [2 * math.pi * i / 9 for i in range(9)]]), "#5fbf4a", width=4.5))
    out.append(ellipse(x - r * 0.3, base + r * 2.1, r * 0.3, r * 0.15, stroke=None, extra=HL))
    return "".join(out)


def village():
    p = [sky(), sun(120, 570)]
    p.append(hills(330, [(200, 50), (480, 80), (760, 40), (960, 60)], "#a6e07a", 3))
    # houses and the church along the street, trees between them
    kerb = 130
    p.append(tree(40, 150, 40, 1))
    p.append(house(80, 150, 150, 160, "#ffe08a", "#d9483b", 1))
    p.append(church(250, 150))
    p.append(house(410, 150, 170, 150, "#ffb7c5", "#8a3a2c", 2))
    p.append(tree(615, 150, 44, 2))
    p.append(house(660, 150, 130, 176, "#a8dcff", "#d9483b", 3))
    p.append(house(810, 150, 160, 140, "#c6f0a8", "#4f86c6", 4))
    # pavement, kerb and the road
    p.append(rect(-6, kerb, W + 12, 20, 0, "#d8d2c8", width=4.5))
    for x in range(0, W, 48):
        p.append(path("M%d,%d L%d,%d" % (x, kerb + 2, x, kerb + 18), stroke="#b9b2a6", width=2.5))
    p.append(rect(-6, -6, W + 12, kerb + 6, 0, "#7d8590", width=4.5))
    for x in range(20, W, 120):
        p.append(rect(x, 40, 60, 8, 3, "#ffffff", stroke=None))
    return doc(W, H, "\n".join(p), "village street the tractor drives along", SKY_DEFS)


# --- the factory yard --------------------------------------------------------------------------


def chimney(cx, top, bottom, w=44):
    out = [rect(cx - w / 2, bottom, w, top - bottom, 3, "#c0533c", width=5)]
    for y in range(int(bottom + 18), int(top - 10), 22):
        out.append(path("M%s,%d L%s,%d" % (f(cx - w / 2 + 3), y, f(cx + w / 2 - 3), y), stroke="#973b2a", width=2.5))
    out.append(rect(cx - w / 2 - 6, top - 14, w + 12, 14, 3, "#8a3a2c", width=4.5))
    out.append(rect(cx - w / 2 + 6, bottom + 10, 6, top - bottom - 30, 2, "#ffffff", stroke=None, extra='fill-opacity="0.25"'))
    return "".join(out)


def factory_yard():
    p = [sky(), sun(880, 500)]
    p.append(chimney(108, 536, 380))
    p.append(chimney(737, 592, 420))
    # the dairy: a long hall with a saw-tooth roof
    p.append(rect(-6, 250, W + 12, 190, 4, "#f3e6d0", width=5))
    teeth = "M-6,440 " + "".join("L%d,490 L%d,440 " % (x + 60, x + 120) for x in range(-6, W, 120)) + "Z"
    p.append(path(teeth, "#4f86c6", width=5))
    for x in range(50, W, 120):
        p.append(rect(x, 330, 60, 60, 4, "#bfe8ff", width=4))
        p.append(path("M%d,330 L%d,390 M%d,360 L%d,360" % (x + 30, x + 30, x, x + 60), width=3))
    # the big gate, open a little, with stripes, and a milk sign over it
    p.append(rect(380, 250, 200, 150, 6, "#8c98a3", width=5))
    for y in range(262, 400, 16):
        p.append(path("M386,%d L574,%d" % (y, y), stroke="#6b7680", width=3))
    p.append(rect(370, 250, 14, 160, 3, "#ffd23f", width=4) + rect(576, 250, 14, 160, 3, "#ffd23f", width=4))
    p.append(rect(400, 410, 160, 56, 12, "#ffffff", width=5))
    p.append(path("M448,458 C438,444 432,438 432,430 C432,420 440,416 448,416 C456,416 464,420 464,430 "
                  "C464,438 458,444 448,458 Z", "#4aa3e8", width=3.5))
    p.append(path("M480,420 L480,446 C480,452 486,456 492,456 L516,456 C522,456 528,452 528,446 L528,420 Z",
                  "#ffffff", width=4))
    p.append(path("M490,456 L490,464 L518,464 L518,456", width=4))
    p.append(rect(484, 426, 40, 10, 3, "#4aa3e8", stroke=None))
    # the concrete yard with painted lines
    p.append(path("M-6,-6 L-6,250 L966,250 L966,-6 Z", "#cfc9bd", width=4.5))
    for x in range(-40, W, 140):
        p.append(path("M%d,250 L%d,0" % (x + 60, x), stroke="#bdb6a8", width=3))
    p.append(rect(-6, 230, W + 12, 20, 0, "#b9b2a6", width=4))
    return doc(W, H, "\n".join(p), "the dairy's yard where the milk is unloaded", SKY_DEFS)


PICTURES = {
    "loading scene/bg1.png": farmyard,
    "loading scene/fence.png": fence,
    "loading scene/farmer/farmer.png": farmer,
    "loading scene/farmer/closed-eyes.png": closed_eyes,
    "loading scene/farmer/arm.png": arm,
    "loading scene/village.png": village,
    "loading scene/bg.png": factory_yard,
}


if __name__ == "__main__":
    main(PICTURES)
