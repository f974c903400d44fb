/*
 * Builds the five level-screen controls and passes updates, mouse input, messages and drawing on
 * to them from a map keyed by id, so ascending id is the order in which they get input. A control
 * hangs its sprites or widget under its own transform at load, takes its resources in Show and
 * gives them back in Hide. Load has to come before Show, because the hint and store buttons work
 * out their hidden places from the loaded position and the restored size. Those two move in
 * opposition: the hint counter is out while hints remain, the store button when none do.
 */
#include "game/gameplay/gcControls.h"

#include <algorithm>
#include <cstdio>

#include "engine/bots/KC_BASE.h"
#include "engine/bots/KC_BOT_COLOR.h"
#include "engine/bots/KC_BOT_MOVE.h"
#include "engine/core/KCEventDispatcher.h"
#include "engine/core/KCPropertyMap.h"
#include "engine/core/KelText.h"
#include "engine/gui/KelGuiXml.h"
#include "engine/platform/KCInputState.h"
#include "engine/render/KelRenderTypes.h"
#include "engine/resources/KCResourceManager.h"
#include "engine/sound/KCSoundManager.h"
#include "engine/windows/KCWindow.h"
#include "engine/windows/KCWindowManager.h"
#include "game/gameplay/gcGameEvents.h"

namespace {

constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;

// A widget read from the element through the widget factory, its transform
// hung under the control's; null when the element is missing or refused.
KC_GUI_OBJECT* LoadWidget(const pugi::xml_node& node, KS_TRANSFORM3* parent) {
    if (!node) return nullptr;
    // Runs before every creation, here and in the check-mode Load, so registering the loaders
    // again must stay harmless.
    KEL::RegisterGuiLoaders();
    KC_GUI_OBJECT* widget = KEL::CreateGuiObject(node);
    if (widget != nullptr && widget->transform != nullptr) widget->transform->parent = parent;
    return widget;
}

void DeleteBots(KCBotList& bots) {
    // Bots are deleted without running further: their completion records
    // are never called.
    bots.Clear();
}

// Any event a widget returns counts, whatever its id; the check-mode switch is stricter and takes
// only id 0.
bool Pressed(KS_GUI_EVENT* event) { return event != nullptr; }

}  // namespace

// --- base -----------------------------------------------------------------

gcControl_Base::gcControl_Base(std::string name, std::string key, KCEventDispatcher& events,
                               const gcGameplayServices* services)
    : name(std::move(name)), key(std::move(key)), events_(events), services_(services) {
    // The handler calls the virtual Reset, so one subscription in the base serves every control,
    // and a control adds its own level-start work by overriding Reset.
    Slot(EV_LEVEL_STARTED) = KEL::MakeClosure<&gcControl_Base::OnLevelStarted>(this);
    events_.AddListener(this);
}


// The node given to Load belongs to the document, which is released as soon as Load returns. A
// control must therefore read what it needs during Load and keep no node.
bool gcControl_Base::LoadDocument(const KCPropertyMap& documents) {
    pugi::xml_document* document = AcquireGameplayDocument(documents, key.c_str());
    const bool loaded = Load(GameplayDocumentRoot(document));
    KEL::ReleaseXml(document);
    return loaded;
}

void gcControl_Base::LoadCommon(const pugi::xml_node& description) {
    // Dropped first, so that loading a description without a background leaves none from an
    // earlier load.
    background.reset();
    if (const pugi::xml_node node = description.child("background")) {
        background = std::make_unique<KEL::G_SPRITE>(node);
        // The child keeps a plain pointer to this control's transform. That address stays valid
        // because controls cannot be copied and live behind unique_ptr.
        if (background->mesh.transform != nullptr) background->mesh.transform->parent = &transform;
    }
    if (const pugi::xml_node node = description.child("TRANSFORM")) transform.ReadXml(node);
}

void gcControl_Base::Draw() {
    if (background) background->Draw();
}

void gcControl_Base::Layout() {
    transform.position.x = kScreenWidth * transform.auto_x;
    transform.position.y = kScreenHeight * transform.auto_y;
}

void gcControl_Base::Show() {
    // Restores only on the change from hidden to shown, so a repeated Show does not restore the
    // background twice.
    if (!shown && background) background->Restore();
    shown = true;
}

void gcControl_Base::Hide() {
    if (background) background->Release();
    shown = false;
}

void gcControl_Base::OnMessage(const Tokens& tokens) {
    // Each control gets the messages for all of them and picks out its own here. The text
    // "pause::is_block::x" arrives as the tokens pause, is_block and x; a missing value is passed
    // on as an empty string, and an unknown word is ignored.
    if (tokens.empty() || tokens[0] != name) return;
    const std::string word = tokens.size() > 1 ? tokens[1] : std::string();
    const std::string value = tokens.size() > 2 ? tokens[2] : std::string();
    if (word == "is_block") {
        SetBlocked(KEL::StringToBool(value));
    } else if (word == "visible") {
        visible = KEL::StringToBool(value);
    }
}

void gcControl_Base::OnMessageText(const std::string& text) { OnMessage(KEL::SplitByString(text, "::", true)); }

void gcControl_Base::AddDelegate(gcControl_Delegate* delegate) {
    if (delegate != nullptr && std::find(delegates.begin(), delegates.end(), delegate) == delegates.end()) {
        delegates.push_back(delegate);
    }
}

void gcControl_Base::NotifyDelegates(int id) {
    // Loops over a copy, so a delegate may add another from inside OnControl without invalidating
    // the iteration. One added that way hears only later notifications.
    const std::vector<gcControl_Delegate*> copy = delegates;
    for (gcControl_Delegate* delegate : copy) delegate->OnControl(id);
}

void gcControl_Base::OnLevelStarted() {
    Reset();
    SetBlocked(false);
}

void gcControl_Base::PlaySound(const char* sound) const { gcPlaySound(services_, sound); }

// --- check mode -------------------------------------------------------------

gcControl_CheckMode::gcControl_CheckMode(KCEventDispatcher& events, const gcGameplayServices* services,
                                         const KCStringTable* strings)
    : gcControl_Base("check_mode", "check_mode", events, services), strings_(strings) {}

bool gcControl_CheckMode::Load(const pugi::xml_node& description) {
    // The widget tree is built once; a second Load changes nothing and reports false.
    if (loaded) return false;
    LoadCommon(description);
    KEL::RegisterGuiLoaders();
    gui.Load(description);
    gui.root->transform->parent = &transform;
    KEL::LocalizeGuiLabels(gui.root, const_cast<KCStringTable*>(strings_));
    // The switch is the widget with id 0. Without it the control still loads, but then takes no
    // press and IsOn answers true for good.
    checkBox = dynamic_cast<KEL::KC_GUI_CHECKBOX_INTERFACE*>(gui.root->FindById(0));
    if (checkBox == nullptr) std::fprintf(stderr, "Kelvane: the check-mode switch has no check box (id 0)\n");
    loaded = true;
    return true;
}

void gcControl_CheckMode::Draw() {
    if (!visible) return;
    gcControl_Base::Draw();
    gui.Draw();
}

int gcControl_CheckMode::Update() {
    gui.root->DispatchUpdate();
    return 0;
}

// Reads the box after the press was dispatched, so a box that turns over on the press is already
// recorded in chosen. The delegates are told even if the state stayed the same.
int gcControl_CheckMode::OnMouseDown(int /*button*/) {
    if (blocked || checkBox == nullptr) return 0;
    KS_GUI_EVENT* event = gui.root->DispatchPress();
    if (event == nullptr || event->id != 0) return 0;
    chosen = IsOn();
    pressed_ = true;
    NotifyDelegates(0);
    return MSG_RESULT_HANDLED;
}

int gcControl_CheckMode::OnMouseUp(int /*button*/) {
    // Only the release that follows an accepted press is taken; any other goes on to the controls
    // after this one.
    if (!pressed_) return 0;
    pressed_ = false;
    // A switch that turns over on its release does so now; the player's
    // choice is what it shows then.
    const bool before = IsOn();
    gui.root->DispatchRelease();
    chosen = IsOn();
    if (chosen != before) NotifyDelegates(0);
    return MSG_RESULT_HANDLED;
}

void gcControl_CheckMode::Show() {
    gcControl_Base::Show();
    // Tracks the widget resources apart from shown; Hide clears the flag so that the next Show
    // restores them again.
    if (!restored) gui.RestoreResources();
    restored = true;
}

void gcControl_CheckMode::Hide() {
    gcControl_Base::Hide();
    gui.root->ReleaseResourcesRecursive();
    restored = false;
}

void gcControl_CheckMode::OnMessage(const Tokens& tokens) {
    if (tokens.size() >= 2 && tokens[0] == name && tokens[1] == "tool") {
        // A tool message turns the switch without touching chosen. If the player chose on and a
        // message sets off, IsOn is false until the next Reset, which brings back on when
        // keepChoice is set.
        SetTool(KEL::StringToBool(tokens.size() > 2 ? tokens[2] : std::string()));
        return;
    }
    gcControl_Base::OnMessage(tokens);
}

void gcControl_CheckMode::Reset() {
    if (checkBox != nullptr) checkBox->SetChecked(keepChoice ? chosen : true, true);
    // Sent even when the box did not change, so the delegates start the level with the current
    // tool.
    NotifyDelegates(0);
}

void gcControl_CheckMode::SetTool(bool on) {
    if (checkBox != nullptr) checkBox->SetChecked(on, false);
    NotifyDelegates(0);
}

// A missing check box counts as on, the same state that Reset falls back to without keepChoice.
bool gcControl_CheckMode::IsOn() const { return checkBox == nullptr || checkBox->IsChecked(); }

// --- hint -------------------------------------------------------------------

gcControl_ButtonHint::gcControl_ButtonHint(KCEventDispatcher& events, const gcGameplayServices* services, void* level,
                                           HintCallback callback)
    : gcControl_Base("hint", "hint_button", events, services), level(level), hintCallback(callback) {
    // SlideOut hands the address of this record to its move bot, so the control has to stay in
    // place for as long as that bot exists.
    completion.user = this;
    completion.fn = &gcControl_ButtonHint::OnSlidOut;
}

// The bots point at the glow mesh, the counter's transform and the completion record, so they are
// deleted while those members still exist.
gcControl_ButtonHint::~gcControl_ButtonHint() { DeleteBots(bots); }

bool gcControl_ButtonHint::Load(const pugi::xml_node& description) {
    LoadCommon(description);
    speed = description.attribute("speed").as_float(1.0f);
    delay = description.attribute("delay").as_float(2.0f);
    hasCounter = false;
    if (const pugi::xml_node node = description.child("hint")) {
        glow.Load(node);
        if (glow.mesh.transform != nullptr) glow.mesh.transform->parent = &transform;
    }
    if (const pugi::xml_node node = description.child("button_sprite")) {
        hasCounter = counter.Load(node);
        if (counter.mesh.transform != nullptr) counter.mesh.transform->parent = &transform;
    }
    if (counter.mesh.transform != nullptr) {
        shownPosition = {counter.mesh.transform->position.x, counter.mesh.transform->position.y};
    }
    // Both places are equal until Show, which knows the restored height, moves the hidden one
    // away.
    hiddenPosition = shownPosition;
    return true;
}

// The frame is set before the slide starts, so the counter comes in with the new number. Zero or
// less slides it out without starting a hint.
void gcControl_ButtonHint::SetCount(int n) {
    count = n;
    ShowFrame();
    if (n > 0) {
        SlideIn();
    } else {
        SlideOut(false);
    }
}

void gcControl_ButtonHint::ShowFrame() {
    if (counter.mesh.vertices == nullptr || count < 0) return;
    // The strip holds five frames side by side, each 0.2 wide in u. A count of 7 gives 7 % 5 = 2,
    // so u runs from 0.4 to 0.6, and 7 / 5 = 1, so v runs from 1 to 2. Since v moves by whole
    // units, a repeating texture shows the same row for every count.
    const float u0 = static_cast<float>(count % 5) * 0.2f;
    const float v0 = static_cast<float>(count / 5);
    counter.SetUV(0, u0, v0);
    counter.SetUV(1, u0 + 0.2f, v0);
    counter.SetUV(2, u0 + 0.2f, v0 + 1.0f);
    counter.SetUV(3, u0, v0 + 1.0f);
}

void gcControl_ButtonHint::SlideIn() {
    if (!hasCounter) return;
    // The glow fades to opaque white over the same span as the move, so both end together. The
    // list owns the bots and deletes them.
    bots.objects.push_back(new KEL::KC_BOT_COLOR(speed, &glow.mesh, 0xFFFFFFFF, 0.0f));
    bots.objects.push_back(
        new KEL::KC_BOT_MOVE(speed, 0.0f, counter.mesh.transform, shownPosition.x, shownPosition.y, 0.0f, 0.0f));
}

void gcControl_ButtonHint::SlideOut(bool notify) {
    if (!hasCounter) {
        // Nothing to slide: the hint starts at once.
        if (notify && hintCallback != nullptr) hintCallback(level);
        return;
    }
    // Blocked for the length of the slide, so a second press cannot start another hint. With
    // notify set, OnSlidOut lifts the block at the end; otherwise it stays until a level start,
    // DropBots or an is_block message lifts it.
    SetBlocked(true);
    auto* move = new KEL::KC_BOT_MOVE(speed, 0.0f, counter.mesh.transform, hiddenPosition.x, hiddenPosition.y, 0.0f,
                                      0.0f);
    if (notify) move->Message(MSG_SET_CALLBACK, 0, 0, 0, &completion);
    bots.objects.push_back(move);
    bots.objects.push_back(new KEL::KC_BOT_COLOR(speed, &glow.mesh, 0x00FFFFFF, 0.0f));
}

int gcControl_ButtonHint::OnSlidOut(void* self) {
    auto* hint = static_cast<gcControl_ButtonHint*>(self);
    // The hint starts first and the block is lifted afterwards. A block set from within the
    // callback, as SetCount(0) does, is therefore lifted too; OnMouseDown still refuses the press
    // then, because count is 0.
    if (hint->hintCallback != nullptr) hint->hintCallback(hint->level);
    hint->SetBlocked(false);
    return 0;
}

void gcControl_ButtonHint::Show() {
    if (shown) return;
    if (background) background->Restore();
    // Starts again from the shown place, so that repeated Hide and Show do not add the height more
    // than once. With a shown y of 700 and a height of 80, the hidden y is 780 each time.
    hiddenPosition.y = shownPosition.y;
    shown = true;
    glow.Restore();
    counter.Restore();
    if (hasCounter && counter.HasTexture()) {
        // One frame of the strip of five; the hot spot applied again for the
        // new width, then the centre.
        counter.SetSize(static_cast<float>(counter.mesh.texture->width) / 5.0f, counter.height);
        counter.hotSpot = 4;
        counter.SetHotSpot(0.0f, 0.0f, 4);
        ShowFrame();
    }
    hiddenPosition.y += counter.height;
    if (count > 0) {
        SlideIn();
    } else {
        SlideOut(false);
    }
}

void gcControl_ButtonHint::Hide() {
    if (background) background->Release();
    counter.Release();
    glow.Release();
    shown = false;
}

void gcControl_ButtonHint::Draw() {
    // With no hints left nothing is drawn, so the slide out to zero runs unseen. It still matters,
    // since it leaves the counter at the hidden place from which the next SlideIn starts.
    if (!visible || count <= 0 || !hasCounter) return;
    gcControl_Base::Draw();
    glow.Draw();
    counter.Draw();
}

int gcControl_ButtonHint::Update() {
    bots.Tick();
    glow.Update();
    return 0;
}

int gcControl_ButtonHint::OnMouseDown(int button) {
    // Button 1 alone asks for a hint. The block covers the slide out and flying covers the time
    // after it, until the hint has arrived.
    if (blocked || flying || count == 0 || button != 1 || !hasCounter || !counter.IsMouseOver()) return 0;
    PlaySound("hint");
    SlideOut(true);
    return MSG_RESULT_HANDLED;
}

void gcControl_ButtonHint::DropBots() {
    DeleteBots(bots);
    flying = false;
    // The deleted slide may have stopped halfway, so the counter is put straight where it would
    // have ended.
    if (counter.mesh.transform != nullptr) {
        counter.mesh.transform->position.x = count > 0 ? shownPosition.x : hiddenPosition.x;
        counter.mesh.transform->position.y = count > 0 ? shownPosition.y : hiddenPosition.y;
    }
    // OnSlidOut, which would have lifted the block, is not called for a deleted bot. The hint it
    // would have started is dropped as well.
    SetBlocked(false);
}

// --- one-button controls ------------------------------------------------------

gcControl_Button::~gcControl_Button() { delete button; }

bool gcControl_Button::LoadButton(const pugi::xml_node& description) {
    // The earlier widget goes first, so loading again does not leak it. A description without a
    // usable button leaves the pointer null, which the other methods check.
    delete button;
    button = LoadWidget(description.child("BUTTON5"), &transform);
    return button != nullptr;
}

void gcControl_Button::RestoreButton() {
    if (!restored && button != nullptr) button->RestoreResourcesRecursive();
    // Stays false while there is no button, so the flag stands only for resources that were really
    // restored.
    restored = button != nullptr;
}

void gcControl_Button::Draw() {
    if (!visible) return;
    gcControl_Base::Draw();
    if (button != nullptr) button->DrawTree();
}

int gcControl_Button::Update() {
    if (button != nullptr) button->DispatchUpdate();
    return 0;
}

void gcControl_Button::Hide() {
    gcControl_Base::Hide();
    if (button != nullptr) button->ReleaseResourcesRecursive();
    restored = false;
}

// --- pause ------------------------------------------------------------------

gcControl_ButtonPause::gcControl_ButtonPause(KCEventDispatcher& events, const gcGameplayServices* services)
    : gcControl_Button("pause", "pause_button", events, services) {}

// Fails without a button, unlike the store control, which loads anyway and then does nothing.
bool gcControl_ButtonPause::Load(const pugi::xml_node& description) {
    LoadCommon(description);
    if (!LoadButton(description)) std::fprintf(stderr, "Kelvane: the pause control has no button\n");
    return button != nullptr;
}

int gcControl_ButtonPause::OnMouseMove() {
    if (button != nullptr) button->DispatchMove();
    return 0;
}

// Neither press nor release looks at blocked, so the pause button still answers while an is_block
// message holds the other controls.
int gcControl_ButtonPause::OnMouseDown(int /*button*/) {
    return button != nullptr && Pressed(button->DispatchPress()) ? MSG_RESULT_HANDLED : 0;
}

int gcControl_ButtonPause::OnMouseUp(int /*button*/) {
    if (button == nullptr || !Pressed(button->DispatchRelease())) return 0;
    // The menu opens on the release, not the press. Without a window manager nothing opens, but
    // the release still counts as handled.
    if (KCWindowManager* windows = Windows()) windows->Open("GP_Menu", false);
    return MSG_RESULT_HANDLED;
}

void gcControl_ButtonPause::Show() {
    gcControl_Base::Show();
    RestoreButton();
}

// --- reset selection ----------------------------------------------------------

gcControl_ButtonResetSelection::gcControl_ButtonResetSelection(KCEventDispatcher& events,
                                                               const gcGameplayServices* services)
    : gcControl_Base("reset_selection", "reset_selection", events, services) {
    Slot(EV_SELECTION_BEGAN) = KEL::MakeClosure<&gcControl_ButtonResetSelection::OnSelectionBegan>(this);
    events.AddListener(this);
}

gcControl_ButtonResetSelection::~gcControl_ButtonResetSelection() { DeleteBots(bots); }

bool gcControl_ButtonResetSelection::Load(const pugi::xml_node& description) {
    LoadCommon(description);
    time = description.attribute("time").as_float(0.0f);
    KEL::ParseColorARGB(&beginColor, description.attribute("begin_color").as_string());
    KEL::ParseColorARGB(&midColor, description.attribute("mid_color").as_string());
    KEL::ParseColorARGB(&endColor, description.attribute("end_color").as_string());
    const pugi::xml_node node = description.child("sprite");
    // A missing sprite is no load error: the control reports success, and loaded = false then
    // makes its drawing, input and fades do nothing.
    loaded = node && sprite.Load(node);
    if (loaded && sprite.mesh.transform != nullptr) sprite.mesh.transform->parent = &transform;
    return true;
}

void gcControl_ButtonResetSelection::FadeTo(KS_COLOR color) {
    // One fade at a time: a newer colour replaces one still on its way.
    DeleteBots(bots);
    bots.objects.push_back(new KEL::KC_BOT_COLOR(time, &sprite.mesh, color, 0.0f));
}

// A selection makes the control active and moves it to the middle colour. From there the pointer
// switches it between middle and end colour, and ResetSelection or Rest brings it back to the
// begin colour.
void gcControl_ButtonResetSelection::OnSelectionBegan(gcElement* /*cell*/, GEElement::Type /*tool*/) {
    if (!loaded) return;
    FadeTo(midColor);
    active = true;
}

bool gcControl_ButtonResetSelection::PointerInside() const { return sprite.IsMouseOver(); }

int gcControl_ButtonResetSelection::OnMouseMove() {
    if (!loaded) return 0;
    if (active && !blocked) SetFocus(PointerInside());
    return 0;
}

void gcControl_ButtonResetSelection::SetFocus(bool f) {
    // OnMouseMove calls this for each pointer move; without the comparison every move would delete
    // the running fade and start it anew.
    if (!loaded || f == focus) return;
    FadeTo(f ? endColor : midColor);
    focus = f;
}

int gcControl_ButtonResetSelection::OnMouseUp(int /*button*/) {
    if (!loaded || blocked) return 0;
    // A click with no selection under way only opens the feedback window. The answer is 0, so the
    // release is passed on.
    if (!active && PointerInside()) {
        if (KCWindowManager* windows = Windows()) {
            if (KCWindow* window = windows->Open("GP_FeedBack_Reset", false)) {
                // The window hides itself as soon as it has been shown. The closure clears itself
                // first, so a later opening from elsewhere does not inherit the hiding; the window
                // comes in as the argument, so nothing is read from the closure after that.
                window->onShown = Closure<void()>{window, [](void* object) {
                                                      auto* shownWindow = static_cast<KCWindow*>(object);
                                                      shownWindow->onShown = {};
                                                      shownWindow->Hide(false);
                                                  }};
            }
        }
        return 0;
    }
    // Letting go away from the button is not taken here, and the control stays active until Rest
    // or DropBots ends it.
    if (active && focus) {
        ResetSelection();
        return MSG_RESULT_HANDLED;
    }
    return 0;
}

void gcControl_ButtonResetSelection::ResetSelection() {
    if (!loaded) return;
    // The delegates are told while active and focus still hold their old values. A delegate that
    // calls Rest from OnControl does no harm, as the lines below set the same state again.
    NotifyDelegates(4);
    FadeTo(beginColor);
    active = false;
    focus = false;
}

void gcControl_ButtonResetSelection::Rest() {
    // Already at rest, so no new fade is started; the level may call this after every drag.
    if (!loaded || (!active && !focus)) return;
    FadeTo(beginColor);
    active = false;
    focus = false;
}

void gcControl_ButtonResetSelection::OnMessage(const Tokens& tokens) {
    if (tokens.size() >= 2 && tokens[0] == name) {
        if (tokens[1] == "focus") {
            SetFocus(KEL::StringToBool(tokens.size() > 2 ? tokens[2] : std::string()));
            return;
        }
        // A message resets the selection even when none is active or the control is blocked, since
        // those tests are made only for the mouse.
        if (tokens[1] == "reset") {
            ResetSelection();
            return;
        }
    }
    gcControl_Base::OnMessage(tokens);
}

void gcControl_ButtonResetSelection::Show() {
    if (!loaded) return;
    gcControl_Base::Show();
    sprite.Restore();
    sprite.mesh.SetColor(beginColor);
}

void gcControl_ButtonResetSelection::Hide() {
    if (!loaded) return;
    gcControl_Base::Hide();
    sprite.Release();
}

void gcControl_ButtonResetSelection::Draw() {
    if (!loaded || !visible) return;
    gcControl_Base::Draw();
    sprite.Draw();
}

int gcControl_ButtonResetSelection::Update() {
    if (!loaded) return 0;
    bots.Tick();
    sprite.Update();
    return 0;
}

void gcControl_ButtonResetSelection::DropBots() {
    DeleteBots(bots);
    active = false;
    focus = false;
    // Set directly, because a fade deleted halfway would leave the sprite in a colour between two
    // states.
    if (loaded) sprite.mesh.SetColor(beginColor);
}

// --- store ------------------------------------------------------------------

gcControl_ButtonStore::gcControl_ButtonStore(KCEventDispatcher& events, const gcGameplayServices* services)
    : gcControl_Button("store", "store_button", events, services) {}

// The bots move the button: they go first.
gcControl_ButtonStore::~gcControl_ButtonStore() { DeleteBots(bots); }

bool gcControl_ButtonStore::Load(const pugi::xml_node& description) {
    LoadCommon(description);
    speed = description.attribute("speed").as_float(1.0f);
    delay = description.attribute("delay").as_float(2.0f);
    if (LoadButton(description) && button->transform != nullptr) {
        shownPosition = {button->transform->position.x, button->transform->position.y};
    }
    // Equal for now; Show adds the button's height once its resources are restored.
    hiddenPosition = shownPosition;
    return true;
}

void gcControl_ButtonStore::SlideIn() {
    if (button == nullptr) return;
    bots.objects.push_back(
        new KEL::KC_BOT_MOVE(speed, 0.0f, button->transform, shownPosition.x, shownPosition.y, 0.0f, 0.0f));
}

void gcControl_ButtonStore::SlideOut() {
    if (button == nullptr) return;
    bots.objects.push_back(
        new KEL::KC_BOT_MOVE(speed, 0.0f, button->transform, hiddenPosition.x, hiddenPosition.y, 0.0f, 0.0f));
}

void gcControl_ButtonStore::Show() {
    if (shown) return;
    if (background) background->Restore();
    shown = true;
    hiddenPosition.y = shownPosition.y;
    if (button != nullptr) {
        // Comes before GetHeight, so the height is read from a button that has its resources.
        RestoreButton();
        hiddenPosition.y += button->GetHeight();
        if (hintCount == 0) {
            SlideIn();
        } else {
            SlideOut();
        }
    }
}

void gcControl_ButtonStore::Draw() {
    // Hidden at once when hints arrive: the slide out that follows is not seen and only takes the
    // button to its starting place for the next SlideIn.
    if (hintCount == 0) gcControl_Button::Draw();
}

int gcControl_ButtonStore::Update() {
    bots.Tick();
    return gcControl_Button::Update();
}

int gcControl_ButtonStore::OnMouseMove() {
    if (blocked || hintCount != 0 || button == nullptr) return 0;
    button->DispatchMove();
    return 0;
}

int gcControl_ButtonStore::OnMouseDown(int /*button*/) {
    if (blocked || hintCount != 0 || button == nullptr) return 0;
    // The shop opens on the press. If no window manager exists or the window does not open, the
    // press is not claimed and goes on to the next control.
    if (!Pressed(button->DispatchPress())) return 0;
    KCWindowManager* windows = Windows();
    return windows != nullptr && windows->Open("Shop", false) != nullptr ? MSG_RESULT_HANDLED : 0;
}

int gcControl_ButtonStore::OnMouseUp(int /*button*/) {
    if (blocked || hintCount != 0 || button == nullptr) return 0;
    button->DispatchRelease();
    return 0;
}

// Puts the button at the end of the slide that was cut off. No unblocking is needed as in the hint
// control, since the store's slides never block it.
void gcControl_ButtonStore::DropBots() {
    DeleteBots(bots);
    if (button != nullptr && button->transform != nullptr) {
        const KS_VECTOR2& place = hintCount == 0 ? shownPosition : hiddenPosition;
        button->transform->position.x = place.x;
        button->transform->position.y = place.y;
    }
}

// --- the five ---------------------------------------------------------------

gcControls::gcControls(void* level, gcControl_ButtonHint::HintCallback hint, KCEventDispatcher& events,
                       const gcGameplayServices* services, const KCStringTable* strings) {
    // All five ids are filled here and nothing in the class removes one. Draw, IsCheckModeOn and
    // SetHintCount rely on that and use the controls without a null test, and the typed getters
    // rely on each id keeping its class.
    controls[kCheckMode] = std::make_unique<gcControl_CheckMode>(events, services, strings);
    controls[kHint] = std::make_unique<gcControl_ButtonHint>(events, services, level, hint);
    controls[kPause] = std::make_unique<gcControl_ButtonPause>(events, services);
    controls[kStore] = std::make_unique<gcControl_ButtonStore>(events, services);
    controls[kResetSelection] = std::make_unique<gcControl_ButtonResetSelection>(events, services);
}

bool gcControls::Load(const KCPropertyMap& documents) {
    bool all = true;
    for (auto& [id, control] : controls) {
        if (!control->LoadDocument(documents)) all = false;
    }
    return all;
}

int gcControls::Update() {
    for (auto& [id, control] : controls) {
        if (const int answer = control->Update()) return answer;
    }
    return 0;
}

// Ticks the same bot lists as Update, so a frame should call one or the other; with both, the
// slides would run at double speed.
void gcControls::UpdateSlides() {
    if (gcControl_ButtonHint* hint = Hint()) hint->bots.Tick();
    if (gcControl_ButtonStore* store = Store()) store->bots.Tick();
}

int gcControls::OnMouseDown(int button) {
    for (auto& [id, control] : controls) {
        // The first control that answers keeps the event from the rest, in the order check mode,
        // hint, pause, store, reset selection.
        if (const int answer = control->OnMouseDown(button)) return answer;
    }
    return 0;
}

int gcControls::OnMouseUp(int button) {
    for (auto& [id, control] : controls) {
        if (const int answer = control->OnMouseUp(button)) return answer;
    }
    return 0;
}

int gcControls::OnMouseMove() {
    // Pointer moves are not claimed: every control sees each one, so that a button the pointer has
    // left can notice it.
    for (auto& [id, control] : controls) control->OnMouseMove();
    return 0;
}

void gcControls::OnMessage(const gcControl_Base::Tokens& tokens) {
    // Without a control's name in front, is_block goes to all five; "hint::is_block::x" reaches
    // the loop below and blocks the hint alone.
    if (!tokens.empty() && tokens[0] == "is_block") {
        const bool value = KEL::StringToBool(tokens.size() > 1 ? tokens[1] : std::string());
        for (auto& [id, control] : controls) control->SetBlocked(value);
        return;
    }
    for (auto& [id, control] : controls) control->OnMessage(tokens);
}

void gcControls::Show() {
    for (auto& [id, control] : controls) control->Show();
}

void gcControls::Hide() {
    for (auto& [id, control] : controls) control->Hide();
}

void gcControls::Draw() {
    // A fixed order that differs from the ids: later ones are drawn over earlier ones, which
    // leaves the pause button on top.
    for (int id : {kHint, kStore, kResetSelection, kCheckMode, kPause}) controls[id]->Draw();
}

bool gcControls::IsCheckModeOn() const { return CheckMode()->IsOn(); }

void gcControls::SetHintCount(int n) {
    Hint()->SetCount(n);
    gcControl_ButtonStore* store = Store();
    // Set before the slide, since the store draws and takes input only at zero. Going from 1 to 0
    // slides the counter out and the store in; going from 0 to 3 does the reverse. Changing the
    // count through this method keeps both copies equal.
    store->hintCount = n;
    if (n == 0) {
        store->SlideIn();
    } else {
        store->SlideOut();
    }
}

void gcControls::AddDelegate(gcControl_Delegate* delegate) {
    for (auto& [id, control] : controls) control->AddDelegate(delegate);
}

void gcControls::DropBots() {
    for (auto& [id, control] : controls) control->DropBots();
}

gcControl_Base* gcControls::Get(int id) const {
    const auto found = controls.find(id);
    return found != controls.end() ? found->second.get() : nullptr;
}

gcControl_CheckMode* gcControls::CheckMode() const { return static_cast<gcControl_CheckMode*>(Get(kCheckMode)); }
gcControl_ButtonHint* gcControls::Hint() const { return static_cast<gcControl_ButtonHint*>(Get(kHint)); }
gcControl_ButtonPause* gcControls::Pause() const { return static_cast<gcControl_ButtonPause*>(Get(kPause)); }
gcControl_ButtonStore* gcControls::Store() const { return static_cast<gcControl_ButtonStore*>(Get(kStore)); }
gcControl_ButtonResetSelection* gcControls::ResetSelection() const {
    return static_cast<gcControl_ButtonResetSelection*>(Get(kResetSelection));
}
