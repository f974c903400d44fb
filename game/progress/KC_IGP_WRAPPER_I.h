#pragma once
// The in-app purchase service as the game sees it: the product records, the
// store wrapper interface that talks to a platform store, and the delegate
// that hears the results (the game object).
#include <cstdint>
#include <string>

class KCStoreManager;

namespace KEL {

struct KS_PRODUCT {
    enum Kind : std::uint8_t { kConsumable = 0, kNonConsumable = 1, kOther = 2 };

    bool valid = false;  // the store has confirmed the product
    std::uint8_t kind = kOther;
    std::string name;       // the game's name ("life", "pack02", ...)
    std::string productId;  // the store's identifier
    std::string priceText;  // set by the store
    std::string amountText; // set by the store
    std::int64_t value = 0; // set by the store
};

class KC_IGP_DELEGATE {
public:
    virtual void OnProductsUpdated() = 0;
    virtual void OnPurchaseStarted() = 0;
    // A purchase ended without success, or (product null, cancelled true)
    // the transaction that just succeeded was closed.
    virtual void OnPurchaseFailed(const KS_PRODUCT* product, bool cancelled) = 0;
    virtual void OnPurchaseSucceeded(const KS_PRODUCT* product) = 0;

protected:
    ~KC_IGP_DELEGATE() = default;
};

class KC_IGP_WRAPPER_I {
public:
    virtual ~KC_IGP_WRAPPER_I() = default;

    // Keeps the application key and the manager (the window handle is for
    // stores that need one); true.
    virtual bool Init(const std::string& appKey, void* window, KCStoreManager* manager);
    // Fetches the price data of every product, then tells the delegate
    // (OnProductsUpdated).
    virtual void RequestProducts() = 0;
    // Asks the store for earlier purchases again.
    virtual void Restore() = 0;
    // Starts buying the product of that store id.
    virtual void Purchase(const std::string& productId) = 0;
    // Drawn every frame while a purchase is in progress.
    virtual void Draw() = 0;
    // One frame of the wrapper's own timing.
    virtual void Tick() = 0;
    // Whether a purchase has started and not yet ended; the game keeps
    // ticking the wrapper while it has.
    virtual bool IsPurchasePending() const { return false; }

    KCStoreManager* manager = nullptr;  // not owned
    std::string appKey;
};

}  // namespace KEL

using KEL::KC_IGP_DELEGATE;
using KEL::KC_IGP_WRAPPER_I;
using KEL::KS_PRODUCT;
