#!/usr/bin/env python3
"""Circles in the include graph of a source tree: python3 scripts/include_cycles.py src

A header and its .cpp count as one part; a part needs another when one of its files includes
the other's header. An include is looked up from the tree's root first, then beside the file
that includes it; one that names no file of the tree (a system or generated header) is left
out. Prints each group of parts that need each other round a circle, and exits with 1 when
there is one."""
import os
import re
import sys

SOURCE = re.compile(r"\.(h|cpp|h\.in)$")
INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


def part_of(path):
    return SOURCE.sub("", path)


def read_graph(root):
    includes = {}  # part -> [(directory of the including file, included part)]
    for d, dirs, files in os.walk(root):
        dirs.sort()
        for f in sorted(files):
            if not SOURCE.search(f):
                continue
            path = os.path.join(d, f)
            rel = os.path.relpath(path, root)
            edges = includes.setdefault(part_of(rel), [])
            with open(path, encoding="utf-8", errors="replace") as src:
                for line in src:
                    m = INCLUDE.match(line)
                    if m:
                        edges.append((os.path.dirname(rel), part_of(m.group(1))))
    graph = {}
    for part, edges in includes.items():
        needs = graph.setdefault(part, set())
        for here, target in edges:
            for name in (target, os.path.normpath(os.path.join(here, target))):
                if name in includes:
                    if name != part:
                        needs.add(name)
                    break
    return graph


def circles(graph):
    """Tarjan's strongly connected components with more than one part, iteratively."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            v, children = work[-1]
            w = next(children, None)
            if w is not None:
                if w not in index:
                    index[w] = low[w] = counter
                    counter += 1
                    stack.append(w)
                    on_stack.add(w)
                    work.append((w, iter(sorted(graph[w]))))
                elif w in on_stack:
                    low[v] = min(low[v], index[w])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[v])
            if low[v] == index[v]:
                comp = []
                while True:
                    w = stack.pop()
                    on_stack.discard(w)
                    comp.append(w)
                    if w == v:
                        break
                if len(comp) > 1:
                    found.append(sorted(comp))
    return sorted(found)


def main():
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        sys.exit("usage: include_cycles.py SOURCE_DIR")
    graph = read_graph(sys.argv[1])
    found = circles(graph)
    for comp in found:
        print("circle:", " ".join(comp))
    print(len(graph), "parts,", len(found), "circles")
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
