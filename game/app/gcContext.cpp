#include "game/app/gcContext.h"

#include <cstring>

#include "engine/windows/KCWindow_Editbox.h"
#include "engine/windows/KCWindow_Simple.h"
#include "game/screens/gcWindow_Help.h"
#include "game/screens/gcWindow_Offerwall.h"
#include "game/screens/gcWindow_Options.h"
#include "game/screens/gcWindow_Shop.h"
#include "game/screens/gcWindow_Trophy.h"
#include "game/screens/gcWindow_TrophyGet.h"

gcContext::gcContext() {
    sounds.enabled = false;
    sounds.interval = 1.0f;
    sounds.accumulator = 0.0f;
    trophies.dispatcher = &events;
}

KCWindow* gcContext::CreateGameWindow(const pugi::xml_document& description) {
    const pugi::xml_node element = description.first_child();
    const pugi::xml_attribute type = element.attribute("_type");
    if (!type || !element.attribute("_name")) return nullptr;
    KCWindow* window = nullptr;
    const char* name = type.as_string();
    if (std::strcmp(name, "GG_WINDOW_OPTIONS") == 0) window = new gcWindow_Options;
    else if (std::strcmp(name, "G_WINDOW_EDITBOX") == 0) window = new KCWindow_Editbox;
    else if (std::strcmp(name, "GG_WINDOW_HELP") == 0) window = new gcWindow_Help;
    else if (std::strcmp(name, "GG_WINDOW_TROPHY") == 0) window = new gcWindow_Trophy;
    else if (std::strcmp(name, "G_WINDOW_SIMPLE") == 0) window = new KCWindow_Simple;
    else if (std::strcmp(name, "GG_WINDOW_TROPHY_GET") == 0) window = new gcWindow_TrophyGet;
    else if (std::strcmp(name, "GG_WINDOW_SHOP") == 0) window = new gcWindow_Shop;
    else if (std::strcmp(name, "GG_WINDOW_OFFERWALL") == 0) window = new gcWindow_Offerwall;
    if (window == nullptr) return nullptr;
    window->LoadDescription(element);
    window->InitTransforms();
    return window;
}
