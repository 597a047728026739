"""Shapes for the washing scene's small things: dirt bits, friendly insects, clouds.

All in the picture's own y-up space. Dirt bits and insects are about 56-64 px: the cloth
(180x116) and the in-hand brush (200x140) are sized against boxes of that size.
"""
import math
from _svgkit import (OUTLINE, HL, smooth_closed, smooth_open, polygon, path, ellipse, circle,
                       rect, group, blob_points, mix, f)

# --- shared bits -----------------------------------------------------------------------


def eyes(points, r, look=(-1.0, 0.0), stroke=2.5):
    """Big friendly eyes: white, dark pupil glancing `look`, a tiny shine."""
    out = []
    for (x, y) in points:
        out.append(circle(x, y, r, "#ffffff", width=stroke))
        px, py = x + look[0] * r * 0.3, y + look[1] * r * 0.3
        out.append(circle(px, py, r * 0.55, "#2a1a14", stroke=None))
        out.append(circle(px - r * 0.18, py + r * 0.2, r * 0.18, "#ffffff", stroke=None))
    return "".join(out)


def smile(cx, cy, w, width=2.5):
    return path("M%s,%s Q%s,%s %s,%s" % (f(cx - w / 2), f(cy), f(cx), f(cy - w * 0.45),
                                         f(cx + w / 2), f(cy)), width=width)


def legs(starts, dx, dy, width=3):
    """Bent little legs from each start point, knee out, foot down."""
    out = []
    for (x, y), s in starts:
        knee = (x + s * dx, y + dy * 0.2)
        foot = (x + s * dx * 1.3, y - dy)
        out.append(path("M%s,%s L%s,%s L%s,%s" % (f(x), f(y), f(knee[0]), f(knee[1]),
                                                  f(foot[0]), f(foot[1])), width=width))
    return "".join(out)


def wing(cx, cy, rx, ry, turn):
    return group(ellipse(cx, cy, rx, ry, "#e6f6ff", width=2.5, extra='fill-opacity="0.8"') +
                 path("M%s,%s L%s,%s" % (f(cx - rx * 0.6), f(cy), f(cx + rx * 0.6), f(cy)),
                      stroke="#9ccbe8", width=1.5),
                 "rotate(%s %s %s)" % (f(-turn), f(cx), f(cy)))


# --- dirt bits -------------------------------------------------------------------------


def mud_blob(w, h, seed):
    pts = blob_points(w / 2, h / 2, w * 0.4, h * 0.36, n=10, wobble=0.16, seed=seed)
    body = path(smooth_closed(pts), "#9c6a3a", width=3.5)
    body += ellipse(w * 0.42, h * 0.42, w * 0.12, h * 0.09, "#6b4426", stroke=None)
    body += ellipse(w * 0.62, h * 0.58, w * 0.08, h * 0.07, "#6b4426", stroke=None)
    body += ellipse(w * 0.36, h * 0.64, w * 0.1, h * 0.06, extra=HL, stroke=None)
    return body


def mud_splash(w, h, seed):
    pts = blob_points(w * 0.46, h * 0.48, w * 0.3, h * 0.28, n=12, wobble=0.3, seed=seed)
    body = path(smooth_closed(pts), "#8a5a30", width=3.5)
    for (x, y, r) in ((w * 0.86, h * 0.8, 4), (w * 0.1, h * 0.2, 3.5), (w * 0.88, h * 0.2, 3),
                      (w * 0.14, h * 0.84, 3)):
        body += circle(x, y, r, "#8a5a30", width=2.5)
    body += ellipse(w * 0.4, h * 0.58, w * 0.1, h * 0.06, extra=HL, stroke=None)
    return body


def leaf(w, h, fill, vein, turn):
    cx, cy = w / 2, h / 2
    L, W = w * 0.42, h * 0.3
    shape = ("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        f(cx - L), f(cy), f(cx - L * 0.4), f(cy + W * 1.6), f(cx + L * 0.5), f(cy + W * 1.3),
        f(cx + L), f(cy), f(cx + L * 0.5), f(cy - W * 1.3), f(cx - L * 0.4), f(cy - W * 1.6),
        f(cx - L), f(cy)))
    body = path(shape, fill, width=3.5)
    body += path("M%s,%s L%s,%s" % (f(cx - L - 3), f(cy - 2), f(cx + L * 0.8), f(cy)),
                 stroke=vein, width=2.5)
    for t in (-0.3, 0.1, 0.45):
        x = cx + L * t
        body += path("M%s,%s L%s,%s M%s,%s L%s,%s" % (
            f(x), f(cy), f(x + 7), f(cy + W * 0.8), f(x), f(cy), f(x + 7), f(cy - W * 0.8)),
            stroke=vein, width=1.8)
    body += ellipse(cx - L * 0.2, cy + W * 0.6, L * 0.3, W * 0.25, extra=HL, stroke=None)
    return group(body, "rotate(%s %s %s)" % (f(turn), f(cx), f(cy)))


def straw(w, h):
    body = ""
    for (x1, y1, x2, y2) in ((6, 12, w - 8, h - 14), (8, h - 10, w - 6, 16), (4, h * 0.5, w - 4, h * 0.56)):
        body += path("M%s,%s L%s,%s" % (f(x1), f(y1), f(x2), f(y2)), stroke=OUTLINE, width=9)
        body += path("M%s,%s L%s,%s" % (f(x1), f(y1), f(x2), f(y2)), stroke="#ffd23f", width=4)
    return body


def twig(w, h):
    body = path("M6,14 C20,18 34,22 56,34", stroke=OUTLINE, width=10)
    body += path("M6,14 C20,18 34,22 56,34", stroke="#9a6232", width=5)
    body += path("M30,22 L36,38", stroke=OUTLINE, width=8) + path("M30,22 L36,38", stroke="#9a6232", width=3.5)
    body += group(leaf(28, 20, "#7ccb4a", "#4f9a30", 0), "translate(%s,%s)" % (f(w - 30), f(h - 22)))
    return body


def hay_clump(w, h):
    body = ""
    blades = [(-0.7, 0.8), (-0.35, 1.0), (0.0, 1.05), (0.35, 0.95), (0.7, 0.8), (-0.15, 0.9), (0.2, 0.85)]
    base = (w / 2, 8)
    for i, (dx, k) in enumerate(blades):
        tip = (w / 2 + dx * w * 0.5, 8 + (h - 14) * k)
        ctrl = (w / 2 + dx * w * 0.2, h * 0.5)
        d = "M%s,%s Q%s,%s %s,%s" % (f(base[0] + dx * 6), f(base[1]), f(ctrl[0]), f(ctrl[1]), f(tip[0]), f(tip[1]))
        body += path(d, stroke=OUTLINE, width=7) + path(d, stroke="#e8c25a" if i % 2 else "#c9a13c", width=3)
    body += ellipse(w / 2, 10, w * 0.3, 6, "#b8793f", width=3)
    return body


# --- insects (each about 62x56, facing left, smiling) ---------------------------------------

def fly(w, h):
    b = wing(34, 40, 14, 8, -30) + wing(44, 38, 13, 7, -60)
    b += legs([((26, 22), -1), ((34, 20), -1), ((42, 22), 1)], 6, 12)
    b += ellipse(38, 28, 16, 11, "#5b6b7a", width=3)
    b += path("M30,22 Q38,18 46,22", stroke="#3d4a57", width=2)
    b += circle(20, 30, 11, "#5b6b7a", width=3)
    b += eyes([(14, 34), (24, 35)], 6, stroke=2)
    b += smile(18, 24, 8, 2)
    b += ellipse(40, 33, 6, 3, extra=HL, stroke=None)
    return b


def ladybird(w, h):
    b = legs([((22, 20), -1), ((32, 16), -1), ((42, 18), 1)], 6, 10)
    b += circle(16, 28, 11, "#2f2f36", width=3)
    b += path("M12,38 Q8,48 4,50 M18,38 Q18,48 14,52", width=2.5)
    b += ellipse(36, 27, 20, 17, "#e8433a", width=3)
    b += path("M36,10 V44", width=2.5)
    for (x, y, r) in ((28, 34, 4), (44, 34, 4), (27, 20, 3.5), (45, 20, 3.5), (36, 27, 0)):
        if r:
            b += circle(x, y, r, "#2f2f36", stroke=None)
    b += eyes([(11, 31), (20, 31)], 5, stroke=2)
    b += smile(15, 23, 7, 2)
    b += ellipse(30, 38, 6, 3, extra=HL, stroke=None)
    return b


def beetle(w, h):
    b = legs([((24, 18), -1), ((34, 16), -1), ((44, 18), 1), ((50, 22), 1)], 7, 10)
    b += circle(16, 28, 11, "#2e7d4f", width=3)
    b += path("M10,36 Q4,44 2,44 M18,38 Q16,48 12,50", width=2.5)
    b += ellipse(38, 28, 20, 15, "#3fae6a", width=3)
    b += path("M24,28 H58", width=2.5)
    b += eyes([(11, 31), (20, 31)], 5, stroke=2)
    b += smile(15, 23, 7, 2)
    b += ellipse(36, 36, 10, 3.5, extra=HL, stroke=None)
    return b


def mosquito(w, h):
    b = wing(36, 38, 14, 6, -25) + wing(44, 36, 13, 6, -55)
    b += legs([((30, 24), -1), ((36, 24), -1), ((42, 24), 1), ((46, 24), 1)], 8, 18, width=2.5)
    b += ellipse(42, 26, 14, 6, "#c08a5a", width=3)
    b += path("M34,24 V28 M40,22 V30 M46,22 V30", stroke="#8a5a30", width=2)
    b += circle(22, 30, 9, "#c08a5a", width=3)
    b += path("M14,27 L3,22", width=3)
    b += eyes([(18, 33), (26, 33)], 5, stroke=2)
    b += smile(22, 26, 6, 2)
    return b


def bee(w, h):
    b = wing(32, 42, 12, 8, 20) + wing(42, 42, 11, 7, -20)
    b += ellipse(36, 26, 20, 15, "#ffd23f", width=3)
    b += path("M30,12 Q26,26 30,40 M40,11 Q36,26 40,41", stroke="#2f2f36", width=5)
    b += path("M56,26 L62,26", width=3)
    b += circle(16, 28, 11, "#ffd23f", width=3)
    b += path("M12,38 Q8,46 4,48 M18,38 Q18,46 14,50", width=2.5)
    b += eyes([(11, 31), (20, 31)], 5, stroke=2)
    b += smile(15, 23, 7, 2)
    b += ellipse(44, 34, 6, 3, extra=HL, stroke=None)
    return b


def ant(w, h):
    b = legs([((26, 20), -1), ((32, 20), -1), ((38, 20), 1)], 9, 12)
    b += ellipse(46, 24, 13, 10, "#c0392b", width=3)
    b += ellipse(30, 24, 8, 7, "#c0392b", width=3)
    b += circle(16, 28, 10, "#c0392b", width=3)
    b += path("M12,36 Q8,46 2,46 M18,38 Q20,48 16,52", width=2.5)
    b += eyes([(11, 31), (19, 31)], 4.5, stroke=2)
    b += smile(15, 23, 6, 2)
    b += ellipse(46, 29, 5, 2.5, extra=HL, stroke=None)
    return b


def flea(w, h):
    b = path("M40,20 L54,34 L58,8", width=3.5) + path("M36,18 L46,30 L50,8", width=3.5)
    b += path("M26,18 L22,6", width=3) + path("M30,18 L30,6", width=3)
    b += ellipse(36, 28, 16, 13, "#8a5a30", width=3)
    b += path("M30,16 Q34,28 30,40", stroke="#6b4426", width=2)
    b += circle(18, 32, 9, "#8a5a30", width=3)
    b += path("M10,30 L2,28", width=3)
    b += eyes([(14, 35), (21, 35)], 4.5, stroke=2)
    b += smile(17, 27, 6, 2)
    b += ellipse(38, 35, 6, 3, extra=HL, stroke=None)
    return b


def shield_bug(w, h):
    b = legs([((26, 18), -1), ((36, 16), -1), ((46, 18), 1)], 7, 10)
    b += path(smooth_closed([(20, 34), (34, 44), (52, 40), (58, 26), (46, 12), (30, 14), (20, 22)], 0.6),
              "#8e5cd9", width=3)
    b += path("M34,44 L40,12", stroke="#6a3fb0", width=2.5)
    b += circle(14, 30, 9, "#6a3fb0", width=3)
    b += path("M10,38 Q6,46 2,46 M16,38 Q16,46 12,50", width=2.5)
    b += eyes([(10, 32), (18, 32)], 4.5, stroke=2)
    b += smile(14, 25, 6, 2)
    b += ellipse(46, 32, 6, 3, extra=HL, stroke=None)
    return b


# --- clouds ----------------------------------------------------------------------------------

def cloud(w, h, puffs):
    """Puffs are (x, y, r) in fractions of w/h (r of h). One merged outline: strokes first."""
    circles = [(x * w, y * h, r * h) for x, y, r in puffs]
    base_y = min(y - r * 0.3 for _, y, r in circles)
    left = min(x for x, _, _ in circles)
    right = max(x for x, _, _ in circles)
    out = "".join(circle(x, y, r, OUTLINE, stroke=OUTLINE, width=8) for x, y, r in circles)
    out += rect(left, 6, right - left, max(base_y, 12) + 10, r=12, fill=OUTLINE, stroke=OUTLINE, width=8)
    out += "".join(circle(x, y, r, "#ffffff", stroke=None) for x, y, r in circles)
    out += rect(left, 6, right - left, max(base_y, 12) + 10, r=12, fill="#ffffff", stroke=None)
    out += path("M%s,%s H%s" % (f(left + 20), f(16), f(right - 20)), stroke="#d6ecf7", width=8)
    x, y, r = max(circles, key=lambda c: c[1])
    out += ellipse(x - r * 0.3, y + r * 0.35, r * 0.4, r * 0.22, extra=HL, stroke=None)
    return out
