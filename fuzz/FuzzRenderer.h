#pragma once
// The renderer fuzz targets draw with: one on the recording device, made on
// first use and kept for the process (the engine's renderer pointer stays
// valid across inputs). The device records draws only, without their data;
// ForgetDraws empties its records, so a long run does not grow them.
#include <cstdlib>

#include "engine/render/KCRenderer.h"
#include "engine/render/recording/KCRecordingDevice.h"

namespace KELFuzz {

inline KCRenderer& RecordingRenderer() {
    static KCRenderer* renderer = [] {
        auto* r = new KCRenderer;  // no window: the recording device
        if (r->Init(nullptr, 0.1f, 0.0f) != 1) std::abort();
        auto* device = static_cast<KEL::KCRecordingDevice*>(r->Device());
        device->verbose = false;
        device->captureData = false;
        return r;
    }();
    return *renderer;
}

// Flushes what is batched and drops what the device recorded.
inline void ForgetDraws() {
    KCRenderer& r = RecordingRenderer();
    r.Flush();
    auto* device = static_cast<KEL::KCRecordingDevice*>(r.Device());
    device->draws.clear();
    device->locks.clear();
    device->log.clear();
}

}  // namespace KELFuzz
