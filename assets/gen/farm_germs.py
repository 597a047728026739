"""Writes the germ game's germs, the hint cards naming the hunted kind, the three toy laser guns
and their beams.

Usage: python3 farm_germs.py SVGDIR

Germs are 120x120: the scene scales them between 0.25 and 1 at random, so the smallest is still
a 30 px target. The hint cards are 130x130 at (877,455), where the Next button appears once all
germs are gone. For how each gun and beam is sized so that the beam runs from the gun's muzzle
to the tapped point, see _farm_germs.py; each picture's comment gives its numbers.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from _svgkit import doc, f, main  # noqa: E402
import _farm_germs as g  # noqa: E402


def pictures():
    out = {}
    for k in (1, 2, 3):
        out["germ scene/germs/%d.png" % k] = doc(g.GERM, g.GERM, g.germ(k), "germ of kind %d" % k)
        out["germ scene/images/%d.png" % k] = doc(130, 130, g.hint(k), "hint card: kind %d is hunted" % k)
        (w, h), body = g.gun(k)
        tap = g.own(k, (0.0, 0.0))
        muzzle = g.own(k, g.gun_geometry(k)[2])
        dx, dy = g.GUNS[k]["offset"]
        out["germ scene/laser gun/%d.png" % k] = (doc(w, h, body, (
            "toy laser gun %d, %dx%d: placed at the tap + (%s,%s), so the tap falls on (%s,%s) of this"
            " picture; the muzzle is at (%s,%s), %s px short of it" % (
                k, w, h, f(dx), f(dy), f(tap[0]), f(tap[1]), f(muzzle[0]), f(muzzle[1]), f(g.GUNS[k]["muzzle"])))))
        bw, bh, bbody, a, b = g.beam(k)
        cx, cy = g.GUNS[k]["beam_at"]
        out["germ scene/laser beams/%d.png" % k] = (doc(bw, bh, bbody, (
            "laser beam %d, %dx%d, placed at (%s,%s) in gun %d: the ray runs from the muzzle (%s,%s here)"
            " to the tapped point (%s,%s here)" % (
                k, bw, bh, f(cx), f(cy), k, f(a[0]), f(a[1]), f(b[0]), f(b[1])))))
    return out


if __name__ == "__main__":
    main(pictures())
