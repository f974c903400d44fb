/*
 * Moves the hint animation along a cubic Bezier curve and drives the two particle systems that go
 * with it. Start builds the sequencer and turns the trail on; Update and Draw then run per frame,
 * and Draw also carries the trail along. Start does not arrange for Arrive, so the caller's
 * callback is the place to call it.
 */
#include "game/gameplay/gcHintFlight.h"

#include "engine/bots/KC_BOT_MOVE.h"
#include "engine/core/KelText.h"
#include "game/gameplay/GG_EFFECT_BONUS.h"
#include "game/gameplay/gcElement.h"

void gcHintFlight::Load(const pugi::xml_node& node) {
    if (!node) return;
    deflection1 = KEL::StringToInt(node.attribute("deflection1").as_string());
    deflection2 = KEL::StringToInt(node.attribute("deflection2").as_string());
    KEL::ParseFloat(&speed, node.attribute("speed").as_string());
    if (const pugi::xml_node p = node.child("particles_finish")) finish.Load(p);
    if (const pugi::xml_node p = node.child("particles_follow")) follow.Load(p);
}

void gcHintFlight::Restore() {
    finish.Restore();
    follow.Restore();
}

void gcHintFlight::Release() {
    finish.Release();
    follow.Release();
}

void gcHintFlight::SetVisible(KEL::G_ANIMATION& hint, bool visible) {
    const KS_COLOR colour = visible ? 0xFFFFFFFFu : 0x00FFFFFFu;
    for (KS_VERTEX& v : hint.vertexArray) v.color = colour;
}

gcHintFlight::Flight* gcHintFlight::Start(KEL::G_ANIMATION& hint, gcElement* cell, void* owner, Callback arrived) {
    if (cell == nullptr || hint.mesh.transform == nullptr) return nullptr;
    KS_TRANSFORM3& place = *hint.mesh.transform;
    // The flight moves this same transform, so its first place is remembered once; otherwise a
    // second hint would leave from the cell where the first one ended.
    if (!hasStart) {
        start = {place.position.x, place.position.y};
        hasStart = true;
    }
    SetVisible(hint, true);
    place.position = KS_VECTOR3{start.x, start.y, 0.0f};
    const KS_VECTOR3 c = cell->transform.position;
    const float dx = c.x - start.x;
    const float dy = c.y - start.y;
    // The control points lie about a third and two thirds along the straight line, and the
    // deflections shift only y. From (100, 100) to (400, 400) with deflection1 = -50, p1 is (199,
    // 149).
    const KS_VECTOR3 p1{start.x + dx * 0.33f, start.y + dy * 0.33f + static_cast<float>(deflection1), 0.0f};
    const KS_VECTOR3 p2{start.x + dx * 0.66f, start.y + dy * 0.66f + static_cast<float>(deflection2), 0.0f};
    auto* flight = new Flight;
    flight->AddStage(cell, owner, arrived);
    flight->AddBot(new KEL::KC_BOT_MOVE_CUBEBEZIER(&place, p1, p2, KS_VECTOR3{c.x, c.y, 0.0f}, 0.0f, speed, 0.0f));
    // The trail waits out of view until Draw puts it on the animation.
    gcPlaceParticles(follow, kParticlesOutOfView, kParticlesOutOfView);
    follow.system.emitting = true;
    hint.Start();
    return flight;
}

void gcHintFlight::Arrive(KEL::G_ANIMATION& hint) {
    gcPlaceParticlesOn(finish, hint);
    finish.system.emitting = true;
    finish.system.emissionTimeLeft = kBurstTime;
    follow.system.emitting = false;
    // Only the alpha drops to 0. The animation is not stopped here, because Draw returns early
    // once playing is false and would skip the burst.
    SetVisible(hint, false);
}

void gcHintFlight::Update(KEL::G_ANIMATION& hint) {
    finish.system.Update();
    follow.system.Update();
    hint.Update();
}

void gcHintFlight::Draw(KEL::G_ANIMATION& hint) {
    if (!hint.playing) return;
    hint.Draw();
    finish.system.Draw();
    gcPlaceParticlesOn(follow, hint);
    follow.system.Draw();
}
