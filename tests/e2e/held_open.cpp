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

using OpenFn = int (*)(const char*, int, ...);
using OpenAtFn = int (*)(int, const char*, int, ...);

template <typename F>
F Next(const char* symbol) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, symbol));
}

int Open(OpenFn next, const char* path, int flags, mode_t mode) {
    return Held(path) ? next(Pipe(), O_RDONLY | O_CLOEXEC) : next(path, flags, mode);
}

int OpenAt(OpenAtFn next, int folder, const char* path, int flags, mode_t mode) {
    return Held(path) ? next(AT_FDCWD, Pipe(), O_RDONLY | O_CLOEXEC) : next(folder, path, flags, mode);
}

}  // namespace

// The mode argument, which only a file being created passes.
#define KEL_MODE(flags)                                   \
    mode_t mode = 0;                                      \
    if (((flags) & (O_CREAT | O_TMPFILE)) != 0) {         \
        va_list rest;                                     \
        va_start(rest, flags);                            \
        mode = va_arg(rest, mode_t);                      \
        va_end(rest);                                     \
    }

extern "C" {

int open(const char* path, int flags, ...) {
    KEL_MODE(flags)
    static const auto next = Next<OpenFn>("open");
    return Open(next, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    KEL_MODE(flags)
    static const auto next = Next<OpenFn>("open64");
    return Open(next, path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    KEL_MODE(flags)
    static const auto next = Next<OpenAtFn>("openat");
    return OpenAt(next, folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
    KEL_MODE(flags)
    static const auto next = Next<OpenAtFn>("openat64");
    return OpenAt(next, folder, path, flags, mode);
}

}  // extern "C"
