"""Writes the farmyard's animation frames: the barn door, the two birds, the chick and the hen.

Usage: python3 selection_frames.py SVGDIR
These pictures are drawn in ordinary SVG space (y down).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from _svgkit import OUTLINE, HIGHLIGHT, smooth_closed, smooth_open, polygon, path, ellipse, doc, main, mix, f  # noqa: E402

RED = "#d94b3b"
TRIM = "#fff4d6"

# The doorway of the barn (in "selection/2.png") lies at x 30..120, y 6..114 of these
# pictures; the leaves swing out towards the player, so they grow taller as they open.
DOOR_W, DOOR_H = 150, 120
JAMB_L, JAMB_R, TOP, BOTTOM = 30, 120, 6, 114


def _lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def _leaf(hinge_x, sign, angle):
    """One door leaf turned by `angle` degrees out of the wall; sign +1 for the left leaf."""
    a = math.radians(angle)
    free_x = hinge_x + sign * 45 * math.cos(a)
    grow = 6 * math.sin(a)
    quad = [(hinge_x, TOP), (free_x, TOP - grow), (free_x, BOTTOM + grow), (hinge_x, BOTTOM)]
    front = math.cos(a) > 0

    def at(u, v):
        top = _lerp(quad[0], quad[1], u)
        bottom = _lerp(quad[3], quad[2], u)
        return _lerp(top, bottom, v)

    out = [path(polygon(quad), fill=RED if front else mix(RED, "#000000", 0.3), width=4)]
    if front:
        inner = [at(0.14, 0.06), at(0.86, 0.06), at(0.86, 0.94), at(0.14, 0.94)]
        out.append(path(polygon(inner), stroke=TRIM, width=5))
        out.append(path("M%s,%sL%s,%sM%s,%sL%s,%s" % tuple(f(v) for v in (
            inner[0] + inner[2] + inner[1] + inner[3])), stroke=TRIM, width=5))
        out.append(path(polygon(quad), width=4))
        out.append('<circle cx="%s" cy="%s" r="3.5" fill="%s" stroke="%s" stroke-width="2"/>' % (
            f(at(0.86, 0.5)[0]), f(at(0.86, 0.5)[1]), "#ffd23f", OUTLINE))
    else:
        for u in (0.33, 0.66):
            out.append(path("M%s,%sL%s,%s" % tuple(f(v) for v in (at(u, 0.02) + at(u, 0.98))),
                            stroke=mix(RED, OUTLINE, 0.6), width=2.5))
    return "\n".join(out)


def door(angle):
    body = _leaf(JAMB_L, 1, angle) + "\n" + _leaf(JAMB_R, -1, angle)
    return doc(DOOR_W, DOOR_H, body, y_up=False)


def bird(colour, belly, wing_up, facing_left):
    wing = ([(27, 21), (14, 3), (24, 2), (38, 14)] if wing_up else
            [(25, 27), (15, 45), (27, 44), (38, 29)])
    body = "\n".join([
        path(polygon([(15, 24), (2, 17), (4, 29), (15, 32)]), fill=mix(colour, OUTLINE, 0.25), width=3),
        ellipse(30, 28, 18, 12, fill=colour, width=3),
        ellipse(32, 32, 11, 6, fill=belly, stroke=None),
        '<circle cx="46" cy="21" r="10" fill="%s" stroke="%s" stroke-width="3"/>' % (colour, OUTLINE),
        path(polygon([(55, 18), (63, 22), (55, 25)]), fill="#ff9f1c", width=2.5),
        '<circle cx="49" cy="19" r="2.6" fill="%s"/>' % OUTLINE,
        '<circle cx="49.8" cy="18.2" r="0.9" fill="#ffffff"/>',
        path(smooth_closed(wing), fill=mix(colour, "#ffffff", 0.25), width=3),
        ellipse(28, 22, 7, 2.5, stroke=None, extra=HIGHLIGHT),
    ])
    if facing_left:
        body = '<g transform="matrix(-1 0 0 1 64 0)">%s</g>' % body
    return doc(64, 48, body, y_up=False)


def _legs(feet, colour, top_y, foot_y):
    out = []
    for hip, foot in feet:
        out.append(path("M%s,%sL%s,%s" % (f(hip), f(top_y), f(foot), f(foot_y)), stroke=OUTLINE, width=5.5))
        out.append(path("M%s,%sL%s,%s" % (f(hip), f(top_y), f(foot), f(foot_y)), stroke=colour, width=2.5))
        out.append(path("M%s,%sL%s,%sM%s,%sL%s,%s" % tuple(f(v) for v in (
            foot - 6, foot_y + 1, foot + 3, foot_y, foot, foot_y, foot - 3, foot_y + 3)),
            stroke=OUTLINE, width=2.5))
    return out


def chick(step):
    """A little yellow chick walking left; the two frames swap its feet."""
    feet = [(26, 21), (34, 38)] if step == 1 else [(26, 31), (34, 28)]
    bob = 0 if step == 1 else 1
    body = "\n".join(_legs(feet, "#ff9f1c", 42, 51) + [
        '<g transform="translate(0 %d)">' % bob,
        ellipse(31, 30, 18, 15, fill="#ffd23f", width=3),
        '<circle cx="19" cy="18" r="11" fill="#ffd23f" stroke="%s" stroke-width="3"/>' % OUTLINE,
        path(smooth_open([(18, 8), (20, 3), (23, 7)]), width=2.5),
        path(polygon([(9, 16), (1, 19.5), (9, 22)]), fill="#ff9f1c", width=2),
        '<circle cx="15.5" cy="16" r="2.4" fill="%s"/>' % OUTLINE,
        '<circle cx="16.2" cy="15.3" r="0.8" fill="#ffffff"/>',
        '<circle cx="20" cy="23" r="2.6" fill="#ff9f8a" fill-opacity="0.7"/>',
        path(smooth_closed([(30, 27), (42, 26), (46, 33), (38, 37)]), fill="#ffc21a", width=2.5),
        ellipse(27, 22, 7, 3, stroke=None, extra=HIGHLIGHT),
        '</g>',
    ])
    return doc(56, 54, body, y_up=False)


def hen(step):
    """A brown hen walking left, head bobbing a little between the frames."""
    feet = [(42, 34), (56, 62)] if step == 1 else [(42, 52), (56, 46)]
    nod = 0 if step == 1 else 3
    brown, cream = "#c8743a", "#f3cf8e"
    tail = [(64, 36), (78, 12), (86, 10), (88, 24), (84, 44), (72, 56)]
    body_pts = [(22, 36), (40, 33), (66, 34), (80, 46), (74, 64), (52, 72), (30, 66), (18, 52)]
    wing = [(44, 46), (62, 42), (72, 50), (64, 60), (48, 58)]
    head = ('<g transform="translate(0 %d)">' % nod + "\n".join([
        path(smooth_closed([(16, 12), (20, 4), (25, 9), (29, 3), (33, 10), (36, 6), (36, 16)]),
             fill=RED, width=2.5),
        '<circle cx="26" cy="24" r="13" fill="%s" stroke="%s" stroke-width="3"/>' % (brown, OUTLINE),
        path(smooth_closed([(14, 29), (18, 40), (22, 31)]), fill=RED, width=2.5),
        path(polygon([(14, 20), (3, 25), (14, 29)]), fill="#ffd23f", width=2.5),
        '<circle cx="21" cy="20" r="2.8" fill="%s"/>' % OUTLINE,
        '<circle cx="21.8" cy="19.2" r="0.9" fill="#ffffff"/>',
    ]) + "</g>")
    body = "\n".join(_legs(feet, "#ffb21c", 66, 81) + [
        path(smooth_closed(tail), fill=mix(brown, OUTLINE, 0.3), width=3),
        path(smooth_closed(body_pts), fill=brown, width=3),
        path(smooth_closed([(22, 40), (34, 44), (40, 58), (30, 66), (20, 54)]), fill=cream, stroke=None),
        path(smooth_closed(body_pts), width=3),
        path(smooth_closed(wing), fill=mix(brown, OUTLINE, 0.2), width=2.5),
        path(smooth_open([(50, 50), (58, 48), (66, 52)]), stroke=mix(brown, OUTLINE, 0.5), width=2),
        ellipse(52, 39, 12, 3.5, stroke=None, extra=HIGHLIGHT),
        head,
    ])
    return doc(90, 86, body, y_up=False)


def pictures():
    out = {}
    for n, angle in ((1, 0), (2, 62), (3, 128)):
        out["selection/door ani/%d.png" % n] = door(angle)
    out["selection/bird ani/1.png"] = bird("#3d9be9", "#d6efff", True, False)
    out["selection/bird ani/2.png"] = bird("#3d9be9", "#d6efff", False, False)
    out["selection/bird ani/3.png"] = bird("#ff7a45", "#ffe3b8", True, True)
    out["selection/bird ani/4.png"] = bird("#ff7a45", "#ffe3b8", False, True)
    for step in (1, 2):
        out["selection/chicken/%d.png" % step] = chick(step)
        out["selection/hen ani/%d.png" % step] = hen(step)
    return out


if __name__ == "__main__":
    main(pictures())
