"""Writes the boiler room: its background, the lid button, the lid, the milk can and its stream,
the gauge and thermometer needles and the valve handle.

Usage: python3 factory_boiling.py SVGDIR

The background is drawn round the places where the scene puts its sprites (canvas points, y up):
  the milk vat on the left, its mouth under the lid (lower-right corner (223, 450), 100 wide), where
  the stream (top-right corner (177.5, 576), 26 x 125) falls in; the can tilted by 80 at (47, 558)
  holds its spout where the stream begins, and at rest (200.3, 300) stands on the floor line;
  pressure dials round (335.6, 434) and (836.6, 442), thermometer dials round (410.7, 226) and
  (912.7, 224): their needles pivot at 30 % of their height, point up at rest (the cold end of each
  scale) and swing clockwise to 90 (pressure) and 70 (temperature), into the red;
  the pipe at y 160 from the vat through the left valve (hub at (412.4, 154)) into the boiler and out
  through the right valve (hub at (913, 155)) to the separator room;
  the lid button at (412.4, 402) and the boiler button at (912.7, 402) each on a panel;
  the boiler's fire window (x 610..720, y 200..250) cold, its sight glass round (665, 300) and its
  steam vent at (742, 536): the scene lights "fire.png" (100 x 44, its foot at (665, 204)) when the
  boiler is started, and then bubbles ("boil-bubbles.png", 36 x 36) rise in the glass and steam
  ("steam.png", 56 x 44) puffs from the vent.
The lid button's pictures share one 100 x 80 frame: 1 the base, 3 raised with an "open" arrow
(shown first), 2 pressed with a "close" arrow (shown once the lid is open).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from _svgkit import OUTLINE, HL, doc, path, rect, circle, ellipse, polygon, group, f, main  # noqa: E402

STEEL = "#b7c6d6"
STEEL_DARK = "#7d90a6"
COPPER = "#e08a4a"
COPPER_DARK = "#b5642c"
MILK = "#fffdf4"
WALL = "#cfe6f2"
FLOOR = "#e9d7b0"

D = "factory scene/boiling scene/"

# Where the wall meets the floor: the can, resting at (200.3, 300) with its foot at the bottom of
# its picture's lower quarter, stands on this line.
FLOOR_Y = 248


def hl(x, y, rx, ry):
    return ellipse(x, y, rx, ry, "#ffffff", None, 0, 'fill-opacity="0.35"')


def dial(cx, cy, r, sweep, hot):
    """A round dial whose scale runs clockwise from 12 o'clock over `sweep` degrees, cold to hot."""
    b = circle(cx, cy, r + 6, STEEL_DARK, width=4)
    b += circle(cx, cy, r, "#ffffff", width=3)
    steps = 6
    for i in range(steps):
        a0 = math.radians(90 - sweep * i / steps)
        a1 = math.radians(90 - sweep * (i + 1) / steps)
        t = i / (steps - 1)
        col = "#4cb8ff" if t < 0.34 else ("#5ccf5a" if t < 0.67 else hot)
        rr = r - 7
        b += path("M%s,%s A%s,%s 0 0 1 %s,%s" % (f(cx + rr * math.cos(a0)), f(cy + rr * math.sin(a0)), f(rr), f(rr),
                                                 f(cx + rr * math.cos(a1)), f(cy + rr * math.sin(a1))),
                  stroke=col, width=8)
    for i in range(steps + 1):
        a = math.radians(90 - sweep * i / steps)
        b += path("M%s,%s L%s,%s" % (f(cx + (r - 13) * math.cos(a)), f(cy + (r - 13) * math.sin(a)),
                                     f(cx + (r - 2) * math.cos(a)), f(cy + (r - 2) * math.sin(a))), stroke=OUTLINE,
                  width=2.5)
    b += hl(cx - r * 0.35, cy + r * 0.45, r * 0.35, r * 0.15)
    return b


def thermo_icon(cx, cy):
    return (rect(cx - 4, cy, 8, 18, r=4, fill="#ffffff", width=2.5) + circle(cx, cy, 6, "#e8402c", width=2.5)
            + rect(cx - 1.5, cy, 3, 12, fill="#e8402c", stroke=None))


def background():
    w, h = 960, 640
    b = rect(0, 0, w, h, fill=WALL, stroke=None)
    for y in range(FLOOR_Y + 10, 640, 48):
        b += path("M0,%d H960" % y, stroke="#b9d5e4", width=3)
    for x in range(0, 960, 64):
        b += path("M%d,%d V640" % (x, FLOOR_Y), stroke="#b9d5e4", width=2)
    b += rect(0, 0, w, FLOOR_Y, fill=FLOOR, stroke=None)
    b += path("M0,%d H960" % FLOOR_Y, stroke=OUTLINE, width=5)
    for x in range(-40, 960, 90):
        b += path("M%d,0 L%d,%d" % (x, x + 50, FLOOR_Y), stroke="#d6c193", width=3)
    # A window high on the wall.
    b += rect(440, 500, 150, 100, r=14, fill="#9fd8ff", width=5)
    b += path("M515,500 V600 M440,550 H590", stroke=OUTLINE, width=4)
    b += hl(475, 580, 22, 8)

    # The pipe: from the vat's foot down to y 160, through both valves into the boiler and on.
    b += path("M175,250 V160 H960", stroke=OUTLINE, width=30)
    b += path("M175,250 V160 H960", stroke=STEEL, width=22)
    b += path("M182,245 V167 H950", stroke="#ffffff", width=4, extra='stroke-opacity="0.45"')
    for x in (300, 520, 800):
        b += rect(x - 6, 145, 12, 30, r=3, fill=STEEL_DARK, width=3)

    # The milk vat on the left, its mouth under the lid.
    for x in (118, 228):
        b += rect(x - 7, 186, 14, 80, r=5, fill=STEEL_DARK, width=4)
    b += path("M102,440 L102,300 Q102,250 160,246 L190,246 Q244,250 244,300 L244,440 Z", STEEL, width=5)
    b += rect(96, 434, 154, 18, r=8, fill=STEEL_DARK, width=4)
    b += ellipse(173, 451, 52, 7, "#5b4a3a", width=3)
    b += rect(112, 330, 122, 56, r=12, fill="#4aa8e8", width=4)
    # A drop of milk on the vat's label.
    b += path("M173,376 C160,356 156,346 162,340 C168,334 178,334 184,340 C190,346 186,356 173,376 Z", MILK, width=3)
    b += hl(128, 410, 12, 24)

    # Middle column: pressure dial, a panel for the lid button, the thermometer.
    b += rect(362, 358, 100, 90, r=14, fill="#f4c542", width=5)
    b += rect(398, 190, 26, 168, fill=STEEL_DARK, width=4)
    b += path("M335,396 V250 Q335,230 380,230", stroke=OUTLINE, width=12)
    b += path("M335,396 V250 Q335,230 380,230", stroke=STEEL_DARK, width=7)
    b += dial(335.6478, 434, 34, 90, "#e8402c")
    b += dial(410.70404, 226, 32, 70, "#e8402c")
    b += thermo_icon(410.7, 200)

    # The boiler: a copper drum with a fire window and a chimney.
    b += rect(640, 520, 34, 120, fill=STEEL_DARK, width=5)
    b += path("M545,200 L545,430 Q545,530 665,530 Q785,530 785,430 L785,200 Z", COPPER, width=6)
    for y in (260, 340, 420):
        b += path("M548,%d H782" % y, stroke=COPPER_DARK, width=4)
    for x in range(560, 780, 30):
        for y in (260, 340, 420):
            b += circle(x, y, 3, "#ffd9a8", stroke=None)
    # The fire window, cold until the boiler is started ("fire.png" burns in it then), with logs.
    b += rect(610, 200, 110, 50, r=10, fill="#5b4a3a", width=5)
    b += rect(628, 204, 40, 10, r=5, fill="#8a5a34", width=3) + rect(660, 204, 42, 10, r=5, fill="#8a5a34", width=3)
    # The sight glass: the milk inside, where "boil-bubbles.png" rises once it boils.
    b += circle(665, 300, 30, STEEL_DARK, width=5)
    b += circle(665, 300, 22, MILK, width=4)
    b += ellipse(658, 308, 8, 4, "#ffffff", None, 0, 'fill-opacity="0.8"')
    # The steam vent on the dome, where "steam.png" puffs out while it boils.
    b += rect(735, 496, 14, 34, r=4, fill=STEEL_DARK, width=4)
    b += rect(730, 526, 24, 10, r=4, fill=STEEL, width=4)
    b += rect(540, 186, 250, 18, r=6, fill=STEEL_DARK, width=4)
    b += hl(580, 470, 18, 40)

    # Right column: pressure dial on the boiler's side, a panel for the boiler button, thermometer.
    b += path("M785,442 H800", stroke=OUTLINE, width=12)
    b += dial(836.61975, 442, 34, 90, "#e8402c")
    b += rect(862, 358, 100, 90, r=14, fill="#f4c542", width=5)
    b += rect(900, 190, 26, 168, fill=STEEL_DARK, width=4)
    b += dial(912.6763, 224, 32, 70, "#e8402c")
    b += thermo_icon(912.7, 198)
    return doc(w, h, b, "boiler room")


def fire():
    """The flames in the fire window, (665, 204) their foot: shown once the boiler is started."""
    w, h = 100, 44
    b = path("M10,2 Q16,30 26,14 Q32,40 44,12 Q52,42 62,12 Q70,36 78,14 Q86,30 90,2 Z", "#ffb23f",
             stroke="#e8402c", width=3)
    b += path("M30,2 Q36,20 44,10 Q52,26 60,10 Q66,20 70,2 Z", "#fff07a", stroke=None)
    return doc(w, h, b, "flames in the boiler's fire window")


def steam():
    """A soft white puff of steam."""
    w, h = 56, 44
    b = ""
    for cx, cy, r in ((20, 18, 14), (34, 22, 16), (28, 30, 12), (42, 16, 10)):
        b += circle(cx, cy, r, "#ffffff", stroke=None, extra='fill-opacity="0.85"')
    b += circle(30, 26, 8, "#ffffff", stroke=None)
    return doc(w, h, b, "a puff of steam")


def boil_bubbles():
    """Bubbles in the boiling milk, seen through the sight glass (radius 22 round (665, 300))."""
    w, h = 36, 36
    b = ""
    for cx, cy, r in ((10, 10, 4.5), (22, 16, 3.5), (14, 24, 3), (26, 28, 4), (28, 8, 2.5)):
        b += circle(cx, cy, r, "#eef6fb", stroke="#8fb0c8", width=2)
    return doc(w, h, b, "bubbles in boiling milk")


def lid_base():
    w, h = 100, 80
    b = rect(4, 4, 92, 72, r=16, fill=STEEL, width=5)
    for x, y in ((16, 16), (84, 16), (16, 64), (84, 64)):
        b += circle(x, y, 5, "#e6eef5", width=3)
    b += ellipse(50, 38, 32, 26, "#2f3340", width=4)
    return doc(w, h, b, "lid button base")


def arrow(cx, cy, up, size=13):
    s = 1 if up else -1
    return path(polygon([(cx - size, cy - s * 2), (cx, cy + s * size), (cx + size, cy - s * 2), (cx + 5, cy - s * 2),
                         (cx + 5, cy - s * size), (cx - 5, cy - s * size), (cx - 5, cy - s * 2)]), "#ffffff", width=3)


def lid_raised():
    """Standing up, blue, an arrow up: open the lid."""
    w, h = 100, 80
    b = ellipse(50, 32, 33, 14, "#2a6fb5", width=4)
    b += path("M17,32 L17,46 A33,20 0 0 0 83,46 L83,32 Z", "#2a6fb5", width=4)
    b += ellipse(50, 48, 33, 20, "#4ca6ff", width=4)
    b += arrow(50, 46, True)
    b += ellipse(36, 56, 11, 4, "#ffffff", None, 0, 'fill-opacity="0.45"')
    return doc(w, h, b, "lid button raised: open")


def lid_pressed():
    """Pressed in and lit, orange, an arrow down: close the lid."""
    w, h = 100, 80
    b = ellipse(50, 38, 36, 30, "#ffe0a0", None, 0, 'fill-opacity="0.6"')
    b += ellipse(50, 37, 28, 22, "#ff9a1f", width=4)
    b += arrow(50, 38, False)
    b += ellipse(42, 48, 10, 4, "#ffffff", None, 0, 'fill-opacity="0.4"')
    return doc(w, h, b, "lid button pressed: close")


def lid():
    """The vat's lid, 100 x 24; it swings up about its lower-right corner."""
    w, h = 100, 24
    b = rect(3, 3, 94, 14, r=7, fill=STEEL_DARK, width=4)
    b += rect(36, 15, 28, 7, r=3.5, fill="#e8402c", width=3)
    b += rect(10, 11, 50, 3, r=1.5, fill="#ffffff", stroke=None, extra='fill-opacity="0.4"')
    return doc(w, h, b, "vat lid, hinge at the lower right")


def stream():
    """26 x 125, hung from its top-right corner at (177.5, 576): the milk leaves the tilted can's
    lip at about (2, 68) and falls into the vat's mouth at the bottom edge; above it, nothing."""
    w, h = 26, 125
    d = "M0,80 C12,80 21,72 22,57 L23,8 L7,8 L7,57 C7,64 4,67 0,67 Z"
    b = path(d, MILK, stroke="#d8cdb0", width=3)
    b += path("M4,74 C11,73 15,67 16,57 L16,14", stroke="#ffffff", width=3)
    b += ellipse(15, 7, 10, 4.5, MILK, stroke="#d8cdb0", width=2.5)
    return doc(w, h, b, "milk stream from the can's lip into the vat")


def can():
    """A steel milk jug, 130 x 200. At rest its foot is at y 48 of the picture, on the floor line;
    tilted by 80 at (47.3, 558) its body stays on the canvas and its spout, at the top right
    (122, 198), comes down beside the stream's top, where the milk leaves it."""
    w, h = 130, 200
    # handle on the left: on top once the jug is tilted
    b = path("M30,150 C2,150 2,100 28,96", stroke=OUTLINE, width=13)
    b += path("M30,150 C2,150 2,100 28,96", stroke=STEEL_DARK, width=6)
    # body, shoulder, neck and a rim that runs out into the spout
    b += path("M24,62 Q22,52 34,52 L98,52 Q110,52 108,62 L108,138 Q108,156 92,164 L90,180 L42,180 "
              "L40,164 Q24,156 24,138 Z", STEEL, width=5)
    b += rect(30, 48, 72, 10, r=4, fill=STEEL_DARK, width=4)
    b += path("M34,180 L100,180 Q112,184 124,197 Q108,194 98,192 L36,192 Q30,192 30,186 Q30,180 34,180 Z",
              "#e6eef5", width=4.5)
    b += ellipse(66, 189, 26, 2.5, "#5b4a3a", stroke=None)
    # a blue band with a milk drop
    b += rect(24, 84, 84, 34, r=8, fill="#4aa8e8", width=4)
    b += path("M66,114 C59,103 56,97 59,93 C62,89 70,89 73,93 C76,97 73,103 66,114 Z", MILK, width=3)
    b += hl(36, 140, 6, 14)
    return doc(w, h, b, "milk jug; foot at y 48, spout at the top right")


def needle(w, h, col, reach):
    """Points up; pivots at 30 % of its height; its tip `reach` px above the pivot (in the
    picture), so that at the scene's scale it stays on the dial's face at every angle."""
    p = h * 0.3
    b = path(polygon([(w / 2 - 4, p), (w / 2, p + reach), (w / 2 + 4, p), (w / 2, p - reach * 0.35)]), col,
             width=2.5)
    b += circle(w / 2, p, 6, OUTLINE, stroke=None)
    b += circle(w / 2, p, 3, "#ffd23f", stroke=None)
    return doc(w, h, b, "needle, pivot at 30% of its height")


def valve():
    """The valve handle hangs from its hub (the top middle): a red lever with a round grip."""
    w, h = 60, 92
    b = rect(24, 18, 12, 58, r=6, fill="#e8402c", width=4)
    b += circle(30, 16, 12, "#e8402c", width=4)
    b += circle(26, 20, 4, "#ffffff", stroke=None, extra='fill-opacity="0.5"')
    # The hub, at the picture's top middle, where the handle turns.
    b += circle(30, 76, 14, STEEL_DARK, width=4)
    b += circle(30, 76, 5, "#ffd23f", width=2.5)
    return doc(w, h, b, "valve handle")


def pictures():
    pictures = {
        D + "bg.png": background,
        D + "boilor lid btn/1.png": lid_base,
        D + "boilor lid btn/2.png": lid_pressed,
        D + "boilor lid btn/3.png": lid_raised,
        D + "boilor-lid.png": lid,
        D + "milk.png": stream,
        D + "can.png": can,
        # shown at 0.8 on a face of radius 34; at 1 on a face of radius 32
        D + "pressure-guage-needle.png": lambda: needle(16, 70, "#2f3340", 36),
        D + "temp-needle.png": lambda: needle(14, 64, "#e8402c", 27),
        D + "handle-valve.png": valve,
        D + "fire.png": fire,
        D + "steam.png": steam,
        D + "boil-bubbles.png": boil_bubbles,
    }
    return pictures


if __name__ == "__main__":
    main(pictures())
