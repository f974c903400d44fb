/*
 * Turns the engine's input callbacks into text lines on the one recorder that g_Recorder points
 * at. The callbacks are plain functions with no object of their own, so they reach it through that
 * pointer, which is set before the slots are filled and cleared after they are emptied. One
 * recorder can be in use at a time.
 */
#include "tests/support/InputRecorder.h"

#include <cstdint>

#include "engine/core/KS_CALLBACK.h"
#include "engine/platform/KCInputState.h"
#include "tests/support/EngineFixture.h"

namespace KELTest {
namespace {

InputRecorder* g_Recorder = nullptr;

// The key code is the pointer's value itself, never an address to read: 65 comes back as 65.
unsigned KeyOf(void* arg) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(arg)); }

int OnDown(void* arg) {
    unsigned key = KeyOf(arg);
    g_Recorder->calls.push_back("down " + std::to_string(key));
    KCInputState* input = KEL::g_InputInstance;
    g_Recorder->typedAtPress.push_back(input != nullptr ? input->typed : L"");
    // Both vectors grow on every press, with L"" and -1 when no input state exists, so their
    // indexes stay in step. Only the code's low byte picks the entry.
    g_Recorder->stateAtPress.push_back(input != nullptr ? input->keys[key & 0xFF] : -1);
    return 0;
}
int OnUp(void* arg) {
    g_Recorder->calls.push_back("up " + std::to_string(KeyOf(arg)));
    return 0;
}
int OnMove(void*) {
    const int* pos = KEL::g_MousePosition;
    g_Recorder->calls.push_back("move " + std::to_string(pos[0]) + " " + std::to_string(pos[1]));
    return 0;
}
int OnLost(void*) {
    g_Recorder->calls.push_back("focus lost");
    return 0;
}
int OnGained(void*) {
    g_Recorder->calls.push_back("focus gained");
    return 0;
}
int OnClose(void*) {
    g_Recorder->calls.push_back("close");
    return 0;
}

}  // namespace

InputRecorder::InputRecorder() {
    ClearCallbackSlots();
    g_Recorder = this;
    KEL::g_OnKeyDown = KS_CALLBACK::Create(&OnDown);
    KEL::g_OnKeyUp = KS_CALLBACK::Create(&OnUp);
    KEL::g_OnMouseMove = KS_CALLBACK::Create(&OnMove);
    KEL::g_OnFocusLost = KS_CALLBACK::Create(&OnLost);
    KEL::g_OnFocusGained = KS_CALLBACK::Create(&OnGained);
    KEL::g_OnClose = KS_CALLBACK::Create(&OnClose);
}

InputRecorder::~InputRecorder() {
    ClearCallbackSlots();
    g_Recorder = nullptr;
}

std::vector<std::string> InputRecorder::Take() {
    std::vector<std::string> out;
    // The typed texts and key states stay, so their indexes still count from construction.
    out.swap(calls);
    return out;
}

}  // namespace KELTest
