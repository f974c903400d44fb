#pragma once
// The offer wall: hands pending advertising offers to the advertising
// service, newest first, one per click of its redeem button (3), which is
// enabled exactly while offers are pending; control 2 opens the offers of the
// offer provider. Every click closes the wall. On this desktop no provider
// runs, so the wall stays empty.
#include <vector>

#include <pugixml.hpp>

#include "engine/windows/KCWindow.h"
#include "game/app/gcGameWindowLinks.h"

class gcWindow_Offerwall : public KCWindow, public gcOfferReceiver {
public:
    static constexpr int kOpenOffers = 2;
    static constexpr int kRedeem = 3;
    // The provider whose offers control 2 opens.
    static constexpr int kOfferProvider = 8;

    // Appends the provider's offer and enables the redeem button.
    void AddOffer(int provider) override;
    // The redeem button follows the pending offers.
    void OnShowBegin() override;
    void OnControl(int id) override;

    std::vector<int> pending;  // provider ids, oldest first

private:
    void ShowRedeemEnabled(bool enabled);
};
