"""Writes the vet scene's doctor's kit: the kit's pictures (doctor box/1-5.png), the cream tube,
the three injection frames and the medicine bottle with its flowing medicine.

Usage: python3 farm_vet.py SVGDIR

The kit's pictures are drawn here in canvas coordinates (y up) and each is cut out around the
centre at which the scene places it, so the parts line up across pictures:
  doctor box/5.png (126.8,180) always shown: a drawer unit with a shallow tray on its top. The
                               scene hides and shows the other kit pictures in turn (and hides the
                               one holding the tube or the injection while that is dragged), so the
                               tray is here and the others only add what lies in it; being part of
                               the furniture, it is no second kit when the closed case is carried off;
  doctor box/1.png (125.1,224) the cream tube lying in the tray exactly where the hidden tube
                               sprite rests (157.2,248), so a touch on the drawn tube hits that
                               sprite's box, and a gauze roll;
  doctor box/2.png (125.1,216) gauze and cotton (the bandage sprites lie over them);
  doctor box/3.png (120,214)   the injection standing in the tray where the hidden injection
                               sprite rests (148.7,232), cut off below the tray's rim;
  doctor box/4.png (121.7,234) the closed case, packed and standing in the tray; when it is
                               carried away the drawer unit with its empty tray stays behind.
The tube lies nozzle-left; the scene tilts it by -60 while held, so the nozzle points down-left
onto the wound. The injection stands needle-up: it is filled under the bottle, 94 px below the
bottle's centre, and turned by -120 on the cow, which points the needle down-left into the
rump. The bottle (shown at scale 0.8) hangs upside down with its stopper where the needle
goes in; the medicine flowing out of it grows from zero height from its top-right corner,
which the scene places at (60.8,112) in the bottle's own space. A bracket on the wall
("screen items/vial-holder.png", 110 x 60 at (170, 470)) holds the bottle by its neck, and the
filled injection by its needle once the bottle is gone.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from _svgkit import OUTLINE, HL, doc, main, path, rect, circle, ellipse, polygon, group, f  # noqa: E402

RED = "#d94b3b"
DARK_RED = "#a8322a"
WHITE = "#fff8ee"
MEDICINE = "#4fb3f0"
GLASS = "#e6f6ff"

TUBE_W, TUBE_H = 120, 44
SYR_W, SYR_H = 48, 160
BOTTLE_W, BOTTLE_H = 100, 110
TRAY_RIM = 234      # canvas y of the tray's front rim
CASE_FLOOR = 212    # canvas y where the tray sits on the drawer unit


def cut(cx, cy, w, h, body, note, defs=""):
    """A w x h picture centred on canvas point (cx, cy) from a body drawn in canvas space."""
    return doc(w, h, group(body, "translate(%s,%s)" % (f(w / 2 - cx), f(h / 2 - cy))), note, defs)


# --- the cream tube ----------------------------------------------------------------------

def tube(ox, oy):
    """The tube with its lower-left corner at (ox, oy); nozzle and cap on the left."""
    b = path(polygon([(ox + 100, oy + 6), (ox + 104, oy + 3), (ox + 108, oy + 6), (ox + 112, oy + 3),
                      (ox + 116, oy + 6), (ox + 116, oy + 38), (ox + 100, oy + 38)]), "#d8e3ea", width=3.5)
    b += path("M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s L%s,%s Q%s,%s %s,%s Z" % (
        f(ox + 102), f(oy + 40), f(ox + 40), f(oy + 37), f(ox + 30), f(oy + 36), f(ox + 26), f(oy + 29),
        f(ox + 26), f(oy + 15), f(ox + 30), f(oy + 8), f(ox + 40), f(oy + 7), f(ox + 102), f(oy + 4)),
        WHITE, width=4)
    b += rect(ox + 46, oy + 10, 40, 24, r=4, fill=MEDICINE, width=3)
    b += path("M%s,%s h12 M%s,%s v12" % (f(ox + 60), f(oy + 22), f(ox + 66), f(oy + 16)),
              stroke="#ffffff", width=4.5)
    b += rect(ox + 16, oy + 15, 12, 14, r=2, fill="#d8e3ea", width=3.5)
    b += rect(ox + 3, oy + 12, 15, 20, r=4, fill=RED, width=3.5)
    b += path("M%s,%s H%s" % (f(ox + 34), f(oy + 31), f(ox + 96)), stroke="#ffffff", width=4,
              extra='stroke-opacity="0.6"')
    return b


def cream_tube():
    return doc(TUBE_W, TUBE_H, tube(0, 0), "cream tube, nozzle left; the scene tilts it by -60 while held")


# --- the injection ---------------------------------------------------------------------

# Stopper height per frame: 1 empty (pushed in), 2 half full, 3 full (pulled out).
STOPPER = {1: 104, 2: 83, 3: 62}
ROD = 50


def syringe(ox, oy, frame):
    """The injection, needle up, with its lower-left corner at (ox, oy)."""
    s = STOPPER[frame]
    x = lambda v: f(ox + v)  # noqa: E731
    y = lambda v: f(oy + v)  # noqa: E731
    b = rect(ox + 21, oy + s - ROD, 6, ROD, fill="#d8e3ea", width=2.5)                   # rod
    b += rect(ox + 8, oy + s - ROD - 6, 32, 6, r=3, fill="#3aa0e8", width=3)              # thumb rest
    b += rect(ox + 10, oy + 60, 28, 52, r=3, fill=GLASS, width=3.5)                       # barrel
    if s + 8 < 112:
        b += rect(ox + 12, oy + s + 8, 24, 104 - s - 8 + 6, fill=MEDICINE, stroke=None)   # medicine
    b += rect(ox + 11, oy + s, 26, 8, r=2, fill="#2f2f36", stroke=None)                 # stopper
    for v in (72, 82, 92, 102):
        b += path("M%s,%s h7" % (x(28), y(v)), width=2)
    b += rect(ox + 3, oy + 54, 42, 6, r=3, fill="#3aa0e8", width=3)                       # flange
    b += rect(ox + 17, oy + 110, 14, 10, r=2, fill="#6cc04a", width=3)                    # hub
    b += path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (x(22.5), y(120), x(25.5), y(120), x(24.6), y(156),
                                                 x(23.4), y(156)), "#b8c8d4", width=2)   # needle
    b += rect(ox + 14, oy + 64, 5, 44, r=2.5, extra=HL, stroke=None)
    return b


def injection(frame):
    return doc(SYR_W, SYR_H, syringe(0, 0, frame),
               "injection frame %d (1 empty, 2 half, 3 full), needle up" % frame)


# --- the medicine bottle -------------------------------------------------------------------

def bottle():
    b = rect(32, 2, 36, 18, r=4, fill="#8a8f9a", width=3.5)                               # stopper
    b += path("M32,12 H68", stroke="#c9ced6", width=3)
    body = "M38,20 L38,34 Q38,44 22,50 Q12,54 12,64 L12,98 Q12,106 22,106 L78,106 Q88,106 88,98 L88,64 Q88,54 78,50 Q62,44 62,34 L62,20Z"
    b += path(body, GLASS, width=4)
    b += path("M41,22 L41,34 Q41,46 24,52 Q15,56 15,65 L15,84 H85 L85,65 Q85,56 76,52 Q59,46 59,34 L59,22Z",
              MEDICINE, stroke=None)
    b += path(body, "none", width=4)
    b += rect(16, 60, 68, 20, r=3, fill="#ffffff", width=3)                               # label
    b += path("M44,70 h12 M50,64 v12", stroke=RED, width=4.5)
    b += rect(20, 86, 6, 16, r=3, extra=HL, stroke=None)
    b += circle(70, 94, 4, "#ffffff", width=2)
    return doc(BOTTLE_W, BOTTLE_H, b, "medicine bottle hanging upside down, stopper at the bottom, shown at scale 0.8")


def vial_holder():
    """A steel bracket screwed to the wall left of the bottle, its clamp round the bottle's neck
    (canvas x 192..220, y 464..476 with the bottle at (206.2, 492), scale 0.8); once the bottle is
    put away the filled injection's needle stays in the clamp. Placed at (170, 470)."""
    w, h = 110, 60
    ox, oy = 170 - w / 2, 470 - h / 2  # canvas to picture
    X = lambda v: v - ox  # noqa: E731
    Y = lambda v: v - oy  # noqa: E731
    b = rect(X(118), Y(446), 14, 48, r=4, fill="#9aa7b4", width=3.5)                       # wall plate
    b += circle(X(125), Y(454), 2.5, OUTLINE, stroke=None) + circle(X(125), Y(486), 2.5, OUTLINE, stroke=None)
    b += rect(X(130), Y(466), 66, 8, r=4, fill="#c8d3dd", width=3.5)                      # arm
    b += rect(X(191), Y(463), 30, 14, r=5, fill="#c8d3dd", width=3.5)                     # clamp
    b += path("M%s,%s H%s" % (f(X(195)), f(Y(472)), f(X(217))), stroke="#ffffff", width=2.5,
              extra='stroke-opacity="0.6"')
    return doc(w, h, b, "wall bracket holding the medicine bottle by its neck")


def filler_liquid():
    # 22 px wide so its right edge (the anchor, x 60.8 in the bottle) leaves it centred on the
    # bottle's axis (x 50); 80 px tall: from the bottle's top down to where the needle's tip is.
    # A funnel of darker medicine, wide in the bottle and narrow in its neck, with flow lines.
    w, h = 22, 80
    b = path("M2,78 Q11,74 20,78 L15,30 L13,3 Q11,1 9,3 L7,30Z", "#2b8fd8", width=2.5,
             extra='fill-opacity="0.9"')
    b += path("M9,66 Q12,56 9,46 Q7,38 10,30", stroke="#ffffff", width=2.5, extra='stroke-opacity="0.8"')
    b += path("M14,70 Q16,62 14,54", stroke="#ffffff", width=2, extra='stroke-opacity="0.6"')
    b += circle(11, 14, 2, "#ffffff", stroke=None)
    return doc(w, h, b, "medicine flowing out of the bottle, grown downward from its top-right corner")


# --- the kit ------------------------------------------------------------------------------

def drawer_unit():
    b = rect(26, 137, 12, 8, r=2, fill="#9a6232", width=3) + rect(215, 137, 12, 8, r=2, fill="#9a6232", width=3)
    b += rect(22, 142, 209, 72, r=8, fill=WHITE, width=4)
    b += path(polygon([(22, 212), (231, 212), (224, 221), (29, 221)]), "#f0e4cf", width=3.5)
    b += rect(34, 150, 185, 26, r=5, fill="#f6ecd8", width=3)
    b += rect(34, 180, 185, 26, r=5, fill="#f6ecd8", width=3)
    b += rect(110, 159, 34, 8, r=4, fill=RED, width=3) + rect(110, 189, 34, 8, r=4, fill=RED, width=3)
    b += rect(28, 196, 6, 12, r=3, extra=HL, stroke=None)
    return b


def tray():
    """The shallow tray on the drawer unit: its inside seen from above behind a low front rim."""
    b = path(polygon([(30, TRAY_RIM - 4), (224, TRAY_RIM - 4), (216, TRAY_RIM + 12), (38, TRAY_RIM + 12)]),
             "#e4f1f4", width=3.5)
    b += path("M40,%s H214" % f(TRAY_RIM + 6), stroke="#c9dde2", width=3)
    for x in (23, 224):
        b += rect(x, CASE_FLOOR + 5, 7, 12, r=3, fill="#c9d3da", width=3)
    b += rect(28, CASE_FLOOR, 198, TRAY_RIM - CASE_FLOOR, r=6, fill="#ffffff", width=4)
    b += rect(30, CASE_FLOOR + 7, 194, 6, fill=RED, stroke=None)
    b += rect(114, CASE_FLOOR + 3, 20, 16, r=4, fill="#ffffff", width=2.5)
    b += path("M118,%s h12 M124,%s v10" % (f(CASE_FLOOR + 11), f(CASE_FLOOR + 6)), stroke=RED, width=4)
    b += rect(34, CASE_FLOOR + 16, 60, 3, r=1.5, extra=HL, stroke=None)
    return b


def cotton(x, y):
    return "".join(circle(x + dx, y + dy, r, "#ffffff", width=3) for dx, dy, r in ((0, 0, 9), (12, 4, 10), (24, 0, 8)))


def gauze_roll(x, y):
    return (rect(x, y, 30, 26, r=6, fill="#ffffff", width=3.5) + ellipse(x + 15, y + 26, 15, 5, "#f3eee4", width=3)
            + ellipse(x + 15, y + 26, 5, 2, "#d8d0c0", width=2))


RIM_CLIP = '<clipPath id="rim"><rect x="0" y="%d" width="400" height="400"/></clipPath>' % (TRAY_RIM - 1)


def in_tray(body):
    """Contents seen in the tray: everything below its front rim is cut away, since the tray
    itself belongs to the drawer unit's picture, drawn underneath."""
    return '<g clip-path="url(#rim)">%s</g>' % body


def kit_base():
    return cut(126.76053, 179.99995, 212, 292, drawer_unit() + tray(),
               "always shown: the drawer unit with its tray. What lies in the tray is separate"
               " pictures drawn over it, so hiding one never hides the tray")


def tray_with_tube():
    inside = gauze_roll(44, TRAY_RIM - 14) + tube(157.1831 - TUBE_W / 2, 247.99994 - TUBE_H / 2)
    return cut(125.07037, 223.99995, 190, 100, in_tray(inside),
               "what the tray first holds: the cream tube, drawn where the hidden tube sprite rests"
               " (canvas 157,248), and a gauze roll", RIM_CLIP)


def tray_with_bandage_room():
    inside = gauze_roll(44, TRAY_RIM - 14) + cotton(160, TRAY_RIM + 4)
    return cut(125.07037, 215.99995, 190, 84, in_tray(inside),
               "the tray's contents once the tube is used: gauze and cotton; the two bandage"
               " sprites lie over them", RIM_CLIP)


def tray_with_injection():
    # drawn 14 px above the sprite's rest so more than the needle shows above the rim; the
    # barrel stays inside the hidden sprite's box (canvas y 152-312), which takes the touch
    inside = gauze_roll(44, TRAY_RIM - 14) + syringe(148.73233 - SYR_W / 2, 231.99997 + 14 - SYR_H / 2, 1)
    return cut(119.99991, 213.99994, 160, 232, in_tray(inside),
               "the tray's contents after the bandages: the empty injection standing in it where the"
               " hidden injection sprite rests (canvas 148.7,232), raised a little, its lower part behind the rim", RIM_CLIP)


def closed_case():
    # Stands in the tray (canvas 210-318), hiding what lay in it.
    b = rect(24, 210, 196, 108, r=12, fill=RED, width=4)
    b += path("M24,282 H220", stroke=DARK_RED, width=4)
    b += rect(96, 226, 52, 44, r=7, fill="#ffffff", width=3.5)
    b += path("M108,248 h28 M122,234 v28", stroke=RED, width=9)
    b += rect(40, 276, 14, 12, r=2, fill="#ffd23f", width=2.5) + rect(190, 276, 14, 12, r=2, fill="#ffd23f", width=2.5)
    b += path("M94,318 Q94,330 104,330 H140 Q150,330 150,318", stroke=OUTLINE, width=10)
    b += path("M94,318 Q94,330 104,330 H140 Q150,330 150,318", stroke="#2f2f36", width=4.5)
    b += rect(32, 288, 8, 20, r=4, extra=HL, stroke=None)
    return cut(121.689865, 233.9999, 210, 200, b, "the closed case, carried away at the end")


def pictures():
    v = "veternatiy scene/"
    out = {
        v + "doctor box/1.png": tray_with_tube,
        v + "doctor box/2.png": tray_with_bandage_room,
        v + "doctor box/3.png": tray_with_injection,
        v + "doctor box/4.png": closed_case,
        v + "doctor box/5.png": kit_base,
        v + "screen items/cream-tube.png": cream_tube,
    }
    for frame in (1, 2, 3):
        out[v + "screen items/injection ani/%d.png" % frame] = injection(frame)
    out[v + "screen items/injection filler/3.png"] = bottle
    out["inj/filler-liquid.png"] = filler_liquid
    out[v + "screen items/vial-holder.png"] = vial_holder
    return out


if __name__ == "__main__":
    main(pictures())
