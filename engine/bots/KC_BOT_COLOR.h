#pragma once
// The simple bots that fade a packed 0xAARRGGBB colour: the colour of every
// vertex of a mesh, or a colour word in memory ("bot_color" both).
#include "engine/bots/KC_BOT_SIMPLE.h"
#include "engine/core/KelTypes.h"

struct KC_MESH;

namespace KEL {

class KC_BOT_COLOR_KS : public KC_BOT_SIMPLE {
public:
    KS_COLOR* value;  // not owned
    KS_COLOR startColor = 0;
    KS_COLOR endColor;
    KS_BOT_DELAY delay;
    float duration;
    float elapsed = 0.0f;
    float remaining;

    KC_BOT_COLOR_KS(float duration, KS_COLOR* value, KS_COLOR endColor, float delay);

protected:
    // The colour the fade starts from, and where the steps go.
    virtual KS_COLOR ReadColor() const;
    virtual void WriteColor(KS_COLOR color);
    // The start colour is read when the delay runs out (at once without one).
    void CaptureStart();

    int Step(float dt) override;
    void FinishNow() override;
};

class KC_BOT_COLOR : public KC_BOT_COLOR_KS {
public:
    KC_MESH* mesh;  // not owned

    KC_BOT_COLOR(float duration, KC_MESH* mesh, KS_COLOR endColor, float delay);
    // A new bot (windows fade their backgrounds with it).
    static KC_BOT_COLOR* Make(KC_MESH* mesh, float duration, float delay, KS_COLOR endColor);

protected:
    // The first vertex's colour (the end colour for a mesh without vertices).
    KS_COLOR ReadColor() const override;
    void WriteColor(KS_COLOR color) override;
};

// Per channel A, R, G, B: start + (end - start) * f, truncated and kept to
// 8 bits.
KS_COLOR LerpColorChannels(KS_COLOR start, KS_COLOR end, float f);

}  // namespace KEL
