/*
 * Builds a tree of shop items from XML and searches it for the tier to offer. Each constructor
 * copies its element's attributes into the property map and then makes its children, which it
 * owns. A search returns a bare pointer into that tree, valid until the list is cleared or
 * destroyed.
 */
#include "game/progress/KCStoreItem.h"

#include <cstdio>

#include "engine/core/KelText.h"
#include "game/progress/KCPlayer.h"

namespace {

// The element itself and every element sibling after it.
template <class Fn>
void ForEachElementFrom(pugi::xml_node first, Fn fn) {
    for (pugi::xml_node node = first; node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element) fn(node);
    }
}

}  // namespace

KCStoreItem::KCStoreItem(pugi::xml_node element, int depth) {
    SetString("name", element.attribute("name").as_string());
    SetString("price", element.attribute("price").as_string());
    SetString("annotation", element.attribute("annotation").as_string());
    SetString("image", element.attribute("image").as_string());
    SetString("inapp", element.attribute("InAppKey").as_string());
    SetString("value", element.attribute("value").as_string());
    SetBool("endless", KEL::ParseFlag(element.attribute("endless").as_string()));
    pugi::xml_node first = element.child("item");
    // An item without children leaves before the depth check, so the deepest allowed item prints
    // no warning.
    if (!first) return;
    // Top-level items have depth 0, so an item at depth 64 is still made with its properties, but
    // its children are not.
    if (depth >= kMaxDepth) {
        std::fprintf(stderr, "store: items nested deeper than %d levels; skipped\n", kMaxDepth);
        return;
    }
    ForEachElementFrom(first, [&](pugi::xml_node node) {
        children.push_back(std::make_unique<KCStoreItem>(node, depth + 1));
    });
}

std::string KCStoreItem::GetText(const std::string& key) const {
    const KCProperty* p = Find(key);
    return p != nullptr ? p->text : std::string();
}

int KCStoreItem::GetValue() const {
    const KCProperty* p = Find("value");
    return p != nullptr ? p->asInt : 0;
}

bool KCStoreItem::IsEndless() const {
    const KCProperty* p = Find("endless");
    return p != nullptr && p->asInt != 0;
}

KCStoreItem* KCStoreItem::FindTier(const std::string& name, int count) {
    // With the life tiers 4 and 5, a player owning 4 fails 4 < 4 here and gets the child, as 4 <
    // 5; one owning 5 gets null. An endless item matches at any count, so its value of -1 does not
    // matter.
    if (GetText("name") == name && (IsEndless() || count < GetValue())) return this;
    for (const auto& child : children) {
        if (KCStoreItem* found = child->FindTier(name, count)) return found;
    }
    return nullptr;
}

bool KCStoreItemList::Load(pugi::xml_node root) {
    if (!root) return false;
    ForEachElementFrom(root.child("item"),
                       [&](pugi::xml_node node) { items.push_back(std::make_unique<KCStoreItem>(node)); });
    return true;
}

void KCStoreItemList::Clear() { items.clear(); }

KCStoreItem* KCStoreItemList::FindItem(const std::string& name, int count) const {
    for (const auto& item : items) {
        if (KCStoreItem* found = item->FindTier(name, count)) return found;
    }
    return nullptr;
}
