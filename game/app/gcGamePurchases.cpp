// The game object as the delegate of the store and of the advertising
// providers: the busy state while a purchase runs, the success and failure
// windows, what a bought product gives, ad rewards and offers, and when an
// interstitial or a banner is asked for.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/core/KelText.h"
#include "engine/core/KelUtf8.h"
#include "engine/windows/KCWindow_Confirm.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/app/gcGame.h"
#include "game/app/gcGameWindowLinks.h"
#include "game/progress/KCAdRegistry.h"
#include "game/progress/KCPack.h"
#include "game/progress/KCStoreItem.h"
#include "game/progress/KCStoreManager.h"

namespace {

// A missing property reads as 0, so a switch that the edition does not name counts as off.
int EditionNumber(const char* key) {
    const KCProperty* p = gcConfig::Instance()->edition.Find(key);
    return p != nullptr ? p->asInt : 0;
}

// rfind from position 0 can match only at the very start, so this tests the prefix without
// searching the rest: "life_refill" starts with "life", "second_chance" does not.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The standard shuffle over the C runtime's rand().
void Shuffle(std::vector<int>& queue) {
    // Works from the back: with three entries, j is 0 to 2 and lands in slot 2, then j is 0 or 1
    // and lands in slot 1. Empty and single-entry queues never enter the loop, so the modulo never
    // sees zero.
    for (std::size_t i = queue.size(); i > 1; --i) {
        const std::size_t j = static_cast<std::size_t>(std::rand()) % i;
        std::swap(queue[i - 1], queue[j]);
    }
}

constexpr const char* kLivesBought = "achievements_txt_lives01_buy_name";

}  // namespace

// --- purchases --------------------------------------------------------------------

void gcGame::OnProductsUpdated() {
    if (KCWindow* shop = context->windows.FindWindow("Shop")) shop->OnRefresh();
}

// Clearing purchaseSucceeded ties the flag to this purchase; a success left from an earlier one
// would otherwise keep OnPurchaseFailed from opening its window. While busy is set, BuyProduct
// refuses to start another.
void gcGame::OnPurchaseStarted() {
    busy = true;
    spinner.Start();
    purchaseSucceeded = false;
}

void gcGame::OnPurchaseFailed(const KS_PRODUCT* product, bool cancelled) {
    busy = false;
    spinner.playing = false;
    // The second chance is offered again after a real failure, but not when the player cancelled.
    // A null product skips the test and still reaches the failure window.
    if (product != nullptr && !cancelled && product->name == "second_chance") gameplay.OfferSecondChance();
    if (purchaseSucceeded) return;
    context->windows.Open(kPurchaseFailWindow, false);
}

void gcGame::OnPurchaseSucceeded(const KS_PRODUCT* product) {
    // The window's callback receives only the game object and an answer, so the product is
    // remembered here for ApplyPurchase. The record has to stay valid until the window closes.
    lastProduct = product;
    purchaseSucceeded = true;
    if (context->windows.OpenConfirm(kPurchaseSuccessWindow, this, &gcGame::OnPurchaseWindowClosed) == nullptr) {
        // No window to close: the product is applied (and saved) at once.
        ApplyPurchase();
    }
    RefreshWindows();
    // The first purchase of any product marks the player. ShowBanner and OnAdReady read this flag
    // later; HideAds removes the banner that is already up.
    if (gcPlayer* player = CurrentPlayer(); player != nullptr && !player->inapp_bought) {
        player->inapp_bought = true;
        HideAds();
    }
    // Keeps the flag even while the success window is still open; ApplyPurchase saves again once
    // the product has been given.
    Save();
}

// The answer is ignored, so whichever way the window is closed, the product is given.
void gcGame::OnPurchaseWindowClosed(void* self, int /*answer*/) { static_cast<gcGame*>(self)->ApplyPurchase(); }

// Chooses what to give by the product's name. The order of the tests matters: "life_refill" also
// starts with "life", so it is compared in full before the prefix test that raises the number of
// lives.
void gcGame::ApplyPurchase() {
    if (lastProduct == nullptr) return;
    const std::string& name = lastProduct->name;
    gcPlayer* player = CurrentPlayer();
    if (StartsWith(name, "pack")) {
        const bool openFirst = EditionNumber("unlock_pack_immediately") != 0;
        // The search goes on after a match, so one product can unlock several packs that carry the
        // same "inapp" name.
        for (KCPack& pack : context->packs.GetCategory(KCPack::kRegular)) {
            const KCProperty* inapp = pack.properties.Find("inapp");
            if (inapp == nullptr || inapp->text != name) continue;
            pack.properties.SetBool("is_lock", false);
            // The count is checked first because a pack without levels has no first level to open.
            if (openFirst && pack.LevelCount() > 0) pack.GetFirstLevel()->properties.SetBool("is_open", true);
        }
    } else if (name == "life_refill") {
        if (player != nullptr) FillHearts(*player, false);
    } else if (!StartsWith(name, "life")) {
        if (StartsWith(name, "error")) {
            if (const KCStoreItem* item = FindNextStoreItem("error")) {
                // FindNextStoreItem returns nothing without a current player, so an item found
                // here means player is not null; the "life" branch below relies on the same rule.
                // A negative value leaves the owned count as it was.
                if (item->GetValue() >= 0) player->items["error"] = item->GetValue();
                gameplay.OnMessage({"buy", "error"});
            }
        } else if (name == "second_chance" && player != nullptr) {
            gameplay.OnMessage({"buy", "secondchance"});
            player->health.GainHeart();
        }
    } else if (const KCStoreItem* item = FindNextStoreItem("life")) {
        if (item->GetValue() >= 0) player->items["life"] = item->GetValue();
        FillHearts(*player, true);
    }
    if (KCWindow* shop = context->windows.FindWindow("Shop")) shop->OnRefresh();
    // What was bought is kept at once.
    Save();
}

// Drops the waiting refills, then adds hearts until GainHeart refuses. With raised set, the number
// of lives has just been bought up and is reported to its trophy; a plain refill leaves that
// number alone and returns before the report.
void gcGame::FillHearts(gcPlayer& player, bool raised) {
    player.health.refills.clear();
    while (player.health.GainHeart()) {
    }
    // A maximum that a file or a template left below the count.
    player.health.KeepInvariant();
    if (!raised) return;
    KS_TROPHY_VALUE value;
    value.valueInt = player.GetItemCount("life");
    if (context->trophies.Report(kLivesBought, value)) GrantTrophy(kLivesBought);
}

// Tells BuyWithCoins whether a purchase would change anything, before coins are taken. With 5
// lives and 5 hearts a "life_refill" is refused, with 4 hearts it is allowed. Names without a test
// of their own count as useful.
bool gcGame::WouldGive(const std::string& name) const {
    const gcPlayer* player = CurrentPlayer();
    if (player == nullptr) return false;
    if (name == "life_refill") return player->health.count < player->GetItemCount("life");
    if (name == "refill_hint") return gameplay.active && gameplay.CanRefillHints();
    return true;
}

bool gcGame::BuyWithCoins(const KCStoreItem& item) {
    gcPlayer* player = CurrentPlayer();
    if (player == nullptr) return false;
    // A negative price is raised to 0, since subtracting it later would add coins.
    const int price = std::max(KEL::StringToInt(item.GetText("price")), 0);
    if (player->GetStatistic("money") < price) return false;
    const std::string name = item.GetText("name");
    // Coins go only together with what they buy.
    if (!WouldGive(name)) return false;
    const int value = item.GetValue();
    // Stored before the hearts are filled, because FillHearts reports the "life" count to the
    // trophy.
    if (value >= 0) player->items[name] = value;
    if (name == "life_refill") {
        FillHearts(*player, false);
    } else if (StartsWith(name, "life")) {
        // This can grant the lives trophy, whose bonus is paid in coins. That is one more reason
        // to read the balance again below: 60 coins, a bonus of 20 and a price of 50 leave 30.
        FillHearts(*player, true);
    }
    // The level takes what it applies itself (hints, the mistake allowance)
    // and the tutorial hears of the purchase.
    SendCommand("gameplay::buy::" + name);
    // The command may have changed the coins: the price comes off what is
    // there now (the change refreshes the shop and the money bar).
    if ((player = CurrentPlayer()) != nullptr) player->statistic.SetInt("money", player->GetStatistic("money") - price);
    Save();
    return true;
}

// Looks the item up by name and by how many the player already owns, so the result moves on as the
// count grows. Null without a current player.
KCStoreItem* gcGame::FindNextStoreItem(std::string name) {
    const gcPlayer* player = CurrentPlayer();
    if (player == nullptr) return nullptr;
    return context->storeItems.FindItem(name, player->GetItemCount(name));
}

// An empty text means there is no price to show: no store, an unknown product, or a record not
// marked valid.
std::wstring gcGame::ProductPrice(const std::string& product) {
    const KS_PRODUCT* record = storeManager != nullptr ? storeManager->FindProduct(product) : nullptr;
    if (record == nullptr || !record->valid) return {};
    return KEL::Utf8ToWide(record->priceText);
}

bool gcGame::BuyProduct(const std::string& product) {
    if (storeManager == nullptr || storeManager->wrapper == nullptr) return false;
    // One purchase at a time.
    if (busy || storeManager->wrapper->IsPurchasePending()) return false;
    const KS_PRODUCT* record = storeManager->FindProduct(product);
    if (record == nullptr || !record->valid) return false;
    storeManager->wrapper->Purchase(record->productId);
    // True means the request is under way, not that anything was bought; the outcome arrives
    // through the purchase callbacks.
    return storeManager->wrapper->IsPurchasePending();
}

void gcGame::RefreshWindows() {
    for (KCWindow* window : context->windows.loaded) window->OnRefresh();
}

// --- advertising ------------------------------------------------------------------

void gcGame::OnAdReward(int amount, const std::string& /*currency*/) {
    gcPlayer* player = CurrentPlayer();
    if (player == nullptr) return;
    player->AddStatistic("money", amount);
    Save();
}

void gcGame::OnAdOpened(int /*provider*/) {
    HideAds();
    // Muted here and brought back by RestoreVolumes in OnAdClosed.
    SetGroupVolume("music", 0.0f);
    SetGroupVolume("sounds", 0.0f);
}

void gcGame::OnHideAds(int /*provider*/) { HideAds(); }

void gcGame::OnAdClosed(int provider) {
    gameplay.Resume();
    if (KIAdWrapper* wrapper = Provider(provider)) wrapper->OnClosed();
    ShowBanner();
    PrepareAds();
    gcConfig::Instance()->RestoreVolumes();
}

// RequestFromQueue only asks a provider for an ad; it is shown from here, once the provider
// reports it ready. The conditions are therefore tested at this moment, as a level may have
// started or a purchase been made since the request.
void gcGame::OnAdReady(int provider, int kind, const std::string& /*placement*/) {
    KIAdWrapper* wrapper = Provider(provider);
    if (wrapper == nullptr) return;
    const gcPlayer* player = CurrentPlayer();
    const bool bought = player != nullptr && player->inapp_bought;
    if (kind == KIAdWrapper::kBanner) {
        if (bought) return;
        // During a level a banner needs a nonzero "gameplay_ad"; without that property it stays
        // away.
        if (gameplay.active && EditionNumber("gameplay_ad") == 0) return;
        wrapper->ShowAd(kind, "");
    } else if (kind == KIAdWrapper::kInterstitial) {
        if (gameplay.active) return;
        // A purchase stops interstitials from the other providers, but not those of kChartboost.
        if (bought && provider != KCAdRegistry::kChartboost) return;
        wrapper->ShowAd(kind, "");
    }
}

void gcGame::OnOfferAvailable(int provider, const std::string& /*offer*/) {
    // The cast of a null window gives null, so a missing offer wall and one without the interface
    // are both passed over.
    if (auto* wall = dynamic_cast<gcOfferReceiver*>(context->windows.FindWindow("Offerwall"))) wall->AddOffer(provider);
}

void gcGame::OnGameCenterSignedIn() {
    adsReady = true;
    if (interstitialPending) ShowInterstitial("start_game");
}

void gcGame::OnGameCenterChanged() { OnGameCenterSignedIn(); }

KIAdWrapper* gcGame::Provider(int id) const { return adRegistry != nullptr ? adRegistry->Find(id) : nullptr; }

void gcGame::PrepareAds() {
    if (KIAdWrapper* wrapper = Provider(KCAdRegistry::kAdColony)) wrapper->Prepare("");
}

void gcGame::HideAds() {
    for (int id : {KCAdRegistry::kAdMob, KCAdRegistry::kIAd}) {
        if (KIAdWrapper* wrapper = Provider(id)) wrapper->HideAd(KIAdWrapper::kBanner, "");
    }
}

// Takes providers from the back and drops those not registered, until one has been asked. The rest
// stay queued for the next call.
void gcGame::RequestFromQueue(std::vector<int>& queue, int kind, const std::string& placement) {
    while (!queue.empty()) {
        if (KIAdWrapper* wrapper = Provider(queue.back())) {
            wrapper->RequestAd(kind, placement);
            queue.pop_back();  // the provider just asked
            return;
        }
        queue.pop_back();
    }
}

void gcGame::ShowInterstitial(std::string event) {
    // Too early to ask: the wish is only noted, and OnGameCenterSignedIn takes it up with
    // "start_game".
    if (!adsReady) {
        interstitialPending = true;
        return;
    }
    if (event == "start_game" && Provider(KCAdRegistry::kChartboost) != nullptr) {
        interstitialQueue.push_back(KCAdRegistry::kChartboost);
    }
    if (interstitialQueue.empty()) return;
    Shuffle(interstitialQueue);
    RequestFromQueue(interstitialQueue, KIAdWrapper::kInterstitial, event);
}

void gcGame::ShowBanner() {
    const gcPlayer* player = CurrentPlayer();
    if (player != nullptr && player->inapp_bought) return;
    HideAds();
    // Refilled only when used up, so each queued provider gets its turn before one repeats.
    if (bannerQueue.empty()) {
        if (Provider(KCAdRegistry::kAdMob) != nullptr) bannerQueue.push_back(KCAdRegistry::kAdMob);
        Shuffle(bannerQueue);
        // Added after the shuffle and thus at the back, where RequestFromQueue starts: on this
        // platform kIAd is asked first, and kAdMob on the following call.
        if (gcConfig::Instance()->PlatformCode() == 2) bannerQueue.push_back(KCAdRegistry::kIAd);
    }
    RequestFromQueue(bannerQueue, KIAdWrapper::kBanner, "");
}
