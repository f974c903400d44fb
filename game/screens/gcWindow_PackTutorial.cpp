/*
 * Reuses the pack grid for category 1 but leaves out locks, prices and stars, so a click goes
 * straight to OpenLevelsOf.
 */
#include "game/screens/gcWindow_PackTutorial.h"

#include "engine/windows/KCWindowRegistry.h"
#include "game/screens/gcScreenTools.h"

KCWindow* gcWindow_PackTutorial::Create() { return new gcWindow_PackTutorial; }

namespace {
const bool kRegistered = (KCWindowRegistry::Register("TWindow_PackTutorial", &gcWindow_PackTutorial::Create), true);
}

// The base version would also call RefreshItems, which walks only the regular packs.
void gcWindow_PackTutorial::OnShowBegin() { gcScreens::Open(TitleWindow()); }

void gcWindow_PackTutorial::OnItemClick(KEL::KCPagesItem* item) {
    if (item == nullptr) return;
    const KCProperty* nameProperty = item->GetProperty("name");
    chosenPack = nameProperty != nullptr ? nameProperty->text : std::string();
    OpenLevelsOf(chosenPack);
}
