#pragma once
#include <filesystem>
#include <string>

namespace engine {

// The persistent key-value store: typed int and text values under string keys, kept in one JSON file
// that is rewritten atomically after every change (and then its backup <file>.bak, with the same
// values), so neither a crash nor a damaged or deleted file loses a change.
class PlayerPrefs {
public:
    // Only a regular file up to this size is read; pipes, devices, folders and larger files are
    // refused unread.
    static constexpr size_t kMaxFileBytes = size_t{4} << 20;

    // What the last Open had to do to find the values.
    enum class Recovery {
        None,                // the file was good, or there was none and no backup (a new store)
        RestoredFromBackup,  // the file could not be used; it is kept aside and the backup was read
        RestoredMissing,     // the file was missing; the backup was read
        StartedEmpty,        // neither the file nor its backup could be used; both are kept aside
    };

    // Loads the store from `file`. A file that cannot be used as a store is moved aside under a
    // time-stamped name and the backup is read instead (and written back as the file); the reason
    // is kept in LoadError() and what was done in LastRecovery(). Nothing is thrown.
    static void Open(const std::filesystem::path& file);
    static Recovery LastRecovery();
    // Forget the file and all values (tests); later changes stay in memory until Open is called.
    static void Close();
    static const std::filesystem::path& FilePath();
    // Empty when the last Open found a good file (or none).
    static const std::string& LoadError();
    // Empty when the last write reached the disk.
    static const std::string& WriteError();

    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Changes made while one is alive reach the file in a single write when the last one ends, so
    // a crash keeps either all of them or none (the marks of one step that belong together).
    class OneWrite {
    public:
        OneWrite();
        ~OneWrite();
        OneWrite(const OneWrite&) = delete;
        OneWrite& operator=(const OneWrite&) = delete;
    };

    // Whether a write waits for the disk before its rename (on by default); a simulation that
    // rewrites the store thousands of times, and is never meant to survive a crash, turns it off.
    static void SetDurable(bool durable);
    static bool Durable();
};

}  // namespace engine
