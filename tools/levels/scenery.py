"""Scenery for the road pieces: the road band with its kerbs, shoulders and centre stripes, the
wide ground the touch rays hit (layer 8), and low-poly props on both sides in a few styles.
Props stand outside the kerbs (|x| >= 4.5) and carry no colliders, so nothing but the ground
answers a touch and nothing blocks a knocked-down stickman's flight."""
import math
import random

SECTION = 60.80658  # one road section, from its origin along +z
GROUND_LAYER = 8


def r(v):
    return round(v, 4)


def mesh(name, shape, material, pos, scale, rot=None):
    node = {"name": name, "position": [r(c) for c in pos], "scale": [r(c) for c in scale],
            "components": [{"type": "MeshRenderer", "mesh": shape, "material": material}]}
    if rot:
        node["rotation"] = [r(c) for c in rot]
    return node


def group(name, pos, children, rot=None):
    node = {"name": name, "position": [r(c) for c in pos], "children": children}
    if rot:
        node["rotation"] = [r(c) for c in rot]
    return node


# The deck's and the ground's colliders reach 2 below their tops (10 of their 0.2 thick boxes),
# so a part that sinks into them in one step is pushed back out on top, not through.
DEEP_COLLIDER = {"type": "BoxCollider", "size": [1, 10, 1], "center": [0, -4.5, 0]}


def road_base(length, z0=0.0, stripe_from=3.0):
    """The road from z0 to z0 + length: deck and ground with colliders, kerbs, shoulders and
    dashed centre stripes every 6."""
    mid = z0 + length / 2
    deck = mesh("road", "box", "road", (0, -0.1, mid), (5.6, 0.2, length))
    deck["components"].append(dict(DEEP_COLLIDER))
    deck["layer"] = GROUND_LAYER
    ground = mesh("ground", "box", "ground", (0, -0.45, mid), (90, 0.2, length))
    ground["components"].append(dict(DEEP_COLLIDER))
    ground["layer"] = GROUND_LAYER
    nodes = [deck, ground,
             mesh("kerb_left", "box", "road_edge", (-2.95, 0.05, mid), (0.3, 0.3, length)),
             mesh("kerb_right", "box", "road_edge", (2.95, 0.05, mid), (0.3, 0.3, length)),
             mesh("shoulder_left", "box", "road_fast", (-3.6, -0.12, mid), (1.0, 0.2, length)),
             mesh("shoulder_right", "box", "road_fast", (3.6, -0.12, mid), (1.0, 0.2, length))]
    z, k = z0 + stripe_from, 0
    while z < z0 + length - 1.2:
        nodes.append(mesh(f"stripe{k}", "box", "road_edge", (0, 0.005, z), (0.25, 0.02, 2.5)))
        z += 6
        k += 1
    return nodes


# Props. Each returns one group node standing on the ground at (x, 0, z).

def tree(name, x, z, size=1.0, kind="cone"):
    trunk = mesh("trunk", "cylinder", "prop_trunk", (0, 0.75 * size, 0), (0.35 * size, 1.5 * size, 0.35 * size))
    if kind == "round":
        crown = mesh("crown", "sphere", "level_leaves_round", (0, 2.3 * size, 0), (2.0 * size, 1.9 * size, 2.0 * size))
    else:
        crown = mesh("crown", "cone", "prop_leaves", (0, 2.25 * size, 0), (1.8 * size, 2.4 * size, 1.8 * size))
    return group(name, (x, 0, z), [trunk, crown])


def rock(name, x, z, size=1.0, turn=0.0):
    return mesh(name, "sphere", "prop_rock", (x, 0.3 * size, z), (1.4 * size, 0.8 * size, 1.0 * size), (0, turn, 0))


def lamp(name, x, z):
    return group(name, (x, 0, z), [
        mesh("pole", "cylinder", "road_edge", (0, 1.6, 0), (0.15, 3.2, 0.15)),
        mesh("arm", "box", "road_edge", (-0.35 * math.copysign(1, x), 3.2, 0), (0.8, 0.08, 0.08)),
        mesh("light", "sphere", "prop_lamp", (-0.7 * math.copysign(1, x), 3.1, 0), (0.42, 0.3, 0.42))])


def barber_pole(name, x, z):
    """The salon sign: a white post banded in red and blue under a glowing cap."""
    parts = [mesh("base", "cylinder", "level_chrome", (0, 0.15, 0), (0.55, 0.3, 0.55))]
    for k, mat in enumerate(("level_barber_red", "level_barber_white", "level_barber_blue",
                             "level_barber_white")):
        parts.append(mesh(f"band{k}", "cylinder", mat, (0, 0.6 + k * 0.6, 0), (0.4, 0.6, 0.4), (0, 0, 12)))
    parts.append(mesh("cap", "sphere", "level_chrome", (0, 2.75, 0), (0.5, 0.4, 0.5)))
    return group(name, (x, 0, z), parts)


def comb(name, x, z, turn=0.0):
    """A giant comb stuck in the ground, teeth down."""
    parts = [mesh("spine", "box", "level_comb", (0, 1.9, 0), (3.2, 0.45, 0.22))]
    for k in range(7):
        parts.append(mesh(f"tooth{k}", "box", "level_comb", (-1.45 + k * 0.483, 1.05, 0), (0.16, 1.3, 0.16)))
    return group(name, (x, 0, z), parts, (0, turn, 0))


def house(name, x, z, wall="level_wall_cream", roof="level_roof_red", w=3.0, d=3.0, h=2.4):
    side = -math.copysign(1, x)  # the door faces the road
    return group(name, (x, 0, z), [
        mesh("walls", "box", wall, (0, h / 2, 0), (w, h, d)),
        mesh("roof", "box", roof, (0, h + 0.05, 0), (w * 0.74, w * 0.74, d * 1.08), (0, 0, 45)),
        mesh("door", "box", "level_door", (side * (w / 2 + 0.01), 0.65, 0), (0.04, 1.3, 0.7)),
        mesh("window", "box", "level_window", (side * (w / 2 + 0.01), 1.5, d * 0.3), (0.04, 0.6, 0.6)),
        mesh("chimney", "box", wall, (w * 0.2, h + 1.0, -d * 0.25), (0.4, 0.9, 0.4))])


def fence(name, x, z0, z1):
    """A white picket fence along the road from z0 to z1."""
    parts = []
    n = max(2, int((z1 - z0) / 3.0) + 1)
    for k in range(n):
        parts.append(mesh(f"post{k}", "box", "level_fence", (0, 0.45, z0 + (z1 - z0) * k / (n - 1)), (0.14, 0.9, 0.14)))
    parts.append(mesh("rail_top", "box", "level_fence", (0, 0.7, (z0 + z1) / 2), (0.08, 0.1, z1 - z0)))
    parts.append(mesh("rail_low", "box", "level_fence", (0, 0.3, (z0 + z1) / 2), (0.08, 0.1, z1 - z0)))
    return group(name, (x, 0, 0), parts)


def bush(name, x, z, size=1.0, flowers=False):
    parts = [mesh("leaves", "sphere", "level_bush", (0, 0.45 * size, 0), (1.4 * size, 0.9 * size, 1.2 * size))]
    if flowers:
        for k, (fx, fz) in enumerate(((0.3, 0.2), (-0.35, -0.1), (0.05, -0.35))):
            parts.append(mesh(f"flower{k}", "sphere", "level_flower", (fx * size, 0.85 * size, fz * size), (0.22, 0.22, 0.22)))
    return group(name, (x, 0, z), parts)


def banner(name, x, z, material):
    """A flag on a pole, its cloth turned to face the road."""
    side = -math.copysign(1, x)
    return group(name, (x, 0, z), [
        mesh("pole", "cylinder", "level_chrome", (0, 2.0, 0), (0.12, 4.0, 0.12)),
        mesh("cloth", "box", material, (side * 0.55, 3.3, 0), (1.0, 1.2, 0.05), (0, 90, 0)),
        mesh("knob", "sphere", "level_chrome", (0, 4.05, 0), (0.2, 0.2, 0.2))])


def bottle(name, x, z, size=1.0):
    """A giant shampoo bottle, the salon's landmark."""
    return group(name, (x, 0, z), [
        mesh("body", "box", "level_bottle", (0, 1.3 * size, 0), (1.2 * size, 2.6 * size, 0.8 * size)),
        mesh("label", "box", "level_bottle_label", (0, 1.2 * size, 0), (1.24 * size, 1.0 * size, 0.84 * size)),
        mesh("neck", "cylinder", "level_bottle", (0, 2.8 * size, 0), (0.4 * size, 0.4 * size, 0.4 * size)),
        mesh("cap", "cylinder", "level_bottle_cap", (0, 3.15 * size, 0), (0.5 * size, 0.35 * size, 0.5 * size))])


def cactus(name, x, z, size=1.0):
    return group(name, (x, 0, z), [
        mesh("stem", "cylinder", "level_cactus", (0, 1.1 * size, 0), (0.45 * size, 2.2 * size, 0.45 * size)),
        mesh("arm_l", "cylinder", "level_cactus", (-0.4 * size, 1.3 * size, 0), (0.28 * size, 0.9 * size, 0.28 * size)),
        mesh("arm_r", "cylinder", "level_cactus", (0.4 * size, 1.6 * size, 0), (0.28 * size, 0.8 * size, 0.28 * size)),
        mesh("top", "sphere", "level_cactus", (0, 2.2 * size, 0), (0.45 * size, 0.3 * size, 0.45 * size))])


def pylon(name, x, z):
    """A striped traffic cone on the shoulder: the edge of the road at a glance."""
    return group(name, (x, 0, z), [
        mesh("foot", "box", "level_cone", (0, 0.04, 0), (0.55, 0.08, 0.55)),
        mesh("cone", "cone", "level_cone", (0, 0.42, 0), (0.4, 0.7, 0.4)),
        mesh("band", "cylinder", "road_edge", (0, 0.42, 0), (0.3, 0.1, 0.3))])


# Styles: one function per look, filling both sides of one section. Positions vary with a seeded
# generator so that no two pieces look alike, and so that every run writes the same files.

def _sides(rng, length, step, jitter):
    """Alternating slots along both sides: (side, z) with side -1 left, +1 right."""
    slots = []
    z = rng.uniform(1.5, step)
    k = 0
    while z < length - 1:
        slots.append((-1 if k % 2 == 0 else 1, z))
        z += step + rng.uniform(-jitter, jitter)
        k += 1
    return slots


def style_salon(rng, length):
    props = []
    for k, (side, z) in enumerate(_sides(rng, length, 7.5, 1.0)):
        props.append(barber_pole(f"pole{k}", side * 4.6, z))
        if k % 2 == 0:
            props.append(comb(f"comb{k}", side * rng.uniform(8, 10), z + 2.5, rng.uniform(-25, 25) + 90))
        else:
            props.append(bottle(f"bottle{k}", side * rng.uniform(8, 11), z + 3, rng.uniform(0.9, 1.3)))
    return props


def style_village(rng, length):
    props = []
    walls = ["level_wall_cream", "level_wall_mint", "level_wall_peach"]
    roofs = ["level_roof_red", "level_roof_blue"]
    for side in (-1, 1):
        props.append(fence(f"fence_{'lr'[side > 0]}", side * 4.4, 0.5, length - 0.5))
        z = rng.uniform(3, 9)
        k = 0
        while z < length - 3:
            props.append(house(f"house_{'lr'[side > 0]}{k}", side * rng.uniform(7.5, 9), z,
                               rng.choice(walls), rng.choice(roofs), rng.uniform(2.6, 3.6),
                               rng.uniform(2.6, 3.4), rng.uniform(2.0, 2.8)))
            props.append(tree(f"tree_{'lr'[side > 0]}{k}", side * rng.uniform(11.5, 14), z + 4,
                              rng.uniform(0.9, 1.3), "round"))
            z += rng.uniform(12, 16)
            k += 1
    return props


def style_garden(rng, length):
    props = []
    for k, (side, z) in enumerate(_sides(rng, length, 3.2, 0.6)):
        props.append(bush(f"bush{k}", side * rng.uniform(4.8, 5.6), z, rng.uniform(0.8, 1.2), k % 3 == 0))
        if k % 3 == 1:
            props.append(tree(f"tree{k}", side * rng.uniform(8, 12), z, rng.uniform(1.0, 1.5), "round"))
    return props


def style_desert(rng, length):
    props = []
    for k, (side, z) in enumerate(_sides(rng, length, 5.0, 1.2)):
        if k % 2 == 0:
            props.append(cactus(f"cactus{k}", side * rng.uniform(5.5, 9), z, rng.uniform(0.8, 1.4)))
        else:
            props.append(rock(f"rock{k}", side * rng.uniform(6, 13), z, rng.uniform(0.8, 2.2), rng.uniform(0, 180)))
        if k % 4 == 1:
            props.append(pylon(f"pylon{k}", side * 3.75, z + 1.5))
    return props


def style_parade(rng, length):
    props = []
    flags = ["level_flag_yellow", "level_flag_pink", "level_flag_violet"]
    for k, (side, z) in enumerate(_sides(rng, length, 4.0, 0.3)):
        props.append(banner(f"banner{k}", side * 4.7, z, flags[k % 3]))
        if k % 3 == 0:
            props.append(lamp(f"lamp{k}", -side * 4.3, z + 2))
        if k % 2 == 0:
            props.append(tree(f"tree{k}", side * rng.uniform(9, 13), z + 1, rng.uniform(1.0, 1.4)))
    return props


STYLES = {"salon": style_salon, "village": style_village, "garden": style_garden,
          "desert": style_desert, "parade": style_parade}

NOTES = {
    "salon": "A stretch of the hair salon's street: barber poles at the kerbs, giant combs and shampoo bottles.",
    "village": "A village street: picket fences along the shoulders, houses and round trees behind them.",
    "garden": "A garden road lined with bushes, some in flower, and round trees.",
    "desert": "A desert road: cacti, boulders and traffic cones on the shoulders.",
    "parade": "A parade road: flags on both sides, lamp posts and trees.",
}


def flatten(nodes):
    """Props as plain meshes of the piece: a group that is only moved, not turned, gives its
    parts to the piece (fewer objects to build when a level is put together)."""
    out = []
    for n in nodes:
        if "children" in n and "rotation" not in n and "components" not in n:
            px, py, pz = n["position"]
            for c in n["children"]:
                c = dict(c, name=f"{n['name']}_{c['name']}")
                x, y, z = c["position"]
                c["position"] = [r(px + x), r(py + y), r(pz + z)]
                out.append(c)
        else:
            out.append(n)
    return out


def plain_piece(style):
    rng = random.Random("plain_" + style)
    return {"//": NOTES[style] + " One section long; no course objects.",
            "name": f"plain_{style}",
            "children": road_base(SECTION) + flatten(STYLES[style](rng, SECTION))}


# The props' materials, kept in assets/materials.json under the prefix "level_".
MATERIALS = {
    "level_leaves_round": ("lit", (0.33, 0.78, 0.32)),
    "level_chrome": ("lit", (0.86, 0.88, 0.92)),
    "level_barber_red": ("lit", (0.92, 0.13, 0.17)),
    "level_barber_white": ("lit", (1, 1, 1)),
    "level_barber_blue": ("lit", (0.16, 0.32, 0.92)),
    "level_comb": ("lit", (1, 0.45, 0.72)),
    "level_bottle": ("lit", (0.5, 0.84, 1)),
    "level_bottle_label": ("lit", (1, 1, 1)),
    "level_bottle_cap": ("lit", (1, 0.55, 0.2)),
    "level_wall_cream": ("lit", (1, 0.95, 0.82)),
    "level_wall_mint": ("lit", (0.7, 0.95, 0.85)),
    "level_wall_peach": ("lit", (1, 0.78, 0.64)),
    "level_roof_red": ("lit", (0.86, 0.26, 0.22)),
    "level_roof_blue": ("lit", (0.3, 0.45, 0.82)),
    "level_door": ("lit", (0.5, 0.3, 0.2)),
    "level_window": ("unlit", (0.65, 0.88, 1)),
    "level_fence": ("lit", (1, 1, 1)),
    "level_bush": ("lit", (0.2, 0.66, 0.32)),
    "level_flower": ("unlit", (1, 0.42, 0.72)),
    "level_cactus": ("lit", (0.3, 0.66, 0.36)),
    "level_cone": ("lit", (1, 0.46, 0.1)),
    "level_flag_yellow": ("lit", (1, 0.86, 0.2)),
    "level_flag_pink": ("lit", (1, 0.4, 0.7)),
    "level_flag_violet": ("lit", (0.62, 0.36, 1)),
}


def materials(existing):
    """The materials document with the props' entries put in (others left as they are)."""
    out = {k: v for k, v in existing.items() if not k.startswith("level_")}
    for name, (shader, rgb) in MATERIALS.items():
        out[name] = {"shader": shader, "_Color": [*rgb, 1]}
    return out
