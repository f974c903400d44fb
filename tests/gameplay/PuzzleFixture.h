#pragma once
// A level built from a picture ('#' filled, '.' empty, one string per row),
// loaded into board settings and a process on a private dispatcher, and a
// recorder of the game events in the order they were delivered.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/KCEventDispatcher.h"
#include "engine/platform/KCFrameTimer.h"
#include "game/gameplay/gcBoardSettings.h"
#include "game/gameplay/gcElement.h"
#include "game/gameplay/gcGameEvents.h"
#include "game/gameplay/gcProcess.h"

namespace PuzzleTest {

struct Layout {
    std::string cell = "20 20";
    std::string block = "5 5";
    std::string shift = "-2 -2";
    std::string position = "500 400";
    std::string bonuses = "0";
    std::string clues;  // the settings' "clues" element, when given
};

// The level file as the level tool writes it.
std::string LevelXml(const std::vector<std::string>& picture, const Layout& layout = {});

// Records "EV_NAME" or "EV_NAME c,r" (cell events, with "+" or "x" for
// the tool of selection events) or "EV_NAME n" (cell lists: how many cells)
// for every game event 0 to 28, in delivery order.
class EventRecorder : public KEL::gListener {
public:
    explicit EventRecorder(KCEventDispatcher& dispatcher);
    std::vector<std::string> events;
    // Returns the records so far and forgets them.
    std::vector<std::string> Take();
    // Records only events with these ids from now on (empty: all).
    std::vector<int> only;

    void Record(int id, const std::string& detail);
};

class PuzzleFixture : public ::testing::Test {
protected:
    void TearDown() override { KEL::g_FrameDelta = 0.0f; }

    // Loads board and cells; the level is started (cells unblocked).
    ::testing::AssertionResult Load(const std::vector<std::string>& picture, const Layout& layout = {});
    // The process's updates with a fixed frame time.
    void Frames(int count, float delta);
    gcElement* Cell(int column, int row) { return process.GetCell(column, row); }
    // Opens cells through a selection from a to b with one tool and runs the
    // frames until every cell of it has opened.
    void Reveal(gcCellPoint a, gcCellPoint b, GEElement::Type tool);

    KCEventDispatcher dispatcher;
    gcBoardSettings board;
    gcProcess process{dispatcher, &board};
    EventRecorder recorder{dispatcher};
    pugi::xml_document level;
};

}  // namespace PuzzleTest
