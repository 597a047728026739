"""The title screen's cow: body, face, ears, tail, tail hairs and nose, as one rig.

Sizes come from where the title places the parts (all in the parent picture's own space,
origin at its lower-left corner, y up):

- face at (290.8, 306.5) in the body: the body is 400 x 350, the head sits on its front (right)
  shoulder and rises 72 px above it, as a cow's head does when it looks at the player.
- ears hang from the face's top corners: right ear's top-right at (287.5, 216.5), left ear's
  top-left at (-42.1, 218.5). Those corners lie 40 px outside a face of 248 px, symmetric about
  x = 123, the middle of the two lenses (76.2 and 169.2): so the face is 248 x 232 and the ears
  stick out 40 px on each side; their inner halves hide behind the head (z -9).
- lenses (24 px pupils drawn elsewhere) at (76.2, 154.5) and (169.2, 158.5) glance up to 4 px
  each way: the eye whites are 46 x 52 ovals around those points.
- nose at (132, 66.5): the pink snout, 140 x 80, over the face's white muzzle.
- tail's top-right at (22.1, 284.5) in the body, behind it: the tail (34 x 160) hangs from the
  rump; tail hairs pivot on their bottom-right corner at (28.9, -3.5) in the tail and swing
  between 10 and 40 degrees clockwise, so the tuft is drawn tilted back by the middle of that
  swing (25 degrees) and hangs straight over the tail's tip half-way through each flick.
- the milking machines on the title stand at x 283..358, tops 46..86 on the canvas, under the
  cow's rear: the udder is at body x 95..175, lowest teat at y 56.
"""

import math

from _svgkit import (COW_BLACK, COW_WHITE, OUTLINE, PINK, blob, circle, doc, el, ellipse,
                        group, highlight_ellipse, n, path, rect)

BODY_W, BODY_H = 400, 350
FACE_W, FACE_H = 248, 232
EAR_W, EAR_H = 96, 60
TAIL_W, TAIL_H = 34, 160
HAIRS_W, HAIRS_H = 52, 64
NOSE_W, NOSE_H = 140, 80

LENS_L = (76.2, 154.5)
LENS_R = (169.2, 158.5)
HAIRS_PIVOT_IN_TAIL = (28.87, -3.5)
TAIL_TIP = (15.0, 50.0)        # where the tail ends, inside the tuft
HAIRS_MID_SWING = 25.0         # degrees clockwise

SW = 5                          # outline width at this size
HOOF = "#5b4a48"
UDDER = "#f7a1b5"
HORN = "#fff0c8"


def body():
    parts = []
    clip = '<clipPath id="torso"><path d="{d}"/></clipPath>'
    torso = ("M70,322 C30,322 12,296 14,250 L18,160 C20,118 44,98 92,98 L318,98 "
             "C360,98 378,130 376,180 L372,262 C368,306 344,322 300,322 Z")
    defs = clip.format(d=torso)

    def leg(x, far):
        fill = "#e4e0d8" if far else COW_WHITE
        g = path(f"M{x},140 L{x},26 C{x},16 {x + 4},12 {x + 10},12 L{x + 34},12 "
                 f"C{x + 40},12 {x + 44},16 {x + 44},26 L{x + 44},140 Z", fill, width=SW)
        g += path(f"M{x - 2},30 L{x - 2},10 C{x - 2},4 {x + 2},2 {x + 8},2 L{x + 38},2 "
                  f"C{x + 42},2 {x + 46},4 {x + 46},10 L{x + 46},30 Z", HOOF, width=SW)
        return g

    # far legs first, a little darker, then the near ones
    parts += [leg(52, True), leg(262, True)]
    parts += [leg(24, False), leg(300, False)]
    # udder with four teats, under the belly towards the rear
    udder = path("M96,110 C96,80 112,68 136,68 C160,68 176,80 176,110 Z", UDDER, width=SW)
    teats = "".join(path(f"M{x - 6},76 L{x - 5},58 C{x - 4},54 {x + 4},54 {x + 5},58 L{x + 6},76 Z",
                         UDDER, width=SW - 1) for x in (108, 128, 146, 164))
    parts += [teats, udder]
    parts.append(path(torso, COW_WHITE, width=SW))
    spots = [blob(72, 250, 44, 9, 1.3, squash=0.8), blob(180, 140, 40, 9, 2.7, squash=0.75),
             blob(214, 282, 34, 8, 4.1, squash=0.85), blob(330, 150, 30, 8, 5.5),
             blob(26, 150, 26, 7, 6.2), blob(120, 330, 30, 8, 7.9, squash=0.7)]
    parts.append(group([path(d, COW_BLACK, None) for d in spots], clip_path="url(#torso)"))
    parts.append(path(torso, "none", width=SW))
    parts.append(highlight_ellipse(130, 296, 80, 14, rot=-4))
    return doc(BODY_W, BODY_H, parts, defs=defs)


HEAD = ("M123,214 C182,214 222,200 230,160 C236,130 232,110 222,96 C238,68 230,18 188,8 "
        "C160,1 100,1 66,8 C24,18 12,68 30,96 C16,112 12,134 18,160 C26,200 64,214 123,214 Z")


def face():
    defs = f'<clipPath id="head"><path d="{HEAD}"/></clipPath>'
    parts = []
    # little horns behind the head
    for x, lean in ((76, -1), (172, 1)):
        tip = x + 16 * lean
        parts.append(path(f"M{x - 13},196 C{x - 10},212 {tip - 6},222 {tip},229 "
                          f"C{tip + 6},220 {x + 12},210 {x + 13},196 Z", HORN, width=SW - 1))
    parts.append(path(HEAD, COW_WHITE, width=SW))
    patch = blob(58, 176, 52, 9, 3.3, wobble=0.15, squash=0.9)
    forelock = blob(150, 214, 34, 8, 8.8, wobble=0.2, squash=0.6)
    parts.append(group([path(patch, COW_BLACK, None), path(forelock, COW_BLACK, None)], clip_path="url(#head)"))
    parts.append(path(HEAD, "none", width=SW))
    # eye whites: room for a 24 px pupil to glance 4 px each way
    for (x, y) in (LENS_L, LENS_R):
        parts.append(ellipse(x, y, 23, 26, "#ffffff", width=SW - 1))
        parts.append(path(f"M{n(x - 16)},{n(y + 30)} Q{n(x)},{n(y + 40)} {n(x + 16)},{n(y + 32)}", "none", width=4))
    # cheeks and a smile under the snout
    parts.append(ellipse(36, 112, 14, 9, PINK, None, fill_opacity="0.7"))
    parts.append(ellipse(214, 116, 14, 9, PINK, None, fill_opacity="0.7"))
    parts.append(path("M104,20 Q132,6 162,20", "none", width=4))
    parts.append(highlight_ellipse(96, 200, 40, 9, rot=6))
    return doc(FACE_W, FACE_H, parts, defs=defs)


def ear(mirror):
    # drawn as the right ear: root (hidden behind the head) on the left, tip at the outer side
    parts = [path("M6,44 C20,62 60,60 88,36 C96,28 94,18 84,18 C56,16 22,20 8,30 C2,34 2,40 6,44 Z", COW_WHITE, width=SW),
             path("M22,40 C38,50 62,46 80,30 C60,26 36,28 22,34 Z", PINK, None),
             highlight_ellipse(50, 50, 20, 4, rot=-8)]
    if mirror:
        parts = [group(parts, transform=f"translate({EAR_W} 0) scale(-1 1)")]
    return doc(EAR_W, EAR_H, parts)


def right_ear():
    return ear(False)


def left_ear():
    return ear(True)


def tail():
    tip = TAIL_TIP
    # the root's round end starts behind the rump (the body's edge is at x 26 here), then the
    # tail swings out to the left and hangs down to its tip inside the tuft
    d = f"M26,146 C20,124 6,104 8,80 C9,66 {n(tip[0])},{n(tip[1] + 14)} {n(tip[0])},{n(tip[1])}"
    end = f"M8,80 C9,66 {n(tip[0])},{n(tip[1] + 14)} {n(tip[0])},{n(tip[1])}"
    parts = [path(d, "none", OUTLINE, 10 + 2 * 3.5), path(d, "none", COW_WHITE, 10),
             path(end, "none", COW_BLACK, 10)]
    return doc(TAIL_W, TAIL_H, parts)


def _rot_cw(v, deg):
    a = math.radians(deg)
    return (v[0] * math.cos(a) + v[1] * math.sin(a), -v[0] * math.sin(a) + v[1] * math.cos(a))


def tail_hairs_centre():
    """Where the tuft's centre lies in its own picture, so that it covers the tail's tip at
    mid-swing. The picture's bottom-right corner is the pivot."""
    px, py = HAIRS_PIVOT_IN_TAIL
    v = (TAIL_TIP[0] - px, TAIL_TIP[1] - 8 - py)      # tuft centre a little below the tip
    back = _rot_cw(v, -HAIRS_MID_SWING)
    return (HAIRS_W + back[0], back[1])


def tail_hairs():
    cx, cy = tail_hairs_centre()
    # a hanging tuft, drawn about its own centre, then tilted back by the mid-swing angle
    # (positive rotation in this y-up drawing turns counter-clockwise on screen)
    tuft = ("M0,22 C10,22 16,12 15,0 C15,-10 18,-18 12,-26 C9,-20 6,-24 3,-30 C0,-24 -4,-26 -6,-30 "
            "C-8,-22 -12,-24 -15,-26 C-16,-16 -15,-8 -15,0 C-16,12 -10,22 0,22 Z")
    g = group([path(tuft, COW_BLACK, width=4),
               path("M-6,14 C-9,6 -9,-4 -7,-12", "none", "#ffffff", 3, stroke_opacity="0.35")],
              transform=f"translate({n(cx)} {n(cy)}) rotate({n(HAIRS_MID_SWING)})")
    return doc(HAIRS_W, HAIRS_H, [g])


def nose():
    parts = [ellipse(70, 40, 66, 36, "#f48fab", width=SW),
             ellipse(46, 40, 11, 15, "#8c3b4f", None, transform="rotate(-14 46 40)"),
             ellipse(94, 40, 11, 15, "#8c3b4f", None, transform="rotate(14 94 40)"),
             highlight_ellipse(70, 64, 34, 6)]
    return doc(NOSE_W, NOSE_H, parts)


PICTURES = {
    "main page/cow/body.png": body,
    "main page/cow/face.png": face,
    "main page/cow/left-ear.png": left_ear,
    "main page/cow/right-ear.png": right_ear,
    "main page/cow/tail.png": tail,
    "main page/cow/tail-hairs.png": tail_hairs,
    "main page/cow/nose.png": nose,
}
