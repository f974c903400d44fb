#pragma once
// The engine's screen or dialog: a widget tree that moves with the window, an
// optional full-screen background whose colour fades while the window opens
// and closes, an open and a close effect (instant, fade, or a slide from or
// to a screen edge) run as bots, the bots of its description that animate its
// widgets, click sounds by control id, and ten closures through which other
// objects follow it. Game screens derive from it and override the hooks.
//
// Built from a window description (LoadDescription) and placed by
// InitTransforms; the window manager loads, opens, updates, draws, routes
// input to and closes it. Loading a description and LoadResources touch no
// graphics device, so windows are built on the loader thread.
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/bots/KCBotList.h"
#include "engine/core/Closure.h"
#include "engine/core/KCPropertyMap.h"
#include "engine/core/KS_CALLBACK.h"
#include "engine/core/KelTypes.h"
#include "engine/gui/KC_GUI_OBJECT.h"
#include "engine/render/KS_TRANSFORM3.h"

class KCWindowManager;

namespace KEL {
class KCGUI_Root;
class G_SPRITE;
}  // namespace KEL

// Open and close effects.
inline constexpr int SH_MOMENTAL = 0;    // placed at once after the delay
inline constexpr int SH_FADE = 1;        // the widget tree fades in or out
inline constexpr int SH_MOVE_UP = 2;     // enters from below, leaves through the top
inline constexpr int SH_MOVE_DOWN = 3;   // enters from above, leaves through the bottom
inline constexpr int SH_MOVE_LEFT = 4;   // enters from the right, leaves through the left
inline constexpr int SH_MOVE_RIGHT = 5;  // enters from the left, leaves through the right
inline constexpr int SH_NONE = 6;        // no visible movement; the time still passes

// Position types.
inline constexpr int POS_MIDDLE_SCREEN = 0;    // centred
inline constexpr int POS_IN_PIX = 1;           // "_position" in pixels
inline constexpr int POS_SCREEN_FRACTION = 2;  // "_position" as fractions of the screen

// What KCWindow::Update answers.
inline constexpr int WINDOW_UPDATE_CLOSED = 0;    // the closing has finished: leave the stack
inline constexpr int WINDOW_UPDATE_STOP = 1;      // the windows below are not updated this frame
inline constexpr int WINDOW_UPDATE_CONTINUE = 2;  // go on with the window below

class KCWindow {
public:
    KCWindowManager* manager = nullptr;  // set when the manager loads the window
    KEL::KCGUI_Root* gui;                // owned; its root hangs under `current`
    KS_GUI_EVENT* lastEvent = nullptr;   // the answer of the last traversal
    KEL::G_SPRITE* background = nullptr; // owned; null without one
    std::string name = "gWidnow";
    KS_TRANSFORM3_AUTO* current;         // owned: where the window stands now
    KS_TRANSFORM3_AUTO showStart;        // where an opening starts
    KS_TRANSFORM3_AUTO target;           // where the open window stands
    KS_TRANSFORM3_AUTO hideEnd;          // where a closing ends
    KCBotList bots;                      // the description's bots, rebuilt at every opening
    KCBotList drawables;                 // drawn after the widgets, fed the mouse messages
    int openType = SH_MOVE_DOWN;
    int closeType = SH_MOVE_DOWN;
    int positionType = POS_MIDDLE_SCREEN;
    unsigned char closed = 0;            // the last closing has finished
    unsigned char modal = 0;
    unsigned char shown = 0;             // opened and not yet fully closed
    unsigned char resourcesLoaded = 0;
    unsigned char active = 0;
    unsigned char inTransition = 0;      // an opening or closing runs
    unsigned char releasePending = 0;
    unsigned char inputOff = 0;          // set by the game for windows that only show
    int layer = 0;
    float showTime = 0.5f;
    float hideTime = 0.5f;
    float showDelay = 0.0f;
    float hideDelay = 0.0f;
    KS_COLOR backgroundStartColor = 0xFFFFFFFFu;
    KS_COLOR backgroundEndColor = 0xFFFFFFFFu;
    std::vector<KCPropertyMap> botDescriptions;
    KCBotList effects;                   // the bots of the running opening or closing
    KS_CALLBACK hideFinished;            // user data: the window
    KS_CALLBACK showFinished;
    std::map<int, std::string> clickSounds;
    float secondAccumulator = 0.0f;

    // The closures (a null function is not called).
    Closure<void(int)> onClick;          // with the control id
    Closure<void()> onShowBegin;
    Closure<void()> onShowStarted;
    Closure<void()> onShown;
    Closure<void()> onHideBegin;
    Closure<void()> onHideStarted;
    Closure<void()> onHidden;
    Closure<void()> onDeactivate;
    Closure<void()> onActivate;
    Closure<void(std::string)> playSound;  // with the sound name; the manager copies its own

    KCWindow();
    // Destroys the widget tree, the background and the current transform and
    // deletes the objects of the three bot lists.
    virtual ~KCWindow();
    KCWindow(const KCWindow&) = delete;
    KCWindow& operator=(const KCWindow&) = delete;

    // The background sprite, the widget tree, the drawables, then OnDrawOver.
    virtual void Draw();
    // Closed or with input off: 0 (also in transition). While in transition:
    // MSG_RESULT_HANDLED (the press is taken). Otherwise the press walk of the widget tree; the
    // drawables get MSG_MOUSE_DOWN; a click goes to OnControl. 1 when a
    // widget answered, else 0.
    virtual int OnMouseDown(int button);
    // In transition, closed or with input off: null. Otherwise the release
    // walk; the drawables get MSG_MOUSE_UP; a click plays its click sound,
    // goes to OnControl, then to the on-click closure. The widget's answer,
    // whatever its code.
    virtual KS_GUI_EVENT* OnMouseUp(int button);
    // In transition, closed or with input off: null. Otherwise MSG_MOUSE_MOVE
    // to the drawables, then the move walk; its answer.
    virtual KS_GUI_EVENT* OnMouseMove();

    // Hooks; the base does nothing.
    virtual void OnLoad(const pugi::xml_node& root);  // before the description's children
    virtual void OnLoadGui(const pugi::xml_node& gui);  // after the widgets were made
    virtual void OnLoadSettings(const pugi::xml_node& settings);
    virtual void OnShowBegin();
    virtual void OnShowStarted();
    virtual void OnShown();
    virtual void OnHideBegin();
    virtual void OnHideStarted();
    virtual void OnHidden();
    virtual void OnDeactivate();
    virtual void OnActivate();
    virtual void OnRefresh();  // the game calls it to refresh displayed data
    virtual void OnResourcesLoaded();
    virtual void OnResourcesReleased();
    virtual void OnDrawOver();  // own drawing after the widgets
    virtual void OnUpdate();
    virtual void OnSecond();
    // The control with this id was clicked.
    virtual void OnControl(int id) = 0;

    // Once per frame while on the open stack: WINDOW_UPDATE_CLOSED when the
    // window is closed, also when its closing finished in this call (even if
    // a hide callback opened it again); else the bots, effects, widget
    // update, OnUpdate, the drawables and OnSecond once a second, and
    // WINDOW_UPDATE_CONTINUE.
    virtual int Update();

    // Reads a window description (its root element): attributes, then
    // OnLoad, then "GUI", "background", "bots", "sounds", "settings" (else
    // "SETTINGS").
    void LoadDescription(const pugi::xml_node& element);
    // Replaces the background sprite from a "background" element: its text
    // names the texture; "START_COLOR", "END_COLOR" and "SIZE". The sprite
    // stands centred on the screen and does not move with the window.
    void LoadBackground(const pugi::xml_node& element);
    // Show-start, hide-end and the current transform from the target and
    // the effect types; called after LoadDescription.
    void InitTransforms();

    // Acquires the textures of the widgets, the background and the
    // drawables; nothing when they are loaded already.
    void LoadResources();
    // Releases them and frees what nobody uses any more; while in
    // transition only marks the release pending (it runs when the closing
    // ends, unless a hide callback opened the window again).
    void ReleaseResources();

    // Starts the opening; nothing when the window is shown (also while it
    // closes).
    void Show(bool instant);
    // Starts the closing; nothing when the window is not shown or is closing
    // already. An unfinished opening's effects keep running, but its end no
    // longer calls OnShown or the on-shown closure.
    void Hide(bool instant);
    // The sound of the control id, empty when none.
    std::string GetClickSound(int id) const;

    // The effect sleeps' handlers.
    void OnShowFinished();
    void OnHideFinished();
    // The fade's setter: the alpha of the whole widget tree.
    void ApplyFadeAlpha(float alpha);

    // Whether a closing has started and not finished.
    bool IsHiding() const { return m_hiding; }

    // The widget with that id in the window's tree; null without a tree or
    // such a widget. Widget<T> also gives null for a widget of another class.
    KC_GUI_OBJECT* FindWidget(int id) const;
    template <class T>
    T* Widget(int id) const {
        return dynamic_cast<T*>(FindWidget(id));
    }

private:
    void StartXmlBots();
    // The "animation" bot of an image widget (null, logged, for another
    // widget): the image steps its animation itself, so the bot only starts
    // it and waits for its end.
    static KC_BASE* CreateAnimationBot(const KCPropertyMap& description, KC_GUI_OBJECT* object);
    // Places a transform at the screen fractions (fx, fy).
    static void PlaceAtFractions(KS_TRANSFORM3_AUTO& t, float fx, float fy);
    // Moves `current` to the point over `time` after `delay`; a time of 0
    // places it at once (after the delay).
    void AddMoveEffect(const KS_TRANSFORM3_AUTO& to, float time, float delay);
    static int ShowFinishedThunk(void* self);
    static int HideFinishedThunk(void* self);
    static void FadeSetter(void* self, float* alpha);

    bool m_hiding = false;            // a closing runs
    bool m_closedInUpdate = false;    // a closing finished during the running Update
};
