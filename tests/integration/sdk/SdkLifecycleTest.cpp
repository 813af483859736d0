/*
 * Checks the SDK around the game's life: start and login, a forced stop, the banner, the privacy
 * page and the start screen. The login answer and the forced stop come as the harness advances, so
 * those tests add their listeners first, then let time pass and look at what arrived. Harness
 * options switch the banner and the forced stop on, and a relaunch shows what was really stored.
 */
#include <gtest/gtest.h>

#include <cmath>
#include "SdkTestSupport.h"
#include "TestPaths.h"
#include "app/GameScene.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "sdk/NativeAD.h"
#include "sdk/SDKMgr.h"
#include "ui/HelpPanel.h"
#include "ui/LocalSdk.h"
#include "ui/StartPanel.h"

TEST(SdkStart, LoginSucceedsOnTheNextFrameWithALocalAdult) {
    GameHarness h;
    SDKMgr& sdk = *SDKMgr::Instance();
    std::vector<std::string> users;
    std::vector<bool> adults;
    sdk.onLoginSuccess.AddListener([&](const SdkLoginUser& u) { users.push_back(u.userId); });
    sdk.onRealNameSuccess.AddListener([&](bool adult, const std::string&) { adults.push_back(adult); });
    sdk.Init();
    sdk.login();
    // The answer must not arrive inside login() itself; it takes a frame.
    EXPECT_TRUE(users.empty());
    h.Advance(1.0 / 60);
    const std::string device = engine::PlayerPrefs::GetString(LocalSdk::kDeviceIdKey);
    ASSERT_EQ(device.size(), 32u);
    EXPECT_EQ(users, (std::vector<std::string>{"local-" + device}));
    EXPECT_EQ(adults, (std::vector<bool>{true}));
    // A further second must not bring a second login answer.
    h.Advance(1);
    EXPECT_EQ(users.size(), 1u);

    EXPECT_EQ(h.Analytics("kivaro_game_init").size(), 1u);
    EXPECT_EQ(h.Analytics("kivaro_game_login").size(), 1u);
    // The event carries this fixed word, so the user id built from the device id stays out of it.
    EXPECT_EQ(h.Analytics("kivaro_game_login")[0]["params"]["username"], "string");

    // The device keeps its id.
    h.Relaunch();
    SDKMgr::Instance()->Init();
    EXPECT_EQ(engine::PlayerPrefs::GetString(LocalSdk::kDeviceIdKey), device);
}

TEST(SdkStart, PlayMustStopSavesAndQuits) {
    HarnessOptions o;
    o.config.stopPlayAfter = 3;
    GameHarness h(o);
    int stops = 0;
    SDKMgr::Instance()->onAntiAddictionCallback.AddListener([&] { ++stops; });
    SDKMgr::Instance()->Init();
    const int64_t gold = h.data().gold;
    h.data().gold += 123;  // changed, not yet saved
    h.Advance(2.9);
    EXPECT_FALSE(engine::Application::quitRequested());
    // 2.9 + 0.2 = 3.1 seconds crosses the limit of 3. The test did not save the gold added above,
    // so the stop has to save before the game quits.
    h.Advance(0.2);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(engine::Application::quitRequested());
    h.Relaunch();
    EXPECT_EQ(h.data().gold, gold + 123);
}

TEST(NativeAd, AHouseBannerAtTheAskedPlaceThatClosesItself) {
    HarnessOptions o;
    o.config.nativeAd = true;
    GameHarness h(o);
    SDKMgr::Instance()->Init();
    SDKMgr::Instance()->login();
    NativeAD& ad = *NativeAD::Instance();
    // 450 pixels across for 750 units.
    EXPECT_NEAR(ad.rate, 0.6f, 1e-4);
    // The expected sizes use ad.rate and not 0.6, because 0.6 * 285 is exactly 171 and a rate a
    // hair lower would round down to 170. The width comes to 328.8 and is cut to 328.
    EXPECT_EQ(ad.width, static_cast<int>(std::floor(ad.rate * 548)));
    EXPECT_EQ(ad.height, static_cast<int>(std::floor(ad.rate * 285)));
    ASSERT_EQ(ad.nativeAds.size(), 1u);

    ad.ShowNativeAd(60, 700);
    engine::GameObject* banner = h.Find("Canvas/PopLayer/LocalNativeAd(Clone)");
    ASSERT_TRUE(banner && banner->activeInHierarchy());
    // Its bottom-left corner sits at the asked pixel, its size is the asked size.
    const auto& layout = engine::Engine::Current()->layout();
    const auto corners = banner->transform()->GetWorldCorners();
    const engine::Vector2 bottomLeft = layout.CanvasToScreen({corners[0].x, corners[0].y});
    const engine::Vector2 topRight = layout.CanvasToScreen({corners[2].x, corners[2].y});
    EXPECT_NEAR(bottomLeft.x, 60, 0.5);
    EXPECT_NEAR(bottomLeft.y, 700, 0.5);
    EXPECT_NEAR(topRight.x - bottomLeft.x, ad.width, 0.5);
    // Screen y grows downwards, so the bottom edge has the larger value and the subtraction is the
    // other way round from x.
    EXPECT_NEAR(bottomLeft.y - topRight.y, ad.height, 0.5);
    EXPECT_EQ(h.Text("Canvas/PopLayer/LocalNativeAd(Clone)/Label/Text"), "广告（本地演示）");
    EXPECT_TRUE(h.Logged("Native ad shown, width = " + std::to_string(ad.width)));
    ASSERT_TRUE(h.Screenshot(testpaths::BinaryDir() / "screenshots" / "native-banner.png"));

    EXPECT_TRUE(h.Click("Canvas/PopLayer/LocalNativeAd(Clone)/CloseBtn"));
    h.Advance(1.0 / 60);
    EXPECT_EQ(h.Find("Canvas/PopLayer/LocalNativeAd(Clone)"), nullptr);
    EXPECT_EQ(ad.showAd, nullptr);

    // Nothing loaded: a new load starts and nothing shows.
    ad.ShowNativeAd(60, 700);
    EXPECT_TRUE(h.Logged("nothing can be show"));
    // Closing by the button loaded nothing new, unlike DisPose below. The call above found the
    // list empty and filled it, so the next one can show a banner without a frame in between.
    EXPECT_EQ(ad.nativeAds.size(), 1u);
    ad.ShowNativeAd(60, 700);
    ASSERT_NE(ad.showAd, nullptr);
    // Taking it away loads the next one.
    ad.DisPose();
    h.Advance(1.0 / 60);
    EXPECT_EQ(h.Find("Canvas/PopLayer/LocalNativeAd(Clone)"), nullptr);
    EXPECT_EQ(ad.nativeAds.size(), 1u);
}

TEST(NativeAd, SwitchedOffNothingLoads) {
    GameHarness h;  // nativeAd off
    SDKMgr::Instance()->Init();
    SDKMgr::Instance()->login();
    // Exists is asked first so that the check does not call for an instance when none was made.
    EXPECT_FALSE(NativeAD::Exists() && !NativeAD::Instance()->nativeAds.empty());
}

TEST(Privacy, TheHelpPanelOpensWhatTheDeviceKeeps) {
    GameHarness h;
    h.Open<HelpPanel>();
    ASSERT_TRUE(h.Click("HelpPanel/Window/PrivacyBtn"));
    ASSERT_TRUE(h.Active("PrivacyPanel"));
    const std::string text = h.Text("PrivacyPanel/Window/Content/Text");
    for (const char* kept : {"存档", "设置", "统计日志", "不会离开这台设备"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
    // The page names the folder the running game really uses, not a fixed text.
    EXPECT_EQ(h.Text("PrivacyPanel/Window/Path"), "存放位置：" + h.dataDir().string());
    EXPECT_TRUE(h.Click("PrivacyPanel/Window/OkBtn"));
    EXPECT_FALSE(h.Active("PrivacyPanel"));
}

TEST(SdkStart, TheStartScreenStartsTheSdkAndShowsItsNoNetworkPrompt) {
    GameHarness h;
    StartPanel* start = StartPanel::Create(h.ui().CanvasTrans()->gameObject());
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(h.Analytics("kivaro_game_init").size(), 1u);
    EXPECT_FALSE(start->NoWebTipsPanel->activeSelf());
    SDKMgr::Instance()->InitFail();
    EXPECT_TRUE(start->NoWebTipsPanel->activeSelf());

    // The start button logs in as the game loads.
    GameScene::Register();
    // The start button leads into the game scene, so that has to be registered before.
    start->OnStart();
    h.Advance(0.1);
    EXPECT_EQ(h.Analytics("kivaro_game_login").size(), 1u);
    // Creating the panel already started the SDK, so the button logs in without a second start.
    EXPECT_EQ(h.Analytics("kivaro_game_init").size(), 1u);
}
