#pragma once
#include <filesystem>
#include <string>

namespace engine {

// The persistent key-value store: typed int and text values under string keys, kept in one JSON file
// that is rewritten atomically after every change, so a crash never leaves half a file.
class PlayerPrefs {
public:
    // Loads the store from `file` (a missing file is an empty store). A file that cannot be read as a
    // store is moved aside under a time-stamped name, the store starts empty, and the reason is kept
    // in LoadError(); nothing is thrown.
    static void Open(const std::filesystem::path& file);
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

    // Whether a write waits for the disk before its rename (on by default); a simulation that
    // rewrites the store thousands of times, and is never meant to survive a crash, turns it off.
    static void SetDurable(bool durable);
    static bool Durable();
};

}  // namespace engine
