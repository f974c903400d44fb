/*
 * Fades a packed colour from a captured start to an end colour, one step per update. The fade
 * logic works only through ReadColor and WriteColor, which the mesh bot overrides to reach
 * vertices instead of a colour word. The start must be captured before the first fade step.
 */
#include "engine/bots/KC_BOT_COLOR.h"

#include "engine/render/KC_MESH.h"

namespace KEL {

KS_COLOR LerpColorChannels(KS_COLOR start, KS_COLOR end, float f) {
    KS_COLOR out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int s = static_cast<int>((start >> shift) & 0xFFu);
        const int e = static_cast<int>((end >> shift) & 0xFFu);
        // The difference is signed, so falling channels work: 200 to 100 at f = 0.25 gives 175.
        const int channel = static_cast<int>(static_cast<float>(s) + static_cast<float>(e - s) * f);
        out |= (static_cast<KS_COLOR>(channel) & 0xFFu) << shift;
    }
    return out;
}

KC_BOT_COLOR_KS::KC_BOT_COLOR_KS(float duration_, KS_COLOR* value_, KS_COLOR endColor_, float delay_)
    : KC_BOT_SIMPLE("bot_color"), value(value_), endColor(endColor_), duration(duration_), remaining(duration_) {
    delay.remaining = delay_;
    if (!delay.Pending()) CaptureStart();
}

KS_COLOR KC_BOT_COLOR_KS::ReadColor() const { return value != nullptr ? *value : endColor; }

void KC_BOT_COLOR_KS::WriteColor(KS_COLOR color) {
    if (value != nullptr) *value = color;
}

void KC_BOT_COLOR_KS::CaptureStart() { startColor = ReadColor(); }

int KC_BOT_COLOR_KS::Step(float dt) {
    if (delay.Wait(dt, [this] { CaptureStart(); })) return 0;
    // Tested before the division below, so a zero duration ends here and never divides by zero.
    if (!(remaining > 0.0f)) {
        FinishNow();
        return MSG_RESULT_DONE;
    }
    WriteColor(LerpColorChannels(startColor, endColor, elapsed / duration));
    elapsed += dt;
    remaining -= dt;
    return 0;
}

void KC_BOT_COLOR_KS::FinishNow() {
    WriteColor(endColor);
    End();
}

KC_BOT_COLOR::KC_BOT_COLOR(float duration_, KC_MESH* mesh_, KS_COLOR endColor_, float delay_)
    : KC_BOT_COLOR_KS(duration_, nullptr, endColor_, delay_), mesh(mesh_) {
    // Captured again because during base construction the virtual ReadColor still resolves to the
    // base version, which with a null value returned the end colour.
    if (!delay.Pending()) CaptureStart();
}

KC_BOT_COLOR* KC_BOT_COLOR::Make(KC_MESH* mesh, float duration, float delay, KS_COLOR endColor) {
    return new KC_BOT_COLOR(duration, mesh, endColor, delay);
}

KS_COLOR KC_BOT_COLOR::ReadColor() const {
    if (mesh == nullptr || mesh->vertexCount <= 0 || mesh->vertices == nullptr) return endColor;
    return mesh->vertices[0].color;
}

void KC_BOT_COLOR::WriteColor(KS_COLOR color) {
    if (mesh != nullptr && mesh->vertices != nullptr) mesh->SetColor(color);
}

}  // namespace KEL
