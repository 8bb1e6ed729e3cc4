"""Course objects and how the road sections and authored levels are put together.

An object is a tuple (kind, x, z[, fields]): `kind` names one of KINDS or is a template's own
name ("course/sprinkler", placed on the road as it is), z is along the piece
(from a section's origin, or from the runner's start in a level), fields override the
template's component fields ({"trimmer": {"speed": [...]}}). Shortcuts build the common ones."""
import pathlib

from . import scenery

TEMPLATES = pathlib.Path(__file__).resolve().parents[2] / "assets" / "templates"

FIRST, SPACING, FINISH = 59.00412, scenery.SECTION, 102.071
ROOT_Z = -22.8
START = 22.8  # where the runner stands, in level coordinates

KINDS = {
    "scissors": "course/scissors",
    "trimmer": "course/trimmer",
    "dryer_left": "course/dryer",   # blows toward +x from the left edge
    "dryer_right": "course/dryer",  # turned round: blows toward -x from the right edge
    "balm": "course/balm",
    "stickman": "crowd/stickman",
    "afroman": "crowd/afroman",
    "whirl": "course/whirl_trigger",
    "run": "course/whirl_trigger",  # the same line, back to running
    "chute": "course/curler_chute",
}


def walker(x, z, speed=0.04, along=0.0):
    """A stickman that walks across the road from the start, bouncing at the edges."""
    return ("stickman", x, z, {"stickman": {"stand": False, "speed": [speed, 0, along]}})


def trimmer(x, z, speed=0.04):
    return ("trimmer", x, z, {"trimmer": {"speed": [speed, 0, 0]}})


def dryer(side, z, amplitude=8):
    """A dryer at the left (side -1) or right (+1) edge, blowing across the road."""
    return ("dryer_left" if side < 0 else "dryer_right", 3.8 * side, z,
            {"dryer": {"amplitude": amplitude}})


def trio(x, z):
    """Three scissors in one lane, 5 apart: whatever their snip, one of them cuts a hair that
    runs through the lane (all scissors snip together, every 15 of road)."""
    return [("scissors", x, z), ("scissors", x, z + 5), ("scissors", x, z + 10)]


def hedge(z):
    """A clipper hedge: four trimmers standing side by side across the whole road. No lane is
    free; the edges cost least."""
    return [trimmer(x, z, 0) for x in (-1.95, -0.65, 0.65, 1.95)]


def template_of(kind):
    """The template a kind stands for: an alias of KINDS, or a template's own name."""
    if kind in KINDS:
        return KINDS[kind]
    if "/" in kind and (TEMPLATES / f"{kind}.json").is_file():
        return kind
    raise ValueError(f"unknown course object {kind!r}: neither a kind nor a template")


def node(kind, x, z, fields, name):
    n = {"instance": "@" + template_of(kind), "name": name,
         "position": [scenery.r(x), 3 if kind == "chute" else 0, scenery.r(z)]}
    if kind in ("dryer_right", "afroman"):
        n["rotation"] = [0, 180, 0]
    if kind == "run":
        fields = {"startspin": {"spinmode": 0, "angle": 180}, **(fields or {})}
    if fields:
        n["set"] = fields
    return n


def objects(items, dz=0.0):
    """Instance nodes for a list of object tuples, moved dz along the road."""
    out = []
    for k, item in enumerate(sorted(items, key=lambda o: o[2])):
        kind, x, z = item[0], item[1], item[2]
        fields = item[3] if len(item) > 3 else None
        out.append(node(kind, x, z + dz, fields, f"{kind.split('/')[-1]}_{k}"))
    return out


ON_ROAD = {"scissors", "trimmer", "balm", "stickman", "afroman", "whirl", "run"}


def check_piece(where, items, clear=(0.0, 0.0), whole=True):
    """Faults of one section or level part: what a level built from it in any order relies on.
    `clear` is the stretch at each end that must stay empty."""
    faults = []
    kinds = [o[0] for o in items]
    if "balm" not in kinds:
        faults.append("has no balm: every piece needs some, the level shares 1.6 out among all of it")
    whirling = False
    for kind, x, z, *_ in sorted(items, key=lambda o: o[2]):
        if (kind in ON_ROAD or kind not in KINDS) and abs(x) > 2.5:
            faults.append(f"{kind} at x {x} is off the road (|x| <= 2.5)")
        if kind.startswith("dryer") and abs(abs(x) - 3.8) > 0.5:
            faults.append(f"{kind} at x {x}: dryers stand at the edges, x about -3.8 or 3.8")
        if not clear[0] <= z <= SPACING - clear[1]:
            faults.append(f"{kind} at z {z} is outside {clear[0]}..{SPACING - clear[1]:.1f}")
        if kind == "whirl":
            whirling = True
        elif kind == "run":
            whirling = False
    if whirling and whole:
        faults.append("a whirl line without a run line after it: the piece must hand back the steering")
    if faults:
        raise ValueError(f"{where}: " + "; ".join(faults))


def section_template(name, section):
    """A road section for the assembled levels: its plain piece and its objects."""
    check_piece(f"section {name}", section["objects"], clear=(4.0, 4.0))
    return {"//": section["note"], "name": name,
            "children": [{"instance": f"@road/plain_{section['style']}", "name": "road"}]
            + objects(section["objects"])}


def level_template(number, lv):
    """An authored level: the start piece, one road piece per part (each part's objects placed
    along it), the finish piece, all under the root at ROOT_Z. Part objects have z from the
    part's own start, as in a section."""
    children = [{"instance": "@road/start_piece", "name": "start", "position": [-149.0269, -177.3949, 19.82854]}]
    placed = []
    z = FIRST
    for k, part in enumerate(lv["parts"]):
        if k:
            z += SPACING
        piece = part.get("piece") or f"plain_{part['style']}"
        if "piece" not in part:
            check_piece(f"level {number} part {k + 1}", part.get("objects", []), whole=False)
        children.append({"instance": "@road/" + piece, "name": f"part{k}", "position": [0, 0, round(z, 5)]})
        placed += [(o[0], o[1], o[2] + z - START) + tuple(o[3:]) for o in part.get("objects", [])]
    placed += [(o[0], o[1], o[2]) + tuple(o[3:]) for o in lv.get("run", [])]
    lines = [o[0] for o in sorted(placed, key=lambda o: o[2]) if o[0] in ("whirl", "run")]
    if lines and lines[-1] == "whirl":
        raise ValueError(f"level {number}: a whirl line without a run line after it")
    children.append({"instance": "@road/finish_piece", "name": "finish", "position": [0, 0, round(z + FINISH, 5)]})
    length = z + FINISH - START
    return {"//": f"Level {number}: {lv['note']} Course length {length:.0f}.", "name": f"level{number:02d}",
            "position": [0, 0, ROOT_Z], "children": children + objects(placed, START)}
