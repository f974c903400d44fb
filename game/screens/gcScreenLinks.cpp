/*
 * Holds the program's single set of links and answers the screens' questions through it, giving
 * null, false or no action where a link is null.
 */
#include "game/screens/gcScreenLinks.h"

#include "game/progress/KCLevel.h"
#include "game/progress/KCPack.h"
#include "game/progress/KCPackManager.h"
#include "game/progress/KCPlayerManager.h"
#include "game/progress/gcPlayer.h"

gcScreenLinks& gcScreens::Links() {
    static gcScreenLinks links;
    return links;
}

KCPack* gcScreenLinks::CurrentPack() const { return packs != nullptr ? packs->current : nullptr; }

KCLevel* gcScreenLinks::CurrentLevel() const {
    KCPack* pack = CurrentPack();
    return pack != nullptr ? pack->currentLevel : nullptr;
}

gcPlayer* gcScreenLinks::CurrentPlayer() const {
    // The cast gives null both when nobody is current and when the current player is not a
    // gcPlayer, so callers need one test.
    return players != nullptr ? dynamic_cast<gcPlayer*>(players->current) : nullptr;
}

bool gcScreenLinks::IsTutorialPack() const {
    const KCPack* pack = CurrentPack();
    return pack != nullptr && pack->category == KCPack::kTutorial;
}

void gcScreenLinks::Send(const std::string& command) const {
    if (host != nullptr) host->SendCommand(command);
}
