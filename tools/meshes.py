#!/usr/bin/env python3
"""Sprite meshes: for every picture of the asset folder, a small polygon around its visible pixels
and a rectangle of its opaque interior, written to <out>/meshes.txt for the renderer.

    meshes.py --out build/assets [--work build/assets-work]

A line of meshes.txt is `picture<TAB>outline<TAB>interior`, each polygon a list of `u v` pairs in
the picture's own unit coordinates (u to the right, v down, both 0 to 1) in order around it, or
`-` for none:
  outline   a convex polygon enclosing every texel that is not all zero, grown by more than the
            reach of linear filtering, so that outside it the picture adds nothing to the frame;
            `-` when it would save too little over the whole picture
  interior  up to four rectangles (four points each) inside which every texel linear filtering can
            touch has alpha 255, or `-`; for a picture opaque throughout, the whole picture (drawn
            without blending, which gives the same pixels)
Pictures are decoded with the same decoder as the game's (stb_image). The results are kept in the
work folder by each picture's size and modification time, so an unchanged picture is not read again.
"""

import argparse
import ctypes
import ctypes.util
import hashlib
import json
import math
import os
import sys

MESH_FILE = "meshes.txt"
GROW = 1.0            # texels beyond the visible ones: filtering reaches 0.5, the rest is margin
INTERIOR_MARGIN = 2   # opaque texels required beyond an interior cell on each side (filtering reaches 1)
DIRECTIONS = 16       # outline sides tried, evenly spread
MAX_OUTLINE_AREA = 0.92   # an outline covering more of the picture than this is not worth its vertices
GRID = 48             # interior cells along the picture's longer side
MAX_INTERIOR_RECTS = 2
MIN_INTERIOR_AREA = 0.03  # of the picture, for a rectangle to pay for its two triangles


def cache_version():
    # Results made by another version of this step are measured again.
    with open(__file__, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def load_stb():
    for name in ("libstb.so.0", "libstb.so", ctypes.util.find_library("stb")):
        if not name:
            continue
        try:
            lib = ctypes.CDLL(name)
        except OSError:
            continue
        lib.stbi_load.restype = ctypes.c_void_p
        lib.stbi_load.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                  ctypes.POINTER(ctypes.c_int), ctypes.c_int]
        lib.stbi_image_free.argtypes = [ctypes.c_void_p]
        lib.stbi_failure_reason.restype = ctypes.c_char_p
        return lib
    return None


def decode(stb, path):
    """(w, h, RGBA bytes rows top first), or raises ValueError with the reason."""
    w, h, comp = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
    ptr = stb.stbi_load(os.fsencode(path), ctypes.byref(w), ctypes.byref(h), ctypes.byref(comp), 4)
    if not ptr:
        reason = stb.stbi_failure_reason()
        raise ValueError(f"cannot decode: {reason.decode() if reason else 'unknown reason'}")
    try:
        return w.value, h.value, ctypes.string_at(ptr, w.value * h.value * 4)
    finally:
        stb.stbi_image_free(ptr)


def clip(poly, nx, ny, c):
    """The part of a convex polygon where nx*x + ny*y <= c."""
    out = []
    for i, (x0, y0) in enumerate(poly):
        x1, y1 = poly[(i + 1) % len(poly)]
        d0, d1 = nx * x0 + ny * y0 - c, nx * x1 + ny * y1 - c
        if d0 <= 0:
            out.append((x0, y0))
        if (d0 < 0 < d1) or (d1 < 0 < d0):
            t = d0 / (d0 - d1)
            out.append((x0 + t * (x1 - x0), y0 + t * (y1 - y0)))
    return out


def area(poly):
    return abs(sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1]))) / 2


def outline(w, h, px):
    """The outline polygon in texel units, or None."""
    stride = w * 4
    corners = []
    top = bottom = None
    for y in range(h):
        row = px[y * stride:(y + 1) * stride]
        lead = len(row) - len(row.lstrip(b"\0"))
        if lead == len(row):
            continue
        trail = len(row) - len(row.rstrip(b"\0"))
        x0, x1 = lead // 4, (len(row) - trail - 1) // 4 + 1
        corners += [(x0 - GROW, y - GROW), (x1 + GROW, y - GROW), (x0 - GROW, y + 1 + GROW), (x1 + GROW, y + 1 + GROW)]
        top = y if top is None else top
        bottom = y
    if top is None:
        return []   # nothing visible at all
    left = min(x for x, _ in corners)
    right = max(x for x, _ in corners)
    # A side whose outermost texels show stays whole, from corner to corner: a cut would put a
    # vertex on the picture's edge that the rasteriser rounds off the quad's own edge, and the
    # pixels along it could be drawn or not where the plain quad draws them.
    column = lambda x: any(px[(y * w + x) * 4:(y * w + x) * 4 + 4] != b"\0\0\0\0" for y in range(h))
    touched = {"l": left <= 0 and column(0), "r": right >= w and column(w - 1),
               "t": top == 0, "b": bottom == h - 1}
    square = [(0.0, 0.0), (0.0, float(h)), (float(w), float(h)), (float(w), 0.0)]

    def on_touched_side(x, y):
        if (x, y) in square:
            return False
        eps = 1e-9
        return ((touched["l"] and abs(x) < eps) or (touched["r"] and abs(x - w) < eps) or
                (touched["t"] and abs(y) < eps) or (touched["b"] and abs(y - h) < eps))

    poly = square
    for k in range(DIRECTIONS):
        a = 2 * math.pi * k / DIRECTIONS
        nx, ny = math.cos(a), math.sin(a)
        c = max(nx * x + ny * y for x, y in corners)
        cut = clip(poly, nx, ny, c)
        if len(cut) >= 3 and not any(on_touched_side(x, y) for x, y in cut):
            poly = cut
    if area(poly) > MAX_OUTLINE_AREA * w * h:
        return None
    # Repeated vertices, and vertices in line with their neighbours (left where a cut came to
    # nothing), only cost.
    eps = 1e-6 * (w + h)
    kept = []
    for x, y in poly:
        if not kept or abs(x - kept[-1][0]) + abs(y - kept[-1][1]) > eps:
            kept.append((x, y))
    if len(kept) > 1 and abs(kept[0][0] - kept[-1][0]) + abs(kept[0][1] - kept[-1][1]) <= eps:
        kept.pop()
    changed = True
    while changed and len(kept) > 3:
        changed = False
        for i in range(len(kept)):
            (ax, ay), (x, y), (bx, by) = kept[i - 1], kept[i], kept[(i + 1) % len(kept)]
            if abs((x - ax) * (by - ay) - (y - ay) * (bx - ax)) <= eps * (w + h):
                del kept[i]
                changed = True
                break
    return kept


def interior(w, h, px):
    """Up to a few rectangles of opaque cells, four points each, in texel units, or None."""
    # Opaque throughout: filtering, clamped to the picture's edge (or to its copy repeated round it on
    # an atlas page), reaches nothing else.
    if all(a == 255 for a in px[3::4]):
        return [(0, 0), (0, h), (w, h), (w, 0)]
    cell = max(1, math.ceil(max(w, h) / GRID))
    cols, rows = w // cell, h // cell
    if cols == 0 or rows == 0:
        return None
    opaque_of = bytes(1 if i == 255 else 0 for i in range(256))
    # Rows of the opaque mask, one byte a texel, eroded sideways by the margin.
    eroded = []
    for y in range(h):
        row = px[y * w * 4 + 3:(y + 1) * w * 4:4].translate(opaque_of)
        bits = int.from_bytes(row, "big")
        e = bits
        for s in range(1, INTERIOR_MARGIN + 1):
            e &= (bits << 8 * s) & ((1 << 8 * w) - 1)
            e &= bits >> 8 * s
        eroded.append(e.to_bytes(w, "big"))
    good = []
    for cy in range(rows):
        y0, y1 = cy * cell - INTERIOR_MARGIN, (cy + 1) * cell + INTERIOR_MARGIN
        if y0 < 0 or y1 > h:
            good.append([False] * cols)
            continue
        acc = int.from_bytes(eroded[y0], "big")
        for y in range(y0 + 1, y1):
            acc &= int.from_bytes(eroded[y], "big")
        band = acc.to_bytes(w, "big")
        good.append([b"\0" not in band[cx * cell:(cx + 1) * cell] for cx in range(cols)])
    # The largest rectangles of good cells, one after another, each left out of the next.
    rects = []
    for _ in range(MAX_INTERIOR_RECTS):
        best, best_rect = 0, None
        heights = [0] * cols
        for cy in range(rows):
            for cx in range(cols):
                heights[cx] = heights[cx] + 1 if good[cy][cx] else 0
            stack = []
            for cx in range(cols + 1):
                hgt = heights[cx] if cx < cols else 0
                start = cx
                while stack and stack[-1][1] >= hgt:
                    start, sh = stack.pop()
                    if sh * (cx - start) > best:
                        best = sh * (cx - start)
                        best_rect = (start, cy - sh + 1, cx, cy + 1)
                stack.append((start, hgt))
        # Too small to pay for its two triangles.
        if best_rect is None or best * cell * cell < MIN_INTERIOR_AREA * w * h:
            break
        x0, y0, x1, y1 = best_rect
        for cy in range(y0, y1):
            for cx in range(x0, x1):
                good[cy][cx] = False
        x0, y0, x1, y1 = x0 * cell, y0 * cell, x1 * cell, y1 * cell
        rects += [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]
    return rects or None


def unit(poly, w, h):
    if not poly:
        return "-"
    return " ".join(f"{x / w:.6f} {y / h:.6f}" for x, y in poly)


def mesh_line(stb, path):
    w, h, px = decode(stb, path)
    if len(px) != w * h * 4:
        raise ValueError("short pixel data")
    hull = outline(w, h, px)
    # A picture with nothing visible is drawn as a plain quad: it adds nothing either way.
    return unit(hull, w, h), unit(interior(w, h, px), w, h)


def pictures(out):
    for root, dirs, files in os.walk(out):
        if root == out and "atlas" in dirs:
            dirs.remove("atlas")  # pages: their pictures are meshed by their own paths
        dirs.sort()
        for name in sorted(files):
            if name.endswith(".png"):
                full = os.path.join(root, name)
                yield os.path.relpath(full, out).replace(os.sep, "/"), full


def build(out, work, say=print):
    """Writes <out>/meshes.txt; returns a list of (picture, problem)."""
    stb = load_stb()
    if stb is None:
        return [(MESH_FILE, "stb_image's library (libstb.so.0, Debian package libstb0t64 or libstb0) not found")]
    cache_path = os.path.join(work, "meshes-cache.json") if work else None
    cache = {}
    if cache_path and os.path.isfile(cache_path):
        try:
            with open(cache_path, encoding="utf-8") as f:
                data = json.load(f)
            if data.get("version") == cache_version():
                cache = data.get("pictures", {})
        except (OSError, ValueError):
            cache = {}
    lines, problems, fresh, made = [], [], {}, 0
    for rel, full in pictures(out):
        if "\t" in rel or "\n" in rel:
            problems.append((rel, "a tab or line break in the name"))
            continue
        st = os.stat(full)
        key = f"{st.st_size}:{st.st_mtime_ns}"
        entry = cache.get(rel)
        if not entry or entry[0] != key:
            try:
                entry = [key, *mesh_line(stb, full)]
                made += 1
            except (OSError, ValueError) as e:
                problems.append((rel, str(e)))
                continue
        fresh[rel] = entry
        lines.append(f"{rel}\t{entry[1]}\t{entry[2]}\n")
    text = "# picture\toutline u v ...\tinterior u v ... (unit coordinates, v down; - for none)\n" + "".join(lines)
    target = os.path.join(out, MESH_FILE)
    if not lines and not problems:
        # No pictures, no meshes.
        if os.path.isfile(target):
            os.remove(target)
        return problems
    old = None
    if os.path.isfile(target):
        with open(target, encoding="utf-8") as f:
            old = f.read()
    if old != text:
        tmp = target + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(tmp, target)
    if cache_path:
        os.makedirs(work, exist_ok=True)
        tmp = cache_path + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump({"version": cache_version(), "pictures": fresh}, f)
        os.replace(tmp, cache_path)
    say(f"meshes: {len(lines)} pictures in {MESH_FILE}, {made} measured")
    return problems


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", required=True, help="the asset folder")
    parser.add_argument("--work", help="scratch folder for the cache")
    args = parser.parse_args(argv)
    problems = build(args.out, args.work)
    for rel, why in problems:
        print(f"meshes: {rel}: {why}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
