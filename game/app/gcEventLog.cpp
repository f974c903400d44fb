/*
 * Writes event texts to a file, one a line. Instance opens the file once, and Connect hooks Write
 * to a window manager only if that succeeded.
 */
#include "game/app/gcEventLog.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/Closure.h"
#include "engine/windows/KCWindowManager.h"

gcEventLog& gcEventLog::Instance() {
    static gcEventLog log(std::getenv(kVariable));
    return log;
}

gcEventLog::gcEventLog(const char* path) {
    if (path == nullptr || path[0] == '\0') return;
    file_ = std::fopen(path, "w");
    if (file_ == nullptr) {
        std::fprintf(stderr, "Kelvane: cannot write the event log \"%s\" (%s)\n", path, std::strerror(errno));
    }
}

gcEventLog::~gcEventLog() {
    if (file_ != nullptr) std::fclose(file_);
}

void gcEventLog::Connect(KCWindowManager& windows) {
    // The closure holds a bare pointer to this log, so the log must outlive the manager's use of
    // it.
    if (Active()) windows.onEvent = KEL::MakeClosure<&gcEventLog::Write>(this);
}

void gcEventLog::Write(const std::string& text) {
    if (file_ == nullptr) return;
    std::fprintf(file_, "%s\n", text.c_str());
    std::fflush(file_);
}
