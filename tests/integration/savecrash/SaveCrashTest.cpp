#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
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

namespace {
// Runs `body` in a child process with a private tmpfs of `bytes` mounted at `dir` (as root, or in a
// user namespace of its own); returns the child's exit code, 77 when no such mount is allowed here.
int WithSmallDisk(const std::filesystem::path& dir, size_t bytes, const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(77);
        if (uid != 0) {
            auto put = [](const char* file, const std::string& text) {
                int fd = ::open(file, O_WRONLY);
                bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
                if (fd >= 0) ::close(fd);
                return ok;
            };
            put("/proc/self/setgroups", "deny");
            if (!put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
                _exit(77);
        }
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
        const std::string size = "size=" + std::to_string(bytes);
        if (mount("tmpfs", dir.c_str(), "tmpfs", 0, size.c_str()) != 0) _exit(77);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
}  // namespace

// A disk with room for two copies of the save but not three: every save still succeeds, and the
// save and its backup are always the last two records written.
TEST(SaveCrash, DiskWithRoomForTwoCopiesKeepsSaving) {
    testpaths::TempDir dir;
    constexpr size_t kFile = 96 * 1024;
    const int code = WithSmallDisk(dir.Path(), 256 * 1024, [&] {
        const auto path = dir.Path() / "Save.txt";
        auto read = [&](const std::filesystem::path& p) {
            auto b = FileTools::ReadAllBytes(p);
            return b.empty() ? -1 : int{b[0]};
        };
        for (uint8_t round = 1; round <= 6; ++round) {
            try {
                FileTools::WriteAtomically(path, std::vector<uint8_t>(kFile, round), true);
            } catch (const std::exception& e) {
                std::cerr << "round " << int{round} << ": " << e.what() << "\n";
                return 10 + round;
            }
            if (read(path) != round) return 30 + round;
            if (round > 1 && read(FileTools::BackupPath(path)) != round - 1) return 50 + round;
        }
        // A disk too small for even one more copy still fails loudly and keeps the current save.
        try {
            FileTools::WriteAtomically(path, std::vector<uint8_t>(200 * 1024, 9), true);
            return 70;
        } catch (const FileError&) {
        }
        return read(path) == 6 ? 0 : 71;
    });
    if (code == 77) GTEST_SKIP() << "no private tmpfs can be mounted here";
    EXPECT_EQ(code, 0);
}
