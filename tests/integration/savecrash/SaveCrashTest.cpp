#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <random>

#include "save/FileTools.h"
#include "save/Save.h"
#include "TestPaths.h"
#include "engine/Application.h"

namespace {
LocalData LateGameRecord() {
    LocalData d;
    d.dailyTaskState.assign(12, 1);
    for (int i = 1; i <= 400; ++i) d.workerList[i] = WorkerSaveData{i, i % 5, i % 80, i % 7};
    for (int i = 1000; i < 1100; ++i) d.wareHouseData[i] = i * 3;
    d.relaxationData.levelData[1] = std::vector<int32_t>(10, 10);
    return d;
}
}  // namespace

// A writer process killed at any instant leaves a save that loads without recovery, holding one of
// the records the writer finished (never an older one than already seen), and a loadable backup.
TEST(SaveCrash, KilledWriterAlwaysLeavesALoadableRecord) {
    testpaths::TempDir dir;
    engine::Application::SetPersistentDataPath(dir.Path().string());
    LocalData record = LateGameRecord();
    ASSERT_TRUE(Save::SaveData(record));
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(Save::SaveData(record));  // so that a backup exists from the start
    // Kill within a window of a few writes, so that kills land in every phase of a write.
    const auto oneWrite =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
    const auto window = std::max<int64_t>(1000, oneWrite.count() * 4);
    std::cout << "one write " << oneWrite.count() << " us\n";

    std::mt19937 rng(20261223);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int64_t lastSeen = 0;
    int rounds = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int64_t g = lastSeen + 1;; ++g) {
                record.gold = g;
                if (!Save::SaveData(record)) _exit(2);
            }
        }
        usleep(static_cast<useconds_t>(rng() % window));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, status " << status;

        auto loaded = Save::ReadData();
        ASSERT_TRUE(loaded) << "round " << rounds;
        ASSERT_TRUE(Save::RecoveryMessage().empty()) << "round " << rounds << ": " << Save::LastError();
        ASSERT_GE(loaded->gold, lastSeen);
        ASSERT_EQ(loaded->workerList, record.workerList);
        lastSeen = loaded->gold;
        auto backup = FileTools::Serlize<LocalData>(
            FileTools::ReadAllBytes(FileTools::BackupPath(dir.Path() / "Save.txt")));
        ASSERT_LE(backup.gold, lastSeen);
        ++rounds;
    }
    EXPECT_GT(lastSeen, 0);
    std::cout << rounds << " writers killed\n";
    engine::Application::SetPersistentDataPath("");
}
