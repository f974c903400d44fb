#pragma once
// The level screen's own controls, drawn and fed by the level controller:
// the check-mode switch (which button fills and which crosses), the hint
// button with its counter, the pause button, the reset-selection button and
// the store button. Each reads its look from a gameplay document, animates
// itself with its own bots, answers "::" messages by its name, and tells its
// delegates about tool changes (id 0) and selection resets (id 4).
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/bots/KCBotList.h"
#include "engine/core/KS_CALLBACK.h"
#include "engine/core/gListener.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_BUTTON5.h"
#include "engine/gui/KC_GUI_CHECKBOX_INTERFACE.h"
#include "engine/media/G_ANIMATION.h"
#include "engine/media/G_SPRITE.h"
#include "engine/render/KS_TRANSFORM3.h"
#include "game/gameplay/GEElement.h"
#include "game/gameplay/gcGameplayLinks.h"
#include "game/gameplay/gcGameplayServices.h"

class KCEventDispatcher;
class gcElement;
class KCPropertyMap;

class gcControl_Delegate {
public:
    virtual ~gcControl_Delegate() = default;
    // 0: the check mode changed; 4: the reset-selection button was pressed.
    virtual void OnControl(int id) = 0;
};

class gcControl_Base : public KEL::gListener {
public:
    using Tokens = std::deque<std::string>;

    // Listens to EV_LEVEL_STARTED (Reset, then unblocked).
    gcControl_Base(std::string name, std::string key, KCEventDispatcher& events, const gcGameplayServices* services);
    virtual ~gcControl_Base() = default;
    gcControl_Base(const gcControl_Base&) = delete;
    gcControl_Base& operator=(const gcControl_Base&) = delete;

    // Acquires the gameplay document under the control's key (the fatal
    // load error "gameplay." + key when it is missing) and loads its first
    // element.
    bool LoadDocument(const KCPropertyMap& documents);
    virtual bool Load(const pugi::xml_node& description) = 0;
    virtual void SetBlocked(bool value) { blocked = value; }
    virtual void Draw();
    virtual int Update() { return 0; }
    virtual int OnMouseMove() { return 0; }
    virtual int OnMouseUp(int /*button*/) { return 0; }
    virtual int OnMouseDown(int /*button*/) { return 0; }
    // Position := the screen size times the automatic fractions.
    virtual void Layout();
    virtual void Show();
    virtual void Hide();
    // Tokens[0] must be the control's name: "is_block" value, "visible" value.
    virtual void OnMessage(const Tokens& tokens);
    virtual void OnMessageText(const std::string& text);
    virtual void Reset() {}
    // Ends the control's running bots without their callbacks.
    virtual void DropBots() {}

    void AddDelegate(gcControl_Delegate* delegate);
    void NotifyDelegates(int id);
    void OnLevelStarted();

    std::string name;
    std::string key;
    bool blocked = false;
    KS_TRANSFORM3_AUTO transform;
    std::unique_ptr<KEL::G_SPRITE> background;
    bool shown = false;
    bool visible = true;
    std::vector<gcControl_Delegate*> delegates;

protected:
    // The "background" child (parented to the control) and "TRANSFORM".
    void LoadCommon(const pugi::xml_node& description);
    void PlaySound(const char* sound) const;
    KCWindowManager* Windows() const { return services_ != nullptr ? services_->windows : nullptr; }

    KCEventDispatcher& events_;
    const gcGameplayServices* services_;
};

class gcControl_CheckMode : public gcControl_Base {
public:
    gcControl_CheckMode(KCEventDispatcher& events, const gcGameplayServices* services, const KCStringTable* strings);
    bool Load(const pugi::xml_node& description) override;
    void Draw() override;
    int Update() override;
    int OnMouseDown(int button) override;
    int OnMouseUp(int button) override;
    void Show() override;
    void Hide() override;
    void OnMessage(const Tokens& tokens) override;
    void OnMessageText(const std::string&) override {}
    void Reset() override;
    void SetTool(bool on);
    bool IsOn() const;

    bool loaded = false;
    bool restored = false;
    // The player's own setting of the switch (left button fills when on),
    // kept for the whole run; a level start returns to it, or to "on" when
    // `keepChoice` is off (the lessons).
    bool chosen = true;
    bool keepChoice = true;
    KCGUI_Root gui;
    KEL::KC_GUI_CHECKBOX_INTERFACE* checkBox = nullptr;

private:
    const KCStringTable* strings_;
    bool pressed_ = false;  // the player pressed the switch; its release follows
};

class gcControl_ButtonHint : public gcControl_Base {
public:
    using HintCallback = void (*)(void* level);

    gcControl_ButtonHint(KCEventDispatcher& events, const gcGameplayServices* services, void* level,
                         HintCallback callback);
    ~gcControl_ButtonHint() override;
    bool Load(const pugi::xml_node& description) override;
    void Draw() override;
    int Update() override;
    int OnMouseDown(int button) override;
    void Show() override;
    void Hide() override;
    void DropBots() override;
    void SetCount(int n);
    // The counter shows frame count mod 5 of its strip.
    void ShowFrame();
    void SlideIn();
    void SlideOut(bool notify);

    void* level;
    HintCallback hintCallback;
    KS_CALLBACK completion;
    int count = 0;
    float speed = 1.0f;
    float delay = 2.0f;
    KS_VECTOR2 shownPosition;
    KS_VECTOR2 hiddenPosition;
    KEL::G_SPRITE counter;
    KEL::G_ANIMATION glow;
    KCBotList bots;
    bool hasCounter = false;
    // A hint is on its way to its cell: the button takes no press until it
    // arrives (the level sets and clears it).
    bool flying = false;

private:
    static int OnSlidOut(void* self);
};

// A control drawn as one button widget (the pause and store buttons): it
// owns the widget, restores its resources once when shown, releases them
// when hidden, and draws and updates it after the background.
class gcControl_Button : public gcControl_Base {
public:
    using gcControl_Base::gcControl_Base;
    ~gcControl_Button() override;
    void Draw() override;
    int Update() override;
    void Hide() override;

    KEL::KC_GUI_OBJECT* button = nullptr;  // owned
    bool restored = false;

protected:
    // The description's "BUTTON5" child as the button, hung under the
    // control; false when it has none.
    bool LoadButton(const pugi::xml_node& description);
    void RestoreButton();
};

class gcControl_ButtonPause : public gcControl_Button {
public:
    gcControl_ButtonPause(KCEventDispatcher& events, const gcGameplayServices* services);
    bool Load(const pugi::xml_node& description) override;
    int OnMouseMove() override;
    int OnMouseDown(int button) override;
    int OnMouseUp(int button) override;
    void Show() override;
};

class gcControl_ButtonResetSelection : public gcControl_Base {
public:
    gcControl_ButtonResetSelection(KCEventDispatcher& events, const gcGameplayServices* services);
    ~gcControl_ButtonResetSelection() override;
    bool Load(const pugi::xml_node& description) override;
    void Draw() override;
    int Update() override;
    int OnMouseMove() override;
    int OnMouseUp(int button) override;
    void Show() override;
    void Hide() override;
    void OnMessage(const Tokens& tokens) override;
    void OnMessageText(const std::string&) override {}
    void DropBots() override;
    void OnSelectionBegan(gcElement* cell, GEElement::Type tool);
    void SetFocus(bool f);
    void ResetSelection();
    // The drag ended on the board (applied, or dropped by the level): back
    // to the rest colour, without telling the delegates.
    void Rest();
    bool PointerInside() const;

    bool loaded = true;
    bool active = false;
    bool focus = false;
    KEL::G_ANIMATION sprite;
    float time = 0.0f;
    KS_COLOR beginColor = 0xFFFFFFFF;
    KS_COLOR midColor = 0xFFFFFFFF;
    KS_COLOR endColor = 0xFFFFFFFF;
    KCBotList bots;

private:
    void FadeTo(KS_COLOR color);
};

class gcControl_ButtonStore : public gcControl_Button {
public:
    gcControl_ButtonStore(KCEventDispatcher& events, const gcGameplayServices* services);
    ~gcControl_ButtonStore() override;
    bool Load(const pugi::xml_node& description) override;
    void Draw() override;
    int Update() override;
    int OnMouseMove() override;
    int OnMouseDown(int button) override;
    int OnMouseUp(int button) override;
    void Show() override;
    void DropBots() override;
    void SlideIn();
    void SlideOut();

    KS_CALLBACK completion;  // nothing sets or calls it
    int hintCount = 0;
    float speed = 1.0f;
    float delay = 2.0f;
    KS_VECTOR2 shownPosition;
    KS_VECTOR2 hiddenPosition;
    KCBotList bots;
};

class gcControls {
public:
    enum Id { kCheckMode = 0, kHint = 1, kPause = 2, kStore = 3, kResetSelection = 4 };

    gcControls(void* level, gcControl_ButtonHint::HintCallback hint, KCEventDispatcher& events,
               const gcGameplayServices* services, const KCStringTable* strings);
    gcControls(const gcControls&) = delete;
    gcControls& operator=(const gcControls&) = delete;

    // Every control's document; all are tried, false when one failed.
    bool Load(const KCPropertyMap& documents);
    int Update();
    // Only the hint badge's and the store button's slides, for a paused
    // level: a count changed under a window (hints bought in the shop)
    // shows at its place at once, not when the window closes.
    void UpdateSlides();
    int OnMouseDown(int button);
    int OnMouseUp(int button);
    int OnMouseMove();
    void OnMessage(const gcControl_Base::Tokens& tokens);
    void Show();
    void Hide();
    // Hint, store, reset selection, check mode, pause.
    void Draw();
    bool IsCheckModeOn() const;
    void SetHintCount(int n);
    void AddDelegate(gcControl_Delegate* delegate);
    // Every control's running bots end without their callbacks; the hint
    // button is unblocked.
    void DropBots();

    gcControl_Base* Get(int id) const;
    gcControl_CheckMode* CheckMode() const;
    gcControl_ButtonHint* Hint() const;
    gcControl_ButtonPause* Pause() const;
    gcControl_ButtonStore* Store() const;
    gcControl_ButtonResetSelection* ResetSelection() const;

    std::map<int, std::unique_ptr<gcControl_Base>> controls;
};
