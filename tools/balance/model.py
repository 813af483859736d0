"""Table schema, CSV reading/writing and the game's own balance formulas.

Shared by author.py (lays out data/tables) and pace.py (checks the pace of
play against the tables). Only the standard library is used.
"""

import csv
import io
import math
import struct
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
TABLE_DIR = ROOT / "data" / "tables"

# Field name, bracketed type, Chinese column description - in the row classes'
# declaration order. Row 1 of each CSV is the names, row 2 the descriptions,
# row 3 the types.
SCHEMA = {
    "Order": [
        ("id", "int", "订单组"),
        ("task_1", "string", "第一档订单"),
        ("task_2", "string", "第二档订单"),
        ("task_3", "string", "第三档订单"),
    ],
    "Drop": [
        ("id", "int", "道具id"),
        ("name", "string", "名称"),
        ("res", "string", "图标"),
    ],
    "Bath": [
        ("id", "int", "装饰序号"),
        ("sp_res", "string", "图片"),
        ("name", "string", "名称"),
    ]
    + [("unlock%d" % i, "int", "%d级所需愉悦度" % i) for i in range(1, 11)]
    + [
        ("cheerful_up", "int", "每级愉悦度"),
        ("consumelv", "int", "基础价格"),
        ("factor", "float", "价格成长"),
        ("output", "float", "每级产出"),
        ("map", "int", "地图"),
        ("des", "string", "描述"),
    ],
    "Food": [
        ("fid", "int", "食品id"),
        ("name", "string", "名称"),
        ("time", "float", "单个生产秒数"),
        ("flow", "int", "生产线"),
        ("unlock", "int", "解锁等级"),
        ("sw_res", "string", "图片"),
        ("benefit", "int", "基础价值"),
    ],
    "Flow": [
        ("id", "int", "生产线id"),
        ("name", "string", "名称"),
        ("time_init", "int", "时间系数"),
        ("time_inter", "float", "下级时间显示"),
        ("consume", "string", "升级价格"),
        ("unlock", "string", "升级所需愉悦度"),
        ("creatNum", "string", "每批数量"),
        ("seatNum", "string", "座位数"),
        ("placeId", "string", "工位"),
    ],
    "GameTask": [
        ("id", "int", "任务id"),
        ("tips", "string", "任务描述"),
        ("type", "int", "任务类型"),
        ("value", "string", "目标"),
        ("reward", "string", "奖励"),
    ],
    "SevenDay": [
        ("day_id", "int", "天数"),
        ("reward", "string", "奖励"),
    ],
    "GameEvent": [
        ("id", "int", "事件id"),
        ("name", "string", "名称"),
        ("description", "string", "描述"),
        ("type", "int", "类型"),
        ("taskDesc", "string", "任务描述"),
        ("changeType", "int", "奖励类型"),
        ("changeNum", "int", "奖励数值"),
        ("giveUpDesc", "string", "放弃按钮"),
        ("adDesc", "string", "广告按钮"),
        ("icImgRes", "string", "图标"),
        ("aim", "string", "目标"),
    ],
    "GameCards": [
        ("card_id", "int", "科技id"),
        ("unlocsoft", "int", "所需愉悦度"),
        ("name", "string", "名称"),
        ("tips", "string", "加成描述"),
        ("unlock", "string", "条件描述"),
        ("unlock_exp", "int", "激活价格"),
        ("reward", "int", "加成类型"),
        ("value", "float", "加成数值"),
        ("res", "string", "图片"),
        ("decide", "int", "条件类型"),
        ("condition", "string", "员工条件"),
    ],
    "Staff": [
        ("id", "int", "员工id"),
        ("name", "string", "名字"),
        ("rank", "string", "品级"),
        ("skill_desc", "string", "技能描述"),
        ("level", "int", "最高等级"),
        ("star_up", "int", "每星等级"),
        ("type", "int", "加成类型"),
        ("value", "string", "每级,每星加成"),
        ("levelup_exp", "int", "升级价格系数"),
        ("starup_exp", "string", "升星经验书"),
        ("star_goldConsume", "string", "升星钻石"),
        ("res", "string", "图片"),
        ("staff_source", "int", "来源"),
    ],
    "WorkPlace": [
        ("id", "int", "工位id"),
        ("type", "int", "类型"),
        ("pos", "int", "位置"),
        ("limit", "int", "人数"),
        ("name", "string", "名称"),
        ("workId", "int", "工作id"),
        ("desc", "string", "描述"),
    ],
    "OutfoodOrder": [
        ("id", "int", "id"),
        ("task_1", "string", "第一道菜"),
        ("task_2", "string", "第二道菜"),
        ("task_3", "string", "第三道菜"),
        ("task_4", "string", "第四道菜"),
        ("cf_id", "int", "订单组"),
    ],
    "BossOrder": [
        ("id", "int", "id"),
        ("task_1", "string", "菜单一"),
        ("task_2", "string", "菜单二"),
        ("task_3", "string", "菜单三"),
        ("task_4", "string", "加餐"),
        ("addreward", "float", "额外奖励"),
        ("addreward_chance", "float", "额外奖励概率"),
        ("task_chance", "int", "订单概率"),
        ("cf_id", "int", "订单组"),
    ],
    "AdvFood": [
        ("fid", "int", "名菜id"),
        ("name", "string", "名称"),
        ("foods", "string", "食材"),
        ("sw_res", "string", "图片"),
        ("package", "int", "菜系"),
        ("reward", "string", "图鉴奖励"),
    ],
    "AdvCollect": [
        ("id", "int", "id"),
        ("adv_num", "int", "所需广告次数"),
        ("benefitType", "int", "奖励类型"),
        ("benefitNum", "int", "奖励数值"),
    ],
    "Shop": [
        ("id", "int", "商品id"),
        ("reward", "string", "奖励"),
        ("price", "string", "价格"),
        ("site", "int", "货架"),
        ("desc", "string", "商品名"),
        ("desc_text", "string", "商品描述"),
    ],
    "ShopTurn": [
        ("id", "int", "格子"),
        ("reward", "string", "奖励"),
        ("chance", "int", "累计概率"),
        ("tips", "string", "说明"),
    ],
    "OnlineRewards": [
        ("id", "int", "id"),
        ("times", "int", "在线分钟"),
        ("reward_type", "int", "奖励类型"),
        ("reward_num", "int", "奖励数值"),
    ],
    "OrderRange": [
        ("cf_id", "int", "订单组"),
        ("cheerful_range", "int", "愉悦度上限"),
    ],
    "CheerfulRange": [
        ("id", "int", "id"),
        ("condition", "int", "愉悦度上限"),
        ("rewardType", "int", "奖励类型"),
        ("times", "int", "金币倍数"),
    ],
    "AdvFoodSet": [
        ("package", "int", "菜系"),
        ("package_name", "string", "名称"),
        ("reward", "string", "集齐奖励"),
        ("movie", "int", "特效"),
        ("desc", "string", "奖励描述"),
    ],
}


def _cell(value):
    if value is None:
        return ""
    if isinstance(value, float):
        text = ("%.6f" % value).rstrip("0").rstrip(".")
        return text if text not in ("", "-0") else "0"
    text = str(value)
    if any(ch in text for ch in ',;"\n\r'):
        return '"' + text.replace('"', '""') + '"'
    return text


def write_table(name, rows, directory=TABLE_DIR):
    fields = SCHEMA[name]
    lines = [
        ",".join(_cell(f) for f, _, _ in fields),
        ",".join(_cell(d) for _, _, d in fields),
        ",".join("[%s]" % t for _, t, _ in fields),
    ]
    known = {f for f, _, _ in fields}
    for row in rows:
        unknown = set(row) - known
        if unknown:
            raise ValueError("%s: unknown columns %s" % (name, sorted(unknown)))
        lines.append(",".join(_cell(row.get(f)) for f, _, _ in fields))
    directory.mkdir(parents=True, exist_ok=True)
    (directory / (name + ".csv")).write_text("\n".join(lines) + "\n", encoding="utf-8")


def read_table(name, directory=TABLE_DIR):
    path = directory / (name + ".csv")
    with open(path, encoding="utf-8", newline="") as fh:
        records = list(csv.reader(fh))
    header, types = records[0], records[2]
    rows = []
    for line, rec in enumerate(records[3:], start=4):
        if not any(rec):
            continue
        row = {}
        for field, kind, text in zip(header, types, rec):
            if text == "":
                row[field] = None if kind == "[string]" else 0
            elif kind in ("[int]", "[long]"):
                row[field] = int(text)
            elif kind in ("[float]", "[double]"):
                row[field] = float(text)
            else:
                row[field] = text
        rows.append(row)
    return rows


def read_all(directory=TABLE_DIR):
    return {name: read_table(name, directory) for name in SCHEMA}


# ---- packed texts -------------------------------------------------------

def numbers(text, conv=int):
    return [conv(p) for p in text.split(",")]


def pairs(text):
    return [tuple(int(x) for x in p.split(",")) for p in text.split(";")]


def alternatives(text):
    """Order tier: alternatives ';', items '-', pair 'dish,count'."""
    return [[tuple(int(x) for x in item.split(",")) for item in alt.split("-")]
            for alt in text.split(";")]


# ---- the game's formulas ------------------------------------------------

def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def trunc(x):
    return int(math.trunc(x))


def upgrade_cost(bath, level):
    """Undiscounted price of level -> level + 1 (single precision)."""
    m = bath["map"]
    return trunc(f32(f32(math.pow(f32(bath["factor"]), level + 10 * m - 10)) * bath["consumelv"]))


def benefit_gold(bath, level):
    m = bath["map"]
    return trunc(f32(f32(bath["output"]) * (level + 10 * m - 10)))


def unit_value(food, real_time, soft):
    """Gold per dish in a normal order (before bonuses)."""
    return trunc(f32(f32(f32(food["benefit"]) / f32(real_time)) * f32(f32(soft) / 10 + 1)))


def first_row(rows, key, value):
    for row in rows:
        if row[key] >= value:
            return row
    return None
