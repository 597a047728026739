#!/usr/bin/env python3
"""Composes the washing, veterinary and germ scenes from their pictures the way the scenes
lay them out (positions, anchors, scales, rotations, z orders, parents), so the art can be
checked by eye and the box overlaps the scenes rely on can be checked by number before the
scenes exist. Not part of the build.

    python3 tools/mockup_farm.py OUTDIR [--boxes]

Writes one PNG per moment of play into OUTDIR (wash-*.png, vet-*.png, germ-*.png) and prints
the reach checks (OK / FAIL lines); exits 1 if a check fails. With --boxes the renders also
outline the boxes that the touch and overlap tests use, as the engine compares them (boxes of
the cow's children are drawn at their raw cow-space numbers, because that is how the washing
scene compares them with canvas-space tools).

Pictures come from this checkout: all generators are run into a scratch folder
and hand-written sources are read from assets/pictures/. A picture without a source (another
engineer's, not drawn yet) is drawn as a dashed placeholder of a guessed size and named on
stderr.
"""
import math
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mockup_pictures  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CANVAS_W, CANVAS_H = 960, 640

# Sizes guessed for other engineers' pictures while they have no source.
GUESSED = {
    "indication-hand.png": (110, 90),
    "selection/bird ani/1.png": (120, 70),
    "btns 2/next-btn.png": (96, 96),
    "btns 2/back-btn.png": (96, 96),
}

COW_PICTURES = {
    1: ("selection/black cow/1.png", "selection/common items/black cow/"),
    2: ("selection/brown cow/1.png", "selection/common items/4 brown & white cow/"),
    3: ("selection/white cow/1.png", "selection/common items/4 brown & white cow/"),
}


# --- geometry --------------------------------------------------------------------------

def mul(a, b):
    return (a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1],
            a[0] * b[2] + a[2] * b[3], a[1] * b[2] + a[3] * b[3],
            a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5])


def apply(m, p):
    return (m[0] * p[0] + m[2] * p[1] + m[4], m[1] * p[0] + m[3] * p[1] + m[5])


def translate(x, y):
    return (1, 0, 0, 1, x, y)


class Node:
    def __init__(self, pic, pos, z=0, scale=1.0, anchor=(0.5, 0.5), rot=0.0, visible=True,
                 opacity=1.0, children=(), name=None, size=None):
        self.pic, self.pos, self.z = pic, pos, z
        self.scale = scale if isinstance(scale, tuple) else (scale, scale)
        self.anchor, self.rot, self.visible, self.opacity = anchor, rot, visible, opacity
        self.children = list(children)
        self.name = name
        self.size = size  # for picture-less hit zones

    def add(self, child):
        self.children.append(child)
        return child


class Pictures(mockup_pictures.Pictures):
    """A missing picture is drawn as a placeholder of its guessed size."""

    def load(self, asset):
        result = super().load(asset)
        return result if result else GUESSED.get(asset, (60, 60)) + (None,)


def size_of(node, pics):
    if node.pic:
        w, h, _ = pics.get(node.pic)
        return w, h
    return node.size or (0, 0)


def local_matrix(node, pics):
    w, h = size_of(node, pics)
    a = math.radians(-node.rot)  # positive rotation turns clockwise in a y-up space
    m = translate(*node.pos)
    m = mul(m, (math.cos(a), math.sin(a), -math.sin(a), math.cos(a), 0, 0))
    m = mul(m, (node.scale[0], 0, 0, node.scale[1], 0, 0))
    return mul(m, translate(-node.anchor[0] * w, -node.anchor[1] * h))


def box(node, pics):
    """The node's bounding box in its parent's space: (x0, y0, x1, y1)."""
    w, h = size_of(node, pics)
    m = local_matrix(node, pics)
    corners = [apply(m, p) for p in ((0, 0), (w, 0), (0, h), (w, h))]
    xs, ys = [c[0] for c in corners], [c[1] for c in corners]
    return (min(xs), min(ys), max(xs), max(ys))


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def contains(outer, inner):
    return outer[0] <= inner[0] and outer[1] <= inner[1] and inner[2] <= outer[2] and inner[3] <= outer[3]


def draw(node, parent_m, pics, out, parent_opacity=1.0):
    if not node.visible:
        return
    w, h = size_of(node, pics)
    m = mul(parent_m, local_matrix(node, pics))
    opacity = parent_opacity * node.opacity
    kids = sorted(enumerate(node.children), key=lambda c: (c[1].z, c[0]))
    for _, k in kids:
        if k.z < 0:
            draw(k, m, pics, out, opacity)
    if node.pic:
        _, _, uri = pics.get(node.pic)
        # picture pixels are y-down from the top-left; the node space is y-up from the lower-left
        mm = mul(m, (1, 0, 0, -1, 0, h))
        tf = "matrix(%.4f %.4f %.4f %.4f %.3f %.3f)" % mm
        if uri:
            out.append('<image width="%d" height="%d" transform="%s" opacity="%.3f" href="%s"/>'
                       % (w, h, tf, opacity, uri))
        else:
            out.append('<g transform="%s"><rect width="%d" height="%d" fill="#ff00ff" fill-opacity="0.15" '
                       'stroke="#ff00ff" stroke-width="2" stroke-dasharray="6 4"/></g>' % (tf, w, h))
    for _, k in kids:
        if k.z >= 0:
            draw(k, m, pics, out, opacity)


def render(path, layer, pics, boxes=()):
    """layer: list of top-level nodes in canvas space. boxes: (x0, y0, x1, y1, colour) in canvas numbers."""
    flip = (1, 0, 0, -1, 0, CANVAS_H)
    out = []
    root = Node(None, (0, 0), anchor=(0, 0), children=layer)
    draw(root, flip, pics, out)
    for (x0, y0, x1, y1, colour) in boxes:
        out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="none" stroke="%s" '
                   'stroke-width="2"/>' % (x0, CANVAS_H - y1, x1 - x0, y1 - y0, colour))
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
           '<rect width="100%%" height="100%%" fill="#202020"/>%s</svg>'
           % (CANVAS_W, CANVAS_H, CANVAS_W, CANVAS_H, "".join(out)))
    svg_path = path[:-4] + ".svg"
    with open(svg_path, "w", encoding="utf-8") as fh:
        fh.write(svg)
    subprocess.run(["rsvg-convert", svg_path, "-o", path], check=True)
    os.remove(svg_path)


# --- checks ----------------------------------------------------------------------------

class Checks:
    def __init__(self):
        self.failed = 0

    def __call__(self, ok, text):
        print("%s  %s" % ("OK  " if ok else "FAIL", text))
        if not ok:
            self.failed += 1


# --- the cow -----------------------------------------------------------------------------

def cow_node(colour, pos, scale, z, pics):
    pic, parts = COW_PICTURES[colour]
    cow = Node(pic, pos, z=z, scale=scale, name="cow")
    if pics.get(pic)[2] is None:
        return cow
    tail = Node(parts + "tail.png", (351.69025, 324.5), z=-9, anchor=(0, 1))
    tail.add(Node(parts + "tail-hairs.png", (28.87326, -3.499985), z=9, anchor=(0, 0)))
    for n in (Node(parts + "right-ear.png", (143.80292, 370.5), z=9, anchor=(0, 1)),
              Node(parts + "left-ear.png", (55.91562, 380.5), z=-9, anchor=(1, 1)),
              tail,
              Node(parts + "nose.png", (82.957825, 226.5), z=9),
              Node("selection/common items/lense 4 all cows/l.png", (47.46489, 314.5), z=9),
              Node("selection/common items/lense 4 all cows/r.png", (126.90144, 312.5), z=9)):
        cow.add(n)
    return cow


def frame_buttons(next_pos=(890.63995, 580.3299), next_visible=False):
    return [Node("btns 2/next-btn.png", next_pos, z=20, visible=next_visible),
            Node("btns 2/back-btn.png", (70.19997, 430.3299), z=20)]


# --- washing -------------------------------------------------------------------------------

DIRT = [(123.52124, 68.500015), (152.25362, 166.5), (280.70435, 188.49998), (324.648, 300.5),
        (89.718414, 380.5), (241.83112, 330.5), (202.95792, 266.5)]
INSECTS = [(177.6058, 218.5), (344.92978, 126.499985), (81.26779, 288.5), (270.56354, 288.5),
           (211.40863, 66.499985), (263.803, 354.5), (169.15512, 390.5), (111.69034, 158.49995)]
ZONES = [(210, 230, (407.324, 264)), (100, 100, (246.76059, 128)), (60, 20, (163.9437, 244)),
         (60, 10, (175.77469, 426))]
DROPS = [((429.437, 356), 1), ((297.60626, 362), 0.7), ((169.15552, 378), 1.2), ((295.91605, 92), 1),
         ((404.08514, 274), 0.5), ((218.16965, 270), 0.8), ((360.14148, 206), 1.1),
         ((307.74707, 272), 1.5), ((165.77527, 246), 1.0)]
CLOTH_REST = (840.141, 488.49994)
BRUSH_REST = (846.90155, 360.49994)
SPONGE_REST = (811.4087, 262.49994)
SHOWER_REST = (1054.7885, 24.499939)
COW_REST = (287.4649, 256.49997)


class Wash:
    """The washing scene's nodes; `state` tweaks them for one moment of play."""

    def __init__(self, pics, colour=1, t=16.0):
        self.pics = pics
        k = min(t / 16.0, 1.0)
        cow_pos = (816.479 + (COW_REST[0] - 816.479) * k, 312.5 + (COW_REST[1] - 312.5) * k)
        self.cow = cow_node(colour, cow_pos, 0.17 + 0.83 * k, 8, pics)
        self.dirt = [self.cow.add(Node("wash scene/falling elements/%d.png" % (i + 1), p, z=10))
                     for i, p in enumerate(DIRT)]
        self.insects = [self.cow.add(Node("wash scene/falling elements/insects/%d.png" % (i + 1), p, z=10))
                        for i, p in enumerate(INSECTS)]
        self.mud = self.cow.add(Node("wash scene/mud.png", (182.67624, 200.49995), z=10))
        self.shelf_cloth = Node("wash scene/clothe.png", CLOTH_REST, z=12)
        self.brush = Node("wash scene/brush.png", BRUSH_REST, z=12)
        self.tub = Node("wash scene/tub.png", (813.0988, 230.49994), z=12)
        self.shower_btn = Node("wash scene/shower-btn.png", (816.479, 62.49994), z=12)
        self.scrub = Node("wash scene/clothe.png", CLOTH_REST, z=12, visible=False)
        self.drying = Node("wash scene/clothe.png", CLOTH_REST, z=12, visible=False)
        self.hand_brush = Node("wash scene/brush2.png", BRUSH_REST, z=12, visible=False)
        self.sponge = Node("wash scene/sponge.png", SPONGE_REST, z=12)
        self.shower = Node("wash scene/shower.png", SHOWER_REST, z=12, visible=False)
        self.zones = [Node(None, p, z=20, visible=False, size=(w, h)) for (w, h, p) in ZONES]
        self.drops = [Node("wash scene/drop.png", p, z=9, scale=s, visible=False) for (p, s) in DROPS]
        self.bubbles = []
        self.next_visible = False

    def layer(self):
        nodes = [Node("wash scene/bg.png", (480, 320)),
                 Node("clouds/1.png", (782.53516, 578), scale=0.6),
                 Node("clouds/2.png", (100.53516, 518), scale=0.6),
                 Node("clouds/3.png", (480, 490), scale=0.6),
                 Node("wash scene/fence.png", (799.43665, 256), z=10),
                 Node("wash scene/shelves.png", (843.3803, 320), z=11),
                 Node("selection/bird ani/1.png", (300, 560), z=4),
                 self.cow, self.shelf_cloth, self.brush, self.tub, self.shower_btn, self.scrub,
                 self.drying, self.hand_brush, self.sponge, self.shower]
        nodes += self.zones + self.drops + self.bubbles
        return nodes + frame_buttons(next_visible=self.next_visible)

    def add_bubble(self, p):
        b = Node("bubbles.png", p, z=9)
        self.bubbles.append(b)
        return b


def cow_drawn(p):
    """Where a child of the resting cow (scale 1) at p in cow space is drawn on the canvas."""
    return (p[0] + COW_REST[0] - 210, p[1] + COW_REST[1] - 215)


def reach(tool, targets, pics, check, label):
    """For each cow-space target: does the tool, centred on the target as drawn, overlap it as
    compared (raw cow-space box against canvas-space box)? Also report how far the finger may
    stray right/up of the drawn target and still hit."""
    for i, t in enumerate(targets, 1):
        d = cow_drawn(t.pos)
        tool.pos = d
        tb, gb = box(tool, pics), box(t, pics)
        tw, th = size_of(tool, pics)
        gw, gh = size_of(t, pics)
        slack_x = (tw + gw) / 2 - (d[0] - t.pos[0])
        slack_y = (th + gh) / 2 - (d[1] - t.pos[1])
        check(overlaps(tb, gb) and slack_x > 20 and slack_y > 20,
              "%s %d: tool on the drawn target hits it; finger may stray %.0f px right, %.0f px up"
              % (label, i, slack_x, slack_y))


def wash_scenes(pics, outdir, boxes, check):
    canvas = (0, 0, CANVAS_W, CANVAS_H)
    # entrance: the cow far away behind fence and shelves, then half way
    for t in (0.0, 3.0, 8.0):
        w = Wash(pics, 1, t)
        render(os.path.join(outdir, "wash-walk-%02ds.png" % t), w.layer(), pics)

    # the cow has arrived, every colour
    for colour in (1, 2, 3):
        w = Wash(pics, colour)
        extra = []
        if boxes:
            extra = [box(n, pics) + ("#ff4040",) for n in w.dirt] + \
                    [box(n, pics) + ("#40a0ff",) for n in w.insects] + \
                    [box(z, pics) + ("#ffff00",) for z in w.zones] + \
                    [box(w.shower, pics) + ("#00ffff",), box(w.scrub, pics) + ("#ff80ff",),
                     box(w.hand_brush, pics) + ("#80ff80",), box(w.sponge, pics) + ("#ffffff",)]
        render(os.path.join(outdir, "wash-arrived-cow%d.png" % colour), w.layer(), pics, extra)

    w = Wash(pics, 1)
    # every tool's touch box at rest reaches into the canvas and holds its visible picture
    check(contains(box(w.scrub, pics), box(w.shelf_cloth, pics)), "cloth: hidden copy's box holds the shelf cloth")
    check(contains(box(w.hand_brush, pics), box(w.brush, pics)), "brush: hidden in-hand brush's box holds the shelf brush")
    sb, bb = box(w.shower, pics), box(w.shower_btn, pics)
    check(contains(sb, bb), "shower: hidden shower's box at rest (%.0f..%.0f x %.0f..%.0f) holds the shower tap "
          "(%.0f..%.0f x %.0f..%.0f)" % (sb[0], sb[2], sb[1], sb[3], bb[0], bb[2], bb[1], bb[3]))
    for n, label in ((w.shelf_cloth, "shelf cloth"), (w.brush, "shelf brush"), (w.sponge, "sponge"),
                     (w.tub, "tub"), (w.shower_btn, "shower tap")):
        check(contains(canvas, box(n, pics)), "%s lies wholly on the canvas" % label)
    reach(w.scrub, w.dirt, pics, check, "cloth vs dirt")
    reach(w.hand_brush, w.insects, pics, check, "brush vs insect")
    # the shower's spray point sits under the finger while dragged
    w.shower.pos = (300 + 380, 300)
    sw, sh = size_of(w.shower, pics)
    spray = (w.shower.pos[0] - sw / 2 + 40.293335, w.shower.pos[1] - sh / 2 + 50.475586)
    check(abs(spray[0] - 300) < 15 and -70 < spray[1] - 300 < 0,
          "shower: spray point %.0f,%.0f from a finger at 300,300" % spray)

    # stage 1: cloth in hand over dirt 7
    w = Wash(pics, 1)
    w.shelf_cloth.visible = False
    w.scrub.visible = True
    w.scrub.pos = cow_drawn(DIRT[6])
    extra = []
    if boxes:
        extra = [box(w.scrub, pics) + ("#ff80ff",)] + [box(n, pics) + ("#ff4040",) for n in w.dirt]
    render(os.path.join(outdir, "wash-cloth.png"), w.layer(), pics, extra)

    # stage 2: brush in hand over insect 4
    w = Wash(pics, 1)
    for d in w.dirt:
        d.visible = False
    w.brush.visible = False
    w.hand_brush.visible = True
    w.hand_brush.pos = (cow_drawn(INSECTS[3])[0] - 35, cow_drawn(INSECTS[3])[1] - 20)
    extra = []
    if boxes:
        extra = [box(w.hand_brush, pics) + ("#80ff80",)] + [box(n, pics) + ("#40a0ff",) for n in w.insects]
    render(os.path.join(outdir, "wash-brush.png"), w.layer(), pics, extra)

    # stage 3: sponge rubbed along a zig-zag over the body, a bubble per move over a zone
    w = Wash(pics, 1)
    for n in w.dirt + w.insects:
        n.visible = False
    rnd = random.Random(4)
    made = 0
    for i in range(400):
        p = (160 + (i * 7) % 360 + rnd.uniform(-10, 10), 130 + ((i * 13) % 300) + rnd.uniform(-10, 10))
        w.sponge.pos = p
        if any(overlaps(box(w.sponge, pics), box(z, pics)) for z in w.zones):
            w.add_bubble(p)
            made += 1
    w.sponge.pos = (330, 250)
    check(made > 200, "sponge: %d of 400 moves over the body made bubbles" % made)
    render(os.path.join(outdir, "wash-sponge.png"), w.layer(), pics,
           [box(z, pics) + ("#ffff00",) for z in w.zones] if boxes else [])

    # stage 4: shower in hand, sweeping the body from head to tail
    rinsed = 0
    left = list(w.bubbles)
    w.sponge.pos = SPONGE_REST
    w.shower_btn.visible = False
    w.mud.visible = False
    w.shower.visible = True
    for y in range(100, 460, 40):
        for x in range(100, 520, 30):
            w.shower.pos = (x + 380, y)
            sbox = box(w.shower, pics)
            for b in list(left):
                if overlaps(sbox, box(b, pics)):
                    left.remove(b)
                    rinsed += 1
            for d in w.drops:
                if overlaps(sbox, box(d, pics)):
                    d.visible = True
    check(rinsed > 149, "shower: one sweep over the cow rinses %d of %d bubbles" % (rinsed, len(w.bubbles)))
    keep = set(id(b) for b in left[::1])
    w.bubbles = [b for b in w.bubbles if id(b) in keep or rnd.random() < 0.25]
    w.shower.pos = (250 + 380, 330)
    render(os.path.join(outdir, "wash-shower.png"), w.layer(), pics,
           [box(w.shower, pics) + ("#00ffff",)] if boxes else [])

    # stage 5: drying cloth over the drops, Next shown
    w.bubbles = []
    w.shower.visible = False
    w.shower_btn.visible = True
    w.shelf_cloth.visible = False
    w.drying.visible = True
    w.drying.pos = (300, 300)
    for d in w.drops:
        if overlaps(box(w.drying, pics), box(d, pics)):
            d.visible = False
    w.next_visible = True
    render(os.path.join(outdir, "wash-drying.png"), w.layer(), pics,
           [box(w.drying, pics) + ("#ff80ff",)] + [box(d, pics) + ("#00ffff",) for d in w.drops] if boxes else [])


# --- veterinary ------------------------------------------------------------------------------

V = "veternatiy scene/"


class Vet:
    def __init__(self, pics, colour=1):
        self.pics = pics
        doc = Node(V + "doctor/1.png", (823.09845, 290), z=3, name="doctor")
        self.eyes = doc.add(Node(V + "doctor/closed-eyes.png", (74.36627, 536), z=4, opacity=0))
        self.mouth = doc.add(Node(V + "doctor/mouth-ani.png", (69.29584, 504), z=4))
        self.arm = doc.add(Node(V + "doctor/arm.png", (38.87317, 466), z=-3, anchor=(1, 1)))
        self.doctor = doc
        self.lower_wound = Node(V + "wound.png", (466.47882, 152), z=10)
        self.upper_wound = Node(V + "wound.png", (562.81683, 288), z=10)
        self.box_base = Node(V + "doctor box/5.png", (126.76053, 179.99995), z=10)
        self.closed_box = Node(V + "doctor box/1.png", (125.07037, 223.99995), z=11)
        self.tube = Node(V + "screen items/cream-tube.png", (157.1831, 247.99994), z=15, visible=False)
        self.upper_blob = Node(V + "screen items/extracting-cream.png", (576.338, 317.99994), z=11,
                               anchor=(1, 1), scale=(1, 0))
        self.lower_blob = Node(V + "screen items/extracting-cream.png", (479.99994, 183.99994), z=11,
                               anchor=(1, 1), scale=(1, 0))
        self.upper_spread = Node(V + "screen items/cream-on-skin.png", (561.1267, 299.99994), z=11, visible=False)
        self.lower_spread = Node(V + "screen items/cream-on-skin.png", (464.78864, 163.99994), z=11, visible=False)
        self.bandage_box = Node(V + "doctor box/2.png", (125.07037, 215.99995), z=11, visible=False)
        self.band1 = Node(V + "bandage.png", (125.07037, 223.99995), z=12, visible=False, scale=(1, 1.7))
        self.band2 = Node(V + "bandage.png", (125.07037, 223.99995), z=12, visible=False, scale=(1, 1.7))
        self.injection_box = Node(V + "doctor box/3.png", (119.99991, 213.99994), z=11, visible=False)
        self.injection = Node(V + "screen items/injection ani/1.png", (148.73233, 231.99997), z=12, visible=False)
        self.filler = Node(V + "screen items/injection filler/3.png", (206.19699, 491.99988), z=12,
                           scale=0.8, visible=False)
        self.liquid = self.filler.add(Node("inj/filler-liquid.png", (60.844788, 111.99988), z=11,
                                           anchor=(1, 1), scale=(1, 0)))
        self.injection_hand = Node("indication-hand.png", (621.97156, 385.99988), z=11, visible=False)
        self.final_box = Node(V + "doctor box/4.png", (121.689865, 233.9999), z=11, visible=False)
        self.box_hand = Node("indication-hand.png", (344.78857, 213.99985), z=11, rot=90, scale=0.6, visible=False)
        self.lower_hand = Node("indication-hand.png", (464.78848, 130.99988), z=11, rot=90, scale=0.5, visible=False)
        self.upper_hand = Node("indication-hand.png", (562.8167, 257.99982), z=11, rot=90, scale=0.5, visible=False)
        self.cow = cow_node(colour, (456.47897, 262.5), 1, 8, pics)

    def layer(self):
        return [Node(V + "bg.png", (480, 320)), self.doctor, self.lower_wound, self.upper_wound,
                self.box_base, self.closed_box, self.tube, self.upper_blob, self.lower_blob,
                self.upper_spread, self.lower_spread, self.bandage_box, self.band1, self.band2,
                self.injection_box, self.injection, self.filler, self.injection_hand, self.final_box,
                self.box_hand, self.lower_hand, self.upper_hand, self.cow] + frame_buttons()


def vet_scenes(pics, outdir, boxes, check):
    canvas = (0, 0, CANVAS_W, CANVAS_H)
    for colour in (1, 2, 3):
        v = Vet(pics, colour)
        extra = [box(n, pics) + ("#ff4040",) for n in (v.tube, v.lower_wound, v.upper_wound)] if boxes else []
        render(os.path.join(outdir, "vet-start-cow%d.png" % colour), v.layer(), pics, extra)

    v = Vet(pics)
    check(contains(canvas, box(v.doctor, pics)) or box(v.doctor, pics)[1] >= -12,
          "doctor stands on the canvas (box %.0f..%.0f x %.0f..%.0f)" % tuple(box(v.doctor, pics)[i] for i in (0, 2, 1, 3)))
    # step 1: the tube, tilted, over each wound
    v.tube.visible = True
    v.closed_box.visible = False
    v.tube.rot = -60
    for wound, label in ((v.lower_wound, "lower"), (v.upper_wound, "upper")):
        v.tube.pos = (wound.pos[0] + 30, wound.pos[1] + 50)
        check(overlaps(box(v.tube, pics), box(wound, pics)),
              "tube held with its nozzle on the %s wound overlaps it" % label)
    v.lower_blob.scale = (1, 1)
    v.upper_blob.scale = (1, 0.6)
    v.upper_hand.visible = True
    for blob, wound, label in ((v.lower_blob, v.lower_wound, "lower"), (v.upper_blob, v.upper_wound, "upper")):
        s = blob.scale
        blob.scale = (1, 1)
        b, wb = box(blob, pics), box(wound, pics)
        blob.scale = s
        check(overlaps(b, wb) and (b[2] - b[0]) >= 30 and (b[3] - b[1]) >= 40,
              "%s cream blob (%.0fx%.0f) lies on its wound and is a fair tap target"
              % (label, b[2] - b[0], b[3] - b[1]))
    render(os.path.join(outdir, "vet-cream.png"), v.layer(), pics,
           [box(n, pics) + ("#ff4040",) for n in (v.tube, v.lower_wound, v.upper_wound)] if boxes else [])

    # step 2-3: creams spread, bandage box open, first bandage on the lower wound
    v = Vet(pics)
    v.lower_spread.visible = v.upper_spread.visible = True
    v.closed_box.visible = False
    v.bandage_box.visible = v.band1.visible = v.band2.visible = True
    v.band1.pos = (466.47882, 152)
    check(contains(box(v.band1, pics), box(v.lower_wound, pics)), "a bandage on a wound covers it")
    render(os.path.join(outdir, "vet-bandage.png"), v.layer(), pics)

    # step 4: filling the injection under the bottle, liquid 80 % grown
    v.band2.pos = (562.81683, 288)
    v.bandage_box.visible = False
    v.filler.visible = True
    v.injection.visible = True
    v.injection.pos = (209.57736, 397.99994)
    v.injection.pic = V + "screen items/injection ani/2.png"
    v.liquid.scale = (1, 0.8)
    check(overlaps(box(v.injection, pics), box(v.filler, pics)), "injection at its filling place overlaps the bottle")
    render(os.path.join(outdir, "vet-filling.png"), v.layer(), pics,
           [box(v.injection, pics) + ("#ff4040",), box(v.filler, pics) + ("#ffff00",)] if boxes else [])
    # before the drag: the box shows the injection inside the hidden sprite's box
    v2 = Vet(pics)
    v2.closed_box.visible = False
    v2.band1.visible = v2.band2.visible = False
    v2.injection_box.visible = True
    v2.lower_spread.visible = v2.upper_spread.visible = True
    render(os.path.join(outdir, "vet-injection-box.png"), v2.layer(), pics,
           [box(v2.injection, pics) + ("#ff4040",)] if boxes else [])

    # step 5: injection on the cow
    v.filler.visible = False
    v.injection_hand.visible = False
    v.injection.pos = (621.97156, 385.99988)
    v.injection.rot = -120
    v.injection.pic = V + "screen items/injection ani/3.png"
    render(os.path.join(outdir, "vet-inject.png"), v.layer(), pics)
    v.injection.visible = False
    v.injection_hand.visible = True
    render(os.path.join(outdir, "vet-inject-hand.png"), v.layer(), pics)

    # step 6: final box carried to the hand
    v.injection_hand.visible = False
    v.final_box.visible = True
    v.box_hand.visible = True
    render(os.path.join(outdir, "vet-final-rest.png"), v.layer(), pics)
    v.final_box.pos = (250, 240)
    check(overlaps(box(v.final_box, pics), box(v.box_hand, pics)), "final box dragged near the hand reaches it")
    v.final_box.pos = (310.98566, 251.99988)
    v.box_hand.visible = False
    render(os.path.join(outdir, "vet-final-placed.png"), v.layer(), pics)


# --- germ game ------------------------------------------------------------------------------

G = "germ scene/"
GUNS = [  # picture, rest position, beam picture, beam position, offset from the finger
    ("laser gun/1.png", (631.4741, -61.733948), "laser beams/1.png", (-52.743683, 552.0978), (370, -370)),
    ("laser gun/2.png", (631.4741, -61.733948), "laser beams/2.png", (-92.38405, 568.8805), (460, -330)),
    ("laser gun/3.png", (926.05316, 181.0911), "laser beams/3.png", (-58.581192, 556.8805), (445, -180)),
]


def germ_layer(pics, gun_index, tap, germs, hint_index, next_visible=False):
    nodes = [Node(G + "bg.png", (480, 320))]
    for i, (gun, rest, beam, bpos, off) in enumerate(GUNS):
        pos = (tap[0] + off[0], tap[1] + off[1]) if (tap and i == gun_index) else rest
        g = Node(G + gun, pos, z=2, visible=(i == gun_index))
        g.add(Node(G + beam, bpos, z=2, opacity=1 if tap else 0))
        nodes.append(g)
    nodes += germs
    nodes += frame_buttons((890.63995, 430.3299), next_visible)
    for i in range(3):
        nodes.append(Node(G + "images/%d.png" % (i + 1), (877.1977, 455.5213), visible=(i == hint_index)))
    return nodes


def random_germs(seed):
    rnd = random.Random(seed)
    out = []
    for kind, n in ((1, 5), (2, 5), (3, 4)):
        for _ in range(n):
            p = (rnd.random() * 500 + 250.73874, rnd.random() * 360.3285 + 100.8307)
            out.append(Node(G + "germs/%d.png" % kind, p, scale=rnd.random() * 0.75 + 0.25))
    return out


def germ_scenes(pics, outdir, boxes, check):
    germs = random_germs(7)
    render(os.path.join(outdir, "germ-start.png"), germ_layer(pics, 0, None, germs, 0), pics)
    corners = [(250.73874, 100.8307), (750.73874, 100.8307), (250.73874, 461.1592), (750.73874, 461.1592),
               (500, 280)]
    for gi in range(3):
        gun, rest, beam, bpos, off = GUNS[gi]
        for ci, tap in enumerate(corners):
            g = germs[[0, 5, 10][gi]]
            g.pos = tap
            g.scale = (0.5, 0.5)
            render(os.path.join(outdir, "germ-gun%d-tap%d.png" % (gi + 1, ci + 1)),
                   germ_layer(pics, gi, tap, germs, gi), pics,
                   [(tap[0] - 3, tap[1] - 3, tap[0] + 3, tap[1] + 3, "#ff00ff")])
    render(os.path.join(outdir, "germ-done.png"), germ_layer(pics, -1, None, [], -1, True), pics)
    for kind in (1, 2, 3):
        w, h, _ = pics.get(G + "germs/%d.png" % kind)
        check(w * 0.25 >= 24, "germ %d is still %.0f px wide at its smallest scale 0.25" % (kind, w * 0.25))


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    if len(args) != 1:
        sys.stderr.write(__doc__)
        return 2
    outdir = args[0]
    boxes = "--boxes" in argv
    os.makedirs(outdir, exist_ok=True)
    check = Checks()
    with tempfile.TemporaryDirectory() as scratch:
        pics = Pictures(scratch)
        wash_scenes(pics, outdir, boxes, check)
        vet_scenes(pics, outdir, boxes, check)
        germ_scenes(pics, outdir, boxes, check)
    return 1 if check.failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
