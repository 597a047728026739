#!/usr/bin/env python3
"""The engine's include graph between its units, and whether it runs one way.

A unit is a name with its header and its source taken together: engine/include/engine/Node.h,
engine/src/Node.cpp (and a private engine/src/Node.h if there is one) are the unit Node. An arrow
A -> B says some file of A includes a header of B. The engine's units form layers when no arrow
runs back up: the graph has no cycle.

    python3 tools/include_graph.py            # every arrow, then the cycles; exit 1 if any
    python3 tools/include_graph.py --cycles   # only the cycles
    python3 tools/include_graph.py --layers   # the units by layer, lowest first (when there is no cycle)
    python3 tools/include_graph.py --root DIR # another tree laid out as engine/ is
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def units(root):
    """Unit name -> the files (relative to root) that make it up."""
    found = {}
    for folder in ('include/engine', 'src'):
        path = os.path.join(root, folder)
        if not os.path.isdir(path):
            continue
        for name in sorted(os.listdir(path)):
            stem, ext = os.path.splitext(name)
            if ext in ('.h', '.cpp'):
                found.setdefault(stem, []).append(os.path.join(folder, name))
    return found


def arrows(root):
    """Unit -> the set of other units it includes."""
    parts = units(root)
    public = {os.path.splitext(os.path.basename(f))[0] for fs in parts.values() for f in fs
              if f.startswith('include/')}
    private = {os.path.splitext(os.path.basename(f))[0] for fs in parts.values() for f in fs
               if f.startswith('src/') and f.endswith('.h')}
    graph = {u: set() for u in parts}
    for unit, files in parts.items():
        for f in files:
            with open(os.path.join(root, f), encoding='utf-8') as src:
                text = src.read()
            for target in INCLUDE.findall(text):
                stem = os.path.splitext(os.path.basename(target))[0]
                if target.startswith('engine/') and stem in public:
                    to = stem
                elif '/' not in target and f.startswith('src/') and stem in private:
                    to = stem  # a private header beside the sources
                else:
                    continue
                if to != unit:
                    graph[unit].add(to)
    return graph


def cycles(graph):
    """The strongly connected parts of more than one unit, each sorted, in name order (Tarjan)."""
    index, low, stack, on, out = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = []
            while True:
                w = stack.pop()
                on.discard(w)
                part.append(w)
                if w == v:
                    break
            if len(part) > 1:
                out.append(sorted(part))

    sys.setrecursionlimit(max(1000, 4 * len(graph)))
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return sorted(out)


def layers(graph):
    """Each unit's layer: 0 for one that includes no other unit, else one above the highest it includes."""
    level = {}

    def depth(v):
        if v not in level:
            level[v] = 1 + max((depth(w) for w in graph[v]), default=-1)
        return level[v]

    for v in graph:
        depth(v)
    return [sorted(v for v in graph if level[v] == n) for n in range(max(level.values()) + 1)]


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--root', default=os.path.join(here, '..', 'engine'), help='the engine folder')
    ap.add_argument('--cycles', action='store_true', help='print only the cycles')
    ap.add_argument('--layers', action='store_true', help='print the units by layer, lowest first')
    args = ap.parse_args(argv)
    graph = arrows(args.root)
    if not graph:
        print(f'include_graph: no engine units under {args.root}', file=sys.stderr)
        return 2
    if not args.cycles and not args.layers:
        for u in sorted(graph):
            for w in sorted(graph[u]):
                print(f'{u} -> {w}')
        print(f'{len(graph)} units, {sum(len(s) for s in graph.values())} arrows')
    found = cycles(graph)
    if args.layers and not found:
        for n, part in enumerate(layers(graph)):
            print(f'{n}: ' + ' '.join(part))
        return 0
    for part in found:
        pairs = [f'{a}<->{b}' for i, a in enumerate(part) for b in part[i + 1:]
                 if b in graph[a] and a in graph[b]]
        print('cycle: ' + ' '.join(part) + (f' (two-way: {", ".join(pairs)})' if pairs else ''))
    if not found:
        print('no cycles')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
