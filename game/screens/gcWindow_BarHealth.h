#pragma once
// The hearts bar: the current player's hearts and the time to the next one
// (or the "full" text), refreshed once a second. A click on it shows the
// "FeedBack_Heart" window, which closes again at once.
#include <string>

#include "engine/windows/KCWindow.h"

namespace KEL {
class KC_GUI_WLABEL;
}

class gcWindow_BarHealth : public KCWindow {
public:
    static constexpr int kHearts = 1;
    static constexpr int kCountdown = 2;

    void OnLoadGui(const pugi::xml_node& gui) override;
    void OnShowBegin() override;
    void OnUpdate() override;
    void OnControl(int id) override;
    void OnFeedbackShown();
    void Refresh();

    float accumulated = 0.0f;
    std::wstring fullText;
    KEL::KC_GUI_WLABEL* countdownLabel = nullptr;
    KEL::KC_GUI_WLABEL* heartsLabel = nullptr;
};
