#!/usr/bin/env python3
"""Atlas pages: each scene's pictures packed onto pages of its own, so a frame takes few draw calls.

The asset build calls pack(): for every scene, the pictures it draws (tools/atlas_scenes.tsv, recorded
from real runs) go onto pages at most 2048 on a side, with a small white patch for pictureless
drawing, written to <out>/atlas/<Scene>-<n>.png by the host tool atlas_page (edge pixels repeated one
pixel out), and <out>/atlas/manifest.tsv lists scene, picture, page, x, y, width, height (page
pixels, y down). Beside what the runs drew, a scene's pages take every picture its own source names
(its layout rows, its picture swaps) and the pictures of the particle descriptions it names: what it
shows only while a finger moves, between two frames of a scripted run, is drawn on a phone. The
loose pictures stay: the game falls back to them when a page cannot be used.

    atlas.py record BUILD_DIR     plays the game tests with the recorder on and rewrites the table
    atlas.py calls BUILD_DIR      the most draw calls a frame of each scene in those tests, every
                                  frame drawn, without the pages and with them
"""

import glob
import os
import posixpath
import re
import struct
import subprocess
import sys
import shutil
import tempfile
import time
import xml.etree.ElementTree as ET

PAGE_SIDE = 2048     # at most this on a side,
PAGE_PIXELS = 1 << 21  # and 8 MB: larger pages took more memory (bench/RESULTS.md, "Atlas pages")
GAP = 1            # edge pixels repeated this far out around each picture
WHITE = "<white>"
SMOKE = "<engine smoke puff>"  # made in code (engine/include/engine/SmokePuff.h); the page tool draws it too
MADE = {WHITE: (2, 2), SMOKE: (64, 64)}
ATLAS_DIR = "atlas"
MANIFEST = "atlas/manifest.tsv"
HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "atlas_scenes.tsv")
RECORD_COMMAND = "python3 tools/atlas.py record build/debug"
# The game tests played through the runner (tests/game/CMakeLists.txt labels them): their runs on
# the built asset folder make the table and the figures.
SCRIPTED_TESTS = "scripted"


def png_size(path):
    try:
        with open(path, "rb") as f:
            head = f.read(24)
    except OSError:
        return None
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def read_table(path=TABLE):
    """{scene: [pictures, in the order the scene first draws them]}."""
    table = {}
    if not os.path.isfile(path):
        return table
    with open(path, encoding="utf-8") as f:
        for line in f:
            cells = line.rstrip("\n").split("\t")
            if len(cells) == 2 and not line.startswith("#") and cells[1] not in table.get(cells[0], ()):
                table.setdefault(cells[0], []).append(cells[1])
    return table


def read_recording(path):
    """({scene: {picture drawn: the fewest quads drawn before it in a frame}}, {scene: most draw
    calls in a frame}) from a recorder file."""
    drawn, calls = {}, {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            cells = line.rstrip("\n").split("\t")
            if len(cells) == 4 and cells[0] == "draws" and cells[1] and cells[3].isdigit():
                seen = drawn.setdefault(cells[1], {})
                seen[cells[2]] = min(seen.get(cells[2], int(cells[3])), int(cells[3]))
            elif len(cells) == 3 and cells[0] == "calls" and cells[2].isdigit():
                calls[cells[1]] = max(calls.get(cells[1], 0), int(cells[2]))
    return drawn, calls


def not_on_pages(drawn, table=None):
    """[(scene, picture)] drawn but missing from the table (so loaded on its own)."""
    table = read_table() if table is None else table
    return sorted((s, p) for s, pics in drawn.items() for p in pics
                  if not p.startswith("<") and p not in table.get(s, ()))


def scene_sources(sources_dir):
    """{scene name: its source text} for every scene class (kName in its header)."""
    scenes = {}
    for header in sorted(glob.glob(os.path.join(sources_dir, "*.h"))):
        with open(header, encoding="utf-8", errors="replace") as f:
            m = re.search(r'kName\s*=\s*"([^"]+)"', f.read())
        if not m:
            continue
        text = ""
        for path in (header, header[:-2] + ".cpp"):
            if os.path.isfile(path):
                with open(path, encoding="utf-8", errors="replace") as f:
                    text += f.read()
        scenes[m.group(1)] = text
    return scenes


def plist_texture(path):
    """The particle picture a description names, unless it carries the picture inline (or cannot be
    read)."""
    root = ET.parse(path).getroot()
    entries = list(root.find('dict'))
    values = {k.text: v for k, v in zip(entries[::2], entries[1::2]) if k.tag == 'key'}
    data = values.get('textureImageData')
    if data is not None and (data.text or '').strip():
        return None
    name = values.get('textureFileName')
    return name.text if name is not None else None


def named_pictures(text, out, built):
    """The built pictures a scene's source text names, with those of the particle descriptions it
    names (beside the description), sorted."""
    pics = {p for p in built if '"' + p + '"' in text}
    for desc in sorted(set(re.findall(r'"([^"]+\.plist)"', text))):
        try:
            texture = plist_texture(os.path.join(out, desc))
        except (OSError, ET.ParseError, TypeError):
            continue
        if texture:
            pic = posixpath.normpath(posixpath.join(posixpath.dirname(desc), texture))
            if pic in built:
                pics.add(pic)
    return sorted(pics)


def read_manifest(assets):
    """{scene: {pictures on its pages}} of a built asset folder (empty without a manifest)."""
    pages = {}
    try:
        with open(os.path.join(assets, MANIFEST), encoding="utf-8") as f:
            for line in f:
                cells = line.rstrip("\n").split("\t")
                if len(cells) == 7 and not line.startswith("#"):
                    pages.setdefault(cells[0], set()).add(cells[1])
    except OSError:
        pass
    return pages


def shelf_pack(sizes, side=PAGE_SIDE, gap=GAP, most=PAGE_PIXELS):
    """Places {name: (w, h)} on pages: [(page_w, page_h, {name: (x, y)})], tallest first, trying page
    widths for the least area; a page is at most `side` on a side and `most` pixels. A picture too
    large for a page is left out."""
    names = sorted((n for n in sizes if sizes[n][0] + 2 * gap <= side and sizes[n][1] + 2 * gap <= side and
                    (sizes[n][0] + 2 * gap) * (sizes[n][1] + 2 * gap) <= most),
                   key=lambda n: (-sizes[n][1], -sizes[n][0], n))

    def fill(width):
        high = min(side, most // width)
        pages, todo = [], names
        while todo:
            placed, x, y, shelf, used, rest = {}, 0, 0, 0, 0, []
            for n in todo:
                w, h = sizes[n][0] + 2 * gap, sizes[n][1] + 2 * gap
                if w > width:
                    rest.append(n)
                    continue
                if x + w > width:
                    x, y, shelf = 0, y + shelf, 0
                if y + h > high:
                    rest.append(n)
                    continue
                placed[n] = (x + gap, y + gap)
                x += w
                shelf = max(shelf, h)
                used = max(used, x)
            if not placed:
                return None
            pages.append((used, y + shelf, placed))
            todo = rest
        return pages

    if not names:
        return []
    widest = max(sizes[n][0] for n in names) + 2 * gap
    best = None
    for width in sorted(set(range(widest, side + 1, 64)) | {side}):
        pages = fill(width)
        if pages is None:
            continue
        score = (len(pages), sum(w * h for w, h, _ in pages))
        if best is None or score < best[0]:
            best = (score, pages)
    return best[1] if best else []


def split_pages(order, sizes):
    """Pages for pictures in drawing order. A scene that needs two takes the fewest first-drawn
    pictures (its background) onto one and the rest onto the other, so that a frame changes page
    once; else each page takes the next pictures as long as they fit."""
    def one(names):
        pages = shelf_pack({n: sizes[n] for n in [WHITE] + names})
        return pages if len(pages) <= 1 else None
    whole = one(order)
    if whole is not None:
        return whole
    for k in range(1, len(order)):
        rest = one(order[k:])
        if rest is not None:
            head = one(order[:k])
            if head is not None:
                return head + rest
            break
    pages, run = [], []
    for name in order + [None]:
        if name is not None and one(run + [name]) is not None:
            run.append(name)
            continue
        if run:
            pages += one(run)
        run = [name] if name is not None else []
    return pages


def safe_name(scene):
    return re.sub(r"[^A-Za-z0-9_-]", "_", scene)


def plan_scenes(out, sources_dir, table):
    """{scene: ([built pictures it draws, in drawing order], {picture: (w, h)})}."""
    built = {os.path.relpath(p, out).replace(os.sep, "/")
             for p in glob.glob(os.path.join(out, "**", "*.png"), recursive=True)}
    built = {p for p in built if not p.startswith(ATLAS_DIR + "/")}
    wanted = {scene: list(pics) for scene, pics in table.items()}
    for scene, text in scene_sources(sources_dir).items():
        # What its source names, after what the runs drew: pictures shown only between two frames
        # of a run, and all of a scene not recorded yet.
        pics = wanted.setdefault(scene, [])
        pics += [p for p in named_pictures(text, out, built) if p not in pics]
    plans = {}
    for scene, pics in wanted.items():
        order = [p for p in pics if p in MADE or (p in built and png_size(os.path.join(out, p)))]
        if [p for p in order if p not in MADE]:
            # Every page has a white patch: pictureless drawing takes the page of the batch it joins.
            plans[scene] = (order, {**MADE, **{p: png_size(os.path.join(out, p)) for p in order if p not in MADE}})
    return plans


def pack(out, sources_dir, packer, work, say, table_path=TABLE):
    """Writes the pages and the manifest; returns a list of problems (empty when all went well)."""
    plans = plan_scenes(out, sources_dir, read_table(table_path))
    atlas = os.path.join(out, ATLAS_DIR)
    os.makedirs(atlas, exist_ok=True)
    os.makedirs(work, exist_ok=True)
    rows, problems, pages_made = [], [], set()
    # The packer draws the pictures made in code itself: a rebuilt packer remakes the pages.
    packer_stamp = str(os.stat(shutil.which(packer) or packer).st_mtime_ns)
    for scene in sorted(plans):
        order, sizes = plans[scene]
        for i, (pw, ph, placed) in enumerate(split_pages(order, sizes)):
            page = f"{ATLAS_DIR}/{safe_name(scene)}-{i}.png"
            pages_made.add(os.path.basename(page))
            lines = [f"{os.path.join(out, page)}\t{pw}\t{ph}"]
            for p in sorted(placed):
                x, y = placed[p]
                lines.append(f"{x}\t{y}\t{p if p in MADE else os.path.join(out, p)}")
            stamp = [str(os.stat(os.path.join(out, p)).st_mtime_ns) for p in sorted(placed) if p not in MADE]
            plan = "\n".join(lines) + "\n"
            plan_path = os.path.join(work, os.path.basename(page)[:-4] + ".plan")
            key = plan + "#" + ",".join(stamp) + "#" + packer_stamp + "\n"
            old = None
            if os.path.isfile(plan_path + ".key"):
                with open(plan_path + ".key", encoding="utf-8") as f:
                    old = f.read()
            if old != key or not os.path.isfile(os.path.join(out, page)):
                with open(plan_path, "w", encoding="utf-8") as f:
                    f.write(plan)
                proc = subprocess.run([packer, plan_path], capture_output=True, text=True)
                if proc.returncode != 0:
                    problems.append(f"{page}: {proc.stderr.strip()}")
                    continue
                with open(plan_path + ".key", "w", encoding="utf-8") as f:
                    f.write(key)
                say(f"made {page} ({len(placed)} pictures, {pw}x{ph})")
            for p in sorted(placed):
                x, y = placed[p]
                w, h = sizes[p]
                rows.append(f"{scene}\t{p}\t{page}\t{x}\t{y}\t{w}\t{h}\n")
    for name in os.listdir(atlas):
        if name.endswith(".png") and name not in pages_made:
            os.remove(os.path.join(atlas, name))
    tmp = os.path.join(out, MANIFEST + ".tmp")
    with open(tmp, "w", encoding="utf-8") as f:
        f.write("# scene\tpicture\tpage\tx\ty\twidth\theight\n")
        f.writelines(rows)
    os.replace(tmp, os.path.join(out, MANIFEST))
    return problems


def run_tests(build, extra_env, what):
    fd, path = tempfile.mkstemp(prefix="vellomar-drawn-", suffix=".tsv")
    os.close(fd)
    env = dict(os.environ, VELLOMAR_PICTURES_DRAWN=path, **extra_env)
    # A few minutes of tests with nothing on the screen: say what is going on. Only what the runs
    # draw counts here, not the tests' verdicts (those that look at the pages fail on a folder
    # without its manifest).
    print(f"atlas.py: replaying the game tests in {build} ({what}) ...", file=sys.stderr, flush=True)
    started = time.monotonic()
    subprocess.run(["ctest", "--test-dir", build, "-j4", "-L", SCRIPTED_TESTS], env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    print(f"atlas.py: done in {time.monotonic() - started:.0f} s", file=sys.stderr, flush=True)
    result = read_recording(path)
    os.remove(path)
    return result


def main(argv):
    if len(argv) != 3 or argv[1] not in ("record", "calls"):
        print(__doc__, file=sys.stderr)
        return 2
    if argv[1] == "record":
        drawn, _ = run_tests(argv[2], {}, "recording the pictures each scene draws")
        with open(TABLE, "w", encoding="utf-8") as f:
            f.write(f"# scene\tpicture it draws; made by `{RECORD_COMMAND}`\n")
            for scene in sorted(drawn):
                # In drawing order: what a scene draws first (its background) first.
                for p in sorted(drawn[scene], key=lambda p: (drawn[scene][p], p)):
                    if not p.startswith("<") or p == SMOKE:
                        f.write(f"{scene}\t{p}\n")
        print(f"{TABLE}: {sum(len(p) for p in drawn.values())} pictures of {len(drawn)} scenes")
        return 0
    assets = os.path.join(os.path.abspath(argv[2]), "assets")
    plain = tempfile.mkdtemp(prefix="vellomar-no-pages-")
    # The same asset folder without its manifest: every picture on its own, as before the pages.
    shutil.copytree(assets, os.path.join(plain, "assets"), symlinks=False, copy_function=os.symlink)
    os.remove(os.path.join(plain, "assets", MANIFEST))
    _, before = run_tests(argv[2], {"VELLOMAR_RUN_ARGS": "--draw-every-frame --assets " + os.path.join(plain, "assets")},
                          "1 of 2: every frame drawn, pictures on their own")
    shutil.rmtree(plain, ignore_errors=True)
    _, after = run_tests(argv[2], {"VELLOMAR_RUN_ARGS": "--draw-every-frame"},
                         "2 of 2: every frame drawn, with the atlas pages")
    print("| scene | max draw calls a frame, pictures on their own | with atlas pages |")
    print("|---|---:|---:|")
    for scene in sorted(set(before) | set(after)):
        print(f"| {scene} | {before.get(scene, '-')} | {after.get(scene, '-')} |")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
