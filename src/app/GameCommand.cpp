#include "app/GameCommand.h"

#include <CLI/CLI.hpp>

#include <ostream>
#include <sstream>

#include "save/AssetData.h"
#include "core/GameRoot.h"
#include "app/ArtSheet.h"
#include "app/GamePanels.h"
#include "app/GameRecordParts.h"
#include "app/PanelPreview.h"
#include "ui/LocalSdk.h"
#include "save/RecordJson.h"
#include "services/ResourcesManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"

namespace {
void Flag(CLI::App& app, const std::string& name, std::optional<bool>& target, bool value,
          const std::string& help) {
    app.add_flag_callback(
        name, [&target, value] { target = value; }, help);
}
}  // namespace

int GameCommand::Run(int argc, char** argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"澡堂美食坊"};
    app.add_option("--data-dir", dataDir_,
                   "folder for the save file and settings (default $XDG_DATA_HOME/zaotang)");
    app.add_option("--assets-dir", assetsDir_,
                   "streaming-assets folder (default StreamingAssets beside the game)");
    Flag(app, "--gm", overrides_.GM, true, "test mode: rich new game, happiness 100, no ads");
    Flag(app, "--clear-data", overrides_.clearingData, true,
         "erase the save and the stored settings at start");
    Flag(app, "--no-ad", overrides_.needAd, false, "grant advertisement rewards at once");
    Flag(app, "--no-guide", overrides_.guide, false, "skip the tutorial");
    Flag(app, "--no-log", overrides_.log, false, "no log output");
    Flag(app, "--no-native-ad", overrides_.nativeAd, false, "no in-feed advertisements");
    app.add_option_function<float>(
           "--stop-play-after", [this](float s) { overrides_.stopPlayAfter = s; },
           "the local regulation stops play after this many seconds (tries the quit path)")
        ->check(CLI::Range(0.0f, 1e7f));
    app.add_flag("--print-record", printRecord_, "print the ready save record as JSON after the summary");
    app.add_option("--open", openPanel_, "show one panel after the start-up (PopTips:Diamond, HelpPanel, ...)");
    app.add_option("--screenshot", screenshot_, "with --open: write the screen to this PNG and quit");
    app.add_option("--art-sheet", artSheet_, "write a contact sheet of every sprite as PREFIX-1.png … and quit");
    app.add_option("--after", screenshotAfter_, "seconds to wait before the screenshot");
    app.add_flag_callback(
        "--network-time", [this] { overrides_.timeType = TimeType::NetWork; },
        "take the time from the web at start");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e, out, err);
    }

    if (!artSheet_.empty()) return ArtSheet::Render(artSheet_, out, err);
    GamePanels::RegisterAll();
    if (!assetsDir_.empty()) engine::Application::SetStreamingAssetsPath(assetsDir_);
    engine::Application::SetPersistentDataPath(
        dataDir_.empty() ? AssetData::DefaultPersistentDataPath().string() : dataDir_);

    ConfigMgr config;
    try {
        config = ConfigMgr::FromFileOrDefaults(AssetData::Instance().SettingsPath());
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
    overrides_.ApplyTo(config);

    engine::PlayerPrefs::Open(AssetData::Instance().PrefsPath());
    if (!engine::PlayerPrefs::LoadError().empty()) err << engine::PlayerPrefs::LoadError() << "\n";
    LocalSdk::Install();

    // The start scene holds the root with its settings; start-up runs as it is set up.
    GameRecordParts::RegisterAll();
    auto* go = engine::GameObject::Create("GameRoot");
    auto* root = go->AddComponent<GameRoot>();
    root->autoStartup = false;
    root->configMgr = config;
    root->preload = [] { ResourcesManager::Instance()->EnsureLoaded(); };
    root->RunStartup();
    const bool ready = root->startState() != GameRoot::StartState::Failed;
    if (ready) {
        out << Summary(*root);
        // In play the first income tick writes the ready record ten seconds in; the headless run
        // ends sooner, so it writes it now and the next run loads this game.
        root->SaveData();
        if (printRecord_) out << recordjson::ToJson(root->localData()).dump(2) << "\n";
        if (!openPanel_.empty() && PanelPreview::Run(openPanel_, screenshot_, screenshotAfter_, err) != 0) {
            engine::World::Get().Reset();
            return 1;
        }
    } else
        err << root->startError() << "\n";
    // Take the scene down while everything it points at still exists.
    engine::World::Get().Reset();
    return ready ? 0 : 1;
}

std::string GameCommand::Summary(GameRoot& root) {
    std::ostringstream s;
    s << "tables: " << AssetData::Instance().AssetExcelToJsonOutPutPath() << "\n";
    Data::Fields(root.ExcelData(), [&](const char* name, const auto& rows) {
        s << "  " << name << ": " << rows.size() << "\n";
    });
    s << "save: " << AssetData::Instance().SaveDataPath() << (root.isNewGame() ? " (new game)" : " (loaded)")
      << "\n";
    if (!root.saveRecoveryMessage().empty()) s << "save recovery: " << root.saveRecoveryMessage() << "\n";
    const LocalData& d = root.localData();
    s << "gold: " << d.gold << "\n";
    s << "diamonds: " << d.rareDiamond << "\n";
    s << "happiness: " << d.soft << "\n";
    return s.str();
}
