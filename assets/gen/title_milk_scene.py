"""Writes the milk drum, the milk pipes and the milking machine ("milk scene/...").

Milk drum ("2.png", 120 x 150): a milk churn with a lid. It stands on the title at (684.5, 104)
and (863.7, 108), in the milking shed at (863.7, 108), and rides the trolley four times at scale
0.6, 104..110 px apart (72 px wide there, so they keep gaps between them).

Pipes, drawn in front of the drums (z 3 over 2):
- "pipe2.png" (150 x 196) stands 15 px left of and 10 px below a drum's centre (848.5, 98 for the
  drum at 863.7, 108; 679.4, 94 for the one at 684.5, 104). It rises from the ground just left of
  the drum and bends over into the drum's lid: the nozzle is at x 86 in the picture, within 5 px
  of both drums' middles; reaching down to y 0 it starts at the canvas' bottom edge.
- "pipe-1.png" (80 x 200) at (911, 100): a pipe leaving the drum's lower right side through a red
  valve wheel, climbing to a round gauge right of the drum (canvas x 913..945, clear of the store
  button, which ends at x 915).

Milking machine ("milk-machine.png", 110 x 300): four teat cups on a claw at the top, a milk
tube, and the bucket at the bottom. The title puts three at y -104..-64, so only their top 46..86
px show: the cluster is packed into that strip, stout cups with dark rubber mouths, milk-white
tubes and the claw they meet in, so what shows under the cow's udder reads as milking cups; in the milking shed they are dragged 50 px
below the finger and placed at y -36..-2, showing the cups, the tube and the bucket's lid.
"""

import sys

from _title_svg import (BARN_RED, OUTLINE, circle, doc, ellipse, highlight_ellipse, main, n,
                        outlined_stroke, path, rect)

STEEL = "#d3dce6"
STEEL_DARK = "#9fb0c0"
STEEL_LIGHT = "#eef3f8"

DRUM_W, DRUM_H = 120, 150


def drum():
    p = []
    # handles on the shoulders
    p.append(path("M24,116 C6,118 6,136 22,138", "none", 6) + path("M96,116 C114,118 114,136 98,138", "none", 6))
    # body, shoulder and neck
    p.append(path("M10,16 C10,6 16,3 26,3 L94,3 C104,3 110,6 110,16 L110,92 C110,104 92,110 84,116 "
                  "L84,124 L36,124 L36,116 C28,110 10,104 10,92 Z", STEEL, 5))
    p.append(rect(10, 22, 100, 12, STEEL_DARK, 4) + rect(10, 72, 100, 12, STEEL_DARK, 4))
    # a blue band with a milk drop
    p.append(rect(14, 40, 92, 26, "#4aa3e8", 3.5, rx=4))
    p.append(path("M60,62 C54,54 51,50 51,47 C51,42 55,40 60,40 C65,40 69,42 69,47 C69,50 66,54 60,62 Z",
                  "#ffffff", 2.5))
    # lid
    p.append(path("M30,124 L90,124 C96,124 98,128 96,132 C92,138 80,140 60,140 C40,140 28,138 24,132 "
                  "C22,128 24,124 30,124 Z", STEEL_LIGHT, 4.5))
    p.append(rect(52, 139, 16, 8, STEEL_DARK, 4, rx=3))
    p.append(highlight_ellipse(28, 60, 6, 30))
    return doc(DRUM_W, DRUM_H, p)


PIPE_STEEL = "#c4cfda"


def pipe2():
    d = "M22,-6 L22,168 Q22,186 40,186 L72,186 Q86,186 86,172 L86,166"
    p = [outlined_stroke(d, 16, PIPE_STEEL, 4)]
    p.append(path(d, "none", 4, "#ffffff", stroke_opacity="0.35", transform="translate(-4 0)"))
    # couplings
    for x, y, w, h in ((10, 96, 24, 12), (74, 158, 24, 12)):
        p.append(rect(x, y, w, h, "#9fb0c0", 4, rx=3))
    p.append(rect(8, 2, 28, 10, "#9fb0c0", 4, rx=3))
    return doc(150, 196, p)


def pipe1():
    d = "M6,60 L52,60 Q60,60 60,68 L60,150"
    p = [outlined_stroke(d, 14, PIPE_STEEL, 4)]
    p.append(rect(2, 48, 10, 24, "#9fb0c0", 4, rx=3))
    # valve wheel on the horizontal run
    p.append(path("M30,60 L30,80", "none", 6))
    p.append(circle(30, 84, 13, "none", 8, OUTLINE) + circle(30, 84, 13, "none", 4, BARN_RED))
    p.append(path("M17,84 L43,84 M30,71 L30,97", "none", 4, BARN_RED))
    p.append(circle(30, 84, 4, BARN_RED, 3))
    # gauge at the top
    p.append(circle(60, 168, 17, "#ffffff", 4.5))
    p.append(path("M48,166 A12,12 0 0 1 72,166", "none", 3, "#43b94a"))
    p.append(path("M60,168 L68,176", "none", 3.5, BARN_RED))
    p.append(circle(60, 168, 3, OUTLINE))
    p.append(highlight_ellipse(55, 178, 8, 3))
    return doc(80, 200, p)


MACHINE_W, MACHINE_H = 110, 300


def machine():
    p = []
    # bucket
    p.append(path("M14,150 L20,14 C20,6 26,3 34,3 L76,3 C84,3 90,6 90,14 L96,150 Z", STEEL, 5))
    p.append(rect(16, 120, 78, 10, STEEL_DARK, 3.5) + rect(18, 30, 74, 10, STEEL_DARK, 3.5))
    p.append(path("M10,150 L100,150 C104,150 104,162 100,162 L10,162 C6,162 6,150 10,150 Z", STEEL_LIGHT, 4.5))
    # pulsator on the lid
    p.append(rect(40, 160, 30, 18, BARN_RED, 4, rx=5))
    # milk tube up to the claw
    p.append(outlined_stroke("M55,176 C55,200 52,222 55,242", 9, "#fffaf0", 3.5))
    # The title shows only the top 46 to 86 px, so the whole milking cluster is packed up there:
    # four stout cups with dark rubber mouths, their milk-filled tubes and the claw they meet in.
    cups = (20, 42, 68, 90)
    for x in cups:
        p.append(outlined_stroke(f"M{x},268 C{x},258 {n((x + 55) / 2)},256 {n(55 + (x - 55) * 0.35)},254",
                                 5, "#fffaf0", 3))
    p.append(ellipse(55, 252, 30, 9, STEEL, 4.5))
    p.append(ellipse(55, 254, 16, 3, "#ffffff", fill_opacity="0.6"))
    for x in cups:
        p.append(path(f"M{x - 9},268 L{x - 10},290 C{x - 10},295 {x - 6},297 {x},297 C{x + 6},297 {x + 10},295 "
                      f"{x + 10},290 L{x + 9},268 C{x + 9},262 {x - 9},262 {x - 9},268 Z", STEEL_LIGHT, 4))
        p.append(ellipse(x, 292, 6, 2.6, "#4d3a3a"))
        p.append(rect(x - 9.5, 274, 19, 6, "#4aa3e8", 2.5))
        p.append(path(f"M{x - 5},284 L{x - 5},269", "none", 2.5, "#ffffff", stroke_opacity="0.8"))
    p.append(highlight_ellipse(34, 90, 6, 40))
    return doc(MACHINE_W, MACHINE_H, p)


PICTURES = {
    "milk scene/2.png": drum,
    "milk scene/pipe-1.png": pipe1,
    "milk scene/pipe2.png": pipe2,
    "milk scene/milk-machine.png": machine,
}

if __name__ == "__main__":
    main(PICTURES, sys.argv)
