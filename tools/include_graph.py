#!/usr/bin/env python3
"""Prints which folders of src/ include which (the platform's modules count as folders of their
own) and every circle among them; exits 1 if there is one.

  tools/include_graph.py [--files]   (--files: also the circles between single files, a header
                                      and its .cpp counting as one)
"""
import collections
import pathlib
import re
import sys

SRC = pathlib.Path(__file__).resolve().parent.parent / "src"
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def folder(path):
    parts = path.relative_to(SRC).parts
    if parts[0] == "platform":
        return "platform/" + parts[1]
    return parts[0] if len(parts) > 1 else "main"


def includes():
    """(including file, included file) pairs, both under src/."""
    for path in sorted(SRC.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        for name in INCLUDE.findall(path.read_text(errors="replace")):
            for base in (SRC, path.parent):
                if (base / name).is_file():
                    yield path, (base / name).resolve()
                    break


def circles(edges):
    """The strongly connected components of more than one node (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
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
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for v in sorted(set(edges) | {w for ws in edges.values() for w in ws}):
        if v not in index:
            visit(v)
    return found


def main():
    folders = collections.defaultdict(set)
    files = collections.defaultdict(set)
    for src, dst in includes():
        if folder(src) != folder(dst):
            folders[folder(src)].add(folder(dst))
        a, b = src.relative_to(SRC).with_suffix(""), dst.relative_to(SRC).with_suffix("")
        if a != b:
            files[str(a)].add(str(b))
    for f in sorted(folders):
        print(f"{f} -> {' '.join(sorted(folders[f]))}")
    found = circles(folders)
    print("circles between folders:", "none" if not found else "")
    for c in found:
        print("  " + " ".join(c))
    if "--files" in sys.argv:
        file_circles = circles(files)
        print("circles between files:", "none" if not file_circles else "")
        for c in file_circles:
            print("  " + " ".join(c))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
