/*
 * Hands input, frame steps, drawing and state changes down a tree of widgets by recursion, with
 * virtual handlers that do nothing at this level. An input walk asks the children first and the
 * widget's own handler only when none of them answers. The answer then travels up unchanged, and
 * each level it passes may update its capture flags. Attach builds the tree these walks rely on,
 * linking both the widgets and their transforms.
 */
#include "engine/gui/KC_GUI_OBJECT.h"

#include "engine/core/KS_CALLBACK.h"
#include "engine/platform/KCInputState.h"
#include "engine/render/KC_MESH.h"

namespace KEL {

int GuiKeyState(int key) {
    // The range check keeps the index inside the key table, so callers can pass a key without
    // testing it.
    if (g_InputInstance == nullptr || key < 0 || key > 255) return 0;
    return g_InputInstance->keys[key];
}

float GuiPointerX() { return g_InputInstance != nullptr ? static_cast<float>(g_InputInstance->mouseX) : 0.0f; }
float GuiPointerY() { return g_InputInstance != nullptr ? static_cast<float>(g_InputInstance->mouseY) : 0.0f; }

unsigned AlphaByte(float a) {
    if (a >= 1.0f) return 255u;
    // Written as a negated test so that NaN also gives 0. An opacity of 0.5 passes on to the last
    // line and gives 127.5 + 0.5 = 128.
    if (!(a > 0.0f)) return 0u;
    return static_cast<unsigned>(a * 255.0f + 0.5f);
}

void SetMeshAlpha(KC_MESH* mesh, float a) {
    if (mesh == nullptr || mesh->vertices == nullptr) return;
    const unsigned byte = AlphaByte(a) << 24;
    for (int i = 0; i < mesh->vertexCount; ++i) mesh->vertices[i].color = (mesh->vertices[i].color & 0x00FFFFFFu) | byte;
}

KC_GUI_OBJECT::KC_GUI_OBJECT() : transform(new KS_TRANSFORM3) {}

// Delegates to the default constructor, so the transform is made in one place.
KC_GUI_OBJECT::KC_GUI_OBJECT(int id) : KC_GUI_OBJECT() { event.id = id; }

KC_GUI_OBJECT::~KC_GUI_OBJECT() {
    // The children's transforms still point to this one while the children are deleted below, so a
    // child's destructor must not ask for its world position.
    delete transform;
    for (KC_GUI_OBJECT* child : children) delete child;
    delete onEnter;
    delete onLeave;
    delete onPress;
    delete onRelease;
}

KS_GUI_EVENT* KC_GUI_OBJECT::Update() { return nullptr; }
void KC_GUI_OBJECT::Draw() {}
KS_GUI_EVENT* KC_GUI_OBJECT::OnRelease() { return nullptr; }
KS_GUI_EVENT* KC_GUI_OBJECT::OnPress() { return nullptr; }
KS_GUI_EVENT* KC_GUI_OBJECT::OnMove() { return nullptr; }
float KC_GUI_OBJECT::GetWidth() { return 0.0f; }
float KC_GUI_OBJECT::GetHeight() { return 0.0f; }
KS_TEXTURE* KC_GUI_OBJECT::GetTexture() { return nullptr; }

void KC_GUI_OBJECT::SetPosition(float x, float y, float z) {
    transform->position.x = x;
    transform->position.y = y;
    transform->position.z = z;
}

void KC_GUI_OBJECT::SetSize(int, int) {}

void KC_GUI_OBJECT::SetEnabled(bool value) {
    enabled = value;
    for (KC_GUI_OBJECT* child : children) child->SetEnabled(value);
}

void KC_GUI_OBJECT::RestoreResources() {}
void KC_GUI_OBJECT::ReleaseResources() {}
void KC_GUI_OBJECT::SetAlpha(float) {}

void KC_GUI_OBJECT::CallHandler(KS_CALLBACK* handler) {
    if (handler != nullptr && handler->fn != nullptr) KS_CALLBACK::Invoke(handler, this);
}

KS_GUI_EVENT* KC_GUI_OBJECT::Dispatch(Walk walk) {
    if (!enabled) return nullptr;
    if (walk == Walk::Move) {
        // Stored before the children are asked. Widgets after an answering child are not reached
        // and keep their older pointer position.
        pointerX = GuiPointerX();
        pointerY = GuiPointerY();
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        KC_GUI_OBJECT* child = children[i];
        KS_GUI_EVENT* answer = child->Dispatch(walk);
        if (answer == nullptr) continue;
        if (IsCapturingCode(answer->code)) {
            captured = true;
            // The update walk leaves the children after the answering one alone.
            const std::size_t end = walk == Walk::Update ? i : children.size();
            // With three children and a capturing answer from child 1, a press clears children 0
            // and 2, while an update clears only child 0.
            for (std::size_t j = 0; j < end; ++j) {
                if (j != i) children[j]->SetCapturedRecursive(false);
            }
        }
        // The record belongs to the answering widget, so its code can change at that widget's next
        // handler call.
        return answer;
    }
    switch (walk) {
    case Walk::Release: return OnRelease();
    case Walk::Press: return OnPress();
    case Walk::Move: return OnMove();
    case Walk::Update: return Update();
    }
    return nullptr;
}

KS_GUI_EVENT* KC_GUI_OBJECT::DispatchRelease() { return Dispatch(Walk::Release); }
KS_GUI_EVENT* KC_GUI_OBJECT::DispatchPress() { return Dispatch(Walk::Press); }
KS_GUI_EVENT* KC_GUI_OBJECT::DispatchMove() { return Dispatch(Walk::Move); }
KS_GUI_EVENT* KC_GUI_OBJECT::DispatchUpdate() { return Dispatch(Walk::Update); }

void KC_GUI_OBJECT::DrawTree() {
    if (!visible) return;
    // The parent draws before its children, so they come out over it where draw order decides.
    Draw();
    for (KC_GUI_OBJECT* child : children) child->DrawTree();
}

void KC_GUI_OBJECT::SetVisible(bool value) {
    visible = value;
    for (KC_GUI_OBJECT* child : children) child->SetVisible(value);
}

void KC_GUI_OBJECT::SetAlphaRecursive(float value) {
    alpha = value;
    for (KC_GUI_OBJECT* child : children) child->SetAlphaRecursive(value);
    // Runs last, when the whole subtree already holds the new value.
    SetAlpha(value);
}

void KC_GUI_OBJECT::SetCapturedRecursive(bool value) {
    captured = value;
    for (KC_GUI_OBJECT* child : children) child->SetCapturedRecursive(value);
}

KC_GUI_OBJECT* KC_GUI_OBJECT::FindById(int id) {
    for (KC_GUI_OBJECT* child : children) {
        if (child->event.id == id) return child;
        if (KC_GUI_OBJECT* found = child->FindById(id)) return found;
    }
    return nullptr;
}

void KC_GUI_OBJECT::RestoreResourcesRecursive() {
    RestoreResources();
    for (KC_GUI_OBJECT* child : children) child->RestoreResourcesRecursive();
}

void KC_GUI_OBJECT::ReleaseResourcesRecursive() {
    ReleaseResources();
    for (KC_GUI_OBJECT* child : children) child->ReleaseResourcesRecursive();
}

void KC_GUI_OBJECT::Attach(KC_GUI_OBJECT* child) {
    if (child == nullptr) return;
    // The child must not already have a parent: it is not taken out of an earlier list, and both
    // destructors would delete it.
    child->parent = this;
    child->transform->parent = transform;
    children.push_back(child);
}

}  // namespace KEL
