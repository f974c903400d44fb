// Preloaded into the game by tests/e2e/loading_signal.sh to hold its loader
// inside a step: an open of a file whose path ends in $KELVANE_HELD_FILE
// opens the named pipe $KELVANE_HELD_PIPE for reading instead, which waits
// for a writer that never comes. Every other open is the C library's own.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

bool Held(const char* path) {
    const char* name = std::getenv("KELVANE_HELD_FILE");
    if (path == nullptr || name == nullptr || *name == '\0') return false;
    const std::size_t length = std::strlen(path);
    const std::size_t ending = std::strlen(name);
    return length >= ending && std::strcmp(path + length - ending, name) == 0;
}

const char* Pipe() { return std::getenv("KELVANE_HELD_PIPE"); }

template <typename F>
F Next(const char* symbol) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, symbol));
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = va_arg(rest, mode_t);
    va_end(rest);
    static const auto next = Next<int (*)(const char*, int, ...)>("open");
    if (Held(path)) return next(Pipe(), O_RDONLY | O_CLOEXEC);
    return next(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = va_arg(rest, mode_t);
    va_end(rest);
    static const auto next = Next<int (*)(const char*, int, ...)>("open64");
    if (Held(path)) return next(Pipe(), O_RDONLY | O_CLOEXEC);
    return next(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = va_arg(rest, mode_t);
    va_end(rest);
    static const auto next = Next<int (*)(int, const char*, int, ...)>("openat");
    if (Held(path)) return next(AT_FDCWD, Pipe(), O_RDONLY | O_CLOEXEC);
    return next(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = va_arg(rest, mode_t);
    va_end(rest);
    static const auto next = Next<int (*)(int, const char*, int, ...)>("openat64");
    if (Held(path)) return next(AT_FDCWD, Pipe(), O_RDONLY | O_CLOEXEC);
    return next(folder, path, flags, mode);
}

}  // extern "C"
