#pragma once
// What the GL device's presenter needs of the window system: the window's
// back buffer, how old its contents are, and the two ways to show it. The
// window system's own (KCGLWindowBuffer) is replaced by a fake in tests.
#include "engine/render/gl/KS_GL_RECT.h"

namespace KEL {

class KIGLWindowBuffer {
public:
    virtual ~KIGLWindowBuffer() = default;
    // The back buffer's age in frames: 1 when it holds the frame shown by
    // the last Swap; 0 when unknown or its contents are undefined.
    virtual int Age() const = 0;
    // Whether Copy is offered.
    virtual bool CanCopy() const = 0;
    // Shows the pixels of r (back-buffer pixels, rows bottom-up, inside the
    // back buffer) on the window; the back buffer keeps its contents.
    virtual void Copy(const KS_GL_RECT& r) = 0;
    // Shows the whole back buffer. Afterwards its size is taken again from
    // the window at the next drawing into it, and its contents are what Age
    // says.
    virtual void Swap() = 0;
    // The window's size in pixels now, as the window system has it (not as
    // queued events tell, nor as SDL last heard).
    virtual void WindowSize(int* width, int* height) const = 0;
};

}  // namespace KEL
