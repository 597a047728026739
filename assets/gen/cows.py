"""Writes the three cows' walk frames and their part pictures as SVG sources.

Usage: python3 cows.py SVGDIR
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from _cows_svg import write  # noqa: E402
from _cows_body import cow, COLOURS  # noqa: E402
from _cows_parts import right_ear, left_ear, tail, tail_hairs, nose, lens  # noqa: E402

# The brown and the white cow share one part folder, so those parts are brown.
PART_FOLDERS = {
    "selection/common items/black cow/": ("#2f2f36", "#f7f4ee"),
    "selection/common items/4 brown & white cow/": ("#9a5a2e", "#5e3518"),
}


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: cows.py SVGDIR\n")
        return 2
    out = argv[1]
    for colour in COLOURS:
        for frame in (1, 2, 3):
            write(out, "selection/%s cow/%d.png" % (colour, frame), cow(colour, frame))
    for folder, (hide, tuft) in PART_FOLDERS.items():
        write(out, folder + "right-ear.png", right_ear(hide))
        write(out, folder + "left-ear.png", left_ear(hide))
        write(out, folder + "tail.png", tail(hide))
        write(out, folder + "tail-hairs.png", tail_hairs(tuft))
        write(out, folder + "nose.png", nose())
    write(out, "selection/common items/lense 4 all cows/l.png", lens(9))
    write(out, "selection/common items/lense 4 all cows/r.png", lens(9))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
