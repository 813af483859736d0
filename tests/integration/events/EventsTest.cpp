// Random events as the player meets them: offers on both screens with their 90-second countdown,
// the event dialog's answers, offers across a restart, and the mouse chase.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "bathhouse/RelaxationPanel.h"
#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "events/GameEventPanel.h"
#include "events/LaoshuEventPopPanel.h"
#include "game/GameControl.h"
#include "game/SceneRoot.h"
#include "production/CreatPanel.h"
#include "rewards/ComGetRewardPanel.h"
#include "save/DataObject.h"

namespace {
constexpr const char* kBathBtn = "RelaxationPanel/EventBtn";
constexpr const char* kCreatBtn = "CreatPanel/Left/relaxEventBtn";
constexpr const char* kMouse = "LaoshuEventPopPanel/Field/Laoshu";

std::filesystem::path ShotDir() {
    const char* dir = std::getenv("ZT_SHOT_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / "zt_event_shots";
}

GameControl& Control() {
    return *GameControl::Instance();
}

class EventsTest : public ::testing::Test {
protected:
    void SetUp() override { Enter(); }
    void Enter() {
        h.EnterGame();
        h.data().soft = 10;  // the events' gate (at 10 the gold band pays 5150 per factor)
        h.Advance(0.2);
    }
    LocalData& r() { return h.data(); }
    // Event `id` comes up in its slot now, the way the one-second check offers it.
    void Offer(int32_t id) {
        GameControl& c = Control();
        const int64_t now = NumberUtil::GetCurTimeSeconds();
        if (id >= 4) {
            c.curEventId = id;
            c.lastEventTime = now;
            c.bathEventTriggered.Invoke(id);
        } else {
            c.curRelaxEventId = id;
            c.lastRelaxEventTime = now;
            c.creatEventTriggered.Invoke(id);
        }
        h.Advance(0.1);
    }
    // Offers event `id` on its screen and taps its button.
    void OpenOffer(int32_t id) {
        if (id >= 4)
            SceneRoot::Instance()->ShowRelaxation();
        else
            SceneRoot::Instance()->ShowCreat();
        h.Advance(0.3);
        Offer(id);
        ASSERT_TRUE(h.Click(id >= 4 ? kBathBtn : kCreatBtn)) << "event " << id;
        h.Advance(0.6);
        ASSERT_TRUE(h.Active("GameEventPanel/Window")) << "event " << id;
    }
    // The countdown under a slot's button reads one of `texts` (the frame may sit either side of a
    // second).
    bool ShowsOneOf(const std::string& button, std::initializer_list<const char*> texts) {
        const std::string shown = h.Text(button + "/CdText");
        for (const char* t : texts)
            if (shown == t) return true;
        ADD_FAILURE() << button << " shows " << shown;
        return false;
    }
    GameHarness h;
};

TEST_F(EventsTest, OffersComeAMinuteAfterTheStartOnBothScreensAndLastNinetySeconds) {
    // The game started 0.3 s ago: nothing before its first minute.
    h.Advance(59);
    EXPECT_EQ(Control().curEventId, 0);
    EXPECT_EQ(Control().curRelaxEventId, 0);
    h.Advance(1.5);
    const int32_t bath = Control().curEventId, creat = Control().curRelaxEventId;
    EXPECT_GE(bath, 4);
    EXPECT_GE(creat, 1);
    EXPECT_LE(creat, 3);
    const int64_t came = Control().lastEventTime;
    EXPECT_TRUE(h.Active(kBathBtn));
    EXPECT_TRUE(ShowsOneOf(kBathBtn, {"01:30", "01:29"}));
    EXPECT_EQ(h.Text(std::string(kBathBtn) + "/Text"), GameControl::EventRow(bath)->name.str());
    EXPECT_TRUE(h.Screenshot(ShotDir() / "event_button_bathhouse.png"));

    // The production screen's offer waits for its screen, counting from when it came.
    h.Advance(30);
    SceneRoot::Instance()->ShowCreat();
    h.Advance(0.5);
    EXPECT_TRUE(h.Active(kCreatBtn));
    EXPECT_EQ(h.ui().GetUI<CreatPanel>()->relaxEventId, creat);
    EXPECT_TRUE(ShowsOneOf(kCreatBtn, {"00:59", "00:58"}));
    EXPECT_TRUE(h.Screenshot(ShotDir() / "event_button_production.png"));

    // Unanswered, each runs out 90 s after it came and the next check offers another at once.
    SceneRoot::Instance()->ShowRelaxation();
    h.Advance(57);
    EXPECT_EQ(Control().lastEventTime, came);
    h.Advance(3);
    EXPECT_NE(Control().curEventId, 0);
    EXPECT_GE(Control().lastEventTime, came + 90);
    EXPECT_LE(Control().lastEventTime, came + 91);
    EXPECT_TRUE(h.Active(kBathBtn));
    EXPECT_EQ(Control().eventDisTime, 60) << "running out does not move the spacing";
}

TEST_F(EventsTest, EachAnswerPaysItsRewardOnceAndMovesTheSpacing) {
    enum Answer { Ad, GiveUp, Close, Back };
    struct Case {
        int32_t event;
        Answer answer;
        int64_t gold;
        int32_t diamonds;
        bool counted;
    };
    // Gold: the factor times 5150 at happiness 10, a give-up 1 % of it; diamonds: the count or 2.
    const Case cases[] = {
        {1, Ad, 15450, 0, true},    {1, GiveUp, 154, 0, false}, {2, Ad, 0, 10, true},
        {2, Close, 0, 2, false},    {4, Ad, 20600, 0, true},    {5, Back, 0, 2, false},
        {6, GiveUp, 309, 0, false}, {7, Close, 257, 0, false},
    };
    const int32_t spacing[] = {30, 35, 40, 30, 35, 40, 30, 35};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("event " + std::to_string(c.event) + " answer " + std::to_string(c.answer));
        OpenOffer(c.event);
        const int64_t gold = r().gold;
        const int32_t diamonds = r().rareDiamond, times = r().gameEventTimes,
                      daily = r().dailyTask_overEventNum;
        switch (c.answer) {
            case Ad:
                ASSERT_TRUE(h.Click("GameEventPanel/Window/AdBtn"));
                break;
            case GiveUp:
                ASSERT_TRUE(h.Click("GameEventPanel/Window/GiveUpBtn"));
                break;
            case Close:
                ASSERT_TRUE(h.Click("GameEventPanel/Window/CloseBtn"));
                break;
            case Back:
                h.Back();
                break;
        }
        h.Advance(0.6);
        EXPECT_FALSE(h.Active("GameEventPanel/Window"));
        EXPECT_EQ(r().gold - gold, c.gold);
        EXPECT_EQ(r().rareDiamond - diamonds, c.diamonds);
        EXPECT_EQ(r().gameEventTimes - times, c.counted ? 1 : 0);
        EXPECT_EQ(r().dailyTask_overEventNum - daily, c.counted ? 1 : 0);
        EXPECT_EQ(c.event >= 4 ? Control().curEventId : Control().curRelaxEventId, 0);
        EXPECT_FALSE(h.Active(c.event >= 4 ? kBathBtn : kCreatBtn));
        EXPECT_EQ(Control().eventDisTime, spacing[i]);

        // A late second answer (a repeated advertisement reward, a second tap) pays nothing.
        auto* dialog = h.ui().GetUI<GameEventPanel>();
        dialog->AdBtnClick();
        dialog->GiveUpBtnClick();
        h.Advance(0.1);
        EXPECT_EQ(r().gold - gold, c.gold);
        EXPECT_EQ(r().rareDiamond - diamonds, c.diamonds);
        EXPECT_EQ(r().gameEventTimes - times, c.counted ? 1 : 0);
        EXPECT_EQ(Control().eventDisTime, spacing[i]);
    }
}

TEST_F(EventsTest, AnOfferReportsItsButtonItsDialogAndItsEnd) {
    OpenOffer(4);
    const std::string name = GameControl::EventRow(4)->name.str();
    ASSERT_EQ(h.Analytics("adrandom_button_show4").size(), 1u);
    EXPECT_EQ(h.Analytics("adrandom_button_show4")[0]["params"]["ad_position"], "随机事件");
    EXPECT_EQ(h.Analytics("adrandom_button_show4")[0]["params"]["ad_position_type"], "按钮展示");
    ASSERT_FALSE(h.Analytics("kivaro_game_random_show").empty());
    EXPECT_EQ(h.Analytics("kivaro_game_random_show").back()["params"], nlohmann::json({{"showname", name}}));
    ASSERT_FALSE(h.Analytics("kivaro_game_button_show").empty());
    EXPECT_EQ(h.Analytics("kivaro_game_button_show").back()["params"]["ad_position"], "随机事件4");
    EXPECT_EQ(h.Analytics("kivaro_game_button_show").back()["params"]["ad_position_type"], "事件");
    EXPECT_TRUE(h.Analytics("kivaro_game_random_end").empty());

    ASSERT_TRUE(h.Click("GameEventPanel/Window/AdBtn"));
    h.Advance(0.2);
    ASSERT_FALSE(h.Analytics("kivaro_game_button_click").empty());
    EXPECT_EQ(h.Analytics("kivaro_game_button_click").back()["params"]["ad_position"], "随机事件4");
    ASSERT_EQ(h.Analytics("kivaro_game_random_end").size(), 1u);
    EXPECT_EQ(h.Analytics("kivaro_game_random_end")[0]["params"], nlohmann::json({{"showname", name}}));
    EXPECT_TRUE(h.Analytics("randomEventShow").empty());
    EXPECT_TRUE(h.Analytics("randomEventOver").empty());
}

// An offer's video button has the one advertisement look, its play sign and no second video mark;
// the chase, which needs no video, has the plain green one.
TEST_F(EventsTest, TheVideoButtonHasTheOneAdvertisementLook) {
    for (const auto& [event, look] : {std::pair{1, "ui_btn_ad"}, std::pair{7, "ui_btn_confirm"}}) {
        SCOPED_TRACE(event);
        OpenOffer(event);
        engine::GameObject* btn = h.Find("GameEventPanel/Window/AdBtn");
        EXPECT_EQ(btn->GetComponent<engine::Image>()->sprite(), look);
        for (const engine::Image* img : btn->GetComponentsInChildren<engine::Image>(false))
            EXPECT_NE(img->sprite(), "ui_ad_icon");
        ASSERT_TRUE(h.Click("GameEventPanel/Window/CloseBtn"));
        h.Advance(0.6);
    }
}

TEST_F(EventsTest, AnEventWithoutARewardPaysNothingEitherWayAndIsNotCounted) {
    h.root().excelData->gameEventBaseDatas[0].changeNum = 0;
    for (const char* button : {"GameEventPanel/Window/AdBtn", "GameEventPanel/Window/GiveUpBtn"}) {
        OpenOffer(1);
        EXPECT_EQ(h.Text("GameEventPanel/Window/FullReward/NumText"), "0");
        const int64_t gold = r().gold;
        ASSERT_TRUE(h.Click(button));
        h.Advance(0.6);
        EXPECT_EQ(r().gold, gold) << button;
        EXPECT_EQ(r().gameEventTimes, 0) << button;
        EXPECT_EQ(Control().curRelaxEventId, 0) << button;
    }
}

TEST_F(EventsTest, TheFortiethPaidEventOfTheDayStopsNewOffers) {
    r().gameEventTimes = 39;
    OpenOffer(4);
    ASSERT_TRUE(h.Click("GameEventPanel/Window/AdBtn"));
    EXPECT_EQ(r().gameEventTimes, 40);
    Control().curRelaxEventId = 0;
    Control().lastEventTime = Control().lastRelaxEventTime = 0;
    h.Advance(2);
    EXPECT_EQ(Control().curEventId, 0);
    EXPECT_EQ(Control().curRelaxEventId, 0);
}

TEST_F(EventsTest, AShortEventTableLeavesTheSlotsItCannotFillEmpty) {
    auto& rows = h.root().excelData->gameEventBaseDatas;
    const auto all = rows;
    struct Case {
        size_t rows;
        int32_t lastCreat;  // 0: the production slot stays empty
        bool bath;
    };
    for (const Case c : {Case{3, 3, false}, Case{2, 2, false}, Case{0, 0, false}, Case{4, 3, true}}) {
        rows.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(c.rows));
        std::set<int32_t> creat;
        for (int i = 0; i < 60; ++i) {
            Control().curEventId = Control().curRelaxEventId = 0;
            Control().lastEventTime = Control().lastRelaxEventTime = 0;
            Control().CheckTriggerEvent();
            EXPECT_EQ(Control().curEventId != 0, c.bath) << c.rows << " rows";
            if (c.bath) {
                EXPECT_EQ(Control().curEventId, 4);
            }
            creat.insert(Control().curRelaxEventId);
        }
        EXPECT_EQ(*creat.rbegin(), c.lastCreat) << c.rows << " rows";
        EXPECT_EQ(*creat.begin(), c.lastCreat == 0 ? 0 : 1) << c.rows << " rows";
    }
    // An offer kept from a longer table is dropped when the game starts with a shorter one.
    rows = all;
    Control().curEventId = 0;
    Control().lastEventTime = 0;
    Control().CheckTriggerEvent();
    ASSERT_GE(Control().curEventId, 4);
    h.Relaunch(1);
    h.root().excelData->gameEventBaseDatas.resize(3);
    Enter();
    EXPECT_EQ(Control().curEventId, 0);
}

TEST_F(EventsTest, AnOfferOutlivesARestartUntilItRunsOutAndAnAnsweredOneNeverReturns) {
    h.Advance(61);
    const int32_t bath = Control().curEventId, creat = Control().curRelaxEventId;
    const int64_t came = Control().lastEventTime;
    ASSERT_NE(bath, 0);
    ASSERT_NE(creat, 0);

    // Closed for 30 s: both offers are back with the time they had left.
    h.Relaunch(30);
    Enter();
    EXPECT_EQ(Control().curEventId, bath);
    EXPECT_EQ(Control().curRelaxEventId, creat);
    EXPECT_EQ(Control().lastEventTime, came);
    EXPECT_TRUE(h.Active(kBathBtn));
    // About 31 s went by in the game and 30 s while it was closed.
    EXPECT_GT(Control().EventSecondsLeft(true), 20);
    EXPECT_LT(Control().EventSecondsLeft(true), 60);

    // Answered: gone for good, and the paid count stays.
    ASSERT_TRUE(h.Click(kBathBtn));
    h.Advance(0.6);
    ASSERT_TRUE(h.Click("GameEventPanel/Window/AdBtn"));
    h.Advance(0.2);
    if (GameControl::EventRow(bath)->type != GameEventMgr::kRewardOfferType) {
        h.Advance(6.5);  // the mouse chase: answered by its reward
        ASSERT_TRUE(h.Click("ComGetRewardPanel/Window/AdBtn"));
        h.Advance(0.2);
    }
    const int32_t times = r().gameEventTimes;
    EXPECT_EQ(Control().curEventId, 0);
    h.Relaunch(5);
    Enter();
    EXPECT_EQ(Control().curEventId, 0);
    EXPECT_FALSE(h.Active(kBathBtn));
    EXPECT_EQ(r().gameEventTimes, times);
    EXPECT_EQ(Control().curRelaxEventId, creat) << "the other slot's offer is still on";

    // Away longer than its 90 s: the production offer has run out.
    h.Relaunch(90);
    Enter();
    EXPECT_EQ(Control().curRelaxEventId, 0);
    EXPECT_EQ(Control().curEventId, 0);
}

TEST_F(EventsTest, AnOfferThatRanOutBehindItsDialogLeavesTheNextEventAlone) {
    OpenOffer(4);
    // The dialog stays open past the offer's 90 s; the slot empties and the next event comes.
    h.Advance(92);
    ASSERT_NE(Control().curEventId, 0);
    const int32_t next = Control().curEventId;
    const int64_t nextCame = Control().lastEventTime;
    const int64_t gold = r().gold;
    ASSERT_TRUE(h.Click("GameEventPanel/Window/AdBtn"));
    h.Advance(0.6);
    EXPECT_EQ(r().gold - gold, 20600) << "the old offer is still paid";
    EXPECT_EQ(Control().curEventId, next);
    EXPECT_EQ(Control().lastEventTime, nextCame);
    EXPECT_TRUE(h.Active(kBathBtn));
}

TEST_F(EventsTest, TheMouseTakesFiveTapsOrRunsOutThenItsRewardIsOffered) {
    for (const int taps : {5, 0, 3}) {
        SCOPED_TRACE("taps " + std::to_string(taps));
        OpenOffer(7);
        EXPECT_EQ(h.Text("GameEventPanel/Window/FullReward/NumText"), "???");
        EXPECT_FALSE(h.Active("GameEventPanel/Window/GiveUpBtn"));
        ASSERT_TRUE(h.Click("GameEventPanel/Window/AdBtn"));
        h.Advance(0.1);
        // The offer stays in its slot until the chase's reward is answered.
        EXPECT_EQ(Control().curEventId, 7);
        EXPECT_FALSE(h.Active("GameEventPanel/Window"));
        auto* chase = h.ui().GetUI<LaoshuEventPopPanel>();
        ASSERT_TRUE(chase && h.Active(kMouse));
        EXPECT_EQ(chase->realBlood, 100);
        h.Advance(0.6);
        for (int i = 0; i < taps; ++i) {
            EXPECT_FALSE(chase->Dead()) << "tap " << i;
            ASSERT_TRUE(h.Click(kMouse));
            h.Advance(0.05);
        }
        if (taps == 5) {
            EXPECT_TRUE(chase->Dead());
            EXPECT_EQ(chase->realBlood, 0);
            chase->LaoshuClick();  // a dead mouse takes no more taps
            EXPECT_EQ(chase->realBlood, 0);
        } else {
            EXPECT_EQ(chase->realBlood, 100 - 20 * taps);
            EXPECT_FALSE(chase->Dead());
            h.Advance(4.5);  // runs out of the screen
            EXPECT_TRUE(chase->Dead());
        }
        EXPECT_FALSE(h.Active("ComGetRewardPanel/Window"));
        h.Advance(1);  // the death plays out once
        EXPECT_FALSE(h.Active(kMouse));
        ASSERT_TRUE(h.Active("ComGetRewardPanel/Window/AdBtn"));

        // The offer: 5.5 times the band in gold for an advertisement, counted; it ends no slot but
        // the chase's own (here another event has come into it meanwhile).
        Offer(5);
        const int64_t gold = r().gold;
        const int32_t times = r().gameEventTimes, spacing = Control().eventDisTime;
        ASSERT_TRUE(h.Click("ComGetRewardPanel/Window/AdBtn"));
        h.Advance(0.6);
        EXPECT_EQ(r().gold - gold, 28325);
        EXPECT_EQ(r().gameEventTimes, times + 1);
        EXPECT_EQ(Control().curEventId, 5);
        EXPECT_EQ(Control().eventDisTime, spacing);
        EXPECT_FALSE(h.Active("ComGetRewardPanel/Window"));
        Control().curEventId = 0;
    }
}
TEST_F(EventsTest, AGameClosedDuringTheChaseOrItsRewardFindsTheOfferAgainWithItsTimeLeft) {
    auto startChase = [&] {
        ASSERT_TRUE(h.Click("GameEventPanel/Window/AdBtn"));
        h.Advance(0.6);
        ASSERT_TRUE(h.Active(kMouse));
    };
    auto relaunchAfter = [&](double away) {
        h.Relaunch(away);
        Enter();
        SceneRoot::Instance()->ShowRelaxation();
        h.Advance(0.3);
    };
    // The offer as the one-second check stores the one it makes.
    auto storeOffer = [&] {
        engine::PlayerPrefs::SetInt(DataObject::EventBathId, Control().curEventId);
        engine::PlayerPrefs::SetString(DataObject::EventBathTime, std::to_string(Control().lastEventTime));
    };
    OpenOffer(7);
    storeOffer();
    const int64_t came = Control().lastEventTime;
    startChase();

    // Closed while the mouse runs: the offer is back on the bathhouse screen with its time left.
    relaunchAfter(10);
    EXPECT_EQ(Control().curEventId, 7);
    EXPECT_EQ(Control().lastEventTime, came);
    EXPECT_TRUE(h.Active(kBathBtn));
    EXPECT_FALSE(h.Active(kMouse));
    EXPECT_GT(Control().EventSecondsLeft(true), 60);
    EXPECT_LT(Control().EventSecondsLeft(true), 80);

    // Closed while the reward waits: back again.
    ASSERT_TRUE(h.Click(kBathBtn));
    h.Advance(0.6);
    startChase();
    h.Advance(6.5);
    ASSERT_TRUE(h.Active("ComGetRewardPanel/Window/AdBtn"));
    relaunchAfter(5);
    EXPECT_EQ(Control().curEventId, 7);
    EXPECT_EQ(Control().lastEventTime, came);

    // Given up: answered once, its slot ended and the spacing stepped; it never returns.
    ASSERT_TRUE(h.Click(kBathBtn));
    h.Advance(0.6);
    startChase();
    h.Advance(6.5);
    const int32_t spacing = Control().eventDisTime;
    const int64_t gold = r().gold;
    ASSERT_TRUE(h.Click("ComGetRewardPanel/Window/GiveUpBtn"));
    h.Advance(0.2);
    EXPECT_EQ(r().gold, gold);
    EXPECT_EQ(Control().curEventId, 0);
    EXPECT_NE(Control().eventDisTime, spacing);
    EXPECT_FALSE(h.Active(kBathBtn));
    relaunchAfter(1);
    EXPECT_EQ(Control().curEventId, 0);

    // A chase whose offer runs out while the mouse runs is gone after a restart, as any offer.
    h.Advance(61);
    ASSERT_NE(Control().curEventId, 0);
    Control().curEventId = 0;
    OpenOffer(7);
    storeOffer();
    startChase();
    relaunchAfter(91);
    EXPECT_EQ(Control().curEventId, 0);
}
}  // namespace
