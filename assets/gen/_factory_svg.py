"""Shapes the factory's generators share: the steel colours, the soft highlight and the three tubs
(cream, butter, yogurt), so that a tub looks the same empty on the filling line and lidded in the
cold store.

A tub is drawn in a TUB_W x TUB_H picture, y up, its open top at y OPEN_Y. A child tells the three
apart by colour and by shape:
  cream   a round blue tub with straight sides and a white swirl;
  butter  a square golden box with a butter block on it;
  yogurt  a pink cup, wide at the top and narrow at the foot, with a strawberry.
`tub(kind, lid=None)` draws the tub with its opening dark (empty) or, with a lid colour, closed by
a lid of that colour. Tubs are drawn SQUEEZE as wide as their picture, about its middle: in the cold
store they stand 100 apart on the belt, and whole-width tubs would overlap there.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from _svgkit import OUTLINE, path, rect, circle, ellipse, polygon, f  # noqa: E402,F401

STEEL = "#b7c6d6"
STEEL_DARK = "#7d90a6"
MILK = "#fffdf4"
CREAM = "#fff4cf"
BUTTER = "#ffd94a"
YOGURT = "#ff9ec4"

TUB_W, TUB_H = 120, 96
OPEN_Y = 84
SQUEEZE = 0.78  # at most 95 of the picture's 120 wide, lid and outline included


def squeezed(body, w=TUB_W):
    """`body` drawn SQUEEZE times as wide about the middle of a picture `w` wide."""
    return '<g transform="translate(%s,0) scale(%g,1) translate(%s,0)">%s</g>' % (f(w / 2), SQUEEZE, f(-w / 2), body)

KINDS = {
    # body colour, darker rim, the product's colour
    "cream": ("#5bb8f5", "#3a8fcf", CREAM),
    "butter": ("#ffb830", "#e08a10", BUTTER),
    "yogurt": ("#ff6fa5", "#d9457e", YOGURT),
}


def hl(x, y, rx, ry):
    return ellipse(x, y, rx, ry, "#ffffff", None, 0, 'fill-opacity="0.35"')


def drop(cx, tip_y, size, colour):
    """A milk drop with its tip up at (cx, tip_y)."""
    s = size
    return path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        f(cx), f(tip_y), f(cx - s * 0.55), f(tip_y - s * 0.55), f(cx - s * 0.6), f(tip_y - s), f(cx), f(tip_y - s),
        f(cx + s * 0.6), f(tip_y - s), f(cx + s * 0.55), f(tip_y - s * 0.55), f(cx), f(tip_y)), colour, width=3)


def _outline(kind):
    if kind == "cream":
        return [(14, OPEN_Y), (20, 6), (100, 6), (106, OPEN_Y)]
    if kind == "butter":
        return [(8, OPEN_Y), (8, 6), (112, 6), (112, OPEN_Y)]
    return [(6, OPEN_Y), (34, 6), (86, 6), (114, OPEN_Y)]


def tub(kind, lid=None):
    body, rim, product = KINDS[kind]
    pts = _outline(kind)
    left, right = pts[0][0], pts[3][0]
    cx = (left + right) / 2
    rx = (right - left) / 2
    b = path(polygon(pts), body, width=5)
    if kind == "cream":
        b += ellipse(cx, 6, 40, 5, body, width=4)
        b += path("M42,40 Q50,58 60,44 Q70,30 78,46", stroke="#ffffff", width=7)
        b += path("M46,28 Q60,20 74,28", stroke="#ffffff", width=5)
    elif kind == "butter":
        b += rect(34, 24, 52, 30, r=5, fill="#fff3b0", width=4)
        b += path("M34,44 L48,54 L86,54", stroke=OUTLINE, width=3)
        b += rect(40, 32, 24, 5, r=2.5, fill="#ffffff", stroke=None, extra='fill-opacity="0.6"')
    else:
        b += path("M60,20 C44,34 44,52 60,56 C76,52 76,34 60,20 Z", "#e8402c", width=3.5)
        b += path(polygon([(52, 56), (60, 64), (68, 56), (60, 52)]), "#4cd15a", width=3)
        for x, y in ((55, 44), (65, 44), (60, 34)):
            b += circle(x, y, 1.8, "#fff3a0", stroke=None)
    # The rim, and the opening: empty and dark, or closed by its lid.
    b += rect(left - 4, OPEN_Y - 8, right - left + 8, 14, r=7, fill=rim, width=4)
    if lid:
        b += rect(left - 6, OPEN_Y - 2, right - left + 12, 12, r=6, fill=lid, width=4)
        b += rect(cx - 14, OPEN_Y + 8, 28, 6, r=3, fill=lid, width=3)
    else:
        b += ellipse(cx, OPEN_Y - 1, rx - 4, 5, "#5b4a3a", stroke=None)
    b += hl(left + 14, 46, 5, 22)
    return squeezed(b)
