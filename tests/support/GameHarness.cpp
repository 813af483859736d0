/*
 * Boots the game inside the test process and drives it frame by frame. The constructor resets the
 * global state, fixes clock, seed, paths and preferences, starts a headless engine and calls Boot,
 * which Relaunch runs again over the same data folder. EnterGame comes after either of them. Taps
 * and the back key are followed by a zero-length step so that their effects show at once. World,
 * preferences, clock and logger are shared by the process, so only one harness may live at a time,
 * and the destructor puts them back.
 */
#include "GameHarness.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <fstream>
#include <cstdlib>
#include <mutex>

#include "app/GamePanels.h"
#include "app/GameRecordParts.h"
#include "app/GameScene.h"
#include "services/AudioMgr.h"
#include "save/DataObject.h"
#include "services/ResourcesManager.h"
#include "ui/LocalAnalytics.h"
#include "ui/LocalSdk.h"
#include "sdk/SDKMgr.h"
#include "engine/Application.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Request.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/TemplateLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

// base_sink holds mutex_ while it calls sink_it_, so Snapshot and Clear take the same lock. The
// mutex is not recursive: logging while holding it would deadlock.
struct GameHarness::LogCapture : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::string> lines;
    std::vector<std::string> Snapshot() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines.clear();
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is a view valid only during the call, hence the copy. It is the bare
        // message, without time or level.
        lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
};

GameHarness::GameHarness(HarnessOptions options) : options_(std::move(options)) {
    // The panel needs ads on, so this overrides a config that has them off. It must precede Boot,
    // which hands the config to GameRoot.
    if (options_.adPanel) options_.config.needAd = true;
    // SDL reads these when it starts, so they are set before the engine's Init; the 1 replaces a
    // value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::World::Get().Reset();
    engine::PlayerPrefs::Close();
    engine::RequestBase::ClearFaults();

    log_ = std::make_shared<LogCapture>();
    // The game logs every indexed asset; keep the console to warnings while the capture sees all.
    for (auto& sink : spdlog::default_logger()->sinks()) {
        // Saved by position. The capture sink is appended only after this loop, so it is neither
        // recorded here nor raised to warnings.
        savedLevels_.push_back(static_cast<int>(sink->level()));
        sink->set_level(spdlog::level::warn);
    }
    spdlog::default_logger()->sinks().push_back(log_);

    // The zone comes first because the start time below is local: 12:00 in Asia/Shanghai is 04:00
    // UTC.
    engine::DeviceClock::SetTimeZone(options_.timeZone);
    engine::DeviceClock::SetFixedSeconds(engine::DeviceClock::FromLocal(
        options_.year, options_.month, options_.day, options_.hour, options_.minute, 0));
    engine::Random::InitState(options_.seed);
    LocalSdk::Options sdk;
    sdk.codesFile = options_.giftCodes;
    LocalSdk::Install(sdk);
    engine::Application::SetStreamingAssetsPath(testpaths::StreamingAssets().string());
    engine::Application::SetPersistentDataPath(data_.Path().string());
    engine::PlayerPrefs::Open(data_.Path() / "prefs.json");
    // Written before Boot so that start-up finds them. Relaunch does not write them again, so it
    // keeps what the game has stored since.
    engine::PlayerPrefs::SetInt(DataObject::Setting_music, options_.music ? 1 : 0);
    engine::PlayerPrefs::SetInt(DataObject::Setting_effect, options_.effects ? 1 : 0);

    // The build's asset store, wherever the running program sits (benchmarks live in their own folder).
    const auto assets = testpaths::BinaryDir() / "bin" / "Assets";
    auto& store = engine::AssetStore::Main();
    // Indexing is done once per process and reused by later harnesses; when the root changes, the
    // templates of the earlier index are dropped too.
    if (!store.Indexed() || store.Root() != assets) {
        store.Index(assets);
        engine::TemplateLibrary::Main().Clear();
    }

    engine_ = std::make_unique<engine::Engine>();
    engine::EngineOptions eo;
    eo.headless = true;
    eo.width = options_.width;
    eo.height = options_.height;
    eo.title = "澡堂美食坊";
    if (!engine_->Init(eo)) throw std::runtime_error("GameHarness: the headless engine did not start");

    Boot();
}

// Expects an empty World: the constructor and Relaunch both reset it first, since the canvas and
// GameRoot are created anew here.
void GameHarness::Boot() {
    GamePanels::RegisterAll();
    GameRecordParts::RegisterAll();
    engine::Canvas::Create("Canvas");
    auto* go = engine::GameObject::Create("GameRoot");
    auto* root = go->AddComponent<GameRoot>();
    // Start-up is run by hand below, after the config is in place, so its outcome can be checked
    // straight away.
    root->autoStartup = false;
    root->configMgr = options_.config;
    root->RunStartup();
    if (root->startState() == GameRoot::StartState::Failed)
        throw std::runtime_error("GameHarness: start-up failed: " + root->startError());
    ResourcesManager::Instance()->EnsureLoaded();
    AudioMgr::Instance();
    UIManager::Instance();
    if (options_.adPanel) {
        SDKMgr::Instance()->Init();
        SDKMgr::Instance()->login();
    }
    engine::World::Get().Step(0);
}

void GameHarness::EnterGame() {
    GameScene::Register();
    root().Init();
    engine::World::Get().Step(0);
}

// The engine, the log and the recorded faults carry over, and the random generator is not seeded
// again here. The game is back before the start button, so call EnterGame again to play on.
void GameHarness::Relaunch(double secondsAway) {
    engine::World::Get().Reset();
    engine::PlayerPrefs::Close();
    engine::DeviceClock::Advance(secondsAway);
    engine::PlayerPrefs::Open(data_.Path() / "prefs.json");
    Boot();
}

GameHarness::~GameHarness() {
    // A request the rules made that no screen answered is a feature silently dead: fail the test.
    for (const std::string& name : engine::RequestBase::Faults())
        ADD_FAILURE() << "the rules asked \"" << name << "\" and no screen answered";
    engine::RequestBase::ClearFaults();
    // Game objects go while the engine still exists.
    engine::World::Get().Reset();
    engine_.reset();
    auto& sinks = spdlog::default_logger()->sinks();
    // The capture leaves first, so the remaining sinks line up with savedLevels_ again.
    std::erase(sinks, std::static_pointer_cast<spdlog::sinks::sink>(log_));
    for (size_t i = 0; i < sinks.size() && i < savedLevels_.size(); ++i)
        sinks[i]->set_level(static_cast<spdlog::level::level_enum>(savedLevels_[i]));
    // data_ is destroyed after this body, so the preferences file is closed before its folder is
    // removed.
    engine::PlayerPrefs::Close();
    engine::DeviceClock::UseSystemClock();
    engine::DeviceClock::SetTimeZone("");
    engine::Application::SetStreamingAssetsPath("");
    engine::Application::SetPersistentDataPath("");
}

// Valid once Boot has created the GameRoot. Relaunch replaces it, so do not keep this reference,
// or one from data(), across that call.
GameRoot& GameHarness::root() const {
    return *GameRoot::Instance();
}
LocalData& GameHarness::data() const {
    return root().localData();
}
UIManager& GameHarness::ui() const {
    return *UIManager::Instance();
}

void GameHarness::Advance(double seconds) {
    constexpr double kFrame = 1.0 / 60;
    // Advance(0.04) runs two frames of 1/60 s and one of about 0.0067 s. The small threshold keeps
    // rounding left over from the subtractions from adding a stray frame.
    while (seconds > 1e-9) {
        double dt = std::min(kFrame, seconds);
        // The clock moves before the step, so code running in the frame sees the new time.
        engine::DeviceClock::Advance(dt);
        engine::World::Get().Step(static_cast<float>(dt));
        seconds -= dt;
    }
}

void GameHarness::PauseFor(double seconds) {
    engine::Application::SetPaused(true);
    // Only the device clock jumps: no frames run for the time away, unlike in Advance.
    engine::DeviceClock::Advance(seconds);
    engine::Application::SetPaused(false);
    engine::World::Get().Step(0);
}

engine::GameObject* GameHarness::Find(const std::string& path) const {
    // "PopTips/Window/AdBtn" splits into the head "PopTips" and the rest "Window/AdBtn"; without a
    // slash the whole path is the head. Root objects are tried first, so a root hides a panel of
    // the same name.
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    engine::GameObject* start = nullptr;
    for (engine::GameObject* r : engine::World::Get().roots())
        if (r->name == head) {
            start = r;
            break;
        }
    if (!start)
        if (auto it = ui().mUIDic.find(head); it != ui().mUIDic.end() && it->second)
            start = it->second->gameObject();
    if (!start) return nullptr;
    return rest.empty() ? start : start->Find(rest);
}

bool GameHarness::Active(const std::string& path) const {
    engine::GameObject* g = Find(path);
    return g && g->activeInHierarchy();
}

// A missing object, one without a Text and an empty Text all give "", so use Find or Active to
// tell them apart.
std::string GameHarness::Text(const std::string& path) const {
    engine::GameObject* g = Find(path);
    auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : std::string();
}

bool GameHarness::Click(const std::string& path) {
    engine::GameObject* target = Find(path);
    if (!target || !target->activeInHierarchy()) return false;
    engine::RectTransform* rt = target->transform();
    const engine::Vector2 p = rt->TransformPoint(rt->rect().center());
    engine::GameObject* hit = engine::EventSystem::Current().RaycastTop(p);
    // Worked out before the click, whose handlers may close or destroy the target. The tap is sent
    // even when something covers the target; the covering object then gets it and the result is
    // false.
    const bool reached = hit && (hit == target || hit->IsChildOf(target));
    engine::EventSystem::Current().Click(p);
    engine::World::Get().Step(0);
    return reached;
}

void GameHarness::Back() {
    engine::EventSystem::Current().Back();
    engine::World::Get().Step(0);
}

bool GameHarness::Screenshot(const std::filesystem::path& file) {
    // A bare file name has no parent folder to create.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    return engine_->SaveScreenshot(file);
}

std::vector<std::string> GameHarness::LogLines() const {
    return log_->Snapshot();
}

bool GameHarness::Logged(const std::string& fragment) const {
    for (const auto& l : log_->Snapshot())
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

void GameHarness::ClearLog() {
    log_->Clear();
}

std::vector<nlohmann::json> GameHarness::Analytics() const {
    std::vector<nlohmann::json> events;
    std::ifstream in(data_.Path() / LocalAnalytics::kFileName);
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, bad JSON comes back as a discarded value, so the error below can
        // quote the line. A file that does not exist yet gives an empty list.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) throw std::runtime_error("GameHarness: an analytics line is not JSON: " + line);
        events.push_back(std::move(j));
    }
    return events;
}

std::vector<nlohmann::json> GameHarness::Analytics(const std::string& eventName) const {
    std::vector<nlohmann::json> events = Analytics();
    // Each line must be an object with an "event" key: operator[] on a const value does not check
    // for a missing one.
    std::erase_if(events, [&](const nlohmann::json& e) { return e["event"] != eventName; });
    return events;
}
