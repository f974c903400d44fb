/*
 * Runs a particle emitter: particles are made in an area, moved and recoloured over their life,
 * and drawn as point sprites. The system owns its particles in a doubly linked live list, with
 * liveCount kept in step. Each Update first removes the dead and moves the living, then calls
 * Emit, and last counts down the emission time. Emit copies particleTemplate and calls OnEmit, and
 * Update calls OnUpdateParticle, which is how the extended system adds size and extra
 * acceleration.
 */
#include "engine/media/KC_PARTICLE_SYSTEM.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "engine/core/KelEngine.h"
#include "engine/core/KelRandom.h"
#include "engine/core/KelText.h"
#include "engine/media/KCTextureResources.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/render/KCRenderer.h"
#include "engine/render/KS_TRANSFORM3.h"

namespace KEL {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

KS_COLORf Lerp(const KS_COLORf& a, const KS_COLORf& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A float truncated to an int, clamped to the int range (NaN gives 0).
int TruncToInt(float v) {
    // Only NaN differs from itself. It has to go first, since converting it to int is undefined.
    if (!(v == v)) return 0;
    // As a float this limit is 2147483648, the first value that no longer fits.
    if (v >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// lo + a generator step within [lo, hi) when the range is not empty, else lo.
float RandomCoordinate(int lo, int hi) {
    // The difference of two ints may not fit an int, so it is taken in 64 bits.
    const long long range = static_cast<long long>(hi) - lo;
    if (range == 0) return static_cast<float>(lo);
    // The mask keeps the step from being negative. For 100 to 300 the range is 200 and the step 0
    // to 199, so the results are whole numbers from 100 to 299.
    const long long step = static_cast<long long>(NextRandom() & 0x7FFFFFFFu) % range;
    return static_cast<float>(lo + step);
}

float UnitRandom() { return RandomFloat(0.0f, 1.0f); }

KS_COLORf ColourFromHex(const pugi::xml_node& node) {
    const KS_COLOR c = ParseColorHex(node.text().as_string());
    // Each channel is one byte scaled to 0 .. 1, with alpha in the top byte: 80FF0000 gives red 1
    // and alpha 128/255, about 0.5.
    auto channel = [c](int shift) { return static_cast<float>((c >> shift) & 0xFFu) / 255.0f; };
    return {channel(16), channel(8), channel(0), channel(24)};
}

bool ReadFloatChild(const pugi::xml_node& node, const char* name, float* out) {
    const pugi::xml_node child = node.child(name);
    return child && ParseFloat(out, child.text().as_string());
}

}  // namespace

KC_PARTICLE_SYSTEM::KC_PARTICLE_SYSTEM(KS_TEXTURE* tex) {
    state = (state & ~0x40E0u) | 0x3416u;
    SetTexture(tex);
    // Emit copies this template, then sets colour, position and the x and y velocity itself. Life
    // is the fraction left, starting at 1, while lifetime is the full span in the time unit of the
    // frame delta.
    particleTemplate.size = static_cast<float>(textureHeight);
    particleTemplate.color = startColour.ToARGB();
    particleTemplate.life = 1.0f;
    particleTemplate.lifetime = 2.0f;
    particleTemplate.vx = velocityX;
    particleTemplate.vy = velocityY;
    particleTemplate.vz = velocityZ;
}

KC_PARTICLE_SYSTEM::~KC_PARTICLE_SYSTEM() {
    DeleteList(liveList);
    DeleteList(freeList);
}

void KC_PARTICLE_SYSTEM::DeleteList(KS_PARTICLE*& first) {
    while (first != nullptr) {
        // The link is read before its particle is deleted. The head is passed by reference and
        // ends as null.
        KS_PARTICLE* next = first->next;
        delete first;
        first = next;
    }
}

void KC_PARTICLE_SYSTEM::SetTexture(KS_TEXTURE* tex) {
    texture = tex;
    textureHeight = tex != nullptr ? tex->height : 0;
}

void KC_PARTICLE_SYSTEM::SetFrequency(float perSecond) {
    frequency = perSecond;
    // 20 per second gives an interval of 0.05. A frequency of 0 gives infinity, which the
    // accumulator never reaches, so nothing is emitted.
    interval = perSecond != 0.0f ? 1.0f / perSecond : std::numeric_limits<float>::infinity();
}

// Copies the settings and the state of the emission clock, but neither the live particles nor the
// texture. Both systems then refer to the same transform.
void KC_PARTICLE_SYSTEM::CopySettings(const KC_PARTICLE_SYSTEM& o) {
    maxCount = o.maxCount;
    gravityX = o.gravityX, gravityY = o.gravityY, gravityZ = o.gravityZ;
    velocityX = o.velocityX, velocityY = o.velocityY, velocityZ = o.velocityZ;
    spreadAngle = o.spreadAngle;
    startColour = o.startColour, averageColour = o.averageColour, endColour = o.endColour;
    state = o.state;
    particleTemplate = o.particleTemplate;
    // The links are cleared so that the template never points into a list.
    particleTemplate.next = particleTemplate.previous = nullptr;
    transform = o.transform;
    emissionTimeLeft = o.emissionTimeLeft;
    emitting = o.emitting;
    frequency = o.frequency, interval = o.interval, accumulator = o.accumulator;
    areaLeft = o.areaLeft, areaTop = o.areaTop, areaRight = o.areaRight, areaBottom = o.areaBottom;
    areaRadius = o.areaRadius;
}

bool KC_PARTICLE_SYSTEM::Load(const pugi::xml_node& node) {
    // Checked before anything is changed, so a node without the attribute leaves the system as it
    // was.
    if (!node.attribute("texture")) return false;
    SetTexture(DefaultTexture());
    if (const pugi::xml_attribute a = node.attribute("multiply")) {
        const bool on = ParseFlag(a.as_string());
        state = on ? (state | RS_ADDITIVE) : (state & ~RS_ADDITIVE);
        gravityZ = 0.0f;
    }
    if (const pugi::xml_attribute a = node.attribute("maxCount")) {
        // Text without a number gives 0, and with a limit of 0 or less Emit makes no particles.
        const long n = std::strtol(a.as_string(), nullptr, 10);
        maxCount = n > std::numeric_limits<int>::max()   ? std::numeric_limits<int>::max()
                   : n < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                                                         : static_cast<int>(n);
    }
    if (const pugi::xml_attribute a = node.attribute("spreadAngle")) ParseFloat(&spreadAngle, a.as_string());
    if (const pugi::xml_attribute a = node.attribute("frequency")) {
        float f = frequency;
        // Goes through SetFrequency so that the interval changes along with the frequency.
        if (ParseFloat(&f, a.as_string())) SetFrequency(f);
    }
    if (const pugi::xml_attribute a = node.attribute("gravity")) {
        KS_VECTOR2 g{gravityX, gravityY};
        ParseVector2(&g, a.as_string());
        gravityX = g.x, gravityY = g.y, gravityZ = 0.0f;
    }
    if (const pugi::xml_attribute a = node.attribute("area")) {
        const auto tokens = Split(a.as_string(), ' ', true);
        const float cx = static_cast<float>(g_AppSettings != nullptr ? g_AppSettings->width : KCRenderer::kLogicalWidth) / 2.0f;
        const float cy = static_cast<float>(g_AppSettings != nullptr ? g_AppSettings->height : KCRenderer::kLogicalHeight) / 2.0f;
        float w = 0.0f, h = 0.0f;
        // One number is the radius of a circle around the screen centre, two are the width and
        // height of a rectangle. On an 800 by 600 screen "200 100" gives left 300, top 250, right
        // 500 and bottom 350. A circle keeps its centre in areaLeft and areaTop, and its areaRight
        // of 0 is what PlaceInArea recognises it by.
        if (tokens.size() == 1) {
            ParseFloat(&w, tokens[0]);
            areaLeft = cx, areaTop = cy, areaRight = areaBottom = 0.0f, areaRadius = w;
        } else if (tokens.size() >= 2) {
            ParseFloat(&w, tokens[0]);
            ParseFloat(&h, tokens[1]);
            areaLeft = cx - w / 2.0f, areaTop = cy - h / 2.0f;
            areaRight = cx + w / 2.0f, areaBottom = cy + h / 2.0f, areaRadius = 0.0f;
        }
    }
    ReadFloatChild(node, "lifetime", &particleTemplate.lifetime);
    if (const pugi::xml_node v = node.child("velocity")) {
        KS_VECTOR2 vel{velocityX, velocityY};
        ParseVector2(&vel, v.text().as_string());
        velocityX = vel.x, velocityY = vel.y, velocityZ = 0.0f;
    }
    if (const pugi::xml_node c = node.child("startColor")) startColour = ColourFromHex(c);
    if (const pugi::xml_node c = node.child("averColor")) averageColour = ColourFromHex(c);
    if (const pugi::xml_node c = node.child("endColor")) endColour = ColourFromHex(c);
    return true;
}

void KC_PARTICLE_SYSTEM::Update() {
    const float dt = g_FrameDelta.load();
    KS_PARTICLE* p = liveList;
    while (p != nullptr) {
        // Taken first because a dead particle's next link is reused for the free list.
        KS_PARTICLE* next = p->next;
        // A lifetime of 0 or less (or not a number) is an immediate death.
        if (p->life < 0.0f || !(p->lifetime > 0.0f)) {
            if (p->previous != nullptr) p->previous->next = next;
            else liveList = next;
            if (next != nullptr) next->previous = p->previous;
            p->previous = nullptr;
            p->next = freeList;
            freeList = p;
            --liveCount;
            p = next;
            continue;
        }
        // Life falls by the share of the lifetime that has passed: a step of 0.1 in a lifetime of
        // 2 takes 0.05. A particle that drops below 0 here is removed by the next Update.
        p->life -= dt / p->lifetime;
        // The first half of the life blends start to average, the second average to end. At 0.75
        // and at 0.25 the factor is 0.5, halfway through each blend.
        const KS_COLORf c = p->life > 0.5f ? Lerp(startColour, averageColour, (1.0f - p->life) * 2.0f)
                                           : Lerp(averageColour, endColour, 1.0f - 2.0f * p->life);
        p->color = c.ToARGB();
        // Velocity changes before position, so gravity already counts in this step's move.
        p->vx += gravityX * dt;
        p->vy += gravityY * dt;
        p->vz += gravityZ * dt;
        p->x += p->vx * dt;
        p->y += p->vy * dt;
        p->z += p->vz * dt;
        // Runs after the move, so a velocity changed by the hook shows in the position from the
        // next Update on.
        OnUpdateParticle(p, dt);
        p = next;
    }
    accumulator += dt;
    // Follows the loop, so a new particle is first moved and aged in the next Update.
    Emit();
    DeleteList(freeList);
    // A time of 0 means no limit. The countdown comes after Emit, so the update in which the time
    // runs out may still emit.
    if (emissionTimeLeft != 0.0f) {
        emissionTimeLeft -= dt;
        if (emissionTimeLeft <= 0.0f) {
            emitting = false;
            emissionTimeLeft = 0.0f;
        }
    }
}

void KC_PARTICLE_SYSTEM::PlaceInArea(KS_PARTICLE* p) const {
    if (areaRight != 0.0f) {
        p->x = RandomCoordinate(TruncToInt(areaLeft), TruncToInt(areaRight));
        p->y = RandomCoordinate(TruncToInt(areaTop), TruncToInt(areaBottom));
        return;
    }
    // The distance is drawn evenly rather than by area, so particles gather towards the centre of
    // the circle.
    const float d = UnitRandom() * areaRadius;
    const float phi = UnitRandom() * kTwoPi;
    p->x = areaLeft + std::cos(phi) * d;
    p->y = areaTop + std::sin(phi) * d;
}

void KC_PARTICLE_SYSTEM::Emit() {
    // At most one particle is made per call. While emission is off or the system is full, the
    // accumulator keeps growing, so the next particle comes as soon as one is allowed.
    if (!emitting || liveCount >= maxCount || !(interval <= accumulator)) return;
    accumulator = 0.0f;
    // A particle that would die at once is never made.
    if (!(particleTemplate.lifetime > 0.0f)) return;
    auto p = new KS_PARTICLE(particleTemplate);
    p->color = startColour.ToARGB();
    PlaceInArea(p);
    // The angle, in radians, lies between minus and plus half the spread: a spread of 1 and a
    // random 0.25 give 0.25. The velocity is then turned by it in the x-y plane, which keeps its
    // speed.
    const float angle = spreadAngle / 2.0f - UnitRandom() * spreadAngle;
    const float c = std::cos(angle), s = std::sin(angle);
    p->vx = velocityX * c - velocityY * s;
    p->vy = velocityX * s + velocityY * c;
    // Called with position and velocity set but before linking, so the hook can still change the
    // particle's start values.
    OnEmit(p);
    p->previous = nullptr;
    p->next = liveList;
    // The old head needs its back link, since Update unlinks particles from the middle of the list
    // through it.
    if (liveList != nullptr) liveList->previous = p;
    liveList = p;
    ++liveCount;
}

void KC_PARTICLE_SYSTEM::Draw() {
    KCRenderer* r = g_RendererInstance;
    if (r == nullptr) return;
    r->world.SetIdentity();
    if (transform != nullptr) r->world.ApplyTransform(transform->GetWorld());
    r->Flush();
    if (liveCount > 0 && liveList != nullptr) r->DrawPointSprites(liveList, texture, &state);
}

void KC_PARTICLE_SYSTEM::OnEmit(KS_PARTICLE*) {}

void KC_PARTICLE_SYSTEM::OnUpdateParticle(KS_PARTICLE*, float) {}

// The added values are optional children; one that is missing keeps its current value.
bool KC_PARTICLE_SYSTEM_EX::Load(const pugi::xml_node& node) {
    if (!KC_PARTICLE_SYSTEM::Load(node)) return false;
    ReadFloatChild(node, "tangent", &tangent);
    ReadFloatChild(node, "radial", &radial);
    ReadFloatChild(node, "startSize", &startSize);
    ReadFloatChild(node, "endSize", &endSize);
    return true;
}

void KC_PARTICLE_SYSTEM_EX::CopySettings(const KC_PARTICLE_SYSTEM_EX& o) {
    KC_PARTICLE_SYSTEM::CopySettings(o);
    startSize = o.startSize, endSize = o.endSize, tangent = o.tangent, radial = o.radial;
}

// Replaces the size copied from the template, so growth begins at startSize.
void KC_PARTICLE_SYSTEM_EX::OnEmit(KS_PARTICLE* p) { p->size = startSize; }

void KC_PARTICLE_SYSTEM_EX::OnUpdateParticle(KS_PARTICLE* p, float dt) {
    // Spreads the size change evenly over the lifetime: from 10 to 30 in a lifetime of 2, a step
    // of 0.1 adds 1. Update has already removed particles whose lifetime is not above 0, so the
    // division holds.
    p->size += (endSize - startSize) * dt / p->lifetime;
    float nx = p->vx, ny = p->vy, nz = p->vz;
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // The direction is that of the velocity, not of the way from the emitter. A particle at rest
    // keeps a zero direction and gets no acceleration.
    if (length != 0.0f) nx /= length, ny /= length, nz /= length;
    p->vx += nx * radial * dt;
    p->vy += ny * radial * dt;
    p->vz += nz * radial * dt;
    // In the x-y plane this is the direction turned a quarter, taken before the radial change.
    // Moving along x with a tangent of 50, a step of 0.1 adds 5 to vy.
    p->vx += -ny * tangent * dt;
    p->vy += nx * tangent * dt;
    p->vz += nz * tangent * dt;
}

}  // namespace KEL
