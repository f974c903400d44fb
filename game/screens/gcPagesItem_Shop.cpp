/*
 * Runs one shop cell as a cached view of the next tier of its type. UpdateFromStore asks the host
 * for the tier and fills annotation, price and image; ApplyTexts and ShowState then pass them to
 * the widgets. The constructor and Refresh both start that path. UpdateButtons sets the look of
 * the buy button without regard to coins, while RefusalNote makes the same tests, adds the price,
 * and names the first reason that applies, so a new condition belongs in both.
 */
#include "game/screens/gcPagesItem_Shop.h"

#include "engine/core/KelText.h"
#include "engine/core/KelUtf8.h"
#include "engine/bots/KC_BASE.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_IMAGE.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/media/G_ANIMATION.h"
#include "engine/resources/KCStringTable.h"
#include "game/app/gcConfig.h"
#include "game/progress/KCStoreItem.h"
#include "game/progress/KCStoreManager.h"
#include "engine/gui/KC_GUI_BUTTON5.h"
#include "game/progress/gcPlayer.h"
#include "game/screens/gcScreenTools.h"

namespace {

bool InAppMode() {
    const KCProperty* inapp = gcConfig::Instance()->edition.Find("inapp");
    // Any text that is not empty turns the mode on, "0" included.
    return inapp != nullptr && !inapp->text.empty();
}

std::wstring Localized(KCStringTable* strings, const std::string& key) {
    return strings != nullptr ? strings->GetTextW(key) : KEL::Utf8ToWide(key);
}

}  // namespace

gcPagesItem_Shop::gcPagesItem_Shop(const pugi::xml_node& element, int index, KCStringTable* table)
    : KCPagesItem(element, index, table), strings_(table) {
    type = element.attribute("type").as_string();
    gameplayOnly = KEL::ParseFlag(element.attribute("gameplayonly").as_string());
    // The defaults are read before UpdateFromStore writes to the same widgets; afterwards the
    // original annotation and picture could no longer be found there.
    if (gui != nullptr) ReadDefaults();
    UpdateFromStore();
}

void gcPagesItem_Shop::ReadDefaults() {
    if (auto* label = Widget<KEL::KC_GUI_WLABEL>(kAnnotation)) defaultAnnotation = label->text;
    if (auto* picture = Widget<KEL::KC_GUI_IMAGE>(kImage)) defaultImage = picture->animation->file;
}

void gcPagesItem_Shop::RestoreResources() {
    if (gui == nullptr || loaded) return;
    ApplyTexts();
    gui->RestoreResources();
    loaded = true;
}

void gcPagesItem_Shop::ReleaseResources() {
    if (!loaded) return;
    // Needs no null test: RestoreResources sets loaded only after checking gui.
    gui->ReleaseResources();
    loaded = false;
}

int gcPagesItem_Shop::OnMouseUp(int /*button*/) {
    if (gui == nullptr) return 0;
    KS_GUI_EVENT* event = gui->root->DispatchRelease();
    gui->lastEvent = event;
    if (event != nullptr && event->id == kBuy) return MSG_RESULT_HANDLED;
    // A release on the greyed buy button is a click too: the shop says why
    // the offer cannot be bought now.
    auto* buy = Widget<KEL::KC_GUI_BUTTON5>(kBuy);
    // BuyGreyed has to come first. It is false for a missing button, so buy is not null when the
    // pointer test runs.
    return BuyGreyed() && buy->IsPointerOver() ? MSG_RESULT_HANDLED : 0;
}

bool gcPagesItem_Shop::BuyGreyed() {
    auto* buy = Widget<KEL::KC_GUI_BUTTON5>(kBuy);
    return buy != nullptr && buy->visible && buy->state == KEL::KC_GUI_BUTTON5::kDisabled;
}

void gcPagesItem_Shop::Refresh() {
    UpdateFromStore();
    if (loaded) {
        // RestoreResources does nothing while loaded is true, so the release is what lets a
        // changed picture load.
        ReleaseResources();
        RestoreResources();
    }
}

void gcPagesItem_Shop::UpdateFromStore() {
    gcScreenHost* host = gcScreens::Host();
    KCStoreItem* item = host != nullptr ? host->FindNextStoreItem(type) : nullptr;
    State next = State::kNormal;
    if (item != nullptr) {
        annotation = Localized(strings_, item->GetText("annotation"));
        const KCProperty* itemPrice = item->Find("price");
        // The number is kept even when an in-app product replaces the text below. An item priced
        // 300 then shows the store's text, but RefusalNote still compares coins with 300.
        price = itemPrice != nullptr ? itemPrice->asInt : 0;
        priceText = std::to_string(price);
        image = item->GetText("image");
        const std::string productName = item->GetText("inapp");
        if (InAppMode() && !productName.empty()) {
            const KS_PRODUCT* product = KCStoreManager::Instance().FindProduct(productName);
            // A product that is unknown or not yet confirmed shows the loading text. The state
            // stays kLoading until a later call finds the product valid.
            if (product == nullptr || !product->valid) {
                priceText = KEL::WideToUtf8(Localized(strings_, "loading"));
                next = State::kLoading;
            } else {
                priceText = product->priceText;
            }
        }
    } else {
        annotation = defaultAnnotation;
        price = 0;
        priceText.clear();
        image = defaultImage;
        next = State::kUnavailable;
    }
    // Set before ShowState, because UpdateButtons reads it on that path.
    hasStoreItem = item != nullptr;
    ApplyTexts();
    ShowState(next);
}

void gcPagesItem_Shop::ApplyTexts() {
    if (auto* title = Widget<KEL::KC_GUI_WLABEL>(kTitle)) title->SetTextWide(Localized(strings_, type));
    // An empty annotation or image leaves the widget as it was. The price below is written even
    // when empty, which clears the old one once no tier is left.
    if (auto* label = Widget<KEL::KC_GUI_WLABEL>(kAnnotation); label != nullptr && !annotation.empty()) {
        label->SetTextWide(annotation);
    }
    if (auto* label = Widget<KEL::KC_GUI_WLABEL>(kPrice)) label->SetText(priceText);
    if (auto* picture = Widget<KEL::KC_GUI_IMAGE>(kImage); picture != nullptr && !image.empty()) {
        picture->SetTexture(image);
    }
}

void gcPagesItem_Shop::ShowState(State value) {
    state = value;
    SetGuiVisible(kUnavailable, value == State::kUnavailable);
    SetGuiVisible(kImage, true);
    SetGuiVisible(kBuy, value != State::kUnavailable);
    // While loading, the buy button is visible but disabled; only kNormal lets it be enabled.
    UpdateButtons(value == State::kNormal);
}

const char* gcPagesItem_Shop::RefusalNote(int coins) const {
    gcScreenHost* host = gcScreens::Host();
    gcPlayer* player = gcScreens::CurrentPlayer();
    // Null here means there is no reason to give, not that a purchase would work.
    if (host == nullptr || player == nullptr || !hasStoreItem || state != State::kNormal) return nullptr;
    // The order decides which note wins: with full hearts and too few coins, the player hears
    // about the hearts.
    if (gameplayOnly && !host->IsLevelActive()) return "note_shop_in_level";
    if (type == "refill_hint" && !host->CanRefillHints()) return "note_shop_hints_left";
    // Update is more than a query: it first gives back the hearts that are due, and is true only
    // if one is still being waited for.
    if (type == "life_refill" && !player->health.Update()) return "note_shop_hearts_full";
    if (coins < price) return "note_shop_coins";
    return nullptr;
}

void gcPagesItem_Shop::UpdateButtons(bool allowed) {
    gcScreenHost* host = gcScreens::Host();
    gcPlayer* player = gcScreens::CurrentPlayer();
    // Without a host or a current player the button keeps the look it had.
    if (gui == nullptr || host == nullptr || player == nullptr) return;
    const bool contextOk = !gameplayOnly || host->IsLevelActive();
    bool kindOk = true;
    if (type == "refill_hint") {
        kindOk = host->CanRefillHints();
    } else if (type == "life_refill") {
        kindOk = player->health.Update();
    }
    gcScreens::SetButtonLook(Widget<KEL::KC_GUI_BUTTON5>(kBuy),
                                 allowed && hasStoreItem && contextOk && kindOk);
}
