#pragma once
// Shows what the GL device drew into the window's back buffer, and keeps
// track of what that buffer and the window hold, so that a scene can be
// drawn and shown only where it changed.
//
// Where the window system presents a part of the back buffer by a copy that
// keeps the buffer (software rasterisers), a scene is shown by copying the
// rectangles of its damage: the back buffer then still holds the scene shown.
// A copy reads the back buffer at the size the driver gave it when the
// drawing into it began, and that size is taken from the window only after
// a swap; so a copy is made only once the back buffer is known to be of the
// window's size, and until then the scene is shown by a swap; the driver
// sized it when the context was made, so before anything was shown a window
// still of the size it had when the buffer was attached needs no swap to
// learn it (the first frame is not held up by a swap of nothing). Anywhere else
// every scene is shown by a swap, and the back buffer holds the scene shown
// when the window system says its age is 1.
#include <memory>

#include "engine/render/gl/KCGLDamage.h"
#include "engine/render/gl/KIGLWindowBuffer.h"

namespace KEL {

class KCGLPresenter {
public:
    // The window system's buffer (null: none, nothing is ever shown), given
    // once the context was made current on the window.
    void Attach(std::unique_ptr<KIGLWindowBuffer> buffer);
    void Detach() { buffer_.reset(); }
    // The window's pixels may be gone, stale, or of another size (exposed,
    // resized, shown, or the device's back buffer took a new size): the
    // next scene shown is shown whole, and copies wait until the back
    // buffer is known to be of the window's size again.
    void ContentsLost();
    // Before a scene is drawn into the window's back buffer: where copies
    // are made but the back buffer's size is not known, a swap has the
    // driver size it from the window at the drawing that follows; before
    // anything was shown, a window of its size at Attach is known.
    void BeforeDrawing();
    // After a scene of width x height was drawn into the window's back
    // buffer: the first drawing after a swap sized it from the window; it
    // is of that size when the window is.
    void AfterDrawing(int width, int height);
    // The window's size in pixels now (0 x 0 without a buffer).
    void WindowSize(int* width, int* height) const;
    // Whether the back buffer holds the scene shown last.
    bool BackHoldsShown() const;
    // A scene was drawn and not shown before the next one began: the window
    // misses it.
    void Unshown() { frontStale_ = true; }
    // Whether the window misses a scene drawn since it was last shown.
    bool FrontStale() const { return frontStale_; }
    // Shows the scene drawn into the window's back buffer of width x
    // height, which differs from the scene shown before within damage.
    void Present(const KS_GL_DAMAGE& damage, int width, int height);
    // Shows the whole back buffer (a framebuffer object was copied into it).
    void Swap();

private:
    std::unique_ptr<KIGLWindowBuffer> buffer_;
    bool backHoldsShown_ = false;  // the back buffer holds the scene shown (kept by copies)
    bool frontStale_ = true;       // the window misses the scene drawn last
    bool sizeKnown_ = false;       // the back buffer is of the size scenes are drawn at
    bool sizePending_ = false;     // the next drawing sizes the back buffer from the window
    bool shownAny_ = false;        // a scene was presented since Attach
    int attachedWidth_ = 0;        // the window's size at Attach: the back buffer's until a swap
    int attachedHeight_ = 0;
};

}  // namespace KEL
