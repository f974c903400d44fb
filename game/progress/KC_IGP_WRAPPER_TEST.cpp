/*
 * Simulates a store whose purchases complete on a timer that Tick drives. Purchase notes the
 * product and queues a KC_BOT_SLEEP; when that fires, OnPurchaseTimer reports through the
 * manager's delegate and frees the wrapper for the next purchase.
 */
#include "game/progress/KC_IGP_WRAPPER_TEST.h"

#include "engine/bots/KC_BOT_SLEEP.h"
#include "engine/core/KelText.h"
#include "game/progress/KCStoreManager.h"

namespace KEL {

KC_IGP_WRAPPER_TEST::KC_IGP_WRAPPER_TEST() {
    onTimer.user = this;
    onTimer.fn = &KC_IGP_WRAPPER_TEST::OnPurchaseTimer;
}

// Members are destroyed in reverse order, onTimer before bots, so the sleeps that were given its
// address are dropped while it still exists.
KC_IGP_WRAPPER_TEST::~KC_IGP_WRAPPER_TEST() { bots.Clear(); }

void KC_IGP_WRAPPER_TEST::RequestProducts() {
    if (manager == nullptr) return;
    for (KS_PRODUCT& product : manager->products) {
        product.valid = true;
        product.value = 0;
        product.amountText = FloatToString(0.0f);
        product.priceText = "TEST";
    }
    if (manager->delegate != nullptr) manager->delegate->OnProductsUpdated();
}

void KC_IGP_WRAPPER_TEST::Purchase(const std::string& productId) {
    if (timerRunning || manager == nullptr) return;
    pendingProduct = manager->FindProductById(productId);
    if (pendingProduct == nullptr || manager->delegate == nullptr) return;
    // Set before the report, so a Purchase made from inside OnPurchaseStarted stops at the first
    // test instead of queueing a second timer.
    timerRunning = true;
    manager->delegate->OnPurchaseStarted();
    bots.objects.push_back(new KC_BOT_SLEEP(kPurchaseSeconds, &onTimer));
}

void KC_IGP_WRAPPER_TEST::Tick() { bots.Tick(); }

int KC_IGP_WRAPPER_TEST::OnPurchaseTimer(void* self) {
    auto* wrapper = static_cast<KC_IGP_WRAPPER_TEST*>(self);
    // Purchases asked for from inside these reports are ignored: the timer
    // counts as running until both have been made.
    KC_IGP_DELEGATE* delegate = wrapper->manager != nullptr ? wrapper->manager->delegate : nullptr;
    if (delegate != nullptr) {
        delegate->OnPurchaseSucceeded(wrapper->pendingProduct);
        delegate->OnPurchaseFailed(nullptr, true);
    }
    wrapper->pendingProduct = nullptr;
    wrapper->timerRunning = false;
    return 1;
}

}  // namespace KEL
