// The purchase document from untrusted bytes: any document loads without
// fault, every product is confirmed by the test store, and buying each one
// runs started, succeeded (that product), closed, after 2.0 s of ticks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/platform/KCFrameTimer.h"
#include "game/progress/KCStoreManager.h"

namespace {

// Logs the store's callbacks in order, so a purchase can be compared with one expected list.
struct Delegate : KC_IGP_DELEGATE {
    void OnProductsUpdated() override { calls.push_back("updated"); }
    void OnPurchaseStarted() override { calls.push_back("started"); }
    void OnPurchaseFailed(const KS_PRODUCT* product, bool cancelled) override {
        // Only a null product with the cancelled flag counts as the closing call; any other
        // combination logs "failed" and breaks the expected list.
        calls.push_back(product == nullptr && cancelled ? "closed" : "failed");
    }
    void OnPurchaseSucceeded(const KS_PRODUCT* product) override {
        succeeded = product;
        calls.push_back("succeeded");
    }
    std::vector<std::string> calls;
    // Not reset between purchases; the check of the call list ensures that a new success has
    // overwritten it.
    const KS_PRODUCT* succeeded = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size)) return 0;
    KCStoreManager manager;
    if (!manager.Load(doc.document_element(), KCStoreManager::kDefaultAppKey, nullptr)) return 0;
    Delegate delegate;
    manager.delegate = &delegate;
    for (const KS_PRODUCT& product : manager.products) {
        if (!product.valid || product.priceText != "TEST" || product.kind > 2) std::abort();
        if (manager.FindProduct(product.name) == nullptr) std::abort();
    }
    for (std::size_t i = 0; i < manager.products.size() && i < 16; ++i) {
        // Looked up by identifier rather than taken by index, so if products share one, the
        // expected pointer is whichever the lookup returns.
        const KS_PRODUCT* wanted = manager.FindProductById(manager.products[i].productId);
        delegate.calls.clear();
        manager.wrapper->Purchase(wanted->productId);
        // Each tick then counts as one second: at 1.0 s only the start may be logged, and at 2.0 s
        // success and closing must both arrive within the same tick.
        KEL::g_FrameDelta = 1.0f;
        manager.wrapper->Tick();
        if (delegate.calls != std::vector<std::string>{"started"}) std::abort();
        manager.wrapper->Tick();
        if (delegate.calls != std::vector<std::string>{"started", "succeeded", "closed"}) std::abort();
        if (delegate.succeeded != wanted || manager.wrapper->IsPurchasePending()) std::abort();
    }
    // The frame delta is global and outlives this call, so it is zeroed for the next input.
    KEL::g_FrameDelta = 0.0f;
    return 0;
}
