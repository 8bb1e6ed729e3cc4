#!/usr/bin/env python3
"""Plays levels headless with the autoplay bots and prints what happened: one row per level
(result, coins, landing step, hair at the strike) for each strategy, then the figures the
levels are tuned to (wins of `collect`, losses of `straight` from the fourth level on and of
`reckless`, the spread of landings, and how the hair at the strike relates to the landing).

  tools/playtest.py [--exe build/release/tressrun] [--assets DIR] [--levels 0-59]
                    [--strategies collect,straight,reckless] [--jobs 8] [--table]

Each level is one fresh run (`--level N --levels 1`) in its own data directory.
"""
import argparse
import concurrent.futures
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
AUTHORED = 10  # levels 0-9 are the authored ones


def play(exe, assets, level, strategy, steps):
    data = tempfile.mkdtemp(prefix="tressrun-playtest-")
    trace = os.path.join(data, "trace.jsonl")
    cmd = [exe, "--headless", "--level", str(level), "--data-dir", data, "--autoplay", strategy,
           "--levels", "1", "--steps", str(steps), "--trace", trace]
    if assets:
        cmd += ["--assets", assets]
    try:
        out = subprocess.run(cmd, capture_output=True, text=True)
        lines = [ln for ln in out.stdout.splitlines() if ln.startswith("{")]
        row = json.loads(lines[-1]) if lines else {"level": level, "result": "none", "coins": 0,
                                                    "landing": None, "error": out.stderr.strip()[-200:]}
        hair = None
        cuts = 0
        with open(trace) as f:
            for ln in f:
                s = json.loads(ln)
                cuts += s["events"].count("cut") + s["events"].count("shave")
                if hair is None and s.get("mode") == 2:
                    hair = s["length"]
        row["hair"] = hair
        row["cuts"] = cuts
        return row
    finally:
        shutil.rmtree(data, ignore_errors=True)


def parse_range(text):
    out = []
    for part in text.split(","):
        lo, _, hi = part.partition("-")
        out += list(range(int(lo), int(hi or lo) + 1))
    return out


def mean(xs):
    return sum(xs) / len(xs) if xs else float("nan")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--exe", default=str(ROOT / "build" / "release" / "tressrun"))
    ap.add_argument("--assets", default="")
    ap.add_argument("--levels", default="0-59")
    ap.add_argument("--strategies", default="collect,straight,reckless")
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("--steps", type=int, default=12000, help="give up on a level after this many steps")
    ap.add_argument("--table", action="store_true", help="print every level's row")
    args = ap.parse_args()

    levels = parse_range(args.levels)
    strategies = args.strategies.split(",")
    jobs = [(s, n) for s in strategies for n in levels]
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        rows = dict(zip(jobs, pool.map(lambda j: play(args.exe, args.assets, j[1], j[0], args.steps), jobs)))

    if args.table:
        print("| level | " + " | ".join(f"{s}: result, coins, landing, hair" for s in strategies) + " |")
        print("|---" * (len(strategies) + 1) + "|")
        for n in levels:
            cells = []
            for s in strategies:
                r = rows[(s, n)]
                hair = "-" if r["hair"] is None else f"{r['hair']:.2f}"
                cells.append(f"{r['result']}, {r['coins']}, {r['landing'] or '-'}, {hair}")
            print(f"| {n + 1}{'' if n < AUTHORED else ' (assembled)'} | " + " | ".join(cells) + " |")
        print()

    def share(strategy, pick, result):
        sel = [rows[(strategy, n)] for n in levels if pick(n)]
        hit = sum(r["result"] == result for r in sel)
        return f"{hit}/{len(sel)}" if sel else "-"

    failed = []
    if "collect" in strategies:
        print("collect wins, authored:", share("collect", lambda n: n < AUTHORED, "win"))
        print("collect wins, assembled 10-59:", share("collect", lambda n: 10 <= n <= 59, "win"))
        wins = [rows[("collect", n)] for n in levels if rows[("collect", n)]["result"] == "win"]
        landed = [(r["hair"], float(r["landing"])) for r in wins if r["landing"] and r["hair"] is not None]
        if landed:
            print(f"collect landings: {min(l for _, l in landed):.1f} to {max(l for _, l in landed):.1f}")
            hairs = sorted(h for h, _ in landed)
            cut = hairs[len(hairs) // 2]
            short = [l for h, l in landed if h < cut]
            long_ = [l for h, l in landed if h >= cut]
            print(f"mean landing, hair below {cut:.2f}: {mean(short):.2f}; hair {cut:.2f} or more: {mean(long_):.2f}")
        for n in levels:
            if rows[("collect", n)]["result"] != "win":
                failed.append(n)
        if failed:
            print("collect lost levels:", ", ".join(str(n) for n in failed))
    if "straight" in strategies:
        print("straight losses from the fourth level on:", share("straight", lambda n: n >= 3, "lose"))
    if "reckless" in strategies:
        print("reckless losses:", share("reckless", lambda n: True, "lose"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
