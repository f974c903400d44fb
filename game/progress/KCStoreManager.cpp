/*
 * Collects the purchase products from XML and starts the store wrapper that sells them. Load
 * appends the records first, then initialises the wrapper with this manager and requests the
 * products. Lookups scan the records in order, so the first of two equal names or ids wins.
 */
#include "game/progress/KCStoreManager.h"

#include "game/progress/KC_IGP_WRAPPER_TEST.h"

namespace {

// A missing attribute reads as an empty string, whose first character is the terminator, and so
// gives kOther.
std::uint8_t KindFromType(const char* type) {
    switch (type[0]) {
        case 'C':
        case 'c': return KS_PRODUCT::kConsumable;
        case 'N':
        case 'n': return KS_PRODUCT::kNonConsumable;
        default: return KS_PRODUCT::kOther;
    }
}

}  // namespace

KCStoreManager& KCStoreManager::Instance() {
    static KCStoreManager manager;
    return manager;
}

KCStoreManager::KCStoreManager() : wrapper(std::make_unique<KC_IGP_WRAPPER_TEST>()) {}

KCStoreManager::~KCStoreManager() = default;

bool KCStoreManager::Load(pugi::xml_node root, const std::string& defaultKey, void* window) {
    if (!root) return false;
    for (pugi::xml_node item : root.children("item")) {
        KS_PRODUCT product;
        product.kind = KindFromType(item.attribute("type").as_string());
        product.name = item.attribute("name").as_string();
        product.productId = item.attribute("product_id").as_string();
        products.push_back(std::move(product));
    }
    if (wrapper == nullptr) return true;
    const pugi::xml_attribute key = root.attribute("app_key");
    // The default key stands in only for a missing attribute; an empty "app_key" is passed on as
    // it is. When Init fails, the records read above stay in the list.
    const bool initialised = wrapper->Init(key ? key.as_string() : defaultKey, window, this);
    if (initialised) wrapper->RequestProducts();
    return initialised;
}

KS_PRODUCT* KCStoreManager::FindProduct(const std::string& name) {
    for (KS_PRODUCT& product : products) {
        if (product.name == name) return &product;
    }
    return nullptr;
}

KS_PRODUCT* KCStoreManager::FindProductById(const std::string& productId) {
    for (KS_PRODUCT& product : products) {
        if (product.productId == productId) return &product;
    }
    return nullptr;
}
