// Which windows hold their pictures when, on the built data set: the first
// screen's windows are loaded before it shows, every other menu window loads
// its pictures when it first opens (and draws with them), and leaving a level
// gives back the pictures of the windows the level showed.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KelEngine.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_OBJECT.h"
#include "engine/pages/KCPages.h"
#include "engine/render/KCRenderer.h"
#include "engine/render/recording/KCRecordingDevice.h"
#include "engine/windows/KCWindow.h"
#include "engine/windows/KCWindowManager.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/app/gcGame.h"
#include "tests/support/GameWalk.h"

namespace {

KCWindowManager& Windows() { return gcConfig::Instance()->context->windows; }

KCWindow* Loaded(const std::string& name) { return Windows().FindWindow(name); }

// Widgets of the tree drawing with a texture that is a real one (not the
// renderer's stand-in) and still lives on the device.
int WidgetsWithPictures(KEL::KC_GUI_OBJECT* widget) {
    int count = 0;
    KS_TEXTURE* texture = widget->GetTexture();
    auto* device = KEL::KCRecordingDevice::Current();
    if (texture != nullptr && texture != KEL::g_Renderer->defaultTexture && texture->texture != 0 &&
        device != nullptr && device->textures.count(texture->texture) == 1) {
        ++count;
    }
    for (KEL::KC_GUI_OBJECT* child : widget->children) count += WidgetsWithPictures(child);
    return count;
}

// Those of the window's own widgets and of the cells its grids show.
int WindowPictures(KCWindow* window) {
    int count = WidgetsWithPictures(window->gui->root);
    for (KC_BASE* object : window->drawables.objects) {
        if (auto* pages = dynamic_cast<KCPages*>(object)) count += WidgetsWithPictures(pages->container.root);
    }
    return count;
}

class WindowResources : public KELTest::GameWalk {
protected:
    void SetUp() override {
        GameWalk::SetUp();
        UseBuiltGame();
    }

    // Starts to the title with a current player.
    void StartToTitle() {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(RunUntilGamePhase());
        ASSERT_TRUE(RunUntilOpen("Title", 10.0f));
        gcGame* game = Game();
        gcPlayer* player = game->CreatePlayer(L"Tester");
        ASSERT_NE(player, nullptr);
        gcConfig::Instance()->context->players.SelectPlayer(player);
    }
};

TEST_F(WindowResources, MenuWindowsLoadTheirPicturesWhenFirstOpened) {
    StartToTitle();
    for (const char* name : {"Title", "Title_Top"}) {
        ASSERT_NE(Loaded(name), nullptr) << name;
        EXPECT_TRUE(Loaded(name)->resourcesLoaded) << name << " is on the first screen";
    }
    // How each window is opened as the game opens it.
    gcGame* game = Game();
    const struct {
        const char* window;
        std::function<void()> open;
    } cases[] = {
        {"Packs", [game] { game->ShowPacks(); }},
        {"Sidebar", [game] { game->ShowPacks(); }},
        {"Levels",
         [game] {
             gcConfig::Instance()->context->packs.SelectLevel("pack01.level01");
             game->ShowLevels(false);
         }},
        {"Trophy", [game] { game->ShowTrophies(); }},
        {"Options", [game] { game->SendCommand("windows::open::Options"); }},
        {"Players", [game] { game->SendCommand("windows::open::Players"); }},
        {"Confirm_Exit", [game] { game->SendCommand("windows::open::Confirm_Exit"); }},
    };
    for (const auto& c : cases) {
        ASSERT_NE(Loaded(c.window), nullptr) << c.window;
        EXPECT_FALSE(Loaded(c.window)->resourcesLoaded) << c.window << " is loaded before it is opened";
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        if (!IsOpen(c.window)) c.open();
        ASSERT_TRUE(RunUntilOpen(c.window, 5.0f));
        KCWindow* window = Loaded(c.window);
        EXPECT_TRUE(window->resourcesLoaded);
        ASSERT_TRUE(Step());
        // Every picture it has: as many as restoring the whole window again
        // gives (a restore of what holds its picture takes none again).
        const int opened = WindowPictures(window);
        window->gui->RestoreResources();
        for (KC_BASE* object : window->drawables.objects) {
            if (auto* pages = dynamic_cast<KCPages*>(object)) pages->RestoreResources();
        }
        ASSERT_TRUE(Step());
        const int restored = WindowPictures(window);
        EXPECT_GT(restored, 0);
        EXPECT_EQ(opened, restored) << "opened without some of its pictures";
        // One at a time: the questions and the options stand over the rest.
        if (std::string(c.window) == "Options" || std::string(c.window) == "Players" ||
            std::string(c.window) == "Confirm_Exit") {
            window->Hide(true);
            ASSERT_TRUE(RunUntil([window] { return !window->shown; }, 5.0f));
        }
    }
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

TEST_F(WindowResources, LeavingALevelGivesBackThePicturesOfItsWindows) {
    StartToTitle();
    gcGame* game = Game();
    ASSERT_TRUE(StartLevel("pack01.level01"));
    ASSERT_TRUE(RunUntil([game] { return game->gameplay.TakesInput(); }, 10.0f));
    game->SendCommand("gameplay::pause");
    game->SendCommand("windows::open::GP_Menu");
    ASSERT_TRUE(RunUntilOpen("GP_Menu", 5.0f));
    KCWindow* menu = Loaded("GP_Menu");
    ASSERT_TRUE(menu->resourcesLoaded);

    game->LeaveLevelForLevels();
    ASSERT_TRUE(RunUntilOpen("Levels", 5.0f));
    ASSERT_TRUE(RunUntil([menu] { return !menu->shown; }, 5.0f));
    EXPECT_FALSE(game->gameplay.active);
    for (KCWindow* window : Windows().loaded) {
        if (window->shown) {
            EXPECT_TRUE(window->resourcesLoaded) << window->name << " is shown without its pictures";
        } else {
            EXPECT_FALSE(window->resourcesLoaded) << window->name << " keeps its pictures after the level";
        }
    }
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

}  // namespace
