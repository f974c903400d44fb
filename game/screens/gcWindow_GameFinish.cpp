/*
 * Presents a won level. Results come in through SetResults, which fills the labels and the rating
 * picture; showing then pauses the game, and once the window stands, the star animations are
 * queued. The settings map names the widgets and timings used by the stars, the rating and the
 * small picture, so OnLoadSettings has to run before these. The buttons lead on directly, after a
 * question, or through the fade, whose closure calls back into the window to hide it, switch
 * screens and end the fade.
 */
#include "game/screens/gcWindow_GameFinish.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/bots/KCBot.h"
#include "engine/bots/KCBot_Gui.h"
#include "engine/core/KelFormat.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_IMAGE.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/media/G_ANIMATION.h"
#include "engine/render/KC_MESH.h"
#include "engine/windows/KCWindowManager.h"
#include "engine/windows/KCWindowRegistry.h"
#include "engine/windows/KCWindow_Confirm.h"
#include "game/progress/KCLevel.h"
#include "game/progress/KCPack.h"
#include "game/progress/gcPlayer.h"
#include "game/screens/gcScreenLinks.h"
#include "game/screens/gcScreenTools.h"

namespace {

constexpr int kNext = 1;
constexpr int kRestart = 2;
constexpr int kBack = 3;
constexpr int kTimeLabel = 4;
constexpr int kHintsLabel = 5;
constexpr int kMistakesLabel = 6;
constexpr int kMoneyLabel = 7;
constexpr int kBestTimeLabel = 8;
constexpr int kLevelLabel = 9;
constexpr int kPlayerMoneyLabel = 10;

const bool kRegistered =
    (KCWindowRegistry::Register(gcWindow_GameFinish::kType, &gcWindow_GameFinish::Create), true);

// These functions fit a closure's pair of void pointer and function. The pointer has to be made
// from a gcWindow_GameFinish pointer: the class has two bases, so one made from a base pointer
// could be cast back wrongly.
void RestartAnswer(void* self, bool yes) { static_cast<gcWindow_GameFinish*>(self)->OnRestartAnswer(yes); }
void ToLevelsBehindFade(void* self) { static_cast<gcWindow_GameFinish*>(self)->ToLevels(); }
void AfterLastLevelBehindFade(void* self) { static_cast<gcWindow_GameFinish*>(self)->AfterLastLevel(); }

// Widens char by char, which holds for ASCII such as the digits of a number but not for multi-byte
// text.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

const KCProperty* LevelProperty(const char* key) {
    KCLevel* level = gcScreens::Links().CurrentLevel();
    return level != nullptr ? level->GetProperty(key) : nullptr;
}

}  // namespace

KCWindow* gcWindow_GameFinish::Create() {
    (void)kRegistered;
    return new gcWindow_GameFinish();
}

// The result stays within 1 to 3 for any input, negative counts included; SetResults relies on
// this when it indexes the rating keys with it less one.
int gcWindow_GameFinish::StarsFor(int mistakes) { return mistakes <= 0 ? 3 : mistakes == 1 ? 2 : 1; }

// A missing setting reads as 0, so without star_time the stars start together and without
// picture_margin the picture may fill the frame.
float gcWindow_GameFinish::SettingFloat(const char* key) const {
    const KCProperty* p = settings.Find(key);
    return p != nullptr ? p->asFloat : 0.0f;
}

KC_GUI_OBJECT* gcWindow_GameFinish::SettingWidget(const char* key) {
    const KCProperty* p = settings.Find(key);
    return p != nullptr ? gui->root->FindById(p->asInt) : nullptr;
}

void gcWindow_GameFinish::OnLoadSettings(const pugi::xml_node& element) {
    settings.Load(element);
    stars.clear();
    for (const char* key : {"star_one", "star_two", "star_three"}) {
        KC_GUI_OBJECT* star = SettingWidget(key);
        if (star == nullptr) {
            // All or nothing: with the list empty, OnShown's loop ends at once and SetResults has
            // no stars to hide.
            stars.clear();
            return;
        }
        stars.push_back(star);
    }
}

void gcWindow_GameFinish::ShowMoney() {
    // Without results the earned-money label keeps its text, while the player's total is still
    // written.
    if (m_results != nullptr) gcScreens::SetLabel(this, kMoneyLabel, std::to_wstring(m_results->money));
    const gcPlayer* player = gcScreens::Links().CurrentPlayer();
    const KCProperty* money = player != nullptr ? player->statistic.Find("money") : nullptr;
    gcScreens::SetLabel(this, kPlayerMoneyLabel, Wide(money != nullptr ? money->text : std::string("0")));
}

void gcWindow_GameFinish::SetResults(const gcLevelResults* results) {
    // Only the pointer is kept, so the results must outlive the window's use of them: OnShown and
    // PictureCells read them later.
    m_results = results;
    if (results != nullptr) {
        gcScreens::SetLabel(this, kHintsLabel, std::to_wstring(static_cast<int>(results->hintsUsed)));
        gcScreens::SetLabel(this, kMistakesLabel, std::to_wstring(results->mistakes));
    }
    ShowMoney();
    if (results != nullptr) gcScreens::SetLabel(this, kTimeLabel, KEL::FormatTime(results->time));
    const KCProperty* best = LevelProperty("time");
    gcScreens::SetLabel(this, kBestTimeLabel, KEL::FormatTime(best != nullptr ? best->asFloat : 0.0f));
    const KCProperty* number = LevelProperty("number");
    const unsigned levelNumber = number != nullptr ? number->asUnsigned : 0u;
    gcScreens::FormatLabel(gcScreens::Label(this, kLevelLabel), &m_levelFormat, levelNumber);
    // Hidden until OnShown's bots reveal them, so a second win does not open with the stars of the
    // first.
    for (KC_GUI_OBJECT* star : stars) star->SetVisible(false);
    static constexpr const char* kRatings[] = {"star_image_1", "star_image_2", "star_image_3"};
    // All three are hidden before one is shown, since the picture of an earlier result may still
    // be up. Two mistakes give rating 1 and star_image_1; none gives 3 and star_image_3.
    for (const char* key : kRatings) {
        if (KC_GUI_OBJECT* image = SettingWidget(key)) image->SetVisible(false);
    }
    const int rating = StarsFor(results != nullptr ? results->mistakes : 0);
    if (KC_GUI_OBJECT* image = SettingWidget(kRatings[rating - 1])) image->SetVisible(true);
}

void gcWindow_GameFinish::OnShowBegin() {
    gcScreens::Links().Send("gameplay::pause");
    // Drops star bots left from an earlier showing, so that OnShown's new ones do not run beside
    // them.
    bots.Clear();
    // The player's total may have changed since SetResults wrote it.
    ShowMoney();
}

void gcWindow_GameFinish::OnShown() {
    const int count = StarsFor(m_results != nullptr ? m_results->mistakes : 0);
    const float time = SettingFloat("star_time");
    float delay = 0.0f;
    // Bounded by the earned count and by the list, which may be empty. With two stars and a
    // star_time of 0.4 the delays are 0 and 0.4.
    for (int i = 0; i < count && i < static_cast<int>(stars.size()); ++i) {
        KC_GUI_OBJECT* star = stars[static_cast<std::size_t>(i)];
        if (auto* image = dynamic_cast<KEL::KC_GUI_IMAGE*>(star); image != nullptr && image->animation != nullptr) {
            // The right half of the strip: the full star.
            image->animation->SetUV(0, 0.5f, 0.0f);
            image->animation->SetUV(1, 1.0f, 0.0f);
            image->animation->SetUV(2, 1.0f, 1.0f);
            image->animation->SetUV(3, 0.5f, 1.0f);
        }
        // The pop and the show bot below get the same delay, so a star becomes visible just as its
        // own pop begins.
        bots.objects.push_back(new KEL::KCBot_Blob(time, SettingFloat("star_amplitude"), star->transform,
                                                   SettingFloat("star_frequency"), SettingFloat("star_decay"), 1.0f,
                                                   1.0f, delay));
        bots.objects.push_back(new KEL::KCBot_GuiShow(0.0f, delay, star));
        delay += time;
    }
}

std::vector<gcScreens::ScreenRect> gcWindow_GameFinish::PictureCells() {
    std::vector<gcScreens::ScreenRect> cells;
    if (m_results == nullptr || m_results->columns <= 0 || m_results->rows <= 0) return cells;
    const auto columns = static_cast<std::size_t>(m_results->columns);
    const auto rows = static_cast<std::size_t>(m_results->rows);
    // The loop below would read past the end of a picture shorter than its stated size, so such a
    // picture yields no cells.
    if (m_results->picture.size() < columns * rows) return cells;
    KC_GUI_OBJECT* frameWidget = SettingWidget("picture_frame");
    if (frameWidget == nullptr || !frameWidget->visible) return cells;
    const gcScreens::ScreenRect frame = gcScreens::PanelRect(frameWidget);
    const float margin = SettingFloat("picture_margin");
    // The smaller fit is taken so that cells stay square, then rounded down to whole pixels. For a
    // 200 by 100 frame with margin 10, 10 columns and 5 rows, 180/10 is 18 and 80/5 is 16, so the
    // size is 16; centring then leaves 20 pixels at the left and 10 at the top.
    const float size = std::floor(std::min((frame.Width() - 2.0f * margin) / static_cast<float>(columns),
                                           (frame.Height() - 2.0f * margin) / static_cast<float>(rows)));
    // A frame too small for one pixel per cell, or used up by its margins, draws nothing.
    if (size < 1.0f) return cells;
    const float left = std::floor(frame.left + (frame.Width() - size * static_cast<float>(columns)) / 2.0f);
    const float top = std::floor(frame.top + (frame.Height() - size * static_cast<float>(rows)) / 2.0f);
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t column = 0; column < columns; ++column) {
            if (m_results->picture[row * columns + column] == 0) continue;
            const float x = left + size * static_cast<float>(column);
            const float y = top + size * static_cast<float>(row);
            cells.push_back({x, y, x + size, y + size});
        }
    }
    return cells;
}

void gcWindow_GameFinish::OnDrawOver() {
    auto* cell = dynamic_cast<KEL::KC_GUI_IMAGE*>(SettingWidget("picture_cell"));
    if (cell == nullptr || cell->animation == nullptr) return;
    KEL::G_ANIMATION& look = *cell->animation;
    if (look.width <= 0.0f || look.height <= 0.0f) return;
    // The image's hot spot is its middle: each cell is drawn at its centre.
    for (const gcScreens::ScreenRect& r : PictureCells()) {
        // The scale is the wanted size over the image's own: a 16-pixel cell from a 32-pixel image
        // is drawn at 0.5.
        KEL::DrawMeshAt(&look.mesh, (r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f, 0.0f, r.Width() / look.width,
                        r.Height() / look.height);
    }
}

void gcWindow_GameFinish::OnControl(int id) {
    switch (id) {
        case kNext: NextLevel(); break;
        case kRestart: AskRestart(); break;
        case kBack: Back(); break;
        default: break;
    }
}

void gcWindow_GameFinish::NextLevel() {
    const gcScreenLinks& links = gcScreens::Links();
    KCPack* pack = links.CurrentPack();
    const KCProperty* number = LevelProperty("number");
    // At or past the pack's last level: the pack list.
    if (pack == nullptr || number == nullptr || number->asUnsigned >= pack->LevelCount()) {
        // Level numbers are compared as counting from 1: in a pack of 20, number 20 ends here,
        // while 19 goes on to the next level.
        gcScreens::FadeThen(Closure<void()>{this, &AfterLastLevelBehindFade});
        return;
    }
    const KCLevel* next = pack->GetNextLevel();
    if (next != nullptr && links.host != nullptr) links.host->StartLevel(next->Name());
    if (shown != 0) Hide(false);
}

void gcWindow_GameFinish::AskRestart() {
    gcScreens::AskYesNo(manager, "Confirm_Restart_In_Finish", Closure<void(bool)>{this, &RestartAnswer});
}

void gcWindow_GameFinish::OnRestartAnswer(bool yes) {
    if (!yes) return;
    gcScreens::Links().Send("gameplay::restart");
    if (shown != 0) Hide(false);
}

void gcWindow_GameFinish::Back() { gcScreens::FadeThen(Closure<void()>{this, &ToLevelsBehindFade}); }

// Runs behind the fade, so the switch from this window to the level list is not seen; EndFade
// comes last, once the host has made the change.
void gcWindow_GameFinish::ToLevels() {
    if (shown != 0) Hide(false);
    if (gcScreenHost* host = gcScreens::Host()) host->LeaveLevelForLevels();
    gcScreens::EndFade();
}

void gcWindow_GameFinish::AfterLastLevel() {
    if (shown != 0) Hide(false);
    const gcScreenLinks& links = gcScreens::Links();
    const KCPack* pack = links.CurrentPack();
    if (links.host != nullptr) {
        // No current pack is treated like a regular one and leads to the pack list.
        if (pack != nullptr && pack->category != KCPack::kRegular) {
            links.host->ShowTutorials();
        } else {
            links.host->ShowPacks();
        }
    }
    gcScreens::EndFade();
}
