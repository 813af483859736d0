#!/usr/bin/env python3
"""Pace of play read from data/tables/*.csv.

Simulates a player who keeps the production lines busy on the normal orders
of the current order group, buys the cheapest bathhouse upgrade the
happiness gates allow (line upgrades first when they cost no more than a few
decoration levels), and plays in sessions with offline income in between.
Prints markdown: the intended pace next to the simulated one, dish values,
order rewards, decoration prices and the cross-table checks.

    python3 tools/balance/pace.py            # report on stdout
    python3 tools/balance/pace.py --check    # exit 1 if a check fails
    python3 tools/balance/pace.py --check --quiet   # checks only (the ctest)
    python3 tools/balance/pace.py --doc      # refresh the report in docs/balance.md

Only the game's own formulas are used (see model.py). Staff, tech cards,
advertisement doublings, daily tasks and events are left out, so the
simulated times are an upper bound for a player who uses them. The master
chef's sales and the settlement's video (CHEF_RATE, SETTLE_AD_SECONDS) are off
here, as the tables were authored; tools/balance/pacedoc.py turns them on for
the advertisement-watching player of docs/pace.md.
"""

import statistics
import sys

import model

START_GOLD = 5000
# Share of the ideal production rate a real player keeps up (taps, walking
# between screens, batches waiting to be collected).
EFFICIENCY = 0.7
SETTLE_SHARE = 0.1          # plain settlement of a full order cycle
# Master-chef sales of the production the orders leave over, at the dishes'
# order value times this rate (0: left out, as the tables were authored; 1:
# plain sale; 2: the advertisement's doubled sale). Open from CHEF_SOFT.
CHEF_RATE = 0
CHEF_SOFT = 19
# Seconds of play each order cycle costs beyond its production: the video of
# an advertisement-doubled settlement (0 for a plain one).
SETTLE_AD_SECONDS = 0
OFFLINE_RATE = 0.1          # offline gold per second of goldSpeed
OFFLINE_CAP = 10800
OFFLINE_MULT = 2            # the ad-doubled claim after a long break
# Minutes of active play per session; three sessions a day, a long break
# (paid as offline income) after each.
SESSIONS = {1: [40, 40, 40]}
LATER_SESSIONS = [20, 20, 20]

# Intended pace: happiness -> (what opens, latest active minutes, latest day).
INTENT = [
    (1, "教程第一章：第一次升级、生产、交付", 3, 1),
    (4, "烧烤生产线解锁", 6, 1),
    (5, "帮助", 8, 1),
    (9, "果汁生产线升级（教程）", 12, 1),
    (10, "随机事件", 14, 1),
    (12, "员工图鉴", 18, 1),
    (13, "转盘", 20, 1),
    (16, "存钱罐", 26, 1),
    (19, "名厨制作", 32, 1),
    (23, "七日签到", 42, 1),
    (28, "员工与招募", 60, 1),
    (37, "Boss订单", 90, 1),
    (47, "外卖订单", 120, 1),
    (77, "科技卡", 300, 4),
    (100, "第二张地图：竹林温泉", 450, 7),
]
# Beyond the first week: reported, not tuned.
LATER = [(150, "竹林温泉过半"), (200, "第三张地图：雪山汤院"), (300, "第四张地图：海滨水会"),
         (400, "全部装饰满级")]


class Tables:
    def __init__(self, raw):
        self.raw = raw
        self.food = {r["fid"]: r for r in raw["Food"]}
        self.flow = {r["id"]: r for r in raw["Flow"]}
        self.bath = {}
        for r in raw["Bath"]:
            self.bath.setdefault(r["map"], []).append(r)
        self.orders = {r["id"]: r for r in raw["Order"]}
        self.ranges = raw["OrderRange"]
        self.boss = {r["cf_id"]: r for r in raw.get("BossOrder", [])}
        self.outfood = {r["cf_id"]: r for r in raw.get("OutfoodOrder", [])}

    def group(self, soft):
        row = model.first_row(self.ranges, "cheerful_range", soft)
        return row["cf_id"] if row else 0

    def flow_list(self, line, key, conv=int):
        return model.numbers(self.flow[line][key], conv)


def slot_tiers(group_row, gid):
    t = [group_row["task_1"], group_row["task_2"], group_row["task_3"]]
    if gid == 1:
        return [t[0]] * 6
    if gid == 2:
        return [t[0]] * 3 + [t[1]] * 3
    return [t[0], t[0], t[1], t[1], t[2], t[2]]


def unit_time(tb, fid):
    return tb.food[fid]["time"] * tb.flow[tb.food[fid]["flow"]]["time_init"]


def order_cycle(tb, soft):
    """Expected gold of one six-slot cycle and production seconds per line."""
    gid = tb.group(soft)
    row = tb.orders[gid]
    gold = 0.0
    secs = {1: 0.0, 2: 0.0, 3: 0.0}
    dishes = set()
    for text in slot_tiers(row, gid):
        alts = model.alternatives(text)
        for alt in alts:
            for fid, n in alt:
                f = tb.food[fid]
                gold += n * model.unit_value(f, unit_time(tb, fid), soft) / len(alts)
                secs[f["flow"]] += n * unit_time(tb, fid) / len(alts)
                dishes.add(fid)
    return gold * (1 + SETTLE_SHARE), secs, dishes


def boss_order(tb, soft):
    gid = tb.group(soft)
    row = tb.boss.get(gid) or tb.boss[4]
    lists = [model.pairs(row["task_%d" % i]) for i in range(1, 5)]
    gold = 0.0
    secs = {1: 0.0, 2: 0.0, 3: 0.0}
    for a, b in ((0, 1), (1, 2), (0, 2)):
        for li in (a, b):
            for fid, n in lists[li]:
                f = tb.food[fid]
                gold += n * model.unit_value(f, unit_time(tb, fid), soft) / len(lists[li]) / 3
                secs[f["flow"]] += n * unit_time(tb, fid) / len(lists[li]) / 3
    for fid, n in lists[3]:
        f = tb.food[fid]
        gold += n * f["benefit"] / len(lists[3])
        secs[f["flow"]] += n * unit_time(tb, fid) / len(lists[3])
    return 2 * gold, secs


def takeaway_order(tb, soft):
    gid = max(4, tb.group(soft)) if tb.group(soft) >= 5 else 4
    row = tb.outfood[gid]
    gold = 0.0
    for i in range(1, 5):
        ps = model.pairs(row["task_%d" % i])
        for fid, n in ps:
            f = tb.food[fid]
            gold += 2 * n * model.unit_value(f, unit_time(tb, fid), soft) / len(ps)
    return int(gold * 1.3)


class Player:
    def __init__(self, tb):
        self.tb = tb
        self.soft = 0
        self.gold = float(START_GOLD)
        self.gold_speed = 0.0
        self.levels = {m: [0] * len(rows) for m, rows in tb.bath.items()}
        self.max_map = 1
        self.lines = {1: 1, 2: 0, 3: 0}
        self.missing = []   # (soft, dish) ordered before the player can make it

    def seats(self, line):
        lv = self.lines[line]
        return self.tb.flow_list(line, "seatNum")[lv - 1] if lv else 0

    def income(self):
        """(active gold per second, passive gold per second)."""
        tb = self.tb
        gold, secs, dishes = order_cycle(tb, self.soft)
        for fid in dishes:
            f = tb.food[fid]
            if self.lines[f["flow"]] < f["unlock"]:
                self.missing.append((self.soft, fid))
        cycle = max(secs[l] / max(1, self.seats(l)) for l in secs if secs[l] > 0)
        active = gold / (cycle + SETTLE_AD_SECONDS)
        used = dict(secs)
        if self.soft >= 37:
            bgold, bsecs = boss_order(tb, self.soft)
            spare = [(self.seats(l) * cycle - secs[l]) / bsecs[l]
                     for l in bsecs if bsecs[l] > 0 and self.seats(l) > 0]
            if spare and all(bsecs[l] == 0 or self.seats(l) > 0 for l in bsecs):
                boss = max(0.0, min(spare))
                active += boss * bgold / cycle
                for l in used:
                    used[l] += boss * bsecs[l]
        if CHEF_RATE and self.soft >= CHEF_SOFT:
            # The seats the orders leave free make the line's newest dish for the chef.
            for l in used:
                free = self.seats(l) * cycle - used[l]
                newest = [f for f in tb.food.values() if f["flow"] == l and f["unlock"] <= self.lines[l]]
                if free <= 0 or not newest:
                    continue
                f = max(newest, key=lambda f: f["unlock"])
                t = unit_time(tb, f["fid"])
                active += CHEF_RATE * free / t * model.unit_value(f, t, self.soft) / cycle
        if self.soft >= 47:
            active += takeaway_order(tb, self.soft) / 2400.0
        return active * EFFICIENCY, self.gold_speed

    def options(self):
        tb = self.tb
        deco = []
        for m in range(1, self.max_map + 1):
            for k, row in enumerate(tb.bath[m]):
                lv = self.levels[m][k]
                if lv < 10 and row["unlock%d" % (lv + 1)] <= self.soft:
                    deco.append((model.upgrade_cost(row, lv), m, k))
        lines = []
        for line in (1, 2, 3):
            lv = self.lines[line]
            gates = tb.flow_list(line, "unlock")
            if lv and lv < 10 and gates[lv] <= self.soft:
                lines.append((tb.flow_list(line, "consume")[lv], line, gates[lv]))
        return sorted(deco), sorted(lines)

    def unlock_free(self):
        for line in (2, 3):
            if self.lines[line] == 0 and self.soft >= self.tb.flow_list(line, "unlock")[0]:
                self.lines[line] = 1
        while self.max_map < 4 and self.max_map + 1 in self.tb.bath and \
                self.soft >= self.tb.bath[self.max_map + 1][0]["unlock1"]:
            self.max_map += 1


def simulate(tb, until=100):
    p = Player(tb)
    log = []   # dicts per happiness reached
    day, session, left = 1, 0, SESSIONS[1][0] * 60.0
    active_t = 0.0
    last_price = 0
    while p.soft < until:
        p.unlock_free()
        deco, lines = p.options()
        if not deco and not lines:
            log.append(dict(soft=p.soft, stuck=True))
            break
        # A line upgrade goes first when it is cheap next to a decoration, or
        # when orders are about to ask for its new dish (they wait a few points).
        urgent = [l for l in lines if p.soft - l[2] >= 3]
        if urgent or (lines and (not deco or lines[0][0] <= 3 * deco[0][0])):
            lines = urgent or lines
            cost, target = lines[0][0], ("line", lines[0][1])
        else:
            cost, target = deco[0][0], ("deco", deco[0][1], deco[0][2])
        while p.gold < cost:
            active, passive = p.income()
            rate = active + passive
            need = (cost - p.gold) / rate
            if need <= left:
                p.gold = cost
                left -= need
                active_t += need
                break
            p.gold += rate * left
            active_t += left
            # break: offline income, then the next session
            p.gold += min(OFFLINE_CAP, 3 * 3600) * OFFLINE_RATE * p.gold_speed * OFFLINE_MULT
            plan = SESSIONS.get(day, LATER_SESSIONS)
            session += 1
            if session >= len(plan):
                day, session = day + 1, 0
                plan = SESSIONS.get(day, LATER_SESSIONS)
            left = plan[session] * 60.0
        p.gold -= cost
        if target[0] == "line":
            p.lines[target[1]] += 1
            continue
        _, m, k = target
        row = tb.bath[m][k]
        lv = p.levels[m][k] + 1
        p.levels[m][k] = lv
        p.soft += row["cheerful_up"]
        p.unlock_free()
        p.gold_speed += model.benefit_gold(row, lv) - (model.benefit_gold(row, lv - 1) if lv > 1 else 0)
        last_price = cost
        active, passive = p.income()
        log.append(dict(soft=p.soft, minutes=active_t / 60, day=day, price=last_price,
                        active=active, passive=passive, lines=dict(p.lines)))
    return log, p


def income_curve(raw_partial):
    """Gold per second (active + passive) of the simulated player by happiness."""
    tb = Tables(raw_partial)
    log, _ = simulate(tb, until=400)
    points = [(e["soft"], e["active"] + e["passive"]) for e in log if not e.get("stuck")]

    def at(soft):
        best = points[0][1] if points else 1.0
        for s, v in points:
            if s <= max(soft, 1):
                best = v
        return best
    return at


# ---------------------------------------------------------------- checks ---

def checks(raw):
    tb = Tables(raw)
    out = []
    # order groups exist for every happiness and every dish can be ordered
    for soft in range(0, 401):
        g = tb.group(soft)
        if g not in tb.orders:
            out.append("happiness %d selects order group %d, which has no Order row" % (soft, g))
            break
        if soft >= 47 and (g if g >= 5 else 4) not in tb.outfood:
            out.append("happiness %d: no takeaway group %d" % (soft, g))
    if 4 not in tb.boss or 4 not in tb.outfood:
        out.append("group 4 missing from boss or takeaway orders")
    for row in raw["BossOrder"] + raw["OutfoodOrder"]:
        for i in range(1, 5):
            if not row["task_%d" % i]:
                out.append("%s row %d: empty task_%d" % ("orders", row["id"], i))
    for row in raw["OutfoodOrder"]:
        lists = [model.pairs(row["task_%d" % i]) for i in range(1, 5)]
        if not [p for p in lists[3] if all(p not in l for l in lists[:3])] and len(lists[3]) < 4:
            out.append("takeaway group %d: task_4 can run empty" % row["cf_id"])
    # bathhouse
    for m, rows in tb.bath.items():
        for k, row in enumerate(rows, start=1):
            if row["id"] != k:
                out.append("map %d: row %d has id %d" % (m, k, row["id"]))
            gates = [row["unlock%d" % j] for j in range(1, 11)]
            if gates != sorted(gates):
                out.append("map %d deco %d: happiness gates go down" % (m, k))
            if row["cheerful_up"] != 1:
                # the start-up repair rebuilds happiness as the sum of levels
                out.append("map %d deco %d: cheerful_up must be 1" % (m, k))
            for lv in range(10):
                c = model.upgrade_cost(row, lv)
                if not 0 < c < 2 ** 31:
                    out.append("map %d deco %d level %d: price %d outside 32 bits" % (m, k, lv, c))
        # walking up one level at a time, some decoration must always be open
        levels, soft = [0] * len(rows), 100 * (m - 1)
        for _ in range(10 * len(rows)):
            open_ = [k for k, r in enumerate(rows) if levels[k] < 10 and r["unlock%d" % (levels[k] + 1)] <= soft]
            if not open_:
                out.append("map %d: nothing to upgrade at happiness %d" % (m, soft))
                break
            levels[open_[0]] += 1
            soft += 1
    for m, first in ((2, 100), (3, 200), (4, 300)):
        if tb.bath[m][0]["unlock1"] != first:
            out.append("map %d opens at %d" % (m, tb.bath[m][0]["unlock1"]))
    # master-chef recipes: id k in row k, one dish per line, each reachable
    adv = raw["AdvFood"]
    sets = {r["package"] for r in raw["AdvFoodSet"]}
    for k, row in enumerate(adv, start=1):
        if row["fid"] != k:
            out.append("AdvFood row %d has fid %d" % (k, row["fid"]))
        if row["package"] not in sets:
            out.append("AdvFood %d: unknown group %d" % (k, row["package"]))
        ms = model.numbers(row["foods"])
        for fid in ms:
            if fid not in tb.food:
                out.append("AdvFood %d: unknown dish %d" % (k, fid))
        if row["package"] == 6:
            continue
        lines = [tb.food[f]["flow"] for f in ms if f in tb.food]
        if len(set(lines)) != len(lines) or len(ms) < 2:
            out.append("AdvFood %d: ingredients must be 2-3 dishes of different lines" % k)
        for later in adv[k:]:
            if later["package"] != 6 and set(model.numbers(later["foods"])) <= set(ms):
                out.append("AdvFood %d is shadowed by later recipe %d" % (k, later["fid"]))
    # shop turn and drops
    if raw["ShopTurn"][-1]["chance"] < 99:
        out.append("ShopTurn: last chance below 99")
    for i, row in enumerate(raw["ShopTurn"], start=1):
        if row["id"] != i or int(row["reward"].split(",")[0]) not in (1, 2, 8, 10):
            out.append("ShopTurn row %d" % i)
    if sum(1 for r in raw["Shop"] if r["site"] == 1) < 6:
        out.append("fewer than six tool-shelf goods")
    for i, row in enumerate(raw["Drop"], start=1):
        if row["id"] != i:
            out.append("Drop row %d has id %d" % (i, row["id"]))
    # staff
    staff = {r["id"]: r for r in raw["Staff"]}
    for sid in (1005, 114, 7, 108, 111, 1006, 1007, 6, 1012, 1013):
        if sid not in staff:
            out.append("staff %d missing" % sid)
    for rank in ("N", "R", "SR", "SSR", "UR"):
        if not any(r["rank"] == rank and r["staff_source"] == 1 for r in raw["Staff"]):
            out.append("no drawable %s staff" % rank)
    for r in raw["Staff"]:
        if len(model.numbers(r["value"], float)) < 2:
            out.append("staff %d: value needs two numbers" % r["id"])
    # production time stays positive with the strongest two speed staff per line
    speed = sorted(model.numbers(r["value"], float)[0] * r["level"] +
                   model.numbers(r["value"], float)[1] * len(model.numbers(r["star_goldConsume"]))
                   for r in raw["Staff"] if r["type"] == 3)
    cards = sum(r["value"] for r in raw["GameCards"] if r["reward"] == 3)
    if 1 + sum(speed[:2]) - cards <= 0:
        out.append("production time can reach zero")
    # main chain
    ids = [r["id"] for r in raw["GameTask"] if r["id"] >= 100]
    if not ids or ids[0] != 1001 or ids != list(range(1001, 1001 + len(ids))):
        out.append("main tasks must run 1001, 1002, ...")
    return out


# ---------------------------------------------------------------- report ---

def fmt_gold(x):
    x = float(x)
    for unit, div in (("B", 1e9), ("M", 1e6), ("K", 1e3)):
        if abs(x) >= div:
            return "%.1f%s" % (x / div, unit)
    return "%d" % x


def per_upgrade(e):
    """Active minutes the last upgrade's price takes at the income after it."""
    return e["price"] / (e["active"] + e["passive"]) / 60


def report(raw):
    tb = Tables(raw)
    log, player = simulate(tb, until=100)
    lines = []
    w = lines.append
    w("## Pace of the first week (simulated)\n")
    w("| 愉悦度 | opens | intended (active min / day) | simulated active min | day | "
      "last upgrade price | order gold/s | bathhouse gold/s | minutes per upgrade |")
    w("|---|---|---|---|---|---|---|---|---|")
    by_soft = {e["soft"]: e for e in log if not e.get("stuck")}
    for soft, what, minutes, day in INTENT:
        e = by_soft.get(soft)
        if not e:
            w("| %d | %s | %d / %d | not reached | | | | | |" % (soft, what, minutes, day))
            continue
        ok = "" if e["minutes"] <= minutes * 1.25 and e["day"] <= day else " ⚠"
        w("| %d | %s | %d / %d | %.0f%s | %d | %s | %s | %s | %.1f |" % (
            soft, what, minutes, day, e["minutes"], ok, e["day"], fmt_gold(e["price"]),
            fmt_gold(e["active"]), fmt_gold(e["passive"]), per_upgrade(e)))
    later, _ = simulate(tb, until=400)
    by_soft_later = {e["soft"]: e for e in later if not e.get("stuck")}
    for soft, what in LATER:
        e = by_soft_later.get(soft)
        if e:
            w("| %d | %s | – | %.0f | %d | %s | %s | %s | %.1f |" % (
                soft, what, e["minutes"], e["day"], fmt_gold(e["price"]),
                fmt_gold(e["active"]), fmt_gold(e["passive"]), per_upgrade(e)))
        else:
            w("| %d | %s | – | not reached | | | | | |" % (soft, what))
    stuck = [e for e in log + later if e.get("stuck")]
    if stuck:
        w("\n**Stuck at happiness %d: nothing to buy.**" % stuck[0]["soft"])
    if player.missing:
        seen = sorted(set(player.missing))[:10]
        w("\nOrders asked for dishes the simulated player could not make yet: " +
          ", ".join("%s at 愉悦度 %d" % (tb.food[f]["name"], s) for s, f in seen))

    w("\n## Dishes: gold per production second\n")
    w("Unit value u = benefit / time × (1 + 愉悦度/10), truncated; per second = u / time.\n")
    w("| dish | line | level | time s | benefit | u/s at 0 | u/s at 28 | u/s at 77 |")
    w("|---|---|---|---|---|---|---|---|")
    for f in raw["Food"]:
        t = unit_time(tb, f["fid"])
        vals = [model.unit_value(f, t, s) / t for s in (0, 28, 77)]
        w("| %s | %d | %d | %g | %d | %.1f | %.1f | %.1f |" % (
            f["name"], f["flow"], f["unlock"], t, f["benefit"], *vals))

    w("\n## Order rewards by group (at the band's lowest happiness)\n")
    w("| group | 愉悦度 | normal order (avg) | cycle of six + 10% | boss order | takeaway |")
    w("|---|---|---|---|---|---|")
    lo = 0
    for r in raw["OrderRange"]:
        s = min(lo, 400)
        gold, _, _ = order_cycle(tb, s)
        bgold, _ = boss_order(tb, s)
        tgold = takeaway_order(tb, max(s, 47)) if r["cheerful_range"] >= 47 else 0
        w("| %d | %d–%d | %s | %s | %s | %s |" % (
            r["cf_id"], lo, min(r["cheerful_range"], 400), fmt_gold(gold / 1.1 / 6),
            fmt_gold(gold), fmt_gold(bgold), fmt_gold(tgold) if tgold else "–"))
        lo = r["cheerful_range"] + 1
        if lo > 400:
            break

    w("\n## Bathhouse decorations\n")
    w("| map | decoration | gates (Lv1 … Lv10) | Lv0→1 price | Lv9→10 price | gold/s at Lv10 |")
    w("|---|---|---|---|---|---|")
    for m in sorted(tb.bath):
        for row in tb.bath[m]:
            gates = ",".join(str(row["unlock%d" % j]) for j in range(1, 11))
            w("| %d | %s | %s | %s | %s | %s |" % (
                m, row["name"], gates, fmt_gold(model.upgrade_cost(row, 0)),
                fmt_gold(model.upgrade_cost(row, 9)), fmt_gold(model.benefit_gold(row, 10))))

    w("\n## Supply gold multiplier (CheerfulRange)\n")
    w("| up to 愉悦度 | times | supply gift (×4) | piggy bank (×5) |")
    w("|---|---|---|---|")
    for r in raw["CheerfulRange"]:
        w("| %d | %d | %s | %s |" % (r["condition"], r["times"], fmt_gold(4 * r["times"]),
                                      fmt_gold(5 * r["times"])))

    problems = checks(raw)
    w("\n## Checks\n")
    if problems:
        for p in problems:
            w("- FAIL: " + p)
    else:
        w("- all table checks pass (order groups cover 0–400, group 4 boss/takeaway rows, "
          "non-empty pair lists, takeaway fourth course never empties, decoration ids and "
          "gates, 32-bit prices, maps open at 100/200/300, recipes reachable, roulette "
          "chances, drop order, named staff present, production time stays positive, "
          "main chain ids)")
    return "\n".join(lines) + "\n", problems


DOC = model.ROOT / "docs" / "balance.md"
DOC_MARKER = "<!-- everything below is written by: python3 tools/balance/pace.py --doc -->"


def write_doc(text):
    """Keeps the hand-written intent above the marker and replaces the report below it."""
    head = DOC.read_text(encoding="utf-8").split(DOC_MARKER)[0] if DOC.exists() else ""
    DOC.write_text(head.rstrip("\n") + "\n\n" + DOC_MARKER + "\n\n" + text, encoding="utf-8")


def main():
    raw = model.read_all()
    text, problems = report(raw)
    if "--doc" in sys.argv:
        write_doc(text)
    elif "--quiet" not in sys.argv:
        sys.stdout.write(text)
    for p in problems:
        print("balance check failed: " + p, file=sys.stderr)
    if "--check" in sys.argv and problems:
        sys.exit(1)


if __name__ == "__main__":
    main()
