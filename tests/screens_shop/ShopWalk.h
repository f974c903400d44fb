#pragma once
// The whole game on the built data set with one player ("Ann"), and the
// look-ups the shop, trophy, options and help tests share: windows by name,
// cells of a window's grid, widget states, clicks on a cell's widget.
#include <string>

#include "engine/gui/KC_GUI_BUTTON5.h"
#include "engine/pages/KCPagesItem.h"
#include "tests/support/GameWalk.h"

class gcGame;
class gcPlayer;
class gcContext;
class KCWindowManager;

namespace KELTest {

class ShopWalk : public GameWalk {
protected:
    void SetUp() override;
    // Starts the game to its game phase and creates the player "Ann" with
    // `money` coins.
    void StartWithPlayer(int money);
    // Opens a window the way the game does and runs until it stands open.
    bool OpenAndWait(const std::string& name);
    // Loads the first level of the first pack and shows it (no start window).
    bool StartFirstLevel();

    gcContext* Context() const;
    gcGame* Game() const;
    gcPlayer* Player() const;
    KCWindowManager& Windows() const;

    // The cell of a window's grid whose property or type is `key`.
    KEL::KCPagesItem* ShopCell(const std::string& type) const;
    KEL::KCPagesItem* TrophyCell(const std::string& trophy) const;
    // The buy button's state (4 disabled), -1 without it.
    int BuyState(const std::string& type) const;
    bool Visible(KEL::KCPagesItem* cell, int id) const;
    // Clicks the centre of a widget of a cell.
    bool ClickCell(KEL::KCPagesItem* cell, int id);
};

}  // namespace KELTest
