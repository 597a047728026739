"""The cow picture: one big left-facing cow, 420 x 430, drawn per colour and walk frame.

Everything here is in the cow picture's own space (origin lower-left, y up), the space
in which the rig places ears, tail, nose and lenses and the washing scene places dirt
and insects. The head never moves between frames, so the rig parts always sit right;
only the legs swing and the trunk bobs a few pixels.
"""
import math
from _svgkit import (OUTLINE, HIGHLIGHT, smooth_closed, polygon, path, ellipse, mix, doc, f)

WIDTH, HEIGHT = 420, 430
STROKE = 5

HOOF = "#5c4033"
UDDER = "#f7a1b5"
TEAT = "#ee8aa2"
HORN = "#fff4d6"
EYE_WHITE = "#ffffff"

# Lens centres of the rig; the eye whites leave room for a 24 px pupil glancing 3-4 px.
LEFT_EYE = (47.5, 316.0)
RIGHT_EYE = (126.9, 314.0)
EYE_RX, EYE_RY = 26.5, 28.5

TRUNK = [(152, 384), (196, 374), (240, 364), (300, 360), (356, 360), (386, 350), (400, 322),
         (403, 272), (396, 222), (388, 180), (370, 154), (334, 156), (282, 150), (222, 154),
         (172, 164), (140, 184), (128, 230), (132, 300), (138, 352)]

HEAD = [(90, 409), (132, 402), (160, 382), (172, 346), (172, 304), (160, 262), (138, 222),
        (112, 204), (84, 200), (56, 204), (32, 222), (12, 262), (4, 304), (6, 348), (20, 382),
        (48, 402)]

BLAZE = [(78, 412), (104, 412), (110, 372), (99, 342), (103, 300), (118, 262), (114, 214),
         (54, 214), (50, 262), (64, 300), (72, 342), (64, 372)]

EYE_PATCH = [(94, 374), (130, 388), (162, 370), (172, 330), (162, 290), (128, 280), (98, 294),
             (88, 334)]

# Leg tops (hidden in the trunk), knee or hock, and the bottom of the hoof, per frame.
# Frame 1 stands; frames 2 and 3 are the two halves of a diagonal-pair walk.
LEGS = {
    1: {"ff": [(210, 200), (210, 92), (210, 8)], "fh": [(300, 205), (310, 98), (302, 8)],
        "nf": [(132, 195), (129, 88), (126, 3)], "nh": [(358, 195), (372, 96), (358, 3)]},
    2: {"ff": [(210, 200), (222, 95), (236, 8)], "fh": [(300, 205), (294, 102), (276, 20)],
        "nf": [(132, 195), (110, 94), (94, 16)], "nh": [(358, 195), (386, 100), (392, 3)]},
    3: {"ff": [(210, 200), (196, 97), (182, 20)], "fh": [(300, 205), (318, 98), (326, 8)],
        "nf": [(132, 195), (140, 88), (150, 3)], "nh": [(358, 195), (362, 102), (336, 16)]},
}
BOB = {1: 0, 2: 3, 3: -1}
LEG_WIDTHS = {"nf": (56, 42, 33), "ff": (50, 38, 31), "nh": (66, 44, 33), "fh": (60, 40, 31)}

COLOURS = {
    "black": {
        "body": "#2f2f36", "patch": "#f7f4ee", "blaze": True, "eye_patch": False,
        "patches": [
            [(214, 146), (240, 200), (292, 214), (338, 196), (352, 146)],
            [(150, 300), (184, 334), (222, 320), (230, 282), (202, 250), (160, 256)],
            [(268, 372), (292, 340), (338, 342), (356, 372)],
            [(370, 282), (394, 304), (416, 284), (404, 244), (378, 250)],
        ],
        "socks": {"nf": 0.55, "nh": 0.5, "ff": 0.45},
    },
    "brown": {
        "body": "#9a5a2e", "patch": "#f7f4ee", "blaze": True, "eye_patch": False,
        "patches": [
            [(136, 146), (164, 204), (232, 194), (262, 146)],
            [(268, 298), (308, 332), (356, 314), (352, 262), (302, 250)],
            [(196, 378), (222, 344), (256, 352), (262, 378)],
        ],
        "socks": {"nf": 0.5, "nh": 0.45},
    },
    "white": {
        "body": "#f7f4ee", "patch": "#9a5a2e", "blaze": False, "eye_patch": True,
        "patches": [
            [(226, 376), (238, 330), (280, 310), (322, 330), (328, 376)],
            [(358, 300), (384, 332), (418, 322), (418, 250), (386, 238), (360, 262)],
            [(158, 252), (178, 278), (212, 266), (206, 228), (174, 222)],
        ],
        "socks": {},
    },
}

# The white cow is shown mirrored in the farmyard with a rig laid out for a picture
# about 14 px narrower; drawing it 5 px to the right splits that difference between
# the mirrored and the standard rig so the pupils stay inside the eye whites in both.
SHIFT = {"black": 0, "brown": 0, "white": 5}


def _unit(dx, dy):
    n = math.hypot(dx, dy)
    return dx / n, dy / n


def _leg_shapes(top, knee, hoof, widths):
    """Outline of a two-segment leg ending at the fetlock, the sock band, and the hoof."""
    wt, wk, wf = widths
    d2 = _unit(hoof[0] - knee[0], hoof[1] - knee[1])
    fet = (hoof[0] - d2[0] * 17, hoof[1] - d2[1] * 17)
    d1 = _unit(knee[0] - top[0], knee[1] - top[1])
    d2 = _unit(fet[0] - knee[0], fet[1] - knee[1])
    n1 = (-d1[1], d1[0])
    n2 = (-d2[1], d2[0])
    nk = _unit(n1[0] + n2[0], n1[1] + n2[1])

    def off(p, n, w, s):
        return (p[0] + n[0] * w / 2 * s, p[1] + n[1] * w / 2 * s)

    a_l, a_r = off(top, n1, wt, 1), off(top, n1, wt, -1)
    k_l, k_r = off(knee, nk, wk * 1.08, 1), off(knee, nk, wk * 1.08, -1)
    f_l, f_r = off(fet, n2, wf, 1), off(fet, n2, wf, -1)
    leg = "M%s,%sQ%s,%s %s,%sL%s,%sQ%s,%s %s,%sZ" % tuple(
        f(v) for v in (a_l + k_l + f_l + f_r + k_r + a_r))

    def sock(fraction):
        s = (fet[0] + (knee[0] - fet[0]) * fraction, fet[1] + (knee[1] - fet[1]) * fraction)
        ws = wf + (wk - wf) * fraction
        s_l, s_r = off(s, n2, ws + 2, 1), off(s, n2, ws + 2, -1)
        mid = (s[0] - d2[0] * 7, s[1] - d2[1] * 7)
        return "M%s,%sQ%s,%s %s,%sL%s,%sL%s,%sZ" % tuple(
            f(v) for v in (s_l + mid + s_r + off(fet, n2, wf + 2, -1) + off(fet, n2, wf + 2, 1)))

    h_tl, h_tr = off(fet, n2, wf + 3, 1), off(fet, n2, wf + 3, -1)
    h_bl, h_br = off(hoof, n2, wf + 10, 1), off(hoof, n2, wf + 10, -1)
    hoof_d = "M%s,%sL%s,%sL%s,%sL%s,%sZ" % tuple(f(v) for v in (h_tl + h_bl + h_br + h_tr))
    band = (fet[0] + d2[0] * 6, fet[1] + d2[1] * 6)
    band_d = "M%s,%sL%s,%s" % tuple(f(v) for v in (off(band, n2, wf + 5, 1) + off(band, n2, wf + 5, -1)))
    return leg, sock, hoof_d, band_d


def _leg(name, frame, fill, sock_colour, sock_at, bob):
    top, knee, hoof = LEGS[frame][name]
    top = (top[0], top[1] + bob)
    leg, sock, hoof_d, band_d = _leg_shapes(top, knee, hoof, LEG_WIDTHS[name])
    out = [path(leg, fill=fill, stroke=None)]
    if sock_at:
        out.append(path(sock(sock_at), fill=sock_colour, stroke=None))
    out.append(path(leg, stroke=OUTLINE, width=STROKE))
    out.append(path(hoof_d, fill=HOOF, width=STROKE))
    out.append(path(band_d, stroke=mix(HOOF, "#000000", 0.3), width=2.5))
    return "\n".join(out)


def _horn(base, tip, lean):
    bx, by = base
    tx, ty = tip
    d = "M%s,%sQ%s,%s %s,%sQ%s,%s %s,%sZ" % tuple(f(v) for v in (
        bx - 10, by, bx - 10 + lean, (by + ty) / 2 + 4, tx, ty,
        bx + 10 + lean, (by + ty) / 2 - 2, bx + 10, by))
    return path(d, fill=HORN, width=4)


def _teat(tx, top, tip, half=6):
    return path("M%s,%sL%s,%sQ%s,%s %s,%sL%s,%sZ" % tuple(f(v) for v in (
        tx - half, top, tx - half + 1, tip + 8, tx, tip, tx + half - 1, tip + 8, tx + half, top)), fill=TEAT, width=4)


# The milking shed draws the cow at (456.5, 262.5) and its three machines put their teat cups' tops
# at y 63.5 (x 208..299), 67.5 (x 262..353) and 97.5 (x 291..382) in this picture's space: the
# full udder hangs down to them, a low front lobe and a higher rear one, its teats ending inside
# the cups that arrive under them.
MILK_UDDER = [(214, 160), (203, 120), (204, 84), (212, 66), (230, 60), (262, 59), (290, 61), (301, 70),
              (306, 88), (318, 97), (350, 97), (378, 99), (392, 118), (390, 158), (300, 172)]
MILK_TEATS = ((242, 62, 46), (272, 62, 46), (330, 98, 82), (356, 98, 82))


def _milking_udder(dx):
    g = [path(smooth_closed([(x + dx, y) for x, y in MILK_UDDER]), fill=UDDER, width=STROKE)]
    for tx, top, tip in MILK_TEATS:
        g.append(_teat(tx + dx, top, tip, 7))
    g.append(path("M%s,120 Q%s,100 %s,84" % (f(302 + dx), f(308 + dx), f(298 + dx)), stroke=mix(UDDER, OUTLINE, 0.35),
                  width=3))
    g.append(ellipse(236 + dx, 112, 15, 24, extra=HIGHLIGHT, stroke=None))
    return "\n".join(g)


def cow(colour, frame, milking=False):
    """`milking`: the full udder the milking shed's machines reach, in place of the small one."""
    c = COLOURS[colour]
    body, patch = c["body"], c["patch"]
    far = mix(body, "#000000", 0.14) if colour != "white" else "#e2ddd2"
    far_patch = mix(patch, "#000000", 0.1)
    bob = BOB[frame]
    trunk_d = smooth_closed([(x, y + bob) for x, y in TRUNK])
    head_d = smooth_closed(HEAD)
    socks = c["socks"]
    defs = ('<clipPath id="trunk"><path d="%s"/></clipPath>'
            '<clipPath id="head"><path d="%s"/></clipPath>' % (trunk_d, head_d))
    g = []
    # far legs, the udder between them, then the near legs; the trunk hides all their tops
    for name in ("ff", "fh"):
        g.append(_leg(name, frame, far, far_patch, socks.get(name), bob))
    if not milking:
        g.append(ellipse(306, 140 + bob, 40, 28, fill=UDDER, width=STROKE))
        for tx in (286, 306, 326):
            g.append(_teat(tx, 124 + bob, 100 + bob))
        g.append(ellipse(296, 146 + bob, 14, 6, extra=HIGHLIGHT, stroke=None))
    for name in ("nf", "nh"):
        g.append(_leg(name, frame, body, patch, socks.get(name), bob))
    if milking:
        g.append(_milking_udder(-SHIFT[colour]))
    g.append(path(trunk_d, fill=body, stroke=None))
    spots = "".join(path(smooth_closed([(x, y + bob) for x, y in p]), fill=patch, stroke=None)
                    for p in c["patches"])
    spots += ellipse(282, 340 + bob, 78, 11, stroke=None, extra=HIGHLIGHT + ' transform="rotate(-2 282 %s)"' % f(340 + bob))
    g.append('<g clip-path="url(#trunk)">%s</g>' % spots)
    g.append(path(trunk_d, width=STROKE))
    # the head stays put in every frame: the rig's parts are pinned to it
    g.append(_horn((42, 396), (22, 424), -10))
    g.append(_horn((136, 396), (156, 424), 10))
    g.append(path(head_d, fill=body, stroke=None))
    marks = ""
    if c["blaze"]:
        marks += path(smooth_closed(BLAZE, 0.8), fill=patch, stroke=None)
    if c["eye_patch"]:
        marks += path(smooth_closed(EYE_PATCH), fill=patch, stroke=None)
    marks += ellipse(62, 386, 26, 9, stroke=None, extra=HIGHLIGHT + ' transform="rotate(12 62 386)"')
    g.append('<g clip-path="url(#head)">%s</g>' % marks)
    g.append(path(head_d, width=STROKE))
    for (ex, ey), side in ((LEFT_EYE, -1), (RIGHT_EYE, 1)):
        g.append(ellipse(ex, ey, EYE_RX, EYE_RY, fill=EYE_WHITE, width=4.5))
        # two lashes at the outer corner
        for ang, ln in ((52, 10), (28, 9)):
            a = math.radians(ang)
            sx = ex + side * EYE_RX * math.cos(a)
            sy = ey + EYE_RY * math.sin(a)
            g.append(path("M%s,%sL%s,%s" % (f(sx), f(sy), f(sx + side * ln * math.cos(a)),
                                              f(sy + ln * math.sin(a))), width=4))
    body_svg = "\n".join(g)
    if SHIFT[colour]:
        body_svg = '<g transform="translate(%d 0)">\n%s\n</g>' % (SHIFT[colour], body_svg)
    return doc(WIDTH, HEIGHT, body_svg, defs=defs)
