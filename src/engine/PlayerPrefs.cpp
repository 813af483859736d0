/*
 * Keeps integers and texts under string keys in one in-memory map and mirrors it to a JSON file
 * and its backup. Open has to come first for changes to reach the disk: it empties the shared
 * store, fills it from the file or else from the backup, and records what it had to do. Getters
 * read the map alone. A setter or delete that changes the map calls Persist, which writes all of
 * it, or only notes the change while a OneWrite scope is open.
 */
#include "engine/PlayerPrefs.h"

#include "engine/SafeFile.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <span>
#include <variant>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {
using Value = std::variant<int, std::string>;

struct Store {
    std::filesystem::path file;
    std::map<std::string, Value> values;
    std::string loadError;
    std::string writeError;
    PlayerPrefs::Recovery recovery = PlayerPrefs::Recovery::None;
    int oneWriteDepth = 0;   // open PlayerPrefs::OneWrite scopes
    bool unwritten = false;  // a change made inside them
};

Store& S() {
    static Store store;
    return store;
}

// Rewrites both files from the whole map, so a write after a failed one also carries the earlier
// change. A FileError is logged and kept in writeError, not passed on, and the values stay in
// memory.
void Persist() {
    Store& s = S();
    if (s.oneWriteDepth > 0) {
        s.unwritten = true;
        return;
    }
    s.unwritten = false;
    if (s.file.empty()) return;
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [key, value] : s.values) {
        if (const int* i = std::get_if<int>(&value))
            j[key] = *i;
        else
            j[key] = std::get<std::string>(value);
    }
    const std::string text = j.dump(2) + "\n";
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    try {
        // The backup holds the same last write: the store keeps claims (spins used, codes redeemed),
        // and a copy one change behind would hand the last of them back.
        SafeFile::WriteAtomically(s.file, bytes, false);
        // Reached only when the main file was replaced; if that write throws, the backup keeps the
        // previous state.
        SafeFile::WriteAtomically(SafeFile::BackupPath(s.file), bytes, false);
        s.writeError.clear();
    } catch (const FileError& e) {
        s.writeError = e.what();
        spdlog::error("PlayerPrefs: could not write {}", s.writeError);
    }
}

// Fills `out` entry by entry and returns an empty text on success, or the reason for refusal. One
// bad value refuses the whole file, and entries read before it stay in `out`, so the caller has to
// clear it.
std::string Parse(const std::string& text, std::map<std::string, Value>& out) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return std::string("not valid JSON (") + e.what() + ")";
    }
    if (!j.is_object()) return "the top level must be an object of keys";
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        // 2147483647 is kept as an int; 2147483648 refuses the file, and so do 1.5, true and null.
        if (v.is_string()) {
            out[it.key()] = v.get<std::string>();
        } else if (v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                   v.get<int64_t>() <= std::numeric_limits<int>::max()) {
            out[it.key()] = static_cast<int>(v.get<int64_t>());
        } else {
            return "key \"" + it.key() + "\": value must be a 32-bit integer or a text";
        }
    }
    return {};
}

// One file of the store: its values, or the reason it cannot be used (empty `missing` aside).
struct ReadResult {
    // Set together with `problem`, so an absent file also has a non-empty reason.
    bool missing = false;
    std::string problem;
};

ReadResult ReadStoreFile(const std::filesystem::path& file, std::map<std::string, Value>& out) {
    ReadResult r;
    try {
        const std::vector<uint8_t> bytes = SafeFile::ReadAll(file, PlayerPrefs::kMaxFileBytes);
        r.problem = Parse(std::string(bytes.begin(), bytes.end()), out);
        if (!r.problem.empty()) r.problem = file.string() + ": " + r.problem;
    } catch (const FileError& e) {
        r.missing = e.code == ENOENT || e.code == ENOTDIR;  // no file, or no folder for it
        r.problem = e.what();
    }
    return r;
}

// Keeps an unusable file for inspection and out of the way of the next write.
void PutAside(const std::filesystem::path& file, std::string& error) {
    try {
        error += "; kept as " + SafeFile::MoveAside(file).string();
    } catch (const FileError& e) {
        error += std::string("; ") + e.what();
    }
}
}  // namespace

void PlayerPrefs::Open(const std::filesystem::path& file) {
    Store& s = S();
    // Also resets the OneWrite depth, so the Persist below writes at once even if a scope is open.
    s = Store{};
    s.file = file;
    const ReadResult main = ReadStoreFile(file, s.values);
    if (main.problem.empty()) return;
    if (!main.missing) {
        s.loadError = main.problem;
        PutAside(file, s.loadError);
    }
    const std::filesystem::path backup = SafeFile::BackupPath(file);
    // A file refused halfway has left its first entries here; they must not mix with the backup's.
    s.values.clear();
    const ReadResult copy = ReadStoreFile(backup, s.values);
    if (copy.problem.empty()) {
        s.recovery = main.missing ? Recovery::RestoredMissing : Recovery::RestoredFromBackup;
        spdlog::error("PlayerPrefs: {}; restored from {}",
                      main.missing ? file.string() + " is missing" : s.loadError, backup.string());
        Persist();
        return;
    }
    s.values.clear();
    // Not an error: recovery stays None, loadError stays empty, and no file is created until the
    // first change.
    if (main.missing && copy.missing) return;  // a new store
    if (!copy.missing) {
        s.loadError += (s.loadError.empty() ? "" : "; ") + copy.problem;
        PutAside(backup, s.loadError);
    }
    s.recovery = Recovery::StartedEmpty;
    spdlog::error("PlayerPrefs: {}; starting with an empty store", s.loadError);
}

void PlayerPrefs::Close() {
    S() = Store{};
}

const std::filesystem::path& PlayerPrefs::FilePath() {
    return S().file;
}
const std::string& PlayerPrefs::LoadError() {
    return S().loadError;
}
PlayerPrefs::Recovery PlayerPrefs::LastRecovery() {
    return S().recovery;
}
const std::string& PlayerPrefs::WriteError() {
    return S().writeError;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return defaultValue;
    // A value of the other type counts as absent: after SetString("a", "5"), GetInt("a", 7) gives
    // 7.
    const int* i = std::get_if<int>(&it->second);
    return i ? *i : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    auto& values = S().values;
    auto it = values.find(key);
    // The comparison includes the type: 5 over a stored int 5 writes nothing, but over the text
    // "5" it replaces the text and writes.
    if (it != values.end() && it->second == Value(value)) return;
    values[key] = value;
    Persist();
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return defaultValue;
    const std::string* str = std::get_if<std::string>(&it->second);
    return str ? *str : defaultValue;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    auto& values = S().values;
    auto it = values.find(key);
    if (it != values.end() && it->second == Value(value)) return;
    values[key] = value;
    Persist();
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return S().values.count(key) != 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    if (S().values.erase(key)) Persist();
}

// Writes even when the map was empty already; the files then hold an empty object and are not
// removed.
void PlayerPrefs::DeleteAll() {
    S().values.clear();
    Persist();
}

PlayerPrefs::OneWrite::OneWrite() {
    ++S().oneWriteDepth;
}

PlayerPrefs::OneWrite::~OneWrite() {
    Store& s = S();
    // With nested scopes, going from depth 2 to 1 writes nothing, and 1 to 0 writes if something
    // changed. The test for a depth above 0 covers an Open or Close inside the scope, which has
    // reset the count.
    if (s.oneWriteDepth > 0 && --s.oneWriteDepth == 0 && s.unwritten) Persist();
}

void PlayerPrefs::SetDurable(bool durable) {
    SafeFile::SetDurable(durable);
}

bool PlayerPrefs::Durable() {
    return SafeFile::Durable();
}

}  // namespace engine
