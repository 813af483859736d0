/*
 * Stores and loads the player's record as one file with a backup beside it. A write hands the
 * record to FileTools, which replaces the file atomically; a read tries the main file first and
 * the backup second, moving aside one that cannot be read. What happened is kept in file-level
 * variables shared by these functions, and the getters return references to them, so a later read
 * or write changes the text behind a reference still held.
 */
#include "save/Save.h"

#include <unistd.h>

#include "save/AssetData.h"
#include "save/FileTools.h"
#include "base/Log.h"

namespace {
std::string g_recoveryMessage;
std::string g_lastError;
int g_lastErrorCode = 0;
uint64_t g_writes = 0;
Save::WriteWatcher g_watcher;

bool Exists(const std::filesystem::path& p) {
    return ::access(p.c_str(), F_OK) == 0;
}

// Reads one file; on failure returns nothing and sets `error` to a line naming the file.
std::optional<LocalData> TryRead(const std::filesystem::path& path, std::string& error) {
    try {
        std::vector<uint8_t> bytes = FileTools::ReadAllBytes(path, Save::kMaxSaveBytes);
        return FileTools::Serlize<LocalData>(bytes);
    } catch (const FileError& e) {
        error = e.what();
    } catch (const std::exception& e) {
        // Other exceptions, such as a parse error, come from code that saw bytes and no path, so
        // the path is put in front here.
        error = path.string() + ": " + e.what();
    }
    return std::nullopt;
}

// Keeps an unreadable file for inspection and out of the way of the next write.
void PutAside(const std::filesystem::path& path, const std::string& error) {
    // Appended, so when save and backup both fail in one read, LastError holds both reasons.
    g_lastError += (g_lastError.empty() ? "" : "; ") + error;
    try {
        auto aside = FileTools::MoveAside(path);
        Log::PrintErr("存档无法读取: " + error + " (kept as " + aside.string() + ")");
    } catch (const std::exception& e) {
        Log::PrintErr("存档无法读取: " + error + " (" + e.what() + ")");
    }
}
}  // namespace

void Save::WatchWrites(WriteWatcher watcher) {
    g_watcher = std::move(watcher);
}

bool Save::SaveData(const LocalData& record) {
    // Counted before the attempt, so failed writes count too.
    ++g_writes;
    try {
        if (g_watcher) g_watcher(record, false);
        FileTools::Desrlize(AssetData::Instance().SaveDataPath(), record);
        g_lastError.clear();
        g_lastErrorCode = 0;
        if (g_watcher) g_watcher(record, true);
        return true;
    } catch (const std::exception& e) {
        // FileError is the one exception here that carries an error code; others leave 0.
        const auto* fileError = dynamic_cast<const FileError*>(&e);
        g_lastErrorCode = fileError ? fileError->code : 0;
        g_lastError = e.what();
        Log::PrintErr(std::string("存档写入失败: ") + e.what());
        return false;
    }
}

std::optional<LocalData> Save::ReadData() {
    g_recoveryMessage.clear();
    g_lastError.clear();
    const std::filesystem::path path = AssetData::Instance().SaveDataPath();
    const std::filesystem::path backup = FileTools::BackupPath(path);

    bool mainBroken = false;
    if (Exists(path)) {
        std::string error;
        if (auto record = TryRead(path, error)) return record;
        PutAside(path, error);
        mainBroken = true;
    }
    if (!Exists(backup)) {
        // No save and no backup is a plain new game and gives no message.
        if (mainBroken) g_recoveryMessage = kStartedOver;
        return std::nullopt;
    }
    std::string error;
    if (auto record = TryRead(backup, error)) {
        g_recoveryMessage = mainBroken ? kRestoredFromBackup : kRestoredMissing;
        Log::Print("存档已从备份读取: " + backup.string());
        return record;
    }
    PutAside(backup, error);
    g_recoveryMessage = kStartedOver;
    return std::nullopt;
}

void Save::ClearData() {
    const std::filesystem::path path = AssetData::Instance().SaveDataPath();
    // With an error_code, remove does not throw when a file is absent.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::filesystem::remove(FileTools::BackupPath(path), ec);
}

const std::string& Save::RecoveryMessage() {
    return g_recoveryMessage;
}
uint64_t Save::WriteCount() {
    return g_writes;
}
const std::string& Save::LastError() {
    return g_lastError;
}
int Save::LastErrorCode() {
    return g_lastErrorCode;
}
