// Particle systems: emission rate and limits, the engine generator's steps
// for positions and directions, colour stops over the lifetime and the extra
// drawn update of a dead particle, the extended size and accelerations, the
// description, and drawing as point sprites.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/core/KelRandom.h"
#include "engine/media/KC_PARTICLE_SYSTEM.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/render/KS_TRANSFORM3.h"
#include "tests/media/MediaRenderer.h"

namespace {

using KEL::KC_PARTICLE_SYSTEM;
using KEL::KC_PARTICLE_SYSTEM_EX;

// The spread and circle tests below measure angles in radians, and this is float so their expected
// values are computed in single precision.
constexpr float kPi = std::numbers::pi_v<float>;

// The engine generator, stepped independently of it.
struct Lcg {
    // The state wraps modulo 2^32, as unsigned arithmetic guarantees. It starts from the seed a
    // test gives it and has to be stepped once for each step the engine takes, or the later
    // expectations drift apart.
    std::uint32_t x;
    std::uint32_t Next() { return x = x * 1664525u + 1013904223u; }
    // Uses the upper 16 bits only. Dividing by 65535 makes both ends reachable: 0xFFFF gives
    // exactly 1, so a distance can equal the full radius.
    float Unit() { return static_cast<float>(Next() >> 16) / 65535.0f; }
};

class Particles : public KELTest::MediaRenderer {
protected:
    void SetUp() override {
        MediaRenderer::SetUp();
        // Sixty updates make one second, and the expected counts below rest on that. Tests that
        // want rounder steps set their own delta afterwards.
        KEL::g_FrameDelta = 1.0f / 60.0f;
        // The same seed that the generator test gives its Lcg, so both sequences start level.
        KEL::SeedRandom(12345);
    }
    void TearDown() override { KEL::g_FrameDelta = 0.0f; }

    // Emits one particle now.
    static KS_PARTICLE* EmitNow(KC_PARTICLE_SYSTEM& s) {
        // Filling the accumulator to one whole interval makes exactly one particle due without
        // running Update, so nothing ages or moves. The list head is returned as the new particle.
        // Emission stays switched on, so a test that goes on to call Update turns it off first if
        // it wants to follow this particle alone.
        s.emitting = true;
        s.accumulator = s.interval;
        s.Emit();
        return s.liveList;
    }

    // Walks the list rather than reading liveCount, so that a test can check the two against each
    // other.
    static int Count(const KC_PARTICLE_SYSTEM& s) {
        int n = 0;
        for (const KS_PARTICLE* p = s.liveList; p != nullptr; p = p->next) ++n;
        return n;
    }
};

TEST_F(Particles, Defaults) {
    // Width and height differ so that the size check below shows which one is used: the default
    // size is the height, 24.
    KS_TEXTURE* t = renderer.CreateTexture(8, 24);
    KC_PARTICLE_SYSTEM s(t);
    EXPECT_EQ(s.state, 0x3416u);
    EXPECT_EQ(s.maxCount, 8096);
    EXPECT_FLOAT_EQ(s.particleTemplate.size, 24);
    EXPECT_FLOAT_EQ(s.particleTemplate.lifetime, 2);
    EXPECT_FLOAT_EQ(s.particleTemplate.vy, 150);
    EXPECT_EQ(s.particleTemplate.color, 0xFFFFFFFFu);
    EXPECT_EQ(s.endColour.ToARGB(), 0x88FFF700u);
    // Not emitting: nothing comes, however long it runs.
    for (int i = 0; i < 120; ++i) s.Update();
    EXPECT_EQ(s.liveCount, 0);
}

TEST_F(Particles, AtMostOneParticlePerUpdateAtTheFrequency) {
    struct Case {
        float frequency;
        std::vector<int> counts;  // live count after each of the first updates
    };
    // At 1/60 s per update, 30 Hz makes a particle due at every second update and 20 Hz at every
    // third. At 120 Hz two would be due each time, yet the count rises by one.
    const Case cases[] = {
        {30, {0, 1, 1, 2, 2, 3, 3, 4}},
        {120, {1, 2, 3, 4, 5, 6, 7, 8}},
        {20, {0, 0, 1, 1, 1, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        KC_PARTICLE_SYSTEM s(renderer.defaultTexture);
        // Far longer than the eight updates, so no death lowers the counts.
        s.particleTemplate.lifetime = 100;
        s.SetFrequency(c.frequency);
        s.emitting = true;
        for (std::size_t i = 0; i < c.counts.size(); ++i) {
            s.Update();
            EXPECT_EQ(s.liveCount, c.counts[i]) << c.frequency << " Hz, update " << i + 1;
        }
        EXPECT_EQ(Count(s), s.liveCount);
    }
}

TEST_F(Particles, MaxCountAndEmissionTimeStopEmitting) {
    KC_PARTICLE_SYSTEM s(renderer.defaultTexture);
    // An interval of 1 ms is well below the 16.7 ms update, so a particle is due at each one and
    // only the limits hold emission back.
    s.SetFrequency(1000);
    s.maxCount = 3;
    s.particleTemplate.lifetime = 0.1f;
    s.emitting = true;
    // Three updates fill the system; the other two must add nothing.
    for (int i = 0; i < 5; ++i) s.Update();
    EXPECT_EQ(s.liveCount, 3);
    // Once they die (0.1 s = 6 updates, then the extra one), emission resumes.
    int peakAfter = 0;
    for (int i = 0; i < 10; ++i) {
        s.Update();
        EXPECT_LE(s.liveCount, 3);
        // Counting starts at the eleventh update, eight after the third particle came. By then the
        // first three have used up their lifetime and their extra update, so whatever is counted
        // was emitted anew.
        if (i >= 5) peakAfter = std::max(peakAfter, Count(s));
    }
    EXPECT_GT(peakAfter, 0);

    KC_PARTICLE_SYSTEM timed(renderer.defaultTexture);
    timed.SetFrequency(1000);
    timed.particleTemplate.lifetime = 100;
    timed.emitting = true;
    timed.emissionTimeLeft = 0.05f;  // three updates
    // Three updates more than the time allows, to show that emission ends by itself. The time left
    // must then be exactly 0, not a negative remainder.
    for (int i = 0; i < 6; ++i) timed.Update();
    EXPECT_EQ(timed.liveCount, 3);
    EXPECT_FALSE(timed.emitting);
    EXPECT_EQ(timed.emissionTimeLeft, 0.0f);
}

// Life 0.75 is halfway from start to average, 0.25 halfway from average to
// end; below 0 the particle is drawn once more with the colour extrapolated
// past the end and clamped, and is gone after the next update.
TEST_F(Particles, ColourStopsAndTheExtraFrameOfADeadParticle) {
    // With a lifetime of 1 the life runs 0.75, 0.5, 0.25, 0, -0.25, values a float holds exactly,
    // so the colours can be compared for equality.
    KEL::g_FrameDelta = 0.25f;
    KC_PARTICLE_SYSTEM s(renderer.defaultTexture);
    s.gravityY = 0;
    s.particleTemplate.lifetime = 1;
    s.startColour = {0, 0, 0, 1};             // FF000000
    s.averageColour = {1, 0, 1, 1};           // FFFF00FF
    s.endColour = {1, 102.0f / 255, 0, 0};    // 00FF6600
    KS_PARTICLE* p = EmitNow(s);
    ASSERT_NE(p, nullptr);
    s.emitting = false;
    EXPECT_EQ(p->color, 0xFF000000u);
    // At life 0.25, halfway from FFFF00FF to 00FF6600, green is 102 / 2 = 51 (33) and alpha and
    // blue are 80. At -0.25 the same slope goes half a stretch past the end: green reaches 102 +
    // 51 = 153 (99), while alpha and blue would fall below 0 and are held there.
    const KS_COLOR expected[] = {0xFF800080u, 0xFFFF00FFu, 0x80FF3380u, 0x00FF6600u, 0x00FF9900u};
    for (KS_COLOR c : expected) {
        s.Update();
        // Asserted before p is read, because p points into the live list and may only be used
        // while its particle is still there.
        ASSERT_EQ(s.liveCount, 1);
        EXPECT_EQ(p->color, c) << std::hex << c << " at life " << p->life;
    }
    EXPECT_FLOAT_EQ(p->life, -0.25f);
    s.Draw();
    auto draws = TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].pointData.size(), 1u);
    // Alpha is 0 here, but the particle is still handed to the renderer.
    EXPECT_EQ(draws[0].pointData[0].color, 0x00FF9900u);

    s.Update();
    EXPECT_EQ(s.liveCount, 0);
    EXPECT_EQ(s.liveList, nullptr);
    s.Draw();
    EXPECT_TRUE(TakeDraws().empty());
}

TEST_F(Particles, LifetimeOfZeroOrLessIsAnImmediateDeath) {
    // NaN is included because ordered comparisons with it are false: a plain check for "zero or
    // less" would not catch it.
    for (float lifetime : {0.0f, -1.0f, NAN}) {
        KC_PARTICLE_SYSTEM s(renderer.defaultTexture);
        s.particleTemplate.lifetime = lifetime;
        s.SetFrequency(1000);
        s.emitting = true;
        for (int i = 0; i < 3; ++i) s.Update();
        EXPECT_EQ(s.liveCount, 0) << lifetime;
        s.Draw();
        EXPECT_TRUE(TakeDraws().empty()) << lifetime;
    }
}

// Positions and directions take the engine generator's steps in order:
// x then y for a rectangle (a step only for a non-empty range), distance
// then angle for a circle, then one step for the direction.
TEST_F(Particles, GeneratorStepsForPositionAndDirection) {
    KC_PARTICLE_SYSTEM rect(renderer.defaultTexture);
    // The edges count as whole numbers: 412.7 becomes 412, so the width is 612 - 412 = 200 and x
    // falls on 412 to 611.
    rect.areaLeft = 412.7f, rect.areaTop = 334, rect.areaRight = 612, rect.areaBottom = 434;
    rect.spreadAngle = kPi / 2;
    Lcg g{12345};
    for (int i = 0; i < 50; ++i) {
        const KS_PARTICLE* p = EmitNow(rect);
        // The mask drops the top bit, so the remainder is taken of a non-negative number.
        const float x = 412 + static_cast<float>((g.Next() & 0x7FFFFFFF) % 200);
        const float y = 334 + static_cast<float>((g.Next() & 0x7FFFFFFF) % 100);
        // A unit value of 0 gives +45 degrees and 1 gives -45. The base velocity (0, 150) is then
        // turned by this angle, which yields (-150 sin a, 150 cos a).
        const float a = kPi / 4 - g.Unit() * kPi / 2;
        ASSERT_FLOAT_EQ(p->x, x) << i;
        ASSERT_FLOAT_EQ(p->y, y) << i;
        ASSERT_NEAR(p->vx, -150 * std::sin(a), 1e-3f) << i;
        ASSERT_NEAR(p->vy, 150 * std::cos(a), 1e-3f) << i;
    }
    // Equal states prove that the engine took exactly three steps per particle, neither more nor
    // fewer; matching positions alone would not show a surplus step at the end.
    EXPECT_EQ(KEL::g_RandomState, g.x);

    // A line (empty height) takes no step for y.
    KC_PARTICLE_SYSTEM line(renderer.defaultTexture);
    line.areaLeft = 0, line.areaTop = 7, line.areaRight = 10, line.areaBottom = 7;
    const KS_PARTICLE* p = EmitNow(line);
    EXPECT_FLOAT_EQ(p->x, static_cast<float>((g.Next() & 0x7FFFFFFF) % 10));
    EXPECT_FLOAT_EQ(p->y, 7);
    // The direction takes its step even though the spread is 0 here.
    g.Next();
    EXPECT_EQ(KEL::g_RandomState, g.x);

    KC_PARTICLE_SYSTEM circle(renderer.defaultTexture);
    // With a radius set, left and top are the centre of the circle rather than a corner.
    circle.areaLeft = 512, circle.areaTop = 384, circle.areaRadius = 50;
    for (int i = 0; i < 50; ++i) {
        p = EmitNow(circle);
        // Distance has to be drawn before the angle; swapping these two lines would pair the
        // values wrongly.
        const float d = g.Unit() * 50;
        const float phi = g.Unit() * 2 * kPi;
        g.Next();
        ASSERT_NEAR(p->x, 512 + std::cos(phi) * d, 1e-3f);
        ASSERT_NEAR(p->y, 384 + std::sin(phi) * d, 1e-3f);
        // The small excess over 50 allows for float rounding when the unit value is 1.
        ASSERT_LE(std::hypot(p->x - 512, p->y - 384), 50.001f);
        // Spread 0: exactly along the base velocity.
        ASSERT_EQ(p->vx, 0.0f);
        ASSERT_EQ(p->vy, 150.0f);
    }
}

TEST_F(Particles, SpreadKeepsDirectionsWithinHalfEitherSide) {
    KC_PARTICLE_SYSTEM s(renderer.defaultTexture);
    s.spreadAngle = kPi / 2;
    // Both start outside the permitted range of about 0.785 either side, so the first angle
    // replaces them.
    float lo = 1, hi = -1;
    for (int i = 0; i < 300; ++i) {
        const KS_PARTICLE* p = EmitNow(s);
        // The arguments are swapped from the usual (y, x), which puts zero on the base velocity
        // (0, 150).
        const float angle = std::atan2(p->vx, p->vy);  // 0 straight down
        ASSERT_LE(std::abs(angle), kPi / 4 + 1e-5f);
        ASSERT_NEAR(std::hypot(p->vx, p->vy), 150, 1e-3f);
        lo = std::min(lo, angle), hi = std::max(hi, angle);
    }
    // The 300 directions must come within a tenth of both limits, so a spread that is too narrow
    // or one-sided fails. The fixed seed makes the outcome repeatable.
    EXPECT_LT(lo, -kPi / 4 * 0.9f);
    EXPECT_GT(hi, kPi / 4 * 0.9f);
}

TEST_F(Particles, GravityThenPositionFromTheNewVelocity) {
    KEL::g_FrameDelta = 0.5f;
    KC_PARTICLE_SYSTEM s(renderer.defaultTexture);
    s.gravityX = 10, s.gravityY = 20;
    s.velocityX = 0, s.velocityY = 100;
    KS_PARTICLE* p = EmitNow(s);
    s.emitting = false;
    s.Update();
    // The velocity gains 10 * 0.5 = 5 and 20 * 0.5 = 10, and the position then moves by the new
    // velocity: 5 * 0.5 = 2.5 and 110 * 0.5 = 55. Moving first would give 0 and 50.
    EXPECT_FLOAT_EQ(p->vx, 5);
    EXPECT_FLOAT_EQ(p->vy, 110);
    EXPECT_FLOAT_EQ(p->x, 2.5f);
    EXPECT_FLOAT_EQ(p->y, 55);
}

TEST_F(Particles, ExtendedSizeRadialAndTangent) {
    KEL::g_FrameDelta = 0.5f;
    KC_PARTICLE_SYSTEM_EX s(renderer.defaultTexture);
    s.gravityY = 0;
    s.particleTemplate.lifetime = 2;
    s.startSize = 10, s.endSize = 30;
    KS_PARTICLE* p = EmitNow(s);
    s.emitting = false;
    EXPECT_FLOAT_EQ(p->size, 10);
    s.Update();
    // After 0.5 s of a 2 s lifetime a quarter has passed: 10 + (30 - 10) / 4 = 15.
    EXPECT_FLOAT_EQ(p->size, 15);

    // Radial speeds the motion up along its direction.
    s.radial = 20;
    s.Update();
    EXPECT_FLOAT_EQ(p->vx, 0);
    // The speed grows by 20 * 0.5 = 10, from 150 to 160.
    EXPECT_FLOAT_EQ(p->vy, 160);
    // Positive tangent turns a downward motion to the left (clockwise on screen).
    s.radial = 0;
    s.tangent = 40;
    s.Update();
    // The tangent adds 40 * 0.5 = 20 at right angles to the motion and leaves vy alone, so the
    // speed itself rises slightly.
    EXPECT_FLOAT_EQ(p->vx, -20);
    EXPECT_FLOAT_EQ(p->vy, 160);
    // A particle at rest stays at rest.
    p->vx = p->vy = p->vz = 0;
    // The tangent is still 40, so both accelerations act. A zero velocity has no direction to
    // normalise, and the result must be exactly 0 rather than NaN.
    s.radial = 5;
    s.Update();
    EXPECT_EQ(p->vx, 0.0f);
    EXPECT_EQ(p->vy, 0.0f);
}

TEST_F(Particles, DescriptionIsReadOnlyWithATexture) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(
      <p texture="data/fx star.png" multiply="yes" maxCount="12" spreadAngle="0.5" frequency="4"
         gravity="3 -7" area="200 100">
        <lifetime>1.5</lifetime><velocity>5 -60</velocity>
        <tangent>2</tangent><radial>-3</radial><startSize>8</startSize><endSize>1</endSize>
        <startColor>FF102030</startColor><averColor>80FFFFFF</averColor><endColor>nonsense</endColor>
      </p>
      <q multiply="true" maxCount="3" frequency="9"><lifetime>7</lifetime></q>
      <c texture="x" area="50" multiply="0"/>)"));
    KS_TEXTURE* own = renderer.CreateTexture(4, 4);
    KC_PARTICLE_SYSTEM_EX s(own);
    // The description gives gravity two numbers only; this value shows that the missing third is
    // set to 0, not left as it was.
    s.gravityZ = 9;
    EXPECT_TRUE(s.Load(doc.child("p")));
    // No such image exists in this test, so the default texture takes the place of the one given
    // at construction.
    EXPECT_EQ(s.texture, renderer.defaultTexture);
    EXPECT_EQ(s.textureHeight, renderer.defaultTexture->height);
    EXPECT_EQ(s.state, 0x3416u);
    EXPECT_EQ(s.maxCount, 12);
    EXPECT_FLOAT_EQ(s.spreadAngle, 0.5f);
    EXPECT_FLOAT_EQ(s.frequency, 4);
    EXPECT_FLOAT_EQ(s.interval, 0.25f);
    EXPECT_FLOAT_EQ(s.gravityX, 3);
    EXPECT_FLOAT_EQ(s.gravityY, -7);
    EXPECT_FLOAT_EQ(s.gravityZ, 0);
    // A size of 200 by 100 is centred on (512, 384): half of each is taken off for left and top,
    // and added for right and bottom.
    EXPECT_FLOAT_EQ(s.areaLeft, 412);
    EXPECT_FLOAT_EQ(s.areaTop, 334);
    EXPECT_FLOAT_EQ(s.areaRight, 612);
    EXPECT_FLOAT_EQ(s.areaBottom, 434);
    EXPECT_FLOAT_EQ(s.particleTemplate.lifetime, 1.5f);
    EXPECT_FLOAT_EQ(s.velocityX, 5);
    EXPECT_FLOAT_EQ(s.velocityY, -60);
    EXPECT_FLOAT_EQ(s.tangent, 2);
    EXPECT_FLOAT_EQ(s.radial, -3);
    EXPECT_FLOAT_EQ(s.startSize, 8);
    EXPECT_FLOAT_EQ(s.endSize, 1);
    EXPECT_EQ(s.startColour.ToARGB(), 0xFF102030u);
    EXPECT_EQ(s.averageColour.ToARGB(), 0x80FFFFFFu);
    // Text that is not a colour reads as 0, replacing the previous end colour.
    EXPECT_EQ(s.endColour.ToARGB(), 0u);

    // Without "texture" nothing at all is read.
    KC_PARTICLE_SYSTEM_EX untouched(own);
    // The limit and lifetime in this element differ from the defaults, so reading either by
    // mistake would show below.
    EXPECT_FALSE(untouched.Load(doc.child("q")));
    EXPECT_EQ(untouched.texture, own);
    EXPECT_EQ(untouched.maxCount, 8096);
    EXPECT_FLOAT_EQ(untouched.particleTemplate.lifetime, 2);

    // One number: a circle around the screen centre; multiply off clears the
    // additive bit.
    KC_PARTICLE_SYSTEM c(own);
    EXPECT_TRUE(c.Load(doc.child("c")));
    EXPECT_FLOAT_EQ(c.areaLeft, 512);
    EXPECT_FLOAT_EQ(c.areaTop, 384);
    EXPECT_FLOAT_EQ(c.areaRight, 0);
    EXPECT_FLOAT_EQ(c.areaRadius, 50);
    EXPECT_EQ(c.state & KEL::RS_ADDITIVE, 0u);
}

TEST_F(Particles, DrawsLiveParticlesAsPointSpritesThroughTheTransform) {
    KS_TEXTURE* t = renderer.CreateTexture(16, 16);
    KC_PARTICLE_SYSTEM s(t);
    KS_TRANSFORM3 parent;
    parent.position = {100, 0, 0};
    KS_TRANSFORM3 own;
    own.position = {0, 50, 0};
    own.parent = &parent;
    s.transform = &own;
    // Each range is one pixel wide, so the remainder can only be 0 and both particles start at
    // exactly (10, 20), whatever the generator gives.
    s.areaLeft = 10, s.areaTop = 20, s.areaRight = 11, s.areaBottom = 21;
    EmitNow(s);
    EmitNow(s);
    s.Draw();
    const auto draws = TakeDraws();
    // Two particles share one draw, with one point each.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, t->texture);
    EXPECT_EQ(draws[0].State(KEL::KE_DEVICE_STATE::POINT_SPRITES), 1u);
    EXPECT_EQ(draws[0].State(KEL::KE_DEVICE_STATE::DEST_BLEND_ONE), 1u);
    ASSERT_EQ(draws[0].pointData.size(), 2u);
    for (const KS_POINT_VERTEX& v : draws[0].pointData) {
        // The parent adds 100 to x and the particle system's own transform adds 50 to y: 10 + 100
        // and 20 + 50.
        EXPECT_FLOAT_EQ(v.x, 110);
        EXPECT_FLOAT_EQ(v.y, 70);
        // The default size, taken from the texture's height.
        EXPECT_FLOAT_EQ(v.size, 16);
    }
}

}  // namespace
