#!/usr/bin/env python3
"""Writes the game's course content from the compact descriptions in tools/levels/:

  assets/templates/road/plain_<style>.json   scenery-only road pieces (road, kerbs, props)
  assets/templates/road/<section>.json       road sections for the assembled levels: a plain
                                             piece plus the course objects of one idea
  assets/templates/levels/levelNN.json       the authored levels

Every piece has the assembled levels' geometry: a section is 60.80658 long from its origin, the
road band is x in [-2.5, 2.5], the ground (layer 8) is wide enough for the touch rays. An
authored level has the start piece, road pieces every 60.80658 from z 59.00412 and the finish
piece 102.071 beyond the last one, all under a root at z -22.8. Course objects of a level are
placed in run coordinates: z counts from the runner's start (level z 22.8).

Run it after changing a description: tools/make_levels.py  (--check: only report differences)
"""
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from levels import content, course, scenery  # noqa: E402

ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"


def files():
    """Every generated file as (path relative to assets, document)."""
    out = []
    for style in scenery.STYLES:
        out.append((f"templates/road/plain_{style}.json", scenery.plain_piece(style)))
    for name, section in content.SECTIONS.items():
        out.append((f"templates/road/{name}.json", course.section_template(name, section)))
    for number, lv in enumerate(content.LEVELS, start=1):
        out.append((f"templates/levels/level{number:02d}.json", course.level_template(number, lv)))
    return out


def text(doc):
    return json.dumps(doc, indent=1) + "\n"


def materials_text(root):
    """materials.json with the props' materials in; its own formatting and ending kept."""
    old = (root / "materials.json").read_text()
    new = json.dumps(scenery.materials(json.loads(old)), indent=1)
    return old, new + ("\n" if old.endswith("\n") else "")


def main(argv):
    check = "--check" in argv
    root = ASSETS
    if "--assets" in argv:
        root = pathlib.Path(argv[argv.index("--assets") + 1])
    stale = []
    for rel, doc in files():
        path = root / rel
        new = text(doc)
        if path.exists() and path.read_text() == new:
            continue
        stale.append(rel)
        if not check:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(new)
    old, new = materials_text(root)
    if old != new:
        stale.append("materials.json")
        if not check:
            (root / "materials.json").write_text(new)
    if check and stale:
        print("out of date:", *stale, sep="\n  ")
        return 1
    if not check:
        print(f"wrote {len(stale)} file(s)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
