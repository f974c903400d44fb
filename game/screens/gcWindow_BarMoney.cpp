/*
 * Shows the current player's money and the total stars in two labels. Money is written when the
 * bar begins to show and again on each matching statistic event, while stars are read only at show
 * time. Events can arrive before the labels are looked up, so each use of a label tests it for
 * null first.
 */
#include "game/screens/gcWindow_BarMoney.h"

#include "engine/core/KCEventDispatcher.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "game/app/gcContext.h"
#include "game/gameplay/gcGameEvents.h"
#include "game/progress/gcPlayer.h"
#include "game/screens/gcScreenTools.h"

gcWindow_BarMoney::gcWindow_BarMoney() {
    Slot(EV_STATISTIC_CHANGED) = KEL::MakeClosure<&gcWindow_BarMoney::OnStatisticChanged>(this);
    // The slot is filled first, so an event that comes right after registration already has its
    // handler.
    if (gcContext* context = gcScreens::Context()) context->events.AddListener(this);
}

gcWindow_BarMoney::~gcWindow_BarMoney() {
    if (gcContext* context = gcScreens::Context()) context->events.RemoveListener(this);
}

void gcWindow_BarMoney::OnLoadGui(const pugi::xml_node& /*gui*/) {
    moneyLabel = Widget<KEL::KC_GUI_WLABEL>(kMoney);
    starsLabel = Widget<KEL::KC_GUI_WLABEL>(kStars);
}

void gcWindow_BarMoney::OnShowBegin() {
    gcContext* context = gcScreens::Context();
    if (context == nullptr) return;
    if (starsLabel != nullptr) starsLabel->SetText(std::to_string(context->packs.GetTotalStars()));
    gcPlayer* player = gcScreens::CurrentPlayer();
    if (player != nullptr && moneyLabel != nullptr) {
        // A player with no money entry yet sees 0.
        const KCProperty* money = player->statistic.Find("money");
        moneyLabel->SetText(money != nullptr ? money->text : std::string("0"));
    }
}

void gcWindow_BarMoney::OnStatisticChanged(std::string key, const KCProperty* property) {
    if (key == "money" && moneyLabel != nullptr && property != nullptr) moneyLabel->SetText(property->text);
}
