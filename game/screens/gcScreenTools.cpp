#include "game/screens/gcScreenTools.h"

#include <array>
#include <cstdio>

#include "engine/core/KelFormat.h"
#include "engine/gui/KC_GUI_BUTTON5.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/windows/KCWindowManager.h"
#include "engine/windows/KCWindow_Confirm.h"
#include "engine/windows/KCWindow_Editbox.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/screens/gcWindow_Players.h"

namespace gcScreens {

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
