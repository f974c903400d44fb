/* Preloaded into the game: counts SDL_GL_SwapWindow calls (one per presented
 * frame). The count is kept, as one line of text of fixed width, in the file
 * named by KEL_SWAP_COUNT_FILE, mapped into memory: it is up to date after
 * every swap and costs no system call. The file appears at the first swap. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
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

void SDL_GL_SwapWindow(void* window) {
    static void (*real)(void*);
    static int opened;
    if (real == NULL) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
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
