// Fuzzes sprite, animation and nine-part frame descriptions: loading, laying
// out over textures of two sizes, and playing the animation.
#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>

#include "engine/media/G_ANIMATION.h"
#include "engine/media/G_SPRITE9.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/render/KCRenderer.h"
#include "fuzz/FuzzRenderer.h"

namespace {

// Corner 0 must sit at the origin, corner 1 carries the width in x and corner 2 the height in y.
// The comparison is exact, so a NaN size aborts too, because NaN never equals itself.
void CheckQuad(const KEL::G_SPRITE& s) {
    if (s.vertexArray[1].x != s.width || s.vertexArray[2].y != s.height) std::abort();
    if (s.vertexArray[0].x != 0.0f || s.vertexArray[0].y != 0.0f) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    KCRenderer& r = KELFuzz::RecordingRenderer();
    // Static, so the textures are made by the first input that runs and shared by later ones.
    static KS_TEXTURE* textures[2] = {r.CreateTexture(256, 128), r.CreateTexture(7, 3)};
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size)) return 0;
    const pugi::xml_node root = doc.document_element();

    KEL::G_ANIMATION a;
    a.Load(root);
    a.SetTexture(textures[size % 2]);
    a.SetGrid(a.columns, a.rows);
    CheckQuad(a);
    KEL::G_ANIMATION copy(a);
    a.Start();
    for (int i = 0; i < 40; ++i) {
        // Steps cycle through 0.02 to 0.14 s; with size 10 the first is 0.02 * (1 + 10 % 7) =
        // 0.08.
        KEL::g_FrameDelta = 0.02f * static_cast<float>(1 + (i + size) % 7);
        a.Update();
        if (a.currentFrame < -a.frameCount || a.currentFrame > a.frameCount) std::abort();
        for (const KS_VERTEX& v : a.vertexArray) {
            // Texture coordinates need to be finite only while the cell width is.
            if (std::isfinite(a.cellWidth) && !std::isfinite(v.u)) std::abort();
        }
    }
    KEL::g_FrameDelta = 0.0f;
    copy = a;

    KEL::G_SPRITE s(root);
    KEL::G_SPRITE9 frame;
    frame.Load(root);
    // Uses the next bit of the size, so this choice varies independently of the animation's: size
    // 2 gives it texture 0 and the pieces texture 1.
    for (KEL::G_SPRITE& p : frame.pieces) p.SetTexture(textures[(size / 2) % 2]);
    frame.SetSize(s.width, s.height);
    frame.Layout();
    for (const KEL::G_SPRITE& p : frame.pieces) CheckQuad(p);
    for (KEL::G_SPRITE& p : frame.pieces) p.SetTexture(r.defaultTexture);
    return 0;
}
