"""Writes the shop counter scene: the shop, the counter, the shopkeeper and her blink, the price
machine, the money and the drop-down's buttons.

Usage: python3 distribution_shop.py SVGDIR

- "shop scene/bg.png" (960 x 768) at (480,384): shelves of dairy goods on the back wall, a
  window and the shop's sign; the top 128 rows lie above the canvas and are plain wall.
- "shop scene/COUNTER.png" (960 x 200) at (480,70): canvas y -30..170; its top, canvas y 95..170,
  is where the goods stand (price machine, money, milk pack, box).
- "shop scene/character.png" (300 x 460) at (358.3,378): the shopkeeper, waist up above the
  counter; her eyes are at (157.4,362) in the picture, canvas (365.7,510).
- "shop scene/eyes.png" (70 x 28) at (365.7,509.9): closed eyes on a patch of her skin, laid over
  the open ones for a blink.
- "shop scene/price-machine.png" (200 x 170), "shop scene/money.png" (150 x 80).
- "shop scene/btns/1.png" (54 x 88): the drop-down's tab with three bars; the drop-down's buttons
  stand at x 25.7 in its space, its middle. "2.png" replay, "3.png" home, "4.png" camera
  (72 x 72 each): round buttons 80 apart when the drop-down is open.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from _svgkit import OUTLINE, HL, doc, path, rect, circle, ellipse, polygon, group, f, mix, main  # noqa: E402

SKIN = "#f6c9a0"
HAIR = "#7a3f1f"
APRON = "#3a8fe0"
WOOD = "#c98a4e"
WOOD_DARK = "#a86a34"
MILK_BLUE = "#3a8fe0"


def milk_pack(x, y, s=1.0, colour=MILK_BLUE):
    """A little milk pack, lower-left at (x, y), 30 x 50 at scale 1."""
    b = path("M0,0 H30 V36 L24,48 H6 L0,36 Z", "#ffffff", width=3)
    b += rect(0, 8, 30, 18, fill=colour, width=2.5)
    return group(b, "translate(%s,%s) scale(%s)" % (f(x), f(y), f(s)))


def cheese(x, y):
    return path("M%s,%s h44 v22 h-44 Z M%s,%s l8,12 h36 l-8,-12" % (f(x), f(y), f(x), f(y + 22)),
                "#ffd23f", width=3) + circle(x + 14, y + 10, 4, "#e8b820", stroke=None)


def jar(x, y, colour):
    return rect(x, y, 30, 34, r=6, fill="#fffaf0", width=3) + rect(x - 2, y + 30, 34, 10, r=4, fill=colour, width=3)


def shop_bg():
    w, h = 960, 768
    b = rect(0, 0, w, h, fill="#fbe7c6", stroke=None)
    # wallpaper stripes
    for x in range(0, w, 60):
        b += rect(x, 0, 30, h, fill="#f7dcb0", stroke=None)
    # the sign above the shelves
    b += rect(300, 560, 360, 64, r=16, fill="#e0483a", width=5)
    b += milk_pack(350, 568, 0.95) + cheese(410, 576) + jar(480, 574, "#f5a623")
    b += milk_pack(540, 568, 0.95, "#e0483a") + cheese(590, 576)
    # window on the left with the street outside
    b += rect(40, 300, 180, 220, r=14, fill="#9bd7f5", width=6)
    b += ellipse(100, 470, 30, 12, "#ffffff", stroke=None)
    b += rect(40, 300, 180, 60, fill="#b9e3a6", stroke=None)
    b += path("M130,300 V520 M40,410 H220", width=6)
    b += rect(40, 300, 180, 220, r=14, width=6)
    b += rect(52, 420, 10, 80, r=5, extra=HL, stroke=None)
    # shelves on the right with goods
    for y in (220, 330, 440):
        b += rect(560, y, 380, 14, r=5, fill=WOOD_DARK, width=4)
    for i in range(8):
        b += milk_pack(580 + i * 44, 234, 1.0, [MILK_BLUE, "#e0483a", "#7ac943"][i % 3])
    for i in range(4):
        b += cheese(580 + i * 90, 344)
    for i in range(7):
        b += jar(584 + i * 50, 454, ["#f5a623", "#e0483a", "#7ac943"][i % 3])
    # a low shelf behind the shopkeeper
    b += rect(240, 180, 280, 14, r=5, fill=WOOD_DARK, width=4)
    # the floor under the counter
    b += rect(0, 0, w, 110, fill="#d9b98a", stroke=None)
    b += path("M0,110 H%d" % w, width=5)
    return doc(w, h, b, "the shop's back wall; the canvas shows rows 0..640")


def counter():
    w, h = 960, 200
    b = rect(-10, 0, w + 20, 128, fill=WOOD, width=5)
    for x in range(40, w, 160):
        b += rect(x, 14, 120, 96, r=10, fill=WOOD_DARK, width=4)
        b += rect(x + 10, 84, 100, 8, r=4, extra=HL, stroke=None)
    b += path("M-10,124 L20,196 H940 L970,124 Z", "#e9c489", width=5)
    b += path("M40,150 H920", stroke="#ffffff", width=6, extra='stroke-opacity="0.35"')
    return doc(w, h, b, "the counter; goods stand on its top, canvas y 95..170")


def shopkeeper():
    w, h = 300, 460
    ex, ey = 157.4, 362
    b = ""
    # body with apron
    b += path("M40,0 L40,170 Q40,240 110,250 L200,250 Q270,240 270,170 L270,0 Z", "#f06a8a", width=5)
    b += path("M90,0 L90,200 Q155,226 220,200 L220,0 Z", APRON, width=5)
    b += rect(130, 120, 50, 40, r=8, fill="#ffffff", width=3.5)                            # pocket
    b += path("M100,200 L120,248 M210,200 L190,248", width=5)
    # arms resting towards the counter
    b += path("M40,200 Q0,120 40,40", stroke=OUTLINE, width=40)
    b += path("M40,200 Q0,120 40,40", stroke="#f06a8a", width=30)
    b += path("M270,200 Q310,120 270,40", stroke=OUTLINE, width=40)
    b += path("M270,200 Q310,120 270,40", stroke="#f06a8a", width=30)
    b += ellipse(40, 44, 24, 20, SKIN, width=4) + ellipse(270, 44, 24, 20, SKIN, width=4)   # hands
    # neck and head
    b += rect(135, 240, 40, 30, fill=SKIN, width=4)
    b += path("M80,392 Q70,450 155,452 Q240,450 230,392 Q250,330 220,300 L90,300 Q60,330 80,392 Z",
              HAIR, width=5)
    b += ellipse(155, 345, 72, 80, SKIN, width=5)
    b += path("M86,380 Q110,430 160,426 Q210,426 226,380 Q200,410 160,404 Q110,404 86,380 Z", HAIR, width=4)
    b += ellipse(84, 345, 12, 18, SKIN, width=4) + ellipse(226, 345, 12, 18, SKIN, width=4)
    # open eyes, covered by the blink picture
    for dx in (-20, 20):
        b += ellipse(ex + dx, ey, 8, 11, "#ffffff", width=3)
        b += circle(ex + dx, ey - 1, 5, OUTLINE, stroke=None)
        b += circle(ex + dx + 2, ey + 2, 1.8, "#ffffff", stroke=None)
    b += ellipse(118, 330, 12, 8, "#f59a9a", stroke=None) + ellipse(196, 330, 12, 8, "#f59a9a", stroke=None)
    b += path("M132,318 Q157,296 182,318", width=5)                                        # smile
    b += path("M154,350 Q150,338 158,334", width=3.5)                                      # nose
    b += ellipse(128, 392, 18, 8, extra=HL, stroke=None)
    return doc(w, h, b, "the shopkeeper, eyes at (157.4,362)")


def blink():
    w, h = 70, 28
    b = ""
    for dx in (-20, 20):
        b += ellipse(35 + dx, 14, 11, 13, SKIN, stroke=None)
        b += path("M%s,14 Q%s,6 %s,14" % (f(35 + dx - 9), f(35 + dx), f(35 + dx + 9)), width=3.5)
    return doc(w, h, b, "closed eyes on the shopkeeper's skin")


def price_machine():
    w, h = 200, 170
    b = path("M10,4 H190 L176,90 H24 Z", "#5b6773", width=5)
    b += rect(30, 70, 140, 36, r=6, fill="#76838f", width=4)
    for row in range(2):
        for col in range(5):
            b += rect(40 + col * 26, 20 + row * 26, 20, 18, r=4, fill=["#ffd23f", "#fffaf0"][(row + col) % 2], width=2.5)
    b += rect(60, 104, 80, 20, fill="#5b6773", width=4)
    b += rect(40, 120, 120, 46, r=8, fill="#2f3a45", width=5)
    for x in (54, 74, 94):
        b += rect(x, 132, 12, 22, r=3, fill="#7ee07e", stroke=None)
    b += rect(118, 130, 30, 24, r=4, fill="#ffd23f", stroke=None)
    b += rect(20, 10, 10, 70, r=5, extra=HL, stroke=None)
    return doc(w, h, b, "the price machine (a till) with its display")


def money():
    w, h = 150, 80
    b = ""
    for i, dy in enumerate((6, 16, 26)):
        b += rect(6 + i * 6, dy, 90, 40, r=5, fill="#7ac943", width=4)
        b += circle(51 + i * 6, dy + 20, 10, "#b9e3a6", width=3)
    b += path("M57,42 q-6,-6 0,-10 q8,-2 6,-6", stroke=OUTLINE, width=3)
    for cx, cy in ((118, 20), (132, 34), (110, 44)):
        b += circle(cx, cy, 14, "#ffd23f", width=4)
        b += circle(cx, cy, 7, "#e8b820", stroke=None)
    b += rect(16, 58, 40, 5, r=2.5, extra=HL, stroke=None)
    return doc(w, h, b, "bank notes and coins")


def tab():
    w, h = 54, 88
    b = rect(3, 3, w - 6, h - 6, r=22, fill="#f5a623", width=5)
    for y in (30, 44, 58):
        b += rect(14, y - 3, 26, 6, r=3, fill="#ffffff", stroke=None)
    b += rect(10, 64, 8, 14, r=4, extra=HL, stroke=None)
    return doc(w, h, b, "the drop-down's tab")


def round_button(colour, icon, note):
    s = 72
    b = circle(36, 36, 32, colour, width=5) + icon
    b += ellipse(24, 52, 10, 6, extra=HL, stroke=None)
    return doc(s, s, b, note)


def pictures():
    pics = {}
    s = "shop scene/"
    pics[s + "bg.png"] = shop_bg()
    pics[s + "COUNTER.png"] = counter()
    pics[s + "character.png"] = shopkeeper()
    pics[s + "eyes.png"] = blink()
    pics[s + "price-machine.png"] = price_machine()
    pics[s + "money.png"] = money()
    pics[s + "btns/1.png"] = tab()
    replay = path("M50,40 A15,15 0 1 1 42,24", stroke="#ffffff", width=7) + path("M36,14 L48,24 L34,30 Z", "#ffffff", width=2)
    home = path("M18,36 L36,52 L54,36 M24,38 V20 H48 V38", stroke="#ffffff", width=6) + rect(32, 20, 8, 12, fill="#ffffff", stroke=None)
    camera = (rect(16, 20, 40, 28, r=6, fill="#ffffff", width=3.5) + rect(26, 46, 14, 6, r=2, fill="#ffffff", width=3)
              + circle(36, 34, 9, "#5b6773", width=3) + circle(36, 34, 3, "#cdefff", stroke=None))
    pics[s + "btns/2.png"] = round_button("#7ac943", replay, "play again")
    pics[s + "btns/3.png"] = round_button("#2f8fd8", home, "home to the title")
    pics[s + "btns/4.png"] = round_button("#e0483a", camera, "take a picture")
    return pics


if __name__ == "__main__":
    main(pictures())
