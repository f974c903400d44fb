#pragma once
// One tutorial step: a small message window that sends its start commands
// when it opens (each at once or after its delay, the delays held while the
// level is paused), its end commands when it closes, and waits for its goal
// before the next step opens: its "next" button, a set of cells opened, or a
// named game action ("level_did_complete", "use_reset", "use_hint",
// "use_store", "close_store", "buy::" + item). A move the step does not
// expect is undone at once and its error image flashes; the image stays
// while that mistake is the newest thing the player did, and goes with the
// next move, hint, cancelled drag, shop visit or the solved picture.
//
// It listens to the game's event bus from the start of its opening until it
// has closed, and acts only while it is the tutorial's current step. The cell
// a hint opens is never taken for a wrong move.
// Delayed commands still pending when it closes are dropped.
#include <array>
#include <string>
#include <vector>

#include "engine/bots/KCBotList.h"
#include "engine/core/KCPropertyMap.h"
#include "engine/core/KelTypes.h"
#include "engine/core/gListener.h"
#include "engine/windows/KCWindow.h"
#include "game/gameplay/gcGameplayLinks.h"
#include "game/gameplay/gcProcess.h"

namespace KEL {
class KC_GUI_IMAGE;
}

class gcWindow_TutorialStep : public KCWindow, public KEL::gListener, public gcCommandSink {
public:
    static constexpr const char* kType = "TWindow_TutorialStep";

    struct Message {
        std::string command;
        float delay = 0.0f;  // seconds; 0 sends at once
    };

    static KCWindow* Create();

    gcWindow_TutorialStep();
    ~gcWindow_TutorialStep() override;

    // "messages_start", "messages_end" and "finish".
    void OnLoad(const pugi::xml_node& root) override;
    // The settings; with "error_time" also the flash colours and the error
    // image (hidden).
    void OnLoadSettings(const pugi::xml_node& settings) override;
    // Listens, re-arms the cell goal, hides the error image and sends or
    // schedules the start commands.
    void OnShowBegin() override;
    // Drops the pending delayed commands, then sends every end command.
    void OnHideBegin() override;
    // Stops listening.
    void OnHidden() override;
    // Steps the delayed commands.
    void OnUpdate() override;
    // "button_next": the next step; "button_start_game": the real game
    // behind the fade.
    void OnControl(int id) override;

    // The same step shown again: pending commands dropped, the end commands
    // and then the start commands sent again, the cell goal re-armed and the
    // error image hidden.
    void Repeat();
    // The setting "is_in_stack": open through the window queue.
    bool IsInStack() const;
    // Undoes the move just made ("gameplay::process::undo") and flashes the
    // error image, when the step has one. With the setting
    // "error_cell_animation" that gameplay animation plays once on each cell
    // of the move, so the player sees where the mistake was.
    void OnWrongMove(const gcProcess::CellList* moved = nullptr);
    // Every vertex of the error image in the colour.
    void SetErrorColor(const KS_COLORf& color);

    // The commands go to the game (gcCommandSink).
    void SendCommand(const std::string& command) override;

    // A hex "AARRGGBB" text as a colour (channels / 255).
    static KS_COLORf ColorFromHex(const std::string& text);

    // The listeners.
    void OnLevelComplete();
    void OnPaused();
    void OnResumed();
    void OnBuy(std::string item);
    void OnUseReset();
    void OnOpenDone(const gcProcess::CellList* cells);
    void OnOpenDoneWithErrors(const gcProcess::CellList* cells);
    void OnHintStarted();
    void OnUseHint();
    void OnUseStore();
    void OnCloseStore();

    KCPropertyMap settings;
    KCBotList messages;  // the pending delayed commands
    std::vector<Message> messagesStart;
    std::vector<Message> messagesEnd;
    bool cellsMode = false;
    std::vector<std::array<int, 2>> cells;    // as read: {column, row}
    std::vector<std::array<int, 2>> working;  // still to be opened
    std::vector<std::string> actions;
    KEL::KC_GUI_IMAGE* errorImage = nullptr;
    float errorTime = 0.0f;
    KS_COLORf errorColorStart;
    KS_COLORf errorColorEnd;
    // A hint is flying: the cell it opens is the hint's, never a wrong move.
    bool hintRunning = false;

private:
    bool IsCurrent() const;
    // Something newer than the last wrong move happened: its mark goes.
    void MoveOnFromMistake();
    bool Expects(const std::string& action) const;
    // The next step when the step is current and expects the action.
    void AdvanceOn(const std::string& action);
    void SendStartMessages();
    void SendEndMessages();
    void HideErrorImage();
    int SettingInt(const char* key, bool* present) const;

    static void StartGame(void* self);
    static void ErrorColorSetter(void* self, KS_COLORf* color);
    static int StartErrorFadeBack(void* self);
};
