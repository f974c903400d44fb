/* Preloaded into the game: counts presented frames, as SDL_GL_SwapWindow
 * calls or, where the game presents by copying what changed, as runs of
 * glXCopySubBufferMESA calls (one for each changed rectangle of a frame,
 * made back to back: a copy that follows the last one's end within 4 ms
 * belongs to the same frame, which at 60 frames a second is 16 ms away). The count is kept, as one line of
 * text of fixed width, in the file named by KEL_SWAP_COUNT_FILE, mapped into
 * memory: it is up to date after every swap and costs no system call. The
 * file appears at the first swap. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

enum { kWidth = 24 };
static unsigned long long g_swaps;
static char* g_map;

static void OpenCount(void) {
    const char* path = getenv("KEL_SWAP_COUNT_FILE");
    if (path == NULL) return;
    int fd = open(path, O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    if (ftruncate(fd, kWidth) == 0) {
        void* p = mmap(NULL, kWidth, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED) g_map = p;
    }
    close(fd);
}

static void Count(void) {
    static int opened;
    ++g_swaps;
    if (!opened) {
        opened = 1;
        OpenCount();
    }
    if (g_map != NULL) {
        char line[kWidth + 1];
        snprintf(line, sizeof line, "%*llu\n", kWidth - 1, g_swaps);
        for (int i = 0; i < kWidth; ++i) g_map[i] = line[i];
    }
}

void SDL_GL_SwapWindow(void* window) {
    static void (*real)(void*);
    if (real == NULL) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    Count();
}

static double NowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

/* The GL device presents a frame on a software rasteriser by copying what
 * changed (GLX_MESA_copy_sub_buffer), a copy for each changed rectangle,
 * looked up by name. */
void glXCopySubBufferMESA(void* display, unsigned long drawable, int x, int y, int w, int h) {
    static void (*real)(void*, unsigned long, int, int, int, int);
    if (real == NULL) {
        void* gl = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
        if (gl != NULL) real = (void (*)(void*, unsigned long, int, int, int, int))dlsym(gl, "glXCopySubBufferMESA");
        if (real == NULL) return;
    }
    static double lastEnd = -1e9;
    const double start = NowMs();
    real(display, drawable, x, y, w, h);
    if (start - lastEnd > 4.0) Count();
    lastEnd = NowMs();
}
