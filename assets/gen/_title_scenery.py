"""Scenery pieces for the full-screen backgrounds (title and loading screens), y-up canvas space."""

import math

from _svgkit import (BARN_RED, CREAM, DARK_GRASS, GRASS, OUTLINE, WOOD, YELLOW, blob, circle, el,
                        ellipse, group, highlight_ellipse, n, path, poly, rect, smooth_closed)


def sky(gid, top, bottom, w=960, h=640):
    """A vertical gradient rectangle; returns (defs, shape)."""
    g = (f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="{h}">'
         f'<stop offset="0" stop-color="{bottom}"/><stop offset="1" stop-color="{top}"/></linearGradient>')
    return g, rect(0, 0, w, h, 0, f"url(#{gid})", None)


def cloud(cx, cy, s=1.0, sw=4, fill="#ffffff"):
    puffs = [(-46, 0, 26), (-18, 14, 32), (20, 18, 30), (48, 2, 24), (0, -4, 28)]
    circles = [(cx + dx * s, cy + dy * s, r * s) for dx, dy, r in puffs]
    base = rect(cx - 60 * s, cy - 22 * s, 120 * s, 26 * s, 13 * s, fill, None)
    rim = "".join(circle(x, y, r, "none", OUTLINE, sw * 2) for x, y, r in circles)
    rim += rect(cx - 60 * s, cy - 22 * s, 120 * s, 26 * s, 13 * s, "none", width=sw * 2)
    fill_ = "".join(circle(x, y, r, fill, None) for x, y, r in circles) + base
    return rim + fill_ + highlight_ellipse(cx - 14 * s, cy + 28 * s, 22 * s, 6 * s)


def sun(cx, cy, r, face=True):
    p = []
    for i in range(12):
        a = 2 * math.pi * i / 12
        tip = (cx + (r + 26) * math.cos(a), cy + (r + 26) * math.sin(a))
        l = (cx + (r + 4) * math.cos(a - 0.16), cy + (r + 4) * math.sin(a - 0.16))
        rr = (cx + (r + 4) * math.cos(a + 0.16), cy + (r + 4) * math.sin(a + 0.16))
        p.append(poly([l, tip, rr], "#ffb627", width=4))
    p.append(circle(cx, cy, r, YELLOW, width=5))
    if face:
        p.append(ellipse(cx - r * 0.32, cy + r * 0.12, r * 0.09, r * 0.13, OUTLINE, None))
        p.append(ellipse(cx + r * 0.32, cy + r * 0.12, r * 0.09, r * 0.13, OUTLINE, None))
        p.append(path(f"M{n(cx - r * 0.38)},{n(cy - r * 0.22)} Q{n(cx)},{n(cy - r * 0.55)} "
                      f"{n(cx + r * 0.38)},{n(cy - r * 0.22)}", "none", width=4))
        p.append(ellipse(cx - r * 0.55, cy - r * 0.2, r * 0.14, r * 0.09, "#ff8a5c", None, fill_opacity="0.6"))
        p.append(ellipse(cx + r * 0.55, cy - r * 0.2, r * 0.14, r * 0.09, "#ff8a5c", None, fill_opacity="0.6"))
    p.append(highlight_ellipse(cx - r * 0.3, cy + r * 0.55, r * 0.35, r * 0.14, rot=10))
    return "".join(p)


def hills(points, fill, sw=4, bottom=0):
    """A hill band: smooth curve through points from left to right, closed along y = bottom."""
    d = f"M{n(points[0][0])},{n(bottom)} L{n(points[0][0])},{n(points[0][1])}"
    for i in range(len(points) - 1):
        p0 = points[i - 1] if i > 0 else points[i]
        p1, p2 = points[i], points[i + 1]
        p3 = points[i + 2] if i + 2 < len(points) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{n(c1[0])},{n(c1[1])} {n(c2[0])},{n(c2[1])} {n(p2[0])},{n(p2[1])}"
    d += f" L{n(points[-1][0])},{n(bottom)} Z"
    return path(d, fill, width=sw)


def tree(x, y, s=1.0, leaf=DARK_GRASS, fruit=None, seed=1.0):
    p = [path(f"M{n(x - 10 * s)},{n(y)} L{n(x - 7 * s)},{n(y + 60 * s)} L{n(x + 7 * s)},{n(y + 60 * s)} "
              f"L{n(x + 10 * s)},{n(y)} Z", WOOD, width=4)]
    p.append(path(blob(x, y + 88 * s, 46 * s, 9, seed, wobble=0.12), leaf, width=4))
    if fruit:
        for i, (dx, dy) in enumerate(((-20, 8), (14, 20), (4, -14), (24, -4), (-10, 30))):
            p.append(circle(x + dx * s, y + (88 + dy) * s, 5 * s, fruit, width=2.5))
    p.append(highlight_ellipse(x - 14 * s, y + 110 * s, 16 * s, 8 * s, rot=20))
    return "".join(p)


def bush(x, y, s=1.0, fill=DARK_GRASS, seed=2.0):
    """A round bush standing on y: a green cloud with a flat bottom."""
    return cloud(x, y + 22 * s, s * 0.7, sw=4, fill=fill)


def flower(x, y, color, s=1.0):
    p = [path(f"M{n(x)},{n(y)} L{n(x)},{n(y + 16 * s)}", "none", "#3f8a2a", 3)]
    for i in range(5):
        a = 2 * math.pi * i / 5 + 0.3
        p.append(circle(x + 6 * s * math.cos(a), y + 20 * s + 6 * s * math.sin(a), 4.5 * s, color, width=2))
    p.append(circle(x, y + 20 * s, 3.5 * s, YELLOW, width=2))
    return "".join(p)


def tuft(x, y, s=1.0, fill=DARK_GRASS):
    return path(f"M{n(x - 10 * s)},{n(y)} Q{n(x - 12 * s)},{n(y + 10 * s)} {n(x - 16 * s)},{n(y + 16 * s)} "
                f"Q{n(x - 6 * s)},{n(y + 12 * s)} {n(x - 2 * s)},{n(y + 6 * s)} Q{n(x)},{n(y + 16 * s)} "
                f"{n(x + 3 * s)},{n(y + 22 * s)} Q{n(x + 6 * s)},{n(y + 12 * s)} {n(x + 8 * s)},{n(y + 6 * s)} "
                f"Q{n(x + 12 * s)},{n(y + 12 * s)} {n(x + 18 * s)},{n(y + 14 * s)} Q{n(x + 12 * s)},{n(y + 6 * s)} "
                f"{n(x + 10 * s)},{n(y)} Z", fill, width=2.5)


def barn(x, y, w, h, roof_h, color=BARN_RED, door=True, vent=None):
    """Front gable of a barn standing on (x .. x+w, y); vent=(cx, cy, r) leaves a round hole."""
    top = y + h
    peak = top + roof_h
    p = [poly([(x - 12, top - 4), (x + w / 2, peak + 10), (x + w + 12, top - 4)], "#8b3a2e", width=5)]
    p.append(poly([(x, y), (x, top), (x + w / 2, peak), (x + w, top), (x + w, y)], color, width=5))
    for i in range(1, 8):
        xx = x + w * i / 8
        p.append(path(f"M{n(xx)},{n(y + 4)} L{n(xx)},{n(min(top + (peak - top) * (1 - abs(2 * i / 8 - 1)), peak) - 6)}",
                      "none", "#b23a2c", 2.5))
    p.append(path(f"M{n(x)},{n(top)} L{n(x + w / 2)},{n(peak)} L{n(x + w)},{n(top)}", "none", CREAM, 10))
    p.append(path(f"M{n(x)},{n(top)} L{n(x + w / 2)},{n(peak)} L{n(x + w)},{n(top)}", "none", OUTLINE, 3))
    if door:
        dw, dh = w * 0.42, h * 0.62
        dx = x + (w - dw) / 2
        p.append(rect(dx, y, dw, dh, 0, "#b23a2c", width=5))
        p.append(rect(dx, y, dw, dh, 0, "none", CREAM, 8))
        p.append(path(f"M{n(dx)},{n(y)} L{n(dx + dw)},{n(y + dh)} M{n(dx + dw)},{n(y)} L{n(dx)},{n(y + dh)}", "none", CREAM, 8))
        p.append(rect(dx, y, dw, dh, 0, "none", width=3))
    if vent:
        cx, cy, r = vent
        p.append(circle(cx, cy, r + 8, CREAM, width=4))
        p.append(circle(cx, cy, r, "#3d3440", width=4))
    p.append(highlight_ellipse(x + w * 0.3, top - 20, w * 0.16, 8))
    return "".join(p)


def silo(x, y, w, h, color="#c9d3dc"):
    p = [rect(x, y, w, h, 6, color, width=5)]
    for i in range(1, 5):
        p.append(path(f"M{n(x + 2)},{n(y + h * i / 5)} L{n(x + w - 2)},{n(y + h * i / 5)}", "none", "#8d9aa6", 2.5))
    p.append(path(f"M{n(x - 4)},{n(y + h)} Q{n(x + w / 2)},{n(y + h + w * 0.7)} {n(x + w + 4)},{n(y + h)} Z", BARN_RED, width=5))
    p.append(highlight_ellipse(x + w * 0.28, y + h * 0.55, w * 0.1, h * 0.3))
    return "".join(p)


def rail_fence(x0, x1, y, h=70, step=90, color=WOOD):
    p = []
    for ry in (y + h * 0.32, y + h * 0.7):
        p.append(rect(x0, ry - 6, x1 - x0, 12, 4, color, width=4))
    x = x0 + 10
    while x < x1:
        p.append(path(f"M{n(x - 8)},{n(y)} L{n(x - 8)},{n(y + h - 8)} Q{n(x)},{n(y + h + 2)} {n(x + 8)},"
                      f"{n(y + h - 8)} L{n(x + 8)},{n(y)} Z", color, width=4))
        x += step
    return "".join(p)


def house(x, y, w, h, wall, roof, seed=0):
    p = [rect(x, y, w, h, 4, wall, width=5),
         poly([(x - 14, y + h - 2), (x + w / 2, y + h + w * 0.55), (x + w + 14, y + h - 2)], roof, width=5),
         rect(x + w * 0.38, y, w * 0.26, h * 0.5, 3, "#8b5a2b", width=4),
         rect(x + w * 0.1, y + h * 0.55, w * 0.22, h * 0.26, 3, "#bfe9ff", width=4),
         rect(x + w * 0.68, y + h * 0.55, w * 0.22, h * 0.26, 3, "#bfe9ff", width=4),
         highlight_ellipse(x + w * 0.3, y + h * 0.86, w * 0.14, 5)]
    return "".join(p)


PINK_UDDER = "#f7a1b5"


def cow_small(x, y, s=1.0, facing=1, spots=True):
    """A small standing cow for distant fields, drawn like the game's cows: a body with spots, an
    udder and a tail with its tuft, and a head turned to the viewer with ears, horns, eyes and a
    pink snout. (x, y) is the ground under its body; it faces right, or left with facing=-1."""
    w = 3.2 / s  # outlines about 3 px whatever the scale
    hide, spot, hoof = "#f7f4ee", "#2f2f36", "#5b4636"
    p = []
    # tail behind the body, hanging from the rump, with a dark tassel
    p.append(path("M-32,36 C-40,32 -42,22 -40,12", "none", OUTLINE, w + 4.5) +
             path("M-32,36 C-40,32 -42,22 -40,12", "none", hide, 4.5))
    p.append(path("M-40,14 L-45,4 L-41,6 L-40,2 L-38,6 L-34,4 Z", spot, width=w * 0.8))
    # legs with hooves, the far pair a little darker
    for lx, far in ((-20, True), (24, True), (-30, False), (14, False)):
        leg = hide if not far else "#e3ddd2"
        p.append(rect(lx - 4.5, 4, 9, 20, 3, leg, width=w) + rect(lx - 4.5, 0, 9, 6, 2.5, hoof, width=w))
    p.append(ellipse(-6, 16, 8, 5, PINK_UDDER, width=w))
    # body and spots
    p.append(rect(-36, 16, 70, 30, 14, hide, width=w))
    if spots:
        p.append(path(blob(-16, 34, 8, 7, seed=2.0), spot, None))
        p.append(path(blob(10, 26, 6, 6, seed=5.0), spot, None))
        p.append(path(blob(-30, 24, 4, 5, seed=7.0), spot, None))
    p.append(highlight_ellipse(-8, 42, 16, 2.5))
    # head, turned to the viewer
    hx, hy = 38, 40
    p.append(ellipse(hx - 12, hy + 9, 7, 3.5, hide, width=w, transform=f"rotate(20 {hx - 12} {hy + 9})"))
    p.append(ellipse(hx + 12, hy + 9, 7, 3.5, hide, width=w, transform=f"rotate(-20 {hx + 12} {hy + 9})"))
    p.append(ellipse(hx - 13, hy + 9, 3.5, 1.6, PINK_UDDER, None, transform=f"rotate(20 {hx - 13} {hy + 9})"))
    p.append(ellipse(hx + 13, hy + 9, 3.5, 1.6, PINK_UDDER, None, transform=f"rotate(-20 {hx + 13} {hy + 9})"))
    p.append(path(f"M{hx - 7},{hy + 11} L{hx - 9},{hy + 19} L{hx - 3},{hy + 12} Z", CREAM, width=w * 0.8) +
             path(f"M{hx + 7},{hy + 11} L{hx + 9},{hy + 19} L{hx + 3},{hy + 12} Z", CREAM, width=w * 0.8))
    p.append(ellipse(hx, hy + 2, 11, 12, hide, width=w))
    if spots:
        p.append(path(f"M{hx - 10},{hy + 8} C{hx - 8},{hy + 13} {hx - 2},{hy + 14} {hx - 1},{hy + 10} "
                      f"C{hx - 3},{hy + 6} {hx - 8},{hy + 4} {hx - 10},{hy + 8} Z", spot, None))
    for ex in (hx - 4.5, hx + 4.5):
        p.append(circle(ex, hy + 4, 3.4, "#ffffff", width=w * 0.7) + circle(ex + 0.6, hy + 3.6, 1.8, spot, None) +
                 circle(ex + 1.1, hy + 4.4, 0.6, "#ffffff", None))
    p.append(ellipse(hx, hy - 6, 9, 5.5, PINK_UDDER, width=w))
    p.append(ellipse(hx - 3.5, hy - 5.5, 1.3, 1.8, "#c2566f", None) + ellipse(hx + 3.5, hy - 5.5, 1.3, 1.8, "#c2566f", None))
    t = "translate(%s %s) scale(%s %s)" % (n(x), n(y), n(s * facing), n(s))
    return group(p, transform=t)
