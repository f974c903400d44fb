// Key states, typed characters, mouse buttons, focus and close through the
// message pump on the headless window.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KelEngine.h"
#include "engine/platform/KCInputState.h"
#include "engine/platform/KCSystemWindow.h"
#include "engine/platform/headless/KCHeadlessWindow.h"
#include "tests/support/InputRecorder.h"

namespace {

using Strings = std::vector<std::string>;

// Tests push events on the backend, which wait there until Step pumps them. The pump then updates
// input and the recorder notes each callback. Take hands over the notes made since the last Take,
// so an expected list covers only the newest steps.
class InputPump : public ::testing::Test {
protected:
    void SetUp() override {
        window.Create("");
        KEL::g_SystemWindow = &window;
        backend = KEL::KCHeadlessWindow::Current();
        // A fatal failure in SetUp keeps the test body from running, so no test dereferences a
        // null backend.
        ASSERT_NE(backend, nullptr);
    }
    // The global points at a member of the fixture, so it is cleared before that member is
    // destroyed.
    void TearDown() override { KEL::g_SystemWindow = nullptr; }

    // One update step as the run loop makes it: ageing, then the pump.
    void Step() {
        // Ageing must come first. A press pumped in this step then still reads 1 afterwards and a
        // release still reads 255; the other way round, the release would already have aged to 0
        // before a test could look.
        input.AgeKeys();
        KEL::PumpMessages();
    }

    KELTest::InputRecorder recorder;
    KCInputState input;
    KCSystemWindow window;
    KEL::KCHeadlessWindow* backend = nullptr;
};

TEST_F(InputPump, PressAndReleaseWithinOneStepIsSeenReleased) {
    backend->PushKeyDown('A');
    backend->PushKeyUp('A');
    Step();
    EXPECT_EQ(recorder.Take(), (Strings{"down 65", "up 65"}));
    // The recorder took this value during the press callback, so it is 1 although the release has
    // since overwritten the slot with 255.
    EXPECT_EQ(recorder.stateAtPress.back(), 1);
    EXPECT_EQ(input.keys['A'], 255);  // what the next step's update sees
    EXPECT_EQ(input.lastKey, 'A');
    Step();
    EXPECT_EQ(input.keys['A'], 0);
    EXPECT_EQ(input.lastKey, 0);
}

TEST_F(InputPump, ReleasedAndPressedAgainWithinOneStepIsPressed) {
    backend->PushButton(1, true);
    backend->PushButton(1, false);
    backend->PushButton(1, true);
    Step();
    // The second press finds the slot at 255 from the release and has to restart it at 1 rather
    // than count on.
    EXPECT_EQ(input.keys[1], 1);  // held, not up
    Step();
    EXPECT_EQ(input.keys[1], 2);
}

TEST_F(InputPump, HeldKeyCountsStepsAndWrapsFrom125To2) {
    backend->PushKeyDown(' ');
    Step();
    ASSERT_EQ(input.keys[' '], 1);
    int expected = 1;
    for (int step = 1; step <= 200; ++step) {
        Step();
        expected = expected == 125 ? 2 : expected + 1;
        ASSERT_EQ(input.keys[' '], expected) << "step " << step;
    }
    // Step 124 reaches 125, step 125 goes back to 2, and step 200 ends at 77, which is 2 + 199 %
    // 124. The wrap skips 1, so a long hold never looks like a new press.
    EXPECT_EQ(expected, 2 + (200 - 1) % 124);
}

TEST_F(InputPump, RepeatedPressWhileHeld) {
    struct Case {
        int before;
        int after;
    };
    // A repeat counts on, except that 121..127 wrap to 2.
    const Case cases[] = {{0, 1}, {1, 2}, {2, 3}, {120, 121}, {121, 2}, {125, 2}, {127, 2}, {128, 129}};
    for (const Case& c : cases) {
        input.keys['Q'] = static_cast<std::uint8_t>(c.before);
        // Called directly, without Step, so that no ageing changes the planted value first. The
        // limit is lower than the one for ageing: a repeat at 121 already gives 2, while ageing
        // counts on to 125.
        input.OnKeyDown('Q');
        EXPECT_EQ(input.keys['Q'], c.after) << c.before;
    }
}

TEST_F(InputPump, CapsLockSlotIsTheCaseFlagNotAKeyState) {
    struct Case {
        bool shift, caps;
        int flag;
        std::wstring typed;
    };
    // The flag is shift xor caps: either one alone gives a capital, both together give the small
    // letter again.
    const Case cases[] = {
        {false, false, 0, L"g"}, {true, false, 1, L"G"}, {false, true, 1, L"G"}, {true, true, 0, L"g"}};
    for (const Case& c : cases) {
        backend->SetModifiers(c.shift, c.caps);
        backend->PushKeyDown('G');
        Step();
        EXPECT_EQ(input.keys[KCInputState::kCapsLock], c.flag) << c.shift << c.caps;
        EXPECT_EQ(input.typed, c.typed) << c.shift << c.caps;
        backend->PushKeyUp('G');
        Step();
    }
    // Pressing and releasing caps lock itself, and ageing, leave the flag alone.
    backend->SetModifiers(true, false);
    backend->PushKeyDown(KCInputState::kCapsLock);
    Step();
    EXPECT_EQ(input.keys[KCInputState::kCapsLock], 1);
    EXPECT_EQ(input.lastKey, 20);
    backend->PushKeyUp(KCInputState::kCapsLock);
    // A fresh press would also have read 1 above, so these steps tell the two apart: a key state
    // would go to 255 and then 0, the flag stays 1.
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(input.keys[KCInputState::kCapsLock], 1);
}

TEST_F(InputPump, TypedTextArrivesWithItsPress) {
    struct Case {
        unsigned key;
        std::u32string text;  // what the platform says the press typed
        std::wstring typed;
    };
    // Text from the platform is used first, cut to six characters. When it is empty the character
    // comes from the key code where there is one, as for 7 and space.
    const Case cases[] = {
        {'1', U"!", L"!"},                 // the layout's character wins
        {222, U"\u00e9", L"\u00e9"},        // a key with no letter code
        {'A', U"abcdefgh", L"abcdef"},      // six characters at most
        {'7', U"", L"7"},
        {' ', U"", L" "},
        {187, U"", L""},                    // nothing said, nothing derived
        {'K', U"\U0001F600", L"\U0001F600"},
    };
    for (const Case& c : cases) {
        backend->PushKeyDown(c.key, c.text);
        Step();
        ASSERT_FALSE(recorder.typedAtPress.empty());
        EXPECT_EQ(recorder.typedAtPress.back(), c.typed) << c.key;
        backend->PushKeyUp(c.key);
        Step();
        EXPECT_EQ(input.typed, L"") << "cleared by the next step";
    }
}

TEST_F(InputPump, ControlKeysKeepTheTextOfTheStep) {
    backend->PushKeyDown('B', U"b");
    backend->PushKeyDown(8);   // backspace
    backend->PushKeyDown(37);  // left arrow
    Step();
    // Backspace and the arrow bring no text and leave the earlier "b" in place, while lastKey
    // still moves on to the latest press.
    EXPECT_EQ(recorder.typedAtPress, (std::vector<std::wstring>{L"b", L"b", L"b"}));
    EXPECT_EQ(input.lastKey, 37);
    for (unsigned key : {8u, 13u, 16u, 17u, 20u, 27u, 35u, 36u, 37u, 38u, 39u, 40u, 45u, 46u}) {
        EXPECT_TRUE(KEL::IsControlKey(key)) << key;
    }
    // 41 and 44 are the edges of the gap between the two runs of control codes, and 47 lies just
    // past the last one. Tab (9) and space (32) count as ordinary keys.
    for (unsigned key : {9u, 32u, 41u, 44u, 47u, 48u, 65u}) EXPECT_FALSE(KEL::IsControlKey(key)) << key;
}

TEST_F(InputPump, MouseButtonsAreKeys124) {
    for (unsigned button : {1u, 2u, 4u}) {
        backend->PushButton(button, true);
        Step();
        EXPECT_EQ(recorder.Take(), (Strings{"down " + std::to_string(button)}));
        EXPECT_EQ(input.keys[button], 1);
        EXPECT_EQ(input.lastKey, static_cast<int>(button));
        Step();
        EXPECT_EQ(input.keys[button], 2);
        backend->PushButton(button, false);
        Step();
        EXPECT_EQ(recorder.Take(), (Strings{"up " + std::to_string(button)}));
        EXPECT_EQ(input.keys[button], 255);
        Step();
        EXPECT_EQ(input.keys[button], 0);
    }
}

TEST_F(InputPump, FocusAndCloseReachOnlyTheirCallbacks) {
    KEL::KS_PLATFORM_EVENT e;
    for (auto kind : {KEL::KS_PLATFORM_EVENT::FOCUS_LOST, KEL::KS_PLATFORM_EVENT::FOCUS_GAINED}) {
        e.kind = kind;
        backend->Push(e);
    }
    backend->PushClose();
    Step();
    EXPECT_EQ(recorder.Take(), (Strings{"focus lost", "focus gained", "close"}));
    // A close request is only reported; the window still exists after the pump.
    EXPECT_TRUE(window.HasWindow());
    for (int k = 0; k < 256; ++k) ASSERT_EQ(input.keys[k], 0) << k;
}

// The button goes up over the window that took the focus: the game never
// hears of it, so the focus loss itself lets go of what is held, and the
// next press is a fresh press.
TEST_F(InputPump, AFocusLossLetsGoOfHeldButtonsAndKeysSoTheNextPressIsFresh) {
    backend->PushButton(1, true);
    backend->PushKeyDown('A');
    Step();
    // The second step brings both slots to 2, so the 1 at the end can only come from a fresh
    // press.
    Step();
    ASSERT_EQ(input.keys[1], 2);
    ASSERT_EQ(input.keys['A'], 2);
    recorder.Take();
    KEL::KS_PLATFORM_EVENT lost;
    lost.kind = KEL::KS_PLATFORM_EVENT::FOCUS_LOST;
    backend->Push(lost);
    Step();
    // The loss makes no "up" callbacks, and the slots go straight to 0 without passing through
    // 255.
    EXPECT_EQ(recorder.Take(), (Strings{"focus lost"}));
    EXPECT_EQ(input.keys[1], 0);
    EXPECT_EQ(input.keys['A'], 0);
    backend->PushButton(1, true);
    Step();
    EXPECT_EQ(input.keys[1], 1);
}

TEST_F(InputPump, MouseMovesKeepThePreviousPosition) {
    backend->PushMouseMove(10, 20);
    backend->PushMouseMove(30, 40);
    Step();
    EXPECT_EQ(recorder.Take(), (Strings{"move 10 20", "move 30 40"}));
    // The previous position is kept per move, not per step: both moves arrive in one pump, and the
    // first one is what remains here.
    EXPECT_EQ(input.prevMouseX, 10);
    EXPECT_EQ(input.prevMouseY, 20);
    EXPECT_EQ(KEL::g_MousePosition[0], 30);
    EXPECT_EQ(KEL::g_MousePosition[1], 40);
}

}  // namespace
