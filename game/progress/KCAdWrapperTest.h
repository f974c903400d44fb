#pragma once
// The desktop's wrapper for every advertising provider: it refuses its
// settings, so no provider is ever registered, and does nothing else.
#include <cstdint>

#include "game/progress/KIAdWrapper.h"

class KCAdRegistry;

class KCAdWrapperTest : public KIAdWrapper {
public:
    explicit KCAdWrapperTest(KCAdRegistry* registry_) : registry(registry_) {}

    // Always false.
    bool Init(const KCPropertyMap& settings) override;
    void OpenOffers() override {}
    void RequestAd(int, const std::string&) override {}
    void ShowAd(int, const std::string&) override {}
    void HideAd(int, const std::string&) override {}
    void OnClosed() override {}
    void Prepare(const std::string&) override {}
    void ShowOffer(const std::string&) override {}

    KCAdRegistry* registry;  // not owned
    std::int32_t value = 0;
};
