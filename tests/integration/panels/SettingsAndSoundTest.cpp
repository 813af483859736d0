#include <gtest/gtest.h>

#include "services/AudioMgr.h"
#include "save/DataObject.h"
#include "GameHarness.h"
#include "ui/HelpPanel.h"
#include "ui/UiHooks.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "sdk/SDKMgr.h"

using engine::AudioSystem;
using engine::PlayerPrefs;

TEST(Sound, MusicSwitchedOffKeepsNewMusicPlayingSilently) {
    HarnessOptions o;
    o.music = false;
    GameHarness h(o);
    AudioMgr::Instance()->PlayBgm(AudioMgr::RelaxBgm);
    AudioMgr::Instance()->PlayBgm(AudioMgr::CreatingBgm);
    EXPECT_EQ(AudioSystem::Main().MusicName(), "CreatingBgm");
    EXPECT_TRUE(AudioSystem::Main().MusicPlaying());
    EXPECT_EQ(AudioSystem::Main().MusicVolume(), 0.0f);

    // Switching music on in the settings makes it audible at once, without a restart of the clip.
    h.Open<HelpPanel>();
    EXPECT_EQ(h.ui().GetUI<HelpPanel>()->musicBtn->GetComponent<engine::Image>()->sprite(),
              "ui_btn_disabled");
    EXPECT_TRUE(h.Click("HelpPanel/Window/Music/MusicBtn"));
    EXPECT_EQ(PlayerPrefs::GetInt(DataObject::Setting_music), 1);
    EXPECT_EQ(AudioSystem::Main().MusicVolume(), 1.0f);
    EXPECT_EQ(AudioSystem::Main().MusicName(), "CreatingBgm");
    EXPECT_EQ(h.Text("HelpPanel/Window/Music/MusicBtn/Text"), "开启");

    // The switch is the player's: it holds at the next start.
    h.Relaunch();
    h.Open<HelpPanel>();
    EXPECT_EQ(h.Text("HelpPanel/Window/Music/MusicBtn/Text"), "开启");
    AudioMgr::Instance()->PlayBgm(AudioMgr::RelaxBgm);
    EXPECT_EQ(AudioSystem::Main().MusicVolume(), 1.0f);
}

TEST(Sound, EffectsOffPlayNothingAndTheNextEffectFollowsTheSwitch) {
    HarnessOptions o;
    o.effects = false;
    GameHarness h(o);
    const int started = AudioSystem::Main().EffectsStarted();
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    AudioMgr::Instance()->PlaySfx(AudioMgr::Gold);
    EXPECT_EQ(AudioSystem::Main().EffectsStarted(), started);

    h.Open<HelpPanel>();
    h.Click("HelpPanel/Window/Effect/EffectBtn");
    EXPECT_EQ(PlayerPrefs::GetInt(DataObject::Setting_effect), 1);
    EXPECT_EQ(h.Text("HelpPanel/Window/Effect/EffectBtn/Text"), "开启");
    AudioMgr::Instance()->PlaySfx(AudioMgr::Get);
    EXPECT_EQ(AudioSystem::Main().LastEffect(), "get");
    EXPECT_GT(AudioSystem::Main().EffectsStarted(), started);
}

namespace {
// A redemption service that knows one code.
void FakeRedemption(const std::string& json, int* confirms = nullptr) {
    SDKMgr::Instance()->redemptionInquire = [json](const std::string& code, auto ok, auto fail) {
        if (code == "GIFT2026")
            ok(json);
        else
            fail(404, "unknown code");
    };
    SDKMgr::Instance()->redemptionConfirm = [confirms](const std::string&, auto ok, auto) {
        if (confirms) ++*confirms;
        ok("ok");
    };
}

std::string Package(const std::vector<std::pair<std::string, int>>& items) {
    std::string tools;
    for (const auto& [key, count] : items)
        tools += std::string(tools.empty() ? "" : ",") + R"({"name":"奖励","key":")" + key + R"(","count":)" +
                 std::to_string(count) + "}";
    return R"({"code":"GIFT2026","redemption_package_id":7,"redemption_package_name":"新春礼包","tools":[)" +
           tools + R"(],"started_at":0,"expired_at":0,"timestamp":0})";
}

struct Popups {
    std::vector<std::pair<int, int>> shown;  // drop id, amount
    std::function<void()> close;
    void Install() {
        UiHooks::Get().showReward = [this](int dropId, int num, std::function<void()> onClose) {
            shown.emplace_back(dropId, num);
            close = std::move(onClose);
        };
    }
    // The player closes the pop-up on screen.
    bool CloseOne() {
        if (!close) return false;
        auto c = std::move(close);
        close = nullptr;
        c();
        return true;
    }
};

void Redeem(GameHarness& h) {
    h.Open<HelpPanel>();
    h.ui().GetUI<HelpPanel>()->inputText->SetText("GIFT2026");
    ASSERT_TRUE(h.Click("HelpPanel/Window/Change/InputNode/ConfirmBtn"));
    ASSERT_TRUE(h.Active("HelpPanel/Window/RewardShow"));
    ASSERT_TRUE(h.Click("HelpPanel/Window/RewardShow/TakeBtn"));
}
}  // namespace

TEST(GiftCode, HandsOutFromTheLastItemToTheFirstOnePopUpAtATime) {
    GameHarness h;
    Popups popups;
    popups.Install();
    int confirms = 0;
    FakeRedemption(Package({{"1", 50}, {"2", 8000}, {"3", 4}}), &confirms);
    const int32_t diamonds = h.data().rareDiamond;
    const int64_t gold = h.data().gold;
    const int32_t books = h.data().gameToolsData.contains(8) ? h.data().gameToolsData.at(8).num : 0;

    h.Open<HelpPanel>();
    h.ui().GetUI<HelpPanel>()->inputText->SetText("GIFT2026");
    h.Click("HelpPanel/Window/Change/InputNode/ConfirmBtn");
    EXPECT_FALSE(h.Active("HelpPanel/Window/Change"));
    const auto& slots = h.ui().GetUI<HelpPanel>()->rewardObjList;
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0]->Find("Icon")->GetComponent<engine::Image>()->sprite(), "drop_diamond");
    EXPECT_EQ(slots[2]->Find("Icon")->GetComponent<engine::Image>()->sprite(), "drop_book");
    EXPECT_EQ(h.Text("HelpPanel/Window/RewardShow/List/HelpRewardItem(Clone)/Num"), "50");
    h.Click("HelpPanel/Window/RewardShow/TakeBtn");
    EXPECT_EQ(confirms, 1);

    EXPECT_EQ(popups.shown, (std::vector<std::pair<int, int>>{{8, 4}}));
    EXPECT_EQ(h.data().gameToolsData.at(8).num, books + 4);
    EXPECT_EQ(h.data().gold, gold);  // not yet: the next item waits for this pop-up
    popups.CloseOne();
    EXPECT_EQ(h.data().gold, gold + 8000);
    popups.CloseOne();
    EXPECT_EQ(h.data().rareDiamond, diamonds + 50);
    EXPECT_EQ(popups.shown, (std::vector<std::pair<int, int>>{{8, 4}, {2, 8000}, {1, 50}}));
    popups.CloseOne();
    EXPECT_FALSE(popups.CloseOne());

    // Every step reached the save.
    h.Relaunch(60);
    EXPECT_EQ(h.data().rareDiamond, diamonds + 50);
    EXPECT_EQ(h.data().gold, gold + 8000);
    EXPECT_EQ(h.data().gameToolsData.at(8).num, books + 4);
}

TEST(GiftCode, AnUnknownKindEndsTheHandOut) {
    GameHarness h;
    Popups popups;
    popups.Install();
    FakeRedemption(Package({{"1", 50}, {"9", 1}, {"2", 8000}}));
    const int32_t diamonds = h.data().rareDiamond;
    const int64_t gold = h.data().gold;
    Redeem(h);
    while (popups.CloseOne()) {
    }
    EXPECT_EQ(popups.shown, (std::vector<std::pair<int, int>>{{2, 8000}}));
    EXPECT_EQ(h.data().gold, gold + 8000);
    EXPECT_EQ(h.data().rareDiamond, diamonds);
}

TEST(GiftCode, WithoutAPopUpEveryItemIsStillHandedOut) {
    GameHarness h;  // no reward pop-up wired: each counts as closed at once
    FakeRedemption(Package({{"1", 5}, {"1", 6}, {"2", 7}}));
    const int32_t diamonds = h.data().rareDiamond;
    Redeem(h);
    EXPECT_EQ(h.data().rareDiamond, diamonds + 11);
    EXPECT_EQ(h.ui().GetUI<HelpPanel>()->showTimes, 0);
    EXPECT_TRUE(h.Logged("界面钩子未接入: showReward"));
}

TEST(GiftCode, EmptyUnknownAndMalformedCodesAreRefused) {
    GameHarness h;
    FakeRedemption("{\"tools\": 5}");
    h.Open<HelpPanel>();
    h.Click("HelpPanel/Window/Change/InputNode/ConfirmBtn");
    EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "请输入有效内容");

    h.ui().GetUI<HelpPanel>()->inputText->SetText("NOPE");
    h.Click("HelpPanel/Window/Change/InputNode/ConfirmBtn");
    EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "无效兑换码");

    h.ui().GetUI<HelpPanel>()->inputText->SetText("GIFT2026");
    h.Click("HelpPanel/Window/Change/InputNode/ConfirmBtn");
    EXPECT_TRUE(h.Logged("gift package: tools: not a list"));
    EXPECT_TRUE(h.Active("HelpPanel/Window/Change"));
}

TEST(GiftCode, ReopeningClearsTheEntryAndHidesTheRewards) {
    GameHarness h;
    FakeRedemption(Package({{"2", 10}}));
    h.Open<HelpPanel>();
    h.ui().GetUI<HelpPanel>()->inputText->SetText("GIFT2026");
    h.Click("HelpPanel/Window/Change/InputNode/ConfirmBtn");
    h.Click("HelpPanel/Window/CloseBtn");
    HelpPanel* help = h.Open<HelpPanel>();
    EXPECT_EQ(help->inputText->text(), "");
    EXPECT_FALSE(help->rewardShowNode->activeSelf());
    EXPECT_FALSE(help->rewardObjList[0]->activeSelf());
    EXPECT_TRUE(h.Active("HelpPanel/Window/Change/InputNode"));
}
