#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "save/nrbf/NrbfBinding.h"

// A file could not be read or written; the message names the file and the reason.
struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class FileTools {
public:
    // MS-NRBF bytes -> record (tables and save). Throws nrbf::Error naming the offset and record.
    template <class T>
    static T Serlize(std::span<const uint8_t> bytes) {
        return nrbf::Deserialize<T>(bytes);
    }

    // Record -> MS-NRBF file, replacing the file atomically and keeping the previous one as
    // <file>.bak. Throws FileError; on failure the file on disk is unchanged.
    template <class T>
    static void Desrlize(const std::filesystem::path& path, const T& obj) {
        WriteAtomically(path, nrbf::Serialize(obj), true);
    }

    static std::vector<uint8_t> ReadAllBytes(const std::filesystem::path& path);

    // Writes a sibling temporary file, syncs it and renames it over `path`, so that at every instant
    // `path` holds either the old or the new bytes. With keepBackup the old file first becomes
    // <path>.bak (by a hard link, so `path` itself never goes missing).
    static void WriteAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                                bool keepBackup);

    // Renames a file to <path>.corrupt-YYYYMMDD-HHMMSS (local time of the device clock) and returns
    // the new name; an existing name gets a -N suffix.
    static std::filesystem::path MoveAside(const std::filesystem::path& path);

    static std::filesystem::path BackupPath(const std::filesystem::path& path);
};
