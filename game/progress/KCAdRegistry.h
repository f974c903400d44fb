#pragma once
// The advertising providers whose wrappers accepted their settings, by
// provider id, read from the advertising document's element "ad": each child
// holds one provider's settings as key/value children, "name" naming it.
//
//   <ad>
//     <provider><param key="name" value="admob"/> ...</provider>
//   </ad>
//
// On the desktop every wrapper refuses its settings, so the registry stays
// empty and every advertising request finds no wrapper.
#include <map>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "game/progress/KIAdWrapper.h"

class KCAdRegistry {
public:
    // Ids by the "name" setting, compared exactly; any other name is 11 (id
    // 10 is never given).
    enum ProviderIds : int {
        kIAd = 0,
        kIAdFullScreen = 1,
        kAdMob = 2,
        kChartboost = 3,
        kAdBuddiz = 4,
        kAdColony = 5,
        kGameHouse = 6,
        kFlurry = 7,
        kSponsorPay = 8,
        kTapjoy = 9,
        kUnknown = 11,
    };

    // The process-wide registry, made on first use.
    static KCAdRegistry& Instance();

    KCAdRegistry() = default;
    KCAdRegistry(const KCAdRegistry&) = delete;
    KCAdRegistry& operator=(const KCAdRegistry&) = delete;

    // Offers every child element's settings to CreateWrapper, in order;
    // true.
    bool Load(pugi::xml_node element);
    // The wrapper registered under the id, or null.
    KIAdWrapper* Find(int provider) const;
    static int ProviderId(const std::string& name);
    // Registers a new wrapper for the provider named by "name" when none is
    // registered under its id and the wrapper accepts the settings; false
    // otherwise (a refused wrapper is deleted).
    bool CreateWrapper(const KCPropertyMap& settings);
    // A new test wrapper for ids 0 to 9, null for other ids.
    std::unique_ptr<KIAdWrapper> NewWrapper(int provider);

    std::map<int, std::unique_ptr<KIAdWrapper>> wrappers;
    KIAdDelegate* delegate = nullptr;  // not owned; the game object
};
