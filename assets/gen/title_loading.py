"""Writes the loading screen's pictures ("loading/..."): five backgrounds, the bar frame and five bars.

The loading screen puts the title text (380 x 140) at (477.5, 348), so canvas x 287..667,
y 278..418, and the bar frame at (480, 131.3). The bar is anchored at its left edge at x 274.14
and grows from scale 0 to 1 to the right, so it is 412 x 28 and the frame's window spans
x 274..686 (960 - 274), y 117..145; the frame is 448 x 60 around it (canvas x 256..704).
Each background keeps those two places calm (sky or plain grass) and puts its farm or factory
scenery around them.
"""

import math
import sys

from _title_scenery import (barn, bush, cloud, cow_small, flower, hills, house, rail_fence, silo, sky,
                            sun, tree, tuft)
from _title_svg import (BARN_RED, CREAM, DARK_GRASS, GRASS, OUTLINE, WOOD, YELLOW, circle, doc,
                        ellipse, group, highlight_ellipse, main, n, path, poly, rect)

BAR_W, BAR_H = 412, 28
FRAME_W, FRAME_H = 448, 60
BAR_COLOURS = {1: ("#43b94a", "#8be07a"), 2: ("#ff8f1c", "#ffc46b"), 3: ("#f2607a", "#ffa3b4"),
               4: ("#2f9be8", "#8fd0ff"), 5: ("#9a5bd6", "#cfa5f2")}


def frame():
    ix, iy = (FRAME_W - BAR_W) / 2, (FRAME_H - BAR_H) / 2
    p = [rect(4, 5, FRAME_W - 8, FRAME_H - 10, WOOD, 5, rx=25),
         rect(9, 10, FRAME_W - 18, FRAME_H - 20, "none", 3, rx=20, stroke="#d9a66a", stroke_opacity="0.9"),
         rect(ix, iy, BAR_W, BAR_H, "#6b4026", 3.5, rx=BAR_H / 2),
         rect(ix + 8, iy + 4, BAR_W - 16, 6, "#000000", rx=3, fill_opacity="0.18"),
         highlight_ellipse(FRAME_W * 0.3, FRAME_H - 12, 80, 4)]
    for x in (14, FRAME_W - 14):
        p.append(circle(x, FRAME_H / 2, 3.5, "#7a4a2a"))
    return doc(FRAME_W, FRAME_H, p)


def bar(i):
    """The loading screen stretches the bar sideways from nothing to full width, so it is made of
    horizontal bands only (a shaded bottom, the colour, a lighter glossy band, a shine line):
    nothing in it changes its look when squeezed, where slanted stripes would crowd into a
    flickering comb. Its outline is the frame's dark window around it."""
    base, light = BAR_COLOURS[i]
    r = BAR_H / 2
    clip = f'<clipPath id="bar"><rect x="0" y="0" width="{BAR_W}" height="{BAR_H}" rx="{n(r)}"/></clipPath>'
    bands = (rect(0, 0, BAR_W, BAR_H, base) +
             rect(0, 0, BAR_W, 7, "#000000", fill_opacity="0.16") +
             rect(0, BAR_H * 0.48, BAR_W, BAR_H * 0.34, light, fill_opacity="0.85") +
             rect(0, BAR_H - 8, BAR_W, 2.5, "#ffffff", fill_opacity="0.7"))
    return doc(BAR_W, BAR_H, [group(bands, clip_path="url(#bar)")], defs=clip)


def _flowers(spots):
    colours = ["#f2607a", "#ffd23f", "#ffffff", "#9a5bd6", "#ff8f1c"]
    return "".join(flower(x, y, colours[i % 5]) for i, (x, y) in enumerate(spots))


def bg1():
    """Sunny farm: barn and silo on the right, trees and a grazing cow on the left."""
    g, s = sky("s1", "#4fb8ee", "#c9f0ff")
    p = [s, sun(120, 548, 44), cloud(340, 590, 0.9), cloud(640, 560, 0.7), cloud(860, 600, 0.8)]
    p.append(hills([(-20, 250), (160, 310), (380, 268), (620, 300), (820, 262), (980, 296)], "#b6e38a"))
    p.append(tree(70, 240, 0.9, seed=1.4) + tree(190, 256, 0.7, fruit="#e8433a", seed=2.2))
    p.append(silo(700, 240, 60, 170))
    p.append(barn(760, 230, 180, 120, 70))
    p.append(hills([(-20, 230), (300, 216), (640, 226), (980, 212)], GRASS))
    p.append(rail_fence(-10, 250, 200, 56))
    p.append(rail_fence(716, 970, 196, 56))
    p.append(cow_small(140, 60, 1.6) + cow_small(840, 70, 1.3, facing=-1))
    p.append(_flowers([(30, 30), (250, 40), (720, 36), (930, 24), (600, 20), (330, 14)]))
    p.append("".join(tuft(x, y) for x, y in ((90, 170), (420, 60), (560, 70), (880, 170), (240, 110))))
    return doc(960, 640, p, defs=g)


def _tank(x, y, w, h, band="#4aa3e8"):
    p = [rect(x, y, w, h, "#eef3f8", 5, rx=w * 0.45),
         rect(x, y + h * 0.45, w, h * 0.18, band, 4),
         path(f"M{n(x + w / 2)},{n(y + h * 0.6)} C{n(x + w / 2 - 8)},{n(y + h * 0.52)} {n(x + w / 2 - 8)},"
              f"{n(y + h * 0.47)} {n(x + w / 2)},{n(y + h * 0.47)} C{n(x + w / 2 + 8)},{n(y + h * 0.47)} "
              f"{n(x + w / 2 + 8)},{n(y + h * 0.52)} {n(x + w / 2)},{n(y + h * 0.6)} Z", "#ffffff", 2.5),
         highlight_ellipse(x + w * 0.25, y + h * 0.75, w * 0.08, h * 0.15)]
    for lx in (x + w * 0.2, x + w * 0.8):
        p.insert(0, rect(lx - 5, y - 30, 10, 40, "#9fb0c0", 4))
    return "".join(p)


def _truck(x, y, s=1.0, facing=1):
    f = facing
    def X(v):
        return x + v * s * f
    p = [rect(min(X(0), X(150)), y + 18 * s, 150 * s, 70 * s, "#eef3f8", 5, rx=30 * s),
         rect(min(X(0), X(150)), y + 40 * s, 150 * s, 14 * s, "#4aa3e8", 3.5),
         rect(min(X(150), X(210)), y + 18 * s, 60 * s, 64 * s, "#f2607a", 5, rx=10 * s),
         rect(min(X(168), X(204)), y + 50 * s, 36 * s, 24 * s, "#bfe9ff", 4, rx=5 * s)]
    for wx in (34, 118, 178):
        p.append(circle(X(wx), y + 16 * s, 16 * s, "#34343c", 4) + circle(X(wx), y + 16 * s, 7 * s, YELLOW, 3))
    p.append(highlight_ellipse(X(60), y + 76 * s, 40 * s, 5 * s))
    return "".join(p)


def bg2():
    """The milk factory: a saw-tooth hall with a chimney on the left, milk tanks on the right,
    a milk tanker on the road at the bottom."""
    g, s = sky("s2", "#6cc6f0", "#dff6ff")
    p = [s, cloud(200, 590, 0.8), cloud(520, 600, 0.9), cloud(820, 580, 0.7)]
    p.append(hills([(-20, 230), (240, 262), (520, 240), (760, 266), (980, 236)], "#a8dc80"))
    # factory hall
    p.append(rect(40, 170, 36, 320, "#c9d3dc", 5, rx=4))
    p.append(rect(34, 460, 48, 18, BARN_RED, 4) + rect(34, 400, 48, 14, BARN_RED, 4))
    p.append(cloud(70, 520, 0.5, fill="#eef1f4") + cloud(110, 560, 0.4, fill="#eef1f4"))
    p.append(rect(10, 150, 250, 150, "#f7e7c0", 5, rx=4))
    teeth = [(10, 300)]
    for i in range(5):
        x0 = 10 + i * 50
        teeth += [(x0, 340), (x0 + 50, 300)]
    p.append(poly(teeth + [(260, 300)], "#8fb8d8", 5))
    for i in range(4):
        p.append(rect(30 + i * 58, 220, 40, 44, "#bfe9ff", 4, rx=5))
    p.append(rect(100, 150, 60, 56, "#4aa3e8", 5, rx=4))
    # tanks and pipes on the right
    p.append(path("M706,370 L706,420 L930,420 L930,380", "none", 12, "#9fb0c0") +
             path("M706,370 L706,420 L930,420 L930,380", "none", 5, "#eef3f8"))
    p.append(_tank(690, 170, 90, 220) + _tank(800, 170, 110, 250, band="#f2607a"))
    # grass and road
    p.append(hills([(-20, 158), (480, 150), (980, 158)], GRASS))
    p.append(rect(-10, 0, 980, 74, "#a7adb8", 5))
    for x in range(20, 960, 90):
        p.append(rect(x, 34, 46, 8, "#ffffff", rx=4))
    p.append(_truck(700, 34, 1.0))
    p.append(bush(560, 150, 0.9) + bush(300, 150, 0.8, seed=3) + bush(660, 150, 0.6, seed=5))
    p.append(_flowers([(206, 96), (236, 112), (730, 120)]))
    return doc(960, 640, p, defs=g)


def _windmill(x, y):
    p = [poly([(x - 40, y), (x - 22, y + 200), (x + 22, y + 200), (x + 40, y)], CREAM, 5),
         rect(x - 12, y, 24, 44, WOOD, 4, rx=10),
         circle(x, y + 120, 12, "#bfe9ff", 4),
         poly([(x - 30, y + 196), (x, y + 236), (x + 30, y + 196)], BARN_RED, 5)]
    hub = (x, y + 200)
    for i in range(4):
        a = math.radians(30 + 90 * i)
        tipx, tipy = hub[0] + 120 * math.cos(a), hub[1] + 120 * math.sin(a)
        nx, ny = -math.sin(a) * 14, math.cos(a) * 14
        p.append(poly([(hub[0] + 20 * math.cos(a), hub[1] + 20 * math.sin(a)),
                       (hub[0] + 20 * math.cos(a) + nx * 2, hub[1] + 20 * math.sin(a) + ny * 2),
                       (tipx + nx * 2, tipy + ny * 2), (tipx, tipy)], "#f7f4ee", 4))
    p.append(circle(hub[0], hub[1], 10, "#e8a61a", 4))
    return "".join(p)


def _bale(x, y, r=34):
    return (rect(x - r * 1.2, y, r * 2.4, r * 1.6, "#f2c14e", 5, rx=10) +
            path(f"M{n(x - r * 1.2 + 10)},{n(y + r * 0.5)} L{n(x + r * 1.2 - 10)},{n(y + r * 0.5)} "
                 f"M{n(x - r * 1.2 + 10)},{n(y + r * 1.1)} L{n(x + r * 1.2 - 10)},{n(y + r * 1.1)}", "none", 3,
                 "#c99a2e") +
            highlight_ellipse(x - r * 0.4, y + r * 1.35, r * 0.5, 4))


def bg3():
    """Golden evening: a windmill, wheat fields and hay bales under a warm sky."""
    g, s = sky("s3", "#ff9a6b", "#ffe6a8")
    p = [s, sun(150, 470, 56), cloud(430, 580, 0.8, fill="#fff3e6"), cloud(760, 600, 0.7, fill="#fff3e6")]
    p.append(hills([(-20, 250), (200, 300), (460, 262), (700, 296), (980, 258)], "#cfe39a"))
    p.append(_windmill(820, 250))
    p.append(tree(690, 250, 0.6, seed=2.5))
    p.append(hills([(-20, 236), (300, 224), (660, 232), (980, 220)], "#e9c45a"))
    for i, y in enumerate((200, 170, 140, 110, 80, 50, 20)):
        p.append(path(f"M-10,{y} C300,{y + 8} 660,{y - 6} 970,{y + 4}", "none", 4, "#d6a93a"))
    p.append(_bale(110, 60) + _bale(200, 40, 28) + _bale(840, 50, 36))
    p.append(barn(10, 230, 150, 90, 56))
    p.append("".join(tuft(x, y, fill="#b8962e") for x, y in ((300, 20), (640, 30), (720, 190), (40, 190))))
    return doc(960, 640, p, defs=g)


def bg4():
    """The village: coloured houses and trees along a road, the milk shop's awning on the right."""
    g, s = sky("s4", "#58bdf0", "#d2f3ff")
    p = [s, sun(850, 560, 40), cloud(160, 590, 0.9), cloud(520, 610, 0.7)]
    p.append(hills([(-20, 240), (240, 286), (520, 250), (760, 280), (980, 246)], "#b6e38a"))
    p.append(house(20, 200, 110, 90, "#ffd23f", "#e0483a") + house(150, 200, 90, 110, "#8fd0ff", "#9a5bd6"))
    p.append(tree(260, 196, 0.8, seed=1.9))
    p.append(house(720, 200, 100, 110, "#ffa3b4", "#2f9be8"))
    # the milk shop with a striped awning
    p.append(rect(836, 196, 120, 130, "#fff4d6", 5, rx=4))
    for i in range(6):
        p.append(path(f"M{836 + i * 20},326 L{836 + i * 20 + 20},326 L{836 + i * 20 + 20},304 "
                      f"Q{836 + i * 20 + 10},290 {836 + i * 20},304 Z",
                      "#e0483a" if i % 2 == 0 else "#ffffff", 4))
    p.append(rect(852, 196, 40, 70, "#b8793f", 4, rx=4) + rect(902, 230, 40, 40, "#bfe9ff", 4, rx=4))
    p.append(path("M916,236 L916,248 L912,254 L912,266 L928,266 L928,254 L924,248 L924,236 Z", "#ffffff", 3))
    p.append(hills([(-20, 196), (480, 190), (980, 196)], GRASS))
    p.append(rect(-10, 0, 980, 70, "#d9c197", 5))
    p.append(path("M-10,36 L970,36", "none", 4, "#c4a878", stroke_dasharray="30 24"))
    p.append(bush(90, 170, 1.0) + bush(680, 172, 0.9, seed=4) + bush(320, 176, 0.6, seed=7))
    p.append(_flowers([(40, 120), (180, 100), (900, 120), (236, 120), (740, 120)]))
    return doc(960, 640, p, defs=g)


def bg5():
    """Rainbow meadow: a rainbow behind the title, grazing cows and flowers."""
    g, s = sky("s5", "#62c3f2", "#e2f7ff")
    p = [s]
    for i, col in enumerate(("#e8433a", "#ff9f1c", "#ffd23f", "#6cc93f", "#2f9be8", "#9a5bd6")):
        r = 420 - i * 22
        p.append(path(f"M{480 - r},180 A{r},{r} 0 0 0 {480 + r},180", "none", 22, col, stroke_linecap="butt",
                      stroke_opacity="0.75"))
    p.append(cloud(80, 210, 1.1) + cloud(880, 210, 1.1) + cloud(300, 600, 0.6) + cloud(700, 590, 0.5))
    p.append(hills([(-20, 200), (200, 250), (480, 214), (760, 252), (980, 206)], "#a5dd72"))
    p.append(hills([(-20, 170), (300, 190), (640, 176), (980, 196)], GRASS))
    p.append(cow_small(120, 60, 1.7) + cow_small(850, 54, 1.5, facing=-1) + cow_small(740, 150, 0.8))
    p.append(tree(200, 180, 0.7, fruit="#e8433a", seed=3.3) + tree(900, 190, 0.6, seed=6.1))
    p.append(_flowers([(30, 24), (260, 30), (330, 50), (630, 46), (700, 20), (930, 140), (40, 150),
                       (560, 24), (400, 20)]))
    return doc(960, 640, p, defs=g)


PICTURES = {"loading/bar/bgBar.png": frame}
for _i in range(1, 6):
    PICTURES[f"loading/bar/{_i}.png"] = (lambda i: lambda: bar(i))(_i)
for _i, _f in enumerate((bg1, bg2, bg3, bg4, bg5), start=1):
    PICTURES[f"loading/bg/{_i}.png"] = _f

if __name__ == "__main__":
    main(PICTURES, sys.argv)
