"""The one SVG kit of the picture generators.

Shapes are written in the picture's own space (origin lower-left, y up), the space in which the
scenes place children and compare boxes, so a generator's numbers can be checked against the
layout tables; `doc` flips once to SVG's y-down space. Every shape takes a fill, a stroke colour
and a stroke width (no stroke when either is empty or 0), then an `extra` attribute string and
any further attributes as keywords (`fill_opacity="0.5"` is written fill-opacity="0.5").

A generator lists its pictures and hands them to `main`:

    PICTURES = {"wash scene/tub.png": tub, ...}
    if __name__ == "__main__":
        main(PICTURES, sys.argv)
"""
import math
import os
import random
import sys

# The one outline: a dark warm brown, 4 px unless a shape says otherwise.
OUTLINE = "#4a2b1b"
OUTLINE_WIDTH = 4
# The one soft highlight: white at a third, drawn over the lit side of a shape.
HIGHLIGHT = 'fill="#ffffff" fill-opacity="0.35"'
HL = HIGHLIGHT

# Colours the farm pictures share.
SKY = "#7fd3f7"
GRASS = "#7ccb4a"
DARK_GRASS = "#5aa83a"
BARN_RED = "#d94b3b"
WOOD = "#b8793f"
CREAM = "#fff4d6"
YELLOW = "#ffd23f"
ORANGE = "#ff9f1c"
PINK = "#f7a1b5"
COW_BLACK = "#2f2f36"
COW_WHITE = "#f7f4ee"


# --- numbers, points and colours ---------------------------------------------------------------

def f(v):
    """Compact number text, one decimal at most."""
    s = "%.1f" % v
    return s[:-2] if s.endswith(".0") else ("0" if s == "-0" else s)


def n(v):
    """Compact number text, two decimals at most."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points):
    return " ".join("%s,%s" % (f(x), f(y)) for x, y in points)


def mix(c1, c2, t):
    """Blend two #rrggbb colours; t=0 gives c1."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(round(x + (y - x) * t) for x, y in zip(a, b))


# --- path data ---------------------------------------------------------------------------------

def polyline(points):
    return "M" + " L".join("%s,%s" % (f(x), f(y)) for x, y in points)


def polygon(points):
    return polyline(points) + "Z"


def smooth_closed(points, tension=1.0):
    """Closed Catmull-Rom curve through the points, as cubic Bezier path data: blobs, spots."""
    m = len(points)
    d = "M%s,%s" % (f(points[0][0]), f(points[0][1]))
    for i in range(m):
        p0, p1 = points[i - 1], points[i]
        p2, p3 = points[(i + 1) % m], points[(i + 2) % m]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 6, p1[1] + (p2[1] - p0[1]) * tension / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 6, p2[1] - (p3[1] - p1[1]) * tension / 6)
        d += "C%s %s %s" % (pts([c1]), pts([c2]), pts([p2]))
    return d + "Z"


def smooth_open(points, tension=1.0):
    """Open Catmull-Rom curve through the points (end tangents clamped)."""
    m = len(points)
    d = "M%s,%s" % (f(points[0][0]), f(points[0][1]))
    for i in range(m - 1):
        p0 = points[i - 1] if i > 0 else points[i]
        p1, p2 = points[i], points[i + 1]
        p3 = points[i + 2] if i + 2 < m else points[i + 1]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 6, p1[1] + (p2[1] - p0[1]) * tension / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 6, p2[1] - (p3[1] - p1[1]) * tension / 6)
        d += "C%s %s %s" % (pts([c1]), pts([c2]), pts([p2]))
    return d


def circle_path(cx, cy, r):
    return (f"M{n(cx - r)},{n(cy)} A{n(r)},{n(r)} 0 1 0 {n(cx + r)},{n(cy)} "
            f"A{n(r)},{n(r)} 0 1 0 {n(cx - r)},{n(cy)} Z")


def blob_points(cx, cy, rx, ry, n=9, wobble=0.18, seed=1, turn=0.0):
    """Points round an ellipse with a seeded wobble: lumps of mud, clouds, germ bodies."""
    rnd = random.Random(seed)
    out = []
    for i in range(n):
        a = turn + 2 * math.pi * i / n
        k = 1 + rnd.uniform(-wobble, wobble)
        out.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return out


def blob(cx, cy, r, lobes, seed, wobble=0.18, squash=1.0):
    """Path data of a rounded irregular blob (cow spots, bushes) from a fixed seed."""
    points = []
    for i in range(lobes):
        a = 2 * math.pi * i / lobes
        k = 1 + wobble * math.sin(seed * 12.9898 + i * 78.233) * math.cos(seed * 3.7 + i * 1.3)
        points.append((cx + r * k * math.cos(a), cy + r * k * squash * math.sin(a)))
    return smooth_closed(points)


# --- elements ----------------------------------------------------------------------------------

def attrs(kw):
    """Keyword attributes as SVG text: trailing _ dropped, _ written -, None left out."""
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = n(v)
        out.append(f'{k}="{v}"')
    return " ".join(out)


def el(tag, **kw):
    return f"<{tag} {attrs(kw)}/>"


def _style(fill, stroke, width, extra, kw):
    # A highlight brings its own fill in `extra`.
    s = "" if (' fill="' in " " + extra or "fill" in kw) else ' fill="%s"' % fill
    if stroke and width:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, f(width))
        # Round joins and caps unless the shape asks for others.
        s += "".join(' %s="round"' % k.replace("_", "-") for k in ("stroke_linejoin", "stroke_linecap") if k not in kw)
    if extra:
        s += " " + extra
    more = attrs(kw)
    return s + (" " + more if more else "")


def path(d, fill="none", stroke=OUTLINE, width=OUTLINE_WIDTH, extra="", **kw):
    return '<path d="%s"%s/>' % (d, _style(fill, stroke, width, extra, kw))


def ellipse(cx, cy, rx, ry, fill="none", stroke=OUTLINE, width=OUTLINE_WIDTH, extra="", **kw):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (
        f(cx), f(cy), f(rx), f(ry), _style(fill, stroke, width, extra, kw))


def circle(cx, cy, r, fill="none", stroke=OUTLINE, width=OUTLINE_WIDTH, extra="", **kw):
    return ellipse(cx, cy, r, r, fill, stroke, width, extra, **kw)


def rect(x, y, w, h, r=0, fill="none", stroke=OUTLINE, width=OUTLINE_WIDTH, extra="", **kw):
    """Rectangle given by its lower-left corner (y up) and its corner radius."""
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s"%s/>' % (
        f(x), f(y), f(w), f(h), f(r), _style(fill, stroke, width, extra, kw))


def poly(points, fill="none", stroke=OUTLINE, width=OUTLINE_WIDTH, closed=True, extra="", **kw):
    d = "M" + " L".join(f"{n(x)},{n(y)}" for x, y in points) + (" Z" if closed else "")
    return path(d, fill, stroke, width, extra, **kw)


def line(x1, y1, x2, y2, width, stroke=OUTLINE, **kw):
    s = '<line x1="%s" y1="%s" x2="%s" y2="%s"' % (f(x1), f(y1), f(x2), f(y2))
    if stroke and width:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, f(width))
        s += "".join(' %s="round"' % k.replace("_", "-") for k in ("stroke_linejoin", "stroke_linecap") if k not in kw)
    more = attrs(kw)
    return s + (" " + more if more else "") + "/>"


def group(body, transform=None, **kw):
    """A group of shapes (text or a list of texts) under one transform."""
    if isinstance(body, (list, tuple)):
        body = "".join(body)
    a = attrs(dict(transform=transform, **kw))
    return "<g%s>%s</g>" % (" " + a if a else "", body)


def rotate_about(deg, cx, cy):
    """SVG rotate in y-up space: positive turns counter-clockwise on screen."""
    return "rotate(%s %s %s)" % (f(deg), f(cx), f(cy))


def highlight_ellipse(cx, cy, rx, ry, rot=0):
    """The highlight as an ellipse of its own, optionally turned about its centre."""
    t = rotate_about(rot, cx, cy) if rot else None
    return ellipse(cx, cy, rx, ry, stroke=None, extra=HIGHLIGHT, transform=t)


def outlined_stroke(d, width, color, outline=4.0):
    """A thick rounded line with a dark rim: the rim is the same path stroked wider underneath."""
    return path(d, "none", OUTLINE, width + 2 * outline) + path(d, "none", color, width)


def lin_grad(gid, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{n(o)}" stop-color="{c}"/>' for o, c in stops)
    return (f'<linearGradient id="{gid}" x1="{n(x1)}" y1="{n(y1)}" x2="{n(x2)}" y2="{n(y2)}">'
            f"{s}</linearGradient>")


# --- documents ---------------------------------------------------------------------------------

def doc(w, h, body, note="", defs="", y_up=True):
    """Whole SVG document of w x h pixels; `body` (text or a list of texts) is in y-up picture
    space unless y_up is False; `note` becomes a comment at the top."""
    if isinstance(body, (list, tuple)):
        body = "".join(body)
    if isinstance(defs, (list, tuple)):
        defs = "".join(defs)
    head = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (w, h, w, h)
    if note:
        head += "<!-- %s -->\n" % note.replace("--", "-")
    if defs:
        head += "<defs>%s</defs>\n" % defs
    if not y_up:
        return head + body + "\n</svg>\n"
    return head + '<g transform="matrix(1 0 0 -1 0 %d)">\n%s\n</g>\n</svg>\n' % (h, body)


def write(outdir, asset, text):
    """Writes the SVG source of `asset` (a .png asset path such as "main page/bg.png")."""
    target = os.path.join(outdir, *asset[:-4].split("/")) + ".svg"
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "w", encoding="utf-8") as fh:
        fh.write(text)
    return target


def main(pictures, argv=None):
    """`python3 gen.py SVGDIR` writes every picture of `pictures`: asset path to the SVG text or
    to a function making it."""
    argv = sys.argv if argv is None else argv
    if len(argv) != 2:
        sys.stderr.write("usage: %s SVGDIR\n" % os.path.basename(argv[0]))
        sys.exit(2)
    for asset, make in pictures.items():
        write(argv[1], asset, make() if callable(make) else make)
