/*
 * Compares render-state words by XOR; a difference only in bit 18 or above counts as equal.
 */
#include "engine/render/KelRenderTypes.h"

namespace KEL {

bool RenderStateEquals(KS_RENDER_STATE a, KS_RENDER_STATE b) { return ((a ^ b) & RS_COMPARED) == 0; }

KS_RENDER_STATE RenderStateDiff(KS_RENDER_STATE a, KS_RENDER_STATE b) {
    KS_RENDER_STATE diff = a ^ b;
    if ((diff & RS_COMPARED) != 0) diff |= 1u;
    return diff;
}

}  // namespace KEL
