#!/usr/bin/env python3
"""Writes the authored level templates (assets/templates/levels/levelNN.json) from the compact
descriptions below. Each level has the assembled levels' geometry: the start piece, road
sections every 60.80658 from z 59.00412, and the finish piece 102.071 beyond the last section,
all under a root at z -22.8. Objects are placed in level coordinates (z from the root; the
runner starts at z 22.8).

Run it after changing a description: tools/make_levels.py
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "templates" / "levels"
FIRST, SPACING, FINISH = 59.00412, 60.80658, 102.071
START = 22.8  # where the runner stands, in level coordinates


def place(kind, x, z, **extra):
    """One course object: `kind` names its template, z counts from the runner's start."""
    node = {"instance": "@" + TEMPLATES[kind], "name": f"{kind}_{len(PLACED)}", "position": [x, 0, round(START + z, 3)]}
    if kind == "dryer_right":
        node["rotation"] = [0, 180, 0]
    if kind in ("afroman",):
        node["rotation"] = [0, 180, 0]
    if extra:
        node["set"] = extra
    PLACED.append(node)
    return node


TEMPLATES = {
    "scissors": "course/scissors",
    "trimmer": "course/trimmer",
    "dryer_left": "course/dryer",
    "dryer_right": "course/dryer",
    "balm": "course/balm",
    "stickman": "crowd/stickman",
    "afroman": "crowd/afroman",
    "whirl": "course/whirl_trigger",
    "run": "course/whirl_trigger",
}
PLACED = []


def level(number, note, sections, objects):
    PLACED.clear()
    children = [{"instance": "@road/start_piece", "name": "start", "position": [-149.0269, -177.3949, 19.82854]}]
    z = FIRST
    for k, s in enumerate(sections):
        if k:
            z += SPACING
        children.append({"instance": "@road/" + s, "name": f"section{k}", "position": [0, 0, round(z, 5)]})
    children.append({"instance": "@road/finish_piece", "name": "finish", "position": [0, 0, round(z + FINISH, 5)]})
    for o in objects:
        kind, x, zz = o[0], o[1], o[2]
        extra = o[3] if len(o) > 3 else {}
        if kind == "run":  # the end of a whirl stretch: back to running
            extra = {"startspin": {"spinmode": 0, "angle": 180}}
        if kind == "dryer_right":
            x = abs(x)
        place(kind, x, zz, **extra)
    length = z + FINISH - START
    doc = {"//": f"Level {number}: {note} Course length {length:.0f}.", "name": f"level{number:02d}",
           "position": [0, 0, -22.8], "children": children + PLACED}
    (ROOT / f"level{number:02d}.json").write_text(json.dumps(doc, indent=1) + "\n")


def walker(x, z, speed=0.04):
    return ("stickman", x, z, {"stickman": {"stand": False, "speed": [speed, 0, 0]}})


ROOT.mkdir(parents=True, exist_ok=True)

level(1, "learn to steer: balm to grow the hair, a few scissors to go round, bystanders to knock over.",
      ["plain_trees", "plain_rocks", "plain_lamps", "plain_trees"],
      [("balm", -1.5, 30), ("stickman", 1.5, 45), ("stickman", 0.8, 48),
       ("scissors", -1.2, 70), ("balm", 1.6, 85), ("stickman", -1.8, 100), ("stickman", -1.0, 103),
       ("scissors", 1.3, 125), ("balm", -1.4, 140), ("stickman", 1.2, 160), ("stickman", 2.0, 163),
       ("scissors", 0, 185), ("balm", 0.0, 205), ("stickman", -1.5, 225), ("stickman", 1.5, 230)])
