#!/usr/bin/env python3
"""Fits the month's pace with the real game in the loop.

The tables are laid out by author.py; this runs the game's own simulated players
(`zaotang --simulate`) on candidate tables and says how far each lands from the
targets of a month of play (DAY_TARGETS below). A candidate is author.py's knobs
(Knobs: the price stretch, each map's income, and the gold paid beside the bathhouse's
income); --set tries one at another value, --fit moves the price stretch until the active
player lands in its windows (OUTPUT_SCALE where a price would pass the 32-bit ceiling), and
--write keeps the result in author.py and data/tables.

    python3 tools/balance/refit.py                   # the shipped tables, all kinds
    python3 tools/balance/refit.py --fit --write     # refit, then write author.py and the CSVs
    python3 tools/balance/refit.py --seeds 1,2,3     # the same targets on more seeds
    python3 tools/balance/refit.py --set SHELF_GOLD=0.5 --kinds active,noads

Needs a release build (build/release: zaotang and tablegen). Runs the kinds in
parallel, one process each; a month of all four takes about a minute.
"""

import argparse
import ast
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
    """The knobs a refit moves: author.PRICE_STRETCH and author.OUTPUT_SCALE, and the share of
    the gold beside the bathhouse's income (SHELF_GOLD, SUPPLY_STRETCH, DISH_STRETCH)."""

    KNOTS = ("PRICE_STRETCH", "SUPPLY_STRETCH", "DISH_STRETCH")

    def __init__(self, stretch, output, shelf=1.0, supply=((0, 1.0),), dish=((0, 1.0),), boss=1.0):
        self.stretch = sorted((int(h), float(f)) for h, f in stretch)
        self.output = {int(m): float(f) for m, f in output.items()}
        self.shelf = float(shelf)
        self.supply = sorted((int(h), float(f)) for h, f in supply)
        self.dish = sorted((int(h), float(f)) for h, f in dish)
        self.boss = float(boss)

    @staticmethod
    def shipped():
        return Knobs(author.PRICE_STRETCH, author.OUTPUT_SCALE, author.SHELF_GOLD,
                     author.SUPPLY_STRETCH, author.DISH_STRETCH, author.BOSS_SIZE)

    def replace(self, **changes):
        values = dict(stretch=self.stretch, output=self.output, shelf=self.shelf, supply=self.supply,
                      dish=self.dish, boss=self.boss)
        values.update(changes)
        return Knobs(**values)

    def __str__(self):
        knots = lambda ks: ", ".join("%d→%.2f" % k for k in ks)
        return "stretch %s; output %s; shelf gold ×%.2f; supply %s; dishes %s; boss orders ×%.2f" % (
            knots(self.stretch), ", ".join("map %d ×%.2f" % k for k in sorted(self.output.items())),
            self.shelf, knots(self.supply), knots(self.dish), self.boss)

    def _values(self):
        return dict(PRICE_STRETCH=list(self.stretch), OUTPUT_SCALE=dict(self.output), SHELF_GOLD=self.shelf,
                    SUPPLY_STRETCH=list(self.supply), DISH_STRETCH=list(self.dish), BOSS_SIZE=self.boss)

    def apply(self):
        for name, value in self._values().items():
            setattr(author, name, value)
        author.PAID.clear()

    def laid_out(self, work):
        """Runs work() with author.py's knobs set to these, then puts the old ones back."""
        saved = {name: getattr(author, name) for name in self._values()}
        self.apply()
        try:
            return work()
        finally:
            for name, value in saved.items():
                setattr(author, name, value)
            author.PAID.clear()

    def top_price(self):
        return self.laid_out(lambda: max(model.upgrade_cost(row, lv) for row in author.build_bath()
                                         for lv in range(10)))


def write_tables(directory, knobs):
    """The tables of author.py with these knobs, as CSVs in directory."""
    knobs.laid_out(lambda: author.write_all(directory, quiet=True))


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


# The happiness values whose first minute of play the fit aims at for the active player (two
# hours a day: inside its window of days). The knots up to the boss orders stay (the first
# hour); the others move by how long the player took around them against the aim.
AIMS = [(77, 200), (100, 600), (200, 1620), (300, 2760), (370, 3720), (399, 4300)]
FIRST_HOUR_TOP = 37
FIT_KNOTS = [37, 42, 47, 55, 65, 77, 88, 100, 125, 150, 175, 200, 250, 300, 335, 370, 399]


def aim_minute(h, start):
    """The minute of play at which the active player should reach happiness h."""
    points = [(FIRST_HOUR_TOP, start)] + AIMS
    for (h0, m0), (h1, m1) in zip(points, points[1:]):
        if h <= h1:
            return m0 + (m1 - m0) * (h - h0) / (h1 - h0)
    return points[-1][1]


def fit(knobs, days, seed, rounds):
    """Moves the price stretch until the active player lands in its windows. A starting aid:
    a decoration's ten prices are one geometric series, so a knot also moves the prices of the
    rows around it and later rounds can overshoot; the best round is kept."""
    best, best_distance = knobs, math.inf
    # The knobs' own knots, and the fit's where they have none (the same curve).
    stretch = dict(knobs.stretch)
    for s in FIT_KNOTS:
        stretch.setdefault(s, author.log_linear(knobs.stretch, s))
    knobs = knobs.replace(stretch=stretch.items())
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
        start = first_minute(report, FIRST_HOUR_TOP) or 40.0
        end = days * 120.0

        def minute(h):
            got = first_minute(report, h)
            if got is not None:
                return got
            # Not reached: as far past the run as the happiness still missing.
            top = max(row["happiness"] for row in report["hours"])
            return end * (1 + (h - top) / max(top, 1.0))

        stretch, output = dict(knobs.stretch), dict(knobs.output)
        for i, s in enumerate(FIT_KNOTS[1:], start=1):
            lo, hi = FIT_KNOTS[i - 1], FIT_KNOTS[min(i + 1, len(FIT_KNOTS) - 1)]
            if aim_minute(lo, start) >= end:
                continue  # the window lies past the run: not reaching it there is on target
            got = max(minute(hi) - minute(lo), 5.0)
            aim = max(aim_minute(hi, start) - aim_minute(lo, start), 5.0)
            if minute(hi) > end and aim_minute(hi, start) > end:
                aim = max(aim, got)
            # Prices around a knot rise or fall with the minutes taken there, less than in proportion.
            stretch[s] = max(0.05, stretch[s] * min(2.0, max(0.5, (aim / got) ** 0.7)))
        candidate = knobs.replace(stretch=stretch.items(), output=output)
        # Over the ceiling: take back the stretch of the top knots and slow their maps' income.
        while candidate.top_price() >= author.PRICE_CEILING:
            st = dict(candidate.stretch)
            for s in st:
                if s >= 200:
                    st[s] = max(0.05, st[s] * 0.9)
            for m in (3, 4):
                output[m] = max(0.05, output[m] * 0.9)
            candidate = candidate.replace(stretch=st.items(), output=output)
        knobs = candidate
    return best


def save_knobs(knobs):
    """Writes the knobs into author.py, so a plain run of it lays out the same tables."""
    path = Path(author.__file__)
    text = path.read_text(encoding="utf-8")
    for name, value in knobs._values().items():
        if name in Knobs.KNOTS:
            start = text.index(name + " = [\n")
            end = text.index("]\n", start) + 2
            body = name + " = [\n" + "".join("    (%d, %.2f),\n" % k for k in value) + "]\n"
        else:
            start = text.index(name + " = ")
            end = text.index("\n", start) + 1
            if isinstance(value, dict):
                body = "%s = {%s}\n" % (name, ", ".join("%d: %.2f" % k for k in sorted(value.items())))
            else:
                body = "%s = %.2f\n" % (name, value)
        text = text[:start] + body + text[end:]
    path.write_text(text, encoding="utf-8")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--days", type=int, default=30, help="days each player plays (default 30)")
    ap.add_argument("--seeds", default="1", help="comma-separated seeds (default 1)")
    ap.add_argument("--fit", action="store_true", help="refit PRICE_STRETCH on the active player")
    ap.add_argument("--rounds", type=int, default=6, help="rounds of --fit")
    ap.add_argument("--write", action="store_true", help="keep the result in author.py and data/tables")
    ap.add_argument("--reports", type=Path, help="keep the reports in this folder")
    ap.add_argument("--set", action="append", default=[], metavar="KNOB=VALUE",
                    help="try a knob of author.py at another value (a Python literal), e.g. "
                         "SHELF_GOLD=0.5 or 'SUPPLY_STRETCH=[(0, 1), (47, 1), (80, 0.3)]'")
    ap.add_argument("--kinds", default=",".join(KINDS), help="comma-separated kinds of player to play")
    args = ap.parse_args()
    for tool in ("zaotang", "tablegen"):
        if not (BIN / tool).exists():
            sys.exit("refit: %s is missing; build the release first (./dev build release)" % (BIN / tool))
    seeds = [int(s) for s in args.seeds.split(",")]
    knobs = Knobs.shipped()
    names = dict(PRICE_STRETCH="stretch", OUTPUT_SCALE="output", SHELF_GOLD="shelf", SUPPLY_STRETCH="supply",
                 DISH_STRETCH="dish", BOSS_SIZE="boss")
    for setting in args.set:
        name, _, value = setting.partition("=")
        if name not in names:
            sys.exit("refit: --set takes one of %s" % ", ".join(names))
        knobs = knobs.replace(**{names[name]: ast.literal_eval(value)})
    if args.fit:
        knobs = fit(knobs, args.days, seeds[0], args.rounds)
    reports = run_candidate(knobs, args.days, seeds, kinds=args.kinds.split(","), keep=args.reports)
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
