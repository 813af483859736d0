#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>

#include "TestPaths.h"
#include "engine/SafeFile.h"
#include "ui/LocalAnalytics.h"

using engine::SafeFile;

namespace {
std::string Contents(const std::filesystem::path& p) {
    const std::vector<uint8_t> bytes = SafeFile::ReadAll(p, 1 << 20);
    return {bytes.begin(), bytes.end()};
}

// Runs `f` on a thread and fails (instead of hanging the suite) when it takes longer than a few seconds.
template <class F>
auto WithDeadline(const std::string& what, F&& f) {
    auto done = std::async(std::launch::async, std::forward<F>(f));
    if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << what << " blocks";
        std::abort();  // the thread cannot be taken back; stop rather than wait for it
    }
    return done.get();
}

size_t AsideCount(const std::filesystem::path& dir, const std::string& name) {
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        n += e.path().filename().string().rfind(name + ".corrupt-", 0) == 0;
    return n;
}

struct Obstacle {
    const char* what;
    void (*make)(const std::filesystem::path&);
};
const Obstacle kObstacles[] = {
    {"pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
    {"link to /dev/null",
     [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/null", p); }},
    {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p / "inside"); }},
};
}  // namespace

// The analytics file and the log are appended to; a pipe, a device or a folder at their names is
// moved aside (kept, not deleted) and a real file takes its place, without waiting on a reader.
TEST(DataFolderFiles, AppendedFilesThatAreNoFilesAreMovedAsideWithoutBlocking) {
    for (const Obstacle& o : kObstacles) {
        testpaths::TempDir dir;
        const std::filesystem::path log = dir.Path() / "zaotang.log";
        o.make(log);
        const int fd =
            WithDeadline(std::string("log at a ") + o.what, [&] { return SafeFile::OpenForAppend(log); });
        ASSERT_GE(fd, 0) << o.what << ": " << std::strerror(errno);
        ASSERT_EQ(::write(fd, "x\n", 2), 2);
        ::close(fd);
        EXPECT_EQ(Contents(log), "x\n") << o.what;
        EXPECT_EQ(AsideCount(dir.Path(), "zaotang.log"), 1u) << o.what;

        const std::filesystem::path events = dir.Path() / LocalAnalytics::kFileName;
        o.make(events);
        LocalAnalytics analytics(dir.Path());
        EXPECT_TRUE(WithDeadline(std::string("analytics at a ") + o.what, [&] {
            return analytics.Append(1, "kivaro_game_login", "{}");
        })) << o.what;
        EXPECT_NE(Contents(events).find("kivaro_game_login"), std::string::npos) << o.what;
        EXPECT_EQ(AsideCount(dir.Path(), LocalAnalytics::kFileName), 1u) << o.what;
    }
}

// Something left at the temporary name of an atomic write (a folder made by hand or by a sync
// tool, a pipe, a link) does not make every later write fail: it is cleared and the write goes on.
TEST(DataFolderFiles, WriteGoesThroughWhateverIsLeftAtItsTemporaryName) {
    for (const Obstacle& o : kObstacles) {
        testpaths::TempDir dir;
        const std::filesystem::path file = dir.Path() / "Save.txt";
        const std::vector<uint8_t> first{1, 2, 3}, second{4, 5};
        SafeFile::WriteAtomically(file, first, true);
        o.make(file.string() + ".tmp");
        WithDeadline(o.what, [&] { SafeFile::WriteAtomically(file, second, true); });
        EXPECT_EQ(SafeFile::ReadAll(file, 100), second) << o.what;
        EXPECT_EQ(SafeFile::ReadAll(SafeFile::BackupPath(file), 100), first) << o.what;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file.string() + ".tmp")))
            << o.what;
        // A link is ours to drop; anything else is kept aside for whoever put it there.
        EXPECT_EQ(AsideCount(dir.Path(), "Save.txt.tmp"), std::string(o.what).rfind("link", 0) == 0 ? 0u : 1u)
            << o.what;
    }
}
