/*
 * Stores the key and the manager pointer for derived stores.
 */
#include "game/progress/KC_IGP_WRAPPER_I.h"

namespace KEL {

bool KC_IGP_WRAPPER_I::Init(const std::string& key, void*, KCStoreManager* owner) {
    appKey = key;
    manager = owner;
    return true;
}

}  // namespace KEL
