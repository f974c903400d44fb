#pragma once
// Small operations the game's screens share: the game's services, labels by
// id, the disabled look of a button, yes/no questions, the fade that runs
// behind every screen change, and the name prompt. The game object itself
// is reached only through the screen links (gcScreenLinks.h).
#include <string>
#include <vector>

#include "engine/core/Closure.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_OBJECT.h"
#include "engine/windows/KCWindow.h"
#include "game/screens/gcScreenLinks.h"

class gcContext;
class gcPlayer;
class KCWindowManager;
class KCWindow_Confirm;
class KCWindow_Editbox;
namespace KEL {
class KC_GUI_BUTTON5;
class KC_GUI_WLABEL;
}

namespace gcScreens {

inline constexpr const char* kFade = "Fade_Transition";
inline constexpr const char* kNamePrompt = "Players_EditBox";

gcContext* Context();
// The game object's side of the links; null when none is installed.
gcScreenHost* Host();
KCWindowManager* Windows();
// The links' current player; null when there is none.
gcPlayer* CurrentPlayer();
// Whether the edition's platform is a mobile one (neither 0 nor 1).
bool IsMobile();

// State and frame 0 when enabled, 4 (the disabled frame) when not.
void SetButtonLook(KEL::KC_GUI_BUTTON5* button, bool enabled);

// The window's wide label with that id; null when it has none.
KEL::KC_GUI_WLABEL* Label(KCWindow* window, int id);
// Sets the text of the window's label with that id (nothing without one).
void SetLabel(KCWindow* window, int id, const std::wstring& text);
// Shows `number` in the label through a printf-style format: the label's own
// text, taken into `format` at the first call and kept for every later one
// (at most 512 wide characters). Nothing for a null label.
void FormatLabel(KEL::KC_GUI_WLABEL* label, std::wstring* format, unsigned number);

// Opens the yes/no confirmation of that name with the answer (its other
// answer callback cleared); null, and nothing opens, when the manager has no
// confirmation of that name.
KCWindow_Confirm* AskYesNo(KCWindowManager* windows, const std::string& name, Closure<void(bool)> yesNo);

// Opens a loaded window with its effect (instant false) or at once; null
// when no window has that name.
KCWindow* Open(const std::string& name, bool instant = false);
// Hides the window when it is open; false when it is not.
bool Hide(const std::string& name, bool instant = false);
bool IsOpen(const std::string& name);

// Whether a level is loaded in the level controller.
bool IsLevelActive();
// Runs a "::" command through the links' host (nothing without one).
void SendCommand(const std::string& command);

// Opens the fade and calls `covered` once it covers the screen. Without a
// fade window the call is made at once.
void FadeThen(Closure<void()> covered);
// Clears the fade's on-shown closure and hides it when it is open.
void EndFade();

// A rectangle in screen pixels (the 1024 x 768 design screen).
struct ScreenRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    // True when the two share more than an edge.
    bool Overlaps(const ScreenRect& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};
// The rectangle a nine-part panel covers on the screen (centred on its
// world position); an empty one for any other widget or none.
ScreenRect PanelRect(KC_GUI_OBJECT* panel);
// The rectangle an image or other widget centred on its position covers.
ScreenRect CentredRect(KC_GUI_OBJECT* widget);

// Where a note may stand: wholly inside `inside`, and clear of every
// rectangle of `avoid` wherever the room allows.
struct NoteRoom {
    ScreenRect inside{0.0f, 0.0f, 1024.0f, 768.0f};
    std::vector<ScreenRect> avoid;
};
// The note's rectangle for a note of that size by the pointer: above it,
// else below it, else beside what it must avoid; always inside the room
// (centred on it when the note is wider or taller than the room).
ScreenRect PlaceNote(float width, float height, float pointerX, float pointerY, const NoteRoom& room);

// Shows the note bubble ("FeedBack_Note") with the text of `key` by the
// pointer, placed by PlaceNote in `room`; the bubble is as wide as its text
// plus its own height. It fades away by itself. Nothing when the data set
// has no such window.
inline constexpr const char* kNote = "FeedBack_Note";
void Note(const char* key, const NoteRoom& room = NoteRoom{});

// Opens the name prompt with the answer and the free-name validator; null
// when there is no edit-box window of that name.
KCWindow_Editbox* AskName(Closure<void(int, std::wstring)> answer);

}  // namespace gcScreens
