/* Starts a program and watches the X display for its first window and frame.
 * Prints one line "map_ms frame_ms ready_ms cpu_ms rss_kib own_kib pid":
 *   map_ms    the time from the start to a viewable top-level window whose
 *             _NET_WM_PID is the program's;
 *   frame_ms  the time to that window first holding more than one colour
 *             (its first drawn frame);
 *   ready_ms  the time to the program being ready to play: with -r FILE TEXT
 *             the time FILE first holds the line TEXT (the game's event log),
 *             without -r the first frame (a program whose first frame is its
 *             playable puzzle);
 *   cpu_ms    the program's CPU (user + system, every thread) from its start
 *             to SAMPLE ms after its window mapped (-s, default 3000);
 *   rss_kib   its resident memory at that moment, and own_kib the same less
 *             the resident pages of the GL driver's files (Mesa's drivers,
 *             LLVM and their libraries: the same for every GL program, see
 *             is_driver_file).
 * A figure that was not reached within 30 s is -1, and the exit status is 1.
 * Before the start the whole screen is painted black: without a window
 * manager a new window shows the pixels under it, and the pixels of the
 * program measured before would pass for an early first frame.
 * The window tree and the window's pixels are polled every millisecond, the
 * same way for every program. The program keeps running; the caller ends it.
 *   first_frame [-C folder] [-r file text] [-s sample_ms] program [args...]
 * With -m PID it only prints "rss_kib own_kib cpu_ms" of a running process.
 */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int ignore_errors(Display *d, XErrorEvent *e) {
    (void)d;
    (void)e;
    return 0;
}

/* The viewable top-level window of the process, or 0. */
static Window find_window(Display *d, Atom pid_atom, pid_t pid) {
    Window root = DefaultRootWindow(d), parent, *children = NULL, found = 0;
    unsigned count = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char *data = NULL;
        if (XGetWindowProperty(d, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) == Success && data != NULL && items == 1) {
            XWindowAttributes a;
            if ((pid_t)(*(unsigned long *)data) == pid && XGetWindowAttributes(d, children[i], &a) &&
                a.map_state == IsViewable)
                found = children[i];
        }
        if (data) XFree(data);
    }
    if (children) XFree(children);
    return found;
}

/* Whether the window holds more than one colour. */
static int drawn(Display *d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.width <= 0 || a.height <= 0) return 0;
    XImage *image = XGetImage(d, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
    if (image == NULL) return 0;
    unsigned long first = XGetPixel(image, 0, 0);
    int more = 0;
    for (int y = 0; y < a.height && !more; y += 2)
        for (int x = 0; x < a.width && !more; x += 2) more = XGetPixel(image, x, y) != first;
    XDestroyImage(image);
    return more;
}

/* Paints the whole screen black, over every window. */
static void clear_screen(Display *d) {
    Window root = DefaultRootWindow(d);
    XGCValues v;
    v.foreground = BlackPixel(d, DefaultScreen(d));
    v.subwindow_mode = IncludeInferiors;
    GC gc = XCreateGC(d, root, GCForeground | GCSubwindowMode, &v);
    XFillRectangle(d, root, gc, 0, 0, (unsigned)DisplayWidth(d, DefaultScreen(d)),
                   (unsigned)DisplayHeight(d, DefaultScreen(d)));
    XFreeGC(d, gc);
    XSync(d, False);
}

/* Whether the file holds the line `text`. */
static int file_has_line(const char *path, const char *text) {
    FILE *f = fopen(path, "r");
    if (f == NULL) return 0;
    char line[512];
    int found = 0;
    size_t n = strlen(text);
    while (!found && fgets(line, sizeof line, f) != NULL)
        found = strncmp(line, text, n) == 0 && (line[n] == '\n' || line[n] == '\0');
    fclose(f);
    return found;
}

/* CPU of the process (every thread, user + system) in ms, or -1. */
static long cpu_ms(pid_t pid) {
    char path[64], buf[4096];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE *f = fopen(path, "r");
    if (f == NULL) return -1;
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = '\0';
    char *p = strrchr(buf, ')'); /* the name may hold blanks */
    if (p == NULL) return -1;
    unsigned long utime = 0, stime = 0;
    /* after ")": state is field 3; utime and stime are fields 14 and 15 */
    if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2) return -1;
    return (long)((utime + stime) * 1000 / (unsigned long)sysconf(_SC_CLK_TCK));
}

/* The GL driver's files: Mesa's DRI drivers and GL dispatch, LLVM and the
 * libraries only they bring in. Every program drawing through Mesa maps the
 * same pages of these. */
static int is_driver_file(const char *path) {
    static const char *const parts[] = {"/dri/",        "libLLVM",  "libglapi", "libGLX_mesa", "libEGL_mesa",
                                        "libgallium",   "libgbm",   "libdrm",   "libz3",       "libelf",
                                        "libsensors",   "libedit",  NULL};
    for (int i = 0; parts[i] != NULL; ++i)
        if (strstr(path, parts[i]) != NULL) return 1;
    return 0;
}

/* Resident memory of the process and the part of it that is not the GL
 * driver's files, in KiB; 0 when /proc cannot be read. */
static void memory_kib(pid_t pid, long *rss, long *own) {
    char path[64], line[1024];
    snprintf(path, sizeof path, "/proc/%d/smaps", (int)pid);
    *rss = *own = 0;
    FILE *f = fopen(path, "r");
    if (f == NULL) return;
    int driver = 0;
    long total = 0, drivers = 0;
    while (fgets(line, sizeof line, f) != NULL) {
        unsigned long from, to;
        if (sscanf(line, "%lx-%lx ", &from, &to) == 2 && strchr(line, '-') < strchr(line, ' ')) {
            driver = is_driver_file(line);
            continue;
        }
        long kib;
        if (sscanf(line, "Rss: %ld kB", &kib) == 1) {
            total += kib;
            if (driver) drivers += kib;
        }
    }
    fclose(f);
    *rss = total;
    *own = total - drivers;
}

int main(int argc, char **argv) {
    const char *folder = NULL, *ready_file = NULL, *ready_text = NULL;
    double sample = 3000;
    int arg = 1;
    for (;;) {
        if (arg + 1 < argc && strcmp(argv[arg], "-C") == 0) {
            folder = argv[arg + 1];
            arg += 2;
        } else if (arg + 2 < argc && strcmp(argv[arg], "-r") == 0) {
            ready_file = argv[arg + 1];
            ready_text = argv[arg + 2];
            arg += 3;
        } else if (arg + 1 < argc && strcmp(argv[arg], "-s") == 0) {
            sample = atof(argv[arg + 1]);
            arg += 2;
        } else {
            break;
        }
    }
    if (argc == 3 && strcmp(argv[1], "-m") == 0) {
        long rss, own;
        pid_t running = (pid_t)atoi(argv[2]);
        memory_kib(running, &rss, &own);
        printf("%ld %ld %ld\n", rss, own, cpu_ms(running));
        return rss > 0 ? 0 : 1;
    }
    if (arg >= argc) {
        fprintf(stderr, "usage: first_frame [-C folder] [-r file text] [-s sample_ms] program [args...]\n");
        return 2;
    }
    Display *d = XOpenDisplay(NULL);
    if (d == NULL) {
        fprintf(stderr, "first_frame: no display\n");
        return 1;
    }
    XSetErrorHandler(ignore_errors);
    Atom pid_atom = XInternAtom(d, "_NET_WM_PID", False);
    clear_screen(d);
    double start = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        /* The program writes to our error stream: our output is one line, and
         * a reader waiting for its end must not wait for the program's. */
        dup2(2, 1);
        if (folder != NULL && chdir(folder) != 0) _exit(127);
        execvp(argv[arg], argv + arg);
        _exit(127);
    }
    Window w = 0;
    double map = -1, frame = -1, ready = -1;
    long cpu = -1, rss = -1, own = -1;
    int sampled = 0;
    while (now_ms() - start < 30000) {
        double t = now_ms() - start;
        if (w == 0 && (w = find_window(d, pid_atom, pid)) != 0) map = t;
        if (w != 0 && frame < 0 && drawn(d, w)) frame = now_ms() - start;
        if (ready < 0) {
            if (ready_file == NULL) ready = frame;
            else if (file_has_line(ready_file, ready_text)) ready = now_ms() - start;
        }
        if (map >= 0 && !sampled && now_ms() - start >= map + sample) {
            cpu = cpu_ms(pid);
            memory_kib(pid, &rss, &own);
            sampled = 1;
        }
        if (frame >= 0 && ready >= 0 && sampled) break;
        nanosleep(&(struct timespec){0, 1000000}, NULL);
    }
    printf("%.0f %.0f %.0f %ld %ld %ld %d\n", map, frame, ready, cpu, rss, own, (int)pid);
    fflush(stdout);
    XCloseDisplay(d);
    return frame < 0 || ready < 0 || !sampled;
}
