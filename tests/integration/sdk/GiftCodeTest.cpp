#include <gtest/gtest.h>

#include <fstream>

#include <limits>

#include "SdkTestSupport.h"
#include "TestPaths.h"
#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "save/Save.h"
#include "ui/HelpPanel.h"
#include "ui/LocalGiftCodes.h"

using nlohmann::json;

namespace {
using Items = std::vector<std::pair<std::string, int64_t>>;  // key, count

// One row of the table. An expiredAt of 0 means no end date, which is why packages left at the
// default can be redeemed at the game's current time.
json Package(const std::string& code, const Items& items, int64_t expiredAt = 0) {
    json tools = json::array();
    for (const auto& [key, count] : items)
        tools.push_back({{"name", "奖励"}, {"key", key}, {"count", count}});
    return {{"code", code},
            {"redemption_package_id", 7},
            {"redemption_package_name", "新春礼包"},
            {"tools", tools},
            {"started_at", 0},
            {"expired_at", expiredAt}};
}

// A harness whose local SDK reads the given gift-code table (made once the game's clock runs).
struct GiftGame {
    // Declared before the harness so that it is destroyed after it, and the folder with the table
    // outlasts the running game.
    testpaths::TempDir dir;
    std::unique_ptr<GameHarness> h;
    explicit GiftGame(const json& codes) : GiftGame([codes] { return codes; }) {}
    // The harness gets just the path at first; codes() runs after it is built so that expiry times
    // can be reckoned from the game's clock. The table must therefore not be read before this
    // constructor ends.
    explicit GiftGame(const std::function<json()>& codes) {
        HarnessOptions o;
        o.giftCodes = dir.Path() / "giftcodes.json";
        h = std::make_unique<GameHarness>(o);
        std::ofstream(o.giftCodes) << json{{"codes", codes()}}.dump();
    }
    GameHarness& operator*() { return *h; }
    GameHarness* operator->() { return h.get(); }
};

// Once a package is on show the Change node with the entry box is hidden, so a caller closes the
// panel or relaunches before it enters another code. A failed assertion in here leaves this
// helper, not the calling test.
void Enter(GameHarness& h, const std::string& code) {
    if (!h.Active("HelpPanel")) h.Open<HelpPanel>();
    h.ui().GetUI<HelpPanel>()->inputText->SetText(code);
    ASSERT_TRUE(h.Click("HelpPanel/Window/Change/InputNode/ConfirmBtn"));
}

void Redeem(GameHarness& h, const std::string& code = "GIFT2026") {
    Enter(h, code);
    ASSERT_TRUE(h.Active("HelpPanel/Window/RewardShow"));
    ASSERT_TRUE(h.Click("HelpPanel/Window/RewardShow/TakeBtn"));
    // The player closes each reward pop-up; closing one hands out the next item.
    for (int shown = 0; shown < 20 && h.Active("ComGetRewardPanel"); ++shown) {
        h.Advance(0.5);
        ASSERT_TRUE(h.Click("ComGetRewardPanel/Window/OperateBtn"));
        h.Advance(0.5);
    }
}

// Key 3 of a package is paid into tool 8. A player without that entry holds 0, and asking does not
// add one to the data.
int32_t Books(GameHarness& h) {
    return h.data().gameToolsData.contains(8) ? h.data().gameToolsData.at(8).num : 0;
}

// What the player holds before a code is taken.
struct Wallet {
    int32_t diamonds;
    int64_t gold;
    int32_t books;
    explicit Wallet(GameHarness& h) : diamonds(h.data().rareDiamond), gold(h.data().gold), books(Books(h)) {}
};
}  // namespace

// The whole package is paid in one write as the code is confirmed; the pop-ups then show it, from
// the last item to the first, one at a time. A game closed or killed among the pop-ups keeps it all.
TEST(GiftCode, PaysThePackageInOneWriteThenShowsItOnePopUpAtATime) {
    GiftGame g(json::array({Package("GIFT2026", {{"1", 50}, {"2", 8000}, {"3", 4}})}));
    GameHarness& h = *g;
    Popups popups;
    popups.Install();
    const Wallet before(h);

    Enter(h, "GIFT2026");
    EXPECT_FALSE(h.Active("HelpPanel/Window/Change"));
    const auto& slots = h.ui().GetUI<HelpPanel>()->rewardObjList;
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0]->Find("Icon")->GetComponent<engine::Image>()->sprite(), "drop_diamond");
    EXPECT_EQ(slots[2]->Find("Icon")->GetComponent<engine::Image>()->sprite(), "drop_book");
    EXPECT_EQ(h.Text("HelpPanel/Window/RewardShow/List/HelpRewardItem(Clone)/Num"), "50");
    int writes = 0;
    Save::WatchWrites([&](const LocalData&, bool done) { writes += done; });
    h.Click("HelpPanel/Window/RewardShow/TakeBtn");
    h.Advance(0.1);
    Save::WatchWrites(nullptr);
    EXPECT_EQ(writes, 1);

    EXPECT_EQ(popups.shown, (std::vector<std::pair<int, int>>{{8, 4}}));
    EXPECT_EQ(Books(h), before.books + 4);
    EXPECT_EQ(h.data().gold, before.gold + 8000);
    EXPECT_EQ(h.data().rareDiamond, before.diamonds + 50);
    popups.CloseOne();
    popups.CloseOne();
    EXPECT_EQ(popups.shown, (std::vector<std::pair<int, int>>{{8, 4}, {2, 8000}, {1, 50}}));
    EXPECT_EQ(h.data().gold, before.gold + 8000);  // a pop-up pays nothing of its own
    popups.CloseOne();
    EXPECT_FALSE(popups.CloseOne());
}

TEST(GiftCode, AGameKilledAmongThePopUpsKeepsTheWholePackageAndTheCodeUsed) {
    GiftGame g(json::array({Package("GIFT2026", {{"1", 200}, {"2", 20000}, {"3", 10}})}));
    GameHarness& h = *g;
    Popups popups;
    popups.Install();
    const Wallet before(h);
    Enter(h, "GIFT2026");
    h.Click("HelpPanel/Window/RewardShow/TakeBtn");
    ASSERT_EQ(popups.shown.size(), 1u);
    h.Relaunch(60);  // no further pop-up closed, no further frame
    h.EnterGame();
    EXPECT_EQ(h.data().rareDiamond, before.diamonds + 200);
    EXPECT_EQ(h.data().gold, before.gold + 20000);
    EXPECT_EQ(Books(h), before.books + 10);
    Enter(h, "GIFT2026");
    EXPECT_FALSE(h.Active("HelpPanel/Window/RewardShow"));
    EXPECT_EQ(h.data().rareDiamond, before.diamonds + 200);
}

// A table nested without bound is refused whole, named, before anything walks it.
TEST(GiftCode, ATableNestedTooDeepIsRefused) {
    GiftGame g(json::array());
    GameHarness& h = *g;
    {
        std::ofstream out(g.dir.Path() / "giftcodes.json");
        out << R"({"codes": [)"
            << R"({"code": "DEEP", "tools": [], "x": )" << std::string(100000, '[')
            << std::string(100000, ']') << "}]}";
    }
    Enter(h, "DEEP");
    EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "无效兑换码");
    EXPECT_TRUE(h.Logged("nested 100003 levels deep, more than the 16 allowed"));
    EXPECT_EQ(LocalGiftCodes::NestingDepth(R"({"a": "[[[{{", "b": [[1]]})"), 3u);
}

TEST(GiftCode, ItemsThatPayNothingArePassedOverNotTheEndOfTheHandOut) {
    // Unknown kinds, counts of nothing and kinds that are not numbers are shown but not paid.
    GiftGame g(json::array(
        {Package("GIFT2026", {{"1", 50}, {"9", 1}, {"2", 0}, {"3", -5}, {"x1", 3}, {"2", 8000}})}));
    GameHarness& h = *g;
    Popups popups;
    popups.Install();
    const Wallet before(h);
    Redeem(h);
    EXPECT_EQ(h.ui().GetUI<HelpPanel>()->rewardObjList.size(), 6u);
    // CloseOne returns false when no pop-up is left to close, which ends the chain.
    while (popups.CloseOne()) {
    }
    // Closing the 8000 gold pop-up walks past x1, the -5, the 0 and key 9 in one go to the 50
    // diamonds; stopping at the first of them would lose the diamonds.
    EXPECT_EQ(popups.shown, (std::vector<std::pair<int, int>>{{2, 8000}, {1, 50}}));
    EXPECT_EQ(h.data().gold, before.gold + 8000);
    EXPECT_EQ(h.data().rareDiamond, before.diamonds + 50);
    EXPECT_EQ(Books(h), before.books);
}

TEST(GiftCode, LargeCountsSaturateInsteadOfWrapping) {
    GiftGame g(
        json::array({Package("GIFT2026", {{"1", 99999999999}, {"3", std::numeric_limits<int32_t>::max()}}),
                     Package("MORE", {{"3", 5}, {"2", std::numeric_limits<int32_t>::max()}})}));
    GameHarness& h = *g;
    h.data().rareDiamond = std::numeric_limits<int32_t>::max() - 10;
    h.data().gold = std::numeric_limits<int64_t>::max() - 10;
    ASSERT_TRUE(h.data().gameToolsData.contains(8));
    // With 3 books held, adding 2147483647 would overflow a 32-bit count. The diamonds and the
    // gold start 10 below their limits for the same reason.
    h.data().gameToolsData.at(8).num = 3;
    Redeem(h);  // no pop-up wired: each counts as closed at once
    EXPECT_EQ(h.data().rareDiamond, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Books(h), std::numeric_limits<int32_t>::max());
    // More on top of full counts.
    h.Click("HelpPanel/Window/CloseBtn");
    Redeem(h, "MORE");
    EXPECT_EQ(Books(h), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(h.data().gold, std::numeric_limits<int64_t>::max());
}

TEST(GiftCode, WithoutAPopUpEveryItemIsStillHandedOut) {
    GiftGame g(json::array({Package("GIFT2026", {{"1", 5}, {"1", 6}, {"2", 7}})}));
    GameHarness& h = *g;
    // A pop-up that cannot be shown counts as closed at once.
    Notices::Get().reward.Answer([](const RewardGrant&, std::function<void()> onClose) {
        if (onClose) onClose();
    });
    const int32_t diamonds = h.data().rareDiamond;
    Redeem(h);
    EXPECT_EQ(h.data().rareDiamond, diamonds + 11);
    EXPECT_EQ(h.ui().GetUI<HelpPanel>()->showTimes, 0);
}

TEST(GiftCode, ACodeIsConfirmedOncePerPlayer) {
    GiftGame g(json::array({Package("GIFT2026", {{"1", 5}})}));
    GameHarness& h = *g;
    const int32_t diamonds = h.data().rareDiamond;
    // Blanks around the entry and letter case do not matter.
    Redeem(h, "  gift2026\t");
    EXPECT_EQ(h.data().rareDiamond, diamonds + 5);

    // The same panel, and after a restart: the code is spent.
    h.Click("HelpPanel/Window/RewardShow/TakeBtn");
    // The spent code is refused at two places: here the package is still on show and the take
    // fails, while after the restart the look-up itself no longer accepts the code.
    EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "兑换失败");
    h.Relaunch(60);
    Enter(h, "GIFT2026");
    EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "无效兑换码");
    EXPECT_FALSE(h.Active("HelpPanel/Window/RewardShow"));
    EXPECT_EQ(h.data().rareDiamond, diamonds + 5);
}

TEST(GiftCode, AFailedConfirmationTellsThePlayerAndPaysNothing) {
    GiftGame g([] {
        const int64_t now = NumberUtil::GetCurTimeSeconds();
        return json::array({Package("GIFT2026", {{"1", 5}}, now + 60), Package("KEPT", {{"1", 7}})});
    });
    GameHarness& h = *g;
    const int32_t diamonds = h.data().rareDiamond;

    // The code runs out between the look-up and the take.
    Enter(h, "GIFT2026");
    ASSERT_TRUE(h.Active("HelpPanel/Window/RewardShow"));
    // One second past the expiry of now + 60, so the look-up above succeeded and the take has to
    // check the time again.
    h.Advance(61);
    h.Click("HelpPanel/Window/RewardShow/TakeBtn");
    EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "兑换失败");
    EXPECT_EQ(h.data().rareDiamond, diamonds);

    // The key-value store cannot keep the spent code: nothing is paid, so a restart cannot pay twice.
    h.Click("HelpPanel/Window/CloseBtn");
    Enter(h, "KEPT");
    const auto prefs = engine::PlayerPrefs::FilePath();
    // A directory with content in place of the file can be neither opened for writing nor replaced
    // by a renamed file, so storing the spent code fails. The look-up was done before, so the
    // failure falls on the take.
    std::filesystem::remove(prefs);
    std::filesystem::create_directories(prefs / "blocked");
    h.Click("HelpPanel/Window/RewardShow/TakeBtn");
    EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "兑换失败");
    EXPECT_EQ(h.data().rareDiamond, diamonds);
    std::filesystem::remove_all(prefs);
}

TEST(GiftCode, EmptyUnknownAndMalformedCodesAreRefused) {
    GiftGame g(json::array({Package("GIFT2026", {{"1", 5}})}));
    GameHarness& h = *g;
    // A control character inside a code is not dropped like the blanks around it. That literal is
    // written in two parts because a hex escape takes in every hex digit after it, so 2026 would
    // become part of the character.
    struct Case {
        const char* entry;
        const char* tip;
    } cases[] = {
        {"", "请输入有效内容"},
        {" \t\xE3\x80\x80 ", "请输入有效内容"},  // blanks only, the full-width space too
        {"NOPE", "无效兑换码"},
        {"GIFT\x01"
         "2026",
         "无效兑换码"},
    };
    for (const auto& c : cases) {
        Enter(h, c.entry);
        EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), c.tip) << c.entry;
        EXPECT_TRUE(h.Active("HelpPanel/Window/Change")) << c.entry;
    }

    // An answer that is not a package keeps the code box.
    h.ui().GetUI<HelpPanel>()->ShowDuihuanmaReward("{\"tools\": 5}");
    EXPECT_TRUE(h.Logged("gift package: tools: not a list"));
    EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "无效兑换码");
    EXPECT_TRUE(h.Active("HelpPanel/Window/Change"));
}

TEST(GiftCode, BadRowsOfTheTableAreSkippedAndNamed) {
    json bad = Package("BAD", {{"1", 5}});
    bad["tools"] = "lots";
    GiftGame g(json::array(
        {bad, Package("", {{"1", 1}}), Package("GOOD", {{"1", 5}}), Package("good", {{"1", 500}})}));
    GameHarness& h = *g;
    const int32_t diamonds = h.data().rareDiamond;
    Redeem(h, "GOOD");
    EXPECT_EQ(h.data().rareDiamond, diamonds + 5);  // the first of two rows with one code counts
    EXPECT_TRUE(h.Logged("codes[0]: gift package: tools: not a list"));
    EXPECT_TRUE(h.Logged("codes[1]: the code must have 1 to 32 characters"));
    // The index counts the rows of the table from 0, skipped ones included, and the lower-case row
    // is reported as GOOD because letter case does not tell codes apart.
    EXPECT_TRUE(h.Logged("codes[3]: the code GOOD is listed twice"));
    h.Click("HelpPanel/Window/CloseBtn");
    Enter(h, "BAD");
    EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "无效兑换码");
}

TEST(GiftCode, ReopeningClearsTheEntryAndHidesTheRewards) {
    GiftGame g(json::array({Package("GIFT2026", {{"2", 10}})}));
    GameHarness& h = *g;
    Enter(h, "GIFT2026");
    h.Click("HelpPanel/Window/CloseBtn");
    HelpPanel* help = h.Open<HelpPanel>();
    EXPECT_EQ(help->inputText->text(), "");
    EXPECT_FALSE(help->rewardShowNode->activeSelf());
    // The slot object made for the earlier package is still in the list, so it has to be hidden or
    // the reopened panel would show it.
    EXPECT_FALSE(help->rewardObjList[0]->activeSelf());
    EXPECT_TRUE(h.Active("HelpPanel/Window/Change/InputNode"));
    EXPECT_EQ(help->inquiredCode(), "");
}

TEST(GiftCode, TheShippedTableOffersItsCodes) {
    GameHarness h;
    const int32_t diamonds = h.data().rareDiamond;
    Redeem(h, "XIAOTUZI");
    EXPECT_EQ(h.data().rareDiamond, diamonds + 50);
    EXPECT_NE(engine::PlayerPrefs::GetString(LocalGiftCodes::kUsedCodesKey).find("XIAOTUZI"),
              std::string::npos);
}
