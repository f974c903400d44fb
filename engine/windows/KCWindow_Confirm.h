#pragma once
// A confirmation box: a message label (id 2) whose text can be formatted,
// and yes (3), no (4) and cancel (5) buttons. A button calls the callbacks
// that are set and closes the box.
#include <string>

#include "engine/core/KelFormat.h"
#include "engine/windows/KCWindow.h"

namespace KEL {
class KC_GUI_WLABEL;
}

class KCWindow_Confirm : public KCWindow {
public:
    static constexpr int kMessage = 2;
    static constexpr int kYes = 3;
    static constexpr int kNo = 4;
    static constexpr int kCancel = 5;
    // The longest message, terminator included.
    static constexpr unsigned kMaxText = 512;

    Closure<void(bool)> yesNo;  // true for yes; no and cancel give false
    Closure<void(int)> answer;  // 1 yes, -1 no, 0 cancel; set by KCWindowManager::OpenConfirm
    KEL::KC_GUI_WLABEL* message = nullptr;  // widget 2 when it is a label
    std::wstring format;                    // the message's format, taken at the first SetText

    // The creator registered under "G_WINDOW_CONFIRM".
    static KCWindow* Create();

    void OnLoadGui(const pugi::xml_node& gui) override;
    // Yes, no or cancel: the yes/no callback, the answer callback, then the
    // box closes (also without callbacks). Other ids do nothing.
    void OnControl(int id) override;

    // Fills the message's format with the arguments (the engine's type-safe
    // formatter; cut at kMaxText). The first call takes the label's text,
    // as loaded and localised, as the format, which stays for later calls.
    // Nothing without a message label.
    template <typename... Args>
    void SetText(const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            ApplyFormat(nullptr, 0);
        } else {
            const KEL::KS_FORMAT_ARG packed[] = {KEL::KS_FORMAT_ARG(args)...};
            ApplyFormat(packed, sizeof...(Args));
        }
    }

private:
    void ApplyFormat(const KEL::KS_FORMAT_ARG* args, std::size_t count);
};
