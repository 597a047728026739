"""SVG writing helpers for the farm chapter's generators (washing, vet, germ game).

Shapes are written in the picture's own space (origin lower-left, y up), the space in
which the scenes place children and compare boxes, so numbers can be checked against
the layout tables; `doc` flips once to SVG's y-down space.
"""
import math
import os
import random

# Path geometry, colour mixing and writing are shared with the cow generators.
from _cows_svg import OUTLINE, f, mix, polygon, pts, smooth_closed, smooth_open, write  # noqa: F401
HL = 'fill="#ffffff" fill-opacity="0.35"'







def polyline(points):
    return "M" + " L".join("%s,%s" % (f(x), f(y)) for x, y in points)


def blob_points(cx, cy, rx, ry, n=9, wobble=0.18, seed=1, turn=0.0):
    """Points round an ellipse with a seeded wobble: lumps of mud, clouds, germ bodies."""
    rnd = random.Random(seed)
    out = []
    for i in range(n):
        a = turn + 2 * math.pi * i / n
        k = 1 + rnd.uniform(-wobble, wobble)
        out.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return out



def _style(fill, stroke, width, extra):
    s = "" if ' fill="' in " " + extra else ' fill="%s"' % fill
    if stroke:
        s += (' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"'
              % (stroke, f(width)))
    return s + (" " + extra if extra else "")


def path(d, fill="none", stroke=OUTLINE, width=4, extra=""):
    return '<path d="%s"%s/>' % (d, _style(fill, stroke, width, extra))


def ellipse(cx, cy, rx, ry, fill="none", stroke=OUTLINE, width=4, extra=""):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (
        f(cx), f(cy), f(rx), f(ry), _style(fill, stroke, width, extra))


def circle(cx, cy, r, fill="none", stroke=OUTLINE, width=4, extra=""):
    return ellipse(cx, cy, r, r, fill, stroke, width, extra)


def rect(x, y, w, h, r=0, fill="none", stroke=OUTLINE, width=4, extra=""):
    """Rectangle given by its lower-left corner (y up)."""
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s"%s/>' % (
        f(x), f(y), f(w), f(h), f(r), _style(fill, stroke, width, extra))


def group(body, transform):
    return '<g transform="%s">%s</g>' % (transform, body)


def rotate_about(deg, cx, cy):
    """SVG rotate in y-up space: positive turns counter-clockwise on screen."""
    return "rotate(%s %s %s)" % (f(deg), f(cx), f(cy))


def doc(w, h, body, note="", defs=""):
    """Whole SVG document of w x h pixels; `body` is in y-up picture space."""
    head = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (w, h, w, h)
    if note:
        head += "<!-- %s -->\n" % note.replace("--", "-")
    if defs:
        head += "<defs>%s</defs>\n" % defs
    return head + '<g transform="matrix(1 0 0 -1 0 %d)">\n%s\n</g>\n</svg>\n' % (h, body)
