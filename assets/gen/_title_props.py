"""Title screen props: the three buttons, the title text, the fence, the hut and the tractor.

Buttons (centred): Play at (827.6, 276.8), developer page at (781.2, 194.1), store page at
(879.2, 192.1). Play is 92 px and the two link buttons 72 px: Play's box then ends just above
the link buttons' boxes (276.8 - 46 = 230.8 > 194.1 + 36 = 230.1), so no tap lands in two
boxes even at full pulse, and the link buttons stand 26 px apart.

Title text "Vellomar": 380 x 140, drawn as thick round strokes (no font needed), each letter
its own colour, bobbing on a wave; it rocks by 5 degrees about its centre on the title
(centre (766.6, 492.7), so it spans x 577..957: the letters keep 12 px from the picture's sides)
and pulses on the loading screen (centre (477.5, 348)).

Tractor: 300 x 180, facing right (it drives to the right). The smoke comes out at (220.3, 84)
in its picture: the top of the exhaust stack on the hood. The wheels stand on y = 28, so on the
title (centre y 473) they touch canvas y 411 (424 in the cow yard, centre y 486), just above the
bottoms of the fences (canvas y 409 and 418): it drives along the field behind the yard, its big
wheel and cab over the fence tops.

Fence: 980 x 62 white pickets at (477.3, 439.9), canvas y 409..471, with gaps wide enough to see
the tractor through; the back fence's brown rails (drawn later, in front) cross it.

Hut: 200 x 200 at (849.1, 419.9): canvas x 749..949, y 320..520, a small red dairy hut standing in
the yard on the right, behind the back fence, its roof under the title text.
"""

from _svgkit import (BARN_RED, CREAM, OUTLINE, WOOD, YELLOW, circle, doc, ellipse, group,
                        highlight_ellipse, n, outlined_stroke, path, poly, rect)


def round_button(size, fill, rim, icon):
    c = size / 2
    r = c - 3.5
    p = [circle(c, c - 1.5, r, "#000000", None, fill_opacity="0.0"),
         circle(c, c, r, fill, width=5),
         circle(c, c, r - 7, "none", rim, 4, stroke_opacity="0.55"),
         icon,
         highlight_ellipse(c - r * 0.28, c + r * 0.52, r * 0.42, r * 0.16, rot=12)]
    return doc(size, size, p)


def play_button():
    s = 92
    c = s / 2
    tri = poly([(c - 12, c - 19), (c - 12, c + 19), (c + 20, c)], "#ffffff", width=5)
    return round_button(s, "#43b94a", "#bff0a8", tri)


def developer_button():
    s = 72
    c = s / 2
    person = (path(f"M{n(c - 18)},{n(c - 20)} C{n(c - 18)},{n(c - 4)} {n(c - 10)},{n(c + 2)} {n(c)},{n(c + 2)} "
                   f"C{n(c + 10)},{n(c + 2)} {n(c + 18)},{n(c - 4)} {n(c + 18)},{n(c - 20)} Z", "#ffffff", width=4) +
              circle(c, c + 12, 9, "#ffffff", width=4))
    return round_button(s, "#2f9be8", "#b8e2ff", person)


def store_button():
    s = 72
    c = s / 2
    bag = (path(f"M{n(c - 8)},{n(c + 8)} L{n(c - 8)},{n(c + 12)} C{n(c - 8)},{n(c + 22)} {n(c + 8)},{n(c + 22)} "
                f"{n(c + 8)},{n(c + 12)} L{n(c + 8)},{n(c + 8)}", "none", width=4.5) +
           path(f"M{n(c - 16)},{n(c + 8)} L{n(c + 16)},{n(c + 8)} L{n(c + 19)},{n(c - 18)} "
                f"L{n(c - 19)},{n(c - 18)} Z", "#ffffff", width=4) +
           path(f"M{n(c)},{n(c - 10)} C{n(c - 10)},{n(c - 2)} {n(c - 6)},{n(c + 4)} {n(c)},{n(c)} "
                f"C{n(c + 6)},{n(c + 4)} {n(c + 10)},{n(c - 2)} {n(c)},{n(c - 10)} Z", "#f2607a", width=2))
    return round_button(s, "#ff8f1c", "#ffe0a8", bag)


# Letter centre lines, baseline y = 0, x-height 46, tall letters 90 (stroke 24 units)
def _glyphs():
    def circ(cx, cy, r):
        return (f"M{n(cx + r)},{n(cy)} A{n(r)},{n(r)} 0 1 1 {n(cx - r)},{n(cy)} "
                f"A{n(r)},{n(r)} 0 1 1 {n(cx + r)},{n(cy)} Z")
    return {
        "V": (50, "M0,88 L25,0 L50,88"),
        "e": (46, "M2,24 L45,24 A22,22 0 1 1 40,8"),
        "l": (0, "M0,90 L0,0"),
        "o": (46, circ(23, 23, 22)),
        "m": (62, "M0,0 L0,46 M0,26 Q0,46 16,46 Q31,46 31,28 L31,0 M31,28 Q31,46 47,46 Q62,46 62,28 L62,0"),
        "a": (46, circ(22, 23, 22) + " M45,46 L45,0"),
        "r": (28, "M0,0 L0,46 M0,24 Q2,46 28,44"),
    }


TXT_W, TXT_H = 380, 140
LETTER_COLOURS = ["#e8433a", "#ff9f1c", "#ffd23f", "#6cc93f", "#2f9be8", "#9a5bd6", "#f2607a", "#ff7a2a"]


def title_text():
    glyphs = _glyphs()
    word = "Vellomar"
    gap = 30
    widths = [glyphs[c][0] for c in word]
    total = sum(widths) + gap * (len(word) - 1)
    sw_units = 24
    scale = (TXT_W - 24 - 2 * 11) / (total + sw_units)
    x = 0.0
    placed = []
    for i, c in enumerate(word):
        w, d = glyphs[c]
        bob = 8 * (1 if i % 2 == 0 else -1)
        tilt = -6 if i % 2 == 0 else 5
        placed.append((x, bob, tilt, w, d, LETTER_COLOURS[i]))
        x += w + gap
    ox = (TXT_W - total * scale) / 2
    oy = 42.0

    def tf(x, bob, tilt, w):
        cx = x + w / 2
        return (f"translate({n(ox)} {n(oy)}) scale({n(scale)}) translate({n(x)} {n(bob)}) "
                f"rotate({n(tilt)} {n(w / 2)} 30)")

    under, fill, shine = [], [], []
    for x, bob, tilt, w, d, col in placed:
        t = tf(x, bob, tilt, w)
        under.append(group(path(d, "none", "#ffffff", sw_units + 20), transform=t))
        fill.append(group(path(d, "none", OUTLINE, sw_units + 10), transform=t))
    for x, bob, tilt, w, d, col in placed:
        t = tf(x, bob, tilt, w)
        fill.append(group(path(d, "none", col, sw_units), transform=t))
        shine.append(group(path(d, "none", "#ffffff", 6, stroke_opacity="0.45", transform="translate(-3 4)"), transform=t))
    return doc(TXT_W, TXT_H, under + fill + shine)


FENCE_W, FENCE_H = 980, 62


def fence():
    p = [rect(-4, 30, FENCE_W + 8, 8, 0, CREAM, width=3.5)]
    x = 14
    while x < FENCE_W:
        p.append(path(f"M{n(x - 8)},3 L{n(x - 8)},46 L{n(x)},58 L{n(x + 8)},46 L{n(x + 8)},3 Z", "#ffffff", width=4))
        p.append(path(f"M{n(x - 4)},9 L{n(x - 4)},42", "none", "#e6dccb", 3))
        x += 46
    return doc(FENCE_W, FENCE_H, p)


HUT_W, HUT_H = 200, 200


def hut():
    p = []
    # walls of planks
    p.append(rect(26, 4, 148, 112, 4, "#e0483a", width=5))
    for x in range(44, 174, 18):
        p.append(path(f"M{x},8 L{x},112", "none", "#b23a2c", 2.5))
    # door and window
    p.append(rect(82, 4, 40, 70, 4, WOOD, width=5))
    p.append(circle(114, 40, 3.5, YELLOW, width=2))
    p.append(rect(36, 60, 34, 30, 4, "#bfe9ff", width=4))
    p.append(path("M53,60 L53,90 M36,75 L70,75", "none", width=3))
    p.append(rect(134, 60, 30, 30, 4, "#bfe9ff", width=4))
    p.append(path("M149,60 L149,90 M134,75 L164,75", "none", width=3))
    # a milk bottle sign over the door
    p.append(path("M96,84 L96,92 L92,98 L92,110 C92,113 112,113 112,110 L112,98 L108,92 L108,84 Z", "#ffffff", width=3))
    # roof and chimney
    p.append(rect(130, 140, 20, 40, 2, "#8d9aa6", width=4))
    p.append(poly([(8, 108), (100, 186), (192, 108)], "#8b3a2e", width=5))
    p.append(path("M22,114 L100,180 L178,114", "none", "#b24a3a", 4))
    p.append(highlight_ellipse(64, 96, 26, 6))
    return doc(HUT_W, HUT_H, p)


TRACTOR_W, TRACTOR_H = 300, 180
SMOKE_AT = (220.28172, 84)  # the title's smoke point; cow selection's is (223.35, 86)
# The tractor drives on the field road behind the yard, so it is drawn far away: shrunk about the
# point under its exhaust, its wheels lifted to y 46 so its cab shows over the scenes' back fences,
# with a short stack that ends at the smoke point. Outlines are widened so they stay about 3 px.
FAR_SCALE = 0.52
FAR_GROUND = 46
FAR_LINE = 1.4


def _wheel(cx, cy, r, k=1.0):
    import math
    p = [circle(cx, cy, r, "#34343c", width=5 * k)]
    for i in range(12):
        a = 2 * math.pi * i / 12
        p.append(circle(cx + (r - 2) * math.cos(a), cy + (r - 2) * math.sin(a), r * 0.11, "#34343c", width=3 * k))
    p.append(circle(cx, cy, r, "#34343c", None))
    p.append(circle(cx, cy, r * 0.56, YELLOW, width=4 * k))
    p.append(circle(cx, cy, r * 0.2, "#e8a61a", width=3 * k))
    return "".join(p)


def _tractor_near(k):
    """The tractor at full size (wheels on y 28), outlines k times the usual width."""
    p = []
    # hood with its grille and a headlight
    p.append(path("M146,34 L278,34 C288,34 294,40 294,48 L294,54 C294,62 288,66 278,66 L146,66 Z", BARN_RED, width=5 * k))
    p.append(rect(282, 38, 12, 24, 3, "#5d5d66", width=3.5 * k))
    p.append(circle(272, 56, 5, "#fff3a0", width=3 * k))
    # cab
    p.append(path("M44,70 L44,164 C44,170 48,172 54,172 L150,172 C156,172 160,170 160,164 L160,70 Z", BARN_RED, width=5 * k))
    p.append(rect(60, 100, 86, 62, 8, "#bfe9ff", width=4 * k))
    p.append(path("M42,174 L162,174", "none", width=9 * k) + path("M42,174 L162,174", "none", "#f2f2f2", 4 * k))
    # the driver: a round face under a straw hat
    p.append(circle(110, 140, 11, "#ffd3a8", width=3.5 * k))
    p.append(ellipse(110, 151, 17, 4, "#f2c14e", width=3 * k) + rect(102, 151, 16, 7, 3, "#f2c14e", width=3 * k))
    # fender over the big wheel
    p.append(path("M22,82 C26,140 132,140 142,82 L130,82 C122,124 36,124 34,82 Z", "#a83428", width=4.5 * k))
    p.append(_wheel(82, 80, 52, k))
    p.append(_wheel(246, 52, 24, k))
    p.append(highlight_ellipse(90, 156, 30, 4) + highlight_ellipse(180, 58, 26, 3))
    return p


def tractor():
    sx, sy = SMOKE_AT
    s, ground = FAR_SCALE, FAR_GROUND
    hood_top = ground + (66 - 28) * s
    # the exhaust stack stands on the hood and ends in a cap at the smoke point
    p = [rect(sx - 3, hood_top - 2, 6, sy - hood_top, 1.5, "#5d5d66", width=3),
         rect(sx - 5, sy - 5, 10, 6, 2, "#5d5d66", width=3)]
    far = "translate(%s %s) scale(%s) translate(%s %s)" % (sx, ground, s, -sx, -28)
    p.append(group(_tractor_near(FAR_LINE), transform=far))
    return doc(TRACTOR_W, TRACTOR_H, p)
