#pragma once
// The window's back buffer under GLX, where the window system tells what it
// holds: GLX_EXT_buffer_age gives its age (1 when it holds the frame drawn
// last), and GLX_MESA_copy_sub_buffer presents a part of it by a copy that
// leaves the back buffer as it was. Anywhere else (EGL, another window
// system, a driver without them) neither is offered: the age is 0, unknown.
struct SDL_Window;

namespace KEL {

class KCGLWindowBuffer {
public:
    // Looks for GLX on the context current on the window. The copy is taken
    // only when allowCopy: a copy does not wait for the display the way a
    // swap with vsync does.
    void Attach(SDL_Window* window, bool allowCopy);
    void Detach();
    // The back buffer's age in frames: 0 unknown or undefined contents.
    int Age() const;
    bool CanCopy() const { return copySubBuffer_ != nullptr; }
    // Shows the pixels x <= px < x + w, y <= py < y + h of the back buffer
    // (rows bottom-up), which keeps its contents.
    void Copy(int x, int y, int w, int h) const;

private:
    using QueryDrawable = void (*)(void* display, unsigned long drawable, int attribute, unsigned* value);
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int w, int h);
    QueryDrawable queryDrawable_ = nullptr;
    CopySubBuffer copySubBuffer_ = nullptr;
    void* display_ = nullptr;
    unsigned long drawable_ = 0;
};

}  // namespace KEL
