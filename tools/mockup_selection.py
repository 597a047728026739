#!/usr/bin/env python3
"""Composes the farmyard's pictures the way the cow selection scene lays them out,
so the art can be checked by eye before the scene exists. Not part of the build.

    python3 tools/mockup_selection.py OUTDIR

writes OUTDIR/yard.png (after the black cow's entrance), OUTDIR/start.png (door shut,
black cow small behind it), OUTDIR/chosen.png (the brown cow walked to the front) and
OUTDIR/rig.png (each cow at full size with its parts placed by the standard and the
mirrored rig). Pictures come from this checkout's assets: the generators are run into
a scratch folder, hand-written sources are read from assets/pictures/. A picture that
is missing (another engineer's, not yet drawn) is left out and named on stderr.
"""
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mockup_pictures import Pictures  # noqa: E402
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class Node:
    def __init__(self, pic, pos, z=0, scale=1.0, anchor=(0.5, 0.5), rot=0.0, flip=False, children=()):
        self.pic, self.pos, self.z, self.scale = pic, pos, z, scale
        self.anchor, self.rot, self.flip = anchor, rot, flip
        self.children = list(children)


def mul(a, b):
    return (a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1],
            a[0] * b[2] + a[2] * b[3], a[1] * b[2] + a[3] * b[3],
            a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5])


def translate(x, y):
    return (1, 0, 0, 1, x, y)

def draw(node, parent_m, pics, out):
    pic = pics.get(node.pic) if node.pic else None
    w, h = (pic[0], pic[1]) if pic else (0, 0)
    a = math.radians(-node.rot)  # positive rotation is clockwise in a y-up space
    m = mul(parent_m, translate(*node.pos))
    m = mul(m, (math.cos(a), math.sin(a), -math.sin(a), math.cos(a), 0, 0))
    m = mul(m, (node.scale, 0, 0, node.scale, 0, 0))
    m = mul(m, translate(-node.anchor[0] * w, -node.anchor[1] * h))
    kids = sorted(enumerate(node.children), key=lambda c: (c[1].z, c[0]))
    for _, c in kids:
        if c.z < 0:
            draw(c, m, pics, out)
    if pic:
        # the image's rows run downwards; mirroring flips only the texture, not the children
        im = mul(m, (1, 0, 0, -1, 0, h))
        if node.flip:
            im = mul(im, (-1, 0, 0, 1, w, 0))
        out.append('<image width="%d" height="%d" href="%s" transform="matrix(%s)"/>'
                   % (w, h, pic[2], " ".join("%.4f" % v for v in im)))
    for _, c in kids:
        if c.z >= 0:
            draw(c, m, pics, out)


def render(nodes, size, pics, target, marks=()):
    out = []
    # canvas y-up to SVG y-down
    root = (1, 0, 0, -1, 0, size[1])
    for _, n in sorted(enumerate(nodes), key=lambda c: (c[1].z, c[0])):
        draw(n, root, pics, out)
    for x, y, colour in marks:
        out.append('<circle cx="%.1f" cy="%.1f" r="3" fill="%s"/>' % (x, size[1] - y, colour))
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">'
           '<rect width="100%%" height="100%%" fill="#d8d8d8"/>%s</svg>' % (size[0], size[1], "".join(out)))
    src = target[:-4] + ".svg"
    with open(src, "w") as fh:
        fh.write(svg)
    subprocess.run(["rsvg-convert", "-o", target, src], check=True)


FOLDERS = {"black": "selection/common items/black cow/",
           "brown": "selection/common items/4 brown & white cow/",
           "white": "selection/common items/4 brown & white cow/"}
LENS = "selection/common items/lense 4 all cows/"


def rig(colour, mirrored, lens_offset=(0, 0)):
    """The seven parts as the scenes place them in the cow picture's space."""
    p = FOLDERS[colour]
    dx, dy = lens_offset
    if not mirrored:
        return [
            Node(p + "right-ear.png", (143.80292, 370.5), 9, anchor=(0, 1)),
            Node(p + "left-ear.png", (55.91562, 380.5), -9, anchor=(1, 1)),
            Node(p + "tail.png", (351.69025, 324.5), -9, anchor=(0, 1), children=[
                Node(p + "tail-hairs.png", (28.87326, -3.499985), 9, anchor=(0, 0), rot=25)]),
            Node(p + "nose.png", (82.957825, 226.5), 9),
            Node(LENS + "l.png", (47.46489 + dx, 314.5 + dy), 9),
            Node(LENS + "r.png", (126.90144 + dx, 312.5 + dy), 9),
        ]
    return [
        Node(p + "right-ear.png", (262.1128, 370.5), 9, anchor=(1, 1), flip=True),
        Node(p + "left-ear.png", (356.7607, 378.5), -9, anchor=(0, 1), flip=True),
        Node(p + "tail.png", (47.464966, 306.5), -9, anchor=(1, 1), flip=True, children=[
            Node(p + "tail-hairs.png", (42.39435, -5.499969), 9, anchor=(1, 0), rot=-25, flip=True)]),
        Node(p + "nose.png", (324.64783, 226.5), 9, flip=True),
        Node(LENS + "l.png", (279.01416 - dx, 314.5 + dy), 9, flip=True),
        Node(LENS + "r.png", (358.45078 - dx, 314.5 + dy), 9, flip=True),
    ]


def cow(colour, pos, scale, z=8, mirrored=False, frame=1, lens_offset=(0, 0)):
    return Node("selection/%s cow/%d.png" % (colour, frame), pos, z, scale=scale, flip=mirrored,
                children=rig(colour, mirrored, lens_offset))


def yard(stage):
    n = [
        Node("selection/bg.png", (480, 320), 0),
        Node("main page/tractore.png", (437.7465, 486), 1),
        Node("selection/back-fence.png", (478.30978, 450), 3),
        Node("selection/bird ani/1.png", (268.577484, 560), 4),
        Node("selection/bird ani/3.png", (668.5775, 520), 10),
        Node("selection/1.png", (176.46497, 410), 6),
        Node("selection/2.png", (759.56354, 392), 6),
        Node("selection/chicken/1.png", (276.63385, 200.00003), 11),
        Node("selection/hen ani/1.png", (196.4367, 262), 10),
        Node("selection/fan.png", (298.60568, 608), 1),
        Node("selection/farmer.png", (851.2816, 214.00002), 16),
        Node("selection/arm.png", (781.98584, 204.00003), 14),
        Node("mud.png", (764.0846, 80.5), 14),
        Node("selection/fence.png", (480.14087, 48.5), 30),
    ]
    if stage == "start":
        n.append(cow("black", (835.07043, 374.5), 0.17))
        n.append(Node("selection/door ani/1.png", (836.7606, 374.5), 10))
    else:
        n.append(Node("selection/door ani/3.png", (836.7606, 374.5), 7))
    if stage == "yard":
        n.append(cow("black", (777.7465, 322), 0.35))
    if stage != "chosen":
        n.append(cow("brown", (611.97174, 360.50003), 0.35))
    else:
        n.append(cow("black", (777.7465, 322), 0.35))
        n.append(cow("brown", (437.88736, 268.5), 0.8, z=15, frame=2))
    n.append(cow("white", (196.19725, 352.5), 0.35, mirrored=True))
    return n


def rig_sheet():
    """Each cow at full size: black, brown, white standard; white mirrored; walk frames."""
    n = []
    for i, colour in enumerate(("black", "brown", "white")):
        n.append(cow(colour, (240 + 480 * i, 740), 1.0))
    n.append(cow("white", (1680, 740), 1.0, mirrored=True))
    for i, (colour, frame) in enumerate((("black", 2), ("black", 3), ("brown", 2), ("white", 3))):
        n.append(cow(colour, (240 + 480 * i, 250), 1.0, frame=frame, lens_offset=(3, 3) if i % 2 else (-3, 0)))
    return n


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: mockup_selection.py OUTDIR\n")
        return 2
    os.makedirs(argv[1], exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        pics = Pictures(scratch)
        for stage in ("yard", "start", "chosen"):
            render(yard(stage), (960, 640), pics, os.path.join(argv[1], stage + ".png"))
        # red dots: where the washing scene pins dirt, insects and mud on the standard cow
        marks = []
        for x, y in ((123.5, 68.5), (152.3, 166.5), (280.7, 188.5), (324.6, 300.5), (89.7, 380.5),
                     (241.8, 330.5), (203, 266.5), (177.6, 218.5), (344.9, 126.5), (81.3, 288.5),
                     (270.6, 288.5), (211.4, 66.5), (263.8, 354.5), (169.2, 390.5), (111.7, 158.5),
                     (182.7, 200.5), (323.5, 102.5)):
            marks.append((x + 30, y + 525, "#ff0000"))
        render(rig_sheet(), (1920, 960), pics, os.path.join(argv[1], "rig.png"), marks)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
