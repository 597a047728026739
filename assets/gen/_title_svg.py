"""Small SVG writing kit shared by the title, loading and shared-picture generators.

Most pictures are drawn in y-up coordinates (origin at the lower-left corner) because that is
the space in which the game places children of a sprite; `doc(..., yup=True)` flips the drawing
so the numbers in a generator can be compared with the layout tables directly.
"""

import math
import os

OUTLINE = "#4a2b1b"
HIGHLIGHT = 'fill="#ffffff" fill-opacity="0.35"'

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


def n(v):
    """Short number text: 2 decimals at most, no trailing zeros."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def attrs(kw):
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


def stroke_kw(sw, color=OUTLINE):
    if not sw:
        return {}
    return {"stroke": color, "stroke_width": sw, "stroke_linejoin": "round", "stroke_linecap": "round"}


def path(d, fill="none", sw=0, stroke=OUTLINE, **kw):
    return el("path", d=d, fill=fill, **{**stroke_kw(sw, stroke), **kw})


def circle(cx, cy, r, fill="none", sw=0, stroke=OUTLINE, **kw):
    return el("circle", cx=float(cx), cy=float(cy), r=float(r), fill=fill, **{**stroke_kw(sw, stroke), **kw})


def ellipse(cx, cy, rx, ry, fill="none", sw=0, stroke=OUTLINE, **kw):
    return el("ellipse", cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry), fill=fill,
              **{**stroke_kw(sw, stroke), **kw})


def rect(x, y, w, h, fill="none", sw=0, rx=0, stroke=OUTLINE, **kw):
    return el("rect", x=float(x), y=float(y), width=float(w), height=float(h), rx=float(rx),
              fill=fill, **{**stroke_kw(sw, stroke), **kw})


def poly(points, fill="none", sw=0, stroke=OUTLINE, closed=True, **kw):
    d = "M" + " L".join(f"{n(x)},{n(y)}" for x, y in points) + (" Z" if closed else "")
    return path(d, fill, sw, stroke, **kw)


def line(x1, y1, x2, y2, sw, stroke=OUTLINE, **kw):
    return el("line", x1=float(x1), y1=float(y1), x2=float(x2), y2=float(y2), **{**stroke_kw(sw, stroke), **kw})


def group(content, transform=None, **kw):
    if isinstance(content, (list, tuple)):
        content = "".join(content)
    return f"<g {attrs(dict(transform=transform, **kw))}>{content}</g>"


def highlight_ellipse(cx, cy, rx, ry, rot=0):
    t = f"rotate({n(rot)} {n(cx)} {n(cy)})" if rot else None
    return el("ellipse", cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry), fill="#ffffff",
              fill_opacity="0.35", transform=t)


def outlined_stroke(d, width, color, outline=4.0):
    """A thick rounded line with a dark rim: the rim is the same path stroked wider underneath."""
    return (path(d, "none", width + 2 * outline, OUTLINE) + path(d, "none", width, color))


def circle_path(cx, cy, r):
    return (f"M{n(cx - r)},{n(cy)} A{n(r)},{n(r)} 0 1 0 {n(cx + r)},{n(cy)} "
            f"A{n(r)},{n(r)} 0 1 0 {n(cx - r)},{n(cy)} Z")


def smooth_closed(points, tension=1.0):
    """Closed Catmull-Rom curve through the points, as cubic Beziers: blobs, spots, bushes."""
    m = len(points)
    d = f"M{n(points[0][0])},{n(points[0][1])}"
    for i in range(m):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % m], points[(i + 2) % m]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 6, p1[1] + (p2[1] - p0[1]) * tension / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 6, p2[1] - (p3[1] - p1[1]) * tension / 6)
        d += f" C{n(c1[0])},{n(c1[1])} {n(c2[0])},{n(c2[1])} {n(p2[0])},{n(p2[1])}"
    return d + " Z"


def blob(cx, cy, r, lobes, seed, wobble=0.18, squash=1.0):
    """A rounded irregular blob (cow spots, bushes) from a fixed seed."""
    pts = []
    for i in range(lobes):
        a = 2 * math.pi * i / lobes
        k = 1 + wobble * math.sin(seed * 12.9898 + i * 78.233) * math.cos(seed * 3.7 + i * 1.3)
        pts.append((cx + r * k * math.cos(a), cy + r * k * squash * math.sin(a)))
    return smooth_closed(pts)


def doc(w, h, content, yup=True, defs=""):
    if isinstance(content, (list, tuple)):
        content = "".join(content)
    if isinstance(defs, (list, tuple)):
        defs = "".join(defs)
    body = f'<g transform="translate(0 {n(h)}) scale(1 -1)">{content}</g>' if yup else content
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{d}{body}</svg>\n')


def lin_grad(gid, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{n(o)}" stop-color="{c}"/>' for o, c in stops)
    return (f'<linearGradient id="{gid}" x1="{n(x1)}" y1="{n(y1)}" x2="{n(x2)}" y2="{n(y2)}">'
            f"{s}</linearGradient>")


def write(outdir, asset_png, text):
    """Writes the SVG for an asset path such as "main page/bg.png"."""
    assert asset_png.endswith(".png"), asset_png
    target = os.path.join(outdir, *asset_png[:-4].split("/")) + ".svg"
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "w", encoding="utf-8") as f:
        f.write(text)
    return target


def main(pictures, argv):
    """Entry point shared by the generators: `python3 gen.py SVGDIR` writes every picture."""
    if len(argv) != 2:
        raise SystemExit(f"usage: {os.path.basename(argv[0])} SVGDIR")
    for asset, make in pictures.items():
        write(argv[1], asset, make())
