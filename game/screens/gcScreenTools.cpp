/*
 * Gives the screens null-tolerant helpers for windows, labels, buttons and notes. Window calls go
 * from Context to its window manager, while player and command calls go through Links, so one side
 * can be there without the other. Windows are shared objects found by name: AskYesNo, FadeThen,
 * AskName and Note write callbacks or settings into the window itself, and a later call replaces
 * what an earlier one left. Note sizes its bubble from the text and leaves the position to
 * PlaceNote, which is plain arithmetic on rectangles.
 */
#include "game/screens/gcScreenTools.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/core/KelFormat.h"
#include "engine/platform/KCInputState.h"
#include "engine/gui/KC_GUI_BUTTON5.h"
#include "engine/gui/KC_GUI_PANEL9.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/windows/KCWindowManager.h"
#include "engine/windows/KCWindow_Confirm.h"
#include "engine/windows/KCWindow_Editbox.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/screens/gcWindow_Players.h"

namespace gcScreens {

namespace {
constexpr int kNotePanel = 1;
constexpr int kNoteLabel = 2;
constexpr float kNoteReadSeconds = 1.5f;
constexpr float kNoteMargin = 8.0f;         // kept free inside the note's room
constexpr float kNoteBelowPointer = 32.0f;  // the pointer's arrow, under which a note may stand
}  // namespace

gcContext* Context() { return gcConfig::Instance()->context; }

gcScreenHost* Host() { return Links().host; }

KCWindowManager* Windows() {
    gcContext* context = Context();
    return context != nullptr ? &context->windows : nullptr;
}

gcPlayer* CurrentPlayer() { return Links().CurrentPlayer(); }

bool IsMobile() { return gcConfig::Instance()->IsMobilePlatform(); }

void SetButtonLook(KEL::KC_GUI_BUTTON5* button, bool enabled) {
    if (button == nullptr) return;
    button->SetState(enabled ? KEL::KC_GUI_BUTTON5::kNormal : KEL::KC_GUI_BUTTON5::kDisabled);
}

KEL::KC_GUI_WLABEL* Label(KCWindow* window, int id) {
    return window != nullptr ? window->Widget<KEL::KC_GUI_WLABEL>(id) : nullptr;
}

void SetLabel(KCWindow* window, int id, const std::wstring& text) {
    if (KEL::KC_GUI_WLABEL* label = Label(window, id)) label->SetTextWide(text);
}

void FormatLabel(KEL::KC_GUI_WLABEL* label, std::wstring* format, unsigned number) {
    if (label == nullptr || format == nullptr) return;
    constexpr unsigned kCapacity = 512;
    // The format must be saved before the label is overwritten: "Hints: %u" with 3 turns the label
    // into "Hints: 3", which has no placeholder left for the next number. The caller therefore
    // keeps one format string per label. The text has to hold a conversion that fits an unsigned
    // value.
    if (format->empty()) *format = label->text;
    std::array<wchar_t, kCapacity> text{};
    KEL::FormatWide(text.data(), kCapacity, format->c_str(), number);
    label->SetTextWide(text.data());
}

KCWindow_Confirm* AskYesNo(KCWindowManager* windows, const std::string& name, Closure<void(bool)> yesNo) {
    // The type is checked before anything opens, so a window of that name but another class gives
    // null and stays as it was.
    auto* confirm = windows != nullptr ? dynamic_cast<KCWindow_Confirm*>(windows->FindWindow(name)) : nullptr;
    if (confirm == nullptr) return nullptr;
    confirm->yesNo = yesNo;
    // The window object is reused, so an answer callback from an earlier question would otherwise
    // still be set.
    confirm->answer = {};
    windows->Open(name, false);
    return confirm;
}

ScreenRect PanelRect(KC_GUI_OBJECT* panel) {
    auto* nine = dynamic_cast<KEL::KC_GUI_PANEL9*>(panel);
    if (nine == nullptr || nine->transform == nullptr) return {};
    // World position is the centre, so half the size goes to either side: a 200 x 100 panel at
    // 512, 384 covers 412..612 across and 334..434 down.
    const KS_TRANSFORM3 world = nine->transform->GetWorld();
    const float halfW = nine->width / 2.0f, halfH = nine->height / 2.0f;
    return {world.position.x - halfW, world.position.y - halfH, world.position.x + halfW, world.position.y + halfH};
}

ScreenRect CentredRect(KC_GUI_OBJECT* widget) {
    if (widget == nullptr || widget->transform == nullptr) return {};
    const KS_TRANSFORM3 world = widget->transform->GetWorld();
    const float halfW = widget->GetWidth() / 2.0f, halfH = widget->GetHeight() / 2.0f;
    return {world.position.x - halfW, world.position.y - halfH, world.position.x + halfW, world.position.y + halfH};
}

ScreenRect PlaceNote(float width, float height, float pointerX, float pointerY, const NoteRoom& room) {
    const ScreenRect in{room.inside.left + kNoteMargin, room.inside.top + kNoteMargin, room.inside.right - kNoteMargin,
                        room.inside.bottom - kNoteMargin};
    auto centredIn = [](float centre, float half, float low, float high) {
        // std::clamp needs its low bound not above its high one. A note as large as the room or
        // larger would break that, so it is centred instead. In 8..1016 a note 200 wide keeps its
        // centre within 108..916.
        return 2.0f * half >= high - low ? (low + high) / 2.0f : std::clamp(centre, low + half, high - half);
    };
    auto at = [&](float x, float y) {
        x = centredIn(x, width / 2.0f, in.left, in.right);
        y = centredIn(y, height / 2.0f, in.top, in.bottom);
        return ScreenRect{x - width / 2.0f, y - height / 2.0f, x + width / 2.0f, y + height / 2.0f};
    };
    auto clear = [&](const ScreenRect& r) {
        return std::none_of(room.avoid.begin(), room.avoid.end(), [&](const ScreenRect& a) { return r.Overlaps(a); });
    };
    // Above the pointer with half its height between them; below, clear of
    // the pointer's arrow; then beside each rectangle to keep clear of.
    const float above = pointerY - height;
    // For a note 40 high and a pointer at y 300, the upper try is centred at 260 and covers
    // 240..280; the lower one is centred at 352 and starts at 332.
    const float below = pointerY + kNoteBelowPointer + height / 2.0f;
    std::vector<ScreenRect> tries{at(pointerX, above), at(pointerX, below)};
    for (const ScreenRect& a : room.avoid) {
        for (float y : {above, below}) {
            // The note's edge lands on the rectangle's edge, which Overlaps does not count as
            // shared space. Near the room's border, at() can push the note back over the
            // rectangle, so these tries are tested like the first two.
            tries.push_back(at(a.right + width / 2.0f, y));
            tries.push_back(at(a.left - width / 2.0f, y));
        }
    }
    for (const ScreenRect& r : tries) {
        if (clear(r)) return r;
    }
    // No try is clear, so the place above the pointer is used: still held to the room, but over
    // something in the avoid list.
    return tries.front();
}

void Note(const char* key, const NoteRoom& room) {
    gcContext* context = Context();
    KCWindowManager* windows = Windows();
    if (context == nullptr || windows == nullptr) return;
    KCWindow* note = windows->FindOpenWindow(kNote);
    // A note on its way out (it starts leaving as soon as it stands, to
    // stay a moment and fade) ends now: the new one comes in again and
    // gets its whole time to be read.
    if (note != nullptr && note->IsHiding()) {
        // The running effects are dropped first, then the hide is completed by hand, so that the
        // test below can open the window afresh. A note that is shown and not leaving is kept, and
        // just gets the new text and place.
        note->effects.Clear();
        note->OnHideFinished();
    }
    if (note == nullptr || !note->shown) note = windows->Open(kNote, false);
    if (note == nullptr || note->gui == nullptr || note->gui->root == nullptr) return;
    // The note only shows: the next click goes to what lies under it. It
    // stays whole long enough to be read before it fades.
    note->inputOff = 1;
    note->hideDelay = kNoteReadSeconds;
    const std::wstring text = context->strings.GetTextW(key);
    SetLabel(note, kNoteLabel, text);
    // As wide as its text with its own height as margin, by the pointer.
    auto* panel = dynamic_cast<KEL::KC_GUI_PANEL9*>(note->gui->root->FindById(kNotePanel));
    if (panel != nullptr && KEL::g_MousePosition != nullptr) {
        KEL::KC_GUI_WLABEL* label = Label(note, kNoteLabel);
        const int textWidth = label != nullptr && label->font.loaded ? label->font.GetLineWidth(text.c_str()) : 0;
        const float height = panel->height;
        // A text 180 wide in a panel 40 high gives a width of 220, 20 free at either end. Without
        // a loaded font or any text width the panel keeps its present width.
        const float width = textWidth > 0 ? static_cast<float>(textWidth) + height : panel->width;
        panel->SetSize(static_cast<int>(width), static_cast<int>(height));
        const ScreenRect place = PlaceNote(panel->width, panel->height, static_cast<float>(KEL::g_MousePosition[0]),
                                           static_cast<float>(KEL::g_MousePosition[1]), room);
        // The panel is centred on its position; the window stands at 0 0.
        panel->transform->position.x = (place.left + place.right) / 2.0f;
        panel->transform->position.y = (place.top + place.bottom) / 2.0f;
    }
    note->onShown = Closure<void()>{note, [](void* object) {
                                        auto* shown = static_cast<KCWindow*>(object);
                                        // The closure removes itself before hiding, so it runs
                                        // once per Note call and stays off the window for later
                                        // openings. It has no captures; the window comes in as the
                                        // closure's object.
                                        shown->onShown = {};
                                        shown->Hide(false);
                                    }};
}

KCWindow* Open(const std::string& name, bool instant) {
    KCWindowManager* windows = Windows();
    return windows != nullptr ? windows->Open(name, instant) : nullptr;
}

bool Hide(const std::string& name, bool instant) {
    KCWindowManager* windows = Windows();
    KCWindow* window = windows != nullptr ? windows->FindOpenWindow(name) : nullptr;
    if (window == nullptr) return false;
    window->Hide(instant);
    return true;
}

bool IsOpen(const std::string& name) {
    KCWindowManager* windows = Windows();
    KCWindow* window = windows != nullptr ? windows->FindOpenWindow(name) : nullptr;
    // Stricter than being in the open list: a window not yet marked as shown, or already on its
    // way out, counts as not open.
    return window != nullptr && window->shown && !window->IsHiding();
}

bool IsLevelActive() {
    gcScreenHost* host = Host();
    return host != nullptr && host->IsLevelActive();
}

void SendCommand(const std::string& command) { Links().Send(command); }

void FadeThen(Closure<void()> covered) {
    KCWindowManager* windows = Windows();
    KCWindow* fade = windows != nullptr ? windows->FindWindow(kFade) : nullptr;
    if (fade == nullptr) {
        // No fade in the data: the screens change at once.
        std::fprintf(stderr, "Kelvane: no \"%s\" window; the screens change without it\n", kFade);
        if (covered.fn != nullptr) covered.fn(covered.object);
        return;
    }
    windows->Open(kFade, false);
    // Replaces any closure still waiting on the fade, so of two calls before the screen is covered
    // the later one's closure is kept.
    fade->onShown = covered;
}

void EndFade() {
    KCWindowManager* windows = Windows();
    KCWindow* fade = windows != nullptr ? windows->FindWindow(kFade) : nullptr;
    if (fade == nullptr) return;
    // Cleared even when the fade is not open, so that a screen change still waiting on it cannot
    // run at a later opening.
    fade->onShown = Closure<void()>{};
    if (windows->FindOpenWindow(kFade) != nullptr) fade->Hide(false);
}

KCWindow_Editbox* AskName(Closure<void(int, std::wstring)> answer) {
    KCWindowManager* windows = Windows();
    if (windows == nullptr) return nullptr;
    auto* prompt = dynamic_cast<KCWindow_Editbox*>(windows->FindWindow(kNamePrompt));
    if (prompt == nullptr) {
        std::fprintf(stderr, "Kelvane: no name prompt \"%s\"\n", kNamePrompt);
        return nullptr;
    }
    windows->Open(kNamePrompt, false);
    // Answer and validator are set at each call because the prompt is a shared window and may
    // still hold those of an earlier use.
    prompt->answer = answer;
    prompt->validatorUser = nullptr;
    prompt->validator = &gcWindow_Players::IsNameFree;
    return prompt;
}

}  // namespace gcScreens
