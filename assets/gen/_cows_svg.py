"""Small SVG writing helpers shared by the cow and farmyard generators.

Geometry is written in the game's picture space (origin at the lower-left
corner, y up) so the numbers match the rig tables; `doc` flips it once.
"""
import os

OUTLINE = "#4a2b1b"
HIGHLIGHT = 'fill="#ffffff" fill-opacity="0.35"'


def f(v):
    """Compact number formatting for path data."""
    s = "%.1f" % v
    return s[:-2] if s.endswith(".0") else ("0" if s == "-0" else s)


def pts(points):
    return " ".join("%s,%s" % (f(x), f(y)) for x, y in points)


def smooth_closed(points, tension=1.0):
    """Closed Catmull-Rom curve through the points, as cubic Bezier path data."""
    n = len(points)
    d = "M%s,%s" % (f(points[0][0]), f(points[0][1]))
    for i in range(n):
        p0, p1 = points[i - 1], points[i]
        p2, p3 = points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 6, p1[1] + (p2[1] - p0[1]) * tension / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 6, p2[1] - (p3[1] - p1[1]) * tension / 6)
        d += "C%s %s %s" % (pts([c1]), pts([c2]), pts([p2]))
    return d + "Z"


def smooth_open(points, tension=1.0):
    """Open Catmull-Rom curve through the points (end tangents clamped)."""
    n = len(points)
    d = "M%s,%s" % (f(points[0][0]), f(points[0][1]))
    for i in range(n - 1):
        p0 = points[i - 1] if i > 0 else points[i]
        p1, p2 = points[i], points[i + 1]
        p3 = points[i + 2] if i + 2 < n else points[i + 1]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 6, p1[1] + (p2[1] - p0[1]) * tension / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 6, p2[1] - (p3[1] - p1[1]) * tension / 6)
        d += "C%s %s %s" % (pts([c1]), pts([c2]), pts([p2]))
    return d


def polygon(points):
    return "M" + " L".join("%s,%s" % (f(x), f(y)) for x, y in points) + "Z"


def mix(c1, c2, t):
    """Blend two #rrggbb colours; t=0 gives c1."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def _fill(fill, extra):
    # a highlight passes its own fill in `extra`
    return "" if ' fill="' in " " + extra else ' fill="%s"' % fill


def path(d, fill="none", stroke=OUTLINE, width=5, extra=""):
    s = '<path d="%s"' % d + _fill(fill, extra)
    if stroke:
        s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, f(width))
    return s + (" " + extra if extra else "") + "/>"


def ellipse(cx, cy, rx, ry, fill="none", stroke=OUTLINE, width=5, extra=""):
    s = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"' % (f(cx), f(cy), f(rx), f(ry)) + _fill(fill, extra)
    if stroke:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, f(width))
    return s + (" " + extra if extra else "") + "/>"


def doc(w, h, body, defs="", y_up=True):
    """Whole SVG document; `body` is in y-up picture space unless y_up is False."""
    head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            % (w, h, w, h)) + (("<defs>%s</defs>\n" % defs) if defs else "")
    if not y_up:
        return head + body + "\n</svg>\n"
    return head + '<g transform="matrix(1 0 0 -1 0 %d)">\n%s\n</g>\n</svg>\n' % (h, body)


def write(outdir, asset, text):
    """Write the source of `asset` (a .png asset path) under outdir as .svg."""
    target = os.path.join(outdir, asset[:-4] + ".svg")
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "w", encoding="utf-8") as fh:
        fh.write(text)
