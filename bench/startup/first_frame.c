/* Starts a program and watches the X display for its first window: prints
 * "map_ms frame_ms pid" where map_ms is the time from the start to a viewable
 * top-level window whose _NET_WM_PID is the program's, and frame_ms the time
 * to that window first holding more than one colour (its first drawn frame).
 * The window tree and the window's pixels are polled every millisecond, the
 * same way for every program. The program keeps running; the caller ends it.
 *   first_frame [-C folder] program [args...]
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

int main(int argc, char **argv) {
    const char *folder = NULL;
    int arg = 1;
    if (argc > 2 && strcmp(argv[1], "-C") == 0) {
        folder = argv[2];
        arg = 3;
    }
    if (arg >= argc) {
        fprintf(stderr, "usage: first_frame [-C folder] program [args...]\n");
        return 2;
    }
    Display *d = XOpenDisplay(NULL);
    if (d == NULL) {
        fprintf(stderr, "first_frame: no display\n");
        return 1;
    }
    XSetErrorHandler(ignore_errors);
    Atom pid_atom = XInternAtom(d, "_NET_WM_PID", False);
    double start = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        if (folder != NULL && chdir(folder) != 0) _exit(127);
        execvp(argv[arg], argv + arg);
        _exit(127);
    }
    Window w = 0;
    double map = -1, frame = -1;
    while (now_ms() - start < 30000) {
        if (w == 0 && (w = find_window(d, pid_atom, pid)) != 0) map = now_ms() - start;
        if (w != 0 && drawn(d, w)) {
            frame = now_ms() - start;
            break;
        }
        usleep(1000);
    }
    printf("%.0f %.0f %d\n", map, frame, (int)pid);
    fflush(stdout);
    XCloseDisplay(d);
    return frame < 0;
}
