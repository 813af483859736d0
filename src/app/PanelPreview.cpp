/*
 * Brings up an engine and a canvas without starting a game, lays one panel over a backdrop and
 * runs frames until the engine stops. Run prepares the engine, font and canvas that Show builds
 * on. Show reports through its string: empty means success, and other text makes Run print it with
 * the known panel names and return 1.
 */
#include "app/PanelPreview.h"

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/GameSession.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "ui/UIManager.h"

std::string PanelPreview::Show(const std::string& panel) {
    UIManager& ui = *UIManager::Instance();
    // The bathhouse behind the panel, as in the game.
    auto* back = engine::GameObject::Create("Backdrop", ui.baseTrans->gameObject());
    back->transform()->StretchToParent();
    back->AddComponent<engine::Image>()->SetSprite("relax_bg1");

    // "PopTips:Soft" splits at 7 into "PopTips" and "Soft"; without a colon, npos makes substr
    // take the whole text.
    const size_t colon = panel.find(':');
    const std::string name = panel.substr(0, colon);
    // An empty name, as in ":Soft", counts as success and leaves just the backdrop.
    if (name.empty()) return {};
    UIBase* shown = ui.OpenUI(name, ui.popTrans);
    if (!shown) return ui.openError;
    // A bare name shows the panel's first sample ("PopTips" is "PopTips:Gold" …).
    const std::vector<std::string> samples = shown->SampleNames();
    // A colon with nothing after it asks for the empty sample, not the first one.
    const std::string sample = colon != std::string::npos ? panel.substr(colon + 1)
                               : samples.empty()          ? std::string()
                                                          : samples.front();
    if (shown->ShowSample(sample)) return {};
    std::ostringstream e;
    e << name << " has no sample \"" << sample << "\"; its samples:";
    const char* sep = " ";
    for (const std::string& s : samples) {
        e << sep << '"' << s << '"';
        sep = ", ";
    }
    return e.str();
}

int PanelPreview::Run(const std::string& panel, const std::string& shotFile, float afterSeconds,
                      std::ostream& err) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    engine::EngineOptions options;
    // getenv gives null when the variable is unset, so that is tested before strcmp.
    options.headless = driver && std::strcmp(driver, "dummy") == 0;
    // Both sizes have nearly the same shape: 750/1334 and 450/800 are about 0.56.
    options.width = options.headless ? 750 : 450;
    options.height = options.headless ? 1334 : 800;
    options.title = "澡堂美食坊";
    engine::Engine engine;
    if (!engine.Init(options)) {
        err << "the window could not be opened\n";
        return 1;
    }
    if (!GameSession::HasTextFont(engine, err)) return 1;
    engine::Canvas::Create("Canvas");
    if (const std::string error = Show(panel); !error.empty()) {
        err << error << "\n";
        err << "panels that --open shows:";
        for (const std::string& name : UIManager::PanelNames()) err << " " << name;
        err << "\n";
        engine::World::Get().Reset();
        return 1;
    }
    if (!shotFile.empty()) engine.RequestScreenshot({shotFile, afterSeconds}, true);
    const int code = engine.Run();
    // The objects go while the local engine still exists; it is destroyed on return.
    engine::World::Get().Reset();
    return code;
}
