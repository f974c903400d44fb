#pragma once
// The renderer fuzz targets draw with: one on the recording device, made on
// first use and kept for the process (the engine's renderer pointer stays
// valid across inputs).
#include <cstdlib>

#include "engine/render/KCRenderer.h"

namespace KELFuzz {

inline KCRenderer& RecordingRenderer() {
    static KCRenderer* renderer = [] {
        auto* r = new KCRenderer;  // no window: the recording device
        if (r->Init(nullptr, 0.1f, 0.0f) != 1) std::abort();
        return r;
    }();
    return *renderer;
}

}  // namespace KELFuzz
