/*
 * Runs one game session from opening the engine to saving and taking the world down. OpenEngine
 * and Boot are separate steps: Boot builds the start scene, runs the root's start-up and shows the
 * start screen, and sets booted_ only once start-up has succeeded. Close acts only on a booted
 * session and saves while the root still exists. The window's placement travels through the
 * key-value store: Close writes it, and StoredPlacement reads it back and fits it to the present
 * screens.
 */
#include "app/GameSession.h"

#include <SDL.h>

#include <algorithm>
#include <ostream>

#include "app/GameRecordParts.h"
#include "app/GameScene.h"
#include "core/GameRoot.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "engine/assets/AssetStore.h"
#include "engine/render/Renderer.h"
#include "save/AssetData.h"
#include "save/DataObject.h"
#include "services/AudioMgr.h"
#include "services/ResourcesManager.h"
#include "ui/NoticePanel.h"
#include "ui/StartPanel.h"
#include "ui/UIManager.h"

namespace {
const char* kWindowWidth = "WINDOW_WIDTH";
const char* kWindowHeight = "WINDOW_HEIGHT";
const char* kWindowDisplay = "WINDOW_DISPLAY";
const char* kWindowFullscreen = "WINDOW_FULLSCREEN";
}  // namespace

GameSession::GameSession() = default;

// Close reads the window placement from the engine, so the engine is released after it.
GameSession::~GameSession() {
    if (booted_) Close();
    engine_.reset();
}

bool GameSession::OpenEngine(const engine::EngineOptions& options, std::ostream& err) {
    engine_ = std::make_unique<engine::Engine>();
    if (!engine_->Init(options)) {
        // The SDL error text is read before the engine is released, as SDL calls made during the
        // teardown could replace it.
        err << (options.headless ? "the headless renderer could not start" : "the window could not be opened")
            << ": " << SDL_GetError() << "\n";
        engine_.reset();
        return false;
    }
    // The first failing check ends the test, so err gets one reason even when both the font and
    // the art are missing.
    if (!HasTextFont(*engine_, err) || !HasArt(err)) {
        engine_.reset();
        return false;
    }
    return true;
}

bool GameSession::HasArt(std::ostream& err) {
    // Without its pictures the game would open a black window and carry on; it stops instead.
    const engine::AssetStore& assets = engine::AssetStore::Main();
    if (!assets.All(engine::AssetKind::Sprite).empty()) return true;
    err << "the game's art folder " << assets.Root().string()
        << " is missing or holds no pictures; reinstall the game (or build it again)\n";
    return false;
}

bool GameSession::HasTextFont(engine::Engine& engine, std::ostream& err) {
    if (engine.renderer()->Fonts().HasTextFont()) return true;
    err << "no font for the game's Chinese text was found (fontconfig has no match for Noto Sans CJK SC); "
           "install the package fonts-noto-cjk\n";
    return false;
}

GameRoot* GameSession::root() const {
    return GameRoot::Exists() ? GameRoot::Instance() : nullptr;
}

GameRoot* GameSession::StartRoot(const ConfigMgr& config) {
    GameRecordParts::RegisterAll();
    auto* go = engine::GameObject::Create("GameRoot");
    auto* root = go->AddComponent<GameRoot>();
    // Start-up is held back until the settings and the preload hook are in place; RunStartup below
    // then runs it explicitly.
    root->autoStartup = false;
    root->configMgr = config;
    root->preload = [] { ResourcesManager::Instance()->EnsureLoaded(); };
    root->RunStartup();
    return root;
}

bool GameSession::Boot(const ConfigMgr& config, std::ostream& err) {
    GameScene::Register();
    GameScene::BuildStart();
    GameRoot* root = StartRoot(config);
    if (root->startState() == GameRoot::StartState::Failed) {
        err << root->startError() << "\n";
        // booted_ is still false here, so a later Close or the destructor will not try to save
        // this failed start.
        engine::World::Get().Reset();
        return false;
    }
    booted_ = true;
    ResourcesManager::Instance()->EnsureLoaded();
    AudioMgr::Instance();
    UIManager& ui = *UIManager::Instance();
    // Listening begins before the first save below, so a failure of that save is already heard.
    WatchSaves();
    // A new game is written at once, so a folder that cannot take it is known before play starts.
    if (root->isNewGame()) root->SaveData();
    ui.CanvasTrans();
    StartPanel::Create(ui.baseTrans->gameObject());
    if (!root->saveRecoveryMessage().empty()) ShowNotice(root->saveRecoveryMessage());
    return true;
}

void GameSession::WatchSaves() {
    saveFailedListener_ =
        GameRoot::Instance()->saveFailed.AddListener([](const std::string& text) { ShowNotice(text); });
}

void GameSession::ShowNotice(const std::string& text) {
    UIManager& ui = *UIManager::Instance();
    if (auto* notice = ui.OpenUI<NoticePanel>("", ui.popTrans)) notice->Show(text);
}

void GameSession::Close() {
    if (!booted_) return;
    // Cleared first, so a second call, or the destructor after an explicit Close, returns at once.
    booted_ = false;
    engine::World::Get().Quit();
    // The save comes after everyone has heard of the quit and before Reset takes the world down.
    // The root may be absent or hold no data, and then nothing is written.
    if (GameRoot* r = root(); r && r->data) r->SaveNow();
    if (engine_ && engine_->renderer() && !engine_->renderer()->Headless()) {
        const engine::WindowPlacement p = engine_->Placement();
        // A placement without a real size is not stored, which leaves the last good one in the
        // key-value store.
        if (p.width > 0 && p.height > 0) {
            engine::PlayerPrefs::SetInt(kWindowWidth, p.width);
            engine::PlayerPrefs::SetInt(kWindowHeight, p.height);
            engine::PlayerPrefs::SetInt(kWindowDisplay, p.display);
            engine::PlayerPrefs::SetInt(kWindowFullscreen, p.fullscreen ? 1 : 0);
        }
    }
    engine::World::Get().Reset();
}

engine::WindowPlacement GameSession::StoredPlacement() {
    engine::WindowPlacement last;
    // A missing width or height reads as 0, which FitPlacement takes as "no size known".
    last.width = engine::PlayerPrefs::GetInt(kWindowWidth, 0);
    last.height = engine::PlayerPrefs::GetInt(kWindowHeight, 0);
    last.display = engine::PlayerPrefs::GetInt(kWindowDisplay, 0);
    last.fullscreen = engine::PlayerPrefs::GetInt(kWindowFullscreen, 0) != 0;
    return FitPlacement(last, Screens());
}

std::vector<SDL_Rect> GameSession::Screens() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) SDL_InitSubSystem(SDL_INIT_VIDEO);
    std::vector<SDL_Rect> screens;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect usable{};
        // A failed query still adds an empty rectangle, so list positions keep matching SDL's
        // display numbers.
        if (SDL_GetDisplayUsableBounds(i, &usable) != 0) usable = {};
        screens.push_back(usable);
    }
    return screens;
}

engine::WindowPlacement GameSession::FitPlacement(engine::WindowPlacement last, const std::vector<SDL_Rect>& screens) {
    engine::WindowPlacement p = last;
    // With two screens, a stored display 2 falls back to 0. With no screens the index is also 0,
    // and the line below avoids reading the empty list.
    if (p.display < 0 || p.display >= static_cast<int>(screens.size())) p.display = 0;
    const SDL_Rect screen = screens.empty() ? SDL_Rect{} : screens[static_cast<size_t>(p.display)];
    if (p.width <= 0 || p.height <= 0) {
        // A usable height of 700 gives 630, and the width is 630 * 750 / 1334 = 354 in whole
        // numbers. A height of 1000 gives 900, cut to 800, with width 449.
        p.height = screen.h > 0 ? std::clamp(screen.h * 9 / 10, 320, 800) : 800;
        p.width = p.height * 750 / 1334;
    }
    if (screen.w > 0 && screen.h > 0) {
        // Also trims the 320 minimum: on a screen 300 high the window becomes 300 high but keeps
        // the width 179 worked out from 320.
        p.width = std::min(p.width, screen.w);
        p.height = std::min(p.height, screen.h);
    }
    return p;
}
