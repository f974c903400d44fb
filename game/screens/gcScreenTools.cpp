#include "game/screens/gcScreenTools.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/core/KelFormat.h"
#include "engine/platform/KCInputState.h"
#include "engine/gui/KC_GUI_BUTTON5.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/windows/KCWindowManager.h"
#include "engine/windows/KCWindow_Confirm.h"
#include "engine/windows/KCWindow_Editbox.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/screens/gcWindow_Players.h"

namespace gcScreens {

namespace {
constexpr int kNotePanel = 1;
constexpr int kNoteLabel = 2;
constexpr float kNoteReadSeconds = 1.5f;
}  // namespace

gcContext* Context() { return gcConfig::Instance()->context; }

gcScreenHost* Host() { return Links().host; }

KCWindowManager* Windows() {
    gcContext* context = Context();
    return context != nullptr ? &context->windows : nullptr;
}

gcPlayer* CurrentPlayer() { return Links().CurrentPlayer(); }

bool IsMobile() { return gcConfig::Instance()->IsMobilePlatform(); }

void SetButtonLook(KEL::KC_GUI_BUTTON5* button, bool enabled) {
    if (button == nullptr) return;
    button->SetState(enabled ? KEL::KC_GUI_BUTTON5::kNormal : KEL::KC_GUI_BUTTON5::kDisabled);
}

KEL::KC_GUI_WLABEL* Label(KCWindow* window, int id) {
    return window != nullptr ? window->Widget<KEL::KC_GUI_WLABEL>(id) : nullptr;
}

void SetLabel(KCWindow* window, int id, const std::wstring& text) {
    if (KEL::KC_GUI_WLABEL* label = Label(window, id)) label->SetTextWide(text);
}

void FormatLabel(KEL::KC_GUI_WLABEL* label, std::wstring* format, unsigned number) {
    if (label == nullptr || format == nullptr) return;
    constexpr unsigned kCapacity = 512;
    if (format->empty()) *format = label->text;
    std::array<wchar_t, kCapacity> text{};
    KEL::FormatWide(text.data(), kCapacity, format->c_str(), number);
    label->SetTextWide(text.data());
}

KCWindow_Confirm* AskYesNo(KCWindowManager* windows, const std::string& name, Closure<void(bool)> yesNo) {
    auto* confirm = windows != nullptr ? dynamic_cast<KCWindow_Confirm*>(windows->FindWindow(name)) : nullptr;
    if (confirm == nullptr) return nullptr;
    confirm->yesNo = yesNo;
    confirm->answer = {};
    windows->Open(name, false);
    return confirm;
}

void Note(const char* key) {
    gcContext* context = Context();
    KCWindowManager* windows = Windows();
    if (context == nullptr || windows == nullptr) return;
    KCWindow* note = windows->FindOpenWindow(kNote);
    if (note == nullptr || note->IsHiding()) note = windows->Open(kNote, false);
    if (note == nullptr || note->gui == nullptr || note->gui->root == nullptr) return;
    // The note only shows: the next click goes to what lies under it. It
    // stays whole long enough to be read before it fades.
    note->inputOff = 1;
    note->hideDelay = kNoteReadSeconds;
    SetLabel(note, kNoteLabel, context->strings.GetTextW(key));
    // By the pointer: above it, kept whole on the screen.
    if (KC_GUI_OBJECT* panel = note->gui->root->FindById(kNotePanel); panel != nullptr && KEL::g_MousePosition != nullptr) {
        constexpr float kScreenW = 1024.0f, kHalfW = 230.0f, kAbove = 56.0f, kTop = 40.0f;
        const float x = std::clamp(static_cast<float>(KEL::g_MousePosition[0]), kHalfW, kScreenW - kHalfW);
        const float y = std::max(static_cast<float>(KEL::g_MousePosition[1]) - kAbove, kTop);
        panel->transform->position.x = x;
        panel->transform->position.y = y;
    }
    note->onShown = Closure<void()>{note, [](void* object) {
                                        auto* shown = static_cast<KCWindow*>(object);
                                        shown->onShown = {};
                                        shown->Hide(false);
                                    }};
}

KCWindow* Open(const std::string& name, bool instant) {
    KCWindowManager* windows = Windows();
    return windows != nullptr ? windows->Open(name, instant) : nullptr;
}

bool Hide(const std::string& name, bool instant) {
    KCWindowManager* windows = Windows();
    KCWindow* window = windows != nullptr ? windows->FindOpenWindow(name) : nullptr;
    if (window == nullptr) return false;
    window->Hide(instant);
    return true;
}

bool IsOpen(const std::string& name) {
    KCWindowManager* windows = Windows();
    KCWindow* window = windows != nullptr ? windows->FindOpenWindow(name) : nullptr;
    return window != nullptr && window->shown && !window->IsHiding();
}

bool IsLevelActive() {
    gcScreenHost* host = Host();
    return host != nullptr && host->IsLevelActive();
}

void SendCommand(const std::string& command) { Links().Send(command); }

void FadeThen(Closure<void()> covered) {
    KCWindowManager* windows = Windows();
    KCWindow* fade = windows != nullptr ? windows->FindWindow(kFade) : nullptr;
    if (fade == nullptr) {
        // No fade in the data: the screens change at once.
        std::fprintf(stderr, "Kelvane: no \"%s\" window; the screens change without it\n", kFade);
        if (covered.fn != nullptr) covered.fn(covered.object);
        return;
    }
    windows->Open(kFade, false);
    fade->onShown = covered;
}

void EndFade() {
    KCWindowManager* windows = Windows();
    KCWindow* fade = windows != nullptr ? windows->FindWindow(kFade) : nullptr;
    if (fade == nullptr) return;
    fade->onShown = Closure<void()>{};
    if (windows->FindOpenWindow(kFade) != nullptr) fade->Hide(false);
}

KCWindow_Editbox* AskName(Closure<void(int, std::wstring)> answer) {
    KCWindowManager* windows = Windows();
    if (windows == nullptr) return nullptr;
    auto* prompt = dynamic_cast<KCWindow_Editbox*>(windows->FindWindow(kNamePrompt));
    if (prompt == nullptr) {
        std::fprintf(stderr, "Kelvane: no name prompt \"%s\"\n", kNamePrompt);
        return nullptr;
    }
    windows->Open(kNamePrompt, false);
    prompt->answer = answer;
    prompt->validatorUser = nullptr;
    prompt->validator = &gcWindow_Players::IsNameFree;
    return prompt;
}

}  // namespace gcScreens
