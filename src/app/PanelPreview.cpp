#include "app/PanelPreview.h"

#include <cstdlib>
#include <cstring>
#include <ostream>

#include "ui/PopTips.h"
#include "ui/TipsPanel.h"
#include "ui/UIManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

int PanelPreview::Run(const std::string& panel, const std::string& shotFile, float afterSeconds,
                      std::ostream& err) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    engine::EngineOptions options;
    options.headless = driver && std::strcmp(driver, "dummy") == 0;
    options.width = options.headless ? 750 : 450;
    options.height = options.headless ? 1334 : 800;
    options.title = "澡堂美食坊";
    engine::Engine engine;
    if (!engine.Init(options)) {
        err << "the window could not be opened\n";
        return 1;
    }
    engine::Canvas::Create("Canvas");
    UIManager& ui = *UIManager::Instance();
    // The bathhouse behind the panel, as in the game.
    auto* back = engine::GameObject::Create("Backdrop", ui.baseTrans->gameObject());
    back->transform()->StretchToParent();
    back->AddComponent<engine::Image>()->SetSprite("relax_bg1");

    const size_t colon = panel.find(':');
    const std::string name = panel.substr(0, colon);
    const std::string variant = colon == std::string::npos ? std::string() : panel.substr(colon + 1);
    UIBase* shown = nullptr;
    if (name == "TipsPanel") {
        auto* tips = ui.OpenUI<TipsPanel>("", ui.popTrans);
        if (tips) tips->ShowTips(variant.empty() ? "愉悦度达到5解锁，快去升级澡堂吧！" : variant, 60);
        shown = tips;
    } else if (name == "PopTips") {
        PopTipsType type = PopTipsType::Gold;
        if (variant == "Diamond") {
            type = PopTipsType::Diamond;
        } else if (variant == "Soft") {
            type = PopTipsType::Soft;
        } else if (!variant.empty() && variant != "Gold") {
            err << "PopTips shows Gold, Diamond or Soft, not " << variant << "\n";
            engine::World::Get().Reset();
            return 1;
        }
        auto* pop = ui.OpenUI<PopTips>("", ui.popTrans);
        if (pop) pop->SetData(type, nullptr);
        shown = pop;
    } else if (!name.empty()) {
        shown = ui.OpenUI(name, ui.popTrans);
    }
    if (!name.empty() && !shown) {
        err << "no panel named " << name << "\n";
        engine::World::Get().Reset();
        return 1;
    }
    if (!shotFile.empty()) engine.RequestScreenshot({shotFile, afterSeconds}, true);
    const int code = engine.Run();
    engine::World::Get().Reset();
    return code;
}
