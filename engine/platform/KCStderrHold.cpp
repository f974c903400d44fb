/*
 * Redirects descriptor 2 into an unlinked temporary file and later puts it back. The constructor
 * sets up the file and a duplicate of the real stderr; Release and Drop both go through Restore,
 * which does its work once and afterwards answers an empty string.
 */
#include "engine/platform/KCStderrHold.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace KEL {

namespace {

// The real stderr kept aside by the hold in force (-1 when none).
std::atomic<int> g_HeldStderr{-1};

// Writes all of `text` to descriptor `fd`, through short writes.
void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

KCStderrHold::KCStderrHold() {
    // Text already buffered belongs to the real stderr, so it must leave before the switch.
    std::fflush(stderr);
    const char* folder = std::getenv("TMPDIR");
    std::string name = std::string(folder != nullptr && folder[0] != '\0' ? folder : "/tmp") + "/kelvane-XXXXXX";
    file_ = mkostemp(name.data(), O_CLOEXEC);
    if (file_ < 0) return;
    unlink(name.c_str());  // nobody else ever sees it
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    // Published before dup2 redirects descriptor 2, so that RealStderr never answers 2 while it
    // leads to the file. Restore clears it in the opposite order, and before closing the
    // duplicate.
    if (saved_ >= 0) g_HeldStderr.store(saved_);
    if (saved_ < 0 || dup2(file_, STDERR_FILENO) < 0) {
        g_HeldStderr.store(-1);
        if (saved_ >= 0) close(saved_);
        close(file_);
        saved_ = file_ = -1;
    }
}

KCStderrHold::~KCStderrHold() { Release(); }

std::string KCStderrHold::Restore() {
    std::string held;
    if (saved_ < 0) return held;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    g_HeldStderr.store(-1);
    close(saved_);
    saved_ = -1;
    char buffer[4096];
    ssize_t n = 0;
    off_t at = 0;
    // pread takes its own offset, so reading starts at 0 although the writes left the shared file
    // position at the end.
    while ((n = pread(file_, buffer, sizeof buffer, at)) > 0) {
        held.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
    close(file_);
    file_ = -1;
    return held;
}

void KCStderrHold::Release() { WriteAll(STDERR_FILENO, Restore()); }

std::string KCStderrHold::Drop() { return Restore(); }

int KCStderrHold::RealStderr() {
    const int held = g_HeldStderr.load();
    return held >= 0 ? held : STDERR_FILENO;
}

}  // namespace KEL
