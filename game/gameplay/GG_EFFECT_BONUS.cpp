/*
 * Turns one loaded bonus effect into independent rewards and sets each on its flight. Load fills a
 * template and the shared values in the statics, the copy constructor makes a reward from it, and
 * StartFlight queues bots that work through raw pointers into that reward, which therefore has to
 * outlive them. Draw shows either the animation with its trail or the amount, depending on
 * textShown. SetValue turns that on and StartFlight does not call it, so the animation stays in
 * view until the owner does.
 */
#include "game/gameplay/GG_EFFECT_BONUS.h"

#include "engine/bots/KC_BOT_COLOR.h"
#include "engine/bots/KC_BOT_MOVE.h"
#include "engine/bots/KC_BOT_SLEEP.h"
#include "engine/core/KelFormat.h"
#include "engine/core/KelText.h"
#include "engine/media/KCFont.h"
#include "engine/resources/KCStringTable.h"

float GG_EFFECT_BONUS::s_speed = 1.0f;
int GG_EFFECT_BONUS::s_deflection = 0;
KS_VECTOR2 GG_EFFECT_BONUS::s_endPosition{};
float GG_EFFECT_BONUS::s_motionTime = 1.0f;
KS_VECTOR2 GG_EFFECT_BONUS::s_endOffset{};

void gcPlaceParticles(KEL::G_PARTICLES& particles, float x, float y) {
    KEL::KC_PARTICLE_SYSTEM_EX& s = particles.system;
    // A right edge of 0 marks an emitter without an area, whose place is just the left and top
    // edges. An area keeps its size: one from 10 to 30 placed at x = 100 shifts by 80, to 90 to
    // 110.
    if (s.areaRight != 0.0f) {
        const float dx = x - (s.areaLeft + s.areaRight) * 0.5f;
        const float dy = y - (s.areaTop + s.areaBottom) * 0.5f;
        s.areaLeft += dx;
        s.areaRight += dx;
        s.areaTop += dy;
        s.areaBottom += dy;
    } else {
        s.areaLeft = x;
        s.areaTop = y;
    }
}

void gcPlaceParticlesOn(KEL::G_PARTICLES& particles, const KEL::G_ANIMATION& animation) {
    const KS_VECTOR3 at = animation.mesh.transform != nullptr ? animation.mesh.transform->position : KS_VECTOR3{};
    gcPlaceParticles(particles, at.x + animation.width * 0.5f, at.y + animation.height * 0.5f);
}

GG_EFFECT_BONUS::GG_EFFECT_BONUS(const GG_EFFECT_BONUS& other)
    : style(other.style), animation(other.animation), follow(other.follow), textShown(other.textShown),
      text(other.text) {
    textTransform.CopyFrom(other.textTransform);
    // The copy must not hang on a transform it does not own and that may go first.
    textTransform.parent = nullptr;
}

bool GG_EFFECT_BONUS::Load(const pugi::xml_node& node, const KEL::G_ANIMATION& money, const KCFontLibrary* fonts,
                           const KCStringTable* strings) {
    if (!node) return false;
    animation = money;
    // A missing attribute leaves the shared value of the previous load in place.
    if (const pugi::xml_attribute a = node.attribute("speed")) KEL::ParseFloat(&s_speed, a.as_string());
    if (const pugi::xml_attribute a = node.attribute("deflection")) {
        // Read as a float and cut towards zero, so "-120.7" gives -120.
        float value = 0.0f;
        KEL::ParseFloat(&value, a.as_string());
        s_deflection = static_cast<int>(value);
    }
    if (const pugi::xml_attribute a = node.attribute("endpos")) KEL::ParseVector2(&s_endPosition, a.as_string());
    if (const pugi::xml_node font = node.child("font")) {
        if (fonts != nullptr) style.Load(font, *fonts);
        if (const pugi::xml_node motion = font.child("motion")) {
            // Unlike the speed, the time starts again from 0, so a previous load's value does not
            // carry over.
            s_motionTime = 0.0f;
            KEL::ParseFloat(&s_motionTime, motion.attribute("time").as_string());
            KS_VECTOR2 start{};
            KEL::ParseVector2(&start, motion.attribute("start").as_string());
            textTransform.position = KS_VECTOR3{start.x, start.y, 0.0f};
            KEL::ParseVector2(&s_endOffset, motion.attribute("endoffset").as_string());
        }
        if (const pugi::xml_node value = font.child("text")) {
            const std::string key = value.attribute("value").as_string();
            // Without a string table the key itself becomes the text, widened character by
            // character.
            text = strings != nullptr ? strings->GetTextW(key) : std::wstring(key.begin(), key.end());
        }
    }
    if (const pugi::xml_node particles = node.child("particles_follow")) {
        follow.Load(particles);
        gcPlaceParticles(follow, kParticlesOutOfView, kParticlesOutOfView);
    }
    return true;
}

void GG_EFFECT_BONUS::Restore() {
    animation.Restore();
    follow.Restore();
}

void GG_EFFECT_BONUS::Release() {
    animation.Release();
    follow.Release();
}

void GG_EFFECT_BONUS::Update() {
    follow.system.Update();
    animation.Update();
}

void GG_EFFECT_BONUS::FollowAnimation() {
    gcPlaceParticlesOn(follow, animation);
    follow.system.emitting = true;
}

void GG_EFFECT_BONUS::SetValue(int amount) {
    // The text is both the format and the output buffer, so the format is copied out first. With
    // "+%d" and 5 the text becomes "+5", cut to the 2 characters written. The format is gone
    // afterwards, so a reward takes its amount once.
    std::wstring format = text;
    text.assign(501, L'\0');
    const int n = KEL::FormatWide(text.data(), 501, format.c_str(), amount);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    textShown = true;
}

void GG_EFFECT_BONUS::Draw() {
    if (!textShown) {
        // The flight moves only the animation's transform, so the emitter is centred on it again
        // at each draw.
        gcPlaceParticlesOn(follow, animation);
        follow.system.Draw();
        animation.Draw();
        return;
    }
    if (style.font == nullptr) return;
    // Set before each print because style.colour changes while the amount fades.
    style.font->colour = style.colour;
    style.font->alignment = style.hotSpot;
    style.font->Print(textTransform.position.x, textTransform.position.y, L"%ls", text.c_str());
}

void GG_EFFECT_BONUS::OnPlayed(void*, GG_EFFECT_BONUS* reward) {
    reward->FollowAnimation();
}

GG_EFFECT_BONUS::Flight* GG_EFFECT_BONUS::StartFlight(float x, float y, void* owner, Callback arrived, Callback done) {
    KS_TRANSFORM3* place = animation.mesh.transform;
    if (place != nullptr) place->position = KS_VECTOR3{x, y, 0.0f};
    animation.Start();
    auto* flight = new Flight;
    // One play lasts frames divided by rate: 20 frames at 10 a second sleep for 2 seconds. A rate
    // of 0 gives no wait.
    const float playTime = animation.fps > 0.0f ? static_cast<float>(animation.frameCount) / animation.fps : 0.0f;
    flight->AddStage(this, nullptr, &GG_EFFECT_BONUS::OnPlayed);
    flight->AddBot(new KEL::KC_BOT_SLEEP(playTime, nullptr));
    flight->AddStage(this, owner, arrived);
    // The first point bends the path and the second ends it: from y = 300 a deflection of -120
    // puts the bend's control point at y = 180.
    flight->AddBot(new KEL::KC_BOT_MOVE_QUADBEZIER(place, KS_VECTOR3{x, y + static_cast<float>(s_deflection), 0.0f},
                                                   KS_VECTOR3{s_endPosition.x, s_endPosition.y, 0.0f}, 0.0f,
                                                   s_speed, 0.0f));
    flight->AddStage(this, owner, done);
    // The text starts from the place Load read, not from the cell.
    flight->AddBot(new KEL::KC_BOT_MOVE_ON(s_motionTime, 0.0f, &textTransform, s_endOffset.x, s_endOffset.y));
    flight->AddBot(new KEL::KC_BOT_COLOR_KS(s_motionTime, &style.colour, 0x00FFFFFFu, 0.0f));
    return flight;
}
