#pragma once
// Drives swipe paging and grids as the engine would: a fake clock, an input
// state whose buttons go through pressed, held and released, frames of a
// fixed length, and a delegate that records what it is told.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/bots/KC_BASE.h"
#include "engine/gui/KC_GUI_OBJECT.h"
#include "engine/pages/KCPages.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/platform/KCInputState.h"
#include "engine/platform/headless/KCFakeClock.h"

namespace KELTest {

// A left click at (x, y) on a widget tree, as a window's walks run it: the
// move, the press and the release.
inline void ClickWidgets(KEL::KC_GUI_OBJECT* root, KCInputState& input, int x, int y) {
    input.mouseX = x;
    input.mouseY = y;
    root->DispatchMove();
    input.keys[1] = 1;
    root->DispatchPress();
    input.keys[1] = 255;
    root->DispatchRelease();
    input.keys[1] = 0;
}

// Something that takes the mouse messages: a slide effect or a grid.
class PagesDriver {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit PagesDriver(std::uint32_t clockStart = 100000) : clock(clockStart) {
        clock.Install();
        KEL::g_FrameDelta = 0.0f;
    }
    ~PagesDriver() { KEL::g_FrameDelta = 0.0f; }

    // The receiver of the messages.
    void Target(KC_BASE* target) { receiver = target; }

    void MoveTo(int x, int y) {
        input.mouseX = x;
        input.mouseY = y;
        receiver->Message(MSG_MOUSE_MOVE, 0.0f, 0.0f, 0.0f, nullptr);
    }
    int Press(int x, int y, int button = 1) {
        input.mouseX = x;
        input.mouseY = y;
        input.keys[button] = 1;
        const int answer = receiver->Message(MSG_MOUSE_DOWN, 0.0f, 0.0f, 0.0f, KEL::MouseButtonParam(button));
        input.keys[button] = 2;
        return answer;
    }
    int Release(int button = 1) {
        input.keys[button] = 255;
        const int answer = receiver->Message(MSG_MOUSE_UP, 0.0f, 0.0f, 0.0f, KEL::MouseButtonParam(button));
        input.keys[button] = 0;
        return answer;
    }
    // Press at (x0, y), move to x1 in ten steps over `ms` milliseconds of
    // the clock, release; the release's answer.
    int Swipe(int x0, int x1, int y, std::uint32_t ms, int button = 1) {
        Press(x0, y, button);
        for (int i = 1; i <= 10; ++i) {
            clock.Advance(ms / 10);
            MoveTo(x0 + (x1 - x0) * i / 10, y);
        }
        clock.Advance(ms % 10);
        return Release(button);
    }
    // The same along y.
    int SwipeY(int x, int y0, int y1, std::uint32_t ms) {
        Press(x, y0);
        for (int i = 1; i <= 10; ++i) {
            clock.Advance(ms / 10);
            MoveTo(x, y0 + (y1 - y0) * i / 10);
        }
        return Release();
    }
    // Frames of 1/60 s for that long: MSG_UPDATE to the receiver, the clock
    // moved along.
    void Run(float seconds) {
        KEL::g_FrameDelta = kFrame;
        for (float t = 0.0f; t < seconds - 1e-6f; t += kFrame) {
            receiver->Message(MSG_UPDATE, 0.0f, 0.0f, 0.0f, nullptr);
            clock.Advance(17);
        }
        KEL::g_FrameDelta = 0.0f;
    }

    KEL::KCFakeClock clock;
    KCInputState input;
    KC_BASE* receiver = nullptr;
};

// Records what a grid or a slide effect tells its delegate.
class RecordingDelegate : public KIPagesDelegate, public KCSlideEffectDelegate {
public:
    std::vector<std::string> log;
    std::vector<int> clicked;  // the ids (indices) of the clicked cells
    std::vector<int> pages;
    int drags = 0;
    // Elements with this name are refused (null).
    std::string refuse = "skip";

    KEL::KCPagesItem* CreateItem(const pugi::xml_node& element, int index) override {
        if (refuse == element.name()) return nullptr;
        return new KEL::KCPagesItem(element, index, nullptr);
    }
    void OnItemClick(KEL::KCPagesItem* item) override { clicked.push_back(static_cast<int>(item->id)); }
    void OnDragStart() override { ++drags; }
    void OnPageChanged(int page) override { pages.push_back(page); }
};

}  // namespace KELTest
