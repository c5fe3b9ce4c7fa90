#!/usr/bin/env python3
"""Checks that the folders of src/ stand in layers.

A folder includes only folders below it: the graph of folder-to-folder includes
(#include "src/<folder>/...") has no cycle, and every folder a library includes is one its
CMakeLists names, directly or through the libraries it names. Prints the layers bottom to top;
exits 1 with the offending folders when the rule is broken.

    tools/check_layers.py [source root]
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"src/([^/"]+)/')
DEPS = re.compile(r'orvella_library\(\s*(\w+)\s+DEPS\s+([^)]*)\)', re.S)


def folders(src):
    return sorted(d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)))


def include_graph(src):
    graph = {}
    for folder in folders(src):
        targets = set()
        for path, _, files in os.walk(os.path.join(src, folder)):
            for name in files:
                if not name.endswith(('.cpp', '.h')):
                    continue
                with open(os.path.join(path, name), encoding='utf-8', errors='replace') as f:
                    for line in f:
                        m = INCLUDE.match(line)
                        if m and m.group(1) != folder:
                            targets.add(m.group(1))
        graph[folder] = targets
    return graph


def declared_deps(src):
    deps = {}
    for folder in folders(src):
        cmake = os.path.join(src, folder, 'CMakeLists.txt')
        if not os.path.exists(cmake):
            continue
        with open(cmake, encoding='utf-8') as f:
            m = DEPS.search(f.read())
        if m:
            deps[m.group(1)] = set(m.group(2).split())
    return deps


def strongly_connected(graph):
    """Tarjan's algorithm; returns the components with more than one folder, or a self loop."""
    index, low, stack, on_stack, result = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in graph.get(v, ()):
            if w not in graph:
                continue
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                result.append(sorted(component))

    sys.setrecursionlimit(10000)
    for v in graph:
        if v not in index:
            visit(v)
    return result


def layers(graph):
    level = {}

    def depth(v):
        if v not in level:
            level[v] = 1 + max((depth(w) for w in graph[v] if w in graph), default=-1)
        return level[v]

    for v in graph:
        depth(v)
    out = {}
    for v, n in level.items():
        out.setdefault(n, []).append(v)
    return [sorted(out[n]) for n in sorted(out)]


def closure(deps, name, seen=None):
    seen = set() if seen is None else seen
    for d in deps.get(name, ()):
        if d not in seen:
            seen.add(d)
            closure(deps, d, seen)
    return seen


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..')
    src = os.path.join(root, 'src')
    graph = include_graph(src)
    failures = []
    for component in strongly_connected(graph):
        failures.append('folders that include each other: ' + ', '.join(component))
    deps = declared_deps(src)
    for folder, targets in sorted(graph.items()):
        if folder not in deps:
            continue
        linked = closure(deps, folder)
        for target in sorted(targets - linked):
            failures.append(f'src/{folder} includes src/{target} but does not link it')
    if failures:
        print('\n'.join(failures))
        return 1
    for n, names in enumerate(layers(graph)):
        print(f'layer {n}: ' + ' '.join(names))
    return 0


if __name__ == '__main__':
    sys.exit(main())
