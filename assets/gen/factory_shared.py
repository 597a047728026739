"""Writes the factory's shared machine parts: the conveyor (frame, gear, belt) and the round push
button that serves as the boiler button and as the start and stop switches.

Usage: python3 factory_shared.py SVGDIR

  conveyer belt/mechanism.png (964 x 84)  the steel frame under the belt; the scenes centre it at
                                          (478.3, 20), so it runs off both edges and its lower part
                                          is below the canvas;
  conveyer belt/gear.png      (120 x 120) a drive wheel with three spokes and one yellow bolt: turned
                                          by half a turn it no longer looks the same, so a running
                                          belt is seen running;
  conveyer belt/belt.png      (964 x 44)  the rubber belt with its cleats, centred at (480, 80): its top
                                          edge is at 102, where tubs and packs stand;
  boilor btn/1.png            (100 x 80)  the fixed base: a bolted steel plate with a socket;
  boilor btn/2.png            (100 x 80)  the button pressed in: red, lit, a square "stop" sign;
  boilor btn/3.png            (100 x 80)  the button standing up: green, a "go" triangle.
The three button pictures share one frame, so the pressed and raised pictures sit in the socket.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from _svgkit import OUTLINE, HL, doc, path, rect, circle, ellipse, polygon, f, main  # noqa: E402

STEEL = "#8fa3b8"
STEEL_DARK = "#5d7086"
RUBBER = "#3d3f4a"
RUBBER_TOP = "#5a5e6e"
YELLOW = "#ffd23f"

BELT = "factory scene/butter packing scene/conveyer belt/"
BTN = "factory scene/boiling scene/boilor btn/"


def gear():
    w = h = 120
    c = 60
    teeth = 10
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        r = 57 if (i % 4) in (1, 2) else 46
        pts.append((c + r * math.cos(a), c + r * math.sin(a)))
    b = path(polygon(pts), STEEL_DARK, width=4)
    b += circle(c, c, 40, STEEL, width=4)
    # Three spokes: the wheel is not the same after half a turn.
    for k in range(3):
        a = math.pi / 2 + 2 * math.pi * k / 3
        b += path("M%s,%s L%s,%s" % (f(c), f(c), f(c + 36 * math.cos(a)), f(c + 36 * math.sin(a))),
                  stroke=OUTLINE, width=13)
        b += path("M%s,%s L%s,%s" % (f(c), f(c), f(c + 35 * math.cos(a)), f(c + 35 * math.sin(a))),
                  stroke="#c8d4e0", width=7)
    b += circle(c, c, 13, "#ff8a3d", width=4)
    b += circle(c, c + 27, 6, YELLOW, width=3)
    b += ellipse(c - 14, c + 22, 14, 6, "#ffffff", None, 0, 'fill-opacity="0.35"')
    return doc(w, h, b, "conveyor gear, three spokes")


def mechanism():
    w, h = 964, 84
    b = rect(6, 8, w - 12, 70, r=16, fill=STEEL, width=5)
    b += rect(6, 52, w - 12, 26, r=12, fill=STEEL_DARK, width=4)
    for x in range(40, w - 20, 80):
        b += circle(x, 30, 6, "#c8d4e0", width=3)
    b += rect(20, 62, w - 40, 8, r=4, fill="#ffffff", stroke=None, extra='fill-opacity="0.3"')
    return doc(w, h, b, "conveyor frame")


def belt():
    w, h = 964, 44
    b = rect(4, 4, w - 8, 36, r=18, fill=RUBBER, width=5)
    b += rect(16, 24, w - 32, 12, r=6, fill=RUBBER_TOP, stroke=None)
    for x in range(30, w - 20, 40):
        b += path("M%s,%s L%s,%s" % (f(x), f(10), f(x + 8), f(34)), stroke="#23252d", width=5)
    b += circle(22, 22, 12, STEEL, width=4)
    b += circle(w - 22, 22, 12, STEEL, width=4)
    b += rect(40, 33, w - 80, 3, r=1.5, fill="#ffffff", stroke=None, extra='fill-opacity="0.35"')
    return doc(w, h, b, "conveyor belt, top edge at 40 of 44")


def button_base():
    w, h = 100, 80
    b = rect(4, 4, 92, 72, r=16, fill=STEEL, width=5)
    for x, y in ((16, 16), (84, 16), (16, 64), (84, 64)):
        b += circle(x, y, 5, "#c8d4e0", width=3)
    b += ellipse(50, 38, 32, 26, "#2f3340", width=4)
    b += rect(14, 66, 50, 5, r=2.5, fill="#ffffff", stroke=None, extra='fill-opacity="0.35"')
    return doc(w, h, b, "switch base")


def button_pressed():
    """Pressed in and lit: red, low, a white stop square, a glow ring round it."""
    w, h = 100, 80
    b = ellipse(50, 38, 36, 30, "#ffb3a0", None, 0, 'fill-opacity="0.6"')
    b += ellipse(50, 37, 28, 22, "#e8402c", width=4)
    b += rect(40, 28, 20, 18, r=3, fill="#ffffff", width=3)
    b += ellipse(42, 48, 10, 4, "#ffffff", None, 0, 'fill-opacity="0.4"')
    return doc(w, h, b, "button pressed: red stop")


def button_raised():
    """Standing up out of the socket: a green dome with a white go triangle."""
    w, h = 100, 80
    b = ellipse(50, 32, 33, 14, "#2a8a3a", width=4)
    b += path("M17,32 L17,46 A33,20 0 0 0 83,46 L83,32 Z", "#2a8a3a", width=4)
    b += ellipse(50, 48, 33, 20, "#4cd15a", width=4)
    b += path(polygon([(42, 38), (42, 58), (61, 48)]), "#ffffff", width=3)
    b += ellipse(36, 56, 11, 4, "#ffffff", None, 0, 'fill-opacity="0.45"')
    return doc(w, h, b, "button raised: green go")


PICTURES = {
    BELT + "mechanism.png": mechanism,
    BELT + "gear.png": gear,
    BELT + "belt.png": belt,
    BTN + "1.png": button_base,
    BTN + "2.png": button_pressed,
    BTN + "3.png": button_raised,
}


if __name__ == "__main__":
    main(PICTURES)
