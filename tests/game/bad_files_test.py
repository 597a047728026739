"""Bad files, one at a time, on every registered scene: each picture, sound and particle description
the scene reads is made missing, empty, truncated, of the wrong kind, a folder, or absurd, in a copy
of the asset folder; the scene plays on under random play and the bad file is logged with its path.

By default each scene gets two faults on one file of each kind it reads, taken in turn from scene to
scene; BAD_FILES_ALL=1 (as tools/soak.sh sets) tries every file the scene reads with every fault."""
import os
import shutil
import subprocess
from concurrent.futures import ThreadPoolExecutor

from runner import asset_copy, main

ALL = os.environ.get('BAD_FILES_ALL') == '1'
WORKERS = int(os.environ.get('MONKEY_WORKERS', '4'))
EVENTS = 25
# A small view keeps the runs cheap; touches still go through the view conversion.
SMALL = '240x160'
LOOK = '''
wait 1
dump
wait 2
dump
'''

# Scenes whose particle descriptions are read only once play gets somewhere: the steps that get there.
DIRT = [(123.52124, 68.500015), (152.25362, 166.5), (280.70435, 188.49998), (324.648, 300.5),
        (89.718414, 380.5), (241.83112, 330.5), (202.95792, 266.5)]
PROGRESS = {
    # The cloth wipes every piece of dirt: the success burst.
    'WashScene': 'wait 16.1\ndown 840 488\n' + '\n'.join('move %g %g' % p for p in DIRT) +
                 '\nup %g %g\nwait 0.5\ndump\n' % DIRT[-1],
}


def look(name):
    return LOOK + PROGRESS.get(name, '')


ABSURD_PLIST = ('<plist><dict>'
                '<key>maxParticles</key><real>4e30</real><key>emissionRate</key><real>1e30</real>'
                '<key>particleLifespan</key><real>1e6</real><key>startParticleSize</key><real>-5</real>'
                '<key>finishParticleSize</key><real>1e9</real><key>emitterType</key><real>1e10</real>'
                '<key>speed</key><real>1.5abc</real><key>angle</key><date>2020-01-01T00:00:00Z</date>'
                '<key>blendFuncSource</key><integer>-7</integer>'
                '</dict></plist>')
DEEP_PLIST = '<plist>' + '<dict>' * 100000
ENTITY_PLIST = ('<?xml version="1.0"?><!DOCTYPE plist [<!ENTITY a "aaaaaaaaaa">'
                '<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">]>'
                '<plist><dict><key>maxParticles</key><integer>&c;</integer></dict></plist>')
# A PNG header announcing 100000 x 100000 pixels.
HUGE_PNG = bytes.fromhex('89504e470d0a1a0a0000000d49484452000186a0000186a00806000000') + b'\0' * 16


def bad_variants(path, good):
    """(kind, bytes or None for a folder, must_log) for the file at `path` whose content is `good`."""
    ext = os.path.splitext(path)[1].lower()
    out = [('missing', 'missing', True), ('empty', b'', True), ('folder', None, True),
           ('truncated', good[:max(1, len(good) // 3)], ext != '.mp3' and ext != '.wav')]
    if ext == '.plist':
        out += [('wrong kind', HUGE_PNG, True), ('absurd', ABSURD_PLIST.encode(), True),
                ('deep', DEEP_PLIST.encode(), True), ('entities', ENTITY_PLIST.encode(), True)]
    elif ext == '.png':
        out += [('wrong kind', b'P6\n17737 17486\n255\n\0', True), ('absurd', HUGE_PNG, True)]
    else:
        out += [('wrong kind', HUGE_PNG, True)]
    return out


def files_read(r):
    """Asset paths a run read: pictures and particle descriptions in its trees, sounds it played."""
    files = set()

    def walk(nodes):
        for n in nodes:
            for k in ('pic', 'source'):
                if n.get(k) and '<' not in n[k] and n[k] != 'smoke':
                    files.add(n[k])
            walk(n.get('children', []))
    for t in r.trees():
        walk(t)
    for e in r.of('effect') + r.of('music'):
        files.add(e['file'])
    return sorted(files)


def overlay(assets, root, rels, content):
    """A copy of the asset folder made of links, with each of `rels` replaced."""
    asset_copy(assets, root)
    for rel in rels:
        target = os.path.join(root, rel)
        os.unlink(target)
        if content is None:
            os.makedirs(target)
        elif content != 'missing':
            with open(target, 'wb') as f:
                f.write(content)
    return root


def pages_of(assets, scene):
    """{picture: the atlas page `scene` draws it from}."""
    pages = {}
    manifest = os.path.join(assets, 'atlas', 'manifest.tsv')
    if os.path.isfile(manifest):
        with open(manifest, encoding='utf-8') as fh:
            for line in fh:
                cells = line.rstrip('\n').split('\t')
                if len(cells) == 7 and cells[0] == scene:
                    pages[cells[1]] = cells[2]
    return pages


def test_every_scene_plays_on_with_each_bad_file(game):
    names = subprocess.run([game.binary, '--list-scenes'], capture_output=True, text=True,
                           check=True).stdout.split()
    cases = []
    for si, name in enumerate(names):
        r = game.play(look(name), start=name, size=SMALL, extra=['--monkey', str(si), '--events', str(EVENTS)])
        assert r.code == 0, (name, r.stderr[-2000:])
        files = [f for f in files_read(r) if os.path.isfile(os.path.join(game.assets, f))]
        if not files:
            continue
        by_kind = {}
        for f in files:
            by_kind.setdefault(os.path.splitext(f)[1].lower(), []).append(f)
        for ext, group in sorted(by_kind.items()):
            # By default: one file of each kind a scene reads, taken in turn from scene to scene, with
            # two of its faults, also in turn; the few particle descriptions get every fault.
            chosen = group if ALL else [group[si % len(group)]]
            for f in chosen:
                with open(os.path.join(game.assets, f), 'rb') as fh:
                    variants = bad_variants(f, fh.read())
                if not ALL and ext != '.plist':
                    variants = [variants[si % len(variants)], variants[(si + 3) % len(variants)]]
                for v in variants:
                    cases.append((si, name, f, v))

    def one(case):
        si, name, f, (kind, content, must_log) = case
        idx = cases.index(case)
        # A picture on the scene's atlas page is read from there: the page goes bad with it, and the
        # picture, loaded on its own then, is still logged with its path.
        page = pages_of(game.assets, name).get(f)
        rels = [f] + ([page] if page else [])
        root = overlay(game.assets, os.path.join(game.work, 'assets%04d' % idx), rels, content)
        r = game.play(look(name), start=name, size=SMALL, extra=['--assets', root, '--monkey', str(si), '--events', str(EVENTS)])
        problems = []
        if r.code != 0:
            problems.append('exit %d' % r.code)
        if 'runtime error' in r.stderr or 'Sanitizer' in r.stderr:
            problems.append('sanitizer report')
        if must_log and not any(f in line for line in r.logs()):
            problems.append('no log line names it')
        shutil.rmtree(root, ignore_errors=True)
        return '%s, %s %s' % (name, kind, f), problems, r.stderr[-1500:]

    with ThreadPoolExecutor(max_workers=WORKERS) as pool:
        results = list(pool.map(one, cases))
    failed = [x for x in results if x[1]]
    for what, problems, err in failed:
        print('%s: %s\n%s' % (what, ', '.join(problems), err))
    print('%d bad-file runs, %d failed' % (len(results), len(failed)))
    assert len(cases) >= len(names), len(cases)
    assert any(f.endswith('.plist') for _, _, f, _ in cases), 'no particle description was tried'
    assert any(f.endswith('.mp3') for _, _, f, _ in cases), 'no sound was tried'
    assert not failed, [w for w, _, _ in failed]


main(globals())
