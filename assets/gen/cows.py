"""Writes the three cows' walk frames and their part pictures as SVG sources.

Usage: python3 cows.py SVGDIR
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from _svgkit import main  # noqa: E402
from _cows_body import cow, COLOURS  # noqa: E402
from _cows_parts import right_ear, left_ear, tail, tail_hairs, nose, lens  # noqa: E402

# The brown and the white cow share one part folder, so those parts are brown.
PART_FOLDERS = {
    "selection/common items/black cow/": ("#2f2f36", "#f7f4ee"),
    "selection/common items/4 brown & white cow/": ("#9a5a2e", "#5e3518"),
}


def pictures():
    out = {}
    for colour in COLOURS:
        for frame in (1, 2, 3):
            out["selection/%s cow/%d.png" % (colour, frame)] = cow(colour, frame)
    for folder, (hide, tuft) in PART_FOLDERS.items():
        out[folder + "right-ear.png"] = right_ear(hide)
        out[folder + "left-ear.png"] = left_ear(hide)
        out[folder + "tail.png"] = tail(hide)
        out[folder + "tail-hairs.png"] = tail_hairs(tuft)
        out[folder + "nose.png"] = nose()
    out["selection/common items/lense 4 all cows/l.png"] = lens(9)
    out["selection/common items/lense 4 all cows/r.png"] = lens(9)
    return out


if __name__ == "__main__":
    main(pictures())
