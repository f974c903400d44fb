// The whole level screen on real pixels with the built data set, as the
// level controller draws it: the pack's background, the board with its clue
// strips, the mistakes panel and money, and the five controls (check-mode
// card, pause, reset selection, hint counter). A level of the first pack is
// started and played with the mouse for a few moves; the screen is saved
// before (level_start.png) and after (level_played.png), and checked: every
// control drawn inside the screen and clear of the board and its strips.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/KCEventDispatcher.h"
#include "engine/media/KCFontLibrary.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/platform/KCInputState.h"
#include "engine/resources/KCStringTable.h"
#include "engine/windows/KCWindowManager.h"
#include "engine/windows/KCWindow_Confirm.h"
#include "game/gameplay/gcGameplay.h"
#include "game/progress/KCPackManager.h"
#include "game/progress/KCPlayerManager.h"
#include "game/progress/gcPlayer.h"
#include "tests/support/GLMediaFixture.h"

namespace {

namespace fs = std::filesystem;

class LevelScreenPixels : public KELTest::GLMediaFixture {
protected:
    void SetUp() override {
        GLMediaFixture::SetUp();
        for (const char* repository : {"gameplay", "font", "particles", "gui", "windows"}) MountDataSet(repository);
        renderer->clearColor = 0xFF000000u;
        // The first pack's folder: its level files and pictures.
        fs::copy(std::string(KEL_RESOURCES_DIR) + "/pack02", folder.Path("pack02"), fs::copy_options::recursive);
        ASSERT_EQ(manager.LoadRepository("pack02"), 1);
        ASSERT_EQ(manager.LoadRepository("pack02/image"), 1);
        fs::create_directories(folder.Path("data/en"));
        fs::copy(std::string(KEL_RESOURCES_DIR) + "/data/en/strings.xml", folder.Path("data/en/strings.xml"));
        ASSERT_EQ(manager.LoadRepository("data/en"), 1);
        pugi::xml_document* table = manager.AcquireXml("data/en strings.xml");
        ASSERT_NE(table, nullptr);
        strings.keyColumn = 1;
        strings.textColumn = 2;
        strings.Load(table->child("Workbook").child("Worksheet").child("Table").child("Row"));
        manager.ReleaseXml(table);
        ASSERT_TRUE(fonts.Load("data/share/font fonts.xml"));
        for (const char* key : {"settings", "effects", "numbers", "ambient", "check_mode", "hint_button",
                                "pause_button", "reset_selection", "store_button"}) {
            documents.SetString(key, std::string("data/share/gameplay ") + key + ".xml");
        }
        auto made = std::make_unique<gcPlayer>();
        made->items["error"] = 3;
        made->items["hint_start"] = 3;
        gcPlayer* player = made.get();
        players.AddPlayer(std::move(made));
        players.SelectPlayer(player);
        pack.properties.SetString("name", "pack02");
        pack.properties.SetString("background", "pack02/image background.png");
        auto* level = new KCLevel;
        level->properties.SetString("path", "pack02 level06.xml");
        pack.levels.AddItem(level);
        pack.currentLevel = level;
        packs.current = &pack;
        gcGameplayServices services;
        services.players = &players;
        services.packs = &packs;
        gcGameplayLinks links{&documents, &fonts, &strings, nullptr};
        gameplay = std::make_unique<gcGameplay>(dispatcher, links, services);
        ASSERT_TRUE(gameplay->LoadSettings());
        ASSERT_TRUE(gameplay->LoadControls());
        ASSERT_TRUE(gameplay->LoadEffects());
    }
    void TearDown() override {
        if (gameplay) {
            gameplay->Unload();
            gameplay->Hide();
        }
        gameplay.reset();
        fonts.ReleaseTextures();
        KEL::g_FrameDelta = 0.0f;
        GLMediaFixture::TearDown();
    }


    void Run(float seconds) {
        KEL::g_FrameDelta = 1.0f / 60.0f;
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            input.AgeKeys();
            gameplay->Update();
            dispatcher.Flush();
        }
    }
    void MoveTo(int column, int row) {
        const gcElement* cell = gameplay->process.GetCell(column, row);
        input.mouseX = static_cast<int>(cell->transform.position.x);
        input.mouseY = static_cast<int>(cell->transform.position.y);
        gameplay->OnMouseMove();
    }
    // A drag with a button from one cell to another, as the pump delivers it.
    void Drag(gcCellPoint a, gcCellPoint b, int button) {
        MoveTo(a.column, a.row);
        input.keys[button] = 1;
        gameplay->OnMouseDown(button);
        Run(0.1f);
        MoveTo(b.column, b.row);
        input.keys[button] = 255;
        gameplay->OnMouseUp(button);
        Run(1.0f);
    }

    KCInputState input;
    KCFontLibrary fonts;
    KCStringTable strings;
    KCPropertyMap documents;
    KCEventDispatcher dispatcher;
    KCPlayerManager players;
    KCPackManager packs;
    KCPack pack;
    std::unique_ptr<gcGameplay> gameplay;
};

TEST_F(LevelScreenPixels, LevelStartedAndPlayedWithTheMouse) {
    ASSERT_TRUE(gameplay->LoadLevel("pack02 level06.xml"));
    gameplay->Show();
    Run(1.5f);  // the controls slide into place
    Frame([&] { gameplay->Draw(); });
    Save("level_start.png");
    // The controls stand right of the board and its strips, on the screen.
    const gcBoardSettings& board = gameplay->board;
    const float boardRight = board.cornerX + static_cast<float>(board.boardWidth);
    const gcControl_ButtonHint* hint = gameplay->controls.Hint();
    EXPECT_EQ(hint->count, 3);
    for (const float x : {gameplay->controls.CheckMode()->transform.position.x - 88.0f,
                          gameplay->controls.ResetSelection()->transform.position.x - 32.0f,
                          hint->counter.mesh.transform->GetWorld().position.x - 36.0f, 980.0f - 32.0f}) {
        EXPECT_GT(x, boardRight + 20.0f);
        EXPECT_LT(x + 64.0f, 1024.0f);
    }
    // The pack's background, a column of its pattern, repeats across the
    // whole screen: its coloured bottom edge and the paper above it look the
    // same at the left, the middle and the right.
    for (const int y : {765, 4}) {
        const KELTest::Rgb left = At(5, y);
        EXPECT_GT(left.r + left.g + left.b, 200) << "row " << y;
        for (const int x : {5 + 32 * 16, 5 + 32 * 31}) {
            const KELTest::Rgb there = At(x, y);
            EXPECT_EQ(there.r, left.r) << x << ", " << y;
            EXPECT_EQ(there.g, left.g) << x << ", " << y;
            EXPECT_EQ(there.b, left.b) << x << ", " << y;
        }
    }
    // The hint counter's badge is drawn (gold) and the check card (paper).
    const KELTest::Rgb gold = At(944, 571);  // the badge's golden ring
    EXPECT_GT(gold.r, 200);
    EXPECT_LT(gold.b, 120);
    EXPECT_GT(DarkPixels(860, 110, 1000, 140, 110), 20) << "the check card's title";

    // A few moves on the rain cloud: its full row 5 and the top of its
    // middle column with the left button, the empty end of the last row
    // crossed with the right one, one wrong cell, and a drag held over row 9.
    Drag({0, 5}, {14, 5}, 1);
    Drag({7, 0}, {7, 4}, 1);
    Drag({3, 14}, {14, 14}, 2);
    Drag({5, 0}, {5, 0}, 1);  // an empty cell filled: a mistake
    EXPECT_EQ(gameplay->results.mistakes, 1);
    EXPECT_GT(gameplay->results.money, 0);
    MoveTo(3, 9);
    input.keys[1] = 1;
    gameplay->OnMouseDown(1);
    Run(0.1f);
    MoveTo(9, 9);
    Run(0.3f);
    Frame([&] { gameplay->Draw(); });
    Save("level_played.png");
    // The reset button has turned to its drag colour (blue).
    const KELTest::Rgb reset = At(932, 290 - 28);
    EXPECT_GT(reset.b, reset.r);
}

}  // namespace

KCWindow* NoGameWindows(const pugi::xml_document&) { return nullptr; }

// A lost level: the restart question over the level two seconds later, and
// with no heart left the other one; texts from the string table, inside the
// frame.
TEST_F(LevelScreenPixels, LossQuestionsOverTheLevel) {
    KCWindowManager windows(&strings, &NoGameWindows);
    ASSERT_NE(windows.LoadWindow("data/share/windows Confirm_Restart_Finish.xml"), nullptr);
    ASSERT_NE(windows.LoadWindow("data/share/windows confirm_restart_health_is_empty.xml"), nullptr);
    gameplay->services.windows = &windows;
    players.current->items["error"] = 1;
    struct Case {
        int hearts;
        const char* window;
        const char* png;
    };
    for (const Case c : {Case{2, "Confirm_Restart_Finish", "loss_restart.png"},
                         Case{0, "confirm_restart_health_is_empty", "loss_no_hearts.png"}}) {
        SCOPED_TRACE(c.window);
        static_cast<gcPlayer*>(players.current)->health.count = c.hearts;
        ASSERT_TRUE(gameplay->LoadLevel("pack02 level06.xml"));
        gameplay->Show();
        Drag({0, 0}, {0, 0}, 1);  // an empty cell filled: the only mistake allowed
        ASSERT_TRUE(gameplay->finished);
        for (int i = 0; i < 150; ++i) {
            Run(1.0f / 60.0f);
            windows.Update();
        }
        EXPECT_TRUE(gameplay->paused);
        ASSERT_NE(windows.FindOpenWindow(c.window), nullptr);
        Frame([&] {
            gameplay->Draw();
            windows.Draw();
        });
        Save(c.png);
        // The title's ink inside the frame, above the question.
        EXPECT_GT(DarkPixels(300, 300, 724, 330, 110), 50);
        static_cast<KCWindow_Confirm*>(windows.FindOpenWindow(c.window))->OnControl(KCWindow_Confirm::kNo);
        for (int i = 0; i < 30; ++i) windows.Update();
        gameplay->Unload();
        gameplay->Hide();
    }
    gameplay->services.windows = nullptr;
}
