/*
 * Runs one tutorial step as a window that sends command texts to the game and watches game events
 * for its goal. Loading fills the message lists, the cell goal and the expected actions; opening
 * copies the cells into a working list and starts listening. Each event handler checks that the
 * step is the manager's current one before it advances or undoes anything. Progress goes through
 * the manager's NextStep, which hides this window, while a wrong move sends an undo and starts a
 * two-part colour flash on the error image.
 */
#include "game/tutorial/gcWindow_TutorialStep.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/bots/KCBot.h"
#include "engine/core/KCEventDispatcher.h"
#include "engine/core/KelText.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_IMAGE.h"
#include "engine/media/G_ANIMATION.h"
#include "engine/windows/KCWindowManager.h"
#include "engine/windows/KCWindowRegistry.h"
#include "game/gameplay/gcBot_Message.h"
#include "game/gameplay/gcGameEvents.h"
#include "game/progress/KCLevel.h"
#include "game/progress/KCPack.h"
#include "game/progress/KCPackManager.h"
#include "game/screens/gcScreenLinks.h"
#include "game/screens/gcScreenTools.h"
#include "game/tutorial/gcTutorialManager.h"

namespace {

// The comma expression runs the registration during static initialization and yields true; the
// constant exists only so that the call happens.
const bool kRegistered =
    (KCWindowRegistry::Register(gcWindow_TutorialStep::kType, &gcWindow_TutorialStep::Create), true);

// A missing element gives an empty list. A message without "delay" parses as 0 and is therefore
// sent at once.
std::vector<gcWindow_TutorialStep::Message> ReadMessages(const pugi::xml_node& element) {
    std::vector<gcWindow_TutorialStep::Message> list;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        gcWindow_TutorialStep::Message message;
        message.command = child.attribute("value").as_string();
        message.delay = std::strtof(child.attribute("delay").as_string(), nullptr);
        list.push_back(std::move(message));
    }
    return list;
}

}  // namespace

KCWindow* gcWindow_TutorialStep::Create() {
    (void)kRegistered;
    return new gcWindow_TutorialStep();
}

// The slots are bound once for the window's life; which events arrive is decided by AddListener
// and RemoveListener at opening and closing.
gcWindow_TutorialStep::gcWindow_TutorialStep() {
    Slot(EV_FINISH_SHOWN) = KEL::MakeClosure<&gcWindow_TutorialStep::OnLevelComplete>(this);
    Slot(EV_PAUSED) = KEL::MakeClosure<&gcWindow_TutorialStep::OnPaused>(this);
    Slot(EV_RESUMED) = KEL::MakeClosure<&gcWindow_TutorialStep::OnResumed>(this);
    Slot(EV_BUY) = KEL::MakeClosure<&gcWindow_TutorialStep::OnBuy>(this);
    Slot(EV_SELECTION_CLEARED) = KEL::MakeClosure<&gcWindow_TutorialStep::OnUseReset>(this);
    Slot(EV_OPEN_DONE) = KEL::MakeClosure<&gcWindow_TutorialStep::OnOpenDone>(this);
    Slot(EV_OPEN_DONE_WITH_ERRORS) = KEL::MakeClosure<&gcWindow_TutorialStep::OnOpenDoneWithErrors>(this);
    Slot(EV_HINT_STARTED) = KEL::MakeClosure<&gcWindow_TutorialStep::OnHintStarted>(this);
    Slot(EV_HINT_USED) = KEL::MakeClosure<&gcWindow_TutorialStep::OnUseHint>(this);
    Slot(EV_SHOP_OPENING) = KEL::MakeClosure<&gcWindow_TutorialStep::OnUseStore>(this);
    Slot(EV_SHOP_CLOSED) = KEL::MakeClosure<&gcWindow_TutorialStep::OnCloseStore>(this);
}

// The manager and the delayed-command bots both hold pointers to this step, so both are released
// before the members go away.
gcWindow_TutorialStep::~gcWindow_TutorialStep() {
    gcTutorialManager::Instance().Forget(this);
    messages.Clear();
}

void gcWindow_TutorialStep::OnLoad(const pugi::xml_node& root) {
    messagesStart = ReadMessages(root.child("messages_start"));
    messagesEnd = ReadMessages(root.child("messages_end"));
    const pugi::xml_node finish = root.child("finish");
    // The goal is reset first, so a second load does not add to the old one. An "elements" node
    // switches on the cell goal even when its list is empty.
    cellsMode = false;
    cells.clear();
    actions.clear();
    if (const pugi::xml_node elements = finish.child("elements")) {
        cellsMode = true;
        cells = KEL::ParsePointList(elements.attribute("value").as_string());
    }
    // The first "action" and every element after it.
    for (pugi::xml_node action = finish.child("action"); action; action = action.next_sibling()) {
        if (action.type() == pugi::node_element) actions.push_back(action.attribute("value").as_string());
    }
    working = cells;
}

// "80FF0000" gives alpha 128/255, about 0.5, red 1, green and blue 0. Text of only six digits has
// alpha 0, and empty text gives all zeros, which is fully transparent.
KS_COLORf gcWindow_TutorialStep::ColorFromHex(const std::string& text) {
    const unsigned long argb = std::strtoul(text.c_str(), nullptr, 16);
    KS_COLORf color;
    color.r = static_cast<float>((argb >> 16) & 0xFFu) / 255.0f;
    color.g = static_cast<float>((argb >> 8) & 0xFFu) / 255.0f;
    color.b = static_cast<float>(argb & 0xFFu) / 255.0f;
    color.a = static_cast<float>((argb >> 24) & 0xFFu) / 255.0f;
    return color;
}

void gcWindow_TutorialStep::OnLoadSettings(const pugi::xml_node& element) {
    settings.Load(element);
    const KCProperty* time = settings.Find("error_time");
    // Without "error_time" the error image stays null, and OnWrongMove then undoes the move
    // without a flash.
    if (time == nullptr) return;
    errorTime = time->asFloat;
    const KCProperty* start = settings.Find("error_color_start");
    const KCProperty* end = settings.Find("error_color_end");
    errorColorStart = ColorFromHex(start != nullptr ? start->text : std::string());
    errorColorEnd = ColorFromHex(end != nullptr ? end->text : std::string());
    bool present = false;
    // The image is searched in the loaded gui, so the gui has to exist before these settings are
    // read. An id that belongs to another kind of control gives null through the cast.
    const int id = SettingInt("error_id", &present);
    errorImage = present ? dynamic_cast<KEL::KC_GUI_IMAGE*>(gui->root->FindById(id)) : nullptr;
    HideErrorImage();
}

// The flag tells a missing setting from a real 0; without it a control with id 0 would match an
// absent button setting.
int gcWindow_TutorialStep::SettingInt(const char* key, bool* present) const {
    const KCProperty* p = settings.Find(key);
    *present = p != nullptr;
    return p != nullptr ? p->asInt : 0;
}

bool gcWindow_TutorialStep::IsInStack() const {
    const KCProperty* p = settings.Find("is_in_stack");
    return p != nullptr && p->asInt != 0;
}

void gcWindow_TutorialStep::SendCommand(const std::string& command) { gcScreens::Links().Send(command); }

void gcWindow_TutorialStep::HideErrorImage() {
    if (errorImage != nullptr) errorImage->SetVisible(false);
}

void gcWindow_TutorialStep::SendStartMessages() {
    for (const Message& message : messagesStart) {
        // Only an exact 0 is sent here. Other delays become bots in `messages`, which OnUpdate
        // ticks and which pausing the level holds back.
        if (message.delay == 0.0f) {
            SendCommand(message.command);
        } else {
            messages.objects.push_back(new gcBot_Message(this, message.command, message.delay));
        }
    }
}

// The delays of end messages are not used: every command goes out immediately, in file order.
void gcWindow_TutorialStep::SendEndMessages() {
    for (const Message& message : messagesEnd) SendCommand(message.command);
}

void gcWindow_TutorialStep::OnShowBegin() {
    hintRunning = false;
    // Listening starts before the start commands are sent, so an event raised by one of those
    // commands already reaches this step.
    if (KCEventDispatcher* events = gcScreens::Links().events) events->AddListener(this);
    working = cells;
    HideErrorImage();
    messages.paused = 0;
    SendStartMessages();
}

// The window stays open and registered as a listener, so only the commands and goal are renewed.
// Clearing first keeps a delayed command of the earlier round from arriving after the end
// commands.
void gcWindow_TutorialStep::Repeat() {
    messages.Clear();
    messages.paused = 0;
    SendEndMessages();
    working = cells;
    HideErrorImage();
    SendStartMessages();
}

void gcWindow_TutorialStep::OnHideBegin() {
    // Commands still waiting belong to this step only: they are dropped.
    messages.Clear();
    messages.paused = 0;
    SendEndMessages();
}

void gcWindow_TutorialStep::OnHidden() {
    if (KCEventDispatcher* events = gcScreens::Links().events) events->RemoveListener(this);
}

void gcWindow_TutorialStep::OnUpdate() { messages.Tick(); }

void gcWindow_TutorialStep::OnControl(int id) {
    bool present = false;
    const int next = SettingInt("button_next", &present);
    // The next button is tested first and returns, so it wins if both settings name the same id.
    if (present && id == next) {
        gcTutorialManager::Instance().NextStep();
        return;
    }
    const int start = SettingInt("button_start_game", &present);
    if (present && id == start) gcScreens::FadeThen(Closure<void()>{this, &gcWindow_TutorialStep::StartGame});
}

// Passed to FadeThen as a plain function, hence the static form with the step as `self`. It starts
// the first level of the first regular pack.
void gcWindow_TutorialStep::StartGame(void* self) {
    auto* step = static_cast<gcWindow_TutorialStep*>(self);
    const gcScreenLinks& links = gcScreens::Links();
    KCLevel* first = nullptr;
    if (links.packs != nullptr) {
        std::deque<KCPack>& regular = links.packs->GetCategory(KCPack::kRegular);
        if (!regular.empty()) first = regular.front().GetFirstLevel();
    }
    // The tests run left to right, so StartLevel is tried only with a level and a host. A false
    // result from it counts as having no level.
    if (first == nullptr || links.host == nullptr || !links.host->StartLevel(first->Name())) {
        // No regular level to go to: back to the tutorial list.
        std::fprintf(stderr, "Kelvane: no regular level to start after the tutorial\n");
        if (links.host != nullptr) links.host->ShowTutorials();
    }
    gcTutorialManager::Instance().Stop();
    // The last lesson's finish screen, which the step stood over, goes too.
    if (step->manager != nullptr) {
        for (const char* finish : {"Tutorial_Finish", "GP_Finish"}) {
            if (KCWindow* open = step->manager->FindOpenWindow(finish)) open->Hide(true);
        }
    }
    // Reached on both paths, so the fade ends even when no level could be started.
    gcScreens::EndFade();
}

bool gcWindow_TutorialStep::IsCurrent() const { return gcTutorialManager::Instance().IsCurrent(this); }

bool gcWindow_TutorialStep::Expects(const std::string& action) const {
    return std::find(actions.begin(), actions.end(), action) != actions.end();
}

// Expects compares whole texts, so "buy::life" is met by buying "life" and by no other item.
void gcWindow_TutorialStep::AdvanceOn(const std::string& action) {
    if (IsCurrent() && Expects(action)) gcTutorialManager::Instance().NextStep();
}

void gcWindow_TutorialStep::MoveOnFromMistake() {
    if (IsCurrent()) HideErrorImage();
}

void gcWindow_TutorialStep::OnLevelComplete() {
    MoveOnFromMistake();
    AdvanceOn("level_did_complete");
}
void gcWindow_TutorialStep::OnBuy(std::string item) {
    MoveOnFromMistake();
    AdvanceOn("buy::" + item);
}
void gcWindow_TutorialStep::OnUseReset() {
    MoveOnFromMistake();
    AdvanceOn("use_reset");
}
void gcWindow_TutorialStep::OnHintStarted() {
    // The mark is hidden here, when the hint starts, which is why OnUseHint does not hide it
    // again.
    MoveOnFromMistake();
    hintRunning = true;
}

void gcWindow_TutorialStep::OnUseHint() {
    // Cleared before advancing and whether or not the step is current, so the cell exemption ends
    // with the hint.
    hintRunning = false;
    AdvanceOn("use_hint");
}
void gcWindow_TutorialStep::OnUseStore() {
    MoveOnFromMistake();
    AdvanceOn("use_store");
}
void gcWindow_TutorialStep::OnCloseStore() {
    MoveOnFromMistake();
    AdvanceOn("close_store");
}

void gcWindow_TutorialStep::OnPaused() {
    if (IsCurrent()) messages.paused = 1;
}

void gcWindow_TutorialStep::OnResumed() {
    if (IsCurrent()) messages.paused = 0;
}

// Handles a move opened without errors. The order of the tests matters: a step waiting for the
// solved picture accepts every such move, a hint's cell is ignored, and a step waiting for some
// other action treats the move as wrong. Only then is the cell goal checked.
void gcWindow_TutorialStep::OnOpenDone(const gcProcess::CellList* opened) {
    if (!IsCurrent()) return;
    // A right move: the last mistake is no longer the newest thing.
    HideErrorImage();
    if (Expects("level_did_complete")) return;  // waits for the finish screen
    if (hintRunning) return;                    // the hint's own cell
    if (!actions.empty()) {
        OnWrongMove(opened);
        return;
    }
    if (!cellsMode) return;
    if (opened != nullptr) {
        for (const gcElement* cell : *opened) {
            if (cell == nullptr) continue;
            auto it = std::find_if(working.begin(), working.end(), [cell](const std::array<int, 2>& point) {
                return point[0] == cell->column && point[1] == cell->row;
            });
            // Cells outside the goal are accepted without effect. With a goal of {2,3} and {4,3},
            // opening {2,3} leaves one point and opening {4,3} empties the list, which brings the
            // next step.
            if (it != working.end()) working.erase(it);
        }
    }
    if (working.empty()) gcTutorialManager::Instance().NextStep();
}

void gcWindow_TutorialStep::OnOpenDoneWithErrors(const gcProcess::CellList* opened) {
    if (!IsCurrent()) return;
    // A step with neither actions nor a cell goal lets mistakes stand. Unlike OnOpenDone, waiting
    // for "level_did_complete" gives no exemption here.
    if (!actions.empty() || cellsMode) OnWrongMove(opened);
}

void gcWindow_TutorialStep::OnWrongMove(const gcProcess::CellList* moved) {
    SendCommand("gameplay::process::undo");
    const KCProperty* marker = settings.Find("error_cell_animation");
    if (marker != nullptr && !marker->text.empty() && moved != nullptr) {
        std::string list;
        for (const gcElement* cell : *moved) {
            // Cells at column 2, row 3 and column 4, row 3 become "2 3|4 3"; null entries leave no
            // stray separator.
            if (cell == nullptr) continue;
            if (!list.empty()) list += '|';
            list += std::to_string(cell->column) + ' ' + std::to_string(cell->row);
        }
        // Played once (a positive time) on the cells, closed again by the undo.
        if (!list.empty()) {
            SendCommand("gameplay::process::effect_start::cell::cell::" + list + "::1::0::0::" + marker->text);
        }
    }
    if (errorImage == nullptr) return;
    errorImage->SetVisible(true);
    // The start colour is set directly, so the image does not show the last flash's colour until
    // the new bot ticks.
    SetErrorColor(errorColorStart);
    auto* flash = new KEL::KCBot_LerpTick<KS_COLORf>(errorColorStart, errorColorEnd, errorTime, this,
                                                     &gcWindow_TutorialStep::ErrorColorSetter, 0.0f);
    // The way back is started by this completion callback, so the whole flash lasts twice
    // `errorTime`.
    flash->completionUser = this;
    flash->completionFn = &gcWindow_TutorialStep::StartErrorFadeBack;
    bots.objects.push_back(flash);
}

// The second half has no completion of its own, so the flash ends at the start colour. The image
// stays visible until HideErrorImage is called.
int gcWindow_TutorialStep::StartErrorFadeBack(void* self) {
    auto* step = static_cast<gcWindow_TutorialStep*>(self);
    step->bots.objects.push_back(new KEL::KCBot_LerpTick<KS_COLORf>(
        step->errorColorEnd, step->errorColorStart, step->errorTime, step, &gcWindow_TutorialStep::ErrorColorSetter,
        0.0f));
    return 0;
}

void gcWindow_TutorialStep::ErrorColorSetter(void* self, KS_COLORf* color) {
    static_cast<gcWindow_TutorialStep*>(self)->SetErrorColor(*color);
}

void gcWindow_TutorialStep::SetErrorColor(const KS_COLORf& color) {
    // Both pointers are checked because a running flash calls this on each change, and an image
    // may have no animation to colour.
    if (errorImage == nullptr || errorImage->animation == nullptr) return;
    errorImage->animation->mesh.SetColor(color.ToARGB());
}
