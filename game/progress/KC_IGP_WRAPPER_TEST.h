#pragma once
// The simulated store of the desktop: every product is available at the
// price text "TEST", and every purchase succeeds 2.0 seconds of ticks after
// it started (OnPurchaseSucceeded, then OnPurchaseFailed(null, true) closing
// the transaction). A purchase asked for while one is pending is ignored.
#include "engine/bots/KCBotList.h"
#include "engine/core/KS_CALLBACK.h"
#include "game/progress/KC_IGP_WRAPPER_I.h"

namespace KEL {

class KC_IGP_WRAPPER_TEST : public KC_IGP_WRAPPER_I {
public:
    static constexpr float kPurchaseSeconds = 2.0f;

    KC_IGP_WRAPPER_TEST();
    KC_IGP_WRAPPER_TEST(const KC_IGP_WRAPPER_TEST&) = delete;
    KC_IGP_WRAPPER_TEST& operator=(const KC_IGP_WRAPPER_TEST&) = delete;
    ~KC_IGP_WRAPPER_TEST() override;

    // Every product valid, value 0, amount text "0", price text "TEST"; then
    // OnProductsUpdated when the manager has a delegate.
    void RequestProducts() override;
    void Restore() override {}
    // Ignored while a purchase is pending. The product of that id becomes the
    // pending one (none: nothing more). Without a delegate nothing starts;
    // otherwise OnPurchaseStarted and the 2.0 s timer.
    void Purchase(const std::string& productId) override;
    void Draw() override {}
    // Advances the timer by the frame time (KEL::g_FrameDelta).
    void Tick() override;
    bool IsPurchasePending() const override { return timerRunning; }

    KS_PRODUCT* pendingProduct = nullptr;  // a record of the manager
    KCBotList bots;
    KS_CALLBACK onTimer;
    bool timerRunning = false;

private:
    // The timer fired: success, then the closing report; the pending product
    // is cleared afterwards. Answers 1.
    static int OnPurchaseTimer(void* self);
};

}  // namespace KEL

using KEL::KC_IGP_WRAPPER_TEST;
