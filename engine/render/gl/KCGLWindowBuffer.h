#pragma once
// The window's back buffer on an SDL window. Under GLX the window system
// tells what it holds: GLX_EXT_buffer_age gives its age (1 when it holds the
// frame drawn last), and GLX_MESA_copy_sub_buffer presents a part of it by a
// copy that leaves the back buffer as it was. Anywhere else (EGL, another
// window system, a driver without them) neither is offered: the age is 0,
// unknown, and every present is a swap.
#include "engine/render/gl/KIGLWindowBuffer.h"

struct SDL_Window;

namespace KEL {

class KCGLWindowBuffer final : public KIGLWindowBuffer {
public:
    // Looks for GLX on the context current on the window. The copy is taken
    // only when allowCopy: a copy does not wait for the display the way a
    // swap with vsync does.
    KCGLWindowBuffer(SDL_Window* window, bool allowCopy);

    int Age() const override;
    bool CanCopy() const override { return copySubBuffer_ != nullptr; }
    void Copy(const KS_GL_RECT& r) override;
    void Swap() override;
    void WindowSize(int* width, int* height) const override;

private:
    using QueryDrawable = void (*)(void* display, unsigned long drawable, int attribute, unsigned* value);
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int w, int h);
    SDL_Window* window_ = nullptr;
    QueryDrawable queryDrawable_ = nullptr;
    CopySubBuffer copySubBuffer_ = nullptr;
    void* display_ = nullptr;
    unsigned long drawable_ = 0;
};

}  // namespace KEL
