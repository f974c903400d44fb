#pragma once
// The headless window backend: a settable desktop, scripted events, and
// message boxes that are only printed and remembered.
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/KIWindowBackend.h"

namespace KEL {

class KCHeadlessWindow final : public KIWindowBackend {
public:
    KCHeadlessWindow();
    ~KCHeadlessWindow() override;

    void GetDesktopSize(int* width, int* height) override;
    bool Create(const std::string& utf8Title, int width, int height, bool fullscreen, bool shown) override;
    bool HasWindow() const override { return created_; }
    void Show() override { shown_ = created_; }
    void SetMode(int width, int height, bool fullscreen) override;
    void GetDrawableSize(int* width, int* height) override;
    void SetTitle(const std::string& utf8Title) override { title_ = utf8Title; }
    void SetIcons(const std::vector<KS_WINDOW_ICON>& icons) override { icons_ = icons; }
    bool PollEvent(KS_PLATFORM_EVENT* event) override;
    // Sleeps on the engine's clock (KEL::Sleep) until a queued or scripted
    // event is there, or for `ms`.
    bool WaitEvent(std::uint32_t ms) override;
    bool IsShiftHeld() override { return shift_; }
    bool IsCapsLockOn() override { return capsLock_; }
    void ShowMessageBox(const std::string& caption, const std::string& text) override;
    void SetCursorVisible(bool visible) override { cursorVisible_ = visible; }
    void SetCursorClip(bool clip) override { cursorClipped_ = clip; }
    void* NativeHandle() override { return nullptr; }

    // The backend of the most recently created headless window (tests script it).
    static KCHeadlessWindow* Current();

    // Settings that apply to every headless window created afterwards.
    static void SetDefaultDesktopSize(int width, int height);

    void Push(const KS_PLATFORM_EVENT& event) { events_.push_back(event); }
    // The event arrives once the engine's clock reads `atMs` (as if the user
    // acted then, also in the middle of a wait).
    void PushAt(std::uint32_t atMs, const KS_PLATFORM_EVENT& event);
    void PushKeyDown(unsigned key, std::u32string text = {});
    void PushKeyUp(unsigned key);
    void PushMouseMove(int x, int y);
    void PushButton(unsigned button, bool down);
    void PushClose();
    // A window manager's resize: the window becomes width x height and the
    // RESIZED event is queued.
    void PushResize(int width, int height);
    // A window manager's own full-screen switch: the window covers the
    // desktop (or is width x height again) and MODE_SWITCHED is queued.
    void PushModeSwitch(bool fullscreen, int width, int height);
    // While set, full-screen requests are not granted: the window keeps its
    // size and MODE_REFUSED is queued.
    void SetRefuseFullscreen(bool refuse) { refuseFullscreen_ = refuse; }
    void SetModifiers(bool shift, bool capsLock) { shift_ = shift; capsLock_ = capsLock; }

    const std::string& Title() const { return title_; }
    // Whether the window is on the (imagined) desktop.
    bool Shown() const { return shown_; }
    const std::vector<KS_WINDOW_ICON>& Icons() const { return icons_; }
    bool Fullscreen() const { return fullscreen_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool CursorVisible() const { return cursorVisible_; }
    bool CursorClipped() const { return cursorClipped_; }
    struct Box { std::string caption, text; };
    const std::vector<Box>& MessageBoxes() const { return boxes_; }

private:
    // Moves the scripted events whose time has come to the queue.
    void QueueArrived();

    std::deque<KS_PLATFORM_EVENT> events_;
    std::deque<std::pair<std::uint32_t, KS_PLATFORM_EVENT>> later_;  // by arrival time
    std::vector<Box> boxes_;
    std::string title_;
    bool shown_ = false;
    std::vector<KS_WINDOW_ICON> icons_;
    int desktopWidth_;
    int desktopHeight_;
    int width_ = 0;
    int height_ = 0;
    bool created_ = false;
    bool fullscreen_ = false;
    bool shift_ = false;
    bool capsLock_ = false;
    bool cursorVisible_ = true;
    bool cursorClipped_ = false;
    bool refuseFullscreen_ = false;
};

}  // namespace KEL
