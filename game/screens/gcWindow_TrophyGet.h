#pragma once
// The popup that announces a trophy just won: its picture, title,
// description and bonus. The game appends each granted trophy to `pending`
// and queues the window once per trophy; every opening shows the newest
// pending one. The first grant opens the window at once, so a trophy granted
// later in the same step takes its place at the window's first update:
// several won together appear newest first. It pauses a running level while
// open and resumes only a level its own opening paused.
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/KelTypes.h"
#include "engine/media/KCFontLibrary.h"
#include "engine/windows/KCWindow.h"
#include "game/app/gcGameWindowLinks.h"

namespace KEL {
class G_TROPHY;
class KC_GUI_IMAGE;
class KC_GUI_WLABEL;
}  // namespace KEL

class gcWindow_TrophyGet : public KCWindow, public gcTrophyPresenter {
public:
    static constexpr int kClose = 1;
    static constexpr int kImage = 2;
    static constexpr int kBonus = 3;

    // A trophy the game granted, presented at a later opening.
    void AddTrophy(KEL::G_TROPHY* trophy) override { pending.push_back(trophy); }

    // "fontTitle" and "fontDescription" with their "shift" offsets.
    void OnLoadSettings(const pugi::xml_node& settings) override;
    void OnLoadGui(const pugi::xml_node& gui) override;
    // Takes the newest pending trophy (nothing without one) and pauses the
    // level.
    void OnShowBegin() override;
    // The title and the description in their fonts at the window's place.
    void OnDrawOver() override;
    // At the first update after an opening: a trophy granted since then is
    // shown instead, the one shown goes back to the oldest place.
    void OnUpdate() override;
    // Resumes the level when this window's opening paused it.
    void OnHidden() override;
    // 1 hides the popup.
    void OnControl(int id) override;

    std::wstring title;
    std::wstring description;
    std::wstring bonusFormat;  // the bonus label's own text, captured on first use
    bool bonusFormatCaptured = false;
    KS_FONT_STYLE fontTitle;
    KS_FONT_STYLE fontDescription;
    KS_VECTOR2 titleOffset{0.0f, 0.0f};
    KS_VECTOR2 descriptionOffset{0.0f, 0.0f};
    KEL::KC_GUI_WLABEL* bonusLabel = nullptr;  // not owned
    KEL::KC_GUI_IMAGE* image = nullptr;        // not owned
    std::vector<KEL::G_TROPHY*> pending;       // not owned, oldest first
    // Whether this window's opening paused the level it resumes.
    bool pausedLevel = false;
    KEL::G_TROPHY* shown = nullptr;  // not owned
    bool firstUpdate = false;

private:
    // The trophy's texts, picture and bonus into the popup.
    void Present(KEL::G_TROPHY* trophy);
    void PrintStyled(const KS_FONT_STYLE& style, float x, float y, const std::wstring& text);
};
