"""Shapes for the germ game: three funny germs, three toy laser guns and their beams.

How the guns and beams are laid out, from the scene's numbers: on every tap at P the gun of the
hunted kind is moved so that its centre is at P + OFFSET (down and to the right of P), and its
beam, a child of the gun at a fixed point BEAM_AT of the gun picture's own space, is flashed. The
beam is never turned or scaled, so P always falls on the same point of the gun's space,
(W/2 - OFFSET.x, H/2 - OFFSET.y). Each gun is therefore drawn pointing from its centre towards P
with its muzzle MUZZLE px short of P, and each beam picture holds a ray from that muzzle point to
P, cut out around BEAM_AT. Only the ends of the ray are fixed, so the beam picture is as big as it
must be to reach them from BEAM_AT; where that leaves empty room it is empty.
"""
import math
from _svgkit import OUTLINE, HL, smooth_closed, path, ellipse, circle, rect, polygon, group, mix, f, blob_points

KINDS = {
    1: {"body": "#7ccb4a", "dark": "#3f8f2a", "glow": "#c8ff7a"},
    2: {"body": "#a66cff", "dark": "#6a3fb0", "glow": "#e6d2ff"},
    3: {"body": "#ff9f1c", "dark": "#c66a0a", "glow": "#ffe69a"},
}

# Per gun: centre offset from the tap, beam position in the gun's space, muzzle distance from P.
GUNS = {
    1: {"offset": (370.0, -370.0), "beam_at": (-52.743683, 552.0978), "muzzle": 200.0},
    2: {"offset": (460.0, -330.0), "beam_at": (-92.38405, 568.8805), "muzzle": 230.0},
    3: {"offset": (445.0, -180.0), "beam_at": (-58.581192, 556.8805), "muzzle": 200.0},
}
MARGIN = 10
GLOW = 16


# --- germs -------------------------------------------------------------------------------

GERM = 120


def germ_eyes(pts, r, look):
    out = ""
    for x, y in pts:
        out += circle(x, y, r, "#ffffff", width=4)
        px, py = x + look[0] * r * 0.3, y + look[1] * r * 0.3
        out += circle(px, py, r * 0.55, "#2a1a14", stroke=None)
        out += circle(px - r * 0.2, py + r * 0.22, r * 0.2, "#ffffff", stroke=None)
    return out


def germ(kind):
    c = KINDS[kind]
    cx = cy = GERM / 2
    b = ""
    if kind == 1:
        # a lumpy blob with soft round bumps, grinning
        for i in range(9):
            a = 2 * math.pi * i / 9 + 0.2
            b += circle(cx + 44 * math.cos(a), cy + 42 * math.sin(a), 10, c["body"], width=4)
        b += path(smooth_closed(blob_points(cx, cy, 42, 40, n=10, wobble=0.08, seed=11)), c["body"], width=4)
        b += circle(cx - 20, cy - 18, 6, c["dark"], stroke=None) + circle(cx + 24, cy - 8, 4, c["dark"], stroke=None)
        b += germ_eyes([(cx - 15, cy + 10), (cx + 15, cy + 12)], 12, (-0.6, 0.2))
        b += path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (f(cx - 18), f(cy - 10), f(cx), f(cy - 16), f(cx + 18),
                  f(cy - 8), f(cx + 2), f(cy - 30), f(cx - 18), f(cy - 10)), "#a8322a", width=3.5)
        b += ellipse(cx + 1, cy - 22, 6, 4, "#f7a1b5", stroke=None)
    elif kind == 2:
        # round, with wiggly little arms and a surprised "oh"
        for i in range(7):
            a = 2 * math.pi * i / 7 + 0.4
            x0, y0 = cx + 34 * math.cos(a), cy + 34 * math.sin(a)
            x1, y1 = cx + 54 * math.cos(a + 0.25), cy + 54 * math.sin(a + 0.25)
            xm, ym = cx + 46 * math.cos(a - 0.15), cy + 46 * math.sin(a - 0.15)
            d = "M%s,%s Q%s,%s %s,%s" % (f(x0), f(y0), f(xm), f(ym), f(x1), f(y1))
            b += path(d, stroke=OUTLINE, width=11) + path(d, stroke=c["body"], width=5)
            b += circle(x1, y1, 5, c["dark"], width=3)
        b += circle(cx, cy, 38, c["body"], width=4)
        b += circle(cx + 20, cy - 22, 5, c["dark"], stroke=None) + circle(cx - 26, cy - 6, 3.5, c["dark"], stroke=None)
        b += germ_eyes([(cx - 13, cy + 10), (cx + 13, cy + 10)], 11, (0.3, 0.5))
        b += ellipse(cx, cy - 14, 7, 8, "#a8322a", width=3.5)
    else:
        # an oval with soft horns, three eyes and a cheeky tongue
        b += path("M%s,%s Q%s,%s %s,%s" % (f(cx - 26), f(cy + 30), f(cx - 38), f(cy + 50), f(cx - 24), f(cy + 54)),
                  stroke=OUTLINE, width=12)
        b += path("M%s,%s Q%s,%s %s,%s" % (f(cx + 26), f(cy + 30), f(cx + 38), f(cy + 50), f(cx + 24), f(cy + 54)),
                  stroke=OUTLINE, width=12)
        b += path("M%s,%s Q%s,%s %s,%s" % (f(cx - 26), f(cy + 30), f(cx - 38), f(cy + 50), f(cx - 24), f(cy + 54)),
                  stroke=c["dark"], width=6)
        b += path("M%s,%s Q%s,%s %s,%s" % (f(cx + 26), f(cy + 30), f(cx + 38), f(cy + 50), f(cx + 24), f(cy + 54)),
                  stroke=c["dark"], width=6)
        b += ellipse(cx, cy - 4, 44, 38, c["body"], width=4)
        for x, y, r in ((cx - 30, cy - 18, 5), (cx + 30, cy - 20, 6), (cx + 34, cy + 4, 3.5), (cx - 34, cy + 6, 3)):
            b += circle(x, y, r, c["dark"], stroke=None)
        b += germ_eyes([(cx - 18, cy + 8), (cx + 18, cy + 8)], 10, (-0.4, 0.3))
        b += germ_eyes([(cx, cy + 20)], 8, (0.2, 0.5))
        b += path("M%s,%s Q%s,%s %s,%s" % (f(cx - 16), f(cy - 14), f(cx), f(cy - 26), f(cx + 16), f(cy - 14)),
                  width=4)
        b += path("M%s,%s Q%s,%s %s,%s Z" % (f(cx + 2), f(cy - 19), f(cx + 8), f(cy - 32), f(cx + 12), f(cy - 17)),
                  "#f7a1b5", width=3)
    b += ellipse(cx - 16, cy + 26, 10, 5, extra=HL, stroke=None)
    return b


def hint(kind, size=130):
    """The hunted kind's card: its germ inside a target ring, framed in its colour."""
    c = KINDS[kind]
    s = size
    b = rect(6, 6, s - 12, s - 12, r=18, fill="#ffffff", width=5)
    b += rect(12, 12, s - 24, s - 24, r=14, fill=c["glow"], stroke=c["body"], width=6)
    b += circle(s / 2, s / 2, 46, "none", stroke="#e8433a", width=5)
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        b += path("M%s,%s L%s,%s" % (f(s / 2 + dx * 40), f(s / 2 + dy * 40), f(s / 2 + dx * 56), f(s / 2 + dy * 56)),
                  stroke="#e8433a", width=5)
    b += group(germ(kind), "translate(%s,%s) scale(0.62) translate(%s,%s)" % (f(s / 2), f(s / 2), f(-GERM / 2), f(-GERM / 2)))
    return b


# --- guns and beams ----------------------------------------------------------------------

GUN_PARTS = {
    # local space: muzzle tip at the origin, the gun runs back along +x, +y is the gun's top
    "barrel": [(14, -20), (170, -20), (170, 20), (14, 20)],
    "body": [(150, -50), (380, -50), (408, -30), (412, 30), (390, 58), (160, 58), (146, 30)],
    "sight": [(236, 56), (244, 84), (306, 84), (314, 56)],
    "handle": [(296, -46), (362, -46), (398, -168), (340, -176)],
}


def gun_geometry(index):
    """Unit vectors and the muzzle point, in canvas directions with P at the origin."""
    g = GUNS[index]
    dx, dy = g["offset"]
    n = math.hypot(dx, dy)
    u = (dx / n, dy / n)             # from P towards the gun's centre: the gun's back
    up = (-u[1], u[0])               # the gun's top side
    if up[1] < 0:
        up = (-up[0], -up[1])
    muzzle = (u[0] * g["muzzle"], u[1] * g["muzzle"])
    return u, up, muzzle


def to_canvas(index, pts):
    u, up, m = gun_geometry(index)
    return [(m[0] + x * u[0] + y * up[0], m[1] + x * u[1] + y * up[1]) for x, y in pts]


def gun_size(index):
    """Smallest picture, centred on the gun's centre (P + offset), that holds the whole gun."""
    ox, oy = GUNS[index]["offset"]
    xs, ys = [], []
    for pts in GUN_PARTS.values():
        for x, y in to_canvas(index, pts):
            xs.append(x - ox)
            ys.append(y - oy)
    xs += [to_canvas(index, [(0, 30)])[0][0] - ox, to_canvas(index, [(0, -30)])[0][0] - ox]
    ys += [to_canvas(index, [(0, 30)])[0][1] - oy, to_canvas(index, [(0, -30)])[0][1] - oy]
    w = 2 * (max(abs(v) for v in xs) + MARGIN)
    h = 2 * (max(abs(v) for v in ys) + MARGIN)
    return int(math.ceil(w)), int(math.ceil(h))


def own(index, pt):
    """A canvas point (P at the origin) in the gun picture's own space."""
    w, h = gun_size(index)
    ox, oy = GUNS[index]["offset"]
    return (pt[0] - ox + w / 2, pt[1] - oy + h / 2)


def gun(index):
    c = KINDS[index]
    P = lambda pts: [own(index, p) for p in to_canvas(index, pts)]  # noqa: E731
    b = path(polygon(P(GUN_PARTS["handle"])), c["dark"], width=6)
    guard = P([(250, -48), (258, -94), (300, -94)])
    b += path("M%s,%s L%s,%s L%s,%s" % (f(guard[0][0]), f(guard[0][1]), f(guard[1][0]), f(guard[1][1]),
                                        f(guard[2][0]), f(guard[2][1])), width=7)
    b += path(polygon(P([(276, -48), (286, -48), (280, -76), (272, -74)])), "#ffd23f", width=3.5)
    b += path(polygon(P(GUN_PARTS["barrel"])), "#d8e3ea", width=6)
    for x in (50, 86, 122):
        b += path(polygon(P([(x, -26), (x + 16, -26), (x + 16, 26), (x, 26)])), c["dark"], width=5)
    b += path(smooth_closed(P(GUN_PARTS["body"]), 0.5), c["body"], width=6)
    b += path(polygon(P(GUN_PARTS["sight"])), c["dark"], width=5)
    b += path(polygon(P([(200, -20), (320, -20), (320, 30), (200, 30)])), c["glow"], width=5)
    for x in (222, 262, 302):
        b += circle(*P([(x - 2, 5)])[0], 9, "#ffffff", width=3)
    b += path(polygon(P([(340, 36), (380, 36), (380, 46), (340, 46)])), "#ffd23f", width=3)
    tip = P([(0, 0)])[0]
    b += path(polygon(P([(0, -30), (18, -30), (18, 30), (0, 30)])), c["body"], width=6)
    b += circle(*P([(-2, 0)])[0], 12, c["glow"], width=4)
    b += path(polygon(P([(170, 40), (360, 40), (360, 50), (170, 50)])), extra=HL, stroke=None)
    b += circle(tip[0], tip[1], 5, "#ffffff", stroke=None)
    return gun_size(index), b


def beam(index):
    """(w, h, body) of the beam: a ray from the muzzle to P, cut out around the beam's point."""
    _, _, m = gun_geometry(index)
    cx, cy = GUNS[index]["beam_at"]
    a = own(index, m)
    b = own(index, (0.0, 0.0))
    hw = max(abs(a[0] - cx), abs(b[0] - cx)) + GLOW
    hh = max(abs(a[1] - cy), abs(b[1] - cy)) + GLOW
    w, h = int(math.ceil(2 * hw)), int(math.ceil(2 * hh))
    shift = lambda p: (p[0] - cx + w / 2, p[1] - cy + h / 2)  # noqa: E731
    a, b = shift(a), shift(b)
    c = KINDS[index]
    line = "M%s,%s L%s,%s" % (f(a[0]), f(a[1]), f(b[0]), f(b[1]))
    body = path(line, stroke=c["body"], width=22, extra='stroke-opacity="0.45"')
    body += path(line, stroke=c["body"], width=12)
    body += path(line, stroke="#ffffff", width=5)
    # a little star where it hits
    star = []
    for i in range(10):
        r = 14 if i % 2 == 0 else 6
        ang = math.pi / 2 + i * math.pi / 5
        star.append((b[0] + r * math.cos(ang), b[1] + r * math.sin(ang)))
    body += path(polygon(star), "#ffffff", stroke=c["body"], width=3)
    return w, h, body, a, b
