#pragma once
// A node of the retained widget tree: the event record it answers input
// with, its place in the tree, its handler hooks, its flags, its transform
// and its opacity, and the traversals that hand mouse, key and frame input
// down the tree.
//
// Construction and RestoreResources never touch the graphics device (trees
// are loaded and restored on the loader thread): textures are taken through
// KEL::AcquireTexture and dropped through KEL::ReleaseTexture.
#include <vector>

#include "engine/render/KS_TRANSFORM3.h"

struct KC_MESH;
struct KS_CALLBACK;
struct KS_TEXTURE;

namespace KEL {

// Event codes a widget answers a traversal with.
constexpr int GUI_EVENT_ENTER = 3;
constexpr int GUI_EVENT_LEAVE = 4;
constexpr int GUI_EVENT_PRESS = 7;          // capturing
constexpr int GUI_EVENT_CLICK = 8;          // capturing; windows pass the id to OnControl
constexpr int GUI_EVENT_DRAG = 9;
constexpr int GUI_EVENT_VALUE_CHANGED = 10;

// Type codes of the widget classes.
constexpr int GUI_TYPE_BUTTON5 = 1;
constexpr int GUI_TYPE_CHECKBOX5 = 2;
constexpr int GUI_TYPE_LINEBOX = 4;
constexpr int GUI_TYPE_PROGRESS_BAR = 5;
constexpr int GUI_TYPE_PANEL = 7;
constexpr int GUI_TYPE_IMAGE = 9;
constexpr int GUI_TYPE_SLIDER13 = 11;
constexpr int GUI_TYPE_WLABEL = 13;
constexpr int GUI_TYPE_LISTBOX = 14;
constexpr int GUI_TYPE_PANEL9 = 15;
constexpr int GUI_TYPE_CHECKBOX_IOS = 16;

// True for the codes that take capture along the answering path (7, 8).
inline bool IsCapturingCode(int code) { return code == GUI_EVENT_PRESS || code == GUI_EVENT_CLICK; }

// The state of a key or mouse button (1 left, 2 right, 4 middle) in the
// engine's input state; 0 without one.
int GuiKeyState(int key);
// The pointer in the engine's input state (0, 0 without one).
float GuiPointerX();
float GuiPointerY();

// The alpha byte of an opacity: 255 at or above 1, 0 at or below 0, else
// a x 255 + 0.5 truncated.
unsigned AlphaByte(float a);
// Sets the alpha byte of every vertex colour of a mesh; nothing for null.
void SetMeshAlpha(KC_MESH* mesh, float a);

}  // namespace KEL

// What a widget answers a traversal with: its id and the code of its last
// answer (0 when none).
struct KS_GUI_EVENT {
    int id = 0;
    int code = 0;
};

namespace KEL {

class KC_GUI_OBJECT {
public:
    KS_GUI_EVENT event;
    KC_GUI_OBJECT* parent = nullptr;       // not owned; null for a root
    std::vector<KC_GUI_OBJECT*> children;  // owned, in document order
    // Hooks for client code, owned, null by default; a widget raising an
    // enter, leave, press or release answer calls the matching one with the
    // widget as argument.
    KS_CALLBACK* onEnter = nullptr;
    KS_CALLBACK* onLeave = nullptr;
    KS_CALLBACK* onPress = nullptr;
    KS_CALLBACK* onRelease = nullptr;
    int type = 0;
    bool visible = true;
    bool enabled = true;
    // The widget holds the pointer, has the keyboard focus or has the
    // pointer over it (per class).
    bool captured = false;
    KS_TRANSFORM3* transform;              // owned
    float pointerX = 0.0f;                 // cached by the move traversal
    float pointerY = 0.0f;
    float alpha = 1.0f;

    KC_GUI_OBJECT();
    explicit KC_GUI_OBJECT(int id);
    KC_GUI_OBJECT(const KC_GUI_OBJECT&) = delete;
    KC_GUI_OBJECT& operator=(const KC_GUI_OBJECT&) = delete;
    // Deletes the transform, then the children from the first.
    virtual ~KC_GUI_OBJECT();

    // Per-frame step; the base answers null.
    virtual KS_GUI_EVENT* Update();
    // Draws the widget itself; the base draws nothing.
    virtual void Draw();
    // A mouse button or key was released / pressed; the pointer moved.
    virtual KS_GUI_EVENT* OnRelease();
    virtual KS_GUI_EVENT* OnPress();
    virtual KS_GUI_EVENT* OnMove();
    virtual float GetWidth();
    virtual float GetHeight();
    // The texture the widget draws with: the key by which a depth level is
    // grouped; null for the base and for widgets drawing several textures.
    virtual KS_TEXTURE* GetTexture();
    // Writes the transform's position.
    virtual void SetPosition(float x, float y, float z);
    virtual void SetSize(int width, int height);
    // The enabled flag, then SetEnabled on every child.
    virtual void SetEnabled(bool value);
    // Acquires the widget's textures (and builds its quads the first time).
    // Balanced: a widget already holding its textures takes no further
    // reference, so restore, restore, release leaves every count as it was.
    virtual void RestoreResources();
    // Drops the widget's texture references; the quads stay.
    virtual void ReleaseResources();
    // Applies an opacity 0..1 to the widget's drawing; the base draws nothing.
    virtual void SetAlpha(float value);

    // The traversals, run on a root by its owner. A disabled object answers
    // null and hides its subtree; visibility plays no part. Children are
    // asked in order and the first non-null answer ends the walk (whatever
    // its code); a capturing answer captures this object and clears the
    // capture of the other children's subtrees (for the update walk, only of
    // the children before the answering one). Without a child's answer the
    // object's own handler answers. The move walk first caches the pointer.
    KS_GUI_EVENT* DispatchRelease();
    KS_GUI_EVENT* DispatchPress();
    KS_GUI_EVENT* DispatchMove();
    KS_GUI_EVENT* DispatchUpdate();

    // Nothing when invisible; else Draw, then DrawTree of each child.
    void DrawTree();
    // The visible flag of the object and every descendant.
    void SetVisible(bool value);
    // The alpha of the object, then of each child's subtree, then the
    // object's own SetAlpha.
    void SetAlphaRecursive(float value);
    void SetCapturedRecursive(bool value);
    // Depth-first, pre-order over the descendants (not the object itself);
    // the first match wins.
    KC_GUI_OBJECT* FindById(int id);
    // The object's own operation, then each child's subtree.
    void RestoreResourcesRecursive();
    void ReleaseResourcesRecursive();

    // Makes the widget a child: parent link, transform parent, appended last.
    void Attach(KC_GUI_OBJECT* child);
    // Calls a handler hook with this widget (nothing without one).
    void CallHandler(KS_CALLBACK* handler);

protected:
    // The record when its code is not 0, else null.
    KS_GUI_EVENT* Answer() { return event.code != 0 ? &event : nullptr; }

private:
    enum class Walk { Release, Press, Move, Update };
    KS_GUI_EVENT* Dispatch(Walk walk);
};

}  // namespace KEL

using KEL::KC_GUI_OBJECT;
