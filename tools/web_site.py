#!/usr/bin/env python3
"""Makes the web build's site folder: the page, the program, the app manifest and its icons, the
assets, the list of which files each scene needs (assets.json, in the story's order: the
first scene's first) and the service worker that keeps all of it for offline play, with each file's
size and SHA-256 so that it keeps no file short or damaged. Files that compress ship a gzip twin
(NAME.gz) and, where the `brotli` command is installed, a brotli one (NAME.br), for a server to send
to a browser that takes that encoding (tools/web_serve.py does; docs/web.md says how others can).

Which files a scene needs: its atlas pages (atlas/manifest.tsv) and the asset files its source
names that are not pictures on its pages; the first group also holds what every scene shares (the
atlas manifest, the meshes, the sounds and particles of the shared scene pieces). Every other asset
comes after the scenes' groups, so the whole folder is fetched in the end. The first group's sounds
are listed apart ("sounds"): the title's first frame draws without them, and they play once in."""
import argparse
import base64
import collections
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import urllib.parse

LITERAL = re.compile(r'"([^"\n]+\.(?:png|mp3|wav|plist))"')
REGISTERED = re.compile(r'VELLOMAR_REGISTER_SCENE\((\w+)\)')
PROGRAM = ['vellomar.js', 'vellomar.wasm']
ICON_SOURCE = 'main page/character.png'
SOUNDS = ('.mp3', '.wav')
# What is worth compressing on the wire; pictures and MP3s are compressed already.
COMPRESSIBLE = ('.js', '.wasm', '.json', '.html', '.webmanifest', '.txt', '.tsv', '.plist', '.svg', '.wav')
TWINS = ('.gz', '.br')


def url(path):
    return '/'.join(urllib.parse.quote(p) for p in path.split('/'))


def asset_files(root):
    out = []
    for d, _, files in os.walk(root):
        for f in files:
            out.append(os.path.relpath(os.path.join(d, f), root).replace(os.sep, '/'))
    return sorted(out)


def read_manifest(root):
    """Scene -> (its pages, the pictures on them)."""
    pages, pictures = collections.defaultdict(list), collections.defaultdict(set)
    path = os.path.join(root, 'atlas', 'manifest.tsv')
    if not os.path.exists(path):
        return pages, pictures
    for line in open(path, encoding='utf-8'):
        if line.startswith('#') or not line.strip():
            continue
        cols = line.rstrip('\n').split('\t')
        if len(cols) < 3:
            continue
        scene, picture, page = cols[:3]
        if page not in pages[scene]:
            pages[scene].append(page)
        pictures[scene].add(picture)
    return pages, pictures


def scene_sources(classes):
    """Scene class -> its source text; other sources (the shared pieces) under None."""
    scenes, shared = {}, []
    for f in sorted(os.listdir(classes)):
        if not f.endswith('.cpp'):
            continue
        text = open(os.path.join(classes, f), encoding='utf-8').read()
        names = REGISTERED.findall(text)
        if names:
            scenes[names[0]] = text
        else:
            shared.append(text)
    return scenes, shared


STEP = re.compile(r'^\s*\{"(\w+)"(?:,\s*(\d+))?\},', re.M)


def scene_order(scenes, classes):
    """The scenes in the story's order (Classes/Story.h), the loading screen before each chapter;
    scenes the story does not name come last."""
    order = []
    story = open(os.path.join(classes, 'Story.h'), encoding='utf-8').read()
    for name, chapter in STEP.findall(story):
        if chapter and int(chapter) and 'LoadScene' in scenes and 'LoadScene' not in order:
            order.append('LoadScene')
        if name in scenes and name not in order:
            order.append(name)
    return order + [n for n in sorted(scenes) if n not in order]


def groups(root, classes):
    files = asset_files(root)
    present = set(files)
    pages, on_page = read_manifest(root)
    scenes, shared = scene_sources(classes)
    taken, out = set(), []

    def take(paths):
        new = []
        for p in paths:
            if p in present and p not in taken:
                taken.add(p)
                new.append(p)
        return new

    common = ['atlas/manifest.tsv', 'meshes.txt'] + [p for t in shared for p in LITERAL.findall(t)
                                                     if not p.endswith('.png')]
    shared_pictures = [p for t in shared for p in LITERAL.findall(t) if p.endswith('.png')]
    for i, scene in enumerate(scene_order(scenes, classes)):
        named = [p for p in LITERAL.findall(scenes[scene]) if p not in on_page.get(scene, ())]
        # The shared pieces' pictures a scene's pages lack (the frame's buttons) come with the first
        # later scene that lacks them, not with the folder's rest (the loading screen has no frame).
        lacks = [p for p in shared_pictures if p in present and p not in on_page.get(scene, ())]
        if i > 0 and scene != 'LoadScene':
            named += lacks
        group = take((common if i == 0 else []) + pages.get(scene, []) + named)
        entry = {'scene': scene, 'files': sized(root, group)}
        # Those of them an earlier group brings, for a page that starts at this scene.
        also = [p for p in lacks if p not in group] if i > 0 and scene != 'LoadScene' else []
        if also:
            entry['also'] = sized(root, sorted(set(also)))
        if i == 0:
            entry['files'] = sized(root, [p for p in group if not p.endswith(SOUNDS)])
            entry['sounds'] = sized(root, sorted((p for p in group if p.endswith(SOUNDS)),
                                                 key=lambda p: os.path.getsize(os.path.join(root, p))))
        out.append(entry)
    rest = take(files)
    out.append({'scene': '', 'files': sized(root, rest)})
    return out


def sized(root, paths):
    return [[p, os.path.getsize(os.path.join(root, p))] for p in paths]


def group_files(g):
    """Every file of a group, the ones waited for and the ones that are not."""
    return g['files'] + g.get('sounds', [])


def sha256(path):
    h = hashlib.sha256()
    with open(path, 'rb') as f:
        for chunk in iter(lambda: f.read(1 << 20), b''):
            h.update(chunk)
    return h.hexdigest()


def brotli_command():
    return shutil.which('brotli')


def compress(path, brotli):
    """Writes the file's twins when they are worth it (a tenth smaller at least) and removes those
    that are not or cannot be made. A twin carries its file's time: one of another time is stale."""
    st = os.stat(path)
    for ext in TWINS:
        twin = path + ext
        if os.path.exists(twin) and os.stat(twin).st_mtime_ns == st.st_mtime_ns:
            continue
        if os.path.exists(twin):
            os.remove(twin)
        tmp = twin + '.part'
        if ext == '.gz':
            with open(path, 'rb') as src, open(tmp, 'wb') as dst:
                # No name or time inside: the same file makes the same twin.
                with gzip.GzipFile(filename='', mode='wb', fileobj=dst, compresslevel=9, mtime=0) as z:
                    shutil.copyfileobj(src, z)
        elif brotli:
            subprocess.run([brotli, '-q', '11', '-f', '-o', tmp, path], check=True)
        else:
            continue
        if os.path.getsize(tmp) <= st.st_size * 0.9:
            os.utime(tmp, ns=(st.st_atime_ns, st.st_mtime_ns))
            os.replace(tmp, twin)
        else:
            os.remove(tmp)


def precompress(out, files):
    brotli = brotli_command()
    for f in files:
        if f.endswith(COMPRESSIBLE):
            compress(os.path.join(out, f), brotli)
    return brotli is not None


def copy_if_changed(src, dst):
    if os.path.exists(dst) and os.path.getsize(dst) == os.path.getsize(src) and \
            os.path.getmtime(dst) >= os.path.getmtime(src):
        return
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    shutil.copy2(src, dst)


def icons(assets, out):
    """The app's icons, drawn by rsvg-convert from the title's cow: on a round-cornered field (192
    and 512 px), and a maskable one whose field fills the square edge to edge and whose cow keeps
    to the central circle of 80% that every launcher's mask leaves whole."""
    src = os.path.join(assets, ICON_SOURCE)
    data = base64.b64encode(open(src, 'rb').read()).decode() if os.path.exists(src) else ''

    def svg(field, box):
        x, w = box
        cow = ('<image x="%g" y="%g" width="%g" height="%g" preserveAspectRatio="xMidYMid meet" '
               'xlink:href="data:image/png;base64,%s"/>' % (x, x, w, w, data)) if data else ''
        return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                'width="512" height="512">' + field + cow + '</svg>')

    rounded = svg('<rect x="8" y="8" width="496" height="496" rx="96" fill="#8fd14f" stroke="#5b3a1e" '
                  'stroke-width="16"/>', (56, 400))
    # The square inside the safe circle (radius 40% of the side), a little inside it.
    side = 0.8 * 512 / 2 ** 0.5 - 8
    maskable = svg('<rect width="512" height="512" fill="#8fd14f"/>', ((512 - side) / 2, side))
    made = []
    for name, picture, size in (('icon-192.png', rounded, 192), ('icon-512.png', rounded, 512),
                                ('icon-maskable-512.png', maskable, 512)):
        subprocess.run(['rsvg-convert', '-w', str(size), '-h', str(size), '-o', os.path.join(out, name)],
                       input=picture.encode(), check=True)
        made.append(name)
    return made


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument('--program', required=True, help='folder with vellomar.js and vellomar.wasm')
    ap.add_argument('--page', required=True, help='the page\'s own files (platform/web/page)')
    ap.add_argument('--assets', required=True, help='the asset folder a native build made')
    ap.add_argument('--classes', required=True, help='the game\'s sources (which scene needs what)')
    ap.add_argument('--out', required=True)
    a = ap.parse_args()
    if not os.path.isdir(a.assets):
        sys.exit('web_site: no asset folder %s (build the debug tree first)' % a.assets)
    os.makedirs(a.out, exist_ok=True)
    for f in PROGRAM:
        copy_if_changed(os.path.join(a.program, f), os.path.join(a.out, f))
    page = [f for f in sorted(os.listdir(a.page)) if f != 'sw.js']
    for f in page:
        copy_if_changed(os.path.join(a.page, f), os.path.join(a.out, f))
    made = icons(a.assets, a.out)
    # Files of the assets no longer built go from the site too.
    site_assets = os.path.join(a.out, 'assets')
    wanted = set(asset_files(a.assets))
    if os.path.isdir(site_assets):
        for p in asset_files(site_assets):
            base = p[:-3] if p.endswith(TWINS) else p
            if base not in wanted:
                os.remove(os.path.join(site_assets, p))
    for p in wanted:
        copy_if_changed(os.path.join(a.assets, p), os.path.join(site_assets, p))
    g = groups(a.assets, a.classes)
    core = ['./'] + page + made + PROGRAM + ['assets.json']
    digest = hashlib.sha256()
    for f in page + made + PROGRAM:
        digest.update(f.encode() + open(os.path.join(a.out, f), 'rb').read())
    for grp in g:
        for p, _ in group_files(grp):
            digest.update(p.encode() + open(os.path.join(a.assets, p), 'rb').read())
    version = digest.hexdigest()[:16]
    with open(os.path.join(a.out, 'assets.json'), 'w') as f:
        json.dump({'version': version, 'groups': g}, f, indent=0)
    # What the worker keeps: each file's address, size and hash; the page's own address is its
    # index.html.
    listed = [(f, f if f != './' else 'index.html') for f in core] + \
        [('assets/' + url(p), os.path.join('assets', p)) for grp in g for p, _ in group_files(grp)]
    everything = [[u, os.path.getsize(os.path.join(a.out, f)), sha256(os.path.join(a.out, f))] for u, f in listed]
    sw = open(os.path.join(a.page, 'sw.js'), encoding='utf-8').read()
    sw = sw.replace('__VERSION__', version).replace('__FILES__', json.dumps(everything, separators=(',', ':')))
    with open(os.path.join(a.out, 'sw.js'), 'w') as f:
        f.write(sw)
    shipped = page + made + PROGRAM + ['assets.json', 'sw.js'] + ['assets/' + p for p in wanted]
    br = precompress(a.out, shipped)
    print('web_site: %s, version %s, %d asset files%s' % (a.out, version, sum(len(group_files(x)) for x in g),
                                                          '' if br else ' (gzip only: no brotli command)'))


if __name__ == '__main__':
    main()
