#pragma once
// The reward of a bonus cell: the "money" animation plays on the cell, flies
// with a trail of particles to the money counter, turns into the amount
// ("+5") and fades away while drifting. One template is loaded from the
// effects document; every reward is a copy of it.
#include <string>

#include <pugixml.hpp>

#include "engine/bots/G_EFFECT.h"
#include "engine/core/KelTypes.h"
#include "engine/media/G_ANIMATION.h"
#include "engine/media/G_PARTICLES.h"
#include "engine/media/KCFontLibrary.h"
#include "engine/render/KS_TRANSFORM3.h"

class KCStringTable;

// Centres a particle emitter's area on (x, y); live particles stay where
// they are.
void gcPlaceParticles(KEL::G_PARTICLES& particles, float x, float y);
// The same on an animation: its position plus half its size.
void gcPlaceParticlesOn(KEL::G_PARTICLES& particles, const KEL::G_ANIMATION& animation);
// Where emitters wait until they are placed on something: off the screen.
inline constexpr float kParticlesOutOfView = -500.0f;

class GG_EFFECT_BONUS {
public:
    using Flight = G_EFFECT_T<GG_EFFECT_BONUS*>;
    using Callback = Flight::Callback;

    // Shared by every reward, overwritten by each load.
    static float s_speed;
    static int s_deflection;
    static KS_VECTOR2 s_endPosition;
    static float s_motionTime;
    static KS_VECTOR2 s_endOffset;

    GG_EFFECT_BONUS() = default;
    // The style, animation, particles (without live ones), text and text
    // place; the copy takes its textures on Restore.
    GG_EFFECT_BONUS(const GG_EFFECT_BONUS& other);
    GG_EFFECT_BONUS& operator=(const GG_EFFECT_BONUS&) = delete;

    // The "bonus_effect" element with the "money" animation: "speed",
    // "deflection", "endpos" (shared), the child "font" (style, with
    // "motion" and "text"), "particles_follow". False without the node.
    bool Load(const pugi::xml_node& node, const KEL::G_ANIMATION& money, const KCFontLibrary* fonts,
              const KCStringTable* strings);
    void Restore();
    void Release();
    void Update();
    // Before the amount shows: the trail, then the animation; after: the
    // amount only.
    void Draw();
    // The trail starts on the animation.
    void FollowAnimation();
    // The amount replaces the animation.
    void SetValue(int amount);

    // The three stages from the cell centre (x, y): one play of the
    // animation on the cell, the flight to the shared end (then `arrived`),
    // the amount drifting and fading (then `done`, which deletes the reward).
    Flight* StartFlight(float x, float y, void* owner, Callback arrived, Callback done);

    KS_FONT_STYLE style;
    KEL::G_ANIMATION animation;
    KEL::G_PARTICLES follow;
    bool textShown = false;
    std::wstring text;
    KS_TRANSFORM3 textTransform;

private:
    static void OnPlayed(void*, GG_EFFECT_BONUS* reward);
};
