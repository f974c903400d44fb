#pragma once
// What the window's back buffer holds when the next frame starts, where the
// window system tells (GLX_EXT_buffer_age on a GLX context): its age is 1
// when it holds the frame drawn last. Anywhere else (EGL, another window
// system, a driver without the extension) the age is unknown, 0.
struct SDL_Window;

namespace KEL {

class KCGLWindowBuffer {
public:
    // Looks for GLX on the context current on the window.
    void Attach(SDL_Window* window);
    void Detach() { queryDrawable_ = nullptr; }
    // The back buffer's age in frames: 0 unknown or undefined contents.
    int Age() const;

private:
    using QueryDrawable = void (*)(void* display, unsigned long drawable, int attribute, unsigned* value);
    QueryDrawable queryDrawable_ = nullptr;
    void* display_ = nullptr;
    unsigned long drawable_ = 0;
};

}  // namespace KEL
