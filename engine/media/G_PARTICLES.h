#pragma once
// A particle effect read from its description: an extended particle system
// and the name of its texture, acquired on Restore and dropped on Release.
#include <string>

#include <pugixml.hpp>

#include "engine/media/KC_PARTICLE_SYSTEM.h"

namespace KEL {

class G_PARTICLES {
public:
    G_PARTICLES();
    // The name and every setting; the copy has no particles and starts on the
    // default texture (it takes its own reference on Restore).
    G_PARTICLES(const G_PARTICLES& other);
    G_PARTICLES& operator=(const G_PARTICLES&) = delete;
    virtual ~G_PARTICLES();

    // The description, then its "texture" attribute as the texture name;
    // false without it.
    bool Load(const pugi::xml_node& node);
    // Takes the named texture when the system holds the default one.
    void Restore();
    // Drops a real texture and returns to the default one.
    void Release();

    std::string textureName;
    KC_PARTICLE_SYSTEM_EX system;
};

}  // namespace KEL
