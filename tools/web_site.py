#!/usr/bin/env python3
"""Makes the web build's site folder: the page, the program, the app manifest and its icons, the
assets, the list of which files each scene needs (assets.json, in the story's order: the
first scene's first) and the service worker that keeps all of it for offline play.

Which files a scene needs: its atlas pages (atlas/manifest.tsv) and the asset files its source
names that are not pictures on its pages; the first group also holds what every scene shares (the
atlas manifest, the meshes, the sounds and particles of the shared scene pieces). Every other asset
comes after the scenes' groups, so the whole folder is fetched in the end."""
import argparse
import base64
import collections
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
    for i, scene in enumerate(scene_order(scenes, classes)):
        named = [p for p in LITERAL.findall(scenes[scene]) if p not in on_page.get(scene, ())]
        group = take((common if i == 0 else []) + pages.get(scene, []) + named)
        out.append({'scene': scene, 'files': [[p, os.path.getsize(os.path.join(root, p))] for p in group]})
    rest = take(files)
    out.append({'scene': '', 'files': [[p, os.path.getsize(os.path.join(root, p))] for p in rest]})
    return out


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
            if p not in wanted:
                os.remove(os.path.join(site_assets, p))
    for p in wanted:
        copy_if_changed(os.path.join(a.assets, p), os.path.join(site_assets, p))
    g = groups(a.assets, a.classes)
    core = ['./'] + page + made + PROGRAM + ['assets.json']
    digest = hashlib.sha256()
    for f in page + made + PROGRAM:
        digest.update(f.encode() + open(os.path.join(a.out, f), 'rb').read())
    for grp in g:
        for p, _ in grp['files']:
            digest.update(p.encode() + open(os.path.join(a.assets, p), 'rb').read())
    version = digest.hexdigest()[:16]
    with open(os.path.join(a.out, 'assets.json'), 'w') as f:
        json.dump({'version': version, 'groups': g}, f, indent=0)
    everything = core + ['assets/' + url(p) for grp in g for p, _ in grp['files']]
    sw = open(os.path.join(a.page, 'sw.js'), encoding='utf-8').read()
    sw = sw.replace('__VERSION__', version).replace('__FILES__', json.dumps(everything))
    with open(os.path.join(a.out, 'sw.js'), 'w') as f:
        f.write(sw)
    print('web_site: %s, version %s, %d asset files' % (a.out, version, sum(len(x['files']) for x in g)))


if __name__ == '__main__':
    main()
