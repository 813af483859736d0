/*
 * Drives the sign-in, online-time, video-gift and piggy-bank activities, and the hub that links to
 * them, inside a running game. A test writes its starting state straight into the save data,
 * PlayerPrefs or the device clock, then opens a panel and acts by a click or a HuodongMgr call.
 * Balances read before and after the action show what was paid, and Save::ReadData shows what
 * reached the disk. The fixture builds a new game for each test, but the cases inside a test share
 * one game, so claims made by earlier rows still count for later ones and the order of rows
 * matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "core/NumberUtil.h"
#include "engine/DeviceClock.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "save/DataObject.h"
#include "save/Save.h"
#include "shop/HuodongMgr.h"
#include "shop/HuodongPanel.h"
#include "shop/OnlinePanel.h"
#include "shop/PassPanel.h"
#include "shop/SaveBankPanel.h"
#include "shop/SevenSignPanel.h"

using engine::DeviceClock;
using engine::PlayerPrefs;
using State = HuodongMgr::ClaimState;

namespace {
// The time is given as local time because sign-in turns on the calendar date: 23:59 and 00:01 are
// two minutes apart but fall on different days. The seconds are fixed at 0.
void SetLocalTime(int month, int day, int hour, int minute) {
    DeviceClock::SetFixedSeconds(DeviceClock::FromLocal(2026, month, day, hour, minute, 0));
}

int32_t Tool(const GameHarness& h, int32_t id) {
    return h.data().gameToolsData.at(id).num;
}

// Row ids count from 1 and the table is taken to be in id order, so id 3 reads index 2. Id 0 wraps
// to a huge index, and at() throws for it as for an id past the end.
const OnlineRewards& OnlineRow(const GameHarness& h, int32_t id) {
    return h.root().ExcelData().onlineRewardsBaseDatas.at(static_cast<size_t>(id) - 1);
}

const AdvCollect& PassRow(const GameHarness& h, int32_t id) {
    return h.root().ExcelData().advCollectBaseDatas.at(static_cast<size_t>(id) - 1);
}

// An income of 10 gold a second makes gold prizes easy to work out: a prize of 180 seconds is 1800
// gold. The rate is in place before the game is entered.
struct InGame : ::testing::Test {
    GameHarness h;
    void SetUp() override {
        h.data().goldSpeed = 10;
        h.EnterGame();
    }
    // Reads whatever text the tip holds now. The tests here do not clear it between actions, so a
    // check means most when the expected tip differs from the one before.
    std::string Tip() const { return h.Text("TipsPanel/TipsBg/Text"); }
};
}  // namespace

// The steps run on one save and each starts from the count the last one left. Missed days do not
// skip prizes: the sign-in on the 25th gives prize 3, although the 22nd to the 24th went unsigned.
TEST_F(InGame, SignInByCalendarDayInOrderWhateverDaysAreMissedAndNotAfterTheClockMovesBack) {
    struct Step {
        int month, day, hour, minute;
        bool canSign;
        // The button is pressed on refused steps too, so there the count must equal that of the
        // step before.
        int32_t signedAfter;  // after pressing the button
        int64_t diamonds, gold;
        // Staff id of the prize, with 0 meaning that the day gives no staff.
        int32_t staff;
    };
    const Step steps[] = {
        {5, 20, 23, 59, true, 1, 10, 0, 0},           // day 1: 10 diamonds
        {5, 20, 23, 59, false, 1, 0, 0, 0},           // the same day again
        {5, 21, 0, 1, true, 2, 0, 0, 114},            // two minutes later is the next day: staff 114
        {5, 25, 9, 0, true, 3, 0, 1800, 0},           // days missed: the next prize, 10/s x 180
        {5, 24, 9, 0, false, 3, 0, 0, 0},             // clock moved back a day: no sign-in
        {5, 26, 9, 0, true, 4, 30, 0, 0},             //
        {5, 27, 9, 0, true, 5, 0, 3000, 0},           //
        {5, 28, 9, 0, true, 6, 0, 6000, 0},           //
        {5, 29, 9, 0, true, 7, 0, 0, 7},              // day 7: staff 7
        {5, 30, 9, 0, false, 7, 0, 0, 0},             // the sign-in is over
    };
    for (const Step& s : steps) {
        SetLocalTime(s.month, s.day, s.hour, s.minute);
        const std::string at = std::to_string(s.month) + "-" + std::to_string(s.day);
        SevenSignPanel* panel = h.Open<SevenSignPanel>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(h.Text("SevenSignPanel/Window/OperateBtn/Text"), s.canSign ? "签到" : "已签到") << at;
        // Balances are read after the panel opens and just before the click, so the differences
        // below belong to the click alone.
        const int64_t gold = h.data().gold;
        const int32_t diamonds = h.data().rareDiamond;
        // If the staff member were already owned, finding them in the list afterwards would prove
        // nothing, so the check below is skipped in that case.
        const bool hadStaff = s.staff != 0 && h.data().workerList.contains(s.staff);
        h.Click("SevenSignPanel/Window/OperateBtn");
        EXPECT_EQ(h.data().sevenDaySign, s.signedAfter) << at;
        EXPECT_EQ(h.data().rareDiamond - diamonds, s.diamonds) << at;
        EXPECT_EQ(h.data().gold - gold, s.gold) << at;
        if (s.staff != 0 && !hadStaff) {
            EXPECT_TRUE(h.data().workerList.contains(s.staff)) << at;
        }
        // Holds for paid and refused steps alike: after the press, today is either newly signed or
        // was not open for signing.
        EXPECT_EQ(h.Text("SevenSignPanel/Window/OperateBtn/Text"), "已签到") << at;
        EXPECT_FALSE(panel->operateBtn->interactable()) << at;
        // Signing reaches the disk at once.
        const auto onDisk = Save::ReadData();
        ASSERT_TRUE(onDisk);
        EXPECT_EQ(onDisk->sevenDaySign, s.signedAfter) << at;
        panel->Close();
    }
}

// A day signed stays signed whatever the clock did since: set back and returned, the next card
// opens on the next date and not a day early; set back more than a week, the clock is taken as
// corrected, as the daily reset takes it.
TEST_F(InGame, ADaySignedStaysSignedWhenTheClockGoesBackAndReturns) {
    constexpr double kDay = 86400;
    struct Case {
        const char* what;
        // Seconds added to the clock, applied in order, with a relaunch for each entry. With the
        // signature on 21 May, {-kDay, kDay} ends on the 21st again and stays closed, a further
        // kDay reaches the 22nd and opens card 2, and -8 days lands on 13 May, past the week's
        // limit.
        std::vector<double> moves;  // clock moves, each while the game is closed, with play after
        bool canSign;
    };
    const Case cases[] = {
        {"back a day", {-kDay}, false},
        {"back a day and returned", {-kDay, kDay}, false},
        {"back, returned, the next day", {-kDay, kDay, kDay}, true},
        {"back more than a week", {-8 * kDay}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case puts back the date, the count and the stamp, because the case before may have
        // signed day 2 and moved the clock.
        SetLocalTime(5, 21, 12, 0);
        h.data().sevenDaySign = 1;
        h.data().lastSignTime = NumberUtil::GetCurTimeSeconds();
        // The state was written in memory only, and the relaunch starts from the saved game, so it
        // has to be on disk first.
        h.root().SaveNow();
        for (const double move : c.moves) {
            h.Relaunch(move);
            h.EnterGame();
            // A minute of play after the move lets the running game act on the changed clock. If
            // it replaced the stamp with the earlier date, the next card would open too soon once
            // the clock returned.
            h.Advance(60);
        }
        EXPECT_EQ(HuodongMgr::CanSign(), c.canSign);
        h.Open<SevenSignPanel>();
        EXPECT_EQ(h.Text("SevenSignPanel/Window/OperateBtn/Text"), c.canSign ? "签到" : "已签到");
        h.Click("SevenSignPanel/Window/OperateBtn");
        EXPECT_EQ(h.data().sevenDaySign, c.canSign ? 2 : 1);
        h.ui().GetUI<SevenSignPanel>()->Close();
    }
}

// Cells count from 0 while sevenDaySign counts days done. With 3 days done, cells 0 to 2 carry the
// signed mark and cell 3 is today's.
TEST_F(InGame, SignInCellsShowSignedTodayAndLater) {
    h.data().sevenDaySign = 3;
    SevenSignPanel* panel = h.Open<SevenSignPanel>();
    for (size_t i = 0; i < panel->items.size(); ++i) {
        EXPECT_EQ(panel->items[i].signedMark->activeSelf(), i < 3) << i;
        EXPECT_EQ(panel->items[i].today->activeSelf(), i == 3) << i;
    }
}

TEST_F(InGame, OnlineRewardOpensAtItsMinuteAndPaysOnceADay) {
    // Row 3: five minutes, five experience books (staff chips).
    const OnlineRewards& row = OnlineRow(h, 3);
    // The times in the cases below are worked out from this value: 5 minutes x 60 = 300 seconds.
    // If the table changes, the test stops here and not at a puzzling mismatch further down.
    ASSERT_EQ(row.times, 5);
    struct Case {
        int32_t online;
        State state;
        const char* button;
    };
    // 299 and 300 sit on either side of the opening second; 4000 shows that an unclaimed reward
    // stays ready long after it opened.
    for (const Case c : {Case{0, State::NotYet, "5分钟"}, Case{299, State::NotYet, "5分钟"},
                         Case{300, State::Ready, "领取"}, Case{4000, State::Ready, "领取"}}) {
        h.data().todayOnlineTimes = c.online;
        EXPECT_EQ(HuodongMgr::OnlineState(row), c.state) << c.online;
        OnlinePanel* panel = h.Open<OnlinePanel>();
        ASSERT_GE(panel->items.size(), 3u);
        EXPECT_EQ(panel->items[2].btnText->text(), c.button) << c.online;
        panel->Close();
    }
    h.data().todayOnlineTimes = 299;
    // The panel stays open from here on while the online time is changed beneath it, so OnClick
    // must go by the current time and not by what was shown on opening.
    OnlinePanel* panel = h.Open<OnlinePanel>();
    const int32_t books = Tool(h, 8);
    panel->items[2].OnClick();
    EXPECT_EQ(Tip(), "时间还没到哦");
    EXPECT_EQ(Tool(h, 8), books);

    h.data().todayOnlineTimes = 300;
    panel->items[2].OnClick();
    EXPECT_EQ(Tool(h, 8), books + 5);
    EXPECT_EQ(panel->items[2].btnText->text(), "已领取");
    // The mark and the prize reach the disk together.
    const auto onDisk = Save::ReadData();
    ASSERT_TRUE(onDisk);
    // Index 2 is the record of row 3, as records are kept at id - 1.
    EXPECT_EQ((*onDisk->todayOnlineGetRecordList)[2], 1);
    EXPECT_EQ(onDisk->gameToolsData.at(8).num, books + 5);

    panel->items[2].OnClick();
    EXPECT_EQ(Tip(), "已经领取过该奖励");
    EXPECT_EQ(Tool(h, 8), books + 5);

    // Gold rows pay seconds of income; with no income yet a row pays nothing, stays ready and says why.
    h.data().todayOnlineTimes = 3 * 60;
    // The rate is put back after the refused claim, because the 1200 expected below is 120 seconds
    // of income at 10 a second.
    const float rate = h.data().goldSpeed;
    h.data().goldSpeed = 0;
    panel->items[1].OnClick();
    EXPECT_EQ(Tip(), HuodongMgr::kNothingPaidYet);
    EXPECT_EQ(HuodongMgr::OnlineState(OnlineRow(h, 2)), State::Ready);
    h.data().goldSpeed = rate;
    const int64_t gold = h.data().gold;
    // Called without the panel, to check the returned grant as well as the balance. It also shows
    // that the refused click did not use up the claim.
    EXPECT_EQ(HuodongMgr::ClaimOnline(OnlineRow(h, 2)).amount, 1200);
    EXPECT_EQ(h.data().gold - gold, 1200);

    // A new day: claims and minutes start again.
    h.root().ResetLocalData();
    EXPECT_EQ(h.data().todayOnlineTimes, 0);
    EXPECT_EQ(HuodongMgr::OnlineState(row), State::NotYet);
}

// The rows share one save. Row 1 is refused at 0 videos, pays at 1 and is refused at 50 because it
// is taken by then; row 2 is refused at 2 and pays at 3.
TEST_F(InGame, PassGiftsOpenAtTheirVideoCountAndPayEachKindOnce) {
    struct Case {
        int32_t id;  // row: adv_num, kind
        int32_t adTimes;
        bool pays;
    };
    const int32_t books = Tool(h, 8);
    const int32_t diamonds = h.data().rareDiamond;
    for (const Case c : {Case{1, 0, false}, Case{1, 1, true}, Case{1, 50, false} /* taken */, Case{2, 2, false},
                         Case{2, 3, true}, Case{7, 20, true}, Case{9, 30, true}}) {
        // The count is set outright and may go down, as from 50 to 2 between rows 1 and 2, so each
        // result depends on this count and the row's own record.
        h.data().adTimes = c.adTimes;
        EXPECT_EQ(static_cast<bool>(HuodongMgr::ClaimPass(PassRow(h, c.id))), c.pays) << c.id << " " << c.adTimes;
    }
    // Differences are taken over the whole loop, so a second payment of row 1 would show here as
    // more than 20.
    EXPECT_EQ(h.data().rareDiamond - diamonds, 20);  // row 1
    EXPECT_EQ(Tool(h, 8) - books, 10);               // row 2
    EXPECT_EQ(h.data().wareHouseData.at(9), 1);      // row 7: one unit of dish 9
    EXPECT_GE(Tool(h, 4), 1);                        // row 9: item 4
    const auto onDisk = Save::ReadData();
    ASSERT_TRUE(onDisk);
    for (int32_t id : {1, 2, 7, 9}) EXPECT_EQ((*onDisk->passGetRecordList)[static_cast<size_t>(id) - 1], 1) << id;
    // Pass claims survive the day.
    h.root().ResetLocalData();
    EXPECT_EQ(HuodongMgr::PassState(PassRow(h, 1)), State::Claimed);
}

// Gifts 1 and 2 are taken, so the focus is index 2, shown to the player as gift 3. That gift needs
// 5 videos, and 3 watched give "3/5" and a bar of 3 / 5 = 0.6.
TEST_F(InGame, PassPanelFocusTipsAndProgress) {
    h.data().adTimes = 3;
    h.data().passGetRecordList = std::vector<int32_t>(10, 0);
    (*h.data().passGetRecordList)[0] = (*h.data().passGetRecordList)[1] = 1;
    EXPECT_EQ(HuodongMgr::PassFocus(), 2);
    PassPanel* panel = h.Open<PassPanel>();
    EXPECT_EQ(panel->targetText->text(), "礼物3目标");
    EXPECT_EQ(panel->proText->text(), "3/5");
    EXPECT_FLOAT_EQ(panel->proImg->fillAmount(), 0.6f);
    EXPECT_TRUE(panel->items[0].claimedLeft->activeSelf());
    EXPECT_TRUE(panel->items[1].claimedRight->activeSelf());
    h.Click("PassPanel/Window/Cell1");
    EXPECT_EQ(Tip(), "这个宝藏已经收取过了，去瞅瞅下一个吧");
    h.Click("PassPanel/Window/Cell3");
    EXPECT_EQ(Tip(), "条件不太复合唉，再努力下吧");
    // The count rises while the panel is open. The same cell that just refused must now pay, and
    // the target text must move on to gift 4 without reopening.
    h.data().adTimes = 100;
    h.Click("PassPanel/Window/Cell3");
    EXPECT_EQ(HuodongMgr::PassState(PassRow(h, 3)), State::Claimed);
    EXPECT_EQ(panel->targetText->text(), "礼物4目标");
    // Everything claimed: the focus stays on the last gift.
    h.data().passGetRecordList = std::vector<int32_t>(10, 1);
    EXPECT_EQ(HuodongMgr::PassFocus(), 9);
}

TEST_F(InGame, ShortOrMissingRecordListsReadAsNotTakenAndGrowWhenClaimed) {
    h.data().adTimes = 100;
    // Two entries cover only rows 1 and 2. Row 5 lies past the end and reads as not taken, and
    // claiming it must lengthen the list to hold index 4.
    h.data().passGetRecordList = std::vector<int32_t>{1, 1};
    h.data().todayOnlineGetRecordList.reset();
    h.data().todayOnlineTimes = 100000;
    EXPECT_EQ(HuodongMgr::PassState(PassRow(h, 1)), State::Claimed);
    EXPECT_EQ(HuodongMgr::PassState(PassRow(h, 5)), State::Ready);
    EXPECT_TRUE(HuodongMgr::ClaimPass(PassRow(h, 5)));
    ASSERT_GE(h.data().passGetRecordList->size(), 5u);
    EXPECT_EQ((*h.data().passGetRecordList)[4], 1);
    EXPECT_TRUE(HuodongMgr::ClaimOnline(OnlineRow(h, 10)));
    EXPECT_EQ(HuodongMgr::OnlineState(OnlineRow(h, 10)), State::Claimed);
    // These ids map to indexes -1, -2 and 999, all outside the list, and must be answered with
    // false and no read out of range.
    for (int32_t id : {0, -1, 1000}) EXPECT_FALSE(HuodongMgr::Taken(h.data().passGetRecordList, id)) << id;
    // A row that needs no video reads as a full bar, not a division by zero.
    AdvCollect free = PassRow(h, 1);
    free.adv_num = 0;
    EXPECT_FLOAT_EQ(HuodongMgr::PassProgress(free), 1.0f);
}

// Payment needs a fill of 100 and at least one claim left. The first two cases fail one condition
// each, at 99 and at 0 claims; the last two pay exactly the stored gold, and the last one uses up
// the final claim.
TEST_F(InGame, PiggyBankFillFullStateAndDailyLimit) {
    struct Case {
        int32_t exp, gold, times;
        const char* tip;  // "" pays
    };
    for (const Case c : {Case{99, 5000, 10, "别急，存满了再来"}, Case{100, 5000, 0, "今日领取次数达到上限"},
                         Case{100, 5000, 10, ""}, Case{100, 777, 1, ""}}) {
        PlayerPrefs::SetInt(DataObject::SaveBankExp, c.exp);
        PlayerPrefs::SetInt(DataObject::SaveBankGold, c.gold);
        PlayerPrefs::SetInt(DataObject::SaveBankTimes, c.times);
        SaveBankPanel* panel = h.Open<SaveBankPanel>();
        EXPECT_EQ(panel->proText->text(), std::to_string(c.exp) + "%");
        EXPECT_EQ(panel->timesText->text(), "今日剩余次数：" + std::to_string(c.times));
        const int64_t before = h.data().gold;
        // The bank is empty on disk by the time the gold arrives.
        int32_t expWhenPaid = -1;
        const int listener = h.root().currencyChanged.AddListener(
            [&] { expWhenPaid = PlayerPrefs::GetInt(DataObject::SaveBankExp, -1); });
        h.Click("SaveBankPanel/Window/OperateBtn");
        // The listener holds a reference to a local of this loop pass, so it must be removed
        // before the pass ends.
        h.root().currencyChanged.RemoveListener(listener);
        // An empty tip marks a paying case; a refused one must leave both the gold and the fill as
        // they were.
        if (*c.tip) {
            EXPECT_EQ(Tip(), c.tip) << c.exp << " " << c.times;
            EXPECT_EQ(h.data().gold, before);
            EXPECT_EQ(PlayerPrefs::GetInt(DataObject::SaveBankExp), c.exp);
        } else {
            EXPECT_EQ(h.data().gold - before, c.gold);
            EXPECT_EQ(expWhenPaid, 0);
            EXPECT_EQ(PlayerPrefs::GetInt(DataObject::SaveBankGold), 0);
            EXPECT_EQ(PlayerPrefs::GetInt(DataObject::SaveBankTimes), c.times - 1);
            EXPECT_EQ(panel->proText->text(), "0%");
        }
        panel->Close();
    }
    // A new day gives the claims back; the fill stays.
    PlayerPrefs::SetInt(DataObject::SaveBankTimes, 0);
    PlayerPrefs::SetInt(DataObject::SaveBankExp, 40);
    h.root().ResetLocalData();
    EXPECT_EQ(PlayerPrefs::GetInt(DataObject::SaveBankTimes), 10);
    EXPECT_EQ(PlayerPrefs::GetInt(DataObject::SaveBankExp), 40);
}

TEST_F(InGame, HubDotsFollowEachScheduleAndButtonsOpenTheirPanels) {
    struct Case {
        int32_t signedDays;
        bool signedToday;
        int32_t online, adTimes, bankExp;
        bool signShown, sign, onlineDot, pass, bank;
    };
    // In the second row today is already signed, so the button stays without its dot, while a
    // minute online, one video and a full bank light the other three. In the third, seven signed
    // days hide the sign-in button, and a fill of 99 is one short of the bank's dot.
    const Case cases[] = {
        {0, false, 0, 0, 0, true, true, false, false, false},
        {3, true, 60, 1, 100, true, false, true, true, true},
        {7, false, 0, 0, 99, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        h.data().sevenDaySign = c.signedDays;
        // LongAgo puts the last signature far enough back that today counts as unsigned.
        h.data().lastSignTime = c.signedToday ? NumberUtil::GetCurTimeSeconds() : NumberUtil::LongAgo();
        h.data().todayOnlineTimes = c.online;
        h.data().adTimes = c.adTimes;
        PlayerPrefs::SetInt(DataObject::SaveBankExp, c.bankExp);
        HuodongPanel* hub = h.Open<HuodongPanel>();
        EXPECT_EQ(hub->signBtn->gameObject()->activeSelf(), c.signShown) << c.signedDays;
        EXPECT_EQ(hub->signRedHot->activeSelf(), c.sign) << c.signedDays;
        EXPECT_EQ(hub->onlineRedHot->activeSelf(), c.onlineDot) << c.signedDays;
        EXPECT_EQ(hub->passRedHot->activeSelf(), c.pass) << c.signedDays;
        EXPECT_EQ(hub->saveBankRedHot->activeSelf(), c.bank) << c.signedDays;
        hub->Close();
    }
    for (const char* page : {"SaveBankBtn:SaveBankPanel", "PassBtn:PassPanel", "OnlineBtn:OnlinePanel"}) {
        const std::string s = page;
        // Each entry is "button:panel", split at the colon: the part before names the button to
        // click and the part after names the panel that must open in place of the hub.
        const std::string btn = s.substr(0, s.find(':')), panel = s.substr(s.find(':') + 1);
        h.Open<HuodongPanel>();
        ASSERT_TRUE(h.Click("HuodongPanel/Window/" + btn)) << btn;
        h.Advance(0.5);
        EXPECT_TRUE(h.Active(panel)) << panel;
        EXPECT_FALSE(h.Active("HuodongPanel")) << panel;
        h.ui().GetUI(panel)->Close();
    }
}
