#!/usr/bin/env python3
"""Writes data/tables/*.csv, the shipped game tables.

The texts and the hand-picked values live here; the columns that follow a
curve (decoration prices and happiness gates, dish values, order sizes, task
rewards, gold multipliers) are laid out from the few knobs at the top, so a
re-tune is one edit and one run:

    python3 tools/balance/author.py && python3 tools/balance/pace.py

pace.py then reads the CSVs back and prints the pace of the first week.
"""

import math
import sys

import model

# ---------------------------------------------------------------- knobs ----

# Price of a bathhouse upgrade that becomes available at happiness s, as
# log-linear knots. Map 1 (s < 100) is the first week; maps 2-4 stay under
# the 32-bit price ceiling.
PRICE_KNOTS = [
    (0, 200),
    (9, 14800),
    (19, 70600),
    (28, 109000),
    (37, 167000),
    (47, 328000),
    (77, 1810000),
    (100, 2870000),
    (150, 7800000),
    (200, 15200000),
    (300, 111000000),
    (399, 793000000),
]
# The month's stretch: the price curve above is multiplied by this factor,
# log-linear between knots (happiness, factor). The curve itself was fitted
# to a first week in the balance model; the real game pays far more than the
# model (the shop's bags, events, activities, the master chef, offline
# income), so from the takeaway orders on its content would last a week.
# tools/balance/refit.py fits these knots with the simulator in the loop.
PRICE_STRETCH = [
    (0, 1.00),
    (37, 1.00),
    (47, 8.00),
    (55, 12.00),
    (65, 12.00),
    (80, 2.00),
    (100, 0.80),
    (150, 2.50),
    (200, 3.50),
    (300, 0.80),
    (399, 2.50),
]
# How much more the levels below the stretch weigh in each decoration's price
# fit than those above it (1: all alike, the stretch reaches back into the
# early levels; large: the early prices stay as they are and the stretch is lost).
EARLY_WEIGHT = 4.0
# Income of each map's decorations, as a share of DECO_OUTPUT: where the
# stretched price would break the 32-bit ceiling (maps 3 and 4), the pace is
# slowed by what a level earns instead.
OUTPUT_SCALE = {1: 1.00, 2: 0.60, 3: 0.35, 4: 0.27}
# The gold the real game pays beside the bathhouse's own income, which the balance model
# leaves out. Most of it is doubled by a video (the master chef's sale, the events, the
# settlements) or bought with the diamonds the videos bring (the shop's bags), so its share
# sets both how far the player who stays away falls behind and the lead of the video watcher.
# SHELF_GOLD: a factor on the seconds of bathhouse income in the shop shelf's, the points
# exchange's and the lucky draw's gold bags.
SHELF_GOLD = 0.20
# Supply gold (random events, the mouse chase, the roulette's gold prizes): a factor on one
# minute of income at each happiness band, log-linear knots (happiness, factor).
SUPPLY_STRETCH = [
    (0, 1.00),
    (47, 1.00),
    (57, 0.15),
]
# Dish value (orders, boss and takeaway orders, the master chef): a factor over the happiness
# at which the line level that makes the dish opens, log-linear knots (happiness, factor).
DISH_STRETCH = [
    (0, 1.00),
    (30, 1.00),
    (44, 0.60),
    (58, 0.30),
    (100, 0.20),
]
# Boss orders pay twice the master chef's price for a dish and need no video: a factor on
# their size (dishes per course) moves the dishes from the one to the other. The orders of
# the first hour (up to FIRST_HOUR_TOP) keep their size.
BOSS_SIZE = 3.00
FIRST_HOUR_TOP = 50
# Prices never grow slower than this per happiness point between knots.
MIN_GROWTH = 1.02
# Weight of the smoothness of the fitted price curve against the pace targets.
SMOOTHING = 30.0

DISH_TIMES = {
    1: [3, 6, 10, 15, 20, 30, 40, 60, 90, 120],
    2: [5, 8, 12, 18, 25, 35, 50, 70, 100, 150],
    3: [4, 7, 11, 16, 22, 32, 45, 65, 95, 140],
}
# Gold per production second of a line's first dish at happiness 0, and the
# growth per unlock level (so longer dishes pay more per second).
DISH_RATE = {1: 10.0, 2: 12.0, 3: 14.0}
DISH_GROWTH = 1.10

LINE_UNLOCK = {
    1: [0, 9, 14, 20, 26, 34, 45, 58, 72, 88],
    2: [4, 12, 18, 24, 32, 42, 54, 66, 80, 95],
    3: [15, 20, 27, 35, 44, 55, 66, 78, 90, 98],
}
LINE_SEATS = {
    1: [2, 2, 3, 3, 3, 4, 4, 5, 5, 5],
    2: [2, 2, 2, 3, 3, 4, 4, 4, 5, 5],
    3: [2, 2, 3, 3, 3, 4, 4, 5, 5, 5],
}
LINE_BATCH = {
    1: [3, 3, 4, 4, 5, 5, 6, 6, 7, 8],
    2: [3, 3, 3, 4, 4, 5, 5, 6, 6, 7],
    3: [3, 3, 4, 4, 5, 5, 6, 6, 7, 8],
}
# Orders ask for a line's new dish this many happiness points after the
# line level that makes it opens (time to save up for the upgrade).
ORDER_LAG = 5
# A line upgrade costs this many times the bathhouse price at its gate.
LINE_PRICE_FACTOR = 0.8

# Upper happiness bound of each order group (cf_id = position + 1); the same
# bands carry the supply gold multiplier.
ORDER_BANDS = [4, 8, 13, 18, 23, 28, 33, 38, 44, 50, 57, 64, 72, 80, 88, 96,
               120, 150, 180, 210, 250, 290, 330, 370, 9999]

# Map-1 happiness gates of each decoration: the first level opens at
# DECO_FIRST[k], each further level DECO_STEP[k] later. Early decorations
# fill up quickly; later ones carry the second half of the map.
DECO_FIRST = [0, 0, 1, 3, 6, 10, 15, 21, 28, 36]
DECO_STEP = [2, 3, 4, 5, 6, 6, 7, 7, 7, 7]
DECO_OUTPUT = {
    1: [2, 3, 4, 6, 8, 10, 13, 16, 20, 25],
    2: [20, 22, 25, 28, 32, 36, 40, 45, 50, 60],
    3: [60, 66, 75, 84, 96, 108, 120, 135, 150, 180],
    4: [150, 165, 190, 210, 240, 270, 300, 340, 380, 450],
}


def log_linear(knots, s):
    if s <= knots[0][0]:
        return knots[0][1]
    for (s0, p0), (s1, p1) in zip(knots, knots[1:]):
        if s <= s1:
            t = (s - s0) / (s1 - s0)
            return math.exp(math.log(p0) + t * (math.log(p1) - math.log(p0)))
    return knots[-1][1]


def price_at(s):
    return log_linear(PRICE_KNOTS, s) * log_linear(PRICE_STRETCH, s)


# Price of the upgrades a player actually buys around each happiness, taken
# from the pace model once the tables are laid out; sizes task rewards and
# tech-card prices. Falls back to the price curve.
PAID = {}


def paid_price(s):
    if not PAID:
        return price_at(s)
    return PAID[max(0, min(int(s), max(PAID)))]


def learn_paid_prices(log):
    """Smoothed (median of a window), never falling, for every happiness."""
    prices = {e["soft"]: e["price"] for e in log if not e.get("stuck")}
    top = max(prices)
    level = 0
    for s in range(0, top + 1):
        window = sorted(prices[t] for t in range(s - 3, s + 4) if t in prices)
        level = max(level, window[len(window) // 2])
        PAID[s] = level


def nice(x):
    """Round to two significant digits (three above 1000) for readable prices."""
    if x < 10:
        return max(1, int(round(x)))
    digits = 2 if x < 1000 else 3
    scale = 10 ** (int(math.log10(x)) - digits + 1)
    return int(round(x / scale) * scale)


def pack_pairs(ps):
    return ";".join("%d,%d" % p for p in ps)


# ---------------------------------------------------------------- dishes ---

FOOD_NAMES = {
    1: ["暴打渣兔", "山楂果汁", "冰镇酸梅汤", "芒果西米露", "杨枝甘露",
        "双皮奶", "红豆冰沙", "桂花酒酿圆子", "草莓奶油蛋糕", "榴莲千层"],
    2: ["烤鸡翅", "烤羊肉串", "烤玉米", "烤鱿鱼", "蜜汁叉烧",
        "蒜蓉烤生蚝", "烤猪蹄", "脆皮烤鸭", "炭烤牛排", "烤全羊"],
    3: ["爆米花", "炸薯条", "章鱼小丸子", "煎饼果子", "鸡蛋仔",
        "长沙臭豆腐", "生煎包", "蟹黄小笼包", "香酥鸡排", "麻辣小龙虾"],
}
LINE_BASE_ID = {1: 1, 2: 101, 3: 201}


def food_id(line, k):
    return LINE_BASE_ID[line] + k - 1


def dish_benefit(line, k):
    t = DISH_TIMES[line][k - 1]
    stretch = log_linear(DISH_STRETCH, LINE_UNLOCK[line][k - 1])
    value = nice(DISH_RATE[line] * DISH_GROWTH ** (k - 1) * t * t * stretch)
    # A dish of a higher line level is always worth more than the one before it.
    return value if k == 1 else max(value, nice(dish_benefit(line, k - 1) * 1.2))


def build_food():
    rows = []
    for line in (1, 2, 3):
        for k in range(1, 11):
            fid = food_id(line, k)
            rows.append(dict(fid=fid, name=FOOD_NAMES[line][k - 1],
                             time=float(DISH_TIMES[line][k - 1]), flow=line, unlock=k,
                             sw_res="food_%d" % fid, benefit=dish_benefit(line, k)))
    return rows


def line_price(line, level):
    """Gold for level -> level + 1."""
    return nice(LINE_PRICE_FACTOR * price_at(LINE_UNLOCK[line][level]))


def build_flow():
    names = {1: "果汁生产线", 2: "烧烤生产线", 3: "小吃生产线"}
    places = {1: "1,2", 2: "3,4", 3: "5,6"}
    rows = []
    for line in (1, 2, 3):
        consume = [0] + [line_price(line, lv) for lv in range(1, 10)]
        # A higher level never costs less than the one before it (the stretch has a peak).
        for lv in range(2, 10):
            consume[lv] = max(consume[lv], consume[lv - 1])
        if line == 1:
            # The tutorial makes this upgrade at happiness 9 with only the
            # upgrade button usable, so it must be affordable from almost nothing.
            consume[1] = 600
        rows.append(dict(id=line, name=names[line], time_init=1, time_inter=1.0,
                         consume=",".join(map(str, consume)),
                         unlock=",".join(map(str, LINE_UNLOCK[line])),
                         creatNum=",".join(map(str, LINE_BATCH[line])),
                         seatNum=",".join(map(str, LINE_SEATS[line])),
                         placeId=places[line]))
    return rows


def line_level_at(line, soft, lag):
    """Line level a player surely has at this happiness (0 = not unlocked)."""
    gates = LINE_UNLOCK[line]
    if line != 1 and soft < gates[0] + (0 if line == 2 else lag):
        return 0
    level = 1
    while level < 10 and gates[level] + lag <= soft:
        level += 1
    return level


def dishes_at(soft, lag=None):
    lag = ORDER_LAG if lag is None else lag
    out = []
    for line in (1, 2, 3):
        for k in range(1, line_level_at(line, soft, lag) + 1):
            out.append((line, k))
    return out


# ---------------------------------------------------------------- bathhouse

MAP_NAMES = {1: "老街汤屋", 2: "竹林温泉", 3: "雪山汤院", 4: "海滨水会"}
DECO_NAMES = {
    1: [("大浴池", "热气腾腾的大池子，泡一泡解乏又舒心。"),
        ("淋浴间", "干净明亮的淋浴隔间，热水随开随有。"),
        ("搓澡床", "老师傅的手艺，搓完浑身轻快。"),
        ("休息躺椅", "泡完澡躺一会儿，喝口茶聊聊天。"),
        ("桑拿房", "松木桑拿房，蒸一蒸排排汗。"),
        ("按摩椅", "投币就能享受的全身按摩。"),
        ("茶水角", "免费续杯的大麦茶和菊花茶。"),
        ("红灯笼", "一串串红灯笼，把老街照得暖洋洋。"),
        ("足浴盆", "木桶泡脚，加点艾草更舒服。"),
        ("假山瀑布", "假山流水叮咚响，澡堂的门面担当。")],
    2: [("竹林露天池", "竹影摇曳的露天池，边泡边听风声。"),
        ("药浴木桶", "草药熬的药浴，暖身又养生。"),
        ("石板汗蒸房", "热石板上躺一躺，寒气全跑光。"),
        ("竹编凉亭", "竹子搭的凉亭，歇脚纳凉好去处。"),
        ("温泉鱼疗池", "小鱼轻啄脚底，痒痒的很有趣。"),
        ("古法按摩榻", "推拿师傅的独门手法。"),
        ("茶艺台", "现泡的功夫茶，一杯一杯慢慢品。"),
        ("石灯笼", "青苔石灯笼，夜里透出柔和的光。"),
        ("锦鲤池", "红白锦鲤游来游去，寓意好运连连。"),
        ("竹水车", "吱呀转动的竹水车，引来山泉活水。")],
    3: [("雪景露天池", "一边泡温泉一边看雪，冷热交替超过瘾。"),
        ("冰火桑拿", "冰屋和火炉只隔一扇门。"),
        ("暖炉休息区", "围着暖炉烤红薯，冬天最惬意。"),
        ("牛奶浴池", "奶白色的池水，泡完皮肤滑溜溜。"),
        ("岩盘浴", "温热的岩盘，慢慢暖透全身。"),
        ("全身按摩椅", "升级版按摩椅，从头按到脚。"),
        ("姜茶铺", "热乎乎的红糖姜茶，驱寒暖胃。"),
        ("冰雕灯笼", "冰雕里点着灯，晶莹剔透。"),
        ("暖足炕", "东北大炕烧得热乎，躺上去不想起。"),
        ("雪人乐园", "客人们堆的雪人，一个比一个可爱。")],
    4: [("海景无边池", "池水连着大海，仿佛泡在天边。"),
        ("珍珠泡泡浴", "咕嘟咕嘟的泡泡，像在珍珠里打滚。"),
        ("海盐汗蒸房", "海盐砖砌的汗蒸房，清新又解乏。"),
        ("沙滩躺椅", "躺在细沙上晒太阳吹海风。"),
        ("贝壳SPA台", "贝壳造型的护理台，专业又浪漫。"),
        ("深海按摩池", "水流按摩，像被海浪轻轻拍打。"),
        ("椰子饮品角", "现开的椰子水，清甜解渴。"),
        ("海边灯塔", "夜里为归航的渔船照亮方向。"),
        ("星空泡池", "抬头就是满天星斗。"),
        ("观海露台", "澡堂最高处，看日出日落的好地方。")],
}


def deco_gates(k):
    gates = [DECO_FIRST[k - 1] + j * DECO_STEP[k - 1] for j in range(10)]
    if k == 1:
        gates[1] = 1  # the tutorial asks for a second level right after the first
    return gates


def build_bath():
    rows = []
    for m in (1, 2, 3, 4):
        for k in range(1, 11):
            gates = [g + 100 * (m - 1) for g in deco_gates(k)]
            # geometric prices fitted (in log space) to the curve at each gate
            logs = [math.log(price_at(g)) for g in gates]
            # Levels the stretch leaves alone weigh more, so a row reaching into the
            # stretched part keeps its early prices (the first hour) close to the curve.
            weights = [EARLY_WEIGHT if log_linear(PRICE_STRETCH, g) <= 1.0001 else 1.0 for g in gates]
            total = sum(weights)
            mean_j = sum(w * j for j, w in enumerate(weights)) / total
            mean_l = sum(w * l for l, w in zip(logs, weights)) / total
            slope = (sum(w * (j - mean_j) * (l - mean_l) for j, (l, w) in enumerate(zip(logs, weights)))
                     / sum(w * (j - mean_j) ** 2 for j, w in enumerate(weights)))
            factor = round(math.exp(slope), 3)
            first = math.exp(mean_l - slope * mean_j)
            consumelv = max(1, int(round(first / factor ** (10 * m - 10))))
            name, des = DECO_NAMES[m][k - 1]
            row = dict(id=k, sp_res="bath_%d_%d" % (m, k), name=name)
            for j in range(10):
                row["unlock%d" % (j + 1)] = gates[j]
            row.update(cheerful_up=1, consumelv=consumelv, factor=factor,
                       output=float(round(DECO_OUTPUT[m][k - 1] * OUTPUT_SCALE[m], 1)), map=m, des=des)
            rows.append(row)
    return rows


# ---------------------------------------------------------------- orders ---

def order_seconds(soft):
    """Production seconds one order line should take at this happiness."""
    return 10 + 2.5 * min(soft, 150) + 0.5 * max(0, soft - 150)


def count_for(line, k, seconds, cap, soft=None, batches=3):
    """Dishes of one kind for an order line: about `seconds` of production,
    and never more than three batches of the line at the level it surely has."""
    t = DISH_TIMES[line][k - 1]
    if soft is not None:
        level = max(1, line_level_at(line, soft, ORDER_LAG))
        cap = min(cap, batches * LINE_BATCH[line][level - 1])
    return max(1, min(cap, int(round(seconds / t))))


def build_orders():
    orders, ranges, cheer, boss, outfood = [], [], [], [], []
    lo = 0
    for gid, hi in enumerate(ORDER_BANDS, start=1):
        avail = dishes_at(lo)
        newest = sorted(avail, key=lambda d: (LINE_UNLOCK[d[0]][d[1] - 1] if d[1] > 1 else
                                              LINE_UNLOCK[d[0]][0]), reverse=True)
        sec = order_seconds(lo)
        cap = 40
        if gid == 1:
            tiers = ["1,2;1,3", None, None]
        else:
            old = [d for d in avail if d not in newest[:2]] or avail
            t1 = ["%d,%d" % (food_id(*d), count_for(*d, sec, cap, lo)) for d in old[-6:]]
            t2 = []
            for i, d in enumerate(avail[-6:]):
                t2.append("%d,%d" % (food_id(*d), count_for(*d, sec * 1.2, cap, lo)))
                e = avail[(i * 3 + 1) % len(avail)]
                if e != d and gid > 2:
                    t2[-1] += "-%d,%d" % (food_id(*e), count_for(*e, sec * 0.6, cap, lo))
            t3 = []
            fresh = newest[:4]
            for i, d in enumerate(fresh):
                e = avail[(i * 5 + 2) % len(avail)]
                alt = "%d,%d" % (food_id(*d), count_for(*d, sec * 1.3, cap, lo))
                if e != d:
                    alt += "-%d,%d" % (food_id(*e), count_for(*e, sec * 0.8, cap, lo))
                t3.append(alt)
            tiers = [";".join(t1), ";".join(t2), ";".join(t3)]
            if gid == 2:
                tiers[2] = None
        orders.append(dict(id=gid, task_1=tiers[0], task_2=tiers[1], task_3=tiers[2]))
        ranges.append(dict(cf_id=gid, cheerful_range=hi))

        # Boss orders: one list per line where possible, an extra course of
        # quick dishes paid at face value.
        per_line = {}
        for d in avail:
            per_line.setdefault(d[0], []).append(d)
        lines = sorted(per_line)
        lists = []
        size = BOSS_SIZE if lo > FIRST_HOUR_TOP else 1.0
        for i in range(3):
            ds = per_line[lines[i % len(lines)]][-4:]
            lists.append(pack_pairs([(food_id(*d), count_for(*d, sec * 2.0 * size, 60 * size, lo, 4 * size))
                                     for d in ds]))
        quick = sorted(avail, key=lambda d: DISH_TIMES[d[0]][d[1] - 1])[:3]
        extra = [(food_id(*d), max(2, count_for(*d, sec * 0.6, 30, lo, 2))) for d in quick]
        boss.append(dict(id=gid, task_1=lists[0], task_2=lists[1], task_3=lists[2],
                         task_4=pack_pairs(extra), addreward=0.0, addreward_chance=0.0,
                         task_chance=100, cf_id=gid))

        # Takeaway: four courses; the fourth uses counts the first three never
        # use (odd multiples), so no draw can empty it.
        tl = []
        for i in range(3):
            ds = per_line[lines[i % len(lines)]][-4:]
            tl.append(pack_pairs([(food_id(*d), 2 * count_for(*d, sec * 0.75, 30, lo, 2)) for d in ds]))
        last = avail[-5:]
        t4 = [(food_id(*d), 2 * count_for(*d, sec * 0.75, 30, lo, 2) + 1) for d in last]
        while len(t4) < 4:
            t4.append((t4[-1][0], t4[-1][1] + 2))
        outfood.append(dict(id=gid, task_1=tl[0], task_2=tl[1], task_3=tl[2],
                            task_4=pack_pairs(t4), cf_id=gid))
        lo = hi + 1
    return orders, ranges, boss, outfood


def build_cheerful(income_per_second):
    """Supply gold multiplier: one minute of income at the band's start."""
    rows = []
    lo, times = 0, 0
    for i, hi in enumerate(ORDER_BANDS, start=1):
        times = max(times, nice(60 * income_per_second(min(lo, 400)) * log_linear(SUPPLY_STRETCH, lo)))
        rows.append(dict(id=i, condition=hi, rewardType=2, times=times))
        lo = hi + 1
    return rows


# ---------------------------------------------------------------- staff ----

# id, name, rank, benefit kind, source, a line about them
STAFF = [
    (1, "阿福", "N", 3, 1, "老帮工手脚麻利"),
    (2, "小翠", "N", 1, 1, "嘴甜会招呼客人"),
    (3, "王大锤", "N", 5, 1, "力气大，一次端一大盘"),
    (4, "李婶", "N", 2, 1, "家常手艺有口碑"),
    (5, "豆豆", "N", 4, 1, "会砍价的小机灵鬼"),
    (8, "石头", "N", 3, 1, "闷头干活从不偷懒"),
    (9, "春妮", "N", 1, 1, "笑脸迎客，回头客多"),
    (10, "胖虎", "N", 5, 1, "饭量大，做得也多"),
    (6, "小满", "R", 2, 1, "摆盘好看，卖价自然高"),
    (11, "阿香", "R", 3, 1, "切菜快如闪电"),
    (12, "铁柱", "R", 5, 1, "大锅大灶一把抓"),
    (13, "小月", "R", 1, 1, "会讲故事，客人舍不得走"),
    (14, "大壮", "R", 4, 1, "认识不少建材老板"),
    (101, "周掌勺", "R", 2, 1, "老字号的掌勺师傅"),
    (102, "吴阿姨", "R", 1, 1, "热心肠的老街坊"),
    (103, "郑小厨", "R", 3, 1, "年轻人干活利索"),
    (104, "孙师傅", "R", 5, 1, "蒸笼摞得比人还高"),
    (1005, "林小鹿", "SR", 3, 1, "元气满满的新人，做事又快又稳"),
    (105, "钱多多", "SR", 2, 1, "天生一副生意经"),
    (106, "赵铁勺", "SR", 5, 1, "一勺能盛半锅"),
    (107, "何温泉", "SR", 1, 1, "懂水懂温泉的老行家"),
    (108, "白糖糖", "SR", 3, 1, "甜品手艺一流，出餐飞快"),
    (109, "陈算盘", "SR", 4, 1, "账算得比谁都精"),
    (110, "马烤串", "SR", 2, 1, "烤串一绝，香飘三条街"),
    (111, "苏甜甜", "SR", 1, 1, "甜美的前台，客人排着队来"),
    (112, "韩大厨", "SR", 5, 1, "大厨出手，份量十足"),
    (113, "许搓澡", "SR", 4, 1, "搓澡师傅人脉广"),
    (114, "唐小糖", "SR", 2, 3, "招牌糖水的独门配方"),
    (115, "叶清茶", "SR", 1, 2, "温柔的茶艺师，一杯茶留住客"),
    (1001, "沈经理", "SSR", 1, 1, "经验丰富的澡堂经理"),
    (1002, "花姐", "SSR", 2, 1, "老板娘的气场，菜价她说了算"),
    (1003, "老顾", "SSR", 3, 1, "三十年的老厨师，闭着眼都能做"),
    (1004, "程师傅", "SSR", 5, 1, "面点大师，一笼顶三笼"),
    (1006, "秦小厨", "SSR", 3, 1, "快刀手，出菜如流水"),
    (1007, "慕容汤", "SSR", 4, 1, "世家出身的园林设计师"),
    (1011, "宋掌柜", "SSR", 4, 2, "精打细算的老掌柜"),
    (1012, "欧阳大厨", "SSR", 2, 4, "名厨大赛的冠军"),
    (7, "兔老板", "UR", 1, 3, "澡堂的老东家，街坊都认他"),
    (1008, "龙师傅", "UR", 3, 1, "传说中的厨神弟子"),
    (1009, "凤姐", "UR", 2, 1, "美食评论家，一句话让菜价翻番"),
    (1010, "金掌柜", "UR", 4, 1, "财大气粗的包工头"),
    (1013, "食神", "UR", 5, 4, "食神降临，锅碗瓢盆都听他的"),
]

RANKS = {
    # star_up, stars, per level (by type), per star (by type), level price,
    # books per star, diamonds per star
    "N": dict(star_up=10, stars=1, lv={1: 0.004, 2: 0.004, 3: -0.002, 4: 0.002, 5: 0.1},
              st={1: 0.0, 2: 0.0, 3: 0.0, 4: 0.0, 5: 0.0}, price=800,
              books=[10], dia=[10]),
    "R": dict(star_up=10, stars=2, lv={1: 0.005, 2: 0.005, 3: -0.002, 4: 0.002, 5: 0.1},
              st={1: 0.02, 2: 0.02, 3: -0.01, 4: 0.01, 5: 0.5}, price=1500,
              books=[20, 40], dia=[20, 40]),
    "SR": dict(star_up=10, stars=3, lv={1: 0.006, 2: 0.006, 3: -0.0025, 4: 0.0025, 5: 0.1},
               st={1: 0.03, 2: 0.03, 3: -0.015, 4: 0.01, 5: 0.5}, price=2500,
               books=[20, 40, 80], dia=[30, 60, 100]),
    "SSR": dict(star_up=10, stars=4, lv={1: 0.007, 2: 0.007, 3: -0.003, 4: 0.002, 5: 0.12},
                st={1: 0.04, 2: 0.04, 3: -0.02, 4: 0.015, 5: 0.6}, price=5000,
                books=[30, 60, 120, 200], dia=[50, 100, 150, 200]),
    "UR": dict(star_up=10, stars=5, lv={1: 0.008, 2: 0.008, 3: -0.003, 4: 0.002, 5: 0.15},
               st={1: 0.05, 2: 0.05, 3: -0.024, 4: 0.016, 5: 1.0}, price=10000,
               books=[40, 80, 160, 240, 320], dia=[80, 150, 200, 300, 400]),
}

SKILL_TEXT = {
    1: "派驻澡堂可提升金币收益",
    2: "派驻生产线可提升订单售价",
    3: "派驻生产线可缩短生产时间",
    4: "派驻澡堂可降低装饰升级价格",
    5: "派驻生产线可增加每批产量",
}


def build_staff():
    rows = []
    for sid, name, rank, kind, source, about in STAFF:
        r = RANKS[rank]
        rows.append(dict(
            id=sid, name=name, rank=rank, skill_desc=about + "，" + SKILL_TEXT[kind],
            level=r["star_up"] * r["stars"] if rank != "N" else 10,
            star_up=r["star_up"], type=kind,
            value="%s,%s" % (fmt(r["lv"][kind]), fmt(r["st"][kind])),
            levelup_exp=r["price"],
            starup_exp=",".join(map(str, r["books"])),
            star_goldConsume=",".join(map(str, r["dia"])),
            res="staff_%d" % sid, staff_source=source))
    return rows


def fmt(x):
    return ("%.4f" % x).rstrip("0").rstrip(".")


def build_workplaces():
    rows = []
    line_names = {1: ("果汁吧台", "果汁后厨"), 2: ("烧烤炉台", "烧烤备菜间"), 3: ("小吃档口", "小吃后厨")}
    pid = 1
    for line in (1, 2, 3):
        for i, n in enumerate(line_names[line]):
            rows.append(dict(id=pid, type=1, pos=line, limit=1, name=n, workId=line,
                             desc="派驻员工可提升%s的生产" % ("果汁生产线", "烧烤生产线", "小吃生产线")[line - 1]))
            pid += 1
    for m in (1, 2, 3, 4):
        for n in ("前台", "管事房"):
            rows.append(dict(id=pid, type=2, pos=m, limit=1, name=MAP_NAMES[m] + n, workId=m,
                             desc="派驻员工可提升%s的经营" % MAP_NAMES[m]))
            pid += 1
    return rows


# ---------------------------------------------------------------- cards ----

def build_cards():
    # name, reward kind, value, condition (soft or (n, rank level, level)), price soft
    spec = [
        ("热水循环系统", 1, 0.05, 77, 77), ("招牌菜单", 2, 0.05, (3, 2, 10), 78),
        ("快炉灶", 3, 0.03, 80, 80), ("团购优惠", 4, 0.03, (2, 3, 10), 82),
        ("大号蒸笼", 5, 1.0, 85, 85), ("温泉引水渠", 1, 0.05, (4, 2, 15), 87),
        ("秘制酱料", 2, 0.05, 90, 90), ("智能排班", 3, 0.03, (3, 3, 15), 93),
        ("建材直供", 4, 0.03, 96, 96), ("中央厨房", 5, 1.0, (2, 4, 20), 99),
        ("会员储值卡", 1, 0.1, 110, 110), ("网红打卡墙", 2, 0.1, (4, 3, 25), 125),
        ("流水线改造", 3, 0.04, 140, 140), ("老字号招牌", 4, 0.04, (3, 4, 30), 160),
        ("百年老汤", 2, 0.15, (1, 5, 40), 190),
    ]
    kind_text = {1: "澡堂金币收益提升%d%%", 2: "订单售价提升%d%%", 3: "生产时间缩短%d%%",
                 4: "装饰升级价格降低%d%%", 5: "每批多生产%d份"}
    rank_text = {1: "N", 2: "R", 3: "SR", 4: "SSR", 5: "UR"}
    rows = []
    last_price = 0
    for i, (name, kind, value, cond, psoft) in enumerate(spec, start=1):
        tips = kind_text[kind] % (int(value) if kind == 5 else int(round(value * 100)))
        # a card's price is a 32-bit number of the table
        last_price = min(max(nice(3 * paid_price(psoft)), nice(last_price * 1.12)), 2000000000)
        row = dict(card_id=i, name=name, tips=tips, unlock_exp=last_price,
                   reward=kind, value=value, res="card_%d" % i)
        if isinstance(cond, int):
            row.update(unlocsoft=cond, decide=1, unlock="愉悦度达到%d" % cond, condition="0,0,0")
        else:
            n, r, lv = cond
            row.update(unlocsoft=0, decide=2, unlock="拥有%d名%d级以上的%s员工" % (n, lv, rank_text[r]),
                       condition="%d,%d,%d" % cond)
        rows.append(row)
    return rows


# ---------------------------------------------------------------- tasks ----

DAILY = [
    ("每日登录", 1, 1, 5), ("升级澡堂装饰3次", 2, 3, 10), ("完成5个订单", 3, 5, 10),
    ("生产50份食品", 14, 50, 10), ("观看2次广告", 12, 2, 10), ("完成1次随机事件", 23, 1, 10),
    ("招募1次员工", 27, 1, 10), ("员工升级3次", 26, 3, 10), ("完成2次名厨制作", 29, 2, 15),
    ("完成1个外卖订单", 21, 1, 15), ("完成12个订单", 3, 12, 15), ("生产200份食品", 14, 200, 15),
]

# (text or None for type 4, type, aimId, aimNum, happiness the step is met
# around, reward kind 1 = diamonds else gold; gold amount is derived)
MAIN = [
    ("完成1个订单", 3, 0, 1, 1, 2),
    ("将大浴池升到2级", 5, 1, 2, 1, 2),
    (None, 4, 1, 6, 2, 2),
    ("愉悦度达到4", 18, 0, 4, 4, 2),
    ("解锁烧烤生产线", 13, 2, 1, 4, 2),
    (None, 4, 101, 6, 5, 2),
    ("完成6个订单", 3, 0, 6, 6, 1),
    ("将搓澡床升到1级", 5, 3, 1, 6, 2),
    ("愉悦度达到9", 18, 0, 9, 9, 2),
    ("将果汁生产线升到2级", 13, 1, 2, 9, 2),
    (None, 4, 2, 10, 10, 2),
    ("完成1次随机事件", 23, 0, 1, 10, 1),
    ("升级澡堂装饰5次", 2, 0, 5, 12, 2),
    ("将烧烤生产线升到2级", 13, 2, 2, 13, 2),
    ("观看1次广告", 12, 0, 1, 13, 1),
    ("愉悦度达到15", 18, 0, 15, 15, 2),
    ("解锁小吃生产线", 13, 3, 1, 15, 2),
    (None, 4, 201, 10, 16, 2),
    ("将果汁生产线升到3级", 13, 1, 3, 17, 2),
    ("愉悦度达到19", 20, 0, 19, 19, 2),
    ("完成1次名厨制作", 29, 0, 1, 19, 1),
    ("完成12个订单", 3, 0, 12, 20, 2),
    ("将桑拿房升到3级", 5, 5, 3, 21, 2),
    ("将小吃生产线升到2级", 13, 3, 2, 22, 2),
    ("愉悦度达到23", 24, 0, 23, 23, 2),
    (None, 4, 102, 20, 24, 2),
    ("将烧烤生产线升到3级", 13, 2, 3, 25, 2),
    ("愉悦度达到28", 18, 0, 28, 28, 2),
    ("招募1次员工", 27, 0, 1, 28, 1),
    ("员工升级3次", 26, 0, 3, 28, 2),
    ("拥有2名5级以上的员工", 25, 5, 2, 29, 2),
    ("将果汁生产线升到4级", 13, 1, 4, 30, 2),
    ("使用1次快速生产", 28, 0, 1, 30, 1),
    ("将茶水角升到3级", 5, 7, 3, 31, 2),
    ("完成3次名厨制作", 29, 0, 3, 32, 2),
    (None, 4, 3, 20, 33, 2),
    ("将小吃生产线升到3级", 13, 3, 3, 34, 2),
    ("招募5次员工", 27, 0, 5, 35, 1),
    ("愉悦度达到37", 18, 0, 37, 37, 2),
    ("完成1个Boss订单", 19, 0, 1, 37, 1),
    ("收取1次澡堂钻石", 30, 0, 1, 38, 1),
    ("将果汁生产线升到5级", 13, 1, 5, 40, 2),
    ("完成5个Boss订单", 19, 0, 5, 41, 2),
    ("拥有3名10级以上的员工", 25, 10, 3, 42, 2),
    ("将烧烤生产线升到4级", 13, 2, 4, 43, 2),
    ("将红灯笼升到4级", 5, 8, 4, 44, 2),
    ("愉悦度达到47", 18, 0, 47, 47, 2),
    ("完成1个外卖订单", 21, 0, 1, 47, 1),
    (None, 4, 104, 30, 48, 2),
    ("将小吃生产线升到5级", 13, 3, 5, 50, 2),
    ("完成3次随机事件", 23, 0, 3, 52, 1),
    ("员工升级20次", 26, 0, 20, 54, 2),
    ("将烧烤生产线升到5级", 13, 2, 5, 56, 2),
    ("将足浴盆升到5级", 5, 9, 5, 58, 2),
    ("愉悦度达到60", 18, 0, 60, 60, 2),
    ("完成3个外卖订单", 21, 0, 3, 62, 1),
    ("将果汁生产线升到6级", 13, 1, 6, 64, 2),
    ("完成10次名厨制作", 29, 0, 10, 66, 2),
    ("拥有4名15级以上的员工", 25, 15, 4, 68, 2),
    ("将烧烤生产线升到6级", 13, 2, 6, 70, 2),
    ("将小吃生产线升到6级", 13, 3, 6, 72, 2),
    ("将假山瀑布升到5级", 5, 10, 5, 74, 2),
    ("愉悦度达到77", 18, 0, 77, 77, 2),
    ("激活1张科技卡", 22, 0, 1, 77, 1),
    ("完成20个Boss订单", 19, 0, 20, 80, 2),
    ("将果汁生产线升到8级", 13, 1, 8, 82, 2),
    ("激活3张科技卡", 22, 0, 3, 85, 1),
    ("将烧烤生产线升到8级", 13, 2, 8, 87, 2),
    (None, 4, 9, 30, 89, 2),
    ("将小吃生产线升到8级", 13, 3, 8, 91, 2),
    ("将大浴池升到10级", 5, 1, 10, 93, 2),
    ("激活5张科技卡", 22, 0, 5, 96, 1),
    ("愉悦度达到100", 18, 0, 100, 100, 2),
    ("将竹林露天池升到1级", 15, 1, 1, 100, 1),
    ("将果汁生产线升到10级", 13, 1, 10, 105, 2),
    ("将药浴木桶升到3级", 15, 2, 3, 110, 2),
    ("愉悦度达到150", 18, 0, 150, 150, 2),
    ("将雪景露天池升到1级", 16, 1, 1, 200, 1),
    ("将海景无边池升到1级", 17, 1, 1, 300, 1),
    ("完成12个订单", 3, 0, 12, 300, 2),
]


def build_tasks():
    rows = []
    for i, (text, kind, aim, reward) in enumerate(DAILY, start=1):
        rows.append(dict(id=i, tips=text, type=kind, value="0,%d" % aim, reward="1,%d" % reward))
    for i, (text, kind, aim_id, aim_num, soft, rkind) in enumerate(MAIN):
        if kind == 4:
            name = next(f for line in (1, 2, 3) for k, f in enumerate(FOOD_NAMES[line], 1)
                        if food_id(line, k) == aim_id)
            text = "生产%d个%s" % (aim_num, name)
        if rkind == 1:
            amount = 10 if soft < 30 else 20 if soft < 80 else 50
        else:
            amount = nice(0.8 * paid_price(soft)) if i else 300
            if i == len(MAIN) - 1:
                amount = nice(0.2 * paid_price(soft))  # the last task repeats for ever
        rows.append(dict(id=1001 + i, tips=text, type=kind, value="%d,%d" % (aim_id, aim_num),
                         reward="%d,%d" % (rkind, amount)))
    return rows


# ---------------------------------------------------------------- events ---

EVENTS = [
    # production screen
    ("美食博主探店", "一位美食博主想来探店直播，招待好了能大赚一笔！", 1, "招待美食博主", 2, 3,
     "婉言谢绝", "热情招待", "event_1"),
    ("供货商送福利", "老供货商路过，说要送老板一点心意。", 1, "收下福利", 1, 10,
     "下次再说", "收下心意", "event_2"),
    ("旅行团订餐", "一整车旅行团饿着肚子到了门口，要不要接下这单？", 1, "接待旅行团", 2, 5,
     "忙不过来", "马上开工", "event_3"),
    # bathhouse
    ("澡客遗失钱包", "有位澡客把钱包落在更衣柜里了，物归原主会有答谢哦。", 1, "归还钱包", 2, 4,
     "交给前台", "亲自送还", "event_4"),
    ("温泉水质检查", "检查员来抽检水质，表现好能拿到卫生奖励。", 1, "通过检查", 1, 8,
     "改天再查", "配合检查", "event_5"),
    ("贵宾来访", "隔壁街的老板带朋友来泡澡，好好招待一下吧。", 1, "招待贵宾", 2, 6,
     "怠慢了", "热情接待", "event_6"),
    ("老鼠捣乱", "一只老鼠在澡堂里乱窜，快把它赶走！", 2, "抓住老鼠", 2, 5,
     "放它一马", "开始抓捕", "event_7"),
    ("搓澡大赛", "街坊们要在澡堂办一场搓澡大赛，赞助一下能收获不少人气。", 1, "赞助比赛", 2, 5,
     "不感兴趣", "赞助比赛", "event_8"),
]


def build_events():
    rows = []
    for i, (name, desc, kind, task, ctype, cnum, give, ad, res) in enumerate(EVENTS, start=1):
        rows.append(dict(id=i, name=name, description=desc, type=kind, taskDesc=task,
                         changeType=ctype, changeNum=cnum, giveUpDesc=give, adDesc=ad,
                         icImgRes=res, aim="0,1"))
    return rows


# ---------------------------------------------------------------- master chef

ADV_SETS = [
    (1, "家常小聚", "2,600", 1, "集齐奖励：10分钟澡堂收益"),
    (2, "街头风味", "2,900", 2, "集齐奖励：15分钟澡堂收益"),
    (3, "甜蜜时光", "1,50", 3, "集齐奖励：50钻石"),
    (4, "豪华宴席", "2,1800", 4, "集齐奖励：30分钟澡堂收益"),
    (5, "节庆大餐", "1,100", 5, "集齐奖励：100钻石"),
    (6, "黑暗料理", "4,1", 0, "集齐奖励：外援帮手一名"),
    (7, "名厨传说", "7,1012", 0, "集齐奖励：欧阳大厨和食神"),
]

ADV_FOODS = [
    # name, ingredients, group, handbook reward
    ("兔兔烤翅拼盘", "1,101", 1, "1,10"),
    ("山楂羊肉串", "2,102", 1, "2,120"),
    ("渣兔爆米花桶", "1,201", 1, "1,10"),
    ("三味小聚餐", "2,101,201", 1, "2,180"),
    ("酸梅烤鱿鱼", "3,104", 2, "2,180"),
    ("玉米煎饼卷", "103,204", 2, "1,15"),
    ("西米章鱼烧", "4,203", 2, "2,240"),
    ("夜市大满贯", "3,103,202", 2, "1,20"),
    ("杨枝鸡蛋仔", "5,205", 3, "2,300"),
    ("双皮奶叉烧包", "6,105,207", 3, "1,20"),
    ("红豆冰沙配生煎", "7,207", 3, "2,360"),
    ("酒酿甜点拼盘", "8,105,206", 3, "1,25"),
    ("蒜香生蚝宴", "106,208", 4, "2,480"),
    ("蛋糕烤猪蹄", "9,107", 4, "1,30"),
    ("烤鸭小笼双拼", "108,208", 4, "2,600"),
    ("千层牛排盛宴", "10,109,209", 4, "1,40"),
    ("团圆饭", "8,108,209", 5, "2,720"),
    ("年夜饭", "9,110,208", 5, "1,50"),
    ("中秋赏月宴", "7,109,210", 5, "2,900"),
    ("满堂红大宴", "10,110,209", 5, "1,60"),
    ("芥末冰淇淋", "4,7", 6, "1,5"),
    ("榴莲臭豆腐", "202,206", 6, "1,5"),
    ("辣条奶茶", "102,106", 6, "1,5"),
    ("名厨传说·满汉全席", "10,110,210", 7, "7,1012;7,1013"),
]


def build_adv():
    foods = []
    for i, (name, ing, group, reward) in enumerate(ADV_FOODS, start=1):
        foods.append(dict(fid=i, name=name, foods=ing, sw_res="maxfood_%d" % i,
                          package=group, reward=reward))
    sets = [dict(package=p, package_name=n, reward=r, movie=mv, desc=d)
            for p, n, r, mv, d in ADV_SETS]
    return foods, sets


# ---------------------------------------------------------------- shop etc --

DROPS = [
    (1, "钻石", "drop_diamond"), (2, "金币", "drop_gold"), (3, "愉悦度", "drop_soft"),
    (4, "外援帮手", "drop_helper"), (5, "快速生产券", "drop_quick"), (6, "澡堂加速券", "drop_speed"),
    (7, "员工", "drop_staff"), (8, "经验书", "drop_book"), (9, "食品", "drop_dish"),
    (10, "积分", "drop_points"),
]

SHOP = [
    (1, "2,600", "1,20", 1, "一小袋金币", "立即获得10分钟的澡堂收益"),
    (2, "2,3600", "1,100", 1, "一大袋金币", "立即获得1小时的澡堂收益"),
    (3, "8,10", "1,30", 1, "经验书×10", "员工升星必备的经验书"),
    (4, "8,50", "1,120", 1, "经验书×50", "一大摞经验书，升星不用愁"),
    (5, "4,1", "1,50", 1, "外援帮手", "后厨来了一位热心帮手，看着就干劲十足"),
    (6, "9,8", "1,15", 1, "桂花酒酿圆子", "一份现做的桂花酒酿圆子，订单急用正合适"),
    (7, "9,108", "1,20", 1, "脆皮烤鸭", "一只刚出炉的脆皮烤鸭，订单急用正合适"),
    (8, "9,208", "1,20", 1, "蟹黄小笼包", "一笼热腾腾的蟹黄小笼包，订单急用正合适"),
    (9, "1,30", "10,120", 2, "钻石×30", "用积分兑换30钻石"),
    (10, "8,20", "10,80", 2, "经验书×20", "用积分兑换20本经验书"),
    (11, "2,1800", "10,60", 2, "金币袋", "用积分兑换30分钟的澡堂收益"),
    (12, "7,115", "10,300", 2, "员工·叶清茶", "温柔的茶艺师，派驻澡堂提升收益"),
    (13, "7,1011", "10,900", 2, "员工·宋掌柜", "精打细算的老掌柜，派驻澡堂降低升级价格"),
]

SHOP_TURN = [
    (1, "1,5", 19, "钻石×5"), (2, "2,300", 39, "5分钟收益"), (3, "8,5", 54, "经验书×5"),
    (4, "10,10", 74, "积分×10"), (5, "1,20", 80, "钻石×20"), (6, "2,1200", 90, "20分钟收益"),
    (7, "8,20", 95, "经验书×20"), (8, "10,50", 100, "积分×50"),
]

ONLINE = [
    (1, 1, 1, 5), (2, 3, 2, 120), (3, 5, 8, 5), (4, 10, 1, 10), (5, 15, 2, 300),
    (6, 20, 8, 10), (7, 30, 1, 20), (8, 45, 2, 600), (9, 60, 8, 20), (10, 90, 1, 50),
]

PASS = [
    (1, 1, 1, 20), (2, 3, 8, 10), (3, 5, 2, 600), (4, 8, 7, 110), (5, 12, 8, 30),
    (6, 16, 1, 50), (7, 20, 9, 9), (8, 25, 8, 40), (9, 30, 4, 1), (10, 40, 7, 1004),
]

SEVEN = ["1,10", "7,114", "2,180", "1,30", "2,300", "2,600", "7,7"]


def income_text(seconds):
    """Seconds of bathhouse income as the shop's texts name them."""
    if seconds % 3600 == 0:
        return "%d小时" % (seconds // 3600)
    if seconds % 60 == 0:
        return "%d分钟" % (seconds // 60)
    return "%d秒" % seconds


def shelf_gold(reward, *texts):
    """A gold bag (kind 2, seconds of income) scaled by SHELF_GOLD, its texts naming the new time."""
    kind, amount = map(int, reward.split(","))
    if kind != 2:
        return (reward,) + texts
    scaled = max(60, int(round(amount * SHELF_GOLD / 60.0)) * 60)
    old, new = income_text(amount), income_text(scaled)
    return ("2,%d" % scaled,) + tuple(t.replace(old, new) for t in texts)


def build_misc():
    drop = [dict(id=i, name=n, res=r) for i, n, r in DROPS]
    shop = []
    for i, rw, p, s, d, t in SHOP:
        rw, t = shelf_gold(rw, t)
        shop.append(dict(id=i, reward=rw, price=p, site=s, desc=d, desc_text=t))
    turn = []
    for i, rw, c, t in SHOP_TURN:
        rw, t = shelf_gold(rw, t)
        turn.append(dict(id=i, reward=rw, chance=c, tips=t))
    online = [dict(id=i, times=t, reward_type=k, reward_num=n) for i, t, k, n in ONLINE]
    adv = [dict(id=i, adv_num=a, benefitType=k, benefitNum=n) for i, a, k, n in PASS]
    seven = [dict(day_id=i, reward=r) for i, r in enumerate(SEVEN, start=1)]
    return drop, shop, turn, online, adv, seven


# ---------------------------------------------------------------- checks ---

def check_gates(bath_rows):
    """Every happiness below a map's end must leave an upgrade to buy."""
    problems = []
    for m in (1, 2, 3, 4):
        gates = sorted(r["unlock%d" % j] for r in bath_rows if r["map"] == m for j in range(1, 11))
        base = 100 * (m - 1)
        for i, g in enumerate(gates):
            if g > base + i:
                problems.append("map %d: upgrade %d needs happiness %d" % (m, i + 1, g))
    return problems


# Active minutes of play by which the simulated player should reach these
# happiness values (the price knots at or below 100 are fitted to them).
PACE_TARGET = {4: 4, 9: 10, 19: 25, 28: 50, 37: 80, 47: 98, 77: 280, 100: 440,
               150: 700, 200: 1000, 300: 1700, 399: 2600}
# The dearest upgrade stays below the 32-bit price ceiling.
PRICE_CEILING = 1.9e9


def build_all():
    food = build_food()
    flow = build_flow()
    bath = build_bath()
    orders, ranges, boss, outfood = build_orders()
    drop, shop, turn, online, adv, seven = build_misc()
    foods, sets = build_adv()
    return dict(Order=orders, Drop=drop, Bath=bath, Food=food, Flow=flow, GameTask=build_tasks(),
                SevenDay=seven, GameEvent=build_events(), GameCards=build_cards(),
                Staff=build_staff(), WorkPlace=build_workplaces(), OutfoodOrder=outfood,
                BossOrder=boss, AdvFood=foods, AdvCollect=adv, Shop=shop, ShopTurn=turn,
                OnlineRewards=online, OrderRange=ranges, CheerfulRange=None, AdvFoodSet=sets)


def fit_prices(rounds=8):
    """Coordinate search on the map-1 price knots until the simulated pace
    meets PACE_TARGET (log-squared error of the active minutes)."""
    import pace
    global PRICE_KNOTS

    def error(knots):
        global PRICE_KNOTS
        PRICE_KNOTS = knots
        log, _ = pace.simulate(pace.Tables(build_all()), until=400)
        reached = {e["soft"]: e["minutes"] for e in log if not e.get("stuck")}
        err = 0.0
        for s, goal in PACE_TARGET.items():
            got = reached.get(s, 10 * goal)
            # the first week weighs most
            err += (4 if s <= 100 else 1) * math.log((got + 2) / (goal + 2)) ** 2
        # keep the curve smooth: penalise changes of its log slope between knots
        slopes = [(math.log(b[1]) - math.log(a[1])) / (b[0] - a[0]) for a, b in zip(knots, knots[1:])]
        err += SMOOTHING * sum((y - x) ** 2 for x, y in zip(slopes, slopes[1:]))
        return err

    knots = list(PRICE_KNOTS)
    best = error(knots)
    step = 1.6
    for _ in range(rounds):
        for i in range(1, len(knots)):
            for mult in (step, 1 / step):
                trial = list(knots)
                trial[i] = (trial[i][0], trial[i][1] * mult)
                if any(b[1] < a[1] * MIN_GROWTH ** (b[0] - a[0]) for a, b in zip(trial, trial[1:])):
                    continue
                if trial[-1][1] > PRICE_CEILING:
                    continue
                e = error(trial)
                if e < best:
                    best, knots = e, trial
        step = step ** 0.6
    PRICE_KNOTS = [(s, nice(p)) for s, p in knots]
    return best


def save_knots():
    """Writes the fitted knots back into this file, so a plain run reproduces them."""
    path = __file__
    text = open(path, encoding="utf-8").read()
    start = text.index("PRICE_KNOTS = [\n")
    end = text.index("]\n", start) + 2
    body = "".join("    (%d, %d),\n" % (s, int(p)) for s, p in PRICE_KNOTS)
    text = text[:start] + "PRICE_KNOTS = [\n" + body + "]\n" + text[end:]
    open(path, "w", encoding="utf-8").write(text)
    print("price knots:", ", ".join("%d→%d" % (s, p) for s, p in PRICE_KNOTS))


def write_all(directory=model.TABLE_DIR, quiet=False):
    """Lays out every table from the knobs and writes the CSVs into directory."""
    out = build_all()
    import pace
    # One minute of income at a band's start sizes the supply gold; the prices
    # the player pays size the task rewards and tech-card prices.
    out["CheerfulRange"] = build_cheerful(pace.income_curve(out))
    learn_paid_prices(pace.simulate(pace.Tables(out), until=400)[0])
    out["GameTask"] = build_tasks()
    out["GameCards"] = build_cards()
    problems = check_gates(out["Bath"])
    for name, rows in out.items():
        model.write_table(name, rows, directory)
    for p in problems:
        print("warning:", p, file=sys.stderr)
    if not quiet:
        print("wrote %d tables to %s" % (len(out), directory))


def main():
    if "--fit" in sys.argv:
        fit_prices()
        save_knots()
    write_all()


if __name__ == "__main__":
    main()
