#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "save/nrbf/RecordBindings.h"

// A file could not be read or written; the message names the file and the reason.
struct FileError : std::runtime_error {
    explicit FileError(const std::string& what, int errorCode = 0) : std::runtime_error(what), code(errorCode) {}
    int code;  // the errno behind it, 0 when the refusal is ours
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

    // The whole of a regular file of at most `maxBytes` bytes. Anything else (a folder, a pipe, a
    // device, a file too large to be ours) is refused before its contents are read, so a stray
    // link or a giant file cannot hang the reader or exhaust memory.
    static constexpr size_t kDefaultMaxBytes = size_t{256} << 20;
    static std::vector<uint8_t> ReadAllBytes(const std::filesystem::path& path,
                                             size_t maxBytes = kDefaultMaxBytes);

    // Writes a sibling temporary file, syncs it and renames it over `path`, so that at every instant
    // `path` holds either the old or the new bytes. With keepBackup the old file first becomes
    // <path>.bak (by a hard link, so `path` itself never goes missing). When the disk has no room
    // for the new file beside the current one and the backup, the current file becomes the backup
    // first (freeing the older backup's space) and the write is tried once more, so a save needs
    // room for two copies, not three.
    static void WriteAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                                bool keepBackup);

    // Whether WriteAtomically waits for the disk (syncs the file and its folder) before it renames:
    // what keeps a save whole through a power cut. On unless a simulation, which writes thousands of
    // saves no crash is ever meant to keep, turns it off for its run.
    static void SetDurable(bool durable);
    static bool Durable();

    // Renames a file to <path>.corrupt-YYYYMMDD-HHMMSS (local time of the device clock) and returns
    // the new name; an existing name gets a -N suffix.
    static std::filesystem::path MoveAside(const std::filesystem::path& path);

    static std::filesystem::path BackupPath(const std::filesystem::path& path);
};
