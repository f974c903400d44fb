#pragma once
// The money bar ("Sumie") and the stars bar ("Stars"): the current
// player's money, kept up to date through the statistic-changed event for
// the bar's whole life, and the stars earned in all regular packs.
#include <string>

#include "engine/core/gListener.h"
#include "engine/windows/KCWindow.h"

struct KCProperty;

namespace KEL {
class KC_GUI_WLABEL;
}

class gcWindow_BarMoney : public KCWindow, public KEL::gListener {
public:
    static constexpr int kStars = 1;
    static constexpr int kMoney = 2;

    // Listens to the context's dispatcher from now on.
    gcWindow_BarMoney();
    ~gcWindow_BarMoney() override;

    void OnLoadGui(const pugi::xml_node& gui) override;
    void OnShowBegin() override;
    void OnControl(int /*id*/) override {}
    void OnStatisticChanged(std::string key, const KCProperty* property);

    KEL::KC_GUI_WLABEL* moneyLabel = nullptr;
    KEL::KC_GUI_WLABEL* starsLabel = nullptr;
};
