// The game's window factory and label localisation.
#include <cstdio>
#include <cstring>

#include "engine/gui/KelGuiXml.h"
#include "engine/windows/KCWindow.h"
#include "engine/windows/KCWindow_Editbox.h"
#include "engine/windows/KCWindow_Simple.h"
#include "game/app/gcApp.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/screens/gcWindow_BarHealth.h"
#include "game/screens/gcWindow_BarMoney.h"
#include "game/screens/gcWindow_ConfirmEx.h"
#include "game/screens/gcWindow_Help.h"
#include "game/screens/gcWindow_Level.h"
#include "game/screens/gcWindow_Offerwall.h"
#include "game/screens/gcWindow_Options.h"
#include "game/screens/gcWindow_PackTutorial.h"
#include "game/screens/gcWindow_Players.h"
#include "game/screens/gcWindow_Shop.h"
#include "game/screens/gcWindow_Sidebar.h"
#include "game/screens/gcWindow_Title.h"
#include "game/screens/gcWindow_TitleTop.h"
#include "game/screens/gcWindow_Trophy.h"
#include "game/screens/gcWindow_TrophyGet.h"

namespace gcApp {
namespace {

// Gives each window class a plain function of one common signature, so that the constexpr table
// below can hold them all as simple pointers.
template <class Window>
KCWindow* Make() {
    // The new window has no description yet; CreateWindow fills it in and hands it to its caller.
    return new Window;
}

struct WindowType {
    // Matched with strcmp against the description's "_type", so the case and the whole text must
    // agree.
    const char* type;
    KCWindow* (*make)();  // null: the screen is not part of this build yet
};

// The game's window types, compared in this order. Each screen adds its
// class's Make here.
constexpr WindowType kWindowTypes[] = {
    {"GG_WINDOW_OPTIONS", &Make<gcWindow_Options>},
    {"WindowSidebar", &Make<gcWindow_Sidebar>},
    {"G_WINDOW_EDITBOX", &Make<KCWindow_Editbox>},
    {"GG_WINDOW_LEVEL", &Make<gcWindow_Level>},
    {"GG_WINDOW_HELP", &Make<gcWindow_Help>},
    {"GG_WINDOW_TROPHY", &Make<gcWindow_Trophy>},
    {"G_WINDOW_SIMPLE", &Make<KCWindow_Simple>},
    {"GG_WINDOW_TROPHY_GET", &Make<gcWindow_TrophyGet>},
    {"GG_WINDOW_SUNIME", &Make<gcWindow_BarMoney>},
    {"GG_WINDOW_SHOP", &Make<gcWindow_Shop>},
    {"GG_WINDOW_HEALTH", &Make<gcWindow_BarHealth>},
    {"GG_WINDOW_OFFERWALL", &Make<gcWindow_Offerwall>},
};

}  // namespace

// The screens that register their own types, named here so that any link
// against the game library keeps their registrations.
extern KCWindow* (*const g_SelfRegisteredWindows[])();
// The extern declaration above gives this const array external linkage. On its own, a const at
// namespace scope is local to its source file, and an unused table could be dropped together with
// the references it holds.
KCWindow* (*const g_SelfRegisteredWindows[])() = {
    &gcWindow_Title::Create, &gcWindow_TitleTop::Create,     &gcWindow_Players::Create,
    &gcWindow_Pack::Create,  &gcWindow_PackTutorial::Create, &gcWindow_ConfirmEx::Create,
};

// Looks the type up in kWindowTypes and builds the window in three steps: make, describe, place.
// Both attributes are checked before anything is allocated, so a null result leaves nothing to
// free.
KCWindow* CreateWindow(const pugi::xml_document& description) {
    pugi::xml_node element = description.document_element();
    pugi::xml_attribute type = element.attribute("_type");
    if (!type || !element.attribute("_name")) return nullptr;
    // A linear search where the first match wins: a second entry with the same type text would
    // never be reached.
    for (const WindowType& entry : kWindowTypes) {
        if (std::strcmp(entry.type, type.value()) != 0) continue;
        if (entry.make == nullptr) {
            std::fprintf(stderr, "Kelvane: window \"%s\": type \"%s\" is not in this build; skipped\n",
                         element.attribute("_name").value(), entry.type);
            return nullptr;
        }
        KCWindow* window = entry.make();
        window->LoadDescription(element);
        // Comes after LoadDescription, so the transforms are set up on a window that already has
        // its description.
        window->InitTransforms();
        return window;
    }
    // A type outside the table ends here without a message, unlike a listed type that has no make
    // function.
    return nullptr;
}

void LocalizeGuiTexts(KC_GUI_OBJECT* root) {
    gcContext* context = gcConfig::Instance()->context;
    // The context is null between gcConfig's Shutdown and the next Load; the labels then keep
    // their keys as text.
    if (context != nullptr) KEL::LocalizeGuiLabels(root, &context->strings);
}

}  // namespace gcApp
