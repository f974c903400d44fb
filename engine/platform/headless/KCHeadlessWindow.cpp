/*
 * Stands in for a real window by keeping its state in plain members and its input in two queues.
 * Events pushed directly go to the ready queue, while those given a time wait in a second queue
 * sorted by arrival. Polling and waiting both first move what is due on the engine's clock from
 * the second queue to the first, so scripted input arrives only as that clock advances. The newest
 * window registers itself in a global pointer, through which other code can reach it.
 */
#include "engine/platform/headless/KCHeadlessWindow.h"

#include <atomic>

#include "engine/platform/KIClock.h"

namespace KEL {
namespace {
std::atomic<KCHeadlessWindow*> g_CurrentHeadless{nullptr};
int g_DefaultDesktopWidth = 1920;
int g_DefaultDesktopHeight = 1080;
}  // namespace

KCHeadlessWindow::KCHeadlessWindow()
    : desktopWidth_(g_DefaultDesktopWidth), desktopHeight_(g_DefaultDesktopHeight) {
    g_CurrentHeadless.store(this);
}

KCHeadlessWindow::~KCHeadlessWindow() {
    KCHeadlessWindow* self = this;
    // Clears the pointer only if it still names this window, so destroying an older window leaves
    // a newer one registered.
    g_CurrentHeadless.compare_exchange_strong(self, nullptr);
}

KCHeadlessWindow* KCHeadlessWindow::Current() { return g_CurrentHeadless.load(); }

void KCHeadlessWindow::SetDefaultDesktopSize(int width, int height) {
    g_DefaultDesktopWidth = width;
    g_DefaultDesktopHeight = height;
}

void KCHeadlessWindow::GetDesktopSize(int* width, int* height) {
    *width = desktopWidth_;
    *height = desktopHeight_;
}

bool KCHeadlessWindow::Create(const std::string& utf8Title, int width, int height, bool fullscreen, bool shown) {
    title_ = utf8Title;
    created_ = true;
    // A second call with shown false does not hide a window that is already shown.
    shown_ = shown_ || shown;
    SetMode(width, height, fullscreen);
    return true;
}

void KCHeadlessWindow::SetMode(int width, int height, bool fullscreen) {
    // A refusal leaves mode and size untouched, so a first Create refused full screen still
    // succeeds but stays 0 x 0.
    if (fullscreen && refuseFullscreen_) {
        KS_PLATFORM_EVENT e;
        e.kind = KS_PLATFORM_EVENT::MODE_REFUSED;
        Push(e);
        return;
    }
    fullscreen_ = fullscreen;
    width_ = fullscreen ? desktopWidth_ : width;
    height_ = fullscreen ? desktopHeight_ : height;
}

void KCHeadlessWindow::GetDrawableSize(int* width, int* height) {
    *width = created_ ? width_ : 0;
    *height = created_ ? height_ : 0;
}

void KCHeadlessWindow::PushResize(int width, int height) {
    width_ = width;
    height_ = height;
    KS_PLATFORM_EVENT e;
    e.kind = KS_PLATFORM_EVENT::RESIZED;
    e.x = width;
    e.y = height;
    Push(e);
}

void KCHeadlessWindow::PushModeSwitch(bool fullscreen, int width, int height) {
    fullscreen_ = fullscreen;
    width_ = fullscreen ? desktopWidth_ : width;
    height_ = fullscreen ? desktopHeight_ : height;
    KS_PLATFORM_EVENT e;
    e.kind = KS_PLATFORM_EVENT::MODE_SWITCHED;
    // The event carries only the mode; the new size is read through GetDrawableSize.
    e.x = fullscreen ? 1 : 0;
    Push(e);
}

void KCHeadlessWindow::PushAt(std::uint32_t atMs, const KS_PLATFORM_EVENT& event) {
    // Walks past equal times too, so events for the same moment keep their push order. The signed
    // difference keeps the order across the clock's wrap: 0xFFFFFFF0 against 0x10 gives -32, hence
    // earlier. This holds while the times lie less than 2^31 ms apart.
    auto at = later_.begin();
    while (at != later_.end() && static_cast<std::int32_t>(at->first - atMs) <= 0) ++at;
    later_.insert(at, {atMs, event});
}

void KCHeadlessWindow::QueueArrived() {
    const std::uint32_t now = TimeGetTime();
    while (!later_.empty() && static_cast<std::int32_t>(now - later_.front().first) >= 0) {
        events_.push_back(std::move(later_.front().second));
        later_.pop_front();
    }
}

bool KCHeadlessWindow::WaitEvent(std::uint32_t ms) {
    QueueArrived();
    if (!events_.empty()) return true;
    // Sleeps on the engine's clock, to the first scripted arrival when that
    // comes sooner.
    std::uint32_t sleep = ms;
    if (!later_.empty()) {
        const std::int32_t until = static_cast<std::int32_t>(later_.front().first - TimeGetTime());
        // With ms 100 at time 1000, an arrival at 1030 cuts the sleep to 30; one at 1200 leaves it
        // at 100.
        if (until >= 0 && static_cast<std::uint32_t>(until) < sleep) sleep = static_cast<std::uint32_t>(until);
    }
    Sleep(sleep);
    // The sleep may have made a scripted event due; it stays queued for PollEvent to take.
    QueueArrived();
    return !events_.empty();
}

bool KCHeadlessWindow::PollEvent(KS_PLATFORM_EVENT* event) {
    QueueArrived();
    if (events_.empty()) return false;
    *event = std::move(events_.front());
    events_.pop_front();
    return true;
}

void KCHeadlessWindow::ShowMessageBox(const std::string& caption, const std::string& text) {
    boxes_.push_back({caption, text});
}

void KCHeadlessWindow::PushKeyDown(unsigned key, std::u32string text) {
    KS_PLATFORM_EVENT e;
    e.kind = KS_PLATFORM_EVENT::KEY_DOWN;
    e.key = key;
    e.text = std::move(text);
    Push(e);
}

void KCHeadlessWindow::PushKeyUp(unsigned key) {
    KS_PLATFORM_EVENT e;
    e.kind = KS_PLATFORM_EVENT::KEY_UP;
    e.key = key;
    Push(e);
}

void KCHeadlessWindow::PushMouseMove(int x, int y) {
    KS_PLATFORM_EVENT e;
    e.kind = KS_PLATFORM_EVENT::MOUSE_MOVE;
    e.x = x;
    e.y = y;
    Push(e);
}

void KCHeadlessWindow::PushButton(unsigned button, bool down) {
    KS_PLATFORM_EVENT e;
    e.kind = down ? KS_PLATFORM_EVENT::BUTTON_DOWN : KS_PLATFORM_EVENT::BUTTON_UP;
    e.key = button;
    Push(e);
}

// Only queues the request; the window still counts as created afterwards.
void KCHeadlessWindow::PushClose() {
    KS_PLATFORM_EVENT e;
    e.kind = KS_PLATFORM_EVENT::CLOSE;
    Push(e);
}

}  // namespace KEL
