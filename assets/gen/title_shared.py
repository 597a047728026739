"""Writes the pictures several scenes share: the barn fan, the back fence, the pointing hand and
the Next and Back buttons.

- "selection/fan.png" (110 x 110): a round fan in a round frame. It spins about its centre
  (rotate to 180, to 360, forever), so everything in it is round or five-fold symmetric, and its
  highlight is a ring, which looks the same at every angle.
- "selection/back-fence.png" (980 x 64): brown posts and two rails across the whole yard, centred
  at x 478.3 (canvas x -12..968) and y 450 (canvas y 418..482). The tractor drives behind it with
  its wheels at canvas y 411 (title) or 424 (yard); between the rails it stays visible.
- "indication-hand.png" (248 x 110): a white cartoon glove pointing LEFT, its fingertip 64 px left
  of the picture's centre, on the centre line, the cuff 52 px right of it. The scenes place a hand
  a little short of what it points at: at the usual scale of 0.5 to 0.6 the finger reaches 32 to 38
  points beyond the hand's place, onto the spot (the boiler's valves, 32 points above their hands;
  the fridge door's handle; a wound). Rotation 90 puts the glove below the spot, pointing up (the
  valves' hands, 34 points above the bottom edge, still end inside the canvas); -40 puts it up and
  to the right, pointing down-left (at the trolley's gate handle); 0 puts it on the right.
- "btns 2/next-btn.png" and "btns 2/back-btn.png" (84 x 84): green round button with an arrow to
  the right, orange one with an arrow to the left. Next stands at (890.6, 580.3) and Back at
  (70.2, 430.3) or (70.2, 580.3): 42 px from the centre to the rim keeps them on the canvas.
"""

import math
import sys

from _svgkit import (CREAM, OUTLINE, WOOD, circle, doc, group, highlight_ellipse, main, n,
                        path, poly, rect)

FAN = 110


def fan():
    c = FAN / 2
    p = [circle(c, c, 51, "#c4cfda", width=5), circle(c, c, 43, "#3d4650", width=4)]
    blade = (f"M{n(c)},{n(c)} C{n(c - 14)},{n(c + 10)} {n(c - 16)},{n(c + 30)} {n(c - 4)},{n(c + 40)} "
             f"C{n(c + 8)},{n(c + 42)} {n(c + 16)},{n(c + 30)} {n(c + 10)},{n(c + 14)} Z")
    for i in range(5):
        p.append(path(blade, "#ffb627", width=4, transform=f"rotate({72 * i} {n(c)} {n(c)})"))
    p.append(circle(c, c, 11, "#e0483a", width=4))
    p.append(circle(c, c, 3.5, OUTLINE, None))
    # a rotation-proof highlight: a thin light ring on the frame
    p.append(circle(c, c, 47, "none", "#ffffff", 3, stroke_opacity="0.45"))
    return doc(FAN, FAN, p)


BACK_FENCE_W, BACK_FENCE_H = 980, 64


def back_fence():
    p = []
    for y in (20, 44):
        p.append(rect(-4, y - 6, BACK_FENCE_W + 8, 12, 5, WOOD, width=4))
        p.append(path(f"M4,{y + 2} L{BACK_FENCE_W - 4},{y + 2}", "none", "#d9a66a", 2.5))
    x = 20
    while x < BACK_FENCE_W:
        p.append(path(f"M{n(x - 8)},3 L{n(x - 8)},52 Q{n(x)},61 {n(x + 8)},52 L{n(x + 8)},3 Z", "#a86a34", width=4))
        p.append(path(f"M{n(x - 3)},9 L{n(x - 3)},48", "none", "#c98a4e", 3))
        x += 105
    return doc(BACK_FENCE_W, BACK_FENCE_H, p)


HAND_W, HAND_H = 248, 110
# The glove is drawn with its fingertip's rim at x 0.5, the finger's axis at y 59, its cuff ending at
# x 116; it is moved so that the fingertip ends 64 px left of the picture's centre, on its centre line.
_HAND_AT = (HAND_W / 2 - 64 - 0.5, HAND_H / 2 - 59)


def hand():
    glove = "#ffffff"
    p = []
    # cuff
    p.append(rect(94, 14, 22, 62, 8, "#ffd23f", width=5))
    p.append(path("M101,20 L101,70 M109,20 L109,70", "none", "#e8a61a", 3))
    # fist with curled fingers
    p.append(path("M96,18 C96,12 90,10 84,10 L56,10 C44,10 38,18 38,28 L38,52 C38,62 46,70 58,70 L96,70 Z", glove,
                  width=5))
    for y in (20, 33, 46):
        p.append(path(f"M40,{y + 12} C30,{y + 12} 30,{y} 40,{y} L58,{y}", glove, width=4.5))
    # index finger pointing left
    p.append(path("M60,72 L14,72 C6,72 3,66 3,59 C3,52 6,46 14,46 L60,46 Z", glove, width=5))
    p.append(path("M22,64 L46,64", "none", "#d8d8e6", 2.5))
    # thumb over the fist
    p.append(path("M60,70 C56,84 68,88 80,82 L94,74", glove, width=5))
    p.append(path("M62,30 L84,30 M62,44 L84,44", "none", "#d8d8e6", 2.5))
    p.append(path("M12,66 C8,62 8,56 12,52", "none", "#ffffff", 3))
    p.append(highlight_ellipse(74, 62, 16, 4))
    return doc(HAND_W, HAND_H, [group("".join(p), transform=f"translate({n(_HAND_AT[0])} {n(_HAND_AT[1])})")])


BTN = 84


def arrow_button(fill, rim, right):
    c = BTN / 2
    arrow = poly([(c - 20, c + 7), (c + 1, c + 7), (c + 1, c + 19), (c + 22, c), (c + 1, c - 19),
                  (c + 1, c - 7), (c - 20, c - 7)], "#ffffff", width=5)
    if not right:
        arrow = group(arrow, transform=f"translate({BTN} 0) scale(-1 1)")
    p = [circle(c, c, c - 3, fill, width=5),
         circle(c, c, c - 11, "none", rim, 4, stroke_opacity="0.55"),
         arrow,
         highlight_ellipse(c - 11, c + 21, 17, 6, rot=12)]
    return doc(BTN, BTN, p)


def next_button():
    return arrow_button("#43b94a", "#bff0a8", True)


def back_button():
    return arrow_button("#ff8f1c", "#ffe0a8", False)


PICTURES = {
    "selection/fan.png": fan,
    "selection/back-fence.png": back_fence,
    "indication-hand.png": hand,
    "btns 2/next-btn.png": next_button,
    "btns 2/back-btn.png": back_button,
}

if __name__ == "__main__":
    main(PICTURES, sys.argv)
