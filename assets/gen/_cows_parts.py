"""The cow's separate moving parts: ears, tail, tail tuft, nose and the eye lenses.

Each is drawn around the anchor the rig pins it by, so its idle rotation or pulse
pivots where the part meets the head or the body.
"""
from _svgkit import OUTLINE, HIGHLIGHT, smooth_closed, smooth_open, path, ellipse, doc, mix

PINK = "#f7a1b5"
NOSTRIL = "#c2566f"
PUPIL = "#2a1a14"
STROKE = 4.5


def right_ear(colour):
    """Hangs from its top-left corner, in front of the head, pointing right and down."""
    outer = [(4, 44), (30, 47), (58, 37), (75, 18), (67, 5), (44, 7), (20, 20), (5, 30)]
    inner = [(18, 36), (38, 38), (57, 28), (64, 15), (48, 14), (30, 22)]
    body = "\n".join([
        path(smooth_closed(outer), fill=colour, width=STROKE),
        path(smooth_closed(inner), fill=PINK, stroke=None),
        ellipse(30, 38, 12, 4, stroke=None, extra=HIGHLIGHT + ' transform="rotate(-12 30 38)"'),
    ])
    return doc(80, 50, body)


def left_ear(colour):
    """Hangs from its top-right corner behind the head; only the outer half shows."""
    outer = [(90, 46), (60, 49), (30, 41), (7, 24), (11, 6), (36, 9), (62, 24), (90, 32)]
    inner = [(58, 38), (35, 34), (17, 21), (26, 15), (46, 22), (62, 30)]
    body = "\n".join([
        path(smooth_closed(outer), fill=colour, width=STROKE),
        path(smooth_closed(inner), fill=PINK, stroke=None),
        ellipse(40, 40, 12, 4, stroke=None, extra=HIGHLIGHT + ' transform="rotate(14 40 40)"'),
    ])
    return doc(94, 52, body)


# The tail's root lies in the top-left corner (hidden behind the rump); it hangs
# down to its tip near (36, 10), just above where the tuft is pinned at (28.9, -3.5).
TAIL_LINE = [(6, 178), (34, 177), (54, 166), (60, 140), (56, 92), (46, 42), (37, 12)]


def tail(colour):
    d = smooth_open(TAIL_LINE)
    body = "\n".join([
        path(d, stroke=OUTLINE, width=17),
        path(d, stroke=colour, width=8),
        path(smooth_open([(38, 173), (52, 163), (55, 140)]), stroke="#ffffff", width=3,
             extra='stroke-opacity="0.35"'),
    ])
    return doc(71, 185, body)


def tail_hairs(colour):
    """The tuft: a tassel pinned at its lower-left corner. Its narrow root, at the left edge, lies
    over the tail's tip at every angle of its flick; from there it fans out rearwards into three
    pointed locks, so it reads as the tail's own hair, not a ball beside it."""
    tuft = [(1, 17), (5, 25), (18, 29), (33, 32), (51, 29), (41, 23), (52, 17), (41, 12), (50, 4),
            (33, 2), (17, 5), (5, 9)]
    strands = "".join(path(smooth_open(s), stroke=mix(colour, OUTLINE, 0.5), width=2.5)
                      for s in ([(14, 20), (28, 25), (40, 27)], [(16, 16), (30, 17), (42, 17)],
                                [(14, 12), (28, 8), (38, 6)]))
    body = "\n".join([
        path(smooth_closed(tuft, tension=0.55), fill=colour, width=4),
        strands,
        ellipse(20, 24, 9, 3, stroke=None, extra=HIGHLIGHT),
    ])
    return doc(53, 34, body)


def nose():
    """The pink muzzle that makes the lower end of the face, with nostrils and a smile."""
    body = "\n".join([
        ellipse(66, 46, 61, 40, fill=PINK, width=STROKE),
        ellipse(45, 52, 9, 12.5, fill=NOSTRIL, width=3, extra='transform="rotate(-18 45 52)"'),
        ellipse(87, 52, 9, 12.5, fill=NOSTRIL, width=3, extra='transform="rotate(18 87 52)"'),
        path(smooth_open([(48, 24), (66, 17), (84, 24)]), width=3.5),
        ellipse(46, 74, 18, 6.5, stroke=None, extra=HIGHLIGHT + ' transform="rotate(-10 46 74)"'),
    ])
    return doc(132, 92, body)


def lens(glint_x):
    """A 24 px pupil with a white glint; reads on the cows and on the title's big face."""
    body = "\n".join([
        '<circle cx="13" cy="13" r="12" fill="%s"/>' % PUPIL,
        '<circle cx="%s" cy="17" r="4" fill="#ffffff"/>' % glint_x,
        '<circle cx="%s" cy="8.5" r="1.8" fill="#ffffff" fill-opacity="0.8"/>' % (26 - glint_x),
    ])
    return doc(26, 26, body)
