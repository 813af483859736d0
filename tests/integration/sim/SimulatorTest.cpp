#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "BuildAssets.h"
#include "GameHarness.h"
#include "app/GamePanels.h"
#include "app/Simulator.h"
#include "app/Soak.h"
#include "engine/Application.h"
#include "engine/DeviceClock.h"
#include "engine/World.h"

namespace {

// The record checker finds each kind of damage in an otherwise sound record.
TEST(SoakRecordCheck, FindsEveryKindOfDamage) {
    GameHarness h;
    const LocalData sound = h.data();
    const Data& tables = h.root().ExcelData();
    ASSERT_EQ(Soak::CheckRecord(sound, tables), std::vector<std::string>{});

    struct Case {
        const char* name;
        void (*damage)(LocalData&);
        const char* says;
    };
    const Case cases[] = {
        {"happiness off the levels", [](LocalData& d) { d.soft += 1; }, "happiness"},
        {"income off the levels", [](LocalData& d) { d.goldSpeed += 1.5f; }, "goldSpeed"},
        {"a level raised by hand", [](LocalData& d) { d.relaxationData.levelData[1][0] += 1; }, "happiness"},
        {"wrapped gold", [](LocalData& d) { d.gold = -5; }, "gold is negative"},
        {"wrapped diamonds", [](LocalData& d) { d.rareDiamond = -1; }, "diamonds is negative"},
        {"a dish below zero", [](LocalData& d) { d.wareHouseData[101] = -3; }, "warehouse dish 101"},
        {"an item below zero", [](LocalData& d) { d.gameToolsData[5].num = -1; }, "item 5"},
    };
    for (const Case& c : cases) {
        LocalData d = sound;
        c.damage(d);
        std::string found;
        for (const std::string& line : Soak::CheckRecord(d, tables)) found += line + "\n";
        EXPECT_NE(found.find(c.says), std::string::npos) << c.name << ": " << found;
    }
}

class SimulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        testpaths::UseBuildAssets();
        GamePanels::RegisterAll();
    }
    void TearDown() override {
        engine::World::Get().Reset();
        engine::DeviceClock::UseSystemClock();
        engine::DeviceClock::SetTimeZone("");
        engine::Application::SetPersistentDataPath("");
    }
};

// A day of the casual player through the real game: it builds, produces, delivers and claims, and
// plays the features beside the orders (the master chef, the shop's draws, the roulette, the random
// events and the mouse chase); the record holds together at every start and every hour; no claim
// pays twice; no pop-up sticks; the main tasks go on past the first that asks for a random event.
TEST_F(SimulatorTest, CasualDayProgressesAndKeepsTheRecordSound) {
    Simulator::Options options;
    options.days = 1;
    options.player = Simulator::Player::casual;
    options.seed = 5;
    options.timeZone = "Asia/Shanghai";
    options.config.guide = false;
    options.config.needAd = false;
    options.config.nativeAd = false;
    options.config.log = false;
    std::vector<std::string> broken;
    int checks = 0;
    options.onStart = options.onCheck = [&](Simulator&) {
        ++checks;
        for (const std::string& b :
             Soak::CheckRecord(GameRoot::Instance()->localData(), GameRoot::Instance()->ExcelData()))
            broken.push_back(b);
    };
    Simulator sim(options);
    std::ostringstream err;
    ASSERT_TRUE(sim.Run(err)) << err.str();

    EXPECT_EQ(broken, std::vector<std::string>{});
    EXPECT_EQ(sim.hours().size(), 24u);
    EXPECT_GE(checks, 4);  // four sittings, and the hours played
    EXPECT_EQ(sim.tally().starts, 4);
    EXPECT_EQ(sim.stuckPanel(), "");
    const Simulator::HourRow& last = sim.hours().back();
    EXPECT_GT(last.happiness, 5);
    EXPECT_GT(last.goldSpeed, 0);
    EXPECT_EQ(last.playSeconds, 40 * 60);
    EXPECT_GT(sim.tally().orders, 0);
    EXPECT_GT(sim.tally().batches, 0);
    EXPECT_GT(sim.tally().claims, 0);
    const Simulator::Tally& t = sim.tally();
    const std::pair<const char*, int64_t> played[] = {{"chef dishes", t.chefDishes},
                                                      {"shop draws", t.shopDraws},
                                                      {"roulette spins", t.spins},
                                                      {"events", t.events},
                                                      {"chases", t.chases}};
    for (const auto& [what, n] : played) EXPECT_GT(n, 0) << what;
    EXPECT_GT(last.mainTask, 1012);
    const std::set<std::string> distinct(sim.claims().begin(), sim.claims().end());
    EXPECT_EQ(distinct.size(), sim.claims().size());
    bool helpSeen = false;
    for (const Simulator::Unlock& u : sim.unlocks())
        if (u.feature == "帮助") helpSeen = u.happiness >= 5;
    EXPECT_TRUE(helpSeen);
    EXPECT_NE(sim.ReportJson().find("\"unlocks\""), std::string::npos);
}

}  // namespace
