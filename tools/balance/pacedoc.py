#!/usr/bin/env python3
"""The month as the real game plays it.

Reads the reports of `zaotang --simulate 30 --player KIND --report FILE` for the
kinds of player, writes the tables at the end of docs/pace.md (the text above the
marker is kept) and draws the pictures of docs/pace/ (paceplots.py):

    for p in active casual idle noads; do
        build/release/bin/zaotang --simulate 30 --player $p --seed 1 \\
            --time-zone Asia/Shanghai --report build/pace-$p.json
    done
    python3 tools/balance/pacedoc.py build/pace-{active,casual,idle,noads}.json

(`refit.py --reports build` writes the same four reports.) The balance model's
columns stay for the first hours, where it still agrees; past them the simulator
is the reference. A feature whose first minute of play differs from the model's
by more than a fifth is marked with ⚠.
"""

import json
import sys
from pathlib import Path

import model
import pace

DOC = model.ROOT / "docs" / "pace.md"
MARKER = "<!-- everything below is written by: python3 tools/balance/pacedoc.py REPORTS -->"
# The happiness that opens each feature the report names (lines and maps by the tables).
FEATURES = [
    ("帮助", 5), ("快速生产", 6), ("随机事件", 10), ("员工图鉴", 12), ("转盘", 13), ("存钱罐", 16),
    ("名厨制作", 19), ("七日签到", 23), ("员工与招募", 28), ("Boss订单", 37), ("外卖订单", 47),
    ("科技卡", 77), ("地图2", 100), ("地图3", 200), ("地图4", 300),
]


def line_gates(tb):
    return {"烧烤生产线": tb.flow_list(2, "unlock")[0], "小吃生产线": tb.flow_list(3, "unlock")[0]}


def fmt(minutes, day):
    return "%.0f min, day %d" % (minutes, day)


def model_pace(tb, settle_share, chef_rate=0, ad_seconds=0):
    """The model's first time at each happiness, settling order cycles at this share (each
    settlement costing this many seconds of video) and selling the production the orders leave
    over to the master chef at this rate."""
    kept = pace.SETTLE_SHARE, pace.CHEF_RATE, pace.SETTLE_AD_SECONDS
    pace.SETTLE_SHARE, pace.CHEF_RATE, pace.SETTLE_AD_SECONDS = settle_share, chef_rate, ad_seconds
    try:
        log, _ = pace.simulate(tb, until=100)
    finally:
        pace.SETTLE_SHARE, pace.CHEF_RATE, pace.SETTLE_AD_SECONDS = kept
    by_soft = {}
    for e in log:
        if not e.get("stuck"):
            by_soft.setdefault(e["soft"], e)
    return by_soft


def main(paths):
    reports = [json.loads(Path(p).read_text(encoding="utf-8")) for p in paths]
    tb = pace.Tables(model.read_all())
    plain = model_pace(tb, pace.SETTLE_SHARE)
    # The advertisement's settlement pays the cycle twice over instead of a tenth for half a minute
    # of video, and the master chef buys what the orders leave over at twice its order value.
    ads = model_pace(tb, 2.0, 2, 30)
    gates = sorted(FEATURES + list(line_gates(tb).items()), key=lambda f: f[1])

    out = []
    w = out.append
    w("## First unlock of each feature: minutes played, and the day\n")
    w("⚠: the active player's minute differs from the model with advertisements by more than a fifth "
      "(and by more than a minute).\n")
    w("| feature | 愉悦度 | model | model, ads | " + " | ".join(r["player"] for r in reports) + " |")
    w("|---|---|---|---|" + "---|" * len(reports))
    for name, soft in gates:
        e, a = plain.get(soft), ads.get(soft)
        cells = []
        for r in reports:
            u = next((u for u in r["unlocks"] if u["feature"] == name), None)
            if not u:
                cells.append("not in %d days" % r["days"])
                continue
            flag = ""
            if a and r["player"] == "active" and abs(u["playMinute"] - a["minutes"]) > max(0.2 * a["minutes"], 1):
                flag = " ⚠"
            cells.append(fmt(u["playMinute"], u["day"]) + flag)
        w("| %s | %d | %s | %s | %s |" % (name, soft, fmt(e["minutes"], e["day"]) if e else "not reached",
                                          fmt(a["minutes"], a["day"]) if a else "not reached", " | ".join(cells)))

    w("\n## The genre's bar: the first session and the next day\n")
    w("| | " + " | ".join(r["player"] for r in reports) + " |")
    w("|---|" + "---|" * len(reports))
    rows = {k: [] for k in ("first upgrade", "features opened in the first hour of play",
                            "longest wait for the next one in that hour", "first sitting of day 2: offline income",
                            "that is, minutes of day 1's play")}
    for r in reports:
        first = r["happinessReached"][0]["playMinute"] if r["happinessReached"] else None
        rows["first upgrade"].append("%.1f min" % first if first is not None else "none")
        opened = sorted(u["playMinute"] for u in r["unlocks"] if u["playMinute"] <= 60)
        rows["features opened in the first hour of play"].append(str(len(opened)))
        played = max((h["playMinutes"] for h in r["hours"]), default=0)
        edges = [0.0] + opened + [min(60.0, played)]
        rows["longest wait for the next one in that hour"].append(
            "%.0f min" % max(b - a for a, b in zip(edges, edges[1:])))
        day1 = [h for h in r["hours"] if h["hour"] <= 24]
        day2 = [h for h in r["hours"]
                if day1 and 24 < h["hour"] <= 48 and h["playMinutes"] > day1[-1]["playMinutes"]]
        if day1 and day2:
            before = day1[-1]["goldBySource"].get("offline income", 0)
            offline = day2[0]["goldBySource"].get("offline income", 0) - before
            per_minute = sum(day1[-1]["goldBySource"].values()) / max(day1[-1]["playMinutes"], 1)
            rows["first sitting of day 2: offline income"].append(pace.fmt_gold(offline))
            rows["that is, minutes of day 1's play"].append("%.0f" % (offline / max(per_minute, 1)))
        else:
            rows["first sitting of day 2: offline income"].append("-")
            rows["that is, minutes of day 1's play"].append("-")
    for k, cells in rows.items():
        w("| %s | %s |" % (k, " | ".join(cells)))

    w("\n## Happiness by the day\n")
    marks = [1, 2, 3, 5, 7, 10, 14, 21, 30, 45, 60]
    w("| day | " + " | ".join(r["player"] for r in reports) + " |")
    w("|---|" + "---|" * len(reports))
    for d in marks:
        if d > max(r["days"] for r in reports):
            break
        cells = []
        for r in reports:
            row = next((h for h in r["hours"] if h["hour"] == 24 * d), None)
            cells.append(str(row["happiness"]) if row else "-")
        w("| %d | %s |" % (d, " | ".join(cells)))

    w("\n## The end of each day\n")
    w("| player | day | played | 愉悦度 | gold | diamonds | goldSpeed | map | lines | staff |")
    w("|---|---|---|---|---|---|---|---|---|---|")
    for r in reports:
        for h in r["hours"]:
            d = h["hour"] // 24
            if h["hour"] % 24 == 0 and h["hour"] > 0 and (d <= 7 or d % 5 == 0):
                w("| %s | %d | %.0f min | %d | %s | %d | %.0f | %d | %s | %d |" % (
                    r["player"], h["hour"] // 24, h["playMinutes"], h["happiness"], pace.fmt_gold(h["gold"]),
                    h["diamonds"], h["goldSpeed"], h["map"], "/".join(map(str, h["lines"])), h["staff"]))

    w("\n## Where the gold came from: the first hour of play, and the whole run\n")
    w("The first column of each player is its first hour of play (to the end of the clock hour in which "
      "it ends).\n")
    sources = sorted({s for r in reports for s in r["goldBySource"]})

    def first_hour(r):
        played = max((h["playMinutes"] for h in r["hours"]), default=0)
        rows = [h for h in r["hours"] if h["playMinutes"] >= min(60, played)]
        return rows[0].get("goldBySource", {}) if rows else {}

    w("| source | " + " | ".join("%s, hour 1 | %s, all" % (r["player"], r["player"]) for r in reports) + " |")
    w("|---|" + "---|---|" * len(reports))
    for s in sources:
        cells = []
        for r in reports:
            for part in (first_hour(r), r["goldBySource"]):
                total = sum(part.values()) or 1
                g = part.get(s, 0)
                cells.append("%s (%.0f%%)" % (pace.fmt_gold(g), 100.0 * g / total))
        w("| %s | %s |" % (s, " | ".join(cells)))
    w("\n## Where the diamonds came from\n")
    dsources = sorted({s for r in reports for s in r.get("diamondsBySource", {})})
    w("| source | " + " | ".join(r["player"] for r in reports) + " |")
    w("|---|" + "---|" * len(reports))
    for s in dsources:
        w("| %s | %s |" % (s, " | ".join(str(r.get("diamondsBySource", {}).get(s, 0)) for r in reports)))
    w("\n## What the players did\n")
    keys = list(reports[0]["tally"].keys())
    w("| | " + " | ".join(r["player"] for r in reports) + " |")
    w("|---|" + "---|" * len(reports))
    for k in keys:
        w("| %s | %s |" % (k, " | ".join(str(r["tally"].get(k, 0)) for r in reports)))

    import paceplots
    pictures = paceplots.draw_all(reports, DOC.parent / "pace")
    text = "\n".join(out) + "\n"
    head = DOC.read_text(encoding="utf-8").split(MARKER)[0] if DOC.exists() else "# Pace of the first week\n"
    DOC.write_text(head.rstrip("\n") + "\n\n" + MARKER + "\n\n" + text, encoding="utf-8")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])
