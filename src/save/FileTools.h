#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/SafeFile.h"
#include "save/nrbf/RecordBindings.h"

using engine::FileError;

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

    // The reading and writing rules of engine::SafeFile, which see.
    static constexpr size_t kDefaultMaxBytes = size_t{256} << 20;
    static std::vector<uint8_t> ReadAllBytes(const std::filesystem::path& path,
                                             size_t maxBytes = kDefaultMaxBytes) {
        return engine::SafeFile::ReadAll(path, maxBytes);
    }
    static void WriteAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                                bool keepBackup) {
        engine::SafeFile::WriteAtomically(path, bytes, keepBackup);
    }
    static std::filesystem::path MoveAside(const std::filesystem::path& path) {
        return engine::SafeFile::MoveAside(path);
    }
    static std::filesystem::path BackupPath(const std::filesystem::path& path) {
        return engine::SafeFile::BackupPath(path);
    }

    // Whether WriteAtomically waits for the disk (syncs the file and its folder) before it renames:
    // what keeps a save whole through a power cut. On unless a simulation, which writes thousands of
    // saves no crash is ever meant to keep, turns it off for its run.
    static void SetDurable(bool durable) { engine::SafeFile::SetDurable(durable); }
    static bool Durable() { return engine::SafeFile::Durable(); }
};
