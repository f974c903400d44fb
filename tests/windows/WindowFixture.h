#pragma once
// Windows on the headless layer: a fake clock driving the frame timer, the
// input state scripted as the real pump does it (a move before each press),
// the recording renderer, and a window class that logs every hook.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/KCFrameTimer.h"
#include "engine/platform/KCInputState.h"
#include "engine/platform/headless/KCFakeClock.h"
#include "engine/windows/KCWindow.h"
#include "engine/windows/KCWindowManager.h"
#include "tests/gui/ProbeWidget.h"
#include "tests/media/MediaRenderer.h"

namespace KELTest {

// Logs "<name>:<hook>" for every hook; OnControl runs an optional action.
class LogWindow : public KCWindow {
public:
    explicit LogWindow(std::vector<std::string>* log_ = nullptr) : log(log_) {}
    std::vector<std::string>* log;
    std::function<void(int)> control;
    int updateAnswer = -1;  // -1: the base answer

    void OnLoad(const pugi::xml_node&) override { Log("load"); }
    void OnLoadGui(const pugi::xml_node&) override { Log("loadgui"); }
    void OnLoadSettings(const pugi::xml_node& s) override { Log(std::string("settings ") + s.name()); }
    void OnShowBegin() override { Log("showbegin"); }
    void OnShowStarted() override { Log("showstarted"); }
    void OnShown() override { Log("shown"); }
    void OnHideBegin() override { Log("hidebegin"); }
    void OnHideStarted() override { Log("hidestarted"); }
    void OnHidden() override { Log("hidden"); }
    void OnDeactivate() override { Log("deactivate"); }
    void OnActivate() override { Log("activate"); }
    void OnResourcesLoaded() override { Log("resources"); }
    void OnResourcesReleased() override { Log("released"); }
    void OnUpdate() override { Log("update"); }
    void OnDrawOver() override { Log("draw"); }
    void OnSecond() override { Log("second"); }
    void OnControl(int id) override {
        Log("control " + std::to_string(id));
        if (control) control(id);
    }
    int Update() override {
        const int base = KCWindow::Update();
        return updateAnswer >= 0 && base != WINDOW_UPDATE_CLOSED ? updateAnswer : base;
    }
    void Log(const std::string& what) {
        if (log != nullptr) log->push_back(name + ":" + what);
    }
};

// Parses a description (root element) into a new LogWindow, placed; "PROBE"
// elements are test widgets.
inline std::unique_ptr<LogWindow> Describe(const std::string& xml, std::vector<std::string>* log = nullptr) {
    KEL::RegisterGuiLoader("PROBE", &LoadProbe);
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
    auto window = std::make_unique<LogWindow>(log);
    window->LoadDescription(doc.document_element());
    window->InitTransforms();
    return window;
}

class WindowFixture : public MediaRenderer {
protected:
    void SetUp() override {
        MediaRenderer::SetUp();
        clock.Install();
        timer.Start();
    }
    void TearDown() override {
        KEL::SetClock(nullptr);
        KEL::g_FrameDelta = 0.0f;
        MediaRenderer::TearDown();
    }
    // One frame of `ms` on the fake clock: the timer writes the frame delta.
    void Tick(std::uint32_t ms = 20) {
        clock.Advance(ms);
        timer.Tick();
    }
    // A frame, then the manager's update walk.
    void Frame(KCWindowManager& manager, std::uint32_t ms = 20) {
        Tick(ms);
        manager.Update();
    }
    void Frames(KCWindowManager& manager, int count, std::uint32_t ms = 20) {
        for (int i = 0; i < count; ++i) Frame(manager, ms);
    }
    // The pump's order: the pointer moves there (and rests for some frames,
    // as a player's hand does), then the button goes down and comes up; each
    // step is handed to the manager. Answers of press and release.
    std::pair<bool, bool> Click(KCWindowManager& manager, int x, int y, int button = 1, int restFrames = 0) {
        input.OnMouseMove(x, y);
        manager.OnMouseMove();
        Frames(manager, restFrames);
        input.OnKeyDown(static_cast<unsigned>(button));
        const bool down = manager.OnMouseDown(button);
        input.AgeKeys();
        input.OnKeyUp(static_cast<unsigned>(button));
        const bool up = manager.OnMouseUp(button);
        input.AgeKeys();
        return {down, up};
    }
    // A window of the LogWindow class made from a description and handed to
    // the manager as if loaded (manager pointer, play-sound closure).
    LogWindow* Add(KCWindowManager& manager, const std::string& xml) {
        LogWindow* window = Describe(xml, &log).release();
        window->manager = &manager;
        window->playSound = manager.playSound;
        manager.loaded.push_back(window);
        return window;
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    KEL::KCFakeClock clock{1000};
    KCFrameTimer timer{&KEL::g_FrameDelta};
    KCInputState input;  // installs itself as the engine's input state
    std::vector<std::string> log;
};

// Records the manager's event texts.
struct EventLog {
    std::vector<std::string> texts;
    static void Record(void* self, std::string text) { static_cast<EventLog*>(self)->texts.push_back(text); }
    ::Closure<void(std::string)> Listener() { return {this, &EventLog::Record}; }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(texts);
        return out;
    }
};

}  // namespace KELTest
