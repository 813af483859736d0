#!/usr/bin/env python3
"""Fits the month's pace with the real game in the loop.

The tables are laid out by author.py; this runs the game's own simulated players
(`zaotang --simulate`) on candidate tables and says how far each lands from the
targets of a month of play (TARGETS below). A candidate is author.py's knobs with
PRICE_STRETCH and OUTPUT_SCALE replaced; --fit moves those knots until the active player lands in
its windows (OUTPUT_SCALE where a price would pass the 32-bit ceiling), and
--write keeps the result in author.py and data/tables.

    python3 tools/balance/refit.py                   # the shipped tables, all kinds
    python3 tools/balance/refit.py --fit --write     # refit, then write author.py and the CSVs
    python3 tools/balance/refit.py --seeds 1,2,3     # the same targets on more seeds

Needs a release build (build/release: zaotang and tablegen). Runs the kinds in
parallel, one process each; a month of all four takes about a minute.
"""

import argparse
import concurrent.futures
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

import author
import model

ROOT = Path(__file__).resolve().parents[2]
BIN = ROOT / "build" / "release" / "bin"
KINDS = ("active", "casual", "idle", "noads")

# (kind, happiness) -> the window of days in which it must first be reached
# (day 1 is the first 24 hours from the first start); None: no bound that side.
DAY_TARGETS = {
    ("active", 77): (2, 3),
    ("active", 100): (4, 6),
    ("active", 200): (12, 16),
    ("active", 300): (20, 26),
    ("active", 370): (30, None),
    ("casual", 77): (3, 5),
    ("casual", 100): (6, 9),
    ("casual", 200): (20, 28),
    ("casual", 300): (31, None),
    ("casual", 370): (45, None),
    ("idle", 100): (None, 30),
}
# Features opened within the first hour of play, and the longest wait between two of
# them up to the boss orders (happiness 37), in minutes played.
FIRST_HOUR = {"active": (12, 10), "casual": (12, 12)}
# The player who refuses every video reaches each unlock at most this many times as late
# (days since the first start) as the active player.
NOADS_LAG = 2.0


class Knobs:
    """The knobs a refit moves: author.PRICE_STRETCH and author.OUTPUT_SCALE."""

    def __init__(self, stretch, output):
        self.stretch = sorted((int(h), float(f)) for h, f in stretch)
        self.output = {int(m): float(f) for m, f in output.items()}

    @staticmethod
    def shipped():
        return Knobs(author.PRICE_STRETCH, author.OUTPUT_SCALE)

    def __str__(self):
        return "stretch %s; output %s" % (", ".join("%d→%.2f" % k for k in self.stretch),
                                           ", ".join("map %d ×%.2f" % k for k in sorted(self.output.items())))

    def apply(self):
        author.PRICE_STRETCH = list(self.stretch)
        author.OUTPUT_SCALE = dict(self.output)
        author.PAID.clear()

    def top_price(self):
        saved = author.PRICE_STRETCH, author.OUTPUT_SCALE
        self.apply()
        try:
            return max(model.upgrade_cost(row, lv) for row in author.build_bath() for lv in range(10))
        finally:
            author.PRICE_STRETCH, author.OUTPUT_SCALE = saved
            author.PAID.clear()


def write_tables(directory, knobs):
    """The tables of author.py with these knobs, as CSVs in directory."""
    saved = author.PRICE_STRETCH, author.OUTPUT_SCALE
    knobs.apply()
    try:
        author.write_all(directory, quiet=True)
    finally:
        author.PRICE_STRETCH, author.OUTPUT_SCALE = saved
        author.PAID.clear()


def build_assets(tables, assets):
    """A streaming-assets folder holding the configuration file made from `tables`."""
    shutil.copytree(BIN / "StreamingAssets", assets, ignore=shutil.ignore_patterns("Excel"))
    (assets / "Excel").mkdir(parents=True, exist_ok=True)
    subprocess.run([str(BIN / "tablegen"), "--tables", str(tables), "--display-dir", "data/tables",
                    "--art", str(ROOT / "assets" / "art"), "--out", str(assets / "Excel" / "data.txt")],
                   check=True, cwd=ROOT)


def simulate(assets, kind, days, seed, out):
    report = out / ("%s-%d.json" % (kind, seed))
    cmd = [str(BIN / "zaotang"), "--simulate", str(days), "--player", kind, "--seed", str(seed),
           "--time-zone", "Asia/Shanghai", "--assets-dir", str(assets), "--report", str(report)]
    done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        raise RuntimeError("%s: %s" % (" ".join(cmd), done.stderr.strip()[-500:]))
    return json.loads(report.read_text(encoding="utf-8"))


def run_candidate(knobs, days, seeds, kinds=KINDS, keep=None):
    """Reports by (kind, seed) for the tables these knobs lay out."""
    work = Path(tempfile.mkdtemp(prefix="zaotang-refit-"))
    try:
        tables, assets = work / "tables", work / "assets"
        tables.mkdir()
        write_tables(tables, knobs)
        build_assets(tables, assets)
        jobs = [(k, s) for s in seeds for k in kinds]
        with concurrent.futures.ThreadPoolExecutor(max_workers=min(len(jobs), os.cpu_count() or 2)) as pool:
            futures = {job: pool.submit(simulate, assets, job[0], days, job[1], work) for job in jobs}
            reports = {job: f.result() for job, f in futures.items()}
        if keep:
            keep.mkdir(parents=True, exist_ok=True)
            for (k, s) in jobs:
                shutil.copy(work / ("%s-%d.json" % (k, s)), keep / ("%s-%d.json" % (k, s)))
        return reports
    finally:
        shutil.rmtree(work, ignore_errors=True)


def first_day(report, happiness):
    """(day, minutes since the first start) when happiness was first reached, or None."""
    for row in report.get("happinessReached", []):
        if row["happiness"] >= happiness:
            return row["day"]
    return None


def first_minute(report, happiness):
    for row in report.get("happinessReached", []):
        if row["happiness"] >= happiness:
            return row["playMinute"]
    return None


def first_hour(report):
    """Features opened in the first hour of play, and the longest wait up to the boss orders."""
    minutes = sorted(u["playMinute"] for u in report["unlocks"])
    opened = sum(1 for m in minutes if m <= 60)
    boss = [u["playMinute"] for u in report["unlocks"] if u["happiness"] <= 37]
    waits = [b - a for a, b in zip([0.0] + sorted(boss), sorted(boss))]
    return opened, max(waits) if waits else 0.0


def stale_days(report):
    """Days on which happiness did not rise (the content not yet finished)."""
    by_day = {}
    for row in report["hours"]:
        if row["hour"] == 0:
            continue
        day = (row["hour"] - 1) // 24 + 1
        by_day.setdefault(day, []).append(row["happiness"])
    out, last = [], None
    for day in sorted(by_day):
        top = max(by_day[day])
        if last is not None and top <= last and top < 400:
            out.append(day)
        last = top
    return out


def score(reports, days):
    """Lines of (what, target, got, ok) and the total distance in days (0: every target met)."""
    lines, distance = [], 0.0
    seeds = sorted({s for _, s in reports})
    for seed in seeds:
        for (kind, happiness), (lo, hi) in DAY_TARGETS.items():
            if (kind, seed) not in reports:
                continue
            got = first_day(reports[(kind, seed)], happiness)
            # Not reached in the run: it lands after the run's last day.
            value = got if got is not None else days + 1
            miss = 0.0
            if lo is not None and value < lo:
                miss = lo - value
            if hi is not None and value > hi:
                miss = value - hi
            if got is None and lo is not None and lo > days:
                miss = 0.0  # a lower bound past the run holds
            distance += miss
            window = "day %s–%s" % (lo or "", hi or "")
            lines.append(("seed %d %s reaches %d" % (seed, kind, happiness), window,
                          "day %d" % got if got else "after day %d" % days, miss == 0))
        for kind, (least, wait) in FIRST_HOUR.items():
            if (kind, seed) not in reports:
                continue
            opened, longest = first_hour(reports[(kind, seed)])
            distance += max(0, least - opened) + max(0.0, longest - wait) / 10
            lines.append(("seed %d %s features in the first hour" % (seed, kind), "≥ %d" % least,
                          str(opened), opened >= least))
            lines.append(("seed %d %s longest wait up to boss orders" % (seed, kind), "≤ %d min" % wait,
                          "%.0f min" % longest, longest <= wait))
        if ("noads", seed) in reports and ("active", seed) in reports:
            worst, what = 0.0, ""
            for u in reports[("active", seed)]["unlocks"]:
                a = u["minute"]
                n = next((v["minute"] for v in reports[("noads", seed)]["unlocks"]
                          if v["feature"] == u["feature"]), None)
                ratio = (n if n is not None else days * 1440) / max(a, 60.0)
                if ratio > worst:
                    worst, what = ratio, u["feature"]
            distance += max(0.0, worst - NOADS_LAG)
            lines.append(("seed %d noads against active, worst unlock" % seed, "≤ %.1f×" % NOADS_LAG,
                          "%.2f× (%s)" % (worst, what), worst <= NOADS_LAG))
        for kind in KINDS:
            if (kind, seed) in reports:
                stale = stale_days(reports[(kind, seed)])
                lines.append(("seed %d %s days without progress" % (seed, kind), "none",
                              ", ".join(map(str, stale)) or "none", not stale))
                distance += len(stale) * 0.5
    return lines, distance


def print_score(lines, distance, out=sys.stdout):
    width = max(len(w) for w, *_ in lines)
    for what, target, got, ok in lines:
        print("%s %-*s  %-12s %s" % ("✓" if ok else "✗", width, what, target, got), file=out)
    print("distance to the targets: %.1f days" % distance, file=out)


# The happiness each knob steers, the minutes of play it aims at for the active player (two
# hours a day: the middle of its window of days), and the map whose income takes over once
# the stretch there would break the price ceiling.
AIMS = [(70, 240, None), (100, 540, None), (200, 1620, 2), (300, 2700, 3), (399, 3600, 4)]
# The happiness whose first minute each knob steers (the knot sits a little below it).
STEERS = {70: 77, 100: 100, 200: 200, 300: 300, 399: 370}


def fit(knobs, days, seed, rounds):
    """Moves the knobs until the active player lands in its windows."""
    best, best_distance = knobs, math.inf
    for r in range(rounds):
        reports = run_candidate(knobs, days, [seed], kinds=("active",))
        lines, distance = score(reports, days)
        misses = "; ".join("%s %s" % (w.split(" ", 2)[2], g) for w, _, g, ok in lines if not ok)
        print("round %d: distance %.1f; %s; misses: %s" % (r + 1, distance, knobs, misses or "none"),
              file=sys.stderr)
        if distance < best_distance:
            best, best_distance = knobs, distance
        if distance == 0:
            break
        report = reports[("active", seed)]
        stretch, output = dict(knobs.stretch), dict(knobs.output)
        for s, aim, m in AIMS:
            got = first_minute(report, STEERS[s])
            got = got if got is not None else days * 120 * 1.2
            # Minutes of play grow with the prices paid on the way there, less than in proportion.
            step = min(1.6, max(0.6, (aim / max(got, 1.0)) ** 0.6))
            stretch[s] = max(stretch.get(s, 1.0) * step, 1.0)
        candidate = Knobs(stretch.items(), output)
        # Over the ceiling: take back the stretch of the top knots and slow their maps' income.
        while candidate.top_price() >= author.PRICE_CEILING:
            st = dict(candidate.stretch)
            for s, _, m in AIMS:
                if m and m >= 3 and st[s] > 1.0:
                    st[s] = max(1.0, st[s] * 0.9)
                    output[m] = max(0.05, output[m] * 0.9)
            candidate = Knobs(st.items(), output)
        knobs = candidate
    return best


def save_knobs(knobs):
    path = Path(author.__file__)
    text = path.read_text(encoding="utf-8")
    start = text.index("PRICE_STRETCH = [\n")
    end = text.index("]\n", start) + 2
    body = "".join("    (%d, %.2f),\n" % k for k in knobs.stretch)
    text = text[:start] + "PRICE_STRETCH = [\n" + body + "]\n" + text[end:]
    start = text.index("OUTPUT_SCALE = {")
    end = text.index("}\n", start) + 2
    text = text[:start] + "OUTPUT_SCALE = {%s}\n" % ", ".join("%d: %.2f" % k for k in sorted(knobs.output.items())) + text[end:]
    path.write_text(text, encoding="utf-8")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--days", type=int, default=30, help="days each player plays (default 30)")
    ap.add_argument("--seeds", default="1", help="comma-separated seeds (default 1)")
    ap.add_argument("--fit", action="store_true", help="refit PRICE_STRETCH on the active player")
    ap.add_argument("--rounds", type=int, default=6, help="rounds of --fit")
    ap.add_argument("--write", action="store_true", help="keep the result in author.py and data/tables")
    ap.add_argument("--reports", type=Path, help="keep the reports in this folder")
    args = ap.parse_args()
    for tool in ("zaotang", "tablegen"):
        if not (BIN / tool).exists():
            sys.exit("refit: %s is missing; build the release first (./dev build release)" % (BIN / tool))
    seeds = [int(s) for s in args.seeds.split(",")]
    knobs = Knobs.shipped()
    if args.fit:
        knobs = fit(knobs, args.days, seeds[0], args.rounds)
    reports = run_candidate(knobs, args.days, seeds, keep=args.reports)
    lines, distance = score(reports, args.days)
    print(knobs)
    print_score(lines, distance)
    if args.write:
        save_knobs(knobs)
        knobs.apply()
        author.write_all(model.TABLE_DIR)
    return 0


if __name__ == "__main__":
    sys.exit(main())
