#include "engine/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/DeviceClock.h"

namespace engine {
namespace {
bool g_durable = true;

[[noreturn]] void FailErrno(const std::filesystem::path& path, const char* what) {
    const int code = errno;
    throw FileError(path.string() + ": " + what + ": " + std::strerror(code), code);
}

void WriteAll(int fd, const uint8_t* data, size_t size, const std::filesystem::path& path) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            FailErrno(path, "write failed");
        }
        done += static_cast<size_t>(n);
    }
}

void WriteSyncedFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) FailErrno(path, "cannot create");
    try {
        WriteAll(fd, bytes.data(), bytes.size(), path);
        if (g_durable && ::fsync(fd) != 0) FailErrno(path, "sync failed");
    } catch (...) {
        ::close(fd);
        ::unlink(path.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        ::unlink(path.c_str());
        FailErrno(path, "close failed");
    }
}

void SyncFolder(const std::filesystem::path& file) {
    if (!g_durable) return;
    std::filesystem::path dir = file.parent_path();
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
    std::filesystem::path p = path;
    p += suffix;
    return p;
}

// The copy made where hard links are missing is of our own file, which is never near this size.
constexpr size_t kBackupCopyMaxBytes = size_t{1} << 30;

// A temporary name must be free for a new regular file: a folder (or a pipe, a device) left there
// by hand or by a sync tool would make every write fail, and a link would be written through.
void ClearTemporaryName(const std::filesystem::path& tmp) {
    struct stat st {};
    if (::lstat(tmp.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return;
    if (S_ISLNK(st.st_mode)) {
        ::unlink(tmp.c_str());
        return;
    }
    // Kept, not deleted: whatever is inside was not written by us.
    try {
        SafeFile::MoveAside(tmp);
    } catch (const FileError&) {
    }
}
}  // namespace

void SafeFile::SetDurable(bool durable) {
    g_durable = durable;
}

bool SafeFile::Durable() {
    return g_durable;
}

std::filesystem::path SafeFile::BackupPath(const std::filesystem::path& path) {
    return WithSuffix(path, ".bak");
}

std::vector<uint8_t> SafeFile::ReadAll(const std::filesystem::path& path, size_t maxBytes) {
    // Non-blocking open: a FIFO without a writer would otherwise wait for ever before any check.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) FailErrno(path, "cannot open");
    auto fail = [&](const std::string& what) {
        ::close(fd);
        throw FileError(path.string() + ": " + what);
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        FailErrno(path, "cannot stat");
    }
    if (!S_ISREG(st.st_mode)) fail("not a regular file");
    if (static_cast<uint64_t>(st.st_size) > maxBytes)
        fail("file of " + std::to_string(st.st_size) + " bytes is larger than the " +
             std::to_string(maxBytes) + " bytes allowed");
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(st.st_size));
    uint8_t buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            int saved = errno;
            ::close(fd);
            errno = saved;
            FailErrno(path, "read failed");
        }
        if (n == 0) break;
        // The file may grow while it is read: the limit holds for what is read, too.
        if (bytes.size() + static_cast<size_t>(n) > maxBytes)
            fail("file grew beyond the " + std::to_string(maxBytes) + " bytes allowed while read");
        bytes.insert(bytes.end(), buf, buf + n);
    }
    ::close(fd);
    return bytes;
}

namespace {
bool OutOfSpace(const FileError& e) {
    return e.code == ENOSPC || e.code == EDQUOT;
}
}  // namespace

namespace {
// Makes the current file the backup: a hard link under a temporary name renamed over the backup, so
// the old backup is replaced only by a complete file and `path` stays in place throughout.
void LinkAsBackup(const std::filesystem::path& path, const std::filesystem::path& tmp) {
    const std::filesystem::path bakTmp = WithSuffix(path, ".bak.tmp");
    ::unlink(bakTmp.c_str());
    if (::link(path.c_str(), bakTmp.c_str()) != 0) {
        // A file system without hard links: copy instead.
        try {
            WriteSyncedFile(bakTmp, SafeFile::ReadAll(path, kBackupCopyMaxBytes));
        } catch (...) {
            ::unlink(tmp.c_str());
            throw;
        }
    }
    if (::rename(bakTmp.c_str(), SafeFile::BackupPath(path).c_str()) != 0) {
        int saved = errno;
        ::unlink(bakTmp.c_str());
        ::unlink(tmp.c_str());
        errno = saved;
        FailErrno(SafeFile::BackupPath(path), "cannot replace the backup");
    }
}
}  // namespace

void SafeFile::WriteAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                               bool keepBackup) {
    std::error_code ec;
    if (!path.parent_path().empty()) std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path tmp = WithSuffix(path, ".tmp");
    ClearTemporaryName(tmp);
    ClearTemporaryName(WithSuffix(path, ".bak.tmp"));
    const bool hasCurrent = ::access(path.c_str(), F_OK) == 0;
    bool backedUp = false;
    try {
        WriteSyncedFile(tmp, bytes);
    } catch (const FileError& e) {
        if (!keepBackup || !hasCurrent || !OutOfSpace(e)) throw;
        // No room for a third copy: the current file becomes the backup (a link, or a rename where
        // links are missing), which frees the older backup, and the new file gets its room.
        const std::filesystem::path bakTmp = WithSuffix(path, ".bak.tmp");
        ::unlink(bakTmp.c_str());
        if (::link(path.c_str(), bakTmp.c_str()) == 0) {
            if (::rename(bakTmp.c_str(), BackupPath(path).c_str()) != 0) {
                ::unlink(bakTmp.c_str());
                throw;
            }
        } else if (::rename(path.c_str(), BackupPath(path).c_str()) != 0) {
            throw;
        }
        SyncFolder(path);
        backedUp = true;
        WriteSyncedFile(tmp, bytes);
    }

    if (keepBackup && hasCurrent && !backedUp) LinkAsBackup(path, tmp);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        FailErrno(path, "cannot replace");
    }
    SyncFolder(path);
}

std::filesystem::path SafeFile::MoveAside(const std::filesystem::path& path) {
    auto lt = engine::DeviceClock::ToLocal(engine::DeviceClock::NowUnixSeconds());
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, ".corrupt-%04d%02d%02d-%02d%02d%02d", lt.year, lt.month, lt.day,
                  lt.hour, lt.minute, lt.second);
    std::filesystem::path aside = WithSuffix(path, stamp);
    for (int n = 1; ::access(aside.c_str(), F_OK) == 0; ++n)
        aside = WithSuffix(path, stamp + ("-" + std::to_string(n)));
    if (::rename(path.c_str(), aside.c_str()) != 0) FailErrno(path, "cannot move aside");
    SyncFolder(path);
    return aside;
}

int SafeFile::OpenForAppend(const std::filesystem::path& path) {
    // Non-blocking: opening a pipe without a reader for writing fails at once (ENXIO) instead of
    // waiting for one, and a device answers before anything is written to it.
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;
    for (int attempt = 0; attempt < 2; ++attempt) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            try {
                MoveAside(path);
            } catch (const FileError&) {
                errno = EEXIST;
                return -1;
            }
        }
        int fd = ::open(path.c_str(), flags, 0644);
        if (fd < 0) {
            if (errno == ENXIO || errno == ELOOP || errno == EISDIR) continue;  // raced: clear and retry
            return -1;
        }
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            continue;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace engine
