/*
 * Introduces a level: it pauses the game as the window begins to show, fills in the level number
 * and a random tip, and once hidden resumes the game and starts the tutorial. The close button
 * only calls Hide; the resume hangs on OnHidden, so a showing that never reaches it would leave
 * the level paused.
 */
#include "game/screens/gcWindow_GameStart.h"


#include "engine/core/KelEngine.h"
#include "engine/core/KelFormat.h"
#include "engine/core/KelRandom.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/resources/KCStringTable.h"
#include "engine/windows/KCWindowManager.h"
#include "engine/windows/KCWindowRegistry.h"
#include "game/progress/KCLevel.h"
#include "game/screens/gcScreenLinks.h"
#include "game/screens/gcScreenTools.h"
#include "game/tutorial/gcTutorialManager.h"

namespace {

constexpr int kClose = 1;
constexpr int kLevelLabel = 2;
constexpr int kTipLabel = 3;

const bool kRegistered = (KCWindowRegistry::Register(gcWindow_GameStart::kType, &gcWindow_GameStart::Create), true);


}  // namespace

KCWindow* gcWindow_GameStart::Create() {
    (void)kRegistered;
    return new gcWindow_GameStart();
}

void gcWindow_GameStart::OnLoadSettings(const pugi::xml_node& element) { settings.Load(element); }

std::size_t gcWindow_GameStart::PickTip(std::uint32_t seed, std::size_t count) {
    KEL::SeedRandom(seed);
    // Covers 0 too, so the modulo below never divides by zero.
    if (count <= 1) return 0;
    // For example, a drawn 13 with 5 tips gives index 3.
    return static_cast<std::size_t>(KEL::NextRandom() % static_cast<std::uint32_t>(count));
}

void gcWindow_GameStart::OnShowBegin() {
    const gcScreenLinks& links = gcScreens::Links();
    links.Send("gameplay::pause");
    const KCLevel* level = links.CurrentLevel();
    const KCProperty* number = level != nullptr ? const_cast<KCLevel*>(level)->GetProperty("number") : nullptr;
    const unsigned levelNumber = number != nullptr ? number->asUnsigned : 0u;
    gcScreens::FormatLabel(gcScreens::Label(this, kLevelLabel), &m_levelFormat, levelNumber);
    if (KEL::KC_GUI_WLABEL* tip = gcScreens::Label(this, kTipLabel)) {
        // No tips: the label stays empty.
        std::wstring text;
        if (!settings.entries.empty()) {
            // The frame time varies the tip between showings; with no timer the seed is 0 and the
            // draw repeats.
            const std::uint32_t seed = KEL::g_FrameTimer != nullptr ? KEL::g_FrameTimer->currentTime : 0u;
            const std::size_t index = PickTip(seed, settings.entries.size());
            // The index is looked up as a name: with 5 entries the keys must run from 0 to 4, and
            // a gap leaves the label empty.
            const KCProperty* key = settings.Find(std::to_string(index));
            if (key != nullptr && manager != nullptr && manager->strings != nullptr) {
                text = manager->strings->GetTextW(key->text);
            }
        }
        // Written even when empty, so an earlier tip does not stay.
        tip->SetTextWide(text);
    }
}

void gcWindow_GameStart::OnHidden() {
    const gcScreenLinks& links = gcScreens::Links();
    links.Send("gameplay::resume");
    if (KCLevel* level = links.CurrentLevel()) gcTutorialManager::Instance().ShowStep(level->Name(), 0);
}

void gcWindow_GameStart::OnControl(int id) {
    // The shown test keeps a repeated click from hiding a window that is already gone.
    if (id == kClose && shown != 0) Hide(false);
}
