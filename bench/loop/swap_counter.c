/* Preloaded into the game: counts SDL_GL_SwapWindow calls (one per presented
 * frame) and, at most twice a second, writes "<swaps> <seconds>" (monotonic
 * clock) to the file named by KEL_SWAP_COUNT_FILE. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static unsigned long long g_swaps;
static double g_lastWrite;

static double Now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

void SDL_GL_SwapWindow(void* window) {
    static void (*real)(void*);
    if (real == NULL) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    ++g_swaps;
    double now = Now();
    if (now - g_lastWrite < 0.5) return;
    g_lastWrite = now;
    const char* path = getenv("KEL_SWAP_COUNT_FILE");
    if (path == NULL) return;
    char tmp[4096];
    snprintf(tmp, sizeof(tmp), "%s.tmp", path);
    FILE* f = fopen(tmp, "w");
    if (f == NULL) return;
    fprintf(f, "%llu %.6f\n", g_swaps, now);
    fclose(f);
    rename(tmp, path);
}
