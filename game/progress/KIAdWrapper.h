#pragma once
// Advertising networks as the game sees them: a wrapper per provider that
// the game asks for banners, interstitials and offers, and the delegate (the
// game object) that hears what the networks report. Kinds: 0 banner,
// 2 interstitial.
#include <string>

class KCPropertyMap;

class KIAdWrapper {
public:
    static constexpr int kBanner = 0;
    static constexpr int kInterstitial = 2;

    virtual ~KIAdWrapper() = default;

    // Takes the provider's settings; false rejects the wrapper.
    virtual bool Init(const KCPropertyMap& settings) = 0;
    virtual void OpenOffers() = 0;
    virtual void RequestAd(int kind, const std::string& placement) = 0;
    virtual void ShowAd(int kind, const std::string& placement) = 0;
    virtual void HideAd(int kind, const std::string& placement) = 0;
    // The ad this provider reported closed has gone.
    virtual void OnClosed() = 0;
    virtual void Prepare(const std::string& placement) = 0;
    virtual void ShowOffer(const std::string& placement) = 0;
};

// Every report has an empty default, so the game overrides what it acts on.
class KIAdDelegate {
public:
    virtual ~KIAdDelegate() = default;

    // A rewarded ad paid `amount` of game money.
    virtual void OnAdReward(int /*amount*/, const std::string& /*currency*/) {}
    // An ad covers the game.
    virtual void OnAdOpened(int /*provider*/) {}
    // The network asks the game to hide its ads.
    virtual void OnHideAds(int /*provider*/) {}
    virtual void OnAdClosed(int /*provider*/) {}
    // An ad of that kind can be shown.
    virtual void OnAdReady(int /*provider*/, int /*kind*/, const std::string& /*placement*/) {}
    // A network's notice the game does not act on.
    virtual void OnAdNotice(int /*provider*/, int /*kind*/, const std::string& /*text*/) {}
    // The provider has an offer for the offer wall.
    virtual void OnOfferAvailable(int /*provider*/, const std::string& /*offer*/) {}
    // A network's notice about offers the game does not act on.
    virtual void OnOfferNotice(int /*provider*/, const std::string& /*text*/) {}
};
