#include "game/app/gcContext.h"

gcContext::gcContext() {
    sounds.enabled = false;
    sounds.interval = 1.0f;
    sounds.accumulator = 0.0f;
    trophies.dispatcher = &events;
}

KCWindow* gcContext::CreateGameWindow(const pugi::xml_document& /*description*/) { return nullptr; }
