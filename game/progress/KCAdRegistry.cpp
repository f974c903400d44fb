/*
 * Turns each provider's settings into a wrapper and keeps the accepted ones in a map that owns
 * them. Load passes settings to CreateWrapper, which resolves the name to an id, makes the wrapper
 * and stores it only after its Init succeeds.
 */
#include "game/progress/KCAdRegistry.h"

#include "engine/core/KCPropertyMap.h"
#include "game/progress/KCAdWrapperTest.h"

KCAdRegistry& KCAdRegistry::Instance() {
    static KCAdRegistry registry;
    return registry;
}

bool KCAdRegistry::Load(pugi::xml_node element) {
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        KCPropertyMap settings;
        settings.Load(child);
        CreateWrapper(settings);
    }
    // Refused providers do not change the result.
    return true;
}

KIAdWrapper* KCAdRegistry::Find(int provider) const {
    auto it = wrappers.find(provider);
    return it != wrappers.end() ? it->second.get() : nullptr;
}

int KCAdRegistry::ProviderId(const std::string& name) {
    static constexpr struct {
        const char* name;
        int id;
    } kProviders[] = {
        {"iad", kIAd},           {"iad_fs", kIAdFullScreen}, {"chartboost", kChartboost}, {"adbuddiz", kAdBuddiz},
        {"adcolony", kAdColony}, {"gamehouse", kGameHouse},  {"flurry", kFlurry},         {"sponsorpay", kSponsorPay},
        {"tapjoy", kTapjoy},     {"admob", kAdMob},
    };
    for (const auto& provider : kProviders) {
        if (name == provider.name) return provider.id;
    }
    return kUnknown;
}

bool KCAdRegistry::CreateWrapper(const KCPropertyMap& settings) {
    const KCProperty* name = settings.Find("name");
    // A missing name becomes empty text, which matches no table entry and gives kUnknown;
    // NewWrapper then returns null for it.
    const int id = ProviderId(name != nullptr ? name->text : std::string());
    // The first accepted wrapper for an id stays; a refused one leaves the id free for a later
    // element.
    if (Find(id) != nullptr) return false;
    std::unique_ptr<KIAdWrapper> wrapper = NewWrapper(id);
    if (wrapper == nullptr || !wrapper->Init(settings)) return false;
    wrappers[id] = std::move(wrapper);
    return true;
}

std::unique_ptr<KIAdWrapper> KCAdRegistry::NewWrapper(int provider) {
    if (provider < kIAd || provider > kTapjoy) return nullptr;
    return std::make_unique<KCAdWrapperTest>(this);
}
