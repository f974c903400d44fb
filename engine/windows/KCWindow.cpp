/*
 * Runs a window through opening, taking input and closing, using timed bots instead of its own
 * clock. Show and Hide queue an effect plus a sleep as long as that effect; Update ticks them, and
 * the sleep's callback lands in OnShowFinished or OnHideFinished, which change the state. The
 * widget tree hangs under one current transform, so moving that moves the widgets together. Input
 * is refused while the window is closed or in transition, and releasing textures waits for the
 * transition to end. InitTransforms must run before the first Show, because the slides start from
 * the place it sets.
 */
#include "engine/windows/KCWindow.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/bots/KCBot.h"
#include "engine/bots/KCBot_Animation.h"
#include "engine/bots/KCBot_Gui.h"
#include "engine/bots/KC_BOT_COLOR.h"
#include "engine/bots/KC_BOT_MOVE.h"
#include "engine/bots/KC_BOT_SLEEP.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_IMAGE.h"
#include "engine/media/G_SPRITE.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/resources/KCResourceManager.h"
#include "engine/render/KCRenderer.h"
#include "engine/windows/KCWindowManager.h"

namespace {

// The argument types are deduced from the closure and from the arguments alike, so both must agree
// exactly or the call does not compile.
template <class... Args>
void Call(const Closure<void(Args...)>& closure, Args... args) {
    if (closure.fn != nullptr) closure.fn(closure.object, args...);
}

// The bot that opens or closes a window at once: after the delay the kept
// transform is copied into the current one.
using KT_TRANSFORM_SLEEP = KEL::KT_BOT_SLEEP<KS_TRANSFORM3_AUTO>;

}  // namespace

// The widget root is parented to `current`, so the effects move the tree by changing that one
// transform. Both callbacks keep a raw pointer to this window, so it must stay at its address.
KCWindow::KCWindow() : gui(new KEL::KCGUI_Root), current(new KS_TRANSFORM3_AUTO) {
    gui->root->transform->parent = current;
    hideFinished.user = this;
    hideFinished.fn = &KCWindow::HideFinishedThunk;
    showFinished.user = this;
    showFinished.fn = &KCWindow::ShowFinishedThunk;
}

KC_GUI_OBJECT* KCWindow::FindWidget(int id) const {
    return gui != nullptr && gui->root != nullptr ? gui->root->FindById(id) : nullptr;
}

KCWindow::~KCWindow() {
    // The bots go first: they hold pointers to the current transform, the background's mesh and
    // the widgets deleted below.
    effects.Clear();
    bots.Clear();
    drawables.Clear();
    delete gui;
    delete background;
    delete current;
}

void KCWindow::Draw() {
    if (background != nullptr) background->Draw();
    gui->Draw();
    drawables.Draw();
    OnDrawOver();
}

int KCWindow::OnMouseDown(int button) {
    // A window with input off (a note that only shows) never takes a press,
    // not even while it opens or closes.
    if (closed || inputOff) return 0;
    // The press counts as taken although no widget sees it, so it does not pass for an unanswered
    // one.
    if (inTransition) return MSG_RESULT_HANDLED;
    KS_GUI_EVENT* event = gui->root->DispatchPress();
    lastEvent = gui->lastEvent = event;
    // The drawables hear of the press whether or not a widget answered; the button number travels
    // inside the pointer argument.
    drawables.SendMessage(MSG_MOUSE_DOWN, 0.0f, 0.0f, 0.0f,
                          reinterpret_cast<void*>(static_cast<std::intptr_t>(button)), 0);
    if (event == nullptr) return 0;
    // A click reported on the press goes to OnControl only; the click sound and the on-click
    // closure belong to the release.
    if (event->code == KEL::GUI_EVENT_CLICK) OnControl(event->id);
    return 1;
}

KS_GUI_EVENT* KCWindow::OnMouseUp(int button) {
    if (closed || inTransition || inputOff) return nullptr;
    KS_GUI_EVENT* event = gui->root->DispatchRelease();
    lastEvent = gui->lastEvent = event;
    drawables.SendMessage(MSG_MOUSE_UP, 0.0f, 0.0f, 0.0f,
                          reinterpret_cast<void*>(static_cast<std::intptr_t>(button)), 0);
    if (event != nullptr && event->code == KEL::GUI_EVENT_CLICK) {
        const int id = event->id;
        // The sound is asked for before OnControl runs, so it does not depend on what the handler
        // does to the window.
        const std::string sound = GetClickSound(id);
        if (!sound.empty()) Call(playSound, sound);
        OnControl(id);
        Call(onClick, id);
    }
    return event;
}

KS_GUI_EVENT* KCWindow::OnMouseMove() {
    if (closed || inTransition || inputOff) return nullptr;
    drawables.SendMessage(MSG_MOUSE_MOVE, 0.0f, 0.0f, 0.0f, nullptr, 0);
    KS_GUI_EVENT* event = gui->root->DispatchMove();
    lastEvent = gui->lastEvent = event;
    return event;
}

void KCWindow::OnLoad(const pugi::xml_node&) {}
void KCWindow::OnLoadGui(const pugi::xml_node&) {}
void KCWindow::OnLoadSettings(const pugi::xml_node&) {}
void KCWindow::OnShowBegin() {}
void KCWindow::OnShowStarted() {}
void KCWindow::OnShown() {}
void KCWindow::OnHideBegin() {}
void KCWindow::OnHideStarted() {}
void KCWindow::OnHidden() {}
void KCWindow::OnDeactivate() {}
void KCWindow::OnActivate() {}
void KCWindow::OnRefresh() {}
void KCWindow::OnResourcesLoaded() {}
void KCWindow::OnResourcesReleased() {}
void KCWindow::OnDrawOver() {}
void KCWindow::OnUpdate() {}
void KCWindow::OnSecond() {}

int KCWindow::Update() {
    if (closed) return WINDOW_UPDATE_CLOSED;
    // Records a closing that ends during this call. `closed` alone would not do: a hide callback
    // may call Show, which sets it back to 0, yet this call must still answer
    // WINDOW_UPDATE_CLOSED.
    m_closedInUpdate = false;
    bots.Tick();
    effects.Tick();
    lastEvent = gui->lastEvent = gui->root->DispatchUpdate();
    if (closed || m_closedInUpdate) {
        m_closedInUpdate = false;
        return WINDOW_UPDATE_CLOSED;
    }
    OnUpdate();
    drawables.Tick();
    secondAccumulator += KEL::g_FrameDelta.load();
    // The count restarts at 0 and carries nothing over: one frame of 2.5 seconds gives a single
    // OnSecond.
    if (secondAccumulator >= 1.0f) {
        OnSecond();
        secondAccumulator = 0.0f;
    }
    return WINDOW_UPDATE_CONTINUE;
}

// Sets fractions and pixels together so that they agree: 0.5 gives half the logical width or
// height. The z coordinate is left as it was.
void KCWindow::PlaceAtFractions(KS_TRANSFORM3_AUTO& t, float fx, float fy) {
    t.auto_x = fx;
    t.auto_y = fy;
    t.position.x = static_cast<float>(KCRenderer::kLogicalWidth) * fx;
    t.position.y = static_cast<float>(KCRenderer::kLogicalHeight) * fy;
}

// Settles the target first, since the start and end places are derived from its fractions. With
// POS_SCREEN_FRACTION the target is used as it stands.
void KCWindow::InitTransforms() {
    if (positionType == POS_MIDDLE_SCREEN) {
        PlaceAtFractions(target, 0.5f, 0.5f);
    } else if (positionType == POS_IN_PIX) {
        // The effects slide by screen fractions: a pixel target gets the
        // fractions of its position.
        target.auto_x = target.position.x / static_cast<float>(KCRenderer::kLogicalWidth);
        target.auto_y = target.position.y / static_cast<float>(KCRenderer::kLogicalHeight);
    }
    const float fx = target.auto_x;
    const float fy = target.auto_y;
    // y grows downwards. For a centred window (0.5) 3 * 0.5 = 1.5 lies one whole screen beyond the
    // far edge, and -0.5 one whole screen before the near one. Effects without a slide start at
    // the target itself.
    switch (openType) {
        case SH_MOVE_UP: PlaceAtFractions(showStart, fx, 3.0f * fy); break;
        case SH_MOVE_DOWN: PlaceAtFractions(showStart, fx, -fy); break;
        case SH_MOVE_LEFT: PlaceAtFractions(showStart, 3.0f * fx, fy); break;
        case SH_MOVE_RIGHT: PlaceAtFractions(showStart, -fx, fy); break;
        default: showStart = target; break;
    }
    // The factors are swapped against the opening, so a window keeps its direction: a centred
    // SH_MOVE_UP enters from 1.5 and leaves to -0.5.
    switch (closeType) {
        case SH_MOVE_UP: PlaceAtFractions(hideEnd, fx, -fy); break;
        case SH_MOVE_DOWN: PlaceAtFractions(hideEnd, fx, 3.0f * fy); break;
        case SH_MOVE_LEFT: PlaceAtFractions(hideEnd, -fx, fy); break;
        case SH_MOVE_RIGHT: PlaceAtFractions(hideEnd, 3.0f * fx, fy); break;
        default: hideEnd = target; break;
    }
    PlaceAtFractions(*current, showStart.auto_x, showStart.auto_y);
}

void KCWindow::LoadResources() {
    if (resourcesLoaded) return;
    // Set before the work, so a LoadResources call from within OnResourcesLoaded returns at once.
    resourcesLoaded = 1;
    gui->RestoreResources();
    if (background != nullptr) background->Restore();
    drawables.SendMessage(MSG_RESTORE_RESOURCES, 0.0f, 0.0f, 0.0f, nullptr, 0);
    OnResourcesLoaded();
}

void KCWindow::ReleaseResources() {
    if (inTransition) {
        // Widgets and background are still drawn during the effect, so their textures must stay.
        // OnHideFinished picks the mark up; the end of an opening leaves it set.
        releasePending = 1;
        return;
    }
    releasePending = 0;
    resourcesLoaded = 0;
    gui->ReleaseResources();
    if (background != nullptr) background->Release();
    drawables.SendMessage(MSG_RELEASE_RESOURCES, 0.0f, 0.0f, 0.0f, nullptr, 0);
    OnResourcesReleased();
    // Comes last, when this window has given up its own uses.
    KEL::FreeUnusedResources();
}

void KCWindow::AddMoveEffect(const KS_TRANSFORM3_AUTO& to, float time, float delay) {
    if (time > 0.0f) {
        effects.objects.push_back(
            new KEL::KC_BOT_MOVE(time, 0.0f, current, to.position.x, to.position.y, 0.0f, delay));
    } else if (delay > 0.0f) {
        effects.objects.push_back(KT_TRANSFORM_SLEEP::Make(current, delay, to));
    } else {
        // A move bot of time 0 would last a second: place the window now.
        current->position = {to.position.x, to.position.y, 0.0f};
    }
}

void KCWindow::Show(bool instant) {
    if (shown) return;
    effects.Clear();
    OnShowBegin();
    Call(onShowBegin);
    closed = 0;
    shown = 1;
    inTransition = 1;
    m_hiding = false;
    float time = showTime;
    if (instant || openType == SH_MOMENTAL) {
        // Parked far off to the upper left, so that it is not seen during the delay; the sleep
        // then copies the target in.
        current->position = {-1000.0f, -1000.0f, 0.0f};
        effects.objects.push_back(KT_TRANSFORM_SLEEP::Make(current, showDelay, target));
        // The colour change and the closing sleep below use this time too: with a delay of 0.2 and
        // a showTime of 0.5 the opening ends after 0.2 seconds, not 0.7.
        time = 0.0f;
    } else if (openType == SH_FADE) {
        // Made transparent now, so the widgets do not show at full strength while the fade waits
        // for its delay.
        ApplyFadeAlpha(0.0f);
        effects.objects.push_back(
            new KEL::KCBot_LerpTick<float>(0.0f, 1.0f, showTime, this, &KCWindow::FadeSetter, showDelay));
    } else {
        // SH_NONE comes here as well: its start equals its target, so nothing visibly moves while
        // the time passes.
        AddMoveEffect(target, showTime, showDelay);
    }
    if (background != nullptr && backgroundStartColor != backgroundEndColor) {
        background->mesh.SetColor(backgroundStartColor);
        effects.objects.push_back(KEL::KC_BOT_COLOR::Make(&background->mesh, time, showDelay, backgroundEndColor));
    }
    // Covers delay and effect together: 0.1 + 0.5 gives 0.6 seconds. Its callback is what ends the
    // transition; without it the window would go on refusing input.
    effects.objects.push_back(new KEL::KC_BOT_SLEEP(showDelay + time, &showFinished));
    StartXmlBots();
    OnShowStarted();
    Call(onShowStarted);
}

void KCWindow::OnShowFinished() {
    // A closing started before the opening ended: the window never counts
    // as shown and keeps refusing input until it has closed.
    if (m_hiding) return;
    // Must be cleared before the pointer walk below, as OnMouseMove does nothing during a
    // transition.
    inTransition = 0;
    // Hover and grab states still tell where the pointer was when the window
    // last took input (the cell clicked to leave it, say); the pointer walk
    // brings them to where it is now, however the window was opened.
    if (manager == nullptr || !manager->IsUnderModal(this)) OnMouseMove();
    OnShown();
    Call(onShown);
}

void KCWindow::Hide(bool instant) {
    if (!shown || m_hiding) return;
    OnHideBegin();
    Call(onHideBegin);
    inTransition = 1;
    // The effects are not cleared here, so the sleep of an unfinished opening can still fire; this
    // flag makes OnShowFinished ignore it.
    m_hiding = true;
    float time = hideTime;
    if (instant || closeType == SH_MOMENTAL) {
        // Unlike an instant opening, the window stays where it is through the delay and only then
        // jumps to its end place.
        effects.objects.push_back(KT_TRANSFORM_SLEEP::Make(current, hideDelay, hideEnd));
        time = 0.0f;
    } else if (closeType == SH_FADE) {
        effects.objects.push_back(
            new KEL::KCBot_LerpTick<float>(1.0f, 0.0f, hideTime, this, &KCWindow::FadeSetter, hideDelay));
    } else {
        AddMoveEffect(hideEnd, hideTime, hideDelay);
    }
    if (background != nullptr && backgroundStartColor != backgroundEndColor) {
        // The opening's colour change run backwards: jump to the end colour, then run to the start
        // colour.
        background->mesh.SetColor(backgroundEndColor);
        effects.objects.push_back(KEL::KC_BOT_COLOR::Make(&background->mesh, time, hideDelay, backgroundStartColor));
    }
    effects.objects.push_back(new KEL::KC_BOT_SLEEP(hideDelay + time, &hideFinished));
    OnHideStarted();
    Call(onHideStarted);
}

// The state is reset in full before OnHidden and the closure run, so either may call Show, which
// refuses while `shown` is set. `inTransition` must be 0 as well, or the ReleaseResources call at
// the end would only mark itself pending again.
void KCWindow::OnHideFinished() {
    closed = 1;
    inTransition = 0;
    shown = 0;
    m_hiding = false;
    m_closedInUpdate = true;
    // Show does not place the window for a slide or a fade, so the next opening starts from where
    // this puts it.
    PlaceAtFractions(*current, showStart.auto_x, showStart.auto_y);
    OnHidden();
    Call(onHidden);
    // A window opened again by a hide callback keeps its textures.
    if (releasePending && resourcesLoaded && !shown) ReleaseResources();
}

void KCWindow::ApplyFadeAlpha(float alpha) { gui->root->SetAlphaRecursive(alpha); }

std::string KCWindow::GetClickSound(int id) const {
    // An id without an entry is normal: the empty name makes OnMouseUp skip the sound closure.
    auto it = clickSounds.find(id);
    return it != clickSounds.end() ? it->second : std::string();
}

int KCWindow::ShowFinishedThunk(void* self) {
    static_cast<KCWindow*>(self)->OnShowFinished();
    return 0;
}

int KCWindow::HideFinishedThunk(void* self) {
    static_cast<KCWindow*>(self)->OnHideFinished();
    return 0;
}

void KCWindow::FadeSetter(void* self, float* alpha) { static_cast<KCWindow*>(self)->ApplyFadeAlpha(*alpha); }

void KCWindow::StartXmlBots() {
    // Show calls this at each opening, so the bots start afresh together with the open effect, not
    // after it.
    bots.Clear();
    for (const KCPropertyMap& description : botDescriptions) {
        const KCProperty* type = description.Find("type");
        const KCProperty* guiId = description.Find("gui");
        if (type == nullptr) continue;
        const std::string& kind = type->text;
        if (kind == "show" || kind == "hide") {
            // A list of ids separated by '|'.
            std::istringstream ids(guiId != nullptr ? guiId->text : std::string());
            std::string token;
            // One bot per id: "3|7" makes two from the same description. Without a "gui" property
            // the text is empty and the loop makes none.
            while (std::getline(ids, token, '|')) {
                KC_GUI_OBJECT* object = gui->root->FindById(std::atoi(token.c_str()));
                KC_BASE* bot = kind == "show"
                                   ? static_cast<KC_BASE*>(KEL::KCBot_GuiShow::CreateFromProperties(description, object))
                                   : static_cast<KC_BASE*>(KEL::KCBot_GuiHide::CreateFromProperties(description, object));
                if (bot != nullptr) bots.objects.push_back(bot);
            }
            continue;
        }
        // A missing "gui" property looks for id 0. The result may be null and is handed on, so the
        // makers below have to cope with that.
        KC_GUI_OBJECT* object = gui->root->FindById(guiId != nullptr ? guiId->asInt : 0);
        KC_BASE* bot = nullptr;
        if (kind == "move") {
            bot = KEL::KCBot_Move::CreateFromProperties(description, object);
        } else if (kind == "move_loop") {
            bot = KEL::KCBot_MoveLoop::CreateFromProperties(description, object);
        } else if (kind == "animation") {
            bot = CreateAnimationBot(description, object);
        }
        // An unknown type also ends up null here and is passed over without a message.
        if (bot != nullptr) bots.objects.push_back(bot);
    }
}

KC_BASE* KCWindow::CreateAnimationBot(const KCPropertyMap& description, KC_GUI_OBJECT* object) {
    // The cast gives null both for a missing widget and for one of another class; the message
    // tells the two apart.
    auto* image = dynamic_cast<KEL::KC_GUI_IMAGE*>(object);
    if (image == nullptr) {
        std::fprintf(stderr, "windows: animation bot: %s; skipped\n",
                     object == nullptr ? "no widget has that id" : "the widget is not an image");
        return nullptr;
    }
    KEL::KCBot_Animation* bot = KEL::KCBot_Animation::CreateFromProperties(description, image->animation);
    // Left on, the bot would advance the animation on top of the image's own stepping.
    if (bot != nullptr) bot->stepsAnimation = false;
    return bot;
}
