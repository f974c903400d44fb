/*
 * Sells offers from a paged grid, for the player's coins or through the store service, and holds a
 * running level still meanwhile. The grid gets its cells from CreateItem and reports clicks to
 * OnItemClick, which looks up the next item of the clicked kind and hands it to Buy. InAppMode
 * chooses between the two ways of paying wherever that matters. A change of the money statistic
 * comes back through the event closure to Refresh, which rewrites the money label and updates the
 * coin buttons.
 */
#include "game/screens/gcWindow_Shop.h"

#include <algorithm>
#include <string>

#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/core/KelUtf8.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/gameplay/gcGameEvents.h"
#include "game/progress/KCStoreItem.h"
#include "game/progress/KCStoreManager.h"
#include "game/screens/gcPagesItem_Shop.h"
#include "game/progress/gcPlayer.h"
#include "game/screens/gcScreenTools.h"

namespace {

// Controls of the window.
constexpr int kClose = 1;
constexpr int kRestore = 7;
constexpr int kOfferwall = 9;
// Its money label.
constexpr int kMoney = 2;
// The frame the offers stand on: a note about an offer stays inside it.
constexpr int kFrame = 20;

// A missing "inapp" property and an empty one both mean that offers cost coins.
bool InAppMode() {
    const KCProperty* inapp = gcConfig::Instance()->edition.Find("inapp");
    return inapp != nullptr && !inapp->text.empty();
}

}  // namespace

gcWindow_Shop::gcWindow_Shop() {
    // The closure goes into its slot before the window joins the dispatcher, so the slot is
    // already filled when the first event can arrive.
    Slot(EV_STATISTIC_CHANGED) = KEL::MakeClosure<&gcWindow_Shop::OnMoneyChanged>(this);
    if (gcContext* context = gcScreens::Context()) context->events.AddListener(this);
    // The grid reaches CreateItem and OnItemClick through this pointer, so it is set here, ahead
    // of the description file that OnLoad reads.
    pages.delegate = this;
    pages.content.parent = current;
}

// The drawables hold the bare address of a member. Members are destroyed before the base class, so
// without this the list would briefly point at a dead grid.
gcWindow_Shop::~gcWindow_Shop() { drawables.Remove(&pages); }

void gcWindow_Shop::OnLoad(const pugi::xml_node& root) {
    const pugi::xml_node description = root.child("gPages");
    if (!description) return;
    pages.LoadFile(description.attribute("file").as_string());
    drawables.objects.push_back(&pages);
}

void gcWindow_Shop::OnShowBegin() {
    gcScreens::SendCommand("gameplay::pause");
    Refresh();
    // Posted after Refresh, so a listener that reacts at once finds the label and cells already up
    // to date.
    if (gcContext* context = gcScreens::Context()) context->events.Post(EV_SHOP_OPENING);
}

void gcWindow_Shop::OnShown() {
    if (gcContext* context = gcScreens::Context()) context->events.Post(EV_SHOP_SHOWN, true);
}

void gcWindow_Shop::OnHidden() {
    // Outside a level there is nothing to resume, and the hint count below is left alone too.
    if (!gcScreens::IsLevelActive()) return;
    // With "GP_Menu" open the level stays paused and no closing event goes out, but the hint count
    // is still cleared.
    if (!gcScreens::IsOpen("GP_Menu")) {
        gcScreens::SendCommand("gameplay::resume");
        gcScreens::Context()->events.Post(EV_SHOP_CLOSED, true);
    }
    gcPlayer* player = gcScreens::CurrentPlayer();
    if (player != nullptr && player->GetItemCount("refill_hint") > 0) player->items["refill_hint"] = 0;
}

void gcWindow_Shop::OnRefresh() { Refresh(); }

void gcWindow_Shop::OnControl(int id) {
    switch (id) {
        case kClose:
            if (shown) Hide(false);
            break;
        case kRestore:
            if (InAppMode() && KCStoreManager::Instance().wrapper) KCStoreManager::Instance().wrapper->Restore();
            break;
        case kOfferwall:
            gcScreens::Open("Offerwall", false);
            break;
        default:
            break;
    }
}

KEL::KCPagesItem* gcWindow_Shop::CreateItem(const pugi::xml_node& element, int index) {
    gcContext* context = gcScreens::Context();
    // Without a context the cell is made with a null string table.
    return new gcPagesItem_Shop(element, index, context != nullptr ? &context->strings : nullptr);
}

void gcWindow_Shop::OnItemClick(KEL::KCPagesItem* item) {
    auto* cell = dynamic_cast<gcPagesItem_Shop*>(item);
    gcScreenHost* host = gcScreens::Host();
    if (cell == nullptr || host == nullptr) return;
    // A greyed offer says why it cannot be bought now.
    if (gcPlayer* player = gcScreens::CurrentPlayer(); player != nullptr && !InAppMode()) {
        // In money mode a refusal ends the click here with a note. In-app mode skips this, since
        // the amount of coins says nothing about a store purchase.
        if (const char* note = cell->RefusalNote(player->GetStatistic("money"))) {
            gcScreens::NoteRoom room;
            if (gui != nullptr && gui->root != nullptr) {
                const gcScreens::ScreenRect frame = gcScreens::PanelRect(gui->root->FindById(kFrame));
                // A frame without width is not used, and the note's room then keeps its default
                // bounds.
                if (frame.Width() > 0.0f) room.inside = frame;
            }
            gcScreens::Note(note, room);
            return;
        }
    }
    // A greyed offer buys nothing, whatever the reason.
    if (cell->BuyGreyed()) return;
    // The cell stands for a kind of item, so the item itself is looked up at click time. No result
    // means nothing is left to buy, and the click does nothing.
    if (KCStoreItem* next = host->FindNextStoreItem(cell->type)) Buy(next);
}

void gcWindow_Shop::OnMoneyChanged(std::string key, const KCProperty* /*property*/) {
    // The closure is called with the changed statistic's key, and changes of others must not
    // rebuild the cells' state.
    if (key == "money") Refresh();
}

void gcWindow_Shop::Refresh() {
    gcPlayer* player = gcScreens::CurrentPlayer();
    if (player == nullptr) return;
    const KCProperty* money = player->statistic.Find("money");
    // A player who has no money entry yet sees "0" rather than the label's old text.
    if (auto* label = Widget<KEL::KC_GUI_WLABEL>(kMoney)) label->SetText(money != nullptr ? money->text : "0");
    const int amount = player->GetStatistic("money");
    const bool moneyMode = !InAppMode();
    for (KEL::KCPagesItem* cell : pages.cells) {
        // The cell is refreshed before its price is read below, so the comparison uses the price
        // as it stands after the message.
        cell->Message(MSG_REFRESH, 0, 0, 0, nullptr);
        if (auto* shopCell = dynamic_cast<gcPagesItem_Shop*>(cell); shopCell != nullptr && moneyMode) {
            // The exact price is enough: with 50 coins an offer at 50 is enabled and one at 51 is
            // not. In-app mode skips this call.
            shopCell->UpdateButtons(amount >= shopCell->price);
        }
    }
}

void gcWindow_Shop::Buy(KCStoreItem* item) {
    gcScreenHost* host = gcScreens::Host();
    if (item == nullptr || host == nullptr) return;
    if (InAppMode()) {
        KCStoreManager& store = KCStoreManager::Instance();
        const KS_PRODUCT* product = store.FindProduct(item->GetText("inapp"));
        // This hands the product to the store and returns; no item count or coin changes in this
        // branch. An unknown or invalid product, or a missing wrapper, leaves the click without
        // effect.
        if (product != nullptr && product->valid && store.wrapper) store.wrapper->Purchase(product->productId);
        return;
    }
    // Coins: what the item sells is applied at once, and saved with the
    // coins it took.
    if (!host->BuyWithCoins(*item)) return;
    // The money change refreshes the shop through the bus; refreshing here
    // too keeps the cells right whether or not the statistics are followed.
    Refresh();
}
