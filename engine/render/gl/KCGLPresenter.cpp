/*
 * Chooses, scene by scene, between copying rectangles of the back buffer to the window and
 * swapping the two, by flags that every step updates. A swap leaves the back buffer's size
 * pending; the next drawing settles it, and Present copies only while that size is known. The
 * calls therefore go BeforeDrawing, the drawing, AfterDrawing, Present.
 */
#include "engine/render/gl/KCGLPresenter.h"

namespace KEL {

void KCGLPresenter::Attach(std::unique_ptr<KIGLWindowBuffer> buffer) {
    buffer_ = std::move(buffer);
    ContentsLost();
    shownAny_ = false;
    WindowSize(&attachedWidth_, &attachedHeight_);
}

void KCGLPresenter::ContentsLost() {
    backHoldsShown_ = false;
    frontStale_ = true;
    sizeKnown_ = false;
    sizePending_ = false;
}

void KCGLPresenter::BeforeDrawing() {
    if (buffer_ == nullptr || !buffer_->CanCopy() || sizeKnown_ || sizePending_) return;
    if (!shownAny_) {
        int w = 0, h = 0;
        buffer_->WindowSize(&w, &h);
        if (w > 0 && h > 0 && w == attachedWidth_ && h == attachedHeight_) {
            sizeKnown_ = true;
            return;
        }
    }
    Swap();
    // Must follow Swap, which clears the flag: left clear, the next Present would copy only the
    // damage and the rest of the window would keep what this swap put there.
    frontStale_ = true;  // what it showed is not the scene to come
}

void KCGLPresenter::AfterDrawing(int width, int height) {
    if (buffer_ == nullptr || !sizePending_) return;
    sizePending_ = false;
    int w = 0, h = 0;
    buffer_->WindowSize(&w, &h);
    // On a mismatch the size stays unknown, so the next Present swaps and makes it pending again.
    sizeKnown_ = w == width && h == height;
}

void KCGLPresenter::WindowSize(int* width, int* height) const {
    *width = *height = 0;
    if (buffer_ != nullptr) buffer_->WindowSize(width, height);
}

bool KCGLPresenter::BackHoldsShown() const {
    return backHoldsShown_ || (buffer_ != nullptr && buffer_->Age() == 1);
}

void KCGLPresenter::Present(const KS_GL_DAMAGE& damage, int width, int height) {
    if (buffer_ == nullptr) return;
    if (!buffer_->CanCopy() || !sizeKnown_) {
        Swap();
        return;
    }
    const KS_GL_RECT all{0, 0, width, height};
    if (damage.full || frontStale_) {
        buffer_->Copy(all);
    } else {
        for (const KS_GL_RECT& rect : damage.rects) {
            const KS_GL_RECT r = Intersection(rect, all);
            if (!r.Empty()) buffer_->Copy(r);
        }
    }
    backHoldsShown_ = true;
    frontStale_ = false;
    shownAny_ = true;
}

void KCGLPresenter::Swap() {
    if (buffer_ == nullptr) return;
    buffer_->Swap();
    shownAny_ = true;
    backHoldsShown_ = false;
    frontStale_ = false;
    sizeKnown_ = false;
    sizePending_ = true;
}

}  // namespace KEL
