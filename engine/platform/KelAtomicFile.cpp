#include "engine/platform/KelAtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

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
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot create", temporary, errno);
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

KReadFileResult ReadWholeFile(const std::filesystem::path& path, std::string& out) {
    out.clear();
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return KReadFileResult::Missing;
    if (ec || status.type() == std::filesystem::file_type::directory) return KReadFileResult::Unreadable;
    std::ifstream in(path, std::ios::binary);
    if (!in) return KReadFileResult::Unreadable;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        out.clear();
        return KReadFileResult::Unreadable;
    }
    return KReadFileResult::Ok;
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
