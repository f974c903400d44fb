#pragma once
// A 2D emitter of textured point sprites: at most one particle per update at
// a set frequency, from a rectangle or a circle, spread around a base
// velocity, pulled by gravity, its colour fading from a start colour through
// an average colour to an end colour over its lifetime. All live particles
// are drawn in one go as point sprites.
#include <pugixml.hpp>

#include "engine/core/KelTypes.h"
#include "engine/render/KS_PARTICLE.h"
#include "engine/render/KelRenderTypes.h"

struct KS_TRANSFORM3;

namespace KEL {

class KC_PARTICLE_SYSTEM {
public:
    static constexpr int kDefaultMaxCount = 8096;

    explicit KC_PARTICLE_SYSTEM(KS_TEXTURE* texture);
    // Deletes the particles of both lists (not virtual: systems are owned by
    // their concrete type).
    ~KC_PARTICLE_SYSTEM();
    KC_PARTICLE_SYSTEM(const KC_PARTICLE_SYSTEM&) = delete;
    KC_PARTICLE_SYSTEM& operator=(const KC_PARTICLE_SYSTEM&) = delete;

    // Reads a particle description; nothing at all without "texture"
    // (false then).
    bool Load(const pugi::xml_node& node);
    // Ages, colours and moves the live particles, then emits when due; once
    // per frame with the engine's frame delta.
    virtual void Update();
    // Emits one particle when emitting, under the max count and due.
    void Emit();
    void Draw();

    // The settings of another system (not its particles, nor its texture).
    void CopySettings(const KC_PARTICLE_SYSTEM& other);
    void SetTexture(KS_TEXTURE* texture);
    void SetFrequency(float perSecond);

    int liveCount = 0;
    int maxCount = kDefaultMaxCount;
    float gravityX = 0.0f, gravityY = 140.0f, gravityZ = 0.0f;
    float velocityX = 0.0f, velocityY = 150.0f, velocityZ = 0.0f;
    float spreadAngle = 0.0f;
    KS_COLORf startColour{1.0f, 1.0f, 1.0f, 1.0f};
    KS_COLORf averageColour{0.0f, 1.0f, 0.0f, 1.0f};
    KS_COLORf endColour{1.0f, 0.9686275f, 0.0f, 0.53333336f};
    KS_RENDER_STATE state = 0;
    KS_PARTICLE particleTemplate;
    KS_PARTICLE* liveList = nullptr;  // newest first
    KS_PARTICLE* freeList = nullptr;
    KS_TRANSFORM3* transform = nullptr;  // not owned; null draws untransformed
    float emissionTimeLeft = 0.0f;       // 0: no limit
    bool emitting = false;
    float frequency = 1.0f;
    float interval = 1.0f;
    float accumulator = 0.0f;
    KS_TEXTURE* texture = nullptr;
    int textureHeight = 0;
    float areaLeft = 0.0f, areaTop = 0.0f, areaRight = 0.0f, areaBottom = 0.0f;
    float areaRadius = 0.0f;

protected:
    virtual void OnEmit(KS_PARTICLE* particle);
    virtual void OnUpdateParticle(KS_PARTICLE* particle, float dt);

private:
    void DeleteList(KS_PARTICLE*& first);
    void PlaceInArea(KS_PARTICLE* particle) const;
};

// A system whose particles also grow or shrink over their lifetime and are
// accelerated along (radial) and across (tangent) their direction of motion.
class KC_PARTICLE_SYSTEM_EX : public KC_PARTICLE_SYSTEM {
public:
    using KC_PARTICLE_SYSTEM::KC_PARTICLE_SYSTEM;

    // The base description plus "tangent", "radial", "startSize", "endSize".
    bool Load(const pugi::xml_node& node);
    void CopySettings(const KC_PARTICLE_SYSTEM_EX& other);

    float startSize = 0.0f;
    float endSize = 0.0f;
    float tangent = 0.0f;
    float radial = 0.0f;

protected:
    void OnEmit(KS_PARTICLE* particle) override;
    void OnUpdateParticle(KS_PARTICLE* particle, float dt) override;
};

}  // namespace KEL
