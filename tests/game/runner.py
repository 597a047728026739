"""Plays the game through the headless runner and reads its trace.

Also the readers every test shares: a node of a dumped tree by name, its box, points in boxes,
the effects among events, and drags as script lines.

A test module does:
    from runner import Game, main
    def test_something(game):
        r = game.play('''
            wait 3.2
            tap 611 360
        ''', start='SelectionScene')
        assert r.code == 0
        assert r.logs('cow Selected  2')
    main(globals())
"""
import argparse
import glob
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import textwrap
import traceback
import zlib

# The tools (tools/atlas.py among them) for the modules that read what a run drew.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))

DRAWN = 'drawn.tsv'  # in each run's folder: the pictures each scene drew


class Result:
    def __init__(self, code, events, stderr, work):
        self.code = code
        self.events = events
        self.stderr = stderr
        self.work = work

    def of(self, ev, **match):
        """Events of kind `ev` whose fields equal every given value."""
        return [e for e in self.events if e.get('ev') == ev and all(e.get(k) == v for k, v in match.items())]

    def logs(self, text=None):
        """Logged lines (all, or those equal to `text`)."""
        lines = [e['text'] for e in self.events if e.get('ev') == 'log']
        return lines if text is None else [l for l in lines if l == text]

    def first(self, ev, **match):
        hits = self.of(ev, **match)
        return hits[0] if hits else None

    def scenes(self):
        """Names of the scenes created, in order."""
        return [e['name'] for e in self.of('scene')]

    def entered(self):
        return [e['name'] for e in self.of('entered')]

    def trees(self):
        return [e['nodes'] for e in self.of('tree')]


def asset_copy(assets, root):
    """A copy of the asset folder at `root` made of links to the files of `assets` (made anew), for a
    test to replace some of them."""
    shutil.rmtree(root, ignore_errors=True)
    shutil.copytree(assets, root, symlinks=False, copy_function=os.symlink)
    return root


STORY = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'Classes', 'Story.h')


def story():
    """[(scene, chapter)] in the story's order, from the game's own table (Classes/Story.h): a
    chapter's first scene carries the number that sends the loading screen there, the others 0."""
    with open(STORY, encoding='utf-8') as f:
        text = f.read()
    table = text[text.index('kOrder[]'):]
    rows = re.findall(r'^\s*\{"(\w+)"(?:,\s*(\d+))?\},', table[:table.index('};')], re.M)
    assert rows, 'no rows in %s' % STORY
    return [(scene, int(chapter or 0)) for scene, chapter in rows]


def lap():
    """The scenes made from the title's Play to the last scene of the story, the loading screen
    before each chapter: what a player who plays through sees."""
    scenes = []
    for scene, chapter in story()[1:]:
        scenes += ['LoadScene'] * bool(chapter) + [scene]
    return scenes



def read_png(path):
    """(width, height, rows of (r, g, b, a) bytes) of an 8-bit RGB or RGBA PNG."""
    with open(path, 'rb') as f:
        data = f.read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', path
    pos, idat, w = 8, b'', None
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h, depth, colour = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and colour in (2, 6), (depth, colour)
            bpp = 4 if colour == 6 else 3
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        ft = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ft == 1:
                line[i] = (line[i] + a) & 255
            elif ft == 2:
                line[i] = (line[i] + b) & 255
            elif ft == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ft == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if bpp == 4 else bytes(
            v for x in range(w) for v in (line[x * 3], line[x * 3 + 1], line[x * 3 + 2], 255)))
        prev = line
    return w, h, rows


def find_nodes(nodes, **match):
    """Every node (depth first) of a dumped tree whose fields equal the given values."""
    out = []
    for n in nodes:
        if all(n.get(k) == v for k, v in match.items()):
            out.append(n)
        out.extend(find_nodes(n.get('children', []), **match))
    return out


def node(tree, name):
    """The one node of a dumped tree with that field name (an assertion fails unless exactly one)."""
    hits = find_nodes(tree, name=name)
    assert len(hits) == 1, 'expected one node named %s, found %d' % (name, len(hits))
    return hits[0]


def at(n, digits=3):
    """A dumped node's position (x, y) in its parent's space, rounded to `digits` places."""
    return (round(n['x'], digits), round(n['y'], digits))


def maybe_node(tree, name):
    """The node with that field name, or None when there is none (a germ shot, a node removed)."""
    hits = find_nodes(tree, name=name)
    assert len(hits) <= 1, 'expected at most one node named %s, found %d' % (name, len(hits))
    return hits[0] if hits else None


def box(n, scale=None):
    """A dumped node's bounding box (x0, y0, x1, y1) in its parent's space, as the engine reports it;
    `scale` replaces the node's own (sx, sy)."""
    w, h = n['size']
    sx, sy = scale or n['scale']
    ax, ay = n['anchor']
    x0, y0 = n['x'] - w * sx * ax, n['y'] - h * sy * ay
    return x0, y0, x0 + w * sx, y0 + h * sy


def inside(p, b, margin=0.0):
    """Whether point p lies in box b, at least `margin` from its edges (a negative margin widens it)."""
    return b[0] + margin <= p[0] <= b[2] - margin and b[1] + margin <= p[1] <= b[3] - margin


def overlap(a, b):
    """Whether two boxes meet (touching edges count)."""
    return not (a[2] < b[0] or b[2] < a[0] or a[3] < b[1] or b[3] < a[1])


def effects(events, file=None):
    """The files of the sound effects among `events` (only those of `file` if given)."""
    return [e['file'] for e in events if e.get('ev') == 'effect' and (file is None or e['file'] == file)]


def drag(start, points, release=True):
    """Script lines (no newline after the last): down at `start`, a move to each point, and (with
    `release`) up at the last."""
    lines = ['down %g %g' % start] + ['move %g %g' % p for p in points]
    return '\n'.join(lines + (['up %g %g' % (points or [start])[-1]] if release else []))


class Game:
    def __init__(self, binary, assets, work):
        self.binary = binary
        self.assets = assets
        self.work = work
        self.count = 0

    def play(self, script, start=None, cow=None, ads=None, size=None, extra=(), writable=None, preexec=None,
             timeout=900):
        """Plays `script`; the run's own folder is the writable one unless `writable` is given, and
        `preexec` (if given) runs in the child before the game starts (limits, signals). A run still
        going after `timeout` seconds of wall time is killed and raises subprocess.TimeoutExpired."""
        self.count += 1
        d = os.path.join(self.work, 'run%03d' % self.count)
        # Every run starts in an empty folder: nothing an earlier run wrote (a snapshot) is seen.
        shutil.rmtree(d, ignore_errors=True)
        os.makedirs(d)
        spath = os.path.join(d, 'script.txt')
        with open(spath, 'w') as f:
            f.write(textwrap.dedent(script).strip() + '\n')
        tpath = os.path.join(d, 'trace.jsonl')
        cmd = [self.binary, '--headless', '--assets', self.assets, '--script', spath, '--trace', tpath,
               '--writable', writable or d]
        if start:
            cmd += ['--start', start]
        if cow:
            cmd += ['--cow', str(cow)]
        if ads:
            cmd += ['--ads', ads]
        if size:
            cmd += ['--size', size]
        cmd += list(extra)
        # Options for every run while measuring (tools/atlas.py calls adds --draw-every-frame).
        cmd += os.environ.get('VELLOMAR_RUN_ARGS', '').split()
        # A scripted run on the built assets lists the pictures each scene draws, for the atlas test to
        # hold against the pages once every test has run (or, while the table is recorded anew, for
        # tools/atlas.py); the monkey and runs on other asset folders list nothing.
        env = dict(os.environ)
        if '--monkey' in cmd or '--assets' in extra:
            env.pop('VELLOMAR_PICTURES_DRAWN', None)
        elif 'VELLOMAR_PICTURES_DRAWN' not in os.environ:
            env['VELLOMAR_PICTURES_DRAWN'] = os.path.join(d, DRAWN)
        # What was run, so that tools/compare_runs.py can pair this run with the same one of another tree.
        with open(os.path.join(d, 'cmd.json'), 'w') as f:
            json.dump([c.replace(d, '<run>') for c in cmd[1:]], f)
        p = subprocess.run(cmd, cwd=d, capture_output=True, text=True, timeout=timeout, preexec_fn=preexec, env=env)
        events = []
        if os.path.exists(tpath):
            with open(tpath) as f:
                events = [json.loads(line) for line in f if line.strip()]
        return Result(p.returncode, events, p.stderr, d)


def main(namespace):
    ap = argparse.ArgumentParser()
    ap.add_argument('--bin', required=True)
    ap.add_argument('--assets', required=True)
    ap.add_argument('--work', required=True)
    ap.add_argument('-k', default='')
    a = ap.parse_args()
    os.makedirs(a.work, exist_ok=True)
    # What an earlier run of these tests drew is not this run's: the atlas test reads what is left.
    for old in glob.glob(os.path.join(a.work, '**', DRAWN), recursive=True):
        os.remove(old)
    game = Game(a.bin, a.assets, a.work)
    tests = [(n, f) for n, f in namespace.items() if n.startswith('test_') and callable(f) and a.k in n]
    failed = 0
    for name, fn in tests:
        try:
            fn(game)
            print('ok   ', name)
        except Exception:
            failed += 1
            print('FAIL ', name)
            traceback.print_exc()
    print('%d passed, %d failed' % (len(tests) - failed, failed))
    sys.exit(1 if failed else 0)
