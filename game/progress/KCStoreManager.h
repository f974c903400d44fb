#pragma once
// The in-app purchase products and the store wrapper that buys them, read
// from the purchase document:
//
//   <products app_key="...">
//     <item name="life" product_id="kelvane.nonogram.life" type="consumable"/>
//   </products>
//
// Only children named exactly "item" are products; the first character of
// "type" gives the kind: 'C'/'c' consumable, 'N'/'n' non-consumable, else
// other. Without "app_key" the built-in default key is used.
#include <deque>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "game/progress/KC_IGP_WRAPPER_I.h"

class KCStoreManager {
public:
    // The program's built-in application key: 40 hexadecimal digits.
    static constexpr const char* kDefaultAppKey = "4b656c76616e652d6e6f6e6f6772616d2d303031";

    // The process-wide manager, made on first use with the desktop's test
    // store as its wrapper.
    static KCStoreManager& Instance();

    KCStoreManager();
    KCStoreManager(const KCStoreManager&) = delete;
    KCStoreManager& operator=(const KCStoreManager&) = delete;
    ~KCStoreManager();

    // False for a null root. Appends a record per "item" child (not valid
    // yet); with a wrapper, initialises it with the key (the root's "app_key"
    // when present, else `defaultKey`) and, when that succeeds, requests the
    // products. Answers the wrapper's Init result (true without a wrapper).
    bool Load(pugi::xml_node root, const std::string& defaultKey, void* window);
    // The record of exactly that name, or null.
    KS_PRODUCT* FindProduct(const std::string& name);
    // The record of exactly that store id, or null.
    KS_PRODUCT* FindProductById(const std::string& productId);

    // In document order. A deque, so records stay where they are when later
    // documents add more (the wrapper keeps a pointer to a pending one).
    std::deque<KS_PRODUCT> products;
    KC_IGP_DELEGATE* delegate = nullptr;  // not owned; the game object
    std::unique_ptr<KC_IGP_WRAPPER_I> wrapper;
};
