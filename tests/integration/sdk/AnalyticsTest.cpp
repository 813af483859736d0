/*
 * Checks the event log the game keeps on the device, from two sides. The first test makes
 * reporting calls on the SDK manager inside a running harness, reads the log back and compares
 * each event's name, parameters and time. Its cases share one harness and one growing log, so a
 * case relies on the earlier ones having added one event each. The second test leaves the game out
 * and writes straight to a log with a small size limit, to see how it splits into two files.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "SdkTestSupport.h"
#include "TestPaths.h"
#include "core/NumberUtil.h"
#include "sdk/SDKMgr.h"
#include "ui/LocalAnalytics.h"

using nlohmann::json;

TEST(Analytics, EveryEventIsOneJsonLineWithItsParameters) {
    GameHarness h;
    SDKMgr& sdk = *SDKMgr::Instance();
    // Texts that would break a JSON text pasted in as they are, and one that names a placeholder.
    const std::string quoted = "点\"生产\"\\再点\n", tricky = "para2 的 para1";
    // The parameters are compared as a whole JSON value, so an extra or missing one fails, and so
    // does a wrong type: guideid is the number 12 while taskid is the text "40".
    struct Case {
        std::function<void()> report;
        const char* event;
        json params;
    } cases[] = {
        {[&] { sdk.guide(12, quoted); }, "kivaro_game_guide", {{"guideid", 12}, {"guidedesc", quoted}}},
        {[&] { sdk.adBtnShow(tricky, "物品"); },
         "kivaro_game_button_show",
         {{"ad_type", "激励视频"},
          {"ad_position", tricky},
          {"ad_position_type", "物品"},
          {"rit_id", "102106999"}}},
        {[&] { sdk.adBtnClick("五连招募", "功能"); },
         "kivaro_game_button_click",
         {{"ad_type", "激励视频"},
          {"ad_position", "五连招募"},
          {"ad_position_type", "功能"},
          {"rit_id", "102106999"}}},
        {[&] { sdk.userAdBtnShow("adrandom_button_show3", "随机事件", "按钮展示"); },
         "adrandom_button_show3",
         {{"ad_type", "激励视频"}, {"ad_position", "随机事件"}, {"ad_position_type", "按钮展示"}}},
        {[&] { sdk.adShow("加速_快速生产", "食物"); },
         "kivaro_game_show",
         {{"ad_type", "激励视频"},
          {"ad_position", "加速_快速生产"},
          {"ad_position_type", "食物"},
          {"rit_id", "102106999"},
          {"rit_scene", "0"},
          {"rit_scene_describe", "加速_快速生产"}}},
        {[&] { sdk.adShowEnd("存钱罐", "虚拟币", "失败"); },
         "kivaro_game_show_end",
         {{"ad_type", "激励视频"},
          {"ad_position", "存钱罐"},
          {"ad_position_type", "虚拟币"},
          {"rit_id", "102106999"},
          {"result", "失败"}}},
        {[&] { sdk.mainTask(40, quoted); }, "kivaro_game_task", {{"taskid", "40"}, {"taskdesd", quoted}}},
        {[&] { sdk.dailyTask(0, "3"); }, "kivaro_game_datask", {{"dataskid", "0"}, {"dataskname", "3"}}},
        {[&] { sdk.upCreatLine(tricky, 7); }, "kivaro_game_line", {{"liname", tricky}, {"linlev", 7}}},
        {[&] { sdk.unlockSkill("\t卡"); }, "kivaro_game_tec", {{"tecname", "\t卡"}}},
        {[&] { sdk.carToon(1); }, "kivaro_game_gamebegin_cartoon", {{"gamebegin_cartoon", 1}}},
        {[&] { sdk.upWorkStar("小兔", 3); }, "kivaro_game_staffstar", {{"name", "小兔"}, {"max_star", 3}}},
        {[&] { sdk.upWorkerLevel("小兔", 20); },
         "kivaro_game_stafflev",
         {{"staname", "小兔"}, {"max_lev", 20}}},
        {[&] { sdk.FuncBtnClick("Savemoney"); }, "Button_in_Savemoney", {{"rec_type", 1}}},
        {[&] { sdk.recuiteWorker(1); }, "kivaro_game_staffrec", {{"rec_type", "1"}}},
        {[&] { sdk.order(3); }, "kivaro_game_orderform", {{"finish", "3"}}},
        {[&] { sdk.randomEventShow("老鼠"); }, "kivaro_game_random_show", {{"showname", "老鼠"}}},
        {[&] { sdk.randomEventOver("老鼠"); }, "kivaro_game_random_end", {{"showname", "老鼠"}}},
        {[&] { sdk.unlockNewMap(2); },
         "kivaro_game_scenemap",
         {{"sceneid", 2}, {"sceneresult", "0"}, {"scenepoint", 1}}},
        {[&] { sdk.relaxUp("浴池", 4); }, "kivaro_game_decorate", {{"decname", "浴池"}, {"declev", 4}}},
        {[&] { sdk.logout(); }, "kivaro_game_logout", {{"onlinetime", 1}}},
        // Bytes that are not UTF-8 still make a valid line.
        {[&] { sdk.unlockSkill("\xff\xfe"); }, "kivaro_game_tec", {{"tecname", "\xEF\xBF\xBD\xEF\xBF\xBD"}}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        cases[i].report();
        const auto events = h.Analytics();
        // After case i the log must hold i + 1 events, so a call that reports twice or not at all
        // stops the test here, before back() is used and before later counts go wrong.
        ASSERT_EQ(events.size(), i + 1) << cases[i].event;
        const json& e = events.back();
        EXPECT_EQ(e["event"], cases[i].event);
        EXPECT_EQ(e["params"], cases[i].params) << cases[i].event;
        EXPECT_EQ(e["time"], NumberUtil::GetCurTimeSeconds());
    }
}

TEST(Analytics, TheLogTurnsOverInsteadOfGrowing) {
    testpaths::TempDir dir;
    LocalAnalytics log(dir.Path(), 2000);
    const std::string params = R"({"decname": "浴池", "declev": 4})";
    // The event name and parameters alone take at least 50 bytes a line, so 200 lines come to
    // 10,000 bytes or more, far beyond what two files of 2000 can hold: the log has to turn over
    // several times and drop its oldest events.
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(log.Append(1000 + i, "kivaro_game_decorate", params));
    const auto current = dir.Path() / LocalAnalytics::kFileName,
               old = dir.Path() / LocalAnalytics::kOldFileName;
    EXPECT_LE(std::filesystem::file_size(current), 2000u);
    EXPECT_LE(std::filesystem::file_size(old), 2000u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);

    // The newest event is the last line of the current file, the old file ends where it begins.
    std::vector<int64_t> times;
    // The old file is read first so that the times come out in the order of writing.
    for (const auto& f : {old, current}) {
        std::ifstream in(f);
        for (std::string line; std::getline(in, line);) times.push_back(json::parse(line)["time"]);
    }
    EXPECT_EQ(times.back(), 1199);
    // A step of exactly one across the whole list, the seam between the two files included, shows
    // that no event was lost or written twice at that turnover. The first time is left unchecked
    // because it depends on how many events were dropped.
    for (size_t i = 1; i < times.size(); ++i) EXPECT_EQ(times[i], times[i - 1] + 1);

    // A later run goes on with the file it finds.
    LocalAnalytics again(dir.Path(), 2000);
    again.Append(1200, "kivaro_game_login", R"({"username": "string"})");
    std::ifstream in(current);
    std::string line, last;
    while (std::getline(in, line)) last = line;
    EXPECT_EQ(json::parse(last)["time"], 1200);
    // The limit also covers the bytes already in the file when the log is opened, not just those
    // this object appends.
    EXPECT_LE(std::filesystem::file_size(current), 2000u);
}
