#pragma once
// The level intro ("GP_Start"): pauses the level while it stands, shows the
// level's number and one tip drawn at random, and when it has gone resumes
// the level and starts the level's tutorial steps, if it has any.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/KCPropertyMap.h"
#include "engine/windows/KCWindow.h"

class gcWindow_GameStart : public KCWindow {
public:
    static constexpr const char* kType = "TWindow_GameStart";

    static KCWindow* Create();

    // The settings element: its entries are the tips ("0", "1", ... to
    // text-table keys).
    void OnLoadSettings(const pugi::xml_node& settings) override;
    // "gameplay::pause"; the level label and the tip.
    void OnShowBegin() override;
    // "gameplay::resume", then step 0 of the current level's tutorial.
    void OnHidden() override;
    // Control 1 closes the intro.
    void OnControl(int id) override;

    // Reseeds the engine's generator with `seed` and picks one of `count`
    // tips: 0 for one tip (the generator is not stepped), else the stepped
    // state modulo the count. Meaningless for a count of 0.
    static std::size_t PickTip(std::uint32_t seed, std::size_t count);

    KCPropertyMap settings;

private:
    std::wstring m_levelFormat;  // label 2's text, kept as format from the first show
};
