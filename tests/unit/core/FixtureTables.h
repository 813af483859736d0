/*
 * Builds a complete set of game tables in memory and captures log output, so tests need no table
 * files. Tables returns a new Data by value, which a test may alter freely before handing it to
 * the root. The tests rely on exact ids, row order and row counts here, so a changed row can
 * change expected results elsewhere.
 */
#pragma once
// Small tables built in code, shaped to show the rules (interleaved lines, maps out of order, staff
// that cannot be drawn). Shared by the core unit tests and the start-up tests.
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <vector>

#include "Scripts/Game/Model/Data.h"

namespace fixture {

inline Bath BathRow(int id, int map, float output) {
    Bath b;
    b.id = id;
    b.map = map;
    b.output = output;
    b.name = "装饰" + std::to_string(id);
    b.unlock1 = map * 10;
    return b;
}

inline Data Tables() {
    Data d;
    auto food = [](int fid, int flow) {
        Food f;
        f.fid = fid;
        f.flow = flow;
        f.name = "菜" + std::to_string(fid);
        f.time = 1.5f;
        f.sw_res = "food_" + std::to_string(fid);
        // The last two digits of the id: 1002 gives 2.
        f.benefit = fid % 100;
        return f;
    };
    // Flow 1 is split by other flows, so grouping must gather 1001, 1002 and 1003 in table order.
    d.foodBaseDatas = {food(1001, 1), food(2001, 2), food(1002, 1), food(3001, 3), food(1003, 1)};
    for (int id : {1, 2, 7, 8, 9, 10}) {
        Drop drop;
        drop.id = id;
        drop.name = "物品" + std::to_string(id);
        drop.res = "drop_" + std::to_string(id);
        d.dropBaseDatas.push_back(drop);
    }
    // Map 3 first, then map 1 and map 2 interleaved.
    d.bathBaseDatas = {BathRow(301, 3, 9.0f),  BathRow(101, 1, 0.5f), BathRow(201, 2, 2.5f),
                       BathRow(102, 1, 0.75f), BathRow(202, 2, 3.0f), BathRow(203, 2, 4.25f)};
    auto staff = [](int id, const char* rank, int source) {
        Staff s;
        s.id = id;
        s.rank = rank;
        s.staff_source = source;
        s.name = "员工" + std::to_string(id);
        return s;
    };
    // Staff 3 has rank SR but source 0, and staff 5 has source 2; the grouping by rank must leave
    // both out.
    d.staffBaseDatas = {staff(1, "SR", 1), staff(2, "SSR", 1), staff(3, "SR", 0), staff(4, "SR", 1),
                        staff(5, "UR", 2)};
    for (int id : {11, 12, 13}) {
        GameCards c;
        c.card_id = id;
        c.reward = id - 10;
        c.value = 0.1f;
        d.gameCardsBaseDatas.push_back(c);
    }
    // The second value is the advert count used as lookup key: 5, 10 and 15.
    for (int i = 1; i <= 3; ++i) d.advCollectBaseDatas.push_back(AdvCollect{i, i * 5, 1, 10});
    auto shop = [](int id, int site) {
        Shop s;
        s.id = id;
        s.site = site;
        s.reward = "1,10";
        s.price = "1,100";
        return s;
    };
    // Site 2 holds shops 20 and 21, with another site's row between them.
    d.shopBaseDatas = {shop(0, 1), shop(1, 1), shop(20, 2), shop(30, 3), shop(21, 2)};
    for (int fid : {5001, 5002, 5003}) {
        AdvFood a;
        a.fid = fid;
        a.foods = "1001,1002";
        // Package 1 gets foods 5001 and 5002, package 2 gets 5003.
        a.package = fid == 5003 ? 2 : 1;
        a.reward = "1,5";
        d.advFoodBaseDatas.push_back(a);
    }
    for (int p : {1, 2}) {
        AdvFoodSet s;
        s.package = p;
        s.reward = "1,20";
        d.advFoodSetsBaseDatas.push_back(s);
    }
    d.orderRangesBaseDatas = {OrderRange{1, 10}, OrderRange{2, 50}, OrderRange{3, 200}};
    // Happiness bands with upper limits 10 and 100 and multipliers 3 and 7.
    d.cheerfulRangesBaseDatas = {CheerfulRange{1, 10, 2, 3}, CheerfulRange{2, 100, 2, 7}};
    Order o;
    o.id = 1;
    o.task_1 = "1001,2";
    o.task_2 = "1002,2";
    o.task_3 = "1003,1";
    d.orderBaseDatas = {o};
    return d;
}

// Captures log lines for the lifetime of the object.
class LogCapture {
public:
    // The buffer keeps the latest 256 lines; older ones drop out and are no longer counted.
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)) {
        spdlog::default_logger()->sinks().push_back(sink_);
    }
    // Finds the sink by pointer, so the default logger must still be the one it was added to.
    ~LogCapture() {
        auto& sinks = spdlog::default_logger()->sinks();
        std::erase(sinks, sink_);
    }
    std::vector<std::string> Lines() const { return sink_->last_formatted(); }
    // Counts lines that contain text, not occurrences: two hits in one line count once.
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& l : Lines()) n += l.find(text) != std::string::npos;
        return n;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

}  // namespace fixture
