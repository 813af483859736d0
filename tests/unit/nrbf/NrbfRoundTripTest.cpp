#include <gtest/gtest.h>
#include "Data.h"
#include "LocalData.h"
#include "nrbf/NrbfBinding.h"

TEST(NrbfRoundTrip, Smoke) {
    LocalData d;
    d.gold = 5000;
    d.dailyTaskState = {0, 1, 2};
    d.dailyBoxRewardState = {true, false, true};
    d.wareHouseData.Add(3, 4);
    ToolData t;
    t.id = 7;
    t.dropData.name = "钻石";
    d.gameToolsData.Add(7, t);
    d.relaxationData.levelData.Add(1, std::vector<int32_t>(10, 0));
    d.creatingStateList.resize(3);
    d.creatingStateList[0].seatsDic.Add(1, {});
    auto bytes = nrbf::Serialize(d);
    auto back = nrbf::Deserialize<LocalData>(bytes);
    EXPECT_EQ(back, d);
}
