"""Writes the warehouse's pictures and the milk box that travels on to the truck, the market and
the shop.

Usage: python3 distribution_store.py SVGDIR

- "store scene/1.png" (150 x 124): a brown carton of milk with tape and a milk-drop label, its foot
  11 px up in the picture so that it stands on the forklift's forks. The trolleys carry four at
  (126,126), (282,126), (126.8,252), (282,252) in their own space, 156 apart across and 126 up:
  the bottom row on the deck, the top row on a shelf.
- "store scene/trolley.png" (420 x 290): a flat cart with castors and a back frame; its boxes
  (children) fill x 51..357, y 64..314. Shown at 0.4 in a room (168 x 116) and 0.8 in front.
- "store scene/handle.png" (400 x 264), centred at (199.4,132) in the trolley: only the push bar
  at the cart's left end is drawn, the rest is clear, so it stands in front of the boxes.
- "store scene/bg/bg.png" (960 x 640): the warehouse front wall with two clear openings, room 1
  x 80..366, y 225..525 and room 2 x 472..764, y 222..518, where the rooms, trolleys and shutters
  show through; the shutters rise behind the wall above them.
- "store scene/bg/store.png" (320 x 320): a room's inside: shelves of boxes, a floor.
- "store scene/bg/shutter.png" (296 x 320): a ribbed roller shutter with a handle bar at its foot,
  a little bigger than an opening so it hides the room whole; raised 300 points it clears it.
- "store scene/bg/1.png" (76 x 150): the panel behind a room's two buttons, with a lamp.
- "store scene/bg/up.png", "store scene/bg/down.png" (56 x 44): a green button with an arrow up,
  a red one with an arrow down, 50 apart on the panel.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from _svgkit import OUTLINE, HL, doc, path, rect, circle, ellipse, polygon, group, f, mix, main  # noqa: E402

CARTON = "#d9a05b"
CARTON_DARK = "#b97f3e"
TAPE = "#f2d39a"
WALL = "#e8734a"
WALL_DARK = "#c9573a"
BRICK_LINE = "#b84d33"
STEEL = "#9fb3c4"
STEEL_DARK = "#6f8497"
MILK_BLUE = "#3a8fe0"

BOX_W, BOX_H = 150, 124


def carton(ox=0, oy=0, w=BOX_W, h=BOX_H):
    """A milk carton box with its lower-left corner at (ox, oy)."""
    b = rect(ox + 4, oy + 4, w - 8, h - 8, r=10, fill=CARTON, width=4)
    b += rect(ox + 4, oy + h - 30, w - 8, 26, r=8, fill=CARTON_DARK, width=4)             # lid flaps
    b += rect(ox + w / 2 - 12, oy + 4, 24, h - 8, fill=TAPE, stroke=None)                 # tape
    b += path("M%s,%s V%s M%s,%s V%s" % (f(ox + w / 2 - 12), f(oy + 6), f(oy + h - 6),
                                         f(ox + w / 2 + 12), f(oy + 6), f(oy + h - 6)), width=2.5)
    # a milk drop on a white label, left of the tape
    b += rect(ox + 14, oy + 22, 40, 52, r=8, fill="#fffaf0", width=3)
    b += path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
        f(ox + 34), f(oy + 66), f(ox + 22), f(oy + 46), f(ox + 26), f(oy + 36),
        f(ox + 34), f(oy + 24), f(ox + 42), f(oy + 36)), MILK_BLUE, width=2.5)
    b += path("M%s,%s Q%s,%s %s,%s" % (f(ox + 42), f(oy + 36), f(ox + 46), f(oy + 46), f(ox + 34), f(oy + 66)),
              MILK_BLUE, width=2.5)
    b += path("M%s,%s l12,0 M%s,%s l8,0" % (f(ox + 96), f(oy + 52), f(ox + 96), f(oy + 40)),
              stroke=CARTON_DARK, width=4)
    b += rect(ox + 10, oy + h - 50, w - 20, 10, r=5, extra=HL, stroke=None)               # highlight
    return b


# The box stands 11 px up in its picture: on the forks (top 16.5 above the picture's foot when
# the box is at 1 or 0.8 on the platform), the trolley's deck and shelf, the truck's bed.
BOX_FOOT = 11


def box_drawing():
    return carton(0, BOX_FOOT - 2, BOX_W, BOX_H - BOX_FOOT + 2)


def box():
    return doc(BOX_W, BOX_H, box_drawing(), "a box of milk goods")


TROLLEY_W, TROLLEY_H = 420, 290


def trolley():
    b = ""
    # back frame behind the boxes
    b += rect(30, 40, 20, 230, r=6, fill=STEEL_DARK, width=4)
    b += rect(370, 40, 20, 230, r=6, fill=STEEL_DARK, width=4)
    b += rect(30, 250, 360, 16, r=6, fill=STEEL, width=4)
    b += rect(30, 150, 360, 12, r=5, fill=STEEL, width=3.5)
    # the shelf the top row stands on
    b += rect(24, 188, 372, 11, r=4, fill="#4d9de0", width=4)
    # the deck
    b += rect(10, 40, 400, 33, r=8, fill="#4d9de0", width=4.5)
    b += rect(20, 62, 380, 6, r=3, extra=HL, stroke=None)
    # castors
    for x in (60, 360):
        b += rect(x - 6, 18, 12, 24, fill=STEEL_DARK, width=3)
        b += circle(x, 18, 16, "#3a3f47", width=4)
        b += circle(x, 18, 6, "#c9d3dc", width=2.5)
    return doc(TROLLEY_W, TROLLEY_H, b, "warehouse trolley; its boxes stand on the deck at y 75, the top row on a shelf")


def handle():
    # 400 x 264 centred at (199.4,132) in the trolley: the same numbers as trolley space, less 0.6 in x.
    b = path("M18,64 L18,230 Q18,252 -4,252", stroke=OUTLINE, width=16)
    b += path("M18,64 L18,230 Q18,252 -4,252", stroke="#f5c542", width=9)
    b += rect(-4, 236, 10, 30, r=4, fill="#e0483a", width=3)
    return doc(400, 264, group(b, "translate(8,0)"), "the push bar at the trolley's left end")


ROOM = 320


def store_room():
    b = rect(0, 0, ROOM, ROOM, fill="#f3e2c0", stroke=None)                                # back wall
    b += rect(0, 0, ROOM, 70, fill="#b9a88a", stroke=None)                                 # floor
    b += path("M0,70 H%d" % ROOM, width=4)
    for y in (150, 240):
        b += rect(10, y, ROOM - 20, 12, r=4, fill="#a86a34", width=3.5)
        for x in range(24, ROOM - 60, 70):
            b += group(carton(0, 0, BOX_W, BOX_H), "translate(%d,%d) scale(0.36)" % (x, y + 12))
    b += path("M40,120 L40,300 M280,120 L280,300", stroke="#8a5a2b", width=8)
    return doc(ROOM, ROOM, b, "inside a storage room")


SHUTTER_W, SHUTTER_H = 296, 320


def shutter():
    b = rect(2, 2, SHUTTER_W - 4, SHUTTER_H - 4, r=6, fill="#c8d3dd", width=4)
    for y in range(30, SHUTTER_H - 10, 22):
        b += path("M6,%d H%d" % (y, SHUTTER_W - 6), stroke=STEEL_DARK, width=3)
        b += path("M6,%d H%d" % (y + 6, SHUTTER_W - 6), stroke="#e6edf3", width=3)
    b += rect(2, 2, SHUTTER_W - 4, 24, r=6, fill="#f5c542", width=4)                       # foot bar
    b += rect(SHUTTER_W / 2 - 30, 10, 60, 8, r=4, fill=OUTLINE, stroke=None)              # grip
    b += rect(16, 40, 14, SHUTTER_H - 60, r=7, extra=HL, stroke=None)
    return doc(SHUTTER_W, SHUTTER_H, b, "a roller shutter, down")


OPENINGS = [(80, 225, 366, 525), (472, 222, 764, 518)]


def wall():
    w, h = 960, 640
    holes = "".join("M%d,%d H%d V%d H%d Z" % (x0, y0, x1, y1, x0) for x0, y0, x1, y1 in OPENINGS)
    b = ""
    # sky and ground, then the wall with its openings cut out (even-odd)
    b += rect(0, 560, w, 80, fill="#9bd7f5", stroke=None)
    b += path("M0,0 H%d V600 H0 Z %s" % (w, holes), WALL, stroke=None, extra='fill-rule="evenodd"')
    # bricks, kept off the openings
    bricks = ""
    for row, y in enumerate(range(150, 600, 30)):
        bricks += path("M0,%d H%d" % (y, w), stroke=BRICK_LINE, width=2)
        off = 0 if row % 2 else 40
        for x in range(off, w, 80):
            bricks += path("M%d,%d V%d" % (x, y, y + 30), stroke=BRICK_LINE, width=2)
    b += '<g clip-path="url(#wall)">%s</g>' % bricks
    # plinth and yard floor
    b += rect(0, 0, w, 150, fill="#9c9489", stroke=None)
    b += path("M0,150 H%d" % w, width=5)
    for x in range(0, w, 120):
        b += path("M%d,0 L%d,150" % (x + 40, x + 10), stroke="#857d72", width=3)
    # roof edge
    b += rect(-10, 596, w + 20, 30, r=6, fill="#6c4a3a", width=5)
    b += rect(0, 614, w, 6, extra=HL, stroke=None)
    # frames around the openings: lintel above, sill below
    for x0, y0, x1, y1 in OPENINGS:
        b += path("M%d,%d H%d V%d H%d Z" % (x0 - 6, y0 - 6, x1 + 6, y1 + 6, x0 - 6), width=5)
        b += rect(x0 - 14, y1, x1 - x0 + 28, 20, r=4, fill="#f5c542", width=4)
        b += rect(x0 - 14, y0 - 16, x1 - x0 + 28, 14, r=4, fill="#8c99a6", width=4)
    # the sign
    b += rect(872, 250, 64, 60, r=10, fill="#fffaf0", width=4)
    b += group(carton(), "translate(882,260) scale(0.3)")
    clip = '<clipPath id="wall"><path clip-rule="evenodd" d="M0,0 H%d V600 H0 Z %s"/></clipPath>' % (w, holes)
    return doc(w, h, b, "warehouse front wall; rooms show through the openings", defs=clip)


def panel():
    b = rect(4, 4, 68, 142, r=14, fill="#5b6773", width=4)
    b += rect(12, 12, 52, 126, r=10, fill="#76838f", stroke=None)
    b += circle(38, 128, 7, "#7ee07e", width=3)
    b += rect(14, 20, 6, 90, r=3, extra=HL, stroke=None)
    return doc(76, 150, b, "control panel behind a room's buttons")


def arrow_button(up):
    colour = "#4cc15a" if up else "#e8503a"
    b = rect(3, 3, 50, 38, r=12, fill=colour, width=4)
    tip = "M28,34 L42,18 L33,18 L33,9 L23,9 L23,18 L14,18 Z" if up else "M28,10 L42,26 L33,26 L33,35 L23,35 L23,26 L14,26 Z"
    b += path(tip, "#ffffff", width=3)
    b += rect(9, 30, 18, 6, r=3, extra=HL, stroke=None)
    return doc(56, 44, b, "shutter button " + ("up" if up else "down"))


def pictures():
    pics = {}
    s = "store scene/"
    pics[s + "1.png"] = box()
    pics[s + "trolley.png"] = trolley()
    pics[s + "handle.png"] = handle()
    pics[s + "bg/bg.png"] = wall()
    pics[s + "bg/store.png"] = store_room()
    pics[s + "bg/shutter.png"] = shutter()
    pics[s + "bg/1.png"] = panel()
    pics[s + "bg/up.png"] = arrow_button(True)
    pics[s + "bg/down.png"] = arrow_button(False)
    return pics


if __name__ == "__main__":
    main(pictures())
