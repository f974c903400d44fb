/*
 * Ties a bot's life to a frame animation: Start sets it going, and Tick answers done once it is no
 * longer playing.
 */
#include "engine/bots/KCBot_Animation.h"

#include <cstdio>

#include "engine/media/G_ANIMATION.h"

namespace KEL {

KCBot_Animation::KCBot_Animation(G_ANIMATION* animation_, float delay_) : KCBot(delay_), animation(animation_) {}

KCBot_Animation* KCBot_Animation::CreateFromProperties(const KCPropertyMap& properties, G_ANIMATION* animation) {
    if (animation == nullptr) {
        std::fprintf(stderr, "bots: animation names no animated widget; skipped\n");
        return nullptr;
    }
    return new KCBot_Animation(animation, ReadBotFloat(properties, "delay"));
}

void KCBot_Animation::Start() {
    if (animation != nullptr) animation->Start();
}

int KCBot_Animation::Tick(float) {
    if (animation == nullptr) return 0;
    // Stepping comes before the playing check, so an animation that stops in this step ends the
    // bot in the same frame.
    if (stepsAnimation) animation->Update();
    return animation->playing ? 0 : MSG_RESULT_DONE;
}

}  // namespace KEL
