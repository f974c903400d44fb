#pragma once
// The puzzle process of the loaded level: owns the cells and the cell lists,
// turns pointer drags into a straight selection, wraps a released selection
// into an undoable open command and keeps the command history, and holds the
// clue model with its two number panels and the scripted effect bots. It
// raises the game events; the rules listen to them. The scripts of the
// tutorial and the level start reach it through ExecuteScript.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include <pugixml.hpp>

#include "engine/bots/KCBotList.h"
#include "engine/core/KCCommandList.h"
#include "engine/core/gListener.h"
#include "game/gameplay/GEElement.h"
#include "game/gameplay/gcBoardSettings.h"
#include "game/gameplay/gcElement.h"
#include "game/gameplay/gcGameplayLinks.h"
#include "game/gameplay/gcNumbers.h"
#include "game/gameplay/gcNumbersPanel.h"

class KCEventDispatcher;

// A cell's place on the grid.
struct gcCellPoint {
    std::int32_t column = 0;
    std::int32_t row = 0;
    bool operator==(const gcCellPoint&) const = default;
};

class gcProcess : public KEL::gListener {
public:
    using CellList = std::vector<gcElement*>;

    // Cell list ids.
    static constexpr int kAllCells = 0;       // row-major; owns the cells
    static constexpr int kFilledCells = 1;    // row-major
    static constexpr int kOpenedFilled = 2;   // in the order they were opened
    static constexpr int kSelection = 3;      // first selected cell first

    // Kinds of the scripted effects.
    static constexpr int kEffectLine = 0;
    static constexpr int kEffectRandom = 1;
    static constexpr int kEffectCell = 2;
    // The explicit cell list target of a scripted effect.
    static constexpr int kExplicitCells = 4;

    using Tokens = std::deque<std::string>;

    // The clue model registers with the dispatcher before the process, so
    // it sees every cell event first. Without a documents link the level
    // loads without clue panels; without a font link the panels draw no
    // numbers.
    gcProcess(KCEventDispatcher& dispatcher, gcBoardSettings* board, const gcGameplayLinks& links = {});
    gcProcess(const gcProcess&) = delete;
    gcProcess& operator=(const gcProcess&) = delete;
    virtual ~gcProcess();

    // Builds the level from its "gElements" element with the board settings
    // already loaded: clue panels (the "numbers" document), cells, bonus
    // cells, clue runs and the panels' layout. On failure nothing of the
    // level is left.
    bool Load(pugi::xml_node elements);
    // Loads both clue panels from the gameplay document "numbers" (the
    // fatal load error "gameplay.numbers" when it is missing); false when a
    // panel fails. Nothing without a documents link.
    bool LoadNumbers();
    // Removes the level: cells, lists, clues, history, effect bots. Called
    // from inside an event or an update, the cells and commands stay alive
    // until the outermost one returns.
    void Clear();
    // One frame of the running level: the clue panels, the effect bots, then
    // every cell's bot queue and animations. A reveal that starts while
    // others play joins their step: every reveal animation of the board
    // changes frame on the same updates (the new one's first frame shows up
    // to two updates shorter), so a run of staggered reveals changes the
    // picture at the animation's own rate, not at every update.
    void Update();
    // The opened cells' animations, the effects playing on cells, the
    // selection marks, the clue numbers with their crossings above them,
    // then the effect bots.
    void Draw();
    void DrawNumbers();
    void DrawCells();
    void DrawSelection();
    // The level screen is shown: every cell takes its visuals from the
    // board, the panels find their font. Hidden: the cells drop their
    // textures and the panels their fonts.
    void Show();
    void Hide();

    // Creates and places one cell per element child; false when the element
    // is missing or holds fewer children than the grid has cells (extra
    // children are ignored).
    bool BuildCells(pugi::xml_node elements);
    // Marks up to the board's bonus count of filled cells, picked at random.
    void MarkBonuses();
    gcElement* GetCell(std::int32_t column, std::int32_t row) const;
    gcElement* GetCell(gcCellPoint point) const { return GetCell(point.column, point.row); }
    // The cell drawn under a design-space point, or null.
    gcElement* CellAt(float x, float y) const;
    // The cell under the pointer, or null.
    gcElement* CellUnderPointer() const;

    // Selection. See the .cpp for the rules of each step.
    bool BeginSelection(GEElement::Type tool);
    bool BeginSelectionAt(GEElement::Type tool, gcCellPoint point, bool allowBlocked);
    bool MoveSelection(GEElement::Type tool);
    bool ExtendSelection(GEElement::Type tool, gcCellPoint point, bool allowBlocked);
    bool CancelSelection(bool forced);
    bool ApplySelection(GEElement::Type tool, bool allowBlocked);
    // The straight run of cells from a to b along the longer axis (a tie is
    // horizontal), both ends included.
    CellList StraightPath(gcCellPoint a, gcCellPoint b) const;
    static gcCellPoint UnitStep(gcCellPoint a, gcCellPoint* b);

    // Opens one cell with the fill tool through the history (the hint).
    bool OpenCell(gcCellPoint point);
    // A filled cell for a hint: the unopened, unblocked, idle cells of the
    // filled list; the engine's random state steps once and picks index
    // state mod count. Null (the state untouched) without a candidate.
    gcElement* PickHintCell() const;
    // Undoes the newest finished open command.
    bool Undo();
    // Opened filled cells over filled cells; 1 or more means solved.
    float GetProgress() const;

    // Scripted commands (the tokens after "process"); an unknown command
    // does nothing and missing tokens read as empty text.
    void ExecuteScript(const Tokens& tokens);
    void ScriptEffectStart(const Tokens& tokens);
    // Appends a bot to the effect bots (they own it).
    void AddEffectBot(KC_BASE* bot);
    // Starts an effect bot among the effect bots. Nothing for an unknown
    // kind, an animation the board lacks or an empty cell list (a random
    // effect over a process list reads it at every round and may start
    // empty).
    void StartEffect(int kind, int target, const CellList& cells, float time, float delay, float third,
                     const std::string& animation);
    // Sets the cells' blocked flag (points off the grid are skipped); with
    // an animation name it plays once on them.
    void BlockCells(bool flag, const std::vector<gcCellPoint>& points, const std::string& animation);
    void BlockAll(bool flag, const std::string& animation);
    // "cross" is the cross tool, anything else the fill tool.
    static GEElement::Type ParseTool(const std::string& text);
    // "line" 0, "random" 1, "cell" 2, anything else 1.
    static int ParseKind(const std::string& text);
    // "all" 0, "filled" 1, "filled_and_opened" 2, "selected" 3, "cell" 4,
    // anything else 0.
    static int ParseTarget(const std::string& text);
    static gcCellPoint ParsePoint(const std::string& text);

    // Listeners.
    void OnLevelStarted();
    void OnCellOpened(gcElement* cell);
    void OnOpenUndone(const CellList* cells);

    CellList& List(int id) { return m_lists[id]; }
    const CellList& List(int id) const { return m_lists.at(id); }
    gcNumbers& Numbers() { return m_numbers; }
    KCCommandList& History() { return *m_history; }
    KCBotList& EffectBots() { return m_effectBots; }
    gcNumbersPanel& RowPanel() { return m_rowPanel; }
    gcNumbersPanel& ColumnPanel() { return m_columnPanel; }
    const gcGameplayLinks& Links() const { return m_links; }
    GEElement::Type CurrentTool() const { return m_currentTool; }
    bool IsSelecting() const { return m_selecting; }

private:
    bool IsBusy() const;
    void DeleteBuried();
    // The reveals started in this update take the step of one already
    // playing at the same rate, or of the first of them.
    void PaceReveals(const CellList& started);
    void AddOpenCommand(const CellList& cells, GEElement::Type tool, float delayStep);
    const KEL::G_ANIMATION* FindAnimation(const std::string& name) const;

    KCEventDispatcher& m_dispatcher;
    GEElement::Type m_currentTool = GEElement::FILLED;
    std::map<int, CellList> m_lists;
    // One mark per cell of the level (same index): the cell may have work in
    // an update. Idle cells are skipped, as their update would do nothing.
    std::vector<std::uint8_t> m_awake;
    gcNumbers m_numbers;
    gcNumbersPanel m_rowPanel{1};
    gcNumbersPanel m_columnPanel{0};
    gcGameplayLinks m_links;
    bool m_panelsLoaded = false;
    std::unique_ptr<KCCommandList> m_history;
    gcBoardSettings* m_board;
    KCBotList m_effectBots;
    bool m_selecting = false;

    int m_updateDepth = 0;
    // Cleared while in use: deleted when no update or dispatch runs.
    CellList m_buriedCells;
    std::vector<std::unique_ptr<KCCommandList>> m_buriedHistories;
};
