"""Writes the title screen's pictures ("main page/..."): background, farmer, props and the cow.

The background is drawn in canvas space (960 x 640, y up) around what the title places on it:
a barn on the left whose gable vent holds the spinning fan (156.6, 582), the field road behind the
yard along which the tractor drives (wheels at y 429), the yard in front with room for the cow
(canvas x 202..602, y 3..426), the farmer on the left, the milk drums and pipes at the bottom right
(x 600..950, y 0..200) under the three buttons, and sky on the upper right for the title text.
"""

import sys

import _title_cow as cow
import _title_people as people
import _title_props as props
from _title_scenery import (barn, bush, cloud, flower, hills, silo, sky, sun, tree, tuft)
from _svgkit import (DARK_GRASS, GRASS, circle, doc, ellipse, highlight_ellipse, main, n, path, poly, rect)


def background():
    defs, p = [], []
    g, s = sky("sky", "#4fb8ee", "#c4efff")
    defs.append(g)
    p.append(s)
    p.append(sun(470, 588, 34))
    p.append(cloud(330, 602, 0.8))
    p.append(cloud(640, 612, 0.9))
    p.append(cloud(900, 590, 0.7))
    # far hills and the field behind the yard
    p.append(hills([(-20, 470), (180, 520), (420, 486), (640, 530), (820, 494), (980, 520)], "#b6e38a"))
    p.append(hills([(-20, 440), (240, 470), (520, 452), (760, 478), (980, 450)], "#95d461"))
    p.append(tree(536, 470, 0.55, seed=3.1))
    p.append(tree(610, 478, 0.45, fruit="#e8433a", seed=4.2))
    p.append(silo(318, 400, 56, 150))
    p.append(barn(-14, 396, 340, 150, 112, vent=(156.6, 582, 50)))
    # the road the tractor drives on, behind the fences
    p.append(path("M-10,400 C200,408 600,404 970,410 L970,432 C600,426 200,430 -10,424 Z", "#e2c08a", width=4))
    # the yard
    p.append(hills([(-20, 396), (300, 402), (640, 398), (980, 404)], GRASS))
    p.append(path("M600,0 C640,120 760,200 830,320 L870,320 C820,200 760,100 760,0 Z", "#e9cf96", width=4))
    p.append(ellipse(402, 12, 200, 16, DARK_GRASS, None, fill_opacity="0.55"))
    p.append(ellipse(150, 26, 110, 14, DARK_GRASS, None, fill_opacity="0.55"))
    p.append(rect(600, -10, 370, 50, 18, "#c7ccd4", width=4))
    for x, y, c in ((40, 300, "#f2607a"), (250, 330, "#ffd23f"), (600, 330, "#ffffff"),
                    (660, 250, "#f2607a"), (720, 360, "#9a5bd6"), (930, 300, "#ffffff"),
                    (560, 40, "#ffd23f"), (20, 120, "#9a5bd6")):
        p.append(flower(x, y, c))
    for x, y in ((90, 360), (300, 360), (520, 250), (640, 180), (940, 360), (700, 60), (30, 60)):
        p.append(tuft(x, y))
    p.append(bush(736, 318, 0.9, seed=5.0))
    p.append(bush(960, 316, 1.0, seed=6.0))
    return doc(960, 640, p, defs=defs)


def play_button():
    """The one button a child needs, so it outshines the two store links beside it within the same
    92 px (a larger box would reach over theirs): a sunny yellow ring, a deep green face and a big
    fat triangle, nudged right so it looks centred."""
    s = 92
    c = s / 2
    p = [circle(c, c, c - 3, "#ffd23f", width=5),
         circle(c, c, c - 13, "#2fa83a", width=4),
         circle(c, c + 2, c - 19, "#43c24d", None),
         poly([(c - 11, c - 21), (c - 11, c + 21), (c + 23, c)], "#ffffff", width=5, stroke_linejoin="round"),
         highlight_ellipse(c - 12, c + 24, 15, 5, rot=12),
         circle(c, c, c - 8, "none", "#ffffff", 2.5, stroke_opacity="0.6")]
    return doc(s, s, p)


def _link_button(ring, icon):
    """The two store links: a cream face with a coloured ring and icon, friendly but quieter than
    Play's full colour, so Play stays the button that calls to be pressed."""
    s = 72
    c = s / 2
    p = [circle(c, c, c - 3.5, "#fff8ea", width=5),
         circle(c, c, c - 9, "none", ring, 4, stroke_opacity="0.8"),
         icon(c),
         highlight_ellipse(c - 9, c + 17, 13, 4.5, rot=12)]
    return doc(s, s, p)


def developer_button():
    def person(c):
        return (path(f"M{n(c - 16)},{n(c - 18)} C{n(c - 16)},{n(c - 4)} {n(c - 9)},{n(c + 1)} {n(c)},{n(c + 1)} "
                     f"C{n(c + 9)},{n(c + 1)} {n(c + 16)},{n(c - 4)} {n(c + 16)},{n(c - 18)} Z", "#2f9be8", width=4) +
                circle(c, c + 11, 8.5, "#2f9be8", width=4))
    return _link_button("#2f9be8", person)


def store_button():
    def bag(c):
        return (path(f"M{n(c - 7)},{n(c + 7)} L{n(c - 7)},{n(c + 11)} C{n(c - 7)},{n(c + 20)} {n(c + 7)},{n(c + 20)} "
                     f"{n(c + 7)},{n(c + 11)} L{n(c + 7)},{n(c + 7)}", "none", width=4.5) +
                path(f"M{n(c - 15)},{n(c + 7)} L{n(c + 15)},{n(c + 7)} L{n(c + 18)},{n(c - 17)} "
                     f"L{n(c - 18)},{n(c - 17)} Z", "#ff8f1c", width=4) +
                path(f"M{n(c)},{n(c - 10)} C{n(c - 9)},{n(c - 2)} {n(c - 6)},{n(c + 3)} {n(c)},{n(c)} "
                     f"C{n(c + 6)},{n(c + 3)} {n(c + 9)},{n(c - 2)} {n(c)},{n(c - 10)} Z", "#ffffff", width=2))
    return _link_button("#ff8f1c", bag)


PICTURES = {
    "main page/bg.png": background,
    "main page/character.png": people.farmer,
    "main page/eye-blinking.png": people.eye_blinking,
    "main page/1.png": play_button,
    "main page/2.png": developer_button,
    "main page/3.png": store_button,
    "main page/txt.png": props.title_text,
    "main page/fence.png": props.fence,
    "main page/hut.png": props.hut,
    "main page/tractore.png": props.tractor,
}
PICTURES.update(cow.PICTURES)

if __name__ == "__main__":
    main(PICTURES, sys.argv)
