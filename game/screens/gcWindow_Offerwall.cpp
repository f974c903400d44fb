/*
 * Keeps provider ids as a stack and spends one for each redeem click, while the redeem button's
 * look follows whether the stack holds anything.
 */
#include "game/screens/gcWindow_Offerwall.h"

#include "game/progress/KCAdRegistry.h"
#include "game/progress/KIAdWrapper.h"
#include "engine/gui/KC_GUI_BUTTON5.h"
#include "game/screens/gcScreenTools.h"

void gcWindow_Offerwall::AddOffer(int provider) {
    pending.push_back(provider);
    ShowRedeemEnabled(true);
}

void gcWindow_Offerwall::OnShowBegin() { ShowRedeemEnabled(!pending.empty()); }

void gcWindow_Offerwall::OnControl(int id) {
    if (id == kOpenOffers) {
        if (KIAdWrapper* wrapper = KCAdRegistry::Instance().Find(kOfferProvider)) wrapper->OpenOffers();
    } else if (id == kRedeem && !pending.empty()) {
        // Taken from the back: with 3 and then 5 pending, this click shows 5 and leaves 3. The
        // entry is used up even when no wrapper is found.
        const int provider = pending.back();
        if (KIAdWrapper* wrapper = KCAdRegistry::Instance().Find(provider)) wrapper->ShowOffer("");
        pending.pop_back();
    }
    Hide(false);
}

void gcWindow_Offerwall::ShowRedeemEnabled(bool enabled) {
    gcScreens::SetButtonLook(Widget<KEL::KC_GUI_BUTTON5>(kRedeem), enabled);
}
