/*
 * Joins the logical screen, whose size the game chooses, to a real window supplied by a
 * replaceable backend. Create and SetMode store the wanted mode, ask the backend for the drawable
 * size and derive one scale and two offsets from it; the two Map functions use these to convert
 * positions. PumpMessages drains the backend's events into the input state, the window and the
 * engine callbacks. It works through the global window pointer and does nothing without one.
 */
#include "engine/platform/KCSystemWindow.h"

#include <cmath>
#include <cstdio>

#include "engine/core/KCAppSettings.h"
#include "engine/core/KS_CALLBACK.h"
#include "engine/core/KelEngine.h"
#include "engine/platform/KCInputState.h"
#include "engine/platform/KIClock.h"
#include "engine/platform/headless/KCHeadlessWindow.h"

namespace KEL {

int g_DesktopWidth = 0;
int g_DesktopHeight = 0;

namespace {
std::unique_ptr<KIWindowBackend> CreateHeadless() { return std::make_unique<KCHeadlessWindow>(); }
KS_WINDOW_BACKEND_FACTORY g_WindowFactory = &CreateHeadless;
}  // namespace

// Takes effect for windows constructed afterwards, since the constructor asks the factory once and
// keeps the backend. The constructor uses the result at once, so a factory must not return null.
void SetWindowBackendFactory(KS_WINDOW_BACKEND_FACTORY factory) {
    g_WindowFactory = factory != nullptr ? factory : &CreateHeadless;
}

std::unique_ptr<KIWindowBackend> CreateWindowBackend() { return g_WindowFactory(); }

void ShowMessageBox(const std::string& caption, const std::string& text, bool echo) {
    // The echo does not depend on a window, so a message from before the window exists can still
    // be seen.
    if (echo) std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    if (g_SystemWindow != nullptr && g_SystemWindow->backend) {
        g_SystemWindow->backend->ShowMessageBox(caption, text);
    }
}

std::uint64_t g_PumpedEvents = 0;

int PumpMessages() {
    // Window and input state are fetched once for the whole drain, so a callback run from the loop
    // must not destroy either of them.
    KCSystemWindow* window = g_SystemWindow;
    if (window == nullptr || !window->backend) return 0;
    KCInputState* input = g_InputInstance;
    KS_PLATFORM_EVENT e;
    while (window->backend->PollEvent(&e)) {
        ++g_PumpedEvents;
        switch (e.kind) {
            case KS_PLATFORM_EVENT::KEY_DOWN:
                if (input != nullptr) {
                    bool shift = window->backend->IsShiftHeld();
                    bool caps = window->backend->IsCapsLockOn();
                    // Holds the effective case, not the lock itself: Shift or Caps Lock alone
                    // gives 1, both together cancel out to 0. It is set before OnKeyDown so that
                    // the handler finds the value for this very key.
                    input->keys[KCInputState::kCapsLock] = (shift != caps) ? 1 : 0;
                    input->OnKeyDown(e.key, e.text);
                }
                break;
            case KS_PLATFORM_EVENT::KEY_UP:
                if (input != nullptr) input->OnKeyUp(e.key);
                break;
            case KS_PLATFORM_EVENT::BUTTON_DOWN:
                if (input != nullptr) input->OnKeyDown(e.key);
                break;
            case KS_PLATFORM_EVENT::BUTTON_UP:
                if (input != nullptr) input->OnKeyUp(e.key);
                break;
            case KS_PLATFORM_EVENT::MOUSE_MOVE:
                if (input != nullptr) {
                    int x = e.x, y = e.y;
                    // Uses the letterbox as it stands at this point of the queue: a RESIZED event
                    // drained earlier already applies to this move.
                    window->MapToLogical(&x, &y);
                    input->OnMouseMove(x, y);
                }
                break;
            case KS_PLATFORM_EVENT::FOCUS_LOST:
                // The input state is told first, so the callback already finds it updated.
                if (input != nullptr) input->ForgetHeld();
                CallSlot(g_OnFocusLost);
                break;
            case KS_PLATFORM_EVENT::FOCUS_GAINED:
                CallSlot(g_OnFocusGained);
                break;
            case KS_PLATFORM_EVENT::CLOSE:
                // The window is never destroyed here: the application decides.
                CallSlot(g_OnClose);
                break;
            case KS_PLATFORM_EVENT::RESIZED:
                window->OnResized(e.x, e.y);
                break;
            case KS_PLATFORM_EVENT::CONTENTS_LOST:
                // A count rather than a flag: a reader compares it with the value it last saw and
                // nobody has to reset it.
                ++window->contentsLost;
                break;
            case KS_PLATFORM_EVENT::MODE_REFUSED:
                // The window falls back first, then the settings are brought into line with it, so
                // that both say windowed.
                window->OnFullscreenRefused();
                if (g_AppSettings != nullptr) {
                    g_AppSettings->fullscreen = false;
                    g_AppSettings->fullscreenRefused = true;
                }
                break;
            case KS_PLATFORM_EVENT::MODE_SWITCHED:
                if (g_AppSettings != nullptr) g_AppSettings->fullscreenSwitched = e.x != 0 ? 1 : 0;
                break;
        }
    }
    return 0;
}

bool WaitForEvents(std::uint32_t ms) {
    KCSystemWindow* window = g_SystemWindow;
    if (window == nullptr || !window->backend) {
        Sleep(ms);
        return false;
    }
    return window->backend->WaitEvent(ms);
}

int ShowCursor(bool show) { return g_SystemWindow != nullptr ? g_SystemWindow->ShowCursor(show) : 0; }

}  // namespace KEL

KCSystemWindow::KCSystemWindow() : backend(KEL::CreateWindowBackend()) {
    backend->GetDesktopSize(&desktopWidth, &desktopHeight);
    KEL::g_DesktopWidth = desktopWidth;
    KEL::g_DesktopHeight = desktopHeight;
}

KCSystemWindow::~KCSystemWindow() = default;

int KCSystemWindow::Create(const std::string& title) { return Make(title, true); }

int KCSystemWindow::CreateUnshown(const std::string& title) { return Make(title, false); }

// Uses the size and mode the fields hold now, so a SetMode made before there is a window decides
// how it is created. The SetMode below then measures the new window and computes its letterbox. A
// failed creation skips that and still answers 1.
int KCSystemWindow::Make(const std::string& title, bool shown) {
    if (!backend->Create(title, width, height, fullscreen, shown)) return 1;
    SetMode(width, height, fullscreen, fit);
    return 1;
}

void KCSystemWindow::Show() {
    if (backend->HasWindow()) backend->Show();
}

// The fields are stored first because UpdateLetterbox reads them. Without a window the values just
// wait for Make. The drawable size is asked for after the switch, and a later OnResized replaces
// it if the window ends up with another size.
void KCSystemWindow::SetMode(int w, int h, bool fs, bool f) {
    width = w;
    height = h;
    fullscreen = fs;
    fit = f;
    if (backend->HasWindow()) {
        backend->SetMode(w, h, fs);
        backend->GetDrawableSize(&drawableWidth, &drawableHeight);
    }
    if (!fs) backend->SetCursorClip(savedClip);
    UpdateLetterbox();
}

void KCSystemWindow::OnResized(int w, int h) {
    // The logical width and height stay as they are; only the area they are fitted into changes. A
    // size of 0 sends GetDisplayArea to its fallback.
    drawableWidth = w > 0 ? w : 0;
    drawableHeight = h > 0 ? h : 0;
    UpdateLetterbox();
}

void KCSystemWindow::OnFullscreenRefused() { SetMode(width, height, false, fit); }

void KCSystemWindow::GetDisplayArea(int* w, int* h) const {
    if (drawableWidth > 0 && drawableHeight > 0) {
        *w = drawableWidth;
        *h = drawableHeight;
    } else if (fullscreen) {
        *w = desktopWidth;
        *h = desktopHeight;
    } else {
        *w = width;
        *h = height;
    }
}

void KCSystemWindow::UpdateLetterbox() {
    int areaWidth = 0, areaHeight = 0;
    GetDisplayArea(&areaWidth, &areaHeight);
    // An area or logical size of 0 must leave here: the divisions below would otherwise fail or
    // yield a scale of 0.
    if (areaWidth <= 0 || areaHeight <= 0 || width <= 0 || height <= 0 ||
        (areaWidth == width && areaHeight == height)) {
        scale = 1.0f;
        offsetX = offsetY = 0.0f;
        if (fullscreen) backend->SetCursorClip(savedClip);
        return;
    }
    float sx = static_cast<float>(areaWidth) / static_cast<float>(width);
    float sy = static_cast<float>(areaHeight) / static_cast<float>(height);
    // The smaller ratio keeps the whole picture visible. 1024 x 768 on 1920 x 1080 gives 1.875 and
    // 1.40625; with 1.40625 the picture is 1440 pixels wide, so offsetX is (1920 - 1440) / 2 = 240
    // and offsetY is 0.
    scale = sx < sy ? sx : sy;
    offsetX = (static_cast<float>(areaWidth) - static_cast<float>(width) * scale) * 0.5f;
    offsetY = (static_cast<float>(areaHeight) - static_cast<float>(height) * scale) * 0.5f;
}

// With scale 1.40625 and offsetX 240, desktop x 960 becomes (960 - 240) / 1.40625 = 512. Positions
// on the bars are not clamped: x 100 becomes -99, so callers must expect values outside the
// logical screen.
void KCSystemWindow::MapToLogical(int* x, int* y) const {
    // Full screen without fit shows the logical screen unscaled.
    if ((fullscreen && !fit) || scale == 0.0f) return;
    *x = static_cast<int>((static_cast<float>(*x) - offsetX) / scale);
    *y = static_cast<int>((static_cast<float>(*y) - offsetY) / scale);
}

void KCSystemWindow::MapToDesktop(int* x, int* y) const {
    if ((fullscreen && !fit) || scale == 0.0f) return;
    // MapToLogical truncates toward zero: a logical position of 0 or more
    // comes from the desktop pixels at or after its edge, a negative one
    // from those at or before it.
    const auto desktop = [this](int logical, float offset) {
        const float at = static_cast<float>(logical) * scale + offset;
        // With scale 1.40625 and offset 240, logical 1 lies at 241.4. Rounded up to 242 it maps
        // back to 1, while 241 would map back to 0. Logical -1 lies at 238.6 and needs 238 for the
        // same reason.
        return static_cast<int>(logical >= 0 ? std::ceil(at) : std::floor(at));
    };
    *x = desktop(*x, offsetX);
    *y = desktop(*y, offsetY);
}

void KCSystemWindow::SetTitle(const std::string& title) { backend->SetTitle(title); }

void KCSystemWindow::SetIcons(const std::vector<KEL::KS_WINDOW_ICON>& icons) { backend->SetIcons(icons); }

// Calls nest: after two hides the count is -2 and two shows are needed before the cursor appears
// again. The backend hears only of a change between visible and hidden.
int KCSystemWindow::ShowCursor(bool show) {
    bool wasVisible = cursorCounter >= 0;
    cursorCounter += show ? 1 : -1;
    bool visible = cursorCounter >= 0;
    if (visible != wasVisible) backend->SetCursorVisible(visible);
    return cursorCounter;
}
