"""The authored levels and the road sections of the assembled levels.

Objects are (kind, x, z[, fields]) with z along the piece (see course.py). Things to keep in
mind when placing them:
- the runner starts with hair 0.1 and runs 0.25 per physics step (12.5 per second); all of a
  level's balm adds up to 1.6, so the first thing on every piece is a balm;
- all scissors of a level snip together, once every 1.2 s (15 of road), cutting for a fifth of
  it: scissors 15 apart act alike, a pair 5-7 apart catches a hair that one of them misses;
- a dryer creeps back toward the runner by almost all of its amplitude before the runner
  reaches it; trimmers start sliding when the runner is 65 away;
- a whirl line pulls the runner to its own x and spins it until a run line: whatever stands
  on that line in between is met.
"""
from .course import dryer, hedge, trimmer, trio, walker

# Road sections for the assembled levels. Each keeps its first 6 and last 4 of road clear, so
# that any two can follow each other.
SECTIONS = {
    "scissors_slalom": {
        "note": "Scissors slalom: pairs of scissors alternate sides, balm waits in the open lane.",
        "style": "salon",
        "objects": [
            ("balm", -1.5, 7), ("scissors", 0, 14), ("scissors", 0.3, 19),
            ("scissors", 1.5, 27), ("balm", -1.6, 29), ("scissors", -1.5, 37),
            ("balm", 1.6, 40), ("scissors", 0, 46), ("scissors", 1.6, 51),
            ("stickman", -1.8, 50), ("stickman", -1.2, 53)],
    },
    "trimmer_gauntlet": {
        "note": "Trimmer gauntlet: three clippers sweep the road at different paces; balm sits at the edges.",
        "style": "parade",
        "objects": [
            ("balm", 1.4, 7), trimmer(-2.0, 18, 0.05), ("balm", -2.0, 26),
            trimmer(2.0, 32, -0.06), trimmer(0, 44, 0.07), ("balm", 2.0, 50),
            ("stickman", 0, 55)],
    },
    "dryer_crosswind": {
        "note": "Dryer crosswind: a dryer from each side pushes runner and hair toward scissors on the lee side; balm lies upwind.",
        "style": "desert",
        "objects": [
            ("balm", -1.6, 7), ("stickman", 0.6, 12), dryer(-1, 26), ("balm", -1.8, 20),
            ("scissors", 2.0, 32), ("scissors", 0.9, 34), dryer(1, 48), ("balm", 1.8, 42),
            ("scissors", -2.0, 54), ("scissors", -0.9, 56)],
    },
    "balm_alley": {
        "note": "Balm alley: a breather with balm zigzagging between bystanders, and one scissors pair in the middle.",
        "style": "garden",
        "objects": [
            ("balm", -1.2, 8), ("stickman", -0.4, 15), ("stickman", -1.8, 16),
            ("balm", 1.2, 22), ("scissors", 0, 28), ("scissors", 0, 34),
            ("stickman", 1.6, 30), ("stickman", 2.2, 32), ("balm", -1.2, 38),
            ("stickman", -2.0, 46), ("stickman", 0.6, 48), ("stickman", 1.8, 50)],
    },
    "stickman_crowd": {
        "note": "Stickman crowd: bystanders walk across the road; a scissors pair guards the centre.",
        "style": "village",
        "objects": [
            ("balm", 0.8, 7), walker(-2.0, 14, 0.035), walker(2.0, 18, -0.04),
            walker(0, 22, 0.045), ("scissors", 0, 28), ("scissors", -0.4, 33),
            ("balm", -1.8, 31), walker(-1.0, 38, -0.03), walker(1.5, 42, 0.05),
            ("stickman", 1.8, 47), ("stickman", 2.2, 49), ("balm", 1.9, 52)],
    },
    "whirl_stretch": {
        "note": "Whirl stretch: a whirl line spins the runner down the middle while afromen rush in; a run line ends it.",
        "style": "parade",
        "objects": [
            ("balm", 1.0, 6), ("whirl", 0, 13), ("balm", 0, 20),
            ("afroman", -1.8, 26), ("afroman", 1.8, 29), ("afroman", 0, 34),
            ("afroman", -2.2, 39), ("afroman", 2.2, 41), ("afroman", 0.8, 45),
            ("run", 0, 50)],
    },
    "scissors_gate": {
        "note": "Scissors gates: two walls of scissors, each with one gap at an edge; balm waits behind the gap.",
        "style": "salon",
        "objects": [
            ("balm", 0, 7), ("scissors", -2.0, 18), ("scissors", -0.6, 18), ("scissors", 0.8, 18),
            ("balm", 2.0, 24), ("scissors", -0.8, 36), ("scissors", 0.6, 36), ("scissors", 2.0, 36),
            ("balm", -2.0, 42), ("stickman", 0, 50), ("stickman", -0.8, 52)],
    },
    "clipper_crossing": {
        "note": "Clipper crossing: a trimmer sweeps between two scissors pairs; balm in the lane it left.",
        "style": "village",
        "objects": [
            ("balm", -1.0, 7), ("scissors", 1.6, 16), ("scissors", 0.2, 16), trimmer(-2.2, 26, 0.06),
            ("balm", 1.8, 30), ("scissors", -1.6, 38), ("scissors", -0.2, 38), ("balm", 0.6, 46),
            ("stickman", 1.8, 50), ("stickman", -1.8, 52)],
    },
    "dryer_gate": {
        "note": "Dryer gate: a dryer blows across a scissors wall; its gap lies downwind, balm waits in it.",
        "style": "garden",
        "objects": [
            ("balm", 1.2, 7), dryer(1, 28), ("scissors", 2.0, 25), ("scissors", 0.6, 25),
            ("balm", -1.8, 27), ("stickman", 0, 36), dryer(-1, 52), ("scissors", -2.0, 49),
            ("scissors", -0.6, 49), ("balm", 1.8, 51)],
    },
    "curler_lane": {
        "note": "Curler lane: curler chutes drop rollers by the road; scissors zigzag past bystanders.",
        "style": "village",
        "objects": [
            ("balm", -0.8, 7), ("chute", -4.6, 12), ("chute", 4.6, 22), ("scissors", 0.8, 18),
            ("scissors", -1.0, 26), ("balm", 1.6, 28), ("chute", -4.6, 36), ("scissors", 1.2, 40),
            ("stickman", -1.6, 40), ("stickman", -2.1, 42), ("balm", -1.4, 48),
            ("stickman", 1.5, 53)],
    },
}

# The authored levels, in order. Each part is one road piece long (a plain piece of `style`, or
# a road section by `piece`); its objects have z from the part's start, which lies 36.2 after
# the runner's start and each next part 60.8 further. `run` objects have z from the runner's
# start: the first 36 of road belong to the start piece.
LEVELS = [
    {"note": "Learn to steer: balm grows the hair, a few scissors to go round, bystanders to knock over.",
     "run": [("balm", -1.5, 22)],
     "parts": [
         {"style": "garden", "objects": [
             ("stickman", 1.5, 8), ("stickman", 0.8, 11), ("scissors", -1.2, 30), ("balm", 1.6, 44)]},
         {"style": "village", "objects": [
             ("stickman", -1.8, 4), ("stickman", -1.0, 7), ("scissors", 1.3, 26), ("balm", -1.4, 40),
             walker(1.2, 56, 0.02)]},
         {"style": "parade", "objects": [
             ("stickman", 2.0, 3), ("scissors", 0, 22), ("scissors", 0, 28), ("balm", -1.6, 36),
             ("balm", 1.6, 48)]},
         {"style": "garden", "objects": [
             ("stickman", -1.5, 6), ("stickman", 1.5, 10), ("stickman", 0, 20), ("stickman", -0.7, 23),
             ("stickman", 0.7, 23), ("balm", -1.2, 34)]},
     ]},
    {"note": "Scissors: pairs to slalom through, then a first wall with one gap.",
     "run": [("balm", 1.2, 22)],
     "parts": [
         {"style": "salon", "objects": [
             ("scissors", -1.2, 6), ("scissors", 1.5, 18), ("balm", -1.6, 20), ("stickman", -1.2, 28),
             ("scissors", 0, 36), ("scissors", 0, 42), ("balm", 1.8, 46), ("stickman", 2.0, 54)]},
         {"style": "garden", "objects": [
             ("scissors", 1.6, 8), ("scissors", 0.2, 13), ("balm", -1.7, 16), ("stickman", -1.6, 26),
             ("stickman", -0.9, 28), ("scissors", -1.6, 38), ("scissors", -0.2, 43), ("balm", 1.7, 46)]},
         {"style": "salon", "objects": [
             ("stickman", 1.0, 4), ("scissors", -2.0, 20), ("scissors", -0.6, 20), ("scissors", 0.8, 20),
             ("balm", 2.0, 27), ("stickman", 0.4, 40), ("stickman", -0.4, 42), ("balm", -1.0, 52)]},
         {"style": "parade", "objects": [
             ("scissors", 0, 8), ("scissors", -1.5, 14), ("stickman", 1.5, 18), ("stickman", 2.1, 20),
             ("balm", 1.6, 30), ("stickman", 0, 44)]},
     ]},
    {"note": "Trimmers: clippers slide across the road; wait for the lane they leave.",
     "run": [("balm", -1.0, 22)],
     "parts": [
         {"style": "village", "objects": [
             trimmer(-2.0, 10, 0.03), ("balm", 1.6, 18), ("stickman", 1.5, 28), ("stickman", 2.1, 30),
             trimmer(2.0, 40, -0.04), ("balm", -1.8, 50)]},
         {"style": "parade", "objects": [
             ("scissors", 0, 6), ("scissors", 0, 12), ("balm", 1.8, 20), trimmer(0, 30, 0.05),
             ("stickman", -1.8, 38), ("stickman", -1.2, 40), ("balm", -1.8, 48)]},
         {"style": "garden", "objects": [
             trimmer(-2.2, 10, 0.05), trimmer(2.2, 22, -0.05), ("balm", 0, 30), ("stickman", 1.2, 36),
             ("stickman", -1.2, 38), ("scissors", 0, 48), ("scissors", 1.2, 54)]},
         {"style": "village", "objects": [
             ("balm", -1.8, 4), trimmer(0, 18, 0.06), ("stickman", 2.0, 26), ("stickman", -2.0, 28),
             ("balm", 1.8, 36), ("stickman", 0, 50)]},
         {"style": "parade", "objects": [
             trimmer(-2.0, 8, 0.04), trimmer(2.0, 8, -0.04), ("balm", 0, 20), ("stickman", 0.6, 30),
             ("stickman", -0.6, 30)]},
     ]},
    {"note": "Dryers: the wind pushes runner and hair aside; lean against it and keep off the lee kerb.",
     "run": [("balm", 1.0, 22)],
     "parts": [
         {"style": "desert", "objects": [
             dryer(-1, 20), ("balm", -1.6, 14), ("stickman", -0.4, 24), *trio(1.8, 32),
             ("balm", -1.0, 48)]},
         {"style": "desert", "objects": [
             dryer(1, 20), ("balm", 1.6, 14), ("stickman", 1.0, 24), *trio(0, 30),
             ("scissors", -2.0, 36), ("balm", 1.4, 50)]},
         {"style": "garden", "objects": [
             ("stickman", -1.0, 6), ("stickman", 1.0, 8), dryer(-1, 26), ("balm", -2.0, 20),
             ("scissors", 1.2, 32), ("scissors", 2.2, 38), ("balm", -0.6, 44), ("stickman", 0, 54)]},
         {"style": "desert", "objects": [
             ("scissors", 0, 6), ("scissors", 0, 12), dryer(1, 30), ("balm", 2.0, 24), ("scissors", -1.2, 36),
             ("scissors", -2.2, 42), ("balm", 0.8, 48)]},
         {"style": "parade", "objects": [
             dryer(-1, 18), dryer(1, 40), ("balm", 0, 12), ("stickman", -0.6, 26), ("stickman", 0.6, 28),
             ("scissors", 0, 46)]},
     ]},
    {"note": "Walking stickmen: bystanders cross the road; knock over as many as you can between the scissors.",
     "run": [("balm", 0, 22)],
     "parts": [
         {"style": "village", "objects": [
             walker(-2.0, 6, 0.03), walker(2.0, 10, -0.035), walker(0, 16, 0.04), *trio(0, 24),
             ("balm", -1.8, 36), walker(-1.0, 44, 0.05), walker(1.0, 48, -0.05)]},
         {"style": "garden", "objects": [
             ("balm", 1.6, 6), walker(-2.2, 14, 0.04), walker(2.2, 16, -0.04), ("scissors", -1.3, 26),
             ("scissors", 1.3, 26), walker(0, 34, 0.03), ("balm", 0, 40), ("stickman", -1.6, 50),
             ("stickman", 1.6, 50)]},
         {"style": "village", "objects": [
             walker(0, 6, 0.05), walker(0, 10, -0.05), ("scissors", -2.0, 18), ("scissors", 2.0, 18),
             ("balm", 0, 24), walker(-2, 32, 0.06), walker(2, 36, -0.06), ("scissors", 0, 44),
             ("balm", -1.6, 50)]},
         {"style": "salon", "objects": [
             ("balm", 1.8, 6), ("stickman", -2.0, 12), ("stickman", -1.2, 13), ("stickman", -0.4, 14),
             ("stickman", 0.4, 15), ("scissors", 1.4, 24), ("scissors", 0, 30), walker(-1.5, 40, 0.04),
             walker(1.5, 42, -0.04), ("balm", -1.4, 52)]},
         {"style": "garden", "objects": [
             walker(-2.0, 4, 0.06), walker(0, 6, 0.06), walker(2.0, 8, -0.06), ("scissors", 0, 20),
             ("balm", 1.8, 26), ("stickman", 0, 36), ("stickman", -0.8, 38), ("stickman", 0.8, 38)]},
         {"style": "village", "objects": [
             ("stickman", -1.8, 4), ("stickman", 1.8, 4), ("balm", 1.6, 14)]},
     ]},
    {"note": "Whirl: a whirl line spins the runner down the road and afromen rush in; a run line gives the steering back.",
     "run": [("balm", -1.0, 22)],
     "parts": [
         {"style": "parade", "objects": [
             *trio(0, 0), ("balm", 1.6, 10), ("stickman", 1.2, 20), ("whirl", 0, 30),
             ("balm", 0, 36), ("afroman", -1.8, 44), ("afroman", 1.8, 46), ("afroman", 0, 52)]},
         {"style": "parade", "objects": [
             ("afroman", -2.2, 4), ("afroman", 2.2, 8), ("balm", 0, 12), ("afroman", -1.0, 18),
             ("afroman", 1.0, 20), ("afroman", 0, 26), ("run", 0, 34), ("balm", -1.8, 44),
             ("scissors", 0, 52), ("scissors", 1.4, 52)]},
         {"style": "garden", "objects": [
             ("stickman", -1.8, 6), ("stickman", -1.2, 8), ("balm", 1.8, 18), ("scissors", 0, 26),
             ("scissors", -1.4, 32), ("whirl", 1.5, 42), ("afroman", 0, 50), ("afroman", 2.2, 54)]},
         {"style": "parade", "objects": [
             ("balm", 1.5, 4), ("afroman", -1.2, 10), ("afroman", 1.2, 14), ("afroman", -2.0, 20),
             ("run", 1.5, 28), ("scissors", 0, 36), ("balm", -1.6, 42), ("stickman", 0, 52)]},
         {"style": "parade", "objects": [
             ("whirl", 0, 6), ("afroman", -1.6, 14), ("afroman", 1.6, 16), ("afroman", 0, 22),
             ("afroman", -1.0, 28), ("afroman", 1.0, 30), ("balm", 0, 34), ("run", 0, 40)]},
     ]},
    {"note": "Trimmers in the wind: dryers push the runner toward sweeping clippers.",
     "run": [("balm", 1.2, 22)],
     "parts": [
         {"style": "desert", "objects": [
             trimmer(-2.0, 14, 0.04), ("balm", 1.8, 18), dryer(1, 36), ("scissors", -2.0, 32),
             ("scissors", -0.8, 32), ("balm", 1.6, 44), ("stickman", 0, 52)]},
         {"style": "village", "objects": [
             walker(-1.5, 6, 0.04), trimmer(2.0, 16, -0.05), trimmer(-2.0, 26, 0.05), ("balm", 0, 34),
             dryer(-1, 50), ("scissors", 1.4, 44), ("scissors", 2.4, 48), ("balm", -1.6, 54)]},
         {"style": "desert", "objects": [
             ("scissors", 0, 8), ("scissors", 0, 14), ("balm", -1.8, 16), trimmer(0, 28, 0.06),
             ("stickman", 1.8, 36), ("stickman", 2.2, 38), dryer(1, 52), ("balm", 1.4, 48)]},
         {"style": "parade", "objects": [
             trimmer(-2.2, 8, 0.05), trimmer(2.2, 8, -0.05), ("balm", 0, 16), ("scissors", -1.8, 28),
             ("scissors", 1.8, 28), ("stickman", 0, 38), ("balm", -1.4, 48)]},
         {"style": "desert", "objects": [
             dryer(-1, 24), trimmer(2.0, 20, -0.04), ("balm", -1.8, 14), ("stickman", -1.0, 34),
             ("scissors", 0, 42), ("balm", 1.6, 50)]},
         {"style": "garden", "objects": [
             trimmer(-1.0, 10, 0.06), trimmer(1.0, 22, -0.06), ("balm", 0, 34), ("stickman", -1.5, 44),
             ("stickman", 1.5, 46)]},
     ]},
    {"note": "Gates and a whirl: walls of scissors with one gap, then a whirl stretch through the afromen.",
     "run": [("balm", 0, 22)],
     "parts": [
         {"piece": "scissors_gate", "objects": []},
         {"style": "salon", "objects": [
             ("scissors", -1.4, 6), ("scissors", 0, 6), ("scissors", 1.4, 6), ("balm", -2.2, 12),
             ("stickman", -2.0, 24), ("whirl", 0, 32), ("afroman", -1.6, 40), ("afroman", 1.6, 42),
             ("afroman", 0, 48), ("balm", 0, 44), ("run", 0, 56)]},
         {"style": "parade", "objects": [
             ("scissors", 0, 8), ("scissors", -1.4, 14), ("scissors", 1.4, 20), ("balm", 0, 20),
             ("scissors", -2.0, 34), ("scissors", -0.6, 34), ("scissors", 2.0, 34), ("balm", 0.7, 40),
             ("stickman", 0.7, 50)]},
         {"piece": "scissors_slalom", "objects": []},
         {"style": "salon", "objects": [
             ("balm", 0, 6), ("whirl", -1.0, 14), ("afroman", -2.0, 22), ("afroman", 0, 26),
             ("afroman", 1.6, 30), ("afroman", -1.0, 36), ("run", -1.0, 44), ("scissors", 0.6, 52),
             ("scissors", 2.0, 52), ("balm", -1.8, 56)]},
         {"piece": "scissors_gate", "objects": []},
     ]},
    {"note": "Crosswinds and crowds: dryers, scissors and walking bystanders all at once, and the barber's clipper hedges at the end: bring plenty of hair.",
     "run": [("balm", -1.2, 22)],
     "parts": [
         {"piece": "dryer_crosswind", "objects": []},
         {"style": "village", "objects": [
             walker(-2.0, 6, 0.04), walker(2.0, 8, -0.04), ("balm", 0, 12), ("scissors", -1.4, 22),
             ("scissors", 1.4, 22), dryer(-1, 40), ("balm", -1.8, 36), ("scissors", 1.6, 44),
             walker(0, 50, 0.05)]},
         {"piece": "stickman_crowd", "objects": []},
         {"style": "desert", "objects": [
             ("balm", 1.6, 6), dryer(1, 26), ("scissors", -2.0, 20), ("scissors", -0.8, 24),
             ("balm", 1.8, 28), walker(-1.0, 36, 0.05), walker(1.0, 38, -0.05), ("scissors", 0, 48)]},
         {"piece": "dryer_gate", "objects": []},
         {"style": "garden", "objects": [
             ("balm", -1.6, 6), walker(-2.2, 14, 0.06), walker(2.2, 14, -0.06), *trio(0, 22),
             ("stickman", -1.6, 36), ("stickman", 1.6, 36), ("balm", 1.4, 46)]},
         {"style": "salon", "objects": [
             ("stickman", -0.6, 4), ("stickman", 0.6, 5), ("balm", 1.6, 8), *hedge(16), ("stickman", -1.8, 26),
             ("stickman", 1.8, 27), ("stickman", 0, 29), *hedge(40), ("stickman", 0, 52)]},
     ]},
    {"note": "The grand tour: every hazard of the road in one long run.",
     "run": [("balm", 1.0, 22)],
     "parts": [
         {"piece": "scissors_slalom", "objects": []},
         {"piece": "trimmer_gauntlet", "objects": []},
         {"piece": "dryer_crosswind", "objects": []},
         {"piece": "whirl_stretch", "objects": []},
         {"piece": "clipper_crossing", "objects": []},
         {"piece": "stickman_crowd", "objects": []},
         {"piece": "scissors_gate", "objects": []},
         {"style": "parade", "objects": [
             trimmer(-2.0, 8, 0.06), trimmer(2.0, 8, -0.06), ("balm", 0, 18), ("scissors", -1.4, 30),
             ("scissors", 1.4, 30), ("balm", 0, 40), ("stickman", -0.8, 50), ("stickman", 0.8, 50)]},
     ]},
]
