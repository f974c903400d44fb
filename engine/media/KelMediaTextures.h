#pragma once
// Textures of the media objects by resource name, counted by the resource
// manager: a missing or undecodable image gives the renderer's default
// texture, which is never counted.
#include "engine/render/KelRenderTypes.h"

namespace KEL {

// The renderer's default texture (null without a renderer).
KS_TEXTURE* DefaultTexture();
// The texture of the named resource with one reference taken, or the default
// texture.
KS_TEXTURE* AcquireTexture(const char* resourceName);
// Drops the reference of a real texture and puts the default texture in its
// place; the default texture is left alone.
void DropTexture(KS_TEXTURE** texture);

}  // namespace KEL
