#include "game/app/gcContext.h"

gcContext::gcContext() {
    sounds.enabled = false;
    sounds.interval = 1.0f;
    sounds.accumulator = 0.0f;
}

KCWindow* gcContext::CreateGameWindow(const pugi::xml_document& /*description*/) { return nullptr; }
