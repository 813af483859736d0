/*
 * Supplies the StartupTest base class on which start-up tests build. SetUp points the engine's
 * process-wide paths, zone and clock at the test's own folders, and TearDown takes them back.
 * Start may be called more than once in a test: the world is rebuilt each time, while the files in
 * the two folders stay, so a later launch sees what an earlier one saved.
 */
#pragma once
// A game installation in temporary folders: a table file built from the fixture tables, an empty
// player folder, a frozen device clock. Start() is one launch of the game.
#include <gtest/gtest.h>

#include <fstream>

#include "save/AssetData.h"
#include "save/FileTools.h"
#include "FixtureTables.h"
#include "app/GameRecordParts.h"
#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "save/Save.h"
#include "TestPaths.h"
#include "engine/Application.h"
#include "engine/DeviceClock.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "save/nrbf/NrbfBinding.h"

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An output stream creates no folders, so this must precede WriteTables.
        std::filesystem::create_directories(assets_.Path() / "Excel");
        WriteTables(fixture::Tables());
        engine::Application::SetStreamingAssetsPath(assets_.Path().string());
        engine::Application::SetPersistentDataPath(data_.Path().string());
        // Set before At, which converts a local time into seconds.
        UseZone("Asia/Shanghai");
        At(2026, 5, 20, 12, 0);
    }
    // These settings belong to the whole process, so any left behind would reach the next test.
    void TearDown() override {
        engine::World::Get().Reset();
        engine::PlayerPrefs::Close();
        engine::DeviceClock::UseSystemClock();
        engine::DeviceClock::SetTimeZone(zone_);
        engine::Application::SetStreamingAssetsPath("");
        engine::Application::SetPersistentDataPath("");
    }

    void WriteTables(const Data& d) { WriteBytes(TablePath(), nrbf::Serialize(d)); }
    // Replaces the whole file; the temporary stream closes at the end of the statement, so the
    // bytes are on disk on return.
    static void WriteBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
        std::ofstream(p, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A missing file reads as an empty vector.
    static std::vector<uint8_t> ReadBytes(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::filesystem::path TablePath() const { return assets_.Path() / "Excel" / "data.txt"; }
    std::filesystem::path SavePath() const { return data_.Path() / "Save.txt"; }
    std::vector<std::filesystem::path> Aside() const {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(data_.Path()))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path());
        // Directory iteration has no set order, so sorting makes the result repeatable.
        std::sort(out.begin(), out.end());
        return out;
    }

    void UseZone(const std::string& zone) { engine::DeviceClock::SetTimeZone(zone); }
    void At(int y, int mo, int d, int h, int mi) {
        engine::DeviceClock::SetFixedSeconds(engine::DeviceClock::FromLocal(y, mo, d, h, mi, 0));
    }

    // One launch: a fresh world and key-value store, as in a new process.
    GameRoot& Start(ConfigMgr config = {}) {
        engine::World::Get().Reset();
        engine::PlayerPrefs::Close();
        GameRecordParts::RegisterAll();
        auto* go = engine::GameObject::Create("GameRoot");
        GameRoot* root = go->AddComponent<GameRoot>();
        // Switched off so that start-up runs only at the explicit call, after the configuration is
        // in place.
        root->autoStartup = false;
        root->configMgr = config;
        root->RunStartup();
        // The next Start resets the world, so a reference from an earlier launch must not be used
        // after it.
        return *root;
    }

    // Initialised before SetUp changes the zone, so it holds the value to restore.
    std::string zone_ = engine::DeviceClock::TimeZone();
    testpaths::TempDir assets_;
    testpaths::TempDir data_;
};
