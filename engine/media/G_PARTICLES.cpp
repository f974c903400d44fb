/*
 * Couples a particle system with a texture name and holds at most one reference to that texture,
 * taken by Restore and given back by Release or the destructor.
 */
#include "engine/media/G_PARTICLES.h"

#include "engine/media/KCTextureResources.h"

namespace KEL {

G_PARTICLES::G_PARTICLES() : system(DefaultTexture()) {}

G_PARTICLES::G_PARTICLES(const G_PARTICLES& other) : textureName(other.textureName), system(DefaultTexture()) {
    system.CopySettings(other.system);
}

G_PARTICLES::~G_PARTICLES() { Release(); }

bool G_PARTICLES::Load(const pugi::xml_node& node) {
    if (!system.Load(node)) return false;
    textureName = node.attribute("texture").as_string();
    return true;
}

void G_PARTICLES::Restore() {
    // A texture already held is kept, so repeated calls take no second reference.
    if (system.texture != DefaultTexture() || textureName.empty()) return;
    system.SetTexture(AcquireTexture(textureName));
}

void G_PARTICLES::Release() {
    if (!IsRealTexture(system.texture)) return;
    ReleaseTexture(system.texture);
    system.SetTexture(DefaultTexture());
}

}  // namespace KEL
