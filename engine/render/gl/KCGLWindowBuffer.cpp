#include "engine/render/gl/KCGLWindowBuffer.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstring>

namespace KEL {
namespace {

constexpr int kBackBufferAge = 0x20F4;  // GLX_BACK_BUFFER_AGE_EXT

// Whether the space-separated list names the extension.
bool Lists(const char* list, const char* name) {
    const std::size_t n = std::strlen(name);
    for (const char* p = list; p != nullptr && *p != '\0';) {
        const char* end = std::strchr(p, ' ');
        const std::size_t len = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
        if (len == n && std::strncmp(p, name, n) == 0) return true;
        p = end ? end + 1 : nullptr;
    }
    return false;
}

}  // namespace

KCGLWindowBuffer::KCGLWindowBuffer(SDL_Window* window, bool allowCopy) : window_(window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // Only a GLX context counts, and one already loaded: an EGL context on
    // X11 does not load the GLX library.
    void* glx = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (glx == nullptr) glx = dlopen("libGLX.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (glx == nullptr) return;
    using CurrentContext = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    using Extensions = const char* (*)(void* display, int screen);
    auto currentContext = reinterpret_cast<CurrentContext>(dlsym(glx, "glXGetCurrentContext"));
    auto currentDrawable = reinterpret_cast<CurrentDrawable>(dlsym(glx, "glXGetCurrentDrawable"));
    auto extensions = reinterpret_cast<Extensions>(dlsym(glx, "glXQueryExtensionsString"));
    auto query = reinterpret_cast<QueryDrawable>(dlsym(glx, "glXQueryDrawable"));
    // The handle stays open: the library stays loaded as long as the context.
    if (currentContext == nullptr || currentDrawable == nullptr || extensions == nullptr || query == nullptr) return;
    if (currentContext() == nullptr || currentDrawable() != info.info.x11.window) return;
    const char* list = extensions(info.info.x11.display, DefaultScreen(info.info.x11.display));
    display_ = info.info.x11.display;
    drawable_ = info.info.x11.window;
    if (Lists(list, "GLX_EXT_buffer_age")) queryDrawable_ = query;
    if (allowCopy && Lists(list, "GLX_MESA_copy_sub_buffer")) {
        // Looked up by name first, where a preloaded library may stand in.
        void* copy = dlsym(RTLD_DEFAULT, "glXCopySubBufferMESA");
        if (copy == nullptr) copy = dlsym(glx, "glXCopySubBufferMESA");
        copySubBuffer_ = reinterpret_cast<CopySubBuffer>(copy);
    }
#else
    (void)window;
    (void)allowCopy;
#endif
}

void KCGLWindowBuffer::Copy(const KS_GL_RECT& r) {
    if (copySubBuffer_ != nullptr && !r.Empty()) copySubBuffer_(display_, drawable_, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
}

void KCGLWindowBuffer::Swap() { SDL_GL_SwapWindow(window_); }

void KCGLWindowBuffer::WindowSize(int* width, int* height) const {
#if defined(KEL_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    if (display_ != nullptr) {
        // One round trip: the size the server has now, which is the size the
        // driver takes when it next sizes the back buffer. SDL does not
        // follow a window manager that sizes a window it thinks full screen.
        ::Window root = 0;
        int x = 0, y = 0;
        unsigned w = 0, h = 0, border = 0, depth = 0;
        if (XGetGeometry(static_cast<Display*>(display_), drawable_, &root, &x, &y, &w, &h, &border, &depth) != 0) {
            *width = static_cast<int>(w);
            *height = static_cast<int>(h);
            return;
        }
    }
#endif
    SDL_GL_GetDrawableSize(window_, width, height);
}

int KCGLWindowBuffer::Age() const {
    if (queryDrawable_ == nullptr) return 0;
    unsigned age = 0;
    queryDrawable_(display_, drawable_, kBackBufferAge, &age);
    return static_cast<int>(age);
}

}  // namespace KEL
