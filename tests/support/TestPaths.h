#pragma once
#include <filesystem>

// Where the tests find the source tree, their fixtures and the build's outputs.
namespace testpaths {
inline std::filesystem::path SourceDir() { return ZT_SOURCE_DIR; }
inline std::filesystem::path FixturesDir() { return ZT_FIXTURES_DIR; }
inline std::filesystem::path BinaryDir() { return ZT_BINARY_DIR; }
inline std::filesystem::path StreamingAssets() { return ZT_STREAMING_ASSETS; }
// A fresh, empty folder that is removed when the returned guard goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};
}  // namespace testpaths
