#pragma once
// How widgets hold their textures and quads. Restoring is balanced: a quad
// that already holds a real texture takes no further reference, so restore,
// restore, release leaves every texture's count where it started. None of
// these touch the graphics device: textures come through KEL::AcquireTexture
// (decoded at once, uploaded later by the renderer) and are dropped through
// KEL::ReleaseTexture (freed by the next collection).
#include <string>

class KCQuad;
struct KS_TEXTURE;
struct KS_TRANSFORM3;

namespace KEL {

// A new quad over the whole texture on the given transform (used, not
// owned), white; the texture may be the default one.
KCQuad* NewWidgetQuad(KS_TEXTURE* texture, KS_TRANSFORM3* transform);
// Gives the quad the named texture unless it holds a real one already.
void RestoreQuadTexture(KCQuad* quad, const std::string& name);
// Drops the quad's texture reference; the quad shows the default texture.
void DropQuadTexture(KCQuad* quad);
// The quad becomes width x height (texture coordinates unchanged).
void ResizeQuad(KCQuad* quad, float width, float height);
// Pivot at the quad's centre (hot spot 4).
void CentreQuad(KCQuad* quad);
// The alpha byte of the quad's vertex colours; nothing for null.
void SetQuadAlpha(KCQuad* quad, float a);

// Drops one reference of the resource whose payload this is: false when no
// resource holds it; true when its count fell to 0 or below.
bool ReleaseResourceByData(const void* payload);

}  // namespace KEL
