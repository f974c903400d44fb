/*
 * Runs one level from loading to its end and joins the board, process, view, controls and effects.
 * LoadLevel fills them from a document, Show and Hide take and release their textures, and Update
 * and Draw drive them for a frame. Mouse input goes to the controls first and then to the process,
 * as a selection made with the tool of the button. Text commands come in through OnMessage, and
 * news of the level goes out as events. The flags active, paused and finished decide which of
 * these calls have an effect.
 */
#include "game/gameplay/gcGameplay.h"

#include <algorithm>
#include <cstdio>

#include "engine/bots/KCBot.h"
#include "engine/bots/KelEffects.h"
#include "engine/core/KCEventDispatcher.h"
#include "engine/core/KCPropertyMap.h"
#include "engine/core/KelText.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/platform/KCInputState.h"
#include "engine/resources/KCResourceManager.h"
#include "engine/sound/KCSoundGroup.h"
#include "engine/sound/KCSoundManager.h"
#include "engine/windows/KCWindow.h"
#include "engine/windows/KCWindowManager.h"
#include "engine/windows/KCWindow_Confirm.h"
#include "game/gameplay/gcBot_Elements.h"
#include "game/gameplay/gcEffectsDocument.h"
#include "game/gameplay/gcGameEvents.h"
#include "game/progress/KCLevel.h"
#include "game/progress/KCPack.h"
#include "game/progress/KCPackManager.h"
#include "game/progress/KCPlayerManager.h"
#include "game/progress/gcPlayer.h"

namespace {

// A level or pack property, or null.
KCProperty* Property(KEL::KCPagesItem* item, const char* key) {
    return item != nullptr ? item->GetProperty(key) : nullptr;
}

// A mouse button's input state: 0 up, 1 pressed, 2 to 125 held, 255 just
// released.
int KeyState(int key) { return KEL::g_InputInstance != nullptr ? KEL::g_InputInstance->keys[key] : 0; }


}  // namespace

// The parts are given the addresses of this object's board and services, so the object must stay
// in place. this->services is written out because the parameter of the same name hides the member
// whose address is wanted.
gcGameplay::gcGameplay(KCEventDispatcher& events, const gcGameplayLinks& links, const gcGameplayServices& services)
    : services(services),
      links(links),
      process(events, &board, links),
      view(events, &board, links),
      controls(this, &gcGameplay::HintCallback, events, &this->services, links.strings),
      events_(events) {
    results.inapp = !EditionText("inapp").empty();
    controls.AddDelegate(this);
    Slot(EV_CELL_RIGHT) = KEL::MakeClosure<&gcGameplay::OnCellRight>(this);
    Slot(EV_OPEN_DONE) = KEL::MakeClosure<&gcGameplay::OnOpenDone>(this);
    Slot(EV_CELL_WRONG) = KEL::MakeClosure<&gcGameplay::OnCellWrong>(this);
    Slot(EV_OPEN_DONE_WITH_ERRORS) = KEL::MakeClosure<&gcGameplay::OnOpenDoneWithErrors>(this);
    Slot(EV_OPEN_UNDONE) = KEL::MakeClosure<&gcGameplay::OnOpenUndone>(this);
    events_.AddListener(this);
}

gcGameplay::~gcGameplay() {
    DropEffects();
    bots.Clear();
}

// --- start-up -----------------------------------------------------------------

bool gcGameplay::LoadSettings() {
    // Without a document store the current defaults stay and this still counts as success, unlike
    // LoadControls and LoadEffects.
    if (links.documents == nullptr) return true;
    pugi::xml_document* document = AcquireGameplayDocument(*links.documents, "settings");
    const pugi::xml_node root = GameplayDocumentRoot(document);
    defaultMoneyPerCell = root.attribute("sunime_one").as_int(0);
    defaultMoneyPerBonus = root.attribute("sunime_bonus").as_int(0);
    defaultMaxHints = root.attribute("max_hints").as_uint(0);
    KEL::ReleaseXml(document);
    return true;
}

bool gcGameplay::LoadControls() { return links.documents != nullptr && controls.Load(*links.documents); }

bool gcGameplay::LoadEffects() {
    if (links.documents == nullptr) return false;
    pugi::xml_document* document = AcquireGameplayDocument(*links.documents, "effects");
    gcLoadEffects(GameplayDocumentRoot(document), board, hintFlight, bonusTemplate, links);
    KEL::ReleaseXml(document);
    return true;
}

// --- what the level reads around it -----------------------------------------------

gcPlayer* gcGameplay::CurrentPlayer() const {
    return services.players != nullptr ? dynamic_cast<gcPlayer*>(services.players->current) : nullptr;
}

KCPack* gcGameplay::CurrentPack() const { return services.packs != nullptr ? services.packs->current : nullptr; }

KCLevel* gcGameplay::CurrentLevel() const {
    KCPack* pack = CurrentPack();
    return pack != nullptr ? pack->currentLevel : nullptr;
}

bool gcGameplay::IsTutorialLevel() const {
    const KCPack* pack = CurrentPack();
    return pack != nullptr && pack->category == KCPack::kTutorial;
}

std::string gcGameplay::EditionText(const char* key) const {
    const KCProperty* p = services.edition != nullptr ? services.edition->Find(key) : nullptr;
    return p != nullptr ? p->text : std::string();
}

int gcGameplay::EditionInt(const char* key) const {
    const KCProperty* p = services.edition != nullptr ? services.edition->Find(key) : nullptr;
    return p != nullptr ? p->asInt : 0;
}

int gcGameplay::PlayerItem(const char* item) const {
    const gcPlayer* player = CurrentPlayer();
    return player != nullptr ? player->GetItemCount(item) : 0;
}

void gcGameplay::PlaySound(const char* name) const { gcPlaySound(&services, name); }

void gcGameplay::ReadAllowance() {
    // The number of "error" items the player owns is the number of mistakes allowed.
    // defaultAllowance keeps it for the next load, and the panel needs its own copy for counting
    // and locks.
    allowance = defaultAllowance = PlayerItem("error");
    view.errors.allowance = allowance;
}

// --- the level lifecycle ----------------------------------------------------------

bool gcGameplay::LoadLevel(const std::string& path) {
    if (!levelPath.empty()) Unload();
    finished = false;
    inputBlocked = false;
    heartTaken = false;
    if (CurrentPlayer() == nullptr) return false;
    pugi::xml_document* document = KEL::RequireXml(path);
    levelPath = path;
    // The limits go back to their defaults, since a max_hint message may have changed maxHints
    // during the level before.
    allowance = defaultAllowance;
    maxHints = defaultMaxHints;
    moneyPerCell = defaultMoneyPerCell;
    moneyPerBonus = defaultMoneyPerBonus;
    const pugi::xml_node root = GameplayDocumentRoot(document);
    std::string error;
    // A failure stops the chain, so the process loads its cells only after the board's settings
    // are accepted, and the view comes last. error gets its text from the board alone.
    const bool loaded = board.Load(root.child("settings"), &error) && process.Load(root.child("gElements")) &&
                        view.Load();
    if (!loaded) {
        if (!error.empty()) std::fprintf(stderr, "Kelvane: the level \"%s\" is refused: %s\n", path.c_str(), error.c_str());
        KEL::ReleaseXml(document);
        // Nothing of the refused level stays: no cells, clues or history,
        // counters 0.
        active = true;
        ResetLevelState();
        return false;
    }
    if (const KCProperty* background = Property(CurrentPack(), "background")) backgroundSprite.SetFile(background->text);
    ReadAllowance();
    // The grant is one hint in a tutorial, otherwise the player's "hint_start" items; the clamp
    // keeps a negative count from becoming a huge unsigned number. With inapp set no hints are
    // added here.
    if (!results.inapp) {
        results.hintsAvailable += IsTutorialLevel() ? 1u : static_cast<std::uint32_t>(std::max(0, PlayerItem("hint_start")));
    }
    controls.SetHintCount(static_cast<int>(results.hintsAvailable));
    OnMessageText("control::hint::visible::true");
    OnMessageText("control::store::visible::true");
    OnMessageText("control::reset_selection::visible::true");
    active = true;
    paused = false;
    KEL::ReleaseXml(document);
    // Raised for each successful load, a restart included; add_money pays only while the count is
    // 1, on the first play.
    if (KCProperty* plays = Property(CurrentLevel(), "play_count")) plays->SetInt(plays->asInt + 1);
    if (IsTutorialLevel()) OnMessageText("process::is_block::true");
    // The lessons are written for the left button filling; every other
    // level starts with the tools as the player last set them.
    if (gcControl_CheckMode* mode = controls.CheckMode()) mode->keepChoice = !IsTutorialLevel();
    events_.Post(EV_LEVEL_STARTED);
    return true;
}

void gcGameplay::ResetLevelState() {
    // Returns the object to the state without a level. Refusal, Unload and Restart all pass
    // through here, so state added for a level has to be cleared here too. The default values and
    // the background sprite are left alone.
    active = false;
    levelPath.clear();
    results.mistakes = 0;
    results.money = 0;
    results.time = 0.0f;
    results.hintsUsed = 0;
    results.hintsAvailable = 0;
    results.hintsEarned = 0;
    results.columns = 0;
    results.rows = 0;
    results.picture.clear();
    process.Clear();
    view.errors.Reset();
    view.errors.count = 0;
    view.money.money = 0;
    bots.Clear();
    RestoreMusicVolume();
    DropEffects();
    controls.DropBots();
    arrow.Hide();
    paid_.clear();
    hintFlying_ = false;
    hintSpent_ = false;
}

bool gcGameplay::Unload() {
    if (!active) return false;
    ResetLevelState();
    if (services.host != nullptr) services.host->CloseTutorial();
    return true;
}

void gcGameplay::Restart() {
    // No level loaded (it was left): nothing to start over.
    if (!active || levelPath.empty()) return;
    // The path is copied because ResetLevelState clears levelPath. With levelPath empty LoadLevel
    // does not call Unload, so its CloseTutorial is skipped and the tutorial goes back to step 0
    // below.
    const std::string path = levelPath;
    ResetLevelState();
    Hide();
    LoadLevel(path);
    Show();
    if (services.host != nullptr) services.host->ShowTutorialStep(0);
}

void gcGameplay::Show() {
    // Textures are taken here and given back in Hide, so a sprite restored here needs its release
    // there. The background is fitted after Restore, because FitBackground reads the size of its
    // texture.
    backgroundSprite.Restore();
    if (backgroundSprite.mesh.transform != nullptr) backgroundSprite.mesh.transform->position = KS_VECTOR3{};
    backgroundSprite.hotSpot = 0;
    FitBackground();
    view.Restore();
    controls.Show();
    board.blockSprite.Restore();
    board.fillSelection.Restore();
    board.crossSelection.Restore();
    process.Show();
    RestoreEffects();
}

// The pack's background covers the screen: a picture narrower or shorter
// than it (a column of a pattern) repeats across it.
void gcGameplay::FitBackground() {
    constexpr float kScreenW = 1024.0f, kScreenH = 768.0f;
    KEL::G_SPRITE& b = backgroundSprite;
    if (b.HasTexture()) {
        const KS_TEXTURE* t = b.mesh.texture;
        // A 64 by 768 picture is widened to 1024 and repeats across; its height is not below 768,
        // so it stays and does not wrap down. A picture 2048 wide keeps its width.
        const bool acrossRepeats = static_cast<float>(t->width) < kScreenW;
        const bool downRepeats = static_cast<float>(t->height) < kScreenH;
        b.SetSize(acrossRepeats ? kScreenW : static_cast<float>(t->width),
                  downRepeats ? kScreenH : static_cast<float>(t->height));
        // Only a repeating direction wraps: the other keeps its edges clear
        // of the opposite edge's texels when the picture is scaled.
        b.mesh.state &= ~(KEL::RS_WRAP_U | KEL::RS_WRAP_V);
        if (acrossRepeats) b.mesh.state |= KEL::RS_WRAP_U;
        if (downRepeats) b.mesh.state |= KEL::RS_WRAP_V;
        b.UpdateTexCoords();
    }
    b.SetHotSpot(0.0f, 0.0f, 0);
}

void gcGameplay::Hide() {
    backgroundSprite.Release();
    view.Release();
    controls.Hide();
    board.blockSprite.Release();
    board.fillSelection.Release();
    board.crossSelection.Release();
    process.Hide();
    ReleaseEffects();
}

void gcGameplay::Pause() {
    if (paused) return;
    paused = true;
    // A paused level takes no input, so the release that would end a drag
    // under way may never reach it (the focus went to another window, the
    // button went up there): the drag is dropped now, and resuming applies
    // nothing of it. Nothing moves under the pause menu, so the drop button
    // takes its rest colour at once instead of fading to it.
    EndDrag();
    if (gcControl_ButtonResetSelection* drop = controls.ResetSelection()) drop->DropBots();
    events_.Post(EV_PAUSED, true);
}

void gcGameplay::Resume() {
    if (!active || !paused) return;
    paused = false;
    events_.Post(EV_RESUMED, true);
}

void gcGameplay::Finish(bool win) {
    // Finishing happens once: a second call does nothing until SecondChance or a new load clears
    // the flag.
    if (finished) return;
    finished = true;
    // A drag under way when the level ends is dropped: its marks never stay
    // on the board under the finish window or the loss dialogs.
    EndDrag();
    events_.Post(EV_LEVEL_FINISHED);
    if (win) {
        Win();
    } else {
        Lose();
    }
}

void gcGameplay::SecondChance() {
    // finished must be cleared before the Finish call below, which would otherwise return at once.
    finished = false;
    inputBlocked = false;
    view.errors.Reset();
    view.errors.count = 0;
    results.mistakes = 0;
    Resume();
    // With the progress already full there may be no cell left whose opening could end the level,
    // so the win is given at once.
    if (process.GetProgress() >= 1.0f) Finish(true);
}

// --- frame ----------------------------------------------------------------------

int gcGameplay::Update() {
    // The bots tick in each call, even paused or without a level, and the control slides go on
    // during a pause. The process and the effects stop then, and results.time holds no paused
    // time.
    bots.Tick();
    if (active && paused) controls.UpdateSlides();
    if (!active || paused) return -1;
    results.time += KEL::g_FrameDelta.load();
    view.Update();
    controls.Update();
    process.Update();
    UpdateEffects();
    arrow.Update(KEL::g_FrameDelta.load());
    return 0;
}

void gcGameplay::Draw() {
    if (!active) return;
    // Painted back to front: background, blocks, ears and highlight lie under what the process
    // draws, while the controls, effects and arrow come over it. Moving a call changes what covers
    // what.
    backgroundSprite.Draw();
    view.border.DrawBlocks();
    view.leftEar.Draw();
    view.upEar.Draw();
    view.highlight.Draw();
    process.Draw();
    view.Draw();
    controls.Draw();
    DrawEffects();
    const auto arrowPicture = board.animations.find("arrow");
    if (arrowPicture != board.animations.end()) arrow.Draw(&arrowPicture->second);
}

// --- input ----------------------------------------------------------------------

int gcGameplay::OnMouseDown(int button) {
    if (!TakesInput()) return 0;
    const int left = KeyState(1);
    const int right = KeyState(2);
    // Pressing the second button while the first is held drops the selection. Both states must be
    // in 1 to 125, so 255, just released, does not count. If there is no selection to cancel, the
    // press goes on as a normal one.
    if (left >= 1 && left <= 125 && right >= 1 && right <= 125 && process.CancelSelection(false)) {
        EndDrag();
        return MSG_RESULT_HANDLED;
    }
    controls.OnMouseDown(button);
    if (!TakesInput()) return 0;  // a control may have blocked the level (the hint)
    if (button == 1 || button == 2) process.BeginSelection(ToolForButton(button));
    return 0;
}

int gcGameplay::OnMouseMove() {
    if (!active || paused) return -1;
    controls.OnMouseMove();
    bool on = false;
    if (KEL::g_MousePosition != nullptr) {
        const auto x = static_cast<float>(KEL::g_MousePosition[0]);
        const auto y = static_cast<float>(KEL::g_MousePosition[1]);
        // Both edges belong to the board: with originX 200 and boardWidth 500, x 200 and x 700 are
        // on it. Without a mouse position the pointer counts as off.
        on = board.originX <= x && x <= board.originX + static_cast<float>(board.boardWidth) && board.originY <= y &&
             y <= board.originY + static_cast<float>(board.boardHeight);
    }
    SetPointerOnBoard(on);
    // A finished level shows no selection under the pointer.
    if (!finished) process.MoveSelection(ToolForHeldButtons());
    return -1;
}

int gcGameplay::OnMouseUp(int button) {
    if (!TakesInput()) return 0;
    const int answer = controls.OnMouseUp(button);
    // A control's handler may have blocked the input meanwhile, so that is asked again. The tool
    // is that of the released button, and the drag ends here only if the selection was applied.
    if (TakesInput() && process.ApplySelection(ToolForButton(button), false)) EndDrag();
    return answer;
}

void gcGameplay::EndDrag() {
    process.CancelSelection(true);
    if (gcControl_ButtonResetSelection* drop = controls.ResetSelection()) drop->Rest();
}

void gcGameplay::SetPointerOnBoard(bool on) {
    // Mouse moves come in often; an event is posted only when the answer changes.
    if (on == pointerOnBoard) return;
    pointerOnBoard = on;
    events_.Post(on ? EV_POINTER_ON_BOARD : EV_POINTER_OFF_BOARD);
}

GEElement::Type gcGameplay::ToolForButton(int button) const {
    // The check mode swaps the two buttons: on, left gives FILLED and right EMPTY; off, the
    // reverse. Another button number gives FILLED in both modes.
    const bool on = controls.IsCheckModeOn();
    if (button == 1) return on ? GEElement::FILLED : GEElement::EMPTY;
    if (button == 2) return on ? GEElement::EMPTY : GEElement::FILLED;
    return GEElement::FILLED;
}

GEElement::Type gcGameplay::ToolForHeldButtons() const {
    // 255 (just released) reads as -1.
    const auto left = static_cast<std::int8_t>(KeyState(1));
    const auto right = static_cast<std::int8_t>(KeyState(2));
    int button = 1;
    // With both at 0 the left button's tool is taken, and a just released left gives the right
    // button's. If both are held the larger value wins: 10 against 3 picks left, 3 against 3 picks
    // right. A just released right leaves a held left in charge.
    if (left < 0) {
        button = 2;
    } else if (left == 0) {
        button = right > 0 ? 2 : 1;
    } else {
        button = (right < 0 || left > right) ? 1 : 2;
    }
    return ToolForButton(button);
}

void gcGameplay::OnControl(int id) {
    if (id == gcControls::kResetSelection) process.CancelSelection(false);
}

// --- messages -------------------------------------------------------------------

void gcGameplay::OnMessageText(const std::string& text) { OnMessage(KEL::SplitByString(text, "::", true)); }

// The first token picks the command and the rest belongs to it: "control::hint::visible::true"
// hands hint, visible and true to the controls. Tokens come by value, so taking the front off
// leaves the caller's list alone. Unknown commands do nothing.
void gcGameplay::OnMessage(Tokens tokens) {
    if (tokens.empty()) return;
    const std::string command = tokens.front();
    tokens.pop_front();
    const std::string first = tokens.empty() ? std::string() : tokens.front();
    if (command == "pause") {
        if (active) Pause();
    } else if (command == "resume") {
        Resume();
    } else if (command == "close") {
        Unload();
    } else if (command == "restart") {
        Restart();
    } else if (command == "buy") {
        // Listeners hear of the purchase before its effect is applied below, because an event with
        // an argument is delivered at once.
        events_.Post(EV_BUY, first);
        if (first == "refill_hint") {
            if (!results.inapp) results.hintsAvailable += kRefillHints;
            controls.SetHintCount(static_cast<int>(results.hintsAvailable));
        } else if (first == "error") {
            // The new allowance comes from the player's items, not from the message, so the
            // purchase must already be counted there.
            ReadAllowance();
        } else if (first == "secondchance") {
            SecondChance();
        }
    } else if (command == "add_money") {
        const KCProperty* plays = Property(CurrentLevel(), "play_count");
        gcPlayer* player = CurrentPlayer();
        // Money counts on the first play alone; LoadLevel has raised the count to 1 by then.
        if (plays != nullptr && plays->asInt == 1 && player != nullptr) {
            player->AddStatistic("money", KEL::StringToInt(first));
        }
    } else if (command == "control") {
        controls.OnMessage(tokens);
    } else if (command == "ambient") {
        view.OnMessage(tokens);
    } else if (command == "process") {
        process.ExecuteScript(tokens);
    } else if (command == "arrow") {
        // A failed Aim hides the arrow too, so one aimed earlier does not stay on its old target.
        if (first == "off" || !arrow.Aim(tokens, board, view, controls)) arrow.Hide();
    } else if (command == "tutorial") {
        if (first == "next_step" && services.host != nullptr) services.host->NextTutorialStep();
    } else if (command == "max_hint") {
        // A negative or non-numeric count is ignored.
        const std::string& text = first;
        // The text "5" sets 5, while "-1", "2x" and an empty text leave maxHints as it was, so no
        // negative number reaches the unsigned cast. The value holds until the next load.
        const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (digits) maxHints = static_cast<std::uint32_t>(KEL::StringToInt(text));
    }
}
