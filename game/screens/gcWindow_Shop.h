#pragma once
// The shop: a paged grid of offers, one cell per kind of store item
// (gcPagesItem_Shop). Buying takes game money, or goes through the store
// service when the edition names an in-app purchase list. Opened over a
// running level it pauses the level and announces its opening, shown and
// closed moments (events 25, 26, 27); closing resumes the level unless the
// pause menu holds it. It follows money changes on the event bus for its
// whole life, also while hidden.
#include <pugixml.hpp>

#include "engine/core/gListener.h"
#include "engine/pages/KCPages.h"
#include "engine/windows/KCWindow.h"

class KCStoreItem;
struct KCProperty;

class gcWindow_Shop : public KCWindow, public KIPagesDelegate, public KEL::gListener {
public:
    // Registers its money listener with the context's dispatcher; the grid
    // hangs under the window's current transform.
    gcWindow_Shop();
    // Takes the grid out of the drawables before it goes.
    ~gcWindow_Shop() override;

    // The root's child "gPages" names the grid description ("file").
    void OnLoad(const pugi::xml_node& root) override;
    // Pauses the level, refreshes, posts EV_SHOP_OPENING at once.
    void OnShowBegin() override;
    // Queues EV_SHOP_SHOWN.
    void OnShown() override;
    // Resumes the level (and queues EV_SHOP_CLOSED) unless "GP_Menu" is open;
    // a level's "refill_hint" count goes back to 0.
    void OnHidden() override;
    void OnRefresh() override;
    // 1 closes, 7 restores purchases (in-app mode), 9 opens "Offerwall".
    void OnControl(int id) override;

    KEL::KCPagesItem* CreateItem(const pugi::xml_node& element, int index) override;
    // Buys the cell's next tier, when there is one.
    void OnItemClick(KEL::KCPagesItem* item) override;

    // The event-28 closure: a "money" change refreshes the shop.
    void OnMoneyChanged(std::string key, const KCProperty* property);
    // The money label (2), then each cell refreshed and, in money mode, its
    // button enabled by the money; nothing without a current player.
    void Refresh();
    // In-app mode: the store purchase of the item's product (when valid).
    // Money mode, with enough money: the item count set (value >= 0),
    // "gameplay::buy::" + name sent, the price taken, the game saved.
    void Buy(KCStoreItem* item);

    KCPages pages;
};
