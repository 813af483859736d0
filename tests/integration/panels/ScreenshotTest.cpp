#include <gtest/gtest.h>

#include "GameHarness.h"
#include "ui/HelpPanel.h"
#include "ui/PopTips.h"
#include "ui/TipsPanel.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Image.h"

// The common pop-ups as a player sees them, written to <build>/screenshots/panels-*.png.
TEST(Screenshots, CommonPopUpsAreDrawn) {
    HarnessOptions o;
    o.width = 750;
    o.height = 1334;
    const auto dir = testpaths::BinaryDir() / "screenshots";
    struct Shot {
        const char* file;
        std::function<void(GameHarness&)> show;
    };
    const Shot shots[] = {
        {"panels-tip.png",
         [](GameHarness& h) { h.Open<TipsPanel>()->ShowTips("愉悦度达到5解锁，快去升级澡堂吧！"); }},
        {"panels-poptips-gold.png",
         [](GameHarness& h) { h.Open<PopTips>()->SetData(PopTipsType::Gold, nullptr); }},
        {"panels-poptips-diamond.png",
         [](GameHarness& h) {
             h.data().adDiamondLimit = 3;
             h.Open<PopTips>()->SetData(PopTipsType::Diamond, nullptr);
         }},
        {"panels-poptips-soft.png",
         [](GameHarness& h) { h.Open<PopTips>()->SetData(PopTipsType::Soft, nullptr); }},
        {"panels-settings.png", [](GameHarness& h) { h.Open<HelpPanel>(); }},
        {"panels-settings-effects-off.png",
         [](GameHarness& h) {
             h.Open<HelpPanel>();
             h.Click("HelpPanel/Window/Effect/EffectBtn");
             h.ui().GetUI<HelpPanel>()->ShowDuihuanmaReward(
                 R"({"code":"A","tools":[{"key":"1","count":50},{"key":"2","count":80000},{"key":"3","count":4}]})");
         }},
        {"panels-follow.png", [](GameHarness& h) { h.ui().OpenUI("GuanzhuPanel", h.ui().popTrans); }},
    };
    for (const Shot& s : shots) {
        GameHarness h(o);
        // The bathhouse behind, as in the game.
        auto* back = engine::GameObject::Create("Backdrop", h.ui().baseTrans->gameObject());
        back->transform()->StretchToParent();
        back->AddComponent<engine::Image>()->SetSprite("relax_bg1");
        s.show(h);
        h.Advance(0.2);
        ASSERT_TRUE(h.Screenshot(dir / s.file)) << s.file;
        EXPECT_GT(std::filesystem::file_size(dir / s.file), 10000u) << s.file;
    }
}
