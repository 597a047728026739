"""Writes the cold store's pictures: the room, the press on its rack with the lid supply, the fridge
with its door in three pictures, the tubs with their lids and the second fridge.

Usage: python3 factory_packing.py SVGDIR

Most pictures are drawn in canvas coordinates (y up) and cut out around the point where the scenes
place them, so parts placed separately line up:
  butter storing scene/bg.png           (960 x 640) the cold room, also the room of the milk boxes;
  machine/rack.png      (760 x 130)  at (480, 510): the steel beam the press hangs from, with an open
                                     cage at x 290..366 in which the lid supply shows;
  machine/1.png         (132 x 272)  at (327.9, 342): the press body, canvas x 262..394, y 206..478:
                                     a motor box on top and two guide rails down to its bottom edge;
  machine/legs.png      (132 x 164)  at (327.9, 140): the rails go on down to the floor behind the
                                     belt (the belt is drawn over their feet), beside the tubs;
  machine/2.png, 3.png  (132 x 300)  children of the body at (65.9, 136), i.e. centred on canvas
                                     (327.8, 342): the ram up (plate at 282..306) and down (plate
                                     at 196..220, right on the waiting tub);
  lids/2.png, 1.png, 3.png (100 x 80) at (327.2, 518): three, two and one lids left in the cage
                                     (the order the scene swaps them in);
  fridge/fridge.png     (200 x 416)  at (643.3, 270): canvas x 543..743, y 62..478, standing on the
                                     floor behind the belt (the belt covers it below y 102); its three
                                     shelves carry tubs at y 318, 268 and 220 (scale 0.4, about
                                     40 x 37 each) in two columns, x 616 and 669;
  fridge/door-1.png .. door-3.png (240 x 270) at (643.3, 274): the door closed over the whole
                                     inside (x 559..727; its handle is where the door hand's finger
                                     points, (595, 288)), half open and open, swung out to the right
                                     about its hinge at x 729 so that the shelves are free. A swapped
                                     picture keeps the sprite's texture rectangle, so all three
                                     share one size;
  packges/1.png .. 3.png             the cream, butter and yogurt tubs with their lids on: the
                                     shared tubs of the filling line at their size, for the same
                                     reason;
  fridge.png            (110 x 412)  at (800.5, 268): a glass-door fridge full of milk bottles,
                                     canvas y 62..474, standing behind the belt as the fridge does.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from _svgkit import OUTLINE, HL, doc, path, rect, circle, ellipse, polygon, group, f, mix, main  # noqa: E402,F401
import _factory_svg as tubs  # noqa: E402

ROOM = "factory scene/butter storing scene/"

WALL = "#cfeaf7"
WALL_LINE = "#b3dcef"
FLOOR = "#9fb8c9"
ICE = "#eaf8ff"
FRIDGE = "#f4fbff"
FRIDGE_SHADE = "#cfe4f0"
STEEL = "#8fa3b8"
STEEL_DARK = "#5d7086"
STEEL_LIGHT = "#c8d4e0"
ORANGE = "#ff9f1c"
ORANGE_DARK = "#d9740a"
SNOW = "#7fc8f0"


def cut(cx, cy, w, h, body, note):
    """A w x h picture centred on canvas point (cx, cy) from a body drawn in canvas space."""
    return doc(w, h, group(body, "translate(%s,%s)" % (f(w / 2 - cx), f(h / 2 - cy))), note)


def snowflake(cx, cy, r, colour=SNOW, width=4):
    b = ""
    for k in range(3):
        b += group(path("M%s,%s L%s,%s" % (f(cx), f(cy - r), f(cx), f(cy + r)), stroke=colour, width=width),
                   "rotate(%d %s %s)" % (60 * k, f(cx), f(cy)))
        for s in (-1, 1):
            tip = cy + s * r * 0.6
            twig = "M%s,%s L%s,%s M%s,%s L%s,%s" % (f(cx), f(tip), f(cx - r * 0.25), f(tip + s * r * 0.25),
                                                  f(cx), f(tip), f(cx + r * 0.25), f(tip + s * r * 0.25))
            b += group(path(twig, stroke=colour, width=width * 0.7), "rotate(%d %s %s)" % (60 * k, f(cx), f(cy)))
    return b


# --- the room -------------------------------------------------------------------------------------

def room():
    w, h = 960, 640
    b = rect(0, 0, w, h, fill=WALL, stroke=None)
    # Big wall tiles, so the room reads as a clean, cold place.
    for x in range(0, w + 1, 80):
        b += path("M%d,110 L%d,640" % (x, x), stroke=WALL_LINE, width=3)
    for y in range(190, 640, 80):
        b += path("M0,%d L960,%d" % (y, y), stroke=WALL_LINE, width=3)
    # Frost along the ceiling.
    frost = [(0, 640)] + [(x, 622 - 10 * ((x // 40) % 2)) for x in range(0, 961, 20)] + [(960, 640)]
    b += path(polygon(frost), ICE, width=3)
    # Floor and skirting.
    b += rect(0, 0, w, 110, fill=FLOOR, stroke=None)
    b += rect(-5, 104, w + 10, 14, fill="#7f97a9", width=4)
    for x in range(-40, w + 40, 120):
        b += path("M%d,0 L%d,104" % (x + 60, x + 20), stroke="#8ea7b8", width=3)
    # A thermometer that shows how cold it is.
    b += rect(40, 200, 34, 150, r=17, fill="#ffffff", width=4)
    b += rect(50, 214, 14, 120, r=7, fill="#dff3ff", width=2.5)
    b += rect(50, 214, 14, 44, r=7, fill="#3aa0e8", stroke=None)
    b += circle(57, 214, 13, "#3aa0e8", width=4)
    for y in (262, 286, 310):
        b += path("M64,%d h6" % y, width=2.5)
    b += ellipse(52, 318, 3, 14, extra=HL, stroke=None)
    # Snowflakes on the wall.
    for x, y, r in ((140, 560, 22), (880, 470, 26), (200, 250, 16), (930, 250, 16), (600, 590, 14)):
        b += snowflake(x, y, r)
    # Ceiling lamps.
    for x in (160, 800):
        b += path("M%d,640 L%d,606" % (x, x), width=4)
        b += path("M%d,606 Q%d,582 %d,580 L%d,580 Q%d,582 %d,606 Z" % (x - 34, x - 30, x - 20, x + 20, x + 30, x + 34),
                  "#ffd23f", width=4)
        b += ellipse(x, 578, 14, 5, "#fff7c2", width=3)
    return doc(w, h, b, "cold store room, clear where the press, the switches and the fridge stand")


# --- the press --------------------------------------------------------------------------------------

def rack():
    cx, cy, w, h = 480, 510, 760, 130
    b = ""
    # Hangers up to the ceiling.
    for x in (170, 480, 790):
        b += rect(x - 8, 520, 16, 120, fill=STEEL_DARK, width=4)
    # The beam, broken where the lid cage is.
    for x0, x1 in ((104, 288), (368, 856)):
        b += rect(x0, 480, x1 - x0, 40, r=8, fill=STEEL, width=5)
        b += rect(x0 + 8, 508, x1 - x0 - 16, 6, r=3, fill="#ffffff", stroke=None, extra='fill-opacity="0.35"')
        for x in range(x0 + 22, x1 - 10, 48):
            b += circle(x, 492, 5, STEEL_LIGHT, width=3)
    # The lid cage: two bars and a ring on top, open in between.
    for x in (290, 360):
        b += rect(x - 5, 470, 12, 102, r=5, fill=STEEL_DARK, width=4)
    b += rect(280, 560, 90, 14, r=6, fill=STEEL, width=4)
    # Warning stripes on the beam's ends.
    for x0 in (104, 820):
        b += rect(x0, 480, 36, 40, r=8, fill="#ffd23f", width=4)
        b += path("M%d,482 L%d,518 M%d,482 L%d,518" % (x0 + 8, x0 + 20, x0 + 20, x0 + 32), width=5)
    return cut(cx, cy, w, h, b, "the rack: beam, hangers and the open lid cage at x 290..366")


BODY_X, BODY_Y = 327.88727, 342  # the body's centre; its picture spans 262..394, 206..478
HEAD_X, HEAD_Y = BODY_X - 66 + 65.91547, BODY_Y - 136 + 136


def press_body():
    b = ""
    # Guide rails from the motor box down to the picture's edge, where the legs go on.
    for x in (268, 372):
        b += rect(x, 204, 16, 206, r=6, fill=STEEL, width=4)
    # The motor box, the friendly orange face of the machine.
    b += rect(264, 396, 128, 80, r=18, fill=ORANGE, width=5)
    b += rect(278, 410, 100, 28, r=10, fill=ORANGE_DARK, width=4)
    for x in (292, 312, 332, 352):
        b += path("M%d,416 L%d,432" % (x + 6, x + 6), stroke="#ffe0b0", width=4)
    b += circle(300, 458, 9, "#4cd15a", width=3.5)
    b += circle(328, 458, 9, "#ffd23f", width=3.5)
    b += circle(356, 458, 9, "#ff5a4e", width=3.5)
    b += rect(276, 466, 70, 5, r=2.5, fill="#ffffff", stroke=None, extra='fill-opacity="0.45"')
    return cut(BODY_X, BODY_Y, 132, 272, b, "press body: motor box and guide rails")


def press_legs():
    """The guide rails' lower ends, from under the press body down to the floor behind the belt."""
    b = ""
    for x in (268, 372):
        b += rect(x, 64, 16, 156, r=6, fill=STEEL, width=4)
        b += rect(x + 4, 110, 4, 96, r=2, fill="#ffffff", stroke=None, extra='fill-opacity="0.35"')
    # A cross bar low behind the belt keeps them a frame.
    b += rect(276, 86, 104, 12, r=5, fill=STEEL_DARK, width=4)
    return cut(BODY_X, 140, 132, 164, b, "the press's legs")


def ram(plate_bottom, note, down):
    top = 400
    b = rect(HEAD_X - 9, plate_bottom + 20, 18, top - plate_bottom - 18, r=4, fill=STEEL_LIGHT, width=4)
    b += rect(HEAD_X - 4, plate_bottom + 26, 4, top - plate_bottom - 32, r=2, fill="#ffffff", stroke=None,
              extra='fill-opacity="0.5"')
    b += rect(HEAD_X - 46, plate_bottom + 8, 92, 16, r=6, fill=STEEL_DARK, width=4)   # plate
    b += rect(HEAD_X - 38, plate_bottom, 76, 10, r=4, fill="#ffd23f", width=3.5)      # pad
    if down:
        # "Press!" lines beside the plate.
        for s in (-1, 1):
            x = HEAD_X + s * 56
            b += path("M%s,%s l%s,%s M%s,%s l%s,%s" % (f(x), f(plate_bottom + 20), f(s * 14), f(6),
                                                  f(x), f(plate_bottom + 8), f(s * 16), f(-2)),
                      stroke=ORANGE_DARK, width=4)
    return cut(HEAD_X, HEAD_Y, 132, 300, b, note)


def lids(count):
    cx, cy = 327.23938, 518
    b = ""
    colours = LID_COLOURS
    for i in range(count):
        # The bottom lid goes first: cream, then butter, then yogurt; the last ones are left.
        y = 482 + 15 * i
        fill = colours[3 - count + i]
        b += rect(cx - 34, y, 68, 12, r=6, fill=fill, width=3.5)
        b += rect(cx - 26, y + 7, 30, 3, r=1.5, fill="#ffffff", stroke=None, extra='fill-opacity="0.45"')
    return cut(cx, cy, 100, 80, b, "lid supply: %d lids" % count)


# --- the fridge ---------------------------------------------------------------------------------------

FX, FY = 643.2957, 270
DX, DY = 643.2957, 274
HINGE = 729


def fridge():
    # Down to the floor behind the belt, which covers its foot.
    b = rect(FX - 98, 66, 196, 362, r=22, fill=FRIDGE, width=5)
    b += rect(FX - 98, 392, 196, 36, r=18, fill=FRIDGE_SHADE, width=5)
    b += snowflake(FX, 410, 11, "#3aa0e8", 3.5)
    b += rect(FX - 92, 104, 184, 8, r=4, fill=FRIDGE_SHADE, stroke=None)
    # The cold inside, with three shelves under the tubs' rows.
    b += rect(FX - 76, 172, 152, 206, r=10, fill="#bfe6fb", width=4)
    b += rect(FX - 70, 340, 140, 32, r=8, fill="#d9f2ff", stroke=None)
    for y in (298, 248, 200):
        b += rect(FX - 74, y - 6, 148, 8, r=3, fill="#ffffff", width=3)
    b += rect(FX - 90, 130, 8, 250, r=4, extra=HL, stroke=None)
    return cut(FX, FY, 200, 416, b, "fridge: shelves at 298, 248, 200")


DOOR_W, DOOR_H = 240, 270  # every door picture: they are swapped on one sprite


def door_closed():
    b = rect(DX - 84, 158, 168, 232, r=14, fill="#ffffff", width=5)
    b += rect(DX - 70, 172, 140, 204, r=10, fill="#e9f7ff", width=3)
    b += snowflake(DX + 12, 274, 34, "#7fc8f0", 5)
    # The handle, where the door hand points.
    b += rect(590, 290, 14, 66, r=7, fill=STEEL_LIGHT, width=4)
    b += rect(DX + 60, 170, 6, 200, r=3, extra=HL, stroke=None)
    return cut(DX, DY, DOOR_W, DOOR_H, b, "fridge door closed; handle at x 597, y 290..356")


def door_swung(free_x, grow, note):
    """The door turned out to the right about its hinge; its free edge nearer, so taller."""
    top, bottom = 390, 158
    pts = [(HINGE, bottom), (free_x, bottom - grow), (free_x, top + grow), (HINGE, top)]
    b = path(polygon(pts), "#ffffff", width=5)
    inner = [(HINGE + (free_x - HINGE) * 0.12, bottom + 12), (free_x - (free_x - HINGE) * 0.12, bottom - grow + 14),
             (free_x - (free_x - HINGE) * 0.12, top + grow - 14), (HINGE + (free_x - HINGE) * 0.12, top - 12)]
    b += path(polygon(inner), "#dcecf5", width=3)
    hx = free_x - (free_x - HINGE) * 0.22
    b += path("M%s,%s L%s,%s" % (f(hx), f(286 - grow * 0.3), f(hx), f(356 + grow * 0.3)), stroke=STEEL_DARK, width=9)
    return cut(DX, DY, DOOR_W, DOOR_H, b, note)


def side_fridge():
    cx, cy = 800.4788, 268
    b = rect(cx - 52, 66, 104, 348, r=16, fill="#3aa0e8", width=5)
    b += rect(cx - 40, 150, 80, 236, r=8, fill="#dff3ff", width=4)
    for row, y in enumerate((174, 244, 314)):
        b += rect(cx - 40, y - 10, 80, 5, fill="#ffffff", stroke=None)
        for k in range(3):
            x = cx - 24 + 24 * k
            # Milk bottles: white with a coloured cap.
            b += path("M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s L%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Z" % (
                f(x - 9), f(y - 5), f(x - 9), f(y + 26), f(x - 9), f(y + 34), f(x - 4), f(y + 38), f(x - 4),
                f(y + 46), f(x + 4), f(y + 46), f(x + 4), f(y + 38), f(x + 9), f(y + 34), f(x + 9), f(y + 26),
                f(x + 9), f(y - 5)), "#ffffff", width=3)
            b += rect(x - 5, y + 44, 10, 7, r=2, fill=("#ff5a4e", "#4cd15a", "#ffd23f")[(row + k) % 3], width=2.5)
    b += rect(cx + 30, 240, 8, 60, r=4, fill=STEEL_LIGHT, width=3)
    b += rect(cx - 34, 160, 8, 210, r=4, fill="#ffffff", stroke=None, extra='fill-opacity="0.5"')
    return cut(cx, cy, 110, 412, b, "glass-door fridge with milk bottles")


# --- the tubs with their lids ---------------------------------------------------------------------

KIND_ORDER = ("cream", "butter", "yogurt")
# Each tub's lid in its rim's colour, so a lid in the supply already shows which tub it is for.
LID_COLOURS = [tubs.KINDS[k][1] for k in KIND_ORDER]


def lidded_tub(i):
    # The open tub's size, so that the swap keeps its place and shows the whole picture.
    return doc(tubs.TUB_W, tubs.TUB_H, tubs.tub(KIND_ORDER[i - 1], lid=LID_COLOURS[i - 1]),
               "%s tub with its lid" % KIND_ORDER[i - 1])


def pictures():
    pics = {}
    pics[ROOM + "bg.png"] = room()
    pics[ROOM + "machine/rack.png"] = rack()
    pics[ROOM + "machine/1.png"] = press_body()
    pics[ROOM + "machine/legs.png"] = press_legs()
    pics[ROOM + "machine/2.png"] = ram(282, "press ram up", False)
    pics[ROOM + "machine/3.png"] = ram(196, "press ram down on the tub", True)
    for name, count in (("2", 3), ("1", 2), ("3", 1)):
        pics[ROOM + "lids/%s.png" % name] = lids(count)
    pics[ROOM + "fridge/fridge.png"] = fridge()
    pics[ROOM + "fridge/door-1.png"] = door_closed()
    pics[ROOM + "fridge/door-2.png"] = door_swung(608, 8, "fridge door half open")
    pics[ROOM + "fridge/door-3.png"] = door_swung(HINGE + 32, 18, "fridge door open")
    for i in (1, 2, 3):
        pics[ROOM + "packges/%d.png" % i] = lidded_tub(i)
    pics["fridge.png"] = side_fridge()
    return pics


if __name__ == "__main__":
    main(pictures())
