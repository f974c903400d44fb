#pragma once
// Plays a frame animation from its start until it stops by itself.
#include "engine/bots/KCBot.h"

class KCPropertyMap;

namespace KEL {

class G_ANIMATION;

class KCBot_Animation : public KCBot {
public:
    G_ANIMATION* animation;  // not owned

    KCBot_Animation(G_ANIMATION* animation, float delay);
    // Key "delay"; null (logged) without an animation.
    static KCBot_Animation* CreateFromProperties(const KCPropertyMap& properties, G_ANIMATION* animation);

    // Starts the animation (playing, forwards, no delay, first frame; the
    // last one without "reverese").
    void Start() override;
    // Steps the animation; done once it no longer plays (never without an
    // animation).
    int Tick(float dt) override;
    void Finish() override {}
};

}  // namespace KEL
