#pragma once
// The pixels that may differ between two recorded scenes drawn over the same
// starting picture. The commands both scenes share at their start and at
// their end (same kind, states, matrix, texture contents and data) draw the
// same thing in the same order; so does every primitive the two commands at
// one place of the differing middles share when they have the same shape
// (states, matrix, texture and counts, only some vertices differing). A pixel
// outside the boxes of everything else, in either scene, is touched by
// identical drawing only, and keeps its colour. The damage is those boxes in
// back-buffer pixels (GL's rows, bottom-up), as a few disjoint rectangles; a
// clear or a draw that cannot be bounded damages the whole buffer.
#include <vector>

#include "engine/render/gl/KCGLFrame.h"
#include "engine/render/gl/KS_GL_RECT.h"

namespace KEL {

struct KS_GL_DAMAGE {
    bool full = false;                // the whole buffer
    std::vector<KS_GL_RECT> rects;    // otherwise these, disjoint (none: no pixel changes)
};

// The most rectangles a damage is split into; past that, their bounding box.
inline constexpr int kMaxDamageRects = 6;
// Pixels added around every bounded primitive: filtering, line smoothing and
// rounding reach that far beyond the exact shape.
inline constexpr int kDamagePadding = 2;

// What drawing next over a buffer holding shown changes, on a width x height
// back buffer drawn with a viewport covering it.
KS_GL_DAMAGE ComputeDamage(const KCGLFrame& shown, const KCGLFrame& next, int width, int height);

// The pixels one command of frame may touch on such a buffer, padded as the
// damage is (empty when it touches none); false when no box bounds them (a
// clear, a primitive reaching behind the eye).
bool CommandBox(const KCGLFrame& frame, const KS_GL_COMMAND& command, int width, int height, KS_GL_RECT* box);

}  // namespace KEL
