#pragma once
// The flight of a hint: the "hint" animation leaves its place on the screen,
// flies on a curve to the chosen cell with a trail of particles, and bursts
// there before the cell opens. The level controller owns one for the run.
#include <pugixml.hpp>

#include "engine/bots/G_EFFECT.h"
#include "engine/core/KelTypes.h"
#include "engine/media/G_ANIMATION.h"
#include "engine/media/G_PARTICLES.h"

class gcElement;

class gcHintFlight {
public:
    using Flight = G_EFFECT_T<gcElement*>;
    using Callback = Flight::Callback;

    // The optional "hint_fly" element: "deflection1", "deflection2" (pixels)
    // and "speed", the children "particles_finish" and "particles_follow".
    // Without it the deflections and the speed stay 0.
    void Load(const pugi::xml_node& node);
    void Restore();
    void Release();

    // The animation shows, starts and flies from its first place (taken at
    // the first flight of the run) to the cell's centre; `arrived` runs at the
    // end of the flight's one stage. The caller owns the returned sequencer.
    Flight* Start(KEL::G_ANIMATION& hint, gcElement* cell, void* owner, Callback arrived);
    // The burst at the animation, the trail stops, the animation hides.
    void Arrive(KEL::G_ANIMATION& hint);
    // Both particle systems and the animation.
    void Update(KEL::G_ANIMATION& hint);
    // While the animation plays: it, the burst, then the trail on it.
    void Draw(KEL::G_ANIMATION& hint);

    // Every vertex white, opaque or fully transparent.
    static void SetVisible(KEL::G_ANIMATION& hint, bool visible);

    static constexpr float kBurstTime = 0.5f;

    KEL::G_PARTICLES finish;
    KEL::G_PARTICLES follow;
    int deflection1 = 0;
    int deflection2 = 0;
    float speed = 0.0f;
    bool hasStart = false;
    KS_VECTOR2 start;
};
