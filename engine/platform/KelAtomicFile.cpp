#include "engine/platform/KelAtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdint>

namespace KEL {
namespace {

KS_BEFORE_COMMIT_FN g_BeforeCommit = nullptr;

bool Fail(std::string* error, const std::string& what, const std::filesystem::path& path, int err) {
    std::string reason = what + " \"" + path.string() + "\"";
    if (err != 0) reason += ": " + std::string(std::strerror(err));
    std::fprintf(stderr, "Kelvane: %s\n", reason.c_str());
    if (error != nullptr) *error = reason;
    return false;
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a failure here does not undo the save.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The file a save to `path` belongs in: a symbolic link is followed to its
// last target, existing or not, so the save goes where the link points and
// the link stays. A chain that never ends is not followed.
std::filesystem::path SaveTarget(const std::filesystem::path& path) {
    constexpr int kMostLinks = 40;
    std::filesystem::path current = path;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, ec))) return current;
        std::filesystem::path target = std::filesystem::read_symlink(current, ec);
        if (ec) return current;
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return path;
}

}  // namespace

bool WriteFileAtomic(const std::filesystem::path& linkOrFile, std::string_view bytes, std::string* error) {
    const std::filesystem::path path = SaveTarget(linkOrFile);
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    // The new file keeps the mode of the one it replaces (a read-only save
    // stays read-only); a first save gets the usual 0644 less the umask.
    struct stat old {};
    const bool replaces = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // A temporary file left by a save that was cut short is ours to drop; it
    // may bear a mode that no longer lets it be written.
    ::unlink(temporary.c_str());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot create", temporary, errno);
    if (replaces && ::fchmod(fd, old.st_mode & 07777) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return Fail(error, "cannot set the mode of", temporary, err);
    }
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return Fail(error, "cannot write", temporary, err);
    }
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temporary.c_str());
        return Fail(error, "cannot write", temporary, err);
    }
    if (g_BeforeCommit != nullptr) g_BeforeCommit(temporary);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(temporary.c_str());
        return Fail(error, "cannot replace", path, err);
    }
    SyncFolder(path.parent_path());
    return true;
}

KReadFileResult ReadWholeFile(const std::filesystem::path& path, std::string& out, std::size_t mostBytes) {
    out.clear();
    struct stat seen {};
    if (::stat(path.c_str(), &seen) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? KReadFileResult::Missing : KReadFileResult::Unreadable;
    }
    // Only a plain file is opened: a named pipe would wait for a writer, a
    // device may never end.
    if (!S_ISREG(seen.st_mode)) return KReadFileResult::Unreadable;
    // Without waiting, in case the path became something else meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return KReadFileResult::Unreadable;
    KReadFileResult result = KReadFileResult::Ok;
    if (::fstat(fd, &seen) != 0 || !S_ISREG(seen.st_mode) || static_cast<std::uintmax_t>(seen.st_size) > mostBytes) {
        result = KReadFileResult::Unreadable;
    } else {
        out.reserve(static_cast<std::size_t>(seen.st_size));
        char block[65536];
        for (;;) {
            const ssize_t n = ::read(fd, block, sizeof block);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 || static_cast<std::size_t>(n) > mostBytes - out.size()) {
                result = KReadFileResult::Unreadable;  // an error, or a file that grew past the bound
                break;
            }
            if (n == 0) break;
            out.append(block, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    if (result != KReadFileResult::Ok) {
        out.clear();
        out.shrink_to_fit();
    }
    return result;
}

std::filesystem::path MoveFileAside(const std::filesystem::path& path, const std::string& suffix) {
    std::error_code ec;
    for (int n = 0; n < 1000; ++n) {
        std::filesystem::path target = path;
        target += suffix;
        if (n > 0) target += "." + std::to_string(n);
        if (std::filesystem::symlink_status(target, ec).type() != std::filesystem::file_type::not_found) continue;
        if (::rename(path.c_str(), target.c_str()) != 0) {
            Fail(nullptr, "cannot move aside", path, errno);
            return {};
        }
        return target;
    }
    Fail(nullptr, "cannot move aside (every spare name is taken)", path, 0);
    return {};
}

void SetBeforeCommitHook(KS_BEFORE_COMMIT_FN hook) { g_BeforeCommit = hook; }

}  // namespace KEL
