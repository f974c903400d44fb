/*
 * Drives the built game for the shop and trophy tests: it brings a player into the game phase,
 * opens windows, starts a level and reads widgets out of a window's grid. StartWithPlayer comes
 * first, because the accessors all go through gcConfig's instance to the context and the running
 * game. The cell look-ups return null when the window or the cell is not there, and BuyState,
 * Visible and ClickCell accept that null, so a test can pass a look-up straight on.
 */
#include "tests/screens_shop/ShopWalk.h"

#include "engine/gui/KCGUI_Root.h"
#include "engine/windows/KCWindowManager.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/app/gcGame.h"
#include "game/progress/KCLevel.h"
#include "game/progress/KCPack.h"
#include "game/screens/gcPagesItem_Shop.h"
#include "game/screens/gcPagesItem_Trophy.h"
#include "game/screens/gcWindow_Shop.h"
#include "game/screens/gcWindow_Trophy.h"

namespace KELTest {

void ShopWalk::SetUp() {
    GameWalk::SetUp();
    UseBuiltGame();
}

void ShopWalk::StartWithPlayer(int money) {
    ASSERT_TRUE(Start());
    // The loader thread runs in real time while the steps run game time:
    // on a busy machine it may need many steps.
    ASSERT_TRUE(RunUntilGamePhase(3000.0f));
    // The fade from the loading screen clears away.
    ASSERT_TRUE(RunUntil([this] { return Windows().FindOpenWindow("Fade_Transition") == nullptr; }, 2.0f));
    ASSERT_NE(Game()->CreatePlayer(L"Ann"), nullptr);
    Player()->statistic.SetInt("money", money);
}

bool ShopWalk::OpenAndWait(const std::string& name) {
    if (Windows().Open(name, false) == nullptr) return false;
    // The order matters: the second wait dereferences OpenWindow(name), so the window has to be
    // open first. Waiting out the transition lets later clicks meet a window that stands still.
    return RunUntilOpen(name) && RunUntil([this, name] { return !OpenWindow(name)->inTransition; }, 2.0f);
}

bool ShopWalk::StartFirstLevel() {
    KCPackManager& packs = Context()->packs;
    if (!packs.SelectLevel("pack01.level01") || packs.current == nullptr || packs.current->currentLevel == nullptr) {
        return false;
    }
    // SelectLevel has set the current level by now; its "path" property is what LoadLevel takes.
    const KCProperty* path = packs.current->currentLevel->properties.Find("path");
    if (path == nullptr || !Game()->gameplay.LoadLevel(path->text)) return false;
    Game()->gameplay.Show();
    return Run(0.2f);
}

gcContext* ShopWalk::Context() const { return gcConfig::Instance()->context; }
gcGame* ShopWalk::Game() const { return Context()->game; }
gcPlayer* ShopWalk::Player() const { return Game()->CurrentPlayer(); }
KCWindowManager& ShopWalk::Windows() const { return Context()->windows; }

KEL::KCPagesItem* ShopWalk::ShopCell(const std::string& type) const {
    auto* shop = dynamic_cast<gcWindow_Shop*>(Windows().FindWindow("Shop"));
    if (shop == nullptr) return nullptr;
    for (KEL::KCPagesItem* cell : shop->pages.cells) {
        if (auto* item = dynamic_cast<gcPagesItem_Shop*>(cell); item != nullptr && item->type == type) return item;
    }
    return nullptr;
}

KEL::KCPagesItem* ShopWalk::TrophyCell(const std::string& trophy) const {
    auto* screen = dynamic_cast<gcWindow_Trophy*>(Windows().FindWindow("Trophy"));
    if (screen == nullptr) return nullptr;
    for (KEL::KCPagesItem* cell : screen->pages.cells) {
        if (auto* item = dynamic_cast<gcPagesItem_Trophy*>(cell); item != nullptr && item->TrophyName() == trophy) {
            return item;
        }
    }
    return nullptr;
}

// -1 answers for a missing cell, a cell without gui and a missing button alike.
int ShopWalk::BuyState(const std::string& type) const {
    KEL::KCPagesItem* cell = ShopCell(type);
    if (cell == nullptr || cell->gui == nullptr) return -1;
    auto* button = dynamic_cast<KEL::KC_GUI_BUTTON5*>(cell->gui->root->FindById(gcPagesItem_Shop::kBuy));
    return button != nullptr ? button->state : -1;
}

// A missing cell or widget counts as not visible, so false alone does not prove that the widget
// exists.
bool ShopWalk::Visible(KEL::KCPagesItem* cell, int id) const {
    KC_GUI_OBJECT* widget = cell != nullptr && cell->gui != nullptr ? cell->gui->root->FindById(id) : nullptr;
    return widget != nullptr && widget->visible;
}

// True says only that the widget was found and the click sent; a disabled button gives true as
// well.
bool ShopWalk::ClickCell(KEL::KCPagesItem* cell, int id) {
    KC_GUI_OBJECT* widget = cell != nullptr && cell->gui != nullptr ? cell->gui->root->FindById(id) : nullptr;
    if (widget == nullptr) return false;
    const KS_TRANSFORM3 world = widget->transform->GetWorld();
    ClickAt(world.position.x, world.position.y);
    return true;
}

}  // namespace KELTest
