#include "framework/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/syscall.h>
#include <sys/vfs.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>
#include <utility>

namespace framework {

namespace fs = std::filesystem;

namespace {

std::mutex& ObserverMutex() {
    static std::mutex mutex;
    return mutex;
}

AtomicFile::SyncObserver& Observer() {
    static AtomicFile::SyncObserver observer;
    return observer;
}

void Synced(const fs::path& path) {
    std::lock_guard lock(ObserverMutex());
    if (Observer()) Observer()(path);
}

std::string Reason() {
    return std::strerror(errno);
}

// Opens a file or folder just to flush it; -1 when it cannot be opened.
int OpenForSync(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    return fd;
}

bool SyncOne(const fs::path& path, std::string& error) {
    const int fd = OpenForSync(path);
    if (fd < 0) {
        error = "can not open '" + path.string() + "': " + Reason();
        return false;
    }
    const bool synced = AtomicFile::SyncFile(fd);
    if (!synced) error = "can not flush '" + path.string() + "': " + Reason();
    ::close(fd);
    if (synced) Synced(path);
    return synced;
}

#ifdef __linux__
// File systems whose flush of the whole volume writes every dirty file and commits every
// change to the folders at once, so that one flush stands for a flush of each file.
bool FlushesAsAWhole(int fd) {
    struct statfs info {};
    if (::fstatfs(fd, &info) != 0) return false;
    switch (static_cast<unsigned long>(info.f_type)) {
        case 0xEF53UL:      // ext2/3/4
        case 0x58465342UL:  // xfs
        case 0x9123683EUL:  // btrfs
        case 0xF2F52010UL:  // f2fs
            return true;
        default:
            return false;
    }
}
#endif

}  // namespace

void AtomicFile::SetSyncObserver(SyncObserver observer) {
    std::lock_guard lock(ObserverMutex());
    Observer() = std::move(observer);
}

bool AtomicFile::SyncFile(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

void AtomicFile::SyncFolder(const fs::path& folder) {
    const fs::path path = folder.empty() ? fs::path(".") : folder;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (SyncFile(fd)) Synced(path);
    ::close(fd);
}

bool AtomicFile::SyncPaths(const std::vector<fs::path>& paths, std::string& error) {
    if (paths.empty()) return true;
#ifdef __linux__
    // A few paths are flushed one by one: cheaper than a flush of the whole file system,
    // which also writes out whatever other programs left unwritten on it.
    if (paths.size() <= 3) {
        for (const fs::path& path : paths) {
            if (!SyncOne(path, error)) return false;
        }
        return true;
    }
    // Paths grouped by the file system they are on; one flush for each such volume.
    struct Volume {
        dev_t device = 0;
        bool whole = false;
        std::vector<const fs::path*> paths;
    };
    std::vector<Volume> volumes;
    for (const fs::path& path : paths) {
        const int fd = OpenForSync(path);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            error = "can not open '" + path.string() + "': " + Reason();
            if (fd >= 0) ::close(fd);
            return false;
        }
        auto volume = std::find_if(volumes.begin(), volumes.end(),
                                   [&](const Volume& v) { return v.device == st.st_dev; });
        if (volume == volumes.end()) {
            volume = volumes.insert(volumes.end(), Volume{st.st_dev, FlushesAsAWhole(fd), {}});
            if (volume->whole) {
                // syncfs writes and waits for every dirty file of the volume and commits its
                // journal; it reports a write-back error since Linux 5.8.
                long result = 0;
                do {
                    result = ::syscall(SYS_syncfs, fd);
                } while (result != 0 && errno == EINTR);
                if (result != 0) {
                    // Refused (an old kernel, a sandbox): fall back to flushing each path.
                    if (errno != ENOSYS && errno != EPERM) {
                        error =
                            "can not flush the file system of '" + path.string() + "': " + Reason();
                        ::close(fd);
                        return false;
                    }
                    volume->whole = false;
                }
            }
        }
        if (!volume->whole && !SyncFile(fd)) {
            error = "can not flush '" + path.string() + "': " + Reason();
            ::close(fd);
            return false;
        }
        ::close(fd);
        volume->paths.push_back(&path);
    }
    for (const Volume& volume : volumes) {
        for (const fs::path* path : volume.paths) Synced(*path);
    }
    return true;
#else
    for (const fs::path& path : paths) {
        if (!SyncOne(path, error)) return false;
    }
    return true;
#endif
}

namespace {

// Writes `bytes` into a new `temp`, flushed to the device when `flush`; false on failure,
// with the file removed.
bool WriteTemp(const fs::path& temp, std::string_view bytes, bool flush, std::string& error) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "can not create '" + temp.string() + "': " + std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "can not write '" + temp.string() + "': " + std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    const bool synced = !flush || AtomicFile::SyncFile(fd);
    if (::close(fd) != 0 || !synced) {
        error = "can not " + std::string(flush ? "flush" : "write") + " '" + temp.string() +
                "': " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

fs::path AtomicFile::TemporaryOf(const fs::path& target) {
    return fs::path(target).concat(".tmp");
}

bool AtomicFile::WriteUnflushed(const fs::path& target, std::string_view bytes,
                                std::string& error) {
    return WriteTemp(TemporaryOf(target), bytes, false, error);
}

bool AtomicFile::Replace(const fs::path& target, std::string& error) {
    const fs::path temp = TemporaryOf(target);
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        error = "can not replace '" + target.string() + "': " + ec.message();
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

void AtomicFile::Discard(const fs::path& target) {
    ::unlink(TemporaryOf(target).c_str());
}

bool AtomicFile::Write(const fs::path& target, std::string_view bytes, std::string& error) {
    const fs::path temp = TemporaryOf(target);
    if (!WriteTemp(temp, bytes, true, error)) return false;
    Synced(temp);
    if (!Replace(target, error)) return false;
    SyncFolder(target.parent_path());
    return true;
}

}  // namespace framework
