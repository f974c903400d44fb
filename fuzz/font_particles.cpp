// Font and particle descriptions: any document loads without fault; printing
// with every alignment stays inside the font's buffers, and a particle system
// run from it never holds more particles than its limit.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <pugixml.hpp>

#include "engine/core/KelRandom.h"
#include "engine/media/KCFont.h"
#include "engine/media/KC_PARTICLE_SYSTEM.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/render/KCRenderer.h"
#include "fuzz/FuzzRenderer.h"
#include "engine/render/recording/KCRecordingDevice.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size)) return 0;
    KCRenderer& r = KELFuzz::RecordingRenderer();
    if (r.BeginFrame() != 1) std::abort();
    // The recording device keeps what it is given; only the last input's.
    auto* device = static_cast<KEL::KCRecordingDevice*>(r.Device());
    device->verbose = false;
    device->captureData = false;
    device->draws.clear();
    device->locks.clear();
    device->log.clear();

    KCFont font;
    KS_TEXTURE texture{0, 64, 64};
    if (!font.Load(&doc, &texture, 40)) std::abort();
    for (int alignment = 0; alignment < 9; ++alignment) {
        font.alignment = alignment;
        font.Print(512, 384, L"%ls\n%d %ls", L"AV Wa\u0416", alignment, L"?\n");
    }
    font.Print(0, 0, L"%ls", L"this text is longer than forty characters by far");
    (void)font.GetLineWidth(L"AVAVAVAV");

    KEL::g_FrameDelta = 1.0f / 60.0f;
    KEL::SeedRandom(static_cast<std::uint32_t>(size));
    for (pugi::xml_node node = doc.document_element(); node; node = node.next_sibling()) {
        KEL::KC_PARTICLE_SYSTEM_EX system(r.defaultTexture);
        system.Load(node);
        system.emitting = true;
        for (int i = 0; i < 40; ++i) {
            system.Update();
            if (system.liveCount < 0 || (system.maxCount >= 0 && system.liveCount > system.maxCount)) std::abort();
        }
        system.Draw();
    }
    r.EndFrame();
    return 0;
}
