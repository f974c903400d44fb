/*
 * Pairs the kType of each window class with its Create function, so that the registry can build a
 * window from the type alone. A further in-level window type needs its own line here.
 */
#include "game/screens/gcLevelWindowTypes.h"

#include "engine/windows/KCWindowRegistry.h"
#include "game/screens/gcWindow_GameFinish.h"
#include "game/screens/gcWindow_GameMenu.h"
#include "game/screens/gcWindow_GameStart.h"
#include "game/tutorial/gcWindow_TutorialStep.h"

void gcRegisterLevelWindowTypes() {
    KCWindowRegistry::Register(gcWindow_GameStart::kType, &gcWindow_GameStart::Create);
    KCWindowRegistry::Register(gcWindow_GameMenu::kType, &gcWindow_GameMenu::Create);
    KCWindowRegistry::Register(gcWindow_GameFinish::kType, &gcWindow_GameFinish::Create);
    KCWindowRegistry::Register(gcWindow_TutorialStep::kType, &gcWindow_TutorialStep::Create);
}
