#pragma once
// Plays a frame animation from its start until it stops by itself.
#include "engine/bots/KCBot.h"

class KCPropertyMap;

namespace KEL {

class G_ANIMATION;

class KCBot_Animation : public KCBot {
public:
    G_ANIMATION* animation;  // not owned
    // False when the animation's owner steps it every frame already (an
    // image widget): the bot then only starts it and waits for its end, so
    // the animation never advances twice in one frame.
    bool stepsAnimation = true;

    KCBot_Animation(G_ANIMATION* animation, float delay);
    // Key "delay"; null (logged) without an animation.
    static KCBot_Animation* CreateFromProperties(const KCPropertyMap& properties, G_ANIMATION* animation);

    // Starts the animation (playing, forwards, no delay, first frame; the
    // last one without "reverese").
    void Start() override;
    // Steps the animation (when it steps it); done once it no longer plays
    // (never without an animation).
    int Tick(float dt) override;
    void Finish() override {}
};

}  // namespace KEL
