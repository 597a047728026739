#!/usr/bin/env python3
"""Mock-ups of the title and loading screens from the title pictures' sources (not part of the build).

    tools/mockup_title.py [--out DIR] [--assets BUILT] [--swing] [--tractor-x X]

Runs the title generators into DIR/svg, rasterises what the screens use with rsvg-convert, and
composes the screens the way the game places the nodes: position in the parent picture's space
(origin at its lower-left corner, y up), anchor point, clockwise rotation, scale and z order
(negative z behind the parent's picture). Writes DIR/title.png and DIR/loading-N.png (N = 1..5,
each background with bar N, filled to a different length). --swing shows the rocking parts at the
far end of their swings and the farmer's closed eyes. The cow's lenses belong to another picture
set: they are taken from an asset folder built by tools/build_assets.py (--assets, default
build/assets); without it, black dots of 24 px stand in for them.
"""

import argparse
import base64
import math
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GEN = os.path.join(ROOT, "assets", "gen")
W, H = 960, 640


def run(argv):
    subprocess.run(argv, check=True)


def mul(m, k):
    a, b, c, d, e, f = m
    a2, b2, c2, d2, e2, f2 = k
    return (a * a2 + c * b2, b * a2 + d * b2, a * c2 + c * d2, b * c2 + d * d2,
            a * e2 + c * f2 + e, b * e2 + d * f2 + f)


def translate(x, y):
    return (1, 0, 0, 1, x, y)


def rotate_cw(deg):
    r = math.radians(deg)
    return (math.cos(r), -math.sin(r), math.sin(r), math.cos(r), 0, 0)


def scale(sx, sy):
    return (sx, 0, 0, sy, 0, 0)


class Node:
    def __init__(self, pic, pos, z=0, anchor=(0.5, 0.5), rot=0.0, sc=(1.0, 1.0), extra=None):
        self.pic, self.pos, self.z, self.anchor, self.rot, self.sc = pic, pos, z, anchor, rot, sc
        self.children = []
        self.extra = extra      # raw SVG drawn in the node's own picture space (y up)

    def add(self, child):
        self.children.append(child)
        return child


class Pictures:
    def __init__(self, svgdir, pngdir, built=None):
        self.svgdir, self.pngdir, self.built = svgdir, pngdir, built
        self.cache = {}

    def get(self, pic):
        """(width, height, data URI) of an asset picture, rasterised once."""
        if pic not in self.cache:
            svg = os.path.join(self.svgdir, pic[:-4] + ".svg")
            png = os.path.join(self.pngdir, pic)
            if not os.path.exists(svg) and self.built and os.path.exists(os.path.join(self.built, pic)):
                png = os.path.join(self.built, pic)      # another engineer's picture, already built
            else:
                os.makedirs(os.path.dirname(png), exist_ok=True)
                run(["rsvg-convert", "--format=png", "--output", png, svg])
            with open(png, "rb") as f:
                data = f.read()
            w = int.from_bytes(data[16:20], "big")
            h = int.from_bytes(data[20:24], "big")
            self.cache[pic] = (w, h, "data:image/png;base64," + base64.b64encode(data).decode("ascii"))
        return self.cache[pic]


def render(root_children, pictures, out_png):
    items = []
    to_screen = (1, 0, 0, -1, 0, H)

    def draw(node, parent_m):
        if node.pic:
            w, h, uri = pictures.get(node.pic)
        else:
            w, h, uri = 0, 0, None
        m = mul(parent_m, translate(*node.pos))
        m = mul(m, rotate_cw(node.rot))
        m = mul(m, scale(*node.sc))
        m = mul(m, translate(-node.anchor[0] * w, -node.anchor[1] * h))
        kids = sorted(enumerate(node.children), key=lambda t: (t[1].z, t[0]))
        for _, k in kids:
            if k.z < 0:
                draw(k, m)
        if uri:
            im = mul(mul(to_screen, m), (1, 0, 0, -1, 0, h))
            items.append(f'<image width="{w}" height="{h}" href="{uri}" '
                         f'transform="matrix({" ".join(f"{v:.4f}" for v in im)})"/>')
        if node.extra:
            items.append(f'<g transform="matrix({" ".join(f"{v:.4f}" for v in mul(to_screen, m))})">'
                         f'{node.extra}</g>')
        for _, k in kids:
            if k.z >= 0:
                draw(k, m)

    for _, node in sorted(enumerate(root_children), key=lambda t: (t[1].z, t[0])):
        draw(node, (1, 0, 0, 1, 0, 0))
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
           f'<rect width="{W}" height="{H}" fill="#ff00ff"/>{"".join(items)}</svg>')
    tmp = out_png[:-4] + ".svg"
    with open(tmp, "w") as f:
        f.write(svg)
    run(["rsvg-convert", "--format=png", "--output", out_png, tmp])
    print(out_png)


LENS = "selection/common items/lense 4 all cows/l.png"


def lens_node(pictures, svgdir, pos):
    if pictures.built and os.path.exists(os.path.join(pictures.built, LENS)):
        return Node(LENS, pos, 9)
    dot = '<circle cx="0" cy="0" r="12" fill="#1c1c22" stroke="#888" stroke-width="1"/>' \
          '<circle cx="-4" cy="4" r="3.5" fill="#fff"/>'
    return Node(None, pos, 9, extra=dot)


def title(pictures, svgdir, swing, tractor_x):
    s = 1 if swing else 0
    nodes = []
    add = nodes.append
    add(Node("main page/bg.png", (480, 320), 0))
    add(Node("main page/character.png", (156.14648, 257.9146), 10))
    if swing:   # the closed eyes show for 0.2 s of every 2.2 s
        add(Node("main page/eye-blinking.png", (100.371826, 429.9146), 11))
    add(Node("main page/2.png", (781.2125, 194.14688), 10))
    add(Node("main page/3.png", (879.2407, 192.14682), 10))
    add(Node("main page/1.png", (827.55896, 276.8261), 10))
    add(Node("main page/txt.png", (766.6389, 492.67163), 10, rot=5 * s))
    add(Node("main page/fence.png", (477.27332, 439.9146), 2))
    add(Node("main page/hut.png", (849.1042, 419.9146), 2))
    body = Node("main page/cow/body.png", (402.39447, 178.5), 7)
    add(body)
    face = body.add(Node("main page/cow/face.png", (290.84512, 306.5), 8, rot=2 * s))
    face.add(Node("main page/cow/right-ear.png", (287.4649, 216.50002), -9, anchor=(1, 1), rot=-2 * s))
    face.add(Node("main page/cow/left-ear.png", (-42.11258, 218.49997), -9, anchor=(0, 1), rot=2 * s))
    tail = body.add(Node("main page/cow/tail.png", (22.112732, 284.5), -9, anchor=(1, 1), rot=4 * s))
    tail.add(Node("main page/cow/tail-hairs.png", (28.87326, -3.499985), 9, anchor=(1, 0),
                  rot=40 if swing else 10))
    face.add(Node("main page/cow/nose.png", (131.97192, 66.5), 9))
    face.add(lens_node(pictures, svgdir, (76.19737 - 4 * s, 154.50002 - 4 * s)))
    face.add(lens_node(pictures, svgdir, (169.15504 - 4 * s, 158.5 - 4 * s)))
    add(Node("milk scene/2.png", (684.507, 103.99996), 2))
    add(Node("milk scene/2.png", (863.662, 108.000015), 2))
    add(Node("milk scene/pipe-1.png", (910.98584, 99.999985), 3))
    add(Node("milk scene/pipe2.png", (848.45074, 98), 3))
    add(Node("milk scene/milk-machine.png", (357.74655, -104), 10))
    add(Node("milk scene/milk-machine.png", (308.7324, -94), 10))
    add(Node("milk scene/milk-machine.png", (283.38028, -63.999985), 10))
    add(Node("milk scene/pipe2.png", (679.43665, 93.999985), 3))
    add(Node("selection/fan.png", (156.63385, 582), 1, rot=36 * s))
    puffs = "".join(f'<circle cx="{220.3 + 6 * i}" cy="{84 + 14 * i}" r="{5 + 2 * i}" fill="#a6a6a6" '
                    f'fill-opacity="{0.8 - 0.12 * i}"/>' for i in range(5))
    tractor = Node("main page/tractore.png", (tractor_x, 473), 1)
    tractor.add(Node(None, (0, 0), 20, anchor=(0, 0), extra=puffs))
    add(tractor)
    add(Node("selection/back-fence.png", (478.30978, 450), 3))
    return nodes


def loading(pictures, bg, bar, fill):
    return [Node(f"loading/bg/{bg}.png", (480, 320), 0),
            Node("main page/txt.png", (477.46893, 347.9541), 0),
            Node("loading/bar/bgBar.png", (480, 131.3103), 0),
            Node(f"loading/bar/{bar}.png", (274.14133, 131.3103), 0, anchor=(0, 0.5), sc=(fill, 1))]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "mockup-title"))
    ap.add_argument("--assets", default=os.path.join(ROOT, "build", "assets"))
    ap.add_argument("--swing", action="store_true")
    ap.add_argument("--tractor-x", type=float, default=437.7465)
    args = ap.parse_args()
    svgdir = os.path.join(args.out, "svg")
    for name in sorted(os.listdir(GEN)):
        if name.startswith("title_") and name.endswith(".py"):
            run([sys.executable, os.path.join(GEN, name), svgdir])
    built = args.assets if os.path.isdir(args.assets) else None
    pictures = Pictures(svgdir, os.path.join(args.out, "png"), built)
    suffix = "-swing" if args.swing else ""
    render(title(pictures, svgdir, args.swing, args.tractor_x), pictures,
           os.path.join(args.out, f"title{suffix}.png"))
    if os.path.exists(os.path.join(svgdir, "loading", "bg", "1.svg")):
        for i in range(1, 6):
            render(loading(pictures, i, i, 0.2 * i - 0.01), pictures,
                   os.path.join(args.out, f"loading-{i}.png"))


if __name__ == "__main__":
    main()
