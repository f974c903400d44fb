#include "game/app/gcContext.h"

#include <string>

#include "engine/windows/KCWindow_Editbox.h"
#include "engine/windows/KCWindow_Simple.h"
#include "game/screens/gcWindow_BarHealth.h"
#include "game/screens/gcWindow_BarMoney.h"
#include "game/screens/gcWindow_ConfirmEx.h"
#include "game/screens/gcWindow_Level.h"
#include "game/screens/gcWindow_PackTutorial.h"
#include "game/screens/gcWindow_Players.h"
#include "game/screens/gcWindow_Sidebar.h"
#include "game/screens/gcWindow_Title.h"
#include "game/screens/gcWindow_TitleTop.h"

gcContext::gcContext() {
    sounds.enabled = false;
    sounds.interval = 1.0f;
    sounds.accumulator = 0.0f;
}

namespace {

template <class T>
KCWindow* Make() {
    return new T;
}

// The game window types the factory makes, in the order they are compared.
struct FactoryEntry {
    const char* type;
    KCWindow* (*create)();
};
const FactoryEntry kFactory[] = {
    {"WindowSidebar", &Make<gcWindow_Sidebar>},
    {"G_WINDOW_EDITBOX", &Make<KCWindow_Editbox>},
    {"GG_WINDOW_LEVEL", &Make<gcWindow_Level>},
    {"G_WINDOW_SIMPLE", &Make<KCWindow_Simple>},
    {"GG_WINDOW_SUNIME", &Make<gcWindow_BarMoney>},
    {"GG_WINDOW_HEALTH", &Make<gcWindow_BarHealth>},
};

}  // namespace

// The classes that register their own types; named here so that any link
// against the game library keeps their registrations.
extern KCWindow* (*const g_SelfRegisteredWindows[])();
KCWindow* (*const g_SelfRegisteredWindows[])() = {
    &gcWindow_Title::Create, &gcWindow_TitleTop::Create,     &gcWindow_Players::Create,
    &gcWindow_Pack::Create,  &gcWindow_PackTutorial::Create, &gcWindow_ConfirmEx::Create,
};

KCWindow* gcContext::CreateGameWindow(const pugi::xml_document& description) {
    const pugi::xml_node element = description.first_child();
    const pugi::xml_attribute type = element.attribute("_type");
    if (!type || !element.attribute("_name")) return nullptr;
    for (const FactoryEntry& entry : kFactory) {
        if (std::string(type.value()) != entry.type) continue;
        KCWindow* window = entry.create();
        window->LoadDescription(element);
        window->InitTransforms();
        return window;
    }
    return nullptr;
}
