#pragma once
// Registers the window types of the in-level windows and the tutorial steps
// ("TWindow_GameStart", "TWindow_GameMenu", "TWindow_GameFinish",
// "TWindow_TutorialStep"). Each class also registers itself at static
// initialisation; calling this makes sure a link that drops unreferenced
// objects cannot lose them. Idempotent.
void gcRegisterLevelWindowTypes();
