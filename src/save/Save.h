#pragma once
#include <functional>
#include <optional>
#include <string>

#include "save/LocalData.h"

// The save file: <persistent data>/Save.txt, the record as MS-NRBF, with Save.txt.bak holding the
// previous good write. Writes are atomic; an unreadable file is kept aside, never overwritten.
class Save {
public:
    // False when the write failed (the reason is logged and kept in LastError); the file on disk
    // is then still the previous good one.
    static bool SaveData(const LocalData& record);

    // The record, or nothing when there is no save (a new game). A save that cannot be read is
    // moved aside under a time-stamped name and the backup is used instead; when the backup cannot
    // be read either it is moved aside too and nothing is returned. RecoveryMessage() then tells
    // the player what happened.
    static std::optional<LocalData> ReadData();

    // Writes attempted since the program started (for measuring how often the game saves).
    static uint64_t WriteCount();

    // Told of every write: with done false as it begins, with done true once it is complete on
    // disk (never for a failed one). For tools that follow the game's writes; empty: nobody.
    using WriteWatcher = std::function<void(const LocalData& record, bool done)>;
    static void WatchWrites(WriteWatcher watcher);

    // Deletes the save and its backup.
    static void ClearData();

    // Player-facing text after a recovery by the last ReadData; empty when none was needed.
    static const std::string& RecoveryMessage();
    // Developer detail of the last failed read or write; empty when it went well.
    static const std::string& LastError();
    // The errno behind the last failed write; 0 when it succeeded or the refusal was ours.
    static int LastErrorCode();

    // No real record comes near this; a larger Save.txt is refused (and kept aside) unread.
    static constexpr size_t kMaxSaveBytes = size_t{16} << 20;

    static constexpr const char* kRestoredFromBackup = "存档文件已损坏，已恢复到上一次保存的进度。";
    // The save file is missing but its backup is there (removed by hand or by a sync tool, or the
    // broken file moved aside last time and no save since).
    static constexpr const char* kRestoredMissing = "未找到存档文件，已从备份恢复上一次保存的进度。";
    static constexpr const char* kStartedOver =
        "存档文件已损坏且无法恢复，已开始新游戏。损坏的存档已另存备查。";
};
