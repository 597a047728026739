#!/usr/bin/env python3
"""Compares the game tests' runs of two build trees: every trace and every screenshot.

    python3 tools/compare_runs.py BUILD_A BUILD_B     (e.g. a tree before a change and after it)

Run the game tests in both trees first (ctest). Runs are paired by test, script and options, not by
their number, so a test added to a module does not shift the others. Paths of each tree are written
as <tree> and <run> before traces are compared. Exit 0 when every paired run matches; lists runs
only one tree has.
"""
import json
import os
import re
import sys


def runs(build):
    build = os.path.abspath(build)
    tree = os.path.dirname(os.path.dirname(build)) if os.path.basename(os.path.dirname(build)) == 'build' else build
    found = {}
    for root, dirs, files in os.walk(os.path.join(build, 'tests')):
        if 'cmd.json' not in files or 'script.txt' not in files:
            continue
        with open(os.path.join(root, 'cmd.json')) as f:
            cmd = json.load(f)
        with open(os.path.join(root, 'script.txt')) as f:
            # A script may name files in its own tree (where its shots go).
            script = normal(f.read(), root, build, tree)
        test = os.path.relpath(os.path.dirname(root), build)
        # Absolute paths differ between trees (the asset folder's): keep their last part only.
        cmd = ['<abs>/' + os.path.basename(c) if os.path.isabs(c) else c for c in cmd]
        key = (test, script, json.dumps(cmd))
        found.setdefault(key, []).append((root, build, tree))
    for v in found.values():
        v.sort()
    return found


BUILD_PATH = re.compile(r'/[^"\s]*?/build/[A-Za-z0-9_-]+')


def normal(text, run, build, tree):
    text = text.replace(run, '<run>').replace(build, '<build>').replace(tree, '<tree>')
    # A copied tree's runs still name the tree they ran in.
    return BUILD_PATH.sub('<build>', text)


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def compare(a, b):
    ra, rb = runs(a), runs(b)
    bad = 0
    paired = 0
    for key in sorted(set(ra) | set(rb)):
        la, lb = ra.get(key, []), rb.get(key, [])
        if len(la) != len(lb):
            print('only in %s: %s (%d against %d runs)' % (a if len(la) > len(lb) else b, key[0], len(la), len(lb)))
        for (da, ba, ta), (db, bb, tb) in zip(la, lb):
            paired += 1
            names = sorted(set(os.listdir(da)) | set(os.listdir(db)))
            for n in names:
                if n in ('cmd.json', 'script.txt', 'drawn.tsv') or n.startswith('.'):
                    continue
                pa, pb = os.path.join(da, n), os.path.join(db, n)
                if not (os.path.isfile(pa) and os.path.isfile(pb)):
                    if os.path.exists(pa) != os.path.exists(pb):
                        print('DIFF %s/%s: only in one tree' % (key[0], n))
                        bad += 1
                    continue
                if n.endswith('.jsonl'):
                    same = normal(read(pa).decode('utf-8', 'replace'), da, ba, ta) == \
                        normal(read(pb).decode('utf-8', 'replace'), db, bb, tb)
                else:
                    same = read(pa) == read(pb)
                if not same:
                    bad += 1
                    print('DIFF %s: %s vs %s' % (n, pa, pb))
    print('%d runs paired, %d files differ' % (paired, bad))
    return bad == 0


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(0 if compare(sys.argv[1], sys.argv[2]) else 1)
