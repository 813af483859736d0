#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// A file could not be read or written; the message names the file and the reason.
struct FileError : std::runtime_error {
    explicit FileError(const std::string& what, int errorCode = 0)
        : std::runtime_error(what), code(errorCode) {}
    int code;  // the errno behind it, 0 when the refusal is ours
};

// Reading and writing the few files a game keeps in its data folder, safely against what a device
// or a player may leave there: pipes, devices, folders, links to endless files, kills mid-write.
class SafeFile {
public:
    // The whole of a regular file of at most `maxBytes` bytes. Anything else (a folder, a pipe, a
    // device, a file too large to be ours) is refused before its contents are read, so a stray
    // link or a giant file cannot hang the reader or exhaust memory.
    static std::vector<uint8_t> ReadAll(const std::filesystem::path& path, size_t maxBytes);

    // Writes a sibling temporary file, syncs it and renames it over `path`, so that at every instant
    // `path` holds either the old or the new bytes. With keepBackup the old file first becomes
    // <path>.bak (by a hard link, so `path` itself never goes missing). When the disk has no room
    // for the new file beside the current one and the backup, the current file becomes the backup
    // first (freeing the older backup's space) and the write is tried once more, so a write needs
    // room for two copies, not three. Something other than a file left at the temporary name (a
    // folder, a link) is moved out of the way first. Throws FileError; on failure `path` is unchanged.
    static void WriteAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                                bool keepBackup);

    // Renames a file to <path>.corrupt-YYYYMMDD-HHMMSS (local time of the device clock) and returns
    // the new name; an existing name gets a -N suffix.
    static std::filesystem::path MoveAside(const std::filesystem::path& path);

    static std::filesystem::path BackupPath(const std::filesystem::path& path);
    // Whether writes wait for the disk (sync the file and its folder) before they rename: what
    // keeps a file whole through a power cut. Only a simulation turns it off, for its own run.
    static void SetDurable(bool durable);
    static bool Durable();

    // Opens `path` for appending, creating it if missing. Something at the name that is not a
    // regular file (a pipe, a device, a folder) is moved aside first, without ever blocking on it;
    // -1 (errno set) when no file could be had. The descriptor is blocking and close-on-exec.
    static int OpenForAppend(const std::filesystem::path& path);
};

}  // namespace engine
