/*
 * Drives the bots frame by frame with a fixed time step and checks the values they write, the
 * answer to each update and when the completion callback fires. Many tests own the bot and send it
 * the update message directly, going on until it answers "done"; the others put it in a KCBotList,
 * whose Tick deletes it at that point. Simple bots get their callback record through a message and
 * composite ones through two fields, and both kinds end up in the fixture's counter. The closing
 * tests let callbacks change the list that is updating the bot.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bots/KCBot.h"
#include "engine/bots/KCBot_Animation.h"
#include "engine/bots/KCBotList.h"
#include "engine/bots/KCBot_Gui.h"
#include "engine/bots/KCTimer.h"
#include "engine/bots/KC_BOT_COLOR.h"
#include "engine/bots/KC_BOT_MOVE.h"
#include "engine/bots/KC_BOT_SLEEP.h"
#include "engine/bots/KC_BOT_TRANSFORM.h"
#include "engine/bots/KelEffects.h"
#include "engine/core/KCPropertyMap.h"
#include "engine/gui/KC_GUI_OBJECT.h"
#include "engine/media/G_ANIMATION.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/render/KC_MESH.h"

namespace {

using namespace KEL;

// A quarter is exact in binary, so sums of frames are exact as well: 0.5 s is exactly two updates,
// and many results can be compared without a tolerance.
constexpr float kDt = 0.25f;

// The completion callback used by the fixture; `counter` has to point to an int that outlives the
// bot.
int Count(void* counter) {
    ++*static_cast<int*>(counter);
    return 0;
}

// Every test runs on a fixed frame delta and counts completion callbacks.
class Bots : public ::testing::Test {
protected:
    // The frame delta is global. Setting it for each fixture undoes what an earlier test, such as
    // the one with 0.3 s frames, left in it.
    Bots() { g_FrameDelta = kDt; }
    // The bots left over point at `transform` and `callbacks`, so they are deleted here, before
    // those members are destroyed.
    ~Bots() override { list.Clear(); }

    // Takes a bot made with new, which the list deletes once it answers "done"; do not use the
    // returned pointer after that Tick. A bot on the stack or in a unique_ptr must not be added.
    template <class Bot>
    Bot* Add(Bot* bot) {
        bot->owner = &list;
        list.objects.push_back(bot);
        return bot;
    }
    // The completion callback record of the simple bots.
    KS_CALLBACK Record() {
        KS_CALLBACK r;
        r.user = &callbacks;
        r.fn = &Count;
        return r;
    }
    // The record is a local that ends with this call, so the bot has to take over its contents
    // while it handles the message.
    void Hook(KC_BASE* simple) {
        KS_CALLBACK r = Record();
        simple->Message(MSG_SET_CALLBACK, 0, 0, 0, &r);
    }
    // The static type of the argument picks the overload. A composite bot passed as a KC_BASE*
    // would be sent the message instead of having its fields set.
    void Hook(KCBot* bot) {
        bot->completionUser = &callbacks;
        bot->completionFn = &Count;
    }
    // Goes around the list, so a bot that answers "done" here is not deleted and can still be
    // inspected.
    static int Update(KC_BASE* bot) { return bot->Message(MSG_UPDATE, 0, 0, 0, nullptr); }

    KCBotList list;
    int callbacks = 0;
    KS_TRANSFORM3 transform;
};

// ---- KC_BOT_MOVE, step by step ----------------------------------------------

struct MoveCase {
    const char* name;
    // With a duration of 0 the speed decides: the distance of 10 at speed 20 takes 0.5 s. If both
    // are 0 the move lasts one second.
    float duration, speed, delay;
    float jumpBeforeUpdate2;            // x the transform is moved to before update 2 (NaN: not moved)
    std::vector<float> x;               // position x after each update
    std::vector<int> answers;           // answer of each update
    int callbackAt;                     // 1-based update that fires the callback
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MoveSteps : public Bots, public ::testing::WithParamInterface<MoveCase> {};

// The target is x = 10. `i` counts from 0, so i == 1 is the moment before update 2, and from
// update `callbackAt` on the counter has to stay at 1.
TEST_P(MoveSteps, PositionsAnswersAndCallbackPerUpdate) {
    const MoveCase& c = GetParam();
    auto bot = std::make_unique<KC_BOT_MOVE>(c.duration, c.speed, &transform, 10.0f, 0.0f, 0.0f, c.delay);
    Hook(bot.get());
    for (std::size_t i = 0; i < c.x.size(); ++i) {
        if (i == 1 && !std::isnan(c.jumpBeforeUpdate2)) transform.position.x = c.jumpBeforeUpdate2;
        SCOPED_TRACE("update " + std::to_string(i + 1));
        EXPECT_EQ(Update(bot.get()), c.answers[i]);
        EXPECT_FLOAT_EQ(transform.position.x, c.x[i]);
        EXPECT_EQ(callbacks, static_cast<int>(i + 1) >= c.callbackAt ? 1 : 0);
    }
    // The bot lets go of its target when it ends, so a late message cannot move the transform any
    // more.
    EXPECT_EQ(bot->transform, nullptr);  // forgotten once ended
}

// Recognised with isnan, since NaN is unequal even to itself. Any ordinary number would be a real
// x to jump to.
constexpr float kNoJump = NAN;
constexpr int D = MSG_RESULT_DONE;

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveSteps,
    ::testing::Values(
        MoveCase{"HalfSecond", 0.5f, 0, 0, kNoJump, {0, 5, 10, 10}, {0, 0, 0, D}, 4},
        MoveCase{"NoDurationNoSpeedLastsOneSecond", 0, 0, 0, kNoJump, {0, 2.5f, 5, 7.5f, 10, 10}, {0, 0, 0, 0, 0, D}, 6},
        MoveCase{"SpeedGivesDuration", 0, 20, 0, kNoJump, {0, 5, 10, 10}, {0, 0, 0, D}, 4},
        // The start is captured when the delay runs out (update 2), from
        // where the transform is by then.
        MoveCase{"DelayCapturesLate", 0.5f, 0, 0.5f, 4, {0, 4, 4, 7, 10, 10}, {0, 0, 0, 0, 0, D}, 6}));

// Distance 0 at speed 5 makes a duration of 0, and dividing the elapsed time by it would be 0 / 0.
// The position must stay a number, and the end still takes a second update.
TEST_F(Bots, MoveWithASpeedAndNothingToGoIsAtItsTargetWithoutNaN) {
    transform.position.x = 10.0f;
    KC_BOT_MOVE bot(0.0f, 5.0f, &transform, 10.0f, 0.0f, 0.0f, 0.0f);
    Hook(&bot);
    EXPECT_EQ(Update(&bot), 0);
    EXPECT_EQ(transform.position.x, 10.0f);
    EXPECT_EQ(Update(&bot), MSG_RESULT_DONE);
    EXPECT_EQ(callbacks, 1);
}

// ---- colour -------------------------------------------------------------------

struct ColorCase {
    const char* name;
    float duration, delay;
    std::vector<KS_COLOR> colors;  // after each update; the last update answers done
    int callbackAt;
};

void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }

class ColorSteps : public Bots, public ::testing::WithParamInterface<ColorCase> {};

// A mesh bot and a colour word bot run side by side with the same times and must agree at every
// update. Both report to the same counter, which therefore goes from 0 to 2.
TEST_P(ColorSteps, MeshAndWordGetTruncatedChannelSteps) {
    const ColorCase& c = GetParam();
    KS_VERTEX vertices[4]{};
    KC_MESH mesh;
    mesh.vertices = vertices;
    mesh.vertexCount = 4;
    mesh.SetColor(0xFF000000u);
    KS_COLOR word = 0xFF000000u;
    // Declared after the mesh and the word, so the bots are destroyed before the things they write
    // to.
    std::unique_ptr<KC_BASE> bots[2] = {
        std::unique_ptr<KC_BASE>(KC_BOT_COLOR::Make(&mesh, c.duration, c.delay, 0xFFFFFFFFu)),
        std::make_unique<KC_BOT_COLOR_KS>(c.duration, &word, 0xFFFFFFFFu, c.delay)};
    for (auto& bot : bots) Hook(bot.get());
    for (std::size_t i = 0; i < c.colors.size(); ++i) {
        SCOPED_TRACE("update " + std::to_string(i + 1));
        const int expected = i + 1 == c.colors.size() ? MSG_RESULT_DONE : 0;
        EXPECT_EQ(Update(bots[0].get()), expected);
        EXPECT_EQ(Update(bots[1].get()), expected);
        for (const KS_VERTEX& v : vertices) EXPECT_EQ(v.color, c.colors[i]);
        EXPECT_EQ(word, c.colors[i]);
        EXPECT_EQ(callbacks, static_cast<int>(i + 1) >= c.callbackAt ? 2 : 0);
    }
}

// Channels are cut off, not rounded: 255 * 0.25 = 63.75 gives 0x3F and 255 * 0.5 = 127.5 gives
// 0x7F. Unlike the plain move, the update that writes the final colour is also the one that
// answers "done". In the delayed case, updates 1 and 2 wait, 3 writes the start and 4 is halfway.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorSteps,
    ::testing::Values(ColorCase{"OneSecond", 1.0f, 0,
                                {0xFF000000u, 0xFF3F3F3Fu, 0xFF7F7F7Fu, 0xFFBFBFBFu, 0xFFFFFFFFu}, 5},
                      ColorCase{"ZeroDuration", 0, 0, {0xFFFFFFFFu}, 1},
                      ColorCase{"Delayed", 0.5f, 0.5f, {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF7F7F7Fu, 0xFFFFFFFFu},
                                5}));

TEST_F(Bots, ColorChannelsFallAsWellAsRise) {
    // Alpha falls from 0x80 to 0x40, red from 0xFF to 127.5, cut to 0x7F, and blue rises from 0x10
    // to 0x50. Each channel is blended by itself, so nothing carries over into its neighbour.
    EXPECT_EQ(LerpColorChannels(0x80FF0010u, 0x00000090u, 0.5f), 0x407F0050u);
}

// ---- Bezier moves ---------------------------------------------------------------

TEST_F(Bots, QuadBezierAddsCurveStepsAndEndsOnTheEndPoint) {
    KC_BOT_MOVE_QUADBEZIER bot(&transform, {0, 8, 0}, {8, 0, 0}, 1.0f, 0.0f, 0.0f);
    Hook(&bot);
    // B(t) = 2t(1-t) (0, 8) + t^2 (8, 0).
    const std::vector<KS_VECTOR3> expected = {{0.5f, 3, 0}, {2, 4, 0}, {4.5f, 3, 0}, {8, 0, 0}};
    // The first update already moves: t = 0.25 gives x = 0.0625 * 8 = 0.5 and y = 0.375 * 8 = 3.
    // The fourth lands on the end point and answers "done" at the same time.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Update(&bot), i + 1 == expected.size() ? MSG_RESULT_DONE : 0);
        EXPECT_FLOAT_EQ(transform.position.x, expected[i].x);
        EXPECT_FLOAT_EQ(transform.position.y, expected[i].y);
    }
    EXPECT_EQ(callbacks, 1);
}

TEST_F(Bots, CubicBezierStepsAddUpWithOtherMovesAndStopAtTheEnd) {
    // 0.3 s frames over 1 s: the fourth step would pass t = 1.
    g_FrameDelta = 0.3f;
    KC_BOT_MOVE_CUBEBEZIER bot(&transform, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}, 0.0f, 10.0f, 0.0f);
    Hook(&bot);
    // The 10 is the straight distance from start to end; the curve itself is longer, as it rises
    // to y = 7.5 on the way.
    EXPECT_FLOAT_EQ(bot.duration, 1.0f);  // length 10 at speed 10
    EXPECT_EQ(Update(&bot), 0);
    // The bot adds the difference between curve points instead of writing a position, so these 100
    // are still there at the end, on top of the curve's final y of 0.
    transform.position.y += 100.0f;  // another move of the same transform
    // Counts the updates that answered 0, starting with the one above. The fifth call answers
    // "done" and ends the loop uncounted, which leaves 4. The limit of 10 turns a bot that never
    // ends into a failure.
    int updates = 1;
    while (Update(&bot) == 0) ASSERT_LT(++updates, 10);
    EXPECT_EQ(updates, 4);
    // A tolerance is needed here because 0.3 has no exact binary form and the position is a sum of
    // steps.
    EXPECT_NEAR(transform.position.x, 10.0f, 1e-4f);
    EXPECT_NEAR(transform.position.y, 100.0f, 1e-4f);
    EXPECT_EQ(callbacks, 1);
}

// ---- finishing early --------------------------------------------------------------

struct FinishCase {
    const char* name;
    // Returns a new bot that the test takes into a unique_ptr. It gets the fixture so that it can
    // hook the callback while the bot's own type is still known.
    std::function<KC_BASE*(Bots&, KS_TRANSFORM3*, KS_COLOR*)> make;
    std::function<void(const KS_TRANSFORM3&, KS_COLOR)> checkEnd;
};

void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }

// Makes Hook reachable for Hooked, which is a free function.
class FinishMessage : public Bots, public ::testing::WithParamInterface<FinishCase> {
public:
    using Bots::Hook;
};

// MSG_FINISH writes the end state and fires the callback at once (also during
// the start delay); the next update answers done with no second callback.
TEST_P(FinishMessage, EndsAtOnceThenDoneWithoutASecondCallback) {
    const FinishCase& c = GetParam();
    KS_COLOR word = 0;
    std::unique_ptr<KC_BASE> bot(c.make(*this, &transform, &word));
    // One update first, so that the finish message meets a bot that is already running or waiting
    // out its delay.
    EXPECT_EQ(bot->Message(MSG_UPDATE, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(bot->Message(MSG_FINISH, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(callbacks, 1);
    c.checkEnd(transform, word);
    // A repeated finish must change nothing: the counter stays at 1, and so it does in the update
    // that reports "done".
    EXPECT_EQ(bot->Message(MSG_FINISH, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(bot->Message(MSG_UPDATE, 0, 0, 0, nullptr), MSG_RESULT_DONE);
    EXPECT_EQ(callbacks, 1);
    c.checkEnd(transform, word);
}

// A template, so that Hook sees the real bot type and picks the right overload; the result is
// widened to KC_BASE* only afterwards. The cast holds because the test passes its own
// FinishMessage fixture.
template <class Bot>
KC_BASE* Hooked(Bots& t, Bot* bot) {
    static_cast<FinishMessage&>(t).Hook(bot);
    return bot;
}

void AtX(const KS_TRANSFORM3& t, float x) { EXPECT_FLOAT_EQ(t.position.x, x); }

KS_TRANSFORM3 Target() {
    KS_TRANSFORM3 t;
    t.position = {7, 8, 0};
    t.scale = {2, 2, 1};
    t.rotation = {0, 0, 1};
    return t;
}

INSTANTIATE_TEST_SUITE_P(
    Bots, FinishMessage,
    ::testing::Values(
        FinishCase{"Move", [](Bots& t, KS_TRANSFORM3* tr, KS_COLOR*) { return Hooked(t, new KC_BOT_MOVE(1, 0, tr, 9, 0, 0, 0)); },
                   [](const KS_TRANSFORM3& tr, KS_COLOR) { AtX(tr, 9); }},
        FinishCase{"MoveDuringItsDelay",
                   [](Bots& t, KS_TRANSFORM3* tr, KS_COLOR*) { return Hooked(t, new KC_BOT_MOVE(1, 0, tr, 9, 0, 0, 5)); },
                   [](const KS_TRANSFORM3& tr, KS_COLOR) { AtX(tr, 9); }},
        FinishCase{"ColorWord",
                   [](Bots& t, KS_TRANSFORM3*, KS_COLOR* w) { return Hooked(t, new KC_BOT_COLOR_KS(1, w, 0xFF00FF00u, 0)); },
                   [](const KS_TRANSFORM3&, KS_COLOR w) { EXPECT_EQ(w, 0xFF00FF00u); }},
        FinishCase{"Sleep", [](Bots& t, KS_TRANSFORM3*, KS_COLOR*) { return Hooked(t, new KC_BOT_SLEEP(5, nullptr)); },
                   [](const KS_TRANSFORM3&, KS_COLOR) {}},
        FinishCase{"QuadBezier",
                   [](Bots& t, KS_TRANSFORM3* tr, KS_COLOR*) {
                       // Finishing jumps to the end point, x = 6, without running through the rest
                       // of the curve.
                       return Hooked(t, new KC_BOT_MOVE_QUADBEZIER(tr, {0, 4, 0}, {6, 0, 0}, 1, 0, 0));
                   },
                   [](const KS_TRANSFORM3& tr, KS_COLOR) { AtX(tr, 6); }},
        // The cubic move stays where it is.
        FinishCase{"CubicBezier",
                   [](Bots& t, KS_TRANSFORM3* tr, KS_COLOR*) {
                       // After at most one step, t = 0.25, x is 6 * (3 * 0.0625 * 0.75 + 0.015625)
                       // = 0.9375. A jump to the end would give 6, so staying below 1 shows that
                       // finishing leaves the transform alone.
                       return Hooked(t, new KC_BOT_MOVE_CUBEBEZIER(tr, {0, 4, 0}, {6, 4, 0}, {6, 0, 0}, 1, 0, 0));
                   },
                   [](const KS_TRANSFORM3& tr, KS_COLOR) { EXPECT_LT(tr.position.x, 1.0f); }},
        FinishCase{"Transform",
                   [](Bots& t, KS_TRANSFORM3* tr, KS_COLOR*) {
                       // Static, so the address handed to the bot stays valid after this lambda
                       // has returned.
                       static const KS_TRANSFORM3 target = Target();
                       return Hooked(t, new KC_BOT_TRANSFORM(1, tr, &target, 0));
                   },
                   [](const KS_TRANSFORM3& tr, KS_COLOR) {
                       AtX(tr, 7);
                       EXPECT_FLOAT_EQ(tr.scale.x, 2);
                       EXPECT_FLOAT_EQ(tr.rotation.z, 1);
                   }},
        // A composite lerp: the value is handed `to` once, the callback once.
        FinishCase{"LerpTick",
                   [](Bots& t, KS_TRANSFORM3* tr, KS_COLOR*) {
                       // The setter gets the transform back as the untyped user pointer it was
                       // registered with, so the cast has to match the `tr` passed below.
                       auto set = [](void* user, float* v) { static_cast<KS_TRANSFORM3*>(user)->position.x = *v; };
                       return Hooked(t, new KCBot_LerpTick<float>(0, 3, 1, tr, set));
                   },
                   [](const KS_TRANSFORM3& tr, KS_COLOR) { AtX(tr, 3); }}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- the other simple bots --------------------------------------------------------

TEST_F(Bots, SimpleBotsAreNamedUpdatedFirstAndNotDrawnByDefault) {
    // The bots are only built and inspected, never updated, which is why a null mesh or target
    // will do here.
    KS_COLOR word = 0;
    KS_TRANSFORM3_AUTO autoTarget;
    struct Expect {
        KC_BASE* bot;
        const char* name;
    };
    const std::vector<Expect> bots = {
        {Add(new KC_BOT_COLOR(1, nullptr, 0, 0)), "bot_color"},
        {Add(new KC_BOT_COLOR_KS(1, &word, 0, 0)), "bot_color"},
        {Add(new KC_BOT_MOVE(1, 0, &transform, 0, 0, 0, 0)), "bot_move"},
        {Add(new KC_BOT_MOVE_QUADBEZIER(&transform, {}, {}, 1, 0, 0)), "bot_move_quadbezier"},
        {Add(new KC_BOT_MOVE_CUBEBEZIER(&transform, {}, {}, {}, 1, 0, 0)), "bot_move_cubebezier"},
        {Add(new KC_BOT_SLEEP(1, nullptr)), "bot_sleep"},
        {Add(new KC_BOT_TRANSFORM(1, &transform, nullptr, 0)), "bot_transform"},
        {Add(KT_BOT_SLEEP<KS_TRANSFORM3_AUTO>::Make(&autoTarget, 1, autoTarget)), "bot_sleep_template"}};
    for (const Expect& e : bots) {
        EXPECT_EQ(e.bot->name, e.name);
        // The top key sorts them to the front of an update walk, and draw group 0 fails the list's
        // default draw filter, which starts at group 1.
        EXPECT_EQ(e.bot->orderKey, KC_BASE::kTopOrderKey);
        EXPECT_EQ(e.bot->drawGroup, 0);
        EXPECT_EQ(e.bot->tickGroup, 1);
    }
    // The exception among the simple movers: it keeps the name, key and draw group that an object
    // has by default.
    KC_BOT_MOVE_ON on(1, 0, &transform, 4, 0);
    EXPECT_EQ((std::tuple{on.name, on.orderKey, on.drawGroup}), (std::tuple{std::string("nonamed"), 0.0f, std::uint8_t{1}}));
}

// With no time to wait there is no separate starting update: the callback and "done" come with the
// first one.
TEST_F(Bots, SleepOfZeroFiresAtTheFirstUpdate) {
    KS_CALLBACK r = Record();
    KC_BOT_SLEEP bot(0.0f, &r);
    EXPECT_EQ(Update(&bot), MSG_RESULT_DONE);
    EXPECT_EQ(callbacks, 1);
}

// The delay of 0.5 s ends with the second update, and until then the target is untouched. Then the
// position and auto_x are taken from the stored value, while the target keeps its own flags, 5 and
// not 9.
TEST_F(Bots, SleepTemplateCopiesItsValueButNotTheFlagsAfterTheDelay) {
    KS_TRANSFORM3_AUTO target, value;
    target.flags = 5;
    value.flags = 9;
    value.position = {3, 4, 0};
    value.auto_x = 0.5f;
    KS_CALLBACK r = Record();
    KT_BOT_SLEEP<KS_TRANSFORM3_AUTO> bot(0.5f, &target, value, &r);
    value.position.x = 99;  // copied at construction
    EXPECT_EQ(Update(&bot), 0);
    EXPECT_EQ(target.position.x, 0.0f);
    EXPECT_EQ(Update(&bot), MSG_RESULT_DONE);
    EXPECT_EQ((std::tuple{target.position.x, target.auto_x, target.flags, callbacks}), (std::tuple{3.0f, 0.5f, 5, 1}));
    EXPECT_EQ(bot.Message(MSG_FINISH, 0, 0, 0, nullptr), 0);  // not handled
}

// The offset counts from wherever the transform is: from x = 1, two updates add 2 each, giving 3
// and 5, and the third only reports "done". The finish message sent beforehand neither moves it
// nor uses up the callback.
TEST_F(Bots, MoveOnAddsItsOffsetOverTheDurationAndNotOnFinish) {
    transform.position.x = 1.0f;
    KC_BOT_MOVE_ON bot(0.0f, 8.0f, &transform, 4.0f, 0.0f);  // 4 at 8 per second: 0.5 s
    Hook(&bot);
    bot.Message(MSG_FINISH, 0, 0, 0, nullptr);
    const std::vector<float> x = {3, 5, 5};
    for (std::size_t i = 0; i < x.size(); ++i) {
        EXPECT_EQ(Update(&bot), i == 2 ? MSG_RESULT_DONE : 0);
        EXPECT_FLOAT_EQ(transform.position.x, x[i]);
    }
    EXPECT_EQ(callbacks, 1);
}

// The target's world x is 100 + 10 = 110 when the bot is built. The first update is already
// halfway, at 55, and the scale is halfway from 1 to 3.
TEST_F(Bots, TransformBotBlendsToTheTargetsWorldValues) {
    KS_TRANSFORM3 parent;
    parent.position = {100, 0, 0};
    KS_TRANSFORM3 target;
    target.parent = &parent;
    target.position = {10, 0, 0};
    target.scale = {3, 3, 1};
    KC_BOT_TRANSFORM bot(0.5f, &transform, &target, 0.0f);
    parent.position.x = 0;  // the target's world values are kept from construction
    Hook(&bot);
    EXPECT_EQ(Update(&bot), 0);
    EXPECT_FLOAT_EQ(transform.position.x, 55.0f);
    EXPECT_FLOAT_EQ(transform.scale.x, 2.0f);
    EXPECT_EQ(Update(&bot), 0);
    EXPECT_FLOAT_EQ(transform.position.x, 110.0f);
    EXPECT_EQ(Update(&bot), MSG_RESULT_DONE);
    EXPECT_EQ(callbacks, 1);
    // Only the values are taken over; the transform is not attached to the target's parent.
    EXPECT_EQ(transform.parent, nullptr);
}

TEST_F(Bots, TimerFiresOnceAfterItsIntervalOrAtOnceAfterFinish) {
    KCTimer timer(0.5f, &Count, &callbacks);
    EXPECT_EQ(Update(&timer), 0);
    EXPECT_EQ(Update(&timer), MSG_RESULT_DONE);
    EXPECT_EQ(callbacks, 1);
    KCTimer early(10.0f, &Count, &callbacks);
    // Finishing a timer does not call back by itself, unlike the simple bots. It only makes the
    // timer due, so the count rises with the next update.
    early.Message(MSG_FINISH, 0, 0, 0, nullptr);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(Update(&early), MSG_RESULT_DONE);
    EXPECT_EQ(callbacks, 2);
}

// ---- composite bots -------------------------------------------------------------------

struct Steps : KCBot {
    // Holds the log by reference, so the vector has to be declared before the bot and outlive it.
    Steps(float delay, std::vector<std::string>& log) : KCBot(delay), m_log(log) {}
    void Start() override { m_log.push_back("start"); }
    // Answering 0 keeps the bot running, so the number of ticks depends only on the updates sent.
    int Tick(float dt) override {
        m_log.push_back("tick");
        return 0;
    }
    void Finish() override { m_log.push_back("finish"); }
    std::vector<std::string>& m_log;
};

struct DelayCase {
    float delay;
    std::vector<std::string> afterEachUpdate;
};

class CompositeDelay : public Bots, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(CompositeDelay, StartsWhenTheDelayRunsOutAndTicksFromTheNextUpdate) {
    std::vector<std::string> log;
    Steps bot(GetParam().delay, log);
    std::vector<std::string> seen;
    // Takes a snapshot of the whole log after each update, which shows in which update an entry
    // was added and not just the final order.
    for (std::size_t i = 0; i < GetParam().afterEachUpdate.size(); ++i) {
        EXPECT_EQ(Update(&bot), 0);
        std::string joined;
        for (const auto& s : log) joined += s + " ";
        seen.push_back(joined);
    }
    EXPECT_EQ(seen, GetParam().afterEachUpdate);
}

// Start and the first tick never share an update. With a delay of 0.5 s, update 1 only waits,
// update 2 starts and update 3 ticks.
INSTANTIATE_TEST_SUITE_P(Delays, CompositeDelay,
                         ::testing::Values(DelayCase{0, {"start ", "start tick ", "start tick tick "}},
                                           DelayCase{0.5f, {"", "start ", "start tick "}}));

TEST_F(Bots, CompositeMoveReachesItsEndAndCallsBackOnTheRightUpdate) {
    transform.position = {50, 50, 7};
    auto* bot = Add(new KCBot_Move(&transform, {0, 0, 0}, {8, 4, 0}, 0.5f, 0.0f));
    Hook(bot);
    // The constructor itself puts the transform at the begin point, before any update. Only x and
    // y are written: z stays 7 although the begin point has 0.
    EXPECT_EQ((std::pair{transform.position.x, transform.position.z}), (std::pair{0.0f, 7.0f}));
    // Update 1 starts the bot, 2 is halfway and 3 reaches the end, calls back and answers "done",
    // so the list deletes the bot and `bot` must not be used any more.
    const std::vector<float> x = {0, 4, 8};
    for (float expected : x) {
        list.Tick();
        EXPECT_FLOAT_EQ(transform.position.x, expected);
    }
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(list.objects.empty());
}

TEST_F(Bots, MoveLoopGoesBackAndForthWaitingTheStepDelay) {
    auto* bot = Add(new KCBot_MoveLoop(&transform, {0, 0, 0}, {4, 0, 0}, 0.5f, 0.5f, 0.0f));
    Hook(bot);
    std::vector<float> x;
    for (int i = 0; i < 9; ++i) {
        list.Tick();
        x.push_back(transform.position.x);
    }
    // Update 1 starts the loop and its first leg. A leg begins its step
    // delay in the update that ends the leg before it, so a delay of two
    // frames holds the position for one.
    EXPECT_EQ(x, (std::vector<float>{0, 2, 4, 4, 2, 0, 0, 2, 4}));
    // One callback for each completed leg, in updates 3, 6 and 9. The loop does not end on its
    // own, so `bot` is still valid here.
    EXPECT_EQ(callbacks, 3);
    bot->Message(MSG_FINISH, 0, 0, 0, nullptr);  // no legs left: done
    list.Tick();
    EXPECT_TRUE(list.objects.empty());
}

// A widget that records what its drawing was told.
struct Widget : KC_GUI_OBJECT {
    // Records the value instead of passing it on, so a test can tell that drawing was informed and
    // not only that the alpha field changed.
    void SetAlpha(float value) override { drawn.push_back(value); }
    std::vector<float> drawn;
};

// Two levels, since showing and hiding have to reach the children of the widget they are given and
// not just the widget itself.
struct Tree {
    Tree() { root.children.push_back(child = new Widget); }
    Widget root;
    Widget* child;
    std::vector<float> Alphas() const { return {root.alpha, child->alpha}; }
    std::vector<bool> Visible() const { return {root.visible, child->visible}; }
};

// Building the bot already hides the tree and sets its alpha to 0, so nothing flashes up during
// the delay. Update 1 waits, 2 makes the tree visible at alpha 0, and 3 and 4 fade to 0.5 and 1;
// the fifth finds the list empty.
TEST_F(Bots, GuiShowKeepsTheWidgetHiddenThroughItsDelayThenFadesIn) {
    Tree tree;
    auto* bot = Add(new KCBot_GuiShow(0.5f, 0.5f, &tree.root));
    EXPECT_EQ(tree.Visible(), (std::vector<bool>{false, false}));
    EXPECT_EQ(tree.Alphas(), (std::vector<float>{0, 0}));
    Hook(bot);
    std::vector<float> alphas;
    std::vector<bool> visible;
    for (int i = 0; i < 5; ++i) {
        list.Tick();
        alphas.push_back(tree.child->alpha);
        visible.push_back(tree.child->visible);
    }
    // The fade starts in the update that starts the bot.
    EXPECT_EQ(alphas, (std::vector<float>{0, 0, 0.5f, 1, 1}));
    EXPECT_EQ(visible, (std::vector<bool>{false, true, true, true, true}));
    EXPECT_EQ(tree.root.drawn.back(), 1.0f);
    EXPECT_TRUE(list.objects.empty());
}

struct HideCase {
    float time;
    std::vector<float> alphas;   // of the child after each update
    std::vector<bool> visible;   // of the child after each update
    std::size_t doneAfter;       // updates until the bot has left the list
};

class GuiHide : public Bots, public ::testing::WithParamInterface<HideCase> {};

// The tree starts visible at alpha 1, and the child must stay visible until its alpha is 0.
// Checking the list in each round pins the exact update in which the bot leaves it.
TEST_P(GuiHide, FadesOutAndHidesWhenTheFadeIsOver) {
    const HideCase& c = GetParam();
    Tree tree;
    Add(new KCBot_GuiHide(c.time, 0.0f, &tree.root));
    for (std::size_t i = 0; i < c.alphas.size(); ++i) {
        SCOPED_TRACE(i);
        list.Tick();
        EXPECT_FLOAT_EQ(tree.child->alpha, c.alphas[i]);
        EXPECT_EQ(tree.child->visible, c.visible[i]);
        EXPECT_EQ(list.objects.empty(), i + 1 >= c.doneAfter);
    }
}

// With no time the tree is hidden by the starting update, but the bot needs a second one to leave
// the list. With 0.5 s the hiding and the end fall together in update 3.
INSTANTIATE_TEST_SUITE_P(Times, GuiHide,
                         ::testing::Values(HideCase{0, {0, 0}, {false, false}, 2},
                                           HideCase{0.5f, {1, 0.5f, 0}, {true, true, false}, 3}));

struct AnimationCase {
    bool reverese;
    float delay;
    std::vector<int> frames;  // the current frame after each update; the last answers done
};

class AnimationBot : public Bots, public ::testing::WithParamInterface<AnimationCase> {};

// The bot is built from properties and only carries a start delay; the pace comes from the
// animation. At 8 fps a frame lasts 0.125 s, half an update, and still each update steps by just
// one.
TEST_P(AnimationBot, StartsTheAnimationAndEndsWhenItStopsPlaying) {
    const AnimationCase& c = GetParam();
    G_ANIMATION animation;
    animation.SetGrid(3, 1);
    animation.SetFrameCount(3);
    animation.fps = 8.0f;  // one step per update
    animation.loop = false;
    animation.reverese = c.reverese;
    // A leftover delay of 5 s would hold the animation for twenty updates; the frames expected
    // below leave no room for it.
    animation.delay = 5.0f;  // starting clears it
    KCPropertyMap props;
    props.SetFloat("delay", c.delay);
    std::unique_ptr<KCBot_Animation> bot(KCBot_Animation::CreateFromProperties(props, &animation));
    std::vector<int> frames;
    int answer = 0;
    // The limit of 10 keeps a bot that never ends from hanging the test.
    while (answer == 0 && frames.size() < 10) {
        answer = Update(bot.get());
        frames.push_back(animation.currentFrame);
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(answer, MSG_RESULT_DONE);
    EXPECT_EQ(KCBot_Animation::CreateFromProperties(KCPropertyMap(), nullptr), nullptr);
}

// Update 1 starts; each later update steps one frame; the last frame stays
// on screen when the animation stops.
INSTANTIATE_TEST_SUITE_P(Flags, AnimationBot,
                         ::testing::Values(AnimationCase{true, 0, {0, 1, 2, 3}},
                                           AnimationCase{true, 0.5f, {0, 0, 1, 2, 3}}));

// The constructor accepts null, unlike the creator, which returns no bot in that case. Such a bot
// just goes on answering 0.
TEST_F(Bots, AnAnimationBotWithoutAnAnimationNeverFinishes) {
    KCBot_Animation bot(nullptr, 0.0f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Update(&bot), 0);
}

// Update 1 starts and the next has u = 0, so the list begins with two zeros. The swing is sampled
// where its sine is 0, at u = 0.75 and u = 1, which gives 1 both times; pi is not exact, hence the
// tolerance. The update that answers "done" is not recorded, which leaves six values.
TEST_F(Bots, BlobGrowsThenSwingsAroundTheEndScale) {
    KCBot_Blob bot(1.0f, 0.5f, &transform, 2.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    Hook(&bot);
    std::vector<float> scales;
    int answer = 0;
    while ((answer = Update(&bot)) == 0 && scales.size() < 10) scales.push_back(transform.scale.x);
    // start; grow 0, 0.5, 1 (u * frequency); swing 1 + 0.5 sin(2 pi 2 u): u 0.75, 1
    const std::vector<float> expected = {0, 0, 0.5f, 1, 1, 1};
    ASSERT_EQ(scales.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(scales[i], expected[i], 1e-5f) << i;
    EXPECT_EQ(answer, MSG_RESULT_DONE);
    EXPECT_EQ(callbacks, 1);

    // Looping: past the duration the pulse starts over instead of ending.
    KCBot_Blob looping(0.25f, 0.5f, &transform, 1.0f, 0.0f, 0.5f, 1.0f, 0.0f);
    // The pulse lasts a single frame: update 1 starts it, 2 is at its beginning, 3 at its end, and
    // 4 passes the duration and goes back to the begin scale of 0.5.
    looping.loop = true;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Update(&looping), 0);
    EXPECT_EQ(transform.scale.x, 0.5f);  // update 4 started over
    EXPECT_FALSE(looping.grown);
    looping.Message(MSG_FINISH, 0, 0, 0, nullptr);  // ignored while looping
    EXPECT_EQ(Update(&looping), 0);
}

// The values are given as strings, so this also covers their conversion to numbers and to vectors
// of three.
TEST_F(Bots, CreatorsReadTheirKeysAndSkipAMissingWidget) {
    KCPropertyMap props;
    props.SetString("delay", "0.5");
    props.SetString("time", "2");
    props.SetString("delay_step", "0.25");
    props.SetString("position_begin", "1 2 3");
    props.SetString("position_end", "4 5 6");
    Widget widget;
    std::unique_ptr<KCBot_Move> move(KCBot_Move::CreateFromProperties(props, &widget));
    EXPECT_EQ((std::tuple{move->delay, move->time, move->begin.y, move->end.z, move->transform}),
              (std::tuple{0.5f, 2.0f, 2.0f, 6.0f, widget.transform}));
    std::unique_ptr<KCBot_MoveLoop> loop(KCBot_MoveLoop::CreateFromProperties(props, &widget));
    EXPECT_EQ((std::tuple{loop->stepDelay, loop->begin.x, loop->end.x}), (std::tuple{0.25f, 1.0f, 4.0f}));
    std::unique_ptr<KCBot_GuiShow> show(KCBot_GuiShow::CreateFromProperties(props, &widget));
    std::unique_ptr<KCBot_GuiHide> hide(KCBot_GuiHide::CreateFromProperties(props, &widget));
    EXPECT_EQ((std::tuple{show->time, show->delay, hide->time, hide->object}),
              (std::tuple{2.0f, 0.5f, 2.0f, static_cast<KC_GUI_OBJECT*>(&widget)}));

    KCPropertyMap empty;  // missing keys: no time, no delay, positions where the widget is
    // Set afresh because the move bots above work on this same transform, and building a move puts
    // it at its own begin point.
    widget.transform->position = {9, 9, 0};
    std::unique_ptr<KCBot_Move> still(KCBot_Move::CreateFromProperties(empty, &widget));
    EXPECT_EQ((std::tuple{still->time, still->begin.x, still->end.x}), (std::tuple{0.0f, 9.0f, 9.0f}));

    // Without a widget there is nothing to act on, and the creators return null instead of a bot
    // that would do nothing; callers have to expect that.
    EXPECT_EQ(KCBot_Move::CreateFromProperties(props, nullptr), nullptr);
    EXPECT_EQ(KCBot_MoveLoop::CreateFromProperties(props, nullptr), nullptr);
    EXPECT_EQ(KCBot_GuiShow::CreateFromProperties(props, nullptr), nullptr);
    EXPECT_EQ(KCBot_GuiHide::CreateFromProperties(props, nullptr), nullptr);
}

// ---- effects ---------------------------------------------------------------------------

struct Effect {
    // A minimal effect: UpdateEffects needs an Update that answers true when the effect is over.
    // Its destructor logs too, so the moment of deletion shows.
    Effect(std::string n, std::vector<std::string>& l, bool f) : name(std::move(n)), log(l), finishes(f) {}
    ~Effect() { log.push_back("~" + name); }
    bool Update() {
        log.push_back(name);
        return finishes;
    }
    std::string name;
    std::vector<std::string>& log;
    bool finishes;
};

// Here a finished effect is deleted at once, "~a" directly after "a", and not after the walk as in
// KCBotList. The next one moves into its place, so the index must not advance, or "b" and "d"
// would miss their update.
TEST(Effects, AFinishedEffectIsDeletedAndTheOneInItsPlaceStillUpdated) {
    std::vector<std::string> log;
    std::vector<Effect*> effects = {new Effect("a", log, true), new Effect("b", log, false),
                                    new Effect("c", log, true), new Effect("d", log, false)};
    UpdateEffects(effects);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "~a", "b", "c", "~c", "d"}));
    ASSERT_EQ(effects.size(), 2u);
    // Deletes the effects that are left and also empties the vector, so no dangling pointers stay
    // behind.
    DeleteEffects(effects);
    EXPECT_TRUE(effects.empty());
    EXPECT_EQ(log.back(), "~d");
}

// ---- re-entrancy through real bots' callbacks -----------------------------------------

// A sleep bot "S" whose callback runs a script on the list it lives in, after
// bots "A" (before it) and "B" (after it). Nothing is used after being freed
// (AddressSanitizer) and the list is consistent afterwards.
struct ReentryCase {
    const char* name;
    // Runs inside S's callback and so in the middle of the list's Tick; `a` is the bot before S
    // and `b` the one after it.
    std::function<void(KCBotList&, KC_BASE* a, KC_BASE* b)> script;
    std::vector<std::string> left;
};

void PrintTo(const ReentryCase& c, std::ostream* os) { *os << c.name; }

class CallbackReentry : public Bots, public ::testing::WithParamInterface<ReentryCase> {};

// Adapts a std::function to the plain callback signature. Only its address is passed on, so the
// function object has to live until the bot has called back.
int RunScript(void* self) {
    auto* t = static_cast<std::function<void()>*>(self);
    (*t)();
    return 0;
}

TEST_P(CallbackReentry, ACallbackChangingItsOwnListIsSafe) {
    const ReentryCase& c = GetParam();
    // A and B sleep for 10 s and cannot run out within two updates, so if one is missing at the
    // end, the script took it out.
    KC_BASE* a = Add(new KC_BOT_SLEEP(10, nullptr));
    a->name = "A";
    std::function<void()> script;
    KS_CALLBACK r;
    r.user = &script;
    r.fn = &RunScript;
    auto* s = Add(new KC_BOT_SLEEP(0, &r));
    s->name = "S";
    KC_BASE* b = Add(new KC_BOT_SLEEP(10, nullptr));
    b->name = "B";
    // Filled in only now because it needs `b`. The record holds the address of `script`, so S sees
    // this value when it fires.
    script = [&] { c.script(list, a, b); };
    list.Tick();
    // The second Tick walks the list as the script left it and would run into any entry that
    // points to a freed bot.
    list.Tick();
    std::vector<std::string> names;
    for (KC_BASE* o : list.objects) names.push_back(o->name);
    EXPECT_EQ(names, c.left);
}

// S is in none of the expected lists, since it finishes in the first Tick whatever the script
// does. In the last case the inner Tick must not fire S's callback again, or it would call itself
// without end.
INSTANTIATE_TEST_SUITE_P(
    Cases, CallbackReentry,
    ::testing::Values(ReentryCase{"ClearsItsList", [](KCBotList& l, KC_BASE*, KC_BASE*) { l.Clear(); }, {}},
                      ReentryCase{"ClearsAndReopens",
                                  [](KCBotList& l, KC_BASE*, KC_BASE*) {
                                      // S is among the cleared bots while its own callback is
                                      // still running, so it can be freed only after the walk.
                                      l.Clear();
                                      auto* again = new KC_BOT_SLEEP(10, nullptr);
                                      again->name = "again";
                                      l.objects.push_back(again);
                                  },
                                  {"again"}},
                      ReentryCase{"RemovesAndDeletesTheNext",
                                  [](KCBotList& l, KC_BASE*, KC_BASE* b) {
                                      // B is freed at once, before the walk gets to it, so the
                                      // walk must not hold on to a pointer to the next bot.
                                      l.Remove(b);
                                      delete b;
                                  },
                                  {"A"}},
                      ReentryCase{"RemovesAndDeletesTheFirst",
                                  [](KCBotList& l, KC_BASE* a, KC_BASE*) {
                                      // A lies in front of S, so its removal shifts the bots
                                      // behind it; B must be neither skipped nor lost.
                                      l.Remove(a);
                                      delete a;
                                  },
                                  {"B"}},
                      ReentryCase{"WalksItsListAgain", [](KCBotList& l, KC_BASE*, KC_BASE*) { l.Tick(); }, {"A", "B"}}),
    [](const auto& p) { return std::string(p.param.name); });

// A composite bot whose completion clears the list that holds it.
TEST_F(Bots, CompositeCompletionThatClearsItsParentList) {
    // The completion is called from inside the bot's own update, so the bot still has to exist
    // when the script returns.
    std::function<void()> script = [&] { list.Clear(); };
    auto* bot = Add(new KCBot_Tick(0.25f, 0.0f));
    bot->completionUser = &script;
    bot->completionFn = &RunScript;
    // This bot would sleep far beyond the three Ticks, so the list can be empty only if the
    // completion really cleared it.
    Add(new KC_BOT_SLEEP(10, nullptr));
    for (int i = 0; i < 3; ++i) list.Tick();
    EXPECT_TRUE(list.objects.empty());
}

}  // namespace
