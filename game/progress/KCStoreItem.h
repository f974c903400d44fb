#pragma once
// The shop's items, read from the store document: each item is a property
// map ("name", "price", "annotation", "image", "inapp", "value", "endless")
// with child items that are the further tiers of the same kind, so the shop
// offers the first tier that gives more than the player already owns.
//
//   <store>
//     <item name="life" price="300" value="4" InAppKey="life">
//       <item name="life" price="600" value="5" InAppKey="life"/>
//     </item>
//     <item name="life_refill" price="100" value="-1" endless="true"/>
//   </store>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/KCPropertyMap.h"

class KCStoreItem : public KCPropertyMap {
public:
    // Tiers nested deeper than this below a top-level item are skipped (with
    // a line on stderr), so no document can exhaust the stack.
    static constexpr int kMaxDepth = 64;

    // Sets the seven properties from the element's attributes (missing ones
    // read as empty text, "endless" as false; "endless" is true when its
    // first character is '1', 'T', 't', 'Y' or 'y'), then makes a child item
    // of the first child element named "item" and of every element after it,
    // whatever its name.
    explicit KCStoreItem(pugi::xml_node element, int depth = 0);
    KCStoreItem(const KCStoreItem&) = delete;
    KCStoreItem& operator=(const KCStoreItem&) = delete;
    ~KCStoreItem() override = default;

    // The text of a property ("" when missing) and the integer view of
    // "value" (0 when it is not a number).
    std::string GetText(const std::string& key) const;
    int GetValue() const;
    bool IsEndless() const;

    // This item when its name is `name` and it is endless or gives more than
    // `count`; otherwise the first match among the children, depth first in
    // document order; null when none.
    KCStoreItem* FindTier(const std::string& name, int count);

    std::vector<std::unique_ptr<KCStoreItem>> children;  // in document order
};

class KCStoreItemList {
public:
    // False for a null element. Otherwise appends one item per element from
    // the root's first child named "item" through all elements after it (the
    // list is not cleared first); true.
    bool Load(pugi::xml_node root);
    // Deletes every item.
    void Clear();
    // The first tier of that name giving more than `count` (the player's
    // count of the item), or an endless item of that name; depth first in
    // document order; null when none.
    KCStoreItem* FindItem(const std::string& name, int count) const;

    std::vector<std::unique_ptr<KCStoreItem>> items;  // top-level items in document order
};
