#!/usr/bin/env python3
"""Renders a contact sheet of the built asset folder, so anyone can look at every picture at once.

    contact_sheet.py <asset dir> <out.png> [--shots DIR]

Every PNG in the asset folder becomes a thumbnail on a checkerboard (so transparency shows),
labelled with its asset path and pixel size and grouped by top-level folder; with --shots, the
screenshots (PNG) in DIR follow in larger cells. The sheet is written as SVG with the pictures
embedded and rasterised with rsvg-convert.
"""

import argparse
import base64
import os
import shutil
import struct
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

PAD = 12
LABEL_LINE = 13


class Grid:
    """One section's cell geometry."""

    def __init__(self, columns, cell_w, thumb_h, label_lines, max_zoom):
        self.columns = columns
        self.label_chars = int((cell_w - 2 * PAD) / 6.4)   # about 6.4 px a character at 11 px
        self.cell_w = cell_w
        self.thumb_w = cell_w - 2 * PAD
        self.thumb_h = thumb_h
        self.label_lines = label_lines
        self.max_zoom = max_zoom
        self.cell_h = thumb_h + PAD + label_lines * LABEL_LINE + PAD

    @property
    def width(self):
        return self.columns * self.cell_w


ASSET_GRID = Grid(columns=8, cell_w=210, thumb_h=140, label_lines=4, max_zoom=4.0)
SHOT_GRID = Grid(columns=3, cell_w=560, thumb_h=360, label_lines=2, max_zoom=1.0)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def pngs_under(root):
    found = []
    for dirpath, dirnames, files in os.walk(root):
        dirnames.sort()
        for name in files:
            if name.lower().endswith(".png") and not name.startswith("."):
                full = os.path.join(dirpath, name)
                found.append((os.path.relpath(full, root).replace(os.sep, "/"), full))
    found.sort()
    return found


def wrap_path(text, width):
    """Splits a path into lines of at most `width` characters, preferring to break after '/'."""
    lines = []
    while len(text) > width:
        cut = text.rfind("/", 0, width)
        cut = cut + 1 if cut > 0 else width
        lines.append(text[:cut])
        text = text[cut:]
    lines.append(text)
    return lines


def cell(svg, grid, x, y, label, path, size):
    """Draws one thumbnail with its label at (x, y)."""
    left, top = x + PAD, y + PAD
    if size is None:
        svg.append(f'<rect x="{left}" y="{top}" width="{grid.thumb_w}" height="{grid.thumb_h}" fill="#f3c0c0"/>')
        size_text = "not a PNG"
    else:
        w, h = size
        zoom = min(grid.thumb_w / w, grid.thumb_h / h, grid.max_zoom)
        dw, dh = max(1.0, w * zoom), max(1.0, h * zoom)
        ix, iy = left + (grid.thumb_w - dw) / 2, top + (grid.thumb_h - dh) / 2
        with open(path, "rb") as f:
            data = base64.b64encode(f.read()).decode("ascii")
        svg.append(f'<rect x="{ix:.1f}" y="{iy:.1f}" width="{dw:.1f}" height="{dh:.1f}" fill="url(#checker)"/>')
        svg.append(f'<image x="{ix:.1f}" y="{iy:.1f}" width="{dw:.1f}" height="{dh:.1f}" '
                   f'preserveAspectRatio="none" href="data:image/png;base64,{data}"/>')
        svg.append(f'<rect x="{ix:.1f}" y="{iy:.1f}" width="{dw:.1f}" height="{dh:.1f}" class="frame"/>')
        size_text = f"{w}x{h}" + ("" if zoom == 1 else f"  (shown x{zoom:.2g})")
    label_lines = wrap_path(label, grid.label_chars)
    keep = grid.label_lines - 1
    if len(label_lines) > keep:
        label_lines = label_lines[:keep - 1] + ["".join(label_lines[keep - 1:])]
    label_lines.append(size_text)
    ty = top + grid.thumb_h + PAD
    for i, line in enumerate(label_lines[:grid.label_lines]):
        svg.append(f'<text x="{left}" y="{ty + i * LABEL_LINE}" class="label">{escape(line)}</text>')


def section(svg, y, title, items, grid):
    """Draws a heading and a grid of cells from y down; returns the y below it."""
    svg.append(f'<text x="{PAD}" y="{y + 26}" class="heading">{escape(title)}</text>')
    y += 36
    for i, (label, path) in enumerate(items):
        col, row = i % grid.columns, i // grid.columns
        cell(svg, grid, col * grid.cell_w, y + row * grid.cell_h, label, path, png_size(path))
    rows = (len(items) + grid.columns - 1) // grid.columns
    return y + rows * grid.cell_h + PAD


def sheet_svg(asset_dir, shots_dir):
    pictures = pngs_under(asset_dir)
    groups = {}
    for rel, full in pictures:
        top = rel.split("/", 1)[0] if "/" in rel else "(top level)"
        groups.setdefault(top, []).append((rel, full))
    shots = pngs_under(shots_dir) if shots_dir else []

    body = []
    y = 0
    body.append(f'<text x="{PAD}" y="{y + 34}" class="title">{escape(os.path.abspath(asset_dir))}: '
                f'{len(pictures)} pictures{f", {len(shots)} screenshots" if shots_dir else ""}</text>')
    y += 50
    for top in sorted(groups, key=lambda t: (t == "(top level)", t.lower())):
        y = section(body, y, f"{top} ({len(groups[top])})", groups[top], ASSET_GRID)
    if shots_dir:
        y = section(body, y, f"screenshots: {os.path.abspath(shots_dir)}", shots, SHOT_GRID)
    width = max(ASSET_GRID.width, SHOT_GRID.width if shots_dir else 0)
    height = y + PAD

    head = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">',
        '<defs><pattern id="checker" width="16" height="16" patternUnits="userSpaceOnUse">'
        '<rect width="16" height="16" fill="#c4c4c4"/>'
        '<rect width="8" height="8" fill="#9c9c9c"/><rect x="8" y="8" width="8" height="8" fill="#9c9c9c"/>'
        '</pattern></defs>',
        '<style>'
        '.title{font:bold 22px sans-serif;fill:#222}'
        '.heading{font:bold 17px sans-serif;fill:#4a2b1b}'
        '.label{font:11px sans-serif;fill:#333}'
        '.bad{font:bold 12px sans-serif;fill:#a00}'
        '.frame{fill:none;stroke:#999;stroke-width:1}'
        '</style>',
        f'<rect width="{width}" height="{height}" fill="#f4f1ea"/>',
    ]
    return "\n".join(head + body + ["</svg>\n"]), len(pictures), len(shots)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("asset_dir", help="the built asset folder")
    parser.add_argument("out", help="the contact sheet PNG to write")
    parser.add_argument("--shots", help="a folder of screenshots (PNG) to add")
    parser.add_argument("--svg", help="also keep the sheet's SVG here")
    args = parser.parse_args(argv)

    if not os.path.isdir(args.asset_dir):
        print(f"contact_sheet: no asset folder at {args.asset_dir}", file=sys.stderr)
        return 2
    shots = args.shots
    if shots and not os.path.isdir(shots):
        print(f"contact_sheet: no screenshot folder at {shots}; the sheet shows the assets only", file=sys.stderr)
        shots = None
    rsvg = shutil.which("rsvg-convert")
    if not rsvg:
        print("contact_sheet: rsvg-convert not found; install the Debian package librsvg2-bin", file=sys.stderr)
        return 2

    svg, n_pictures, n_shots = sheet_svg(args.asset_dir, shots)
    with tempfile.TemporaryDirectory(prefix="contact-sheet-") as tmp:
        svg_path = os.path.join(tmp, "sheet.svg")
        with open(svg_path, "w", encoding="utf-8") as f:
            f.write(svg)
        if args.svg:
            shutil.copyfile(svg_path, args.svg)
        out = os.path.abspath(args.out)
        os.makedirs(os.path.dirname(out), exist_ok=True)
        # --unlimited: the sheet embeds every picture, which can pass libxml2's default size limits.
        proc = subprocess.run([rsvg, "--unlimited", "--format=png", "--output", out, svg_path],
                              stdin=subprocess.DEVNULL, capture_output=True, text=True)
        if proc.returncode != 0:
            print(f"contact_sheet: rsvg-convert failed: {proc.stderr.strip()}", file=sys.stderr)
            return 1
    print(f"{out}: {n_pictures} pictures" + (f", {n_shots} screenshots" if shots else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
