// Reads and writes our save and table files with the reference BinaryFormatter, so our own reader and
// writer can be checked against it.
//   read Data|LocalData FILE        print the file's content as JSON
//   write-save FILE                 write a LocalData exercising every field kind
//   write-data FILE                 write a small Data
//   bench Data|LocalData FILE N     time N reads and N writes of the file's record, in microseconds per op
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[assembly: AssemblyVersion("1.0.0.0")]

public static class Interop {
    static int Main(string[] args) {
        try {
            switch (args.Length > 0 ? args[0] : "") {
                case "read": {
                    object o = Read(args[2]);
                    CheckType(o, args[1]);
                    var sb = new StringBuilder();
                    Json(sb, o);
                    var stdout = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false));
                    stdout.Write(sb.ToString());
                    stdout.Flush();
                    return 0;
                }
                case "write-save": Write(args[1], Samples.Save()); return 0;
                case "write-data": Write(args[1], Samples.Tables()); return 0;
                case "bench": return Bench(args[1], args[2], int.Parse(args[3]));
            }
            Console.Error.WriteLine("usage: read TYPE FILE | write-save FILE | write-data FILE | bench TYPE FILE N");
            return 2;
        } catch (Exception e) {
            Console.Error.WriteLine(e);
            return 1;
        }
    }

    static object Read(string path) {
        using (var f = File.OpenRead(path)) return new BinaryFormatter().Deserialize(f);
    }

    static void Write(string path, object o) {
        using (var f = File.Create(path)) new BinaryFormatter().Serialize(f, o);
    }

    static void CheckType(object o, string name) {
        if (o == null || o.GetType().Name != name) throw new Exception("root is " + (o == null ? "null" : o.GetType().Name) + ", not " + name);
    }

    static int Bench(string type, string path, int n) {
        byte[] bytes = File.ReadAllBytes(path);
        var bf = new BinaryFormatter();
        object o = bf.Deserialize(new MemoryStream(bytes));
        CheckType(o, type);
        for (int i = 0; i < 20; ++i) bf.Deserialize(new MemoryStream(bytes));  // warm the JIT
        var sw = Stopwatch.StartNew();
        for (int i = 0; i < n; ++i) bf.Deserialize(new MemoryStream(bytes));
        double read = sw.Elapsed.TotalMilliseconds * 1000.0 / n;
        for (int i = 0; i < 20; ++i) bf.Serialize(new MemoryStream(), o);
        sw = Stopwatch.StartNew();
        for (int i = 0; i < n; ++i) bf.Serialize(new MemoryStream(bytes.Length), o);
        double write = sw.Elapsed.TotalMilliseconds * 1000.0 / n;
        Console.WriteLine(string.Format(CultureInfo.InvariantCulture, "read_us={0:R} write_us={1:R}", read, write));
        return 0;
    }

    // JSON with fields in declaration order; dictionaries as [key, value] pairs in enumeration order.
    static void Json(StringBuilder sb, object o) {
        if (o == null) { sb.Append("null"); return; }
        if (o is bool) { sb.Append((bool)o ? "true" : "false"); return; }
        if (o is int) { sb.Append(((int)o).ToString(CultureInfo.InvariantCulture)); return; }
        if (o is long) { sb.Append(((long)o).ToString(CultureInfo.InvariantCulture)); return; }
        if (o is float) { sb.Append(((double)(float)o).ToString("R", CultureInfo.InvariantCulture)); return; }
        if (o is string) { JsonString(sb, (string)o); return; }
        Type t = o.GetType();
        if (t.IsGenericType && t.GetGenericTypeDefinition() == typeof(Dictionary<,>)) {
            sb.Append('[');
            bool first = true;
            foreach (object e in (IEnumerable)o) {
                if (!first) sb.Append(',');
                first = false;
                Type et = e.GetType();
                sb.Append('[');
                Json(sb, et.GetProperty("Key").GetValue(e, null));
                sb.Append(',');
                Json(sb, et.GetProperty("Value").GetValue(e, null));
                sb.Append(']');
            }
            sb.Append(']');
            return;
        }
        IList list = o as IList;
        if (list != null) {
            sb.Append('[');
            for (int i = 0; i < list.Count; ++i) {
                if (i > 0) sb.Append(',');
                Json(sb, list[i]);
            }
            sb.Append(']');
            return;
        }
        sb.Append('{');
        bool firstField = true;
        foreach (FieldInfo fi in t.GetFields(BindingFlags.Public | BindingFlags.Instance)) {
            if (!firstField) sb.Append(',');
            firstField = false;
            JsonString(sb, fi.Name);
            sb.Append(':');
            Json(sb, fi.GetValue(o));
        }
        sb.Append('}');
    }

    static void JsonString(StringBuilder sb, string s) {
        sb.Append('"');
        foreach (char c in s) {
            if (c == '"') sb.Append("\\\"");
            else if (c == '\\') sb.Append("\\\\");
            else if (c < 0x20) sb.Append("\\u").Append(((int)c).ToString("x4"));
            else sb.Append(c);
        }
        sb.Append('"');
    }
}

public static class Samples {
    static List<int> Ints(params int[] v) { var l = new List<int>(); foreach (var x in v) l.Add(x); return l; }

    static Drop Row(int id, string name, string res) { return new Drop { id = id, name = name, res = res }; }

    // Every kind of field with awkward values: extremes, nulls, empty and absent collections, Chinese text.
    public static LocalData Save() {
        var d = new LocalData();
        d.version = int.MinValue;
        d.diamond = int.MaxValue;
        d.manhuaShow = true;
        d.goldSpeed = float.MaxValue;
        d.rareDiamond = -1;
        d.gold = long.MaxValue;
        d.soft = 77;
        d.todayOnlineGetRecordList = Ints(0, 1, 0, 1, 0, 0, 0, 0, 0, 1);
        d.passGetRecordList = null;
        d.mainTaskId = 1001;
        d.dailyTaskState = Ints(0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 2);
        d.dailyBoxRewardState = new List<bool>();
        d.dailyBoxRewardState.Add(true);
        d.dailyBoxRewardState.Add(false);
        d.dailyBoxRewardState.Add(true);
        d.lastOrderOverTime = long.MinValue;
        d.lastLoginTime = 1640966400L;
        d.shop_toolBuyNumList = new Dictionary<int, int>();
        for (int i = 0; i < 6; ++i) d.shop_toolBuyNumList.Add(i, 10 - i);
        d.shop_grade_exchangeList = null;
        d.wareHouseData = new Dictionary<int, int>();
        for (int i = 1; i <= 30; ++i) d.wareHouseData.Add(100 + i, i * 7 - 40);
        d.gameToolsData = new Dictionary<int, ToolData>();
        d.gameToolsData.Add(1, new ToolData { id = 1, dropData = Row(1, "钻石", "icon_diamond"), num = 3 });
        d.gameToolsData.Add(2, new ToolData { id = 2, dropData = Row(2, "金币", null), isUsing = true });
        d.gameToolsData.Add(8, new ToolData { id = 8, dropData = Row(8, "经验书「高级」", ""), num = int.MaxValue, isConsume = true });
        d.gameToolsData.Add(-5, new ToolData { id = -5, dropData = Row(0, null, null) });
        d.orderIdList = Ints(1, 1, 0, 1, 1, 1);
        d.relaxationData = new RelaxationSaveData { levelData = new Dictionary<int, List<int>>() };
        d.relaxationData.levelData.Add(1, Ints(10, 9, 8, 7, 6, 5, 4, 3, 2, 1));
        d.relaxationData.levelData.Add(2, Ints(0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
        d.relaxationData.levelData.Add(3, new List<int>());
        d.maxRelationMapID = 3;
        d.creatingStateList = new List<CreatingObjState>();
        for (int line = 0; line < 3; ++line) {
            var c = new CreatingObjState { seatsDic = new Dictionary<int, CreatingSeatState>(), level = line == 0 ? 1 : 0 };
            for (int seat = 1; seat <= 5; ++seat)
                c.seatsDic.Add(seat, new CreatingSeatState { aimFoodId = seat == 1 ? 101 : 0, startTime = seat == 1 ? 1700000000L : 0, num = seat, needTime = 60 * seat });
            d.creatingStateList.Add(c);
        }
        d.guideStep = 100;
        d.lastOfflineTime = 1700000123L;
        d.cardSaveDic = new Dictionary<int, int>();
        d.workerList = new Dictionary<int, WorkerSaveData>();
        d.workerList.Add(3, new WorkerSaveData { id = 3, starLevel = 2, level = 40, wokerPlaceId = 5 });
        d.workerList.Add(9, new WorkerSaveData { id = 9, starLevel = 0, level = 1, wokerPlaceId = 0 });
        d.bossOrderIdList = Ints(-1, 1, 1, 1, 1, 1);
        d.maxBossOrderId = 6;
        d.bossOrderOverTime = new List<long>();
        d.bossOrderOverTime.Add(long.MaxValue);
        d.bossOrderOverTime.Add(-1L);
        d.todayBossOrderBoxOverState = Ints(0, 0, 0, 0, 0);
        d.skillGetIdList = new List<int>();
        d.event_remainTimes = -7;
        d.maxFoodHandBookStateDic = new Dictionary<int, int>();
        d.maxFoodHandBookStateDic.Add(501, 1);
        d.maxFoodGroupStateDic = null;
        d.goldSpeed = float.Epsilon;
        d.tempDiamond = 12;
        return d;
    }

    public static Data Tables() {
        var d = new Data();
        foreach (FieldInfo fi in typeof(Data).GetFields()) fi.SetValue(d, Activator.CreateInstance(fi.FieldType));
        d.dropBaseDatas.Add(Row(1, "钻石", "icon_1"));
        d.dropBaseDatas.Add(Row(2, null, "icon_2"));
        d.foodBaseDatas.Add(new Food { fid = 101, name = "小笼包", time = 2.5f, flow = 1, unlock = 1, sw_res = "food_101", benefit = 30 });
        d.foodBaseDatas.Add(new Food { fid = 102, name = "豆浆", time = float.MinValue, flow = 2, unlock = 0, benefit = -1 });
        d.flowBaseDatas.Add(new Flow { id = 1, name = "蒸笼", time_init = 3, time_inter = 0.75f, consume = "100,2000,999999999999", unlock = "0,5", creatNum = "1,2", seatNum = "1,5", placeId = "1,2" });
        d.bathBaseDatas.Add(new Bath { id = 1, sp_res = "bath_1", name = "浴池", unlock1 = 0, unlock10 = 90, cheerful_up = 1, consumelv = 100, factor = 1.15f, output = 0.5f, map = 1 });
        d.orderRangesBaseDatas.Add(new OrderRange { cf_id = 1, cheerful_range = 10 });
        d.gameTaskBaseDatas.Add(new GameTask { id = 1001, tips = "生产3个小笼包", type = 4, value = "101,3", reward = "2,1.5" });
        return d;
    }
}
