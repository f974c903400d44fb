// The level screen in the whole game, on the built data set, as a player
// meets it in a window of another shape, with a full-screen switch the system
// does not grant, on the reset-selection button pressed with no drag, and on
// a lost level's question.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/KCAppSettings.h"
#include "engine/core/KelEngine.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/platform/KCSystemWindow.h"
#include "engine/platform/KelAtomicFile.h"
#include "engine/platform/headless/KCHeadlessWindow.h"
#include "engine/render/KCRenderer.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/app/gcGame.h"
#include "game/progress/gcPlayer.h"
#include "tests/support/GameWalk.h"

namespace {

class SizedLevel : public KELTest::GameWalk {
protected:
    void SetUp() override {
        GameWalk::SetUp();
        UseBuiltGame();
    }
    void TearDown() override {
        if (Result() == 0 && Game() != nullptr) Finish();
        GameWalk::TearDown();
    }
    static KEL::KCHeadlessWindow* Backend() { return KEL::KCHeadlessWindow::Current(); }
    gcGameplay& Level() { return Game()->gameplay; }

    // The game with a player "Ann", the title gone, and the first regular
    // level running (the tutorial declined, the intro closed).
    void BeginLevel(const std::string& level = "pack01.level01") {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(RunUntilGamePhase());
        ASSERT_NE(Game()->CreatePlayer(L"Ann"), nullptr);
        Game()->SendCommand("windows::close::Title");
        Game()->SendCommand("windows::close::Title_Top");
        ASSERT_TRUE(Run(1.0f));
        ASSERT_TRUE(Game()->StartLevel(level));
        if (RunUntil([&] { return Calm("GP_Tutorial_Question"); }, 5.0f)) PressControl("GP_Tutorial_Question", 4);
        ASSERT_TRUE(RunUntil([&] { return Calm("GP_Start"); }, 10.0f));
        PressControl("GP_Start", 1);
        ASSERT_TRUE(RunUntil([&] { return !IsOpen("GP_Start") && Level().TakesInput(); }, 5.0f));
    }
    bool Calm(const std::string& window) {
        KCWindow* open = OpenWindow(window);
        if (open == nullptr || open->inTransition) return false;
        for (KCWindow* above : Game()->context->windows.openStack) {
            if (above == open) return true;
            if (above->inTransition) return false;
        }
        return false;
    }
    void PressControl(const std::string& window, int control) {
        float x = 0.0f, y = 0.0f;
        ASSERT_TRUE(ControlCentre(window, control, &x, &y));
        MoveTo(x, y);
        Run(0.15f);
        ClickAt(x, y);
    }
    // A click at a window pixel, as the window reports it (no mapping here).
    void ClickPixel(int x, int y) {
        Backend()->PushMouseMove(x, y);
        Step();
        Backend()->PushButton(1, true);
        Step();
        Backend()->PushButton(1, false);
        Step();
    }
    // A filled cell not opened yet; null when none is left.
    const gcElement* ClosedFilledCell() {
        for (const gcElement* cell : Level().process.List(gcProcess::kFilledCells)) {
            if (!cell->opened && !cell->IsBusy()) return cell;
        }
        return nullptr;
    }
};

// Resized by a window manager, the window shows the whole logical screen
// scaled uniformly and centred, the picture is drawn to the new size, and a
// click where a cell is drawn opens that cell.
TEST_F(SizedLevel, AResizedWindowShowsTheWholeScreenAndClicksLandOnTheCellsDrawn) {
    BeginLevel();
    struct Case {
        int w, h;
        float scale, offsetX, offsetY;
        float letterboxX, letterboxY;  // the renderer's correction of the projection
    };
    const Case cases[] = {
        {1280, 720, 0.9375f, 160.0f, 0.0f, 0.75f, 1.0f},
        {800, 800, 0.78125f, 0.0f, 100.0f, 1.0f, 0.75f},
        {1024, 768, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Backend()->PushResize(c.w, c.h);
        ASSERT_TRUE(Run(0.1f));
        const KCSystemWindow* window = KEL::g_SystemWindow;
        ASSERT_NE(window, nullptr);
        EXPECT_FLOAT_EQ(window->scale, c.scale);
        EXPECT_FLOAT_EQ(window->offsetX, c.offsetX);
        EXPECT_FLOAT_EQ(window->offsetY, c.offsetY);
        const KCRenderer* renderer = KEL::g_Renderer;
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->backBufferWidth, c.w);
        EXPECT_EQ(renderer->backBufferHeight, c.h);
        EXPECT_FLOAT_EQ(renderer->letterbox.m[0][0], c.letterboxX);
        EXPECT_FLOAT_EQ(renderer->letterbox.m[1][1], c.letterboxY);

        const gcElement* cell = ClosedFilledCell();
        ASSERT_NE(cell, nullptr);
        const int x = static_cast<int>(c.offsetX + cell->transform.position.x * c.scale);
        const int y = static_cast<int>(c.offsetY + cell->transform.position.y * c.scale);
        ClickPixel(x, y);
        ASSERT_TRUE(Run(0.6f));
        EXPECT_TRUE(cell->opened) << "cell " << cell->column << "," << cell->row << " at pixel " << x << "," << y;
        EXPECT_EQ(Level().results.mistakes, 0);
    }
}

// Full screen that the system does not grant leaves the game windowed at
// the logical size, mouse positions unmapped, and the setting saved so.
TEST_F(SizedLevel, AFullScreenSwitchThatIsNotGrantedStaysWindowedAndIsSavedSo) {
    BeginLevel();
    Backend()->SetRefuseFullscreen(true);
    gcConfig* config = gcConfig::Instance();
    config->SetFullscreen(true);
    config->ApplyDisplayMode();
    ASSERT_TRUE(Run(0.2f));
    EXPECT_FALSE(KEL::g_AppSettings->fullscreen);
    EXPECT_FALSE(KEL::g_SystemWindow->fullscreen);
    EXPECT_FLOAT_EQ(KEL::g_SystemWindow->scale, 1.0f);
    EXPECT_EQ(KEL::g_Renderer->backBufferWidth, 1024);
    EXPECT_EQ(config->game.Find("fullscreen")->asInt, 0);
    std::string saved;
    ASSERT_EQ(KEL::ReadWholeFile(userFolder + "game.xml", saved), KEL::KReadFileResult::Ok);
    EXPECT_NE(saved.find("key=\"fullscreen\" value=\"0\""), std::string::npos) << saved;
    // The mouse still lands where things are drawn.
    const gcElement* cell = ClosedFilledCell();
    ASSERT_NE(cell, nullptr);
    ClickPixel(static_cast<int>(cell->transform.position.x), static_cast<int>(cell->transform.position.y));
    ASSERT_TRUE(Run(0.6f));
    EXPECT_TRUE(cell->opened);
    Backend()->SetRefuseFullscreen(false);
}

// The reset-selection button pressed with no drag running shows its note,
// which fades away again by itself.
TEST_F(SizedLevel, TheResetButtonWithoutADragShowsItsNote) {
    BeginLevel();
    TakeEvents();
    ClickAt(932.0f, 290.0f);  // the button (data/share/gameplay reset_selection.xml)
    ASSERT_TRUE(RunUntil([&] { return IsOpen("GP_FeedBack_Reset"); }, 2.0f));
    KCWindow* note = OpenWindow("GP_FeedBack_Reset");
    auto* label = dynamic_cast<KEL::KC_GUI_WLABEL*>(note->gui->root->FindById(2));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, L"Release a drag here\nto cancel it");
    const auto seen = [&](const char* text) { return std::find(events.begin(), events.end(), text) != events.end(); };
    EXPECT_TRUE(seen("open.GP_FeedBack_Reset"));
    EXPECT_TRUE(RunUntil([&] { return seen("close.GP_FeedBack_Reset"); }, 5.0f));
    EXPECT_FALSE(Level().paused);
}

// A lost level says that a heart was lost and how many are left.
TEST_F(SizedLevel, TheLostLevelQuestionTellsTheHeartsLeft) {
    BeginLevel("pack01.level02");
    gcPlayer* player = Game()->CurrentPlayer();
    ASSERT_NE(player, nullptr);
    const int hearts = player->health.count;
    ASSERT_GT(hearts, 1);
    for (int i = 0; i < 20 && !Level().finished; ++i) {
        const gcElement* cell = ClosedFilledCell();
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(RunUntil([&] { return Level().TakesInput(); }, 5.0f));
        ASSERT_TRUE(Drag(cell->column, cell->row, cell->column, cell->row, 2));  // crossed: a mistake
        ASSERT_TRUE(Run(0.3f));
    }
    ASSERT_TRUE(Level().finished);
    ASSERT_TRUE(RunUntil([&] { return Calm("Confirm_Restart_Finish"); }, 5.0f));
    KCWindow* question = OpenWindow("Confirm_Restart_Finish");
    auto* label = dynamic_cast<KEL::KC_GUI_WLABEL*>(question->gui->root->FindById(2));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(player->health.count, hearts - 1);
    EXPECT_NE(label->text.find(L"You lost a heart. Hearts left: " + std::to_wstring(hearts - 1)), std::wstring::npos)
        << std::string(label->text.begin(), label->text.end());
}

}  // namespace
