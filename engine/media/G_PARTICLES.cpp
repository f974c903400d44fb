#include "engine/media/G_PARTICLES.h"

#include "engine/media/KelMediaTextures.h"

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
    if (system.texture != DefaultTexture() || textureName.empty()) return;
    system.SetTexture(AcquireTexture(textureName.c_str()));
}

void G_PARTICLES::Release() {
    KS_TEXTURE* t = system.texture;
    DropTexture(&t);
    system.SetTexture(t);
}

}  // namespace KEL
