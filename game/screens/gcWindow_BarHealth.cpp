/*
 * Shows the current player's hearts and countdown, reading both anew at each Refresh instead of
 * keeping copies. OnLoadGui must run first, as it finds the labels and the "full" text that
 * Refresh writes. After that, showing the bar refreshes it at once and OnUpdate about once a
 * second.
 */
#include "game/screens/gcWindow_BarHealth.h"

#include <string>

#include "engine/core/KelFormat.h"
#include "engine/core/KelUtf8.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/resources/KCStringTable.h"
#include "engine/windows/KCWindowManager.h"
#include "game/app/gcContext.h"
#include "game/progress/gcPlayer.h"
#include "game/screens/gcScreenTools.h"

void gcWindow_BarHealth::OnLoadGui(const pugi::xml_node& /*gui*/) {
    heartsLabel = Widget<KEL::KC_GUI_WLABEL>(kHearts);
    countdownLabel = Widget<KEL::KC_GUI_WLABEL>(kCountdown);
    gcContext* context = gcScreens::Context();
    if (countdownLabel != nullptr && context != nullptr) {
        // The label's loaded text serves as the string table key, so it is read here, before
        // Refresh overwrites it.
        fullText = context->strings.GetTextW(KEL::WideToUtf8(countdownLabel->text));
    }
}

void gcWindow_BarHealth::OnShowBegin() { Refresh(); }

void gcWindow_BarHealth::OnUpdate() {
    accumulated += KEL::g_FrameDelta.load();
    if (accumulated >= 1.0f) {
        // Set to zero, not lowered by one: a frame of 2.5 seconds causes one refresh, not two.
        accumulated = 0.0f;
        Refresh();
    }
    // A running countdown changes its label every second, also on a screen
    // where nothing else moves.
    if (gcPlayer* player = gcScreens::CurrentPlayer(); player != nullptr && player->health.countdown > 0.0) {
        // The reset above keeps accumulated below 1, so the wait is positive: 0.4 seconds in, it
        // asks for 0.6.
        KEL::WakeWithin(1.0f - accumulated);
    }
}

void gcWindow_BarHealth::OnControl(int /*id*/) {
    KCWindow* feedback = gcScreens::Open("FeedBack_Heart");
    if (feedback != nullptr) feedback->onShown = KEL::MakeClosure<&gcWindow_BarHealth::OnFeedbackShown>(this);
}

void gcWindow_BarHealth::OnFeedbackShown() {
    KCWindow* feedback = gcScreens::Windows()->FindWindow("FeedBack_Heart");
    if (feedback == nullptr) return;
    // Cleared before hiding, so another opening of this shared window does not call back into the
    // bar.
    feedback->onShown = Closure<void()>{};
    gcScreens::Hide("FeedBack_Heart");
}

void gcWindow_BarHealth::Refresh() {
    gcPlayer* player = gcScreens::CurrentPlayer();
    if (player == nullptr) return;
    if (heartsLabel != nullptr) heartsLabel->SetText(std::to_string(player->health.count));
    if (countdownLabel != nullptr) {
        if (player->health.countdown <= 0.0) {
            countdownLabel->SetTextWide(fullText);
        } else {
            countdownLabel->SetTextWide(KEL::FormatTime(static_cast<float>(player->health.countdown)));
        }
    }
}
