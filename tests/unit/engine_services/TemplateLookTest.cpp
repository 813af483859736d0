/*
 * Builds a filled list panel and an animated figure from the shared asset and template singletons,
 * runs some headless frames and saves the picture. Order matters: assets are indexed before
 * templates are instantiated, the engine is initialised before the canvas exists, and frames run
 * before the screenshot. The singletons outlive the test, so a full run empties them again at the
 * end.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestPaths.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "engine/anim/ClipAnimator.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/assets/TemplateLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

// Renders the example list with rows and a skinned clip pose to a PNG for a person to look at.
TEST(TemplateLook, ExampleListRendersToAScreenshot) {
    // SDL reads this variable when its video part starts, so it has to be set before engine.Init;
    // the dummy driver needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    World::Get().Reset();
    AssetStore::Main().Index(testpaths::BinaryDir() / "bin/Assets");
    TemplateLibrary::Main().Clear();
    // The skip returns from the test here, before an engine has been started.
    if (AssetStore::Main().All(AssetKind::Sprite).empty())
        GTEST_SKIP() << "sprites not generated in this build";
    Engine engine;
    EngineOptions options;
    options.headless = true;
    options.width = 750;
    options.height = 1334;
    ASSERT_TRUE(engine.Init(options));

    Canvas* canvas = Canvas::Create();
    GameObject* pop = canvas->gameObject()->Find("PopLayer");
    GameObject* panel = TemplateLibrary::Main().Instantiate("ExampleList", pop);
    ASSERT_NE(panel, nullptr);
    TemplateBinder bind(panel);
    bind.Get<Text>("Window/TitleBar/Title")->SetText("今日订单");
    GameObject* content = bind.Object("Window/Scroll/Viewport/Content");
    const char* names[] = {"山楂汁", "烤鸭", "爆米花", "土米花", "澡堂套餐", "夜宵"};
    const char* icons[] = {"icon201_shanzha", "icon11_kaoya", "icon1_tumihua",
                           "ic_diamond",      "ic_soft",      "ic_gold"};
    // The bound must match the length of both arrays. Row i shows (i + 1) * 25, so the amounts run
    // from x25 to x150.
    for (int i = 0; i < 6; ++i) {
        TemplateBinder row(TemplateLibrary::Main().Instantiate("ExampleListItem", content));
        row.Get<Text>("Name")->SetText(names[i]);
        row.Get<Image>("Icon")->SetSprite(icons[i]);
        row.Get<Text>("Desc")->SetText("<color=#E8A020>x" + std::to_string((i + 1) * 25) + "</color> 份");
    }
    // A clip-driven figure on top: the coin pops up with the gold skin.
    GameObject* figure = GameObject::Create("figure", canvas->gameObject()->Find("TopLayer"));
    figure->transform()->SetAnchoredPosition({0, -640});
    auto* coin = GameObject::Create("coin", figure)->AddComponent<Image>();
    coin->transform()->SetSizeDelta({96, 96});
    GameObject::Create("glow", figure);
    auto* anim = figure->AddComponent<ClipAnimator>();
    anim->SetAnimation(0, "example_coin_fly", false);
    anim->SetSkin("JB");
    // 22 frames of 1/60 s put the picture about 0.37 s after the animation was set.
    for (int i = 0; i < 22; ++i) engine.Frame(1.0f / 60);

    const auto file = testpaths::BinaryDir() / "template_look.png";
    ASSERT_TRUE(engine.SaveScreenshot(file));
    // The size only shows that an image was written; no pixels are compared.
    EXPECT_TRUE(std::filesystem::file_size(file) > 1000);
    engine.Shutdown();
    World::Get().Reset();
    AssetStore::Main().Clear();
    TemplateLibrary::Main().Clear();
}
