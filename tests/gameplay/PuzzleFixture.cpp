/*
 * Turns a text picture into level XML, loads it into the fixture's board and process, and logs the
 * game events that follow as short strings. Loading parses the XML, fills the board from the
 * settings and the process from the cells, then starts the level, stopping at the first step that
 * fails. The recorder's slots hold per-event thunks that end in Record; tests drive the process
 * with Frames and Reveal and collect the log with Take.
 */
#include "tests/gameplay/PuzzleFixture.h"

#include <algorithm>
#include <utility>

namespace PuzzleTest {

// The grid width comes from the first row alone, so rows must be equally long for it to match the
// cells written. Cells go out row by row, and any character but '#' counts as empty: {"#.", ".."}
// gives grid "2 2" and types 100, 101, 101, 101.
std::string LevelXml(const std::vector<std::string>& picture, const Layout& layout) {
    const std::size_t columns = picture.empty() ? 0 : picture[0].size();
    std::string xml = "<level><settings elSize=\"" + layout.cell + "\" grid=\"" + std::to_string(columns) + " " +
                      std::to_string(picture.size()) + "\" block=\"" + layout.block + "\" shiftBlock=\"" +
                      layout.shift + "\" position=\"" + layout.position + "\" bonuses=\"" + layout.bonuses + "\">" +
                      "<block TEXTURE=\"data/share/gameplay block.png\"><HOT_SPOT>HS_UL</HOT_SPOT></block>"
                      "<selection_yes TEXTURE=\"y.png\"/><selection_no TEXTURE=\"n.png\"/>" + layout.clues +
                      "</settings><gElements>";
    for (const std::string& row : picture) {
        for (char c : row) xml += c == '#' ? "<el type=\"100\"/>" : "<el type=\"101\"/>";
    }
    return xml + "</gElements></level>";
}

namespace {

std::string Where(const gcElement* cell) {
    return cell == nullptr ? "null" : std::to_string(cell->column) + "," + std::to_string(cell->row);
}

// The callbacks receive the object and the event's argument but not its id, so the id is fixed as
// a template parameter and each event gets its own set of functions.
template <int Id>
struct Thunks {
    static EventRecorder* Self(void* object) { return static_cast<EventRecorder*>(object); }
    static void Plain(void* object) { Self(object)->Record(Id, ""); }
    static void Cell(void* object, gcElement* cell) { Self(object)->Record(Id, Where(cell)); }
    static void CellTool(void* object, gcElement* cell, GEElement::Type tool) {
        Self(object)->Record(Id, Where(cell) + (tool == GEElement::FILLED ? "+" : "x"));
    }
    static void List(void* object, const std::vector<gcElement*>* cells) {
        Self(object)->Record(Id, std::to_string(cells->size()));
    }
    static void Text(void* object, std::string text) { Self(object)->Record(Id, text); }

    static void Register(EventRecorder& recorder) {
        // Has to start from an EventRecorder pointer, because Self casts the void pointer straight
        // back to that type.
        void* self = &recorder;
        switch (FindGameEvent(Id)->argument) {
            case gcEventArgument::None: recorder.Slot(Id) = Closure<void()>{self, &Plain}; break;
            case gcEventArgument::Cell: recorder.Slot(Id) = Closure<void(gcElement*)>{self, &Cell}; break;
            case gcEventArgument::CellAndTool:
                recorder.Slot(Id) = Closure<void(gcElement*, GEElement::Type)>{self, &CellTool};
                break;
            case gcEventArgument::CellList:
                recorder.Slot(Id) = Closure<void(const std::vector<gcElement*>*)>{self, &List};
                break;
            case gcEventArgument::Text: recorder.Slot(Id) = Closure<void(std::string)>{self, &Text}; break;
            default: break;
        }
    }
};

template <int... Ids>
void RegisterAll(EventRecorder& recorder, std::integer_sequence<int, Ids...>) {
    (Thunks<Ids>::Register(recorder), ...);
}

}  // namespace

EventRecorder::EventRecorder(KCEventDispatcher& dispatcher) {
    // Slots are filled before the recorder joins the dispatcher, so no event can reach it while
    // they are unset.
    RegisterAll(*this, std::make_integer_sequence<int, 29>{});
    dispatcher.AddListener(this);
}

void EventRecorder::Record(int id, const std::string& detail) {
    if (!only.empty() && std::find(only.begin(), only.end(), id) == only.end()) return;
    // An empty detail adds no trailing space, so an empty text event reads like one without an
    // argument.
    events.push_back(detail.empty() ? std::string(GameEventName(id)) : std::string(GameEventName(id)) + " " + detail);
}

std::vector<std::string> EventRecorder::Take() {
    std::vector<std::string> taken;
    taken.swap(events);
    return taken;
}

::testing::AssertionResult PuzzleFixture::Load(const std::vector<std::string>& picture, const Layout& layout) {
    const std::string xml = LevelXml(picture, layout);
    if (!level.load_string(xml.c_str())) return ::testing::AssertionFailure() << "bad xml";
    const pugi::xml_node root = level.document_element();
    std::string error;
    if (!board.Load(root.child("settings"), &error)) return ::testing::AssertionFailure() << error;
    if (!process.Load(root.child("gElements"))) return ::testing::AssertionFailure() << "cells refused";
    process.OnLevelStarted();
    return ::testing::AssertionSuccess();
}

void PuzzleFixture::Frames(int count, float delta) {
    // The delta is global and outlasts this call; Reveal, for one, leaves it at zero.
    KEL::g_FrameDelta = delta;
    for (int i = 0; i < count; ++i) process.Update();
}

void PuzzleFixture::Reveal(gcCellPoint a, gcCellPoint b, GEElement::Type tool) {
    // A failed assertion returns from Reveal only; the calling test carries on unless it checks
    // for fatal failures.
    ASSERT_TRUE(process.BeginSelectionAt(tool, a, false));
    if (!(a == b)) {
        ASSERT_TRUE(process.ExtendSelection(tool, b, false));
    }
    ASSERT_TRUE(process.ApplySelection(tool, false));
    // Every cell of a command with no delay step opens within two updates.
    Frames(2, 0.0f);
}

}  // namespace PuzzleTest
