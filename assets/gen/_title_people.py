"""The title screen's farmer and his closed-eyes overlay.

The farmer stands at (156.1, 257.9) and the overlay at (100.4, 429.9), both centred, both in the
layer: so his eyes' midpoint must be at canvas (100.4, 429.9), 55.8 px left of his picture's
centre and 172 px above it. The farmer is 260 x 470: head and body on the left half (centred
on x = 76 in his picture), the right half holds his waving arm, which stays above canvas y 300 so
it does not cover the cow's tail (canvas x 190..225, y 128..288). He is big on purpose: the
front-left corner of the yard is his.
"""

from _svgkit import circle, doc, ellipse, group, highlight_ellipse, n, outlined_stroke, path, rect

W, H = 260, 470
CENTRE = (156.14648, 257.9146)
BLINK_AT = (100.371826, 429.9146)
# eyes' midpoint in the farmer's own picture (y up)
EYE_MID = (BLINK_AT[0] - CENTRE[0] + W / 2, BLINK_AT[1] - CENTRE[1] + H / 2)
EYE_DX = 17.0
BLINK_W, BLINK_H = 76, 30

SKIN = "#ffd3a8"
SHIRT = "#e0483a"
DENIM = "#3b7dd8"
BOOT = "#7a4a2a"
STRAW = "#f2c14e"
HAIR = "#8a5a2b"
SW = 5


def farmer():
    ex, ey = EYE_MID
    hx, hy = ex + 2, ey - 10          # head centre
    p = []
    # boots and legs
    for x in (30, 80):
        p.append(rect(x + 4, 40, 38, 150, 12, DENIM, width=SW))
        p.append(path(f"M{x},44 L{x},18 C{x},8 {x + 8},4 {x + 18},4 L{x + 44},4 C{x + 52},4 {x + 54},12 "
                      f"{x + 50},22 L{x + 46},44 Z", BOOT, width=SW))
    # hanging left arm (behind the body)
    p.append(outlined_stroke("M30,320 C16,290 14,250 18,214", 30, SHIRT))
    p.append(circle(19, 204, 15, SKIN, width=SW))
    # waving right arm
    p.append(outlined_stroke("M118,318 C150,332 176,344 196,372", 30, SHIRT))
    # shirt body
    p.append(path("M24,200 C22,280 30,330 60,344 L104,344 C134,330 140,280 134,200 Z", SHIRT, width=SW))
    # checks on the shirt
    for y in (232, 262, 292, 322):
        p.append(path(f"M30,{y} L130,{y}", "none", "#b83226", 3, stroke_opacity="0.6"))
    # overalls: bib and straps
    p.append(path("M40,160 L40,280 C40,288 46,292 54,292 L104,292 C112,292 118,288 118,280 L118,160 Z", DENIM, width=SW))
    p.append(path("M44,284 L56,340", "none", "#2d63b2", 12) + path("M114,284 L102,340", "none", "#2d63b2", 12))
    p.append(circle(50, 276, 6, "#ffd23f", width=3) + circle(108, 276, 6, "#ffd23f", width=3))
    p.append(rect(62, 222, 34, 28, 6, "#2d63b2", width=3))
    p.append(path("M24,200 L134,200 L134,150 C134,120 120,110 79,110 C38,110 24,120 24,150 Z", DENIM, width=SW))
    p.append(path("M79,196 L79,150", "none", "#2d63b2", 3))
    # waving hand: a round palm with four fingers up and a thumb
    hand = [path("M190,380 C182,404 186,420 196,424 L198,446 C198,454 208,454 208,446 L209,428 "
                 "L212,452 C212,460 222,460 222,452 L221,428 L226,450 C227,458 236,456 235,448 L231,424 "
                 "L238,442 C240,448 248,446 246,438 L238,412 C236,394 226,378 210,374 C200,372 192,374 190,380 Z",
                 SKIN, width=SW - 1),
            path("M192,392 C180,392 176,402 182,410 C186,414 194,410 196,404", SKIN, width=SW - 1)]
    p += hand
    # neck and head
    p.append(rect(hx - 16, hy - 62, 32, 30, 8, SKIN, width=SW))
    p.append(path(f"M{n(hx - 22)},{n(hy - 50)} L{n(hx)},{n(hy - 64)} L{n(hx + 22)},{n(hy - 50)}", "#ffffff", width=4))
    p.append(circle(hx - 46, hy, 11, SKIN, width=SW) + circle(hx + 46, hy, 11, SKIN, width=SW))
    p.append(circle(hx, hy, 46, SKIN, width=SW))
    # hair peeking out under the hat
    p.append(path(f"M{n(hx - 44)},{n(hy + 26)} C{n(hx - 50)},{n(hy + 10)} {n(hx - 42)},{n(hy + 4)} "
                  f"{n(hx - 36)},{n(hy + 16)} C{n(hx - 34)},{n(hy + 6)} {n(hx - 26)},{n(hy + 12)} "
                  f"{n(hx - 24)},{n(hy + 30)} Z", HAIR, width=3))
    p.append(path(f"M{n(hx + 44)},{n(hy + 26)} C{n(hx + 50)},{n(hy + 10)} {n(hx + 42)},{n(hy + 4)} "
                  f"{n(hx + 36)},{n(hy + 16)} C{n(hx + 34)},{n(hy + 6)} {n(hx + 26)},{n(hy + 12)} "
                  f"{n(hx + 24)},{n(hy + 30)} Z", HAIR, width=3))
    # face: eyes, brows, nose, moustache, smile, cheeks
    for sx in (-1, 1):
        x = ex + sx * EYE_DX
        p.append(ellipse(x, ey, 6, 8, "#2b1a12", None))
        p.append(circle(x + 2, ey + 3, 2.2, "#ffffff", None))
        p.append(path(f"M{n(x - 9)},{n(ey + 12)} Q{n(x)},{n(ey + 17)} {n(x + 9)},{n(ey + 12)}", "none", HAIR, 4))
        p.append(ellipse(x + sx * 10, ey - 22, 9, 6, "#f7a1b5", None, fill_opacity="0.75"))
    p.append(ellipse(hx, ey - 14, 9, 8, "#f5b788", width=3.5))
    p.append(path(f"M{n(hx - 20)},{n(ey - 30)} Q{n(hx)},{n(ey - 50)} {n(hx + 20)},{n(ey - 30)}", "none", width=4))
    p.append(path(f"M{n(hx - 2)},{n(ey - 22)} C{n(hx - 10)},{n(ey - 18)} {n(hx - 22)},{n(ey - 22)} "
                  f"{n(hx - 24)},{n(ey - 30)} C{n(hx - 14)},{n(ey - 28)} {n(hx - 6)},{n(ey - 28)} {n(hx)},{n(ey - 24)} "
                  f"C{n(hx + 6)},{n(ey - 28)} {n(hx + 14)},{n(ey - 28)} {n(hx + 24)},{n(ey - 30)} "
                  f"C{n(hx + 22)},{n(ey - 22)} {n(hx + 10)},{n(ey - 18)} {n(hx + 2)},{n(ey - 22)} Z", HAIR, width=3))
    # straw hat
    by = hy + 40
    p.append(path(f"M{n(hx - 38)},{n(by)} C{n(hx - 38)},{n(by + 22)} {n(hx - 30)},{n(by + 30)} {n(hx)},{n(by + 30)} "
                  f"C{n(hx + 30)},{n(by + 30)} {n(hx + 38)},{n(by + 22)} {n(hx + 38)},{n(by)} Z", STRAW, width=SW))
    p.append(rect(hx - 38, by + 2, 76, 10, 0, "#d94b3b", width=3))
    p.append(ellipse(hx, by, 70, 13, STRAW, width=SW))
    p.append(path(f"M{n(hx - 56)},{n(by - 2)} Q{n(hx)},{n(by - 12)} {n(hx + 56)},{n(by - 2)}", "none", "#c99a2e", 2.5))
    p.append(highlight_ellipse(hx - 14, by + 21, 16, 5, rot=8))
    return doc(W, H, p)


def eye_blinking():
    cx, cy = BLINK_W / 2, BLINK_H / 2
    p = []
    for sx in (-1, 1):
        x = cx + sx * EYE_DX
        p.append(ellipse(x, cy, 11, 11.5, SKIN, None))
        p.append(path(f"M{n(x - 8)},{n(cy + 2)} Q{n(x)},{n(cy - 7)} {n(x + 8)},{n(cy + 2)}", "none", "#2b1a12", 3.5))
    return doc(BLINK_W, BLINK_H, p)
