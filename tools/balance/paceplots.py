"""The pictures of docs/pace.md, drawn from the simulated players' reports.

    happiness.png   happiness over the days, one line per kind, with the target windows
    gold-by-day.png gold earned each day by source, one panel per kind
    first-hour.png  the first hour's unlocks on a time line, one row per kind
"""

from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib import font_manager  # noqa: E402

import refit  # noqa: E402

COLOURS = {"active": "#d9572b", "casual": "#3a8dc4", "idle": "#6a9a3a", "noads": "#8a5bb0"}


def _chinese_font():
    """A CJK face for the feature names (Noto Sans CJK, a dependency of the game)."""
    for f in font_manager.findSystemFonts():
        if "NotoSansCJK" in f or "NotoSerifCJK" in f:
            font_manager.fontManager.addfont(f)
            return font_manager.FontProperties(fname=f).get_name()
    return None


def _style():
    face = _chinese_font()
    plt.rcParams.update({"font.size": 10, "axes.spines.top": False, "axes.spines.right": False,
                         "axes.grid": True, "grid.alpha": 0.3})
    if face:
        plt.rcParams["font.family"] = [face, "DejaVu Sans"]


def happiness(reports, path):
    fig, ax = plt.subplots(figsize=(9, 5), dpi=100)
    for r in reports:
        kind = r["player"]
        days = [h["hour"] / 24 for h in r["hours"]]
        ax.plot(days, [h["happiness"] for h in r["hours"]], color=COLOURS.get(kind), label=kind, lw=1.8)
    for (kind, soft), (lo, hi) in refit.DAY_TARGETS.items():
        if kind not in {r["player"] for r in reports}:
            continue
        lo = (lo or 1) - 1
        hi = hi if hi is not None else max(r["days"] for r in reports)
        ax.plot([lo, hi], [soft, soft], color=COLOURS.get(kind), lw=6, alpha=0.25, solid_capstyle="butt")
    ax.set_xlabel("day")
    ax.set_ylabel("happiness (愉悦度)")
    ax.set_title("Happiness over the month; bands: the target windows of each kind")
    ax.legend(loc="lower right")
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def gold_by_day(reports, path):
    fig, axes = plt.subplots(len(reports), 1, figsize=(9, 2.6 * len(reports)), dpi=100, sharex=True)
    if len(reports) == 1:
        axes = [axes]
    sources = sorted({s for r in reports for s in r["goldBySource"]})
    cmap = plt.get_cmap("tab20")
    for ax, r in zip(axes, reports):
        ends = [h for h in r["hours"] if h["hour"] % 24 == 0]
        days = list(range(1, len(ends) + 1))
        per_source = {}
        for s in sources:
            totals = [h["goldBySource"].get(s, 0) for h in ends]
            per_source[s] = [max(0, b - a) for a, b in zip([0] + totals, totals)]
        day_total = [sum(per_source[s][d] for s in sources) or 1 for d in range(len(ends))]
        bottom = [0.0] * len(ends)
        for i, s in enumerate(sources):
            share = [100.0 * v / t for v, t in zip(per_source[s], day_total)]
            ax.bar(days, share, bottom=bottom, color=cmap(i % 20), label=s, width=0.85)
            bottom = [b + p for b, p in zip(bottom, share)]
        ax2 = ax.twinx()
        ax2.plot(days, day_total, color="black", lw=1.2)
        ax2.set_yscale("log")
        ax2.set_ylabel("gold a day (line)")
        ax2.grid(False)
        ax.set_ylim(0, 100)
        ax.set_ylabel("%s: share, %%" % r["player"])
    axes[-1].set_xlabel("day")
    handles, labels = axes[0].get_legend_handles_labels()
    fig.suptitle("Gold earned each day: share by source (bars), total (line)", y=0.995)
    fig.legend(handles, labels, loc="upper center", ncol=5, fontsize=8, bbox_to_anchor=(0.5, 0.975))
    fig.tight_layout(rect=(0, 0, 1, 0.92))
    fig.savefig(path)
    plt.close(fig)


def first_hour(reports, path):
    fig, ax = plt.subplots(figsize=(11, 1.6 + 1.5 * len(reports)), dpi=100)
    for row, r in enumerate(reports):
        early = [u for u in r["unlocks"] if u["playMinute"] <= 60]
        ax.scatter([u["playMinute"] for u in early], [row] * len(early), color=COLOURS.get(r["player"]),
                   zorder=3, s=30)
        # Features that open at the same minute share one label; near labels climb in steps.
        groups = []
        for u in sorted(early, key=lambda u: u["playMinute"]):
            if groups and u["playMinute"] - groups[-1][0] < 0.5:
                groups[-1][1].append(u["feature"])
            else:
                groups.append((u["playMinute"], [u["feature"]]))
        for i, (minute, names) in enumerate(groups):
            level = i % 4
            ax.annotate("、".join(names), (minute, row), xytext=(0, 9 + 12 * level), textcoords="offset points",
                        ha="left", va="bottom", fontsize=7,
                        arrowprops=dict(arrowstyle="-", color="#999999", lw=0.5, shrinkA=0, shrinkB=3))
    ax.set_yticks(range(len(reports)), [r["player"] for r in reports])
    ax.set_ylim(-0.4, len(reports) - 0.1)
    ax.set_xlim(-2, 62)
    ax.set_xlabel("minutes played")
    ax.set_title("What opens in the first hour of play")
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def draw_all(reports, folder):
    _style()
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    happiness(reports, folder / "happiness.png")
    gold_by_day(reports, folder / "gold-by-day.png")
    first_hour(reports, folder / "first-hour.png")
    return [folder / n for n in ("happiness.png", "gold-by-day.png", "first-hour.png")]
