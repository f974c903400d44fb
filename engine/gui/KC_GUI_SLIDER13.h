#pragma once
// A slider between two points: a minus button, a plus button and a knob that
// travels between them, drawn from a strip of thirteen frames side by side:
// 0-2 minus (idle, over, pressed), 3-5 plus, 6-8 knob, 9 the track's start
// cap, 10 its middle (tiled), 11 its end cap, 12 the fill.
#include <string>

#include <pugixml.hpp>

#include "engine/core/KelTypes.h"
#include "engine/gui/KC_GUI_OBJECT.h"
#include "engine/gui/KS_HOTSPOT.h"

class KCQuad;

namespace KEL {

// The slider logic: geometry, value, hover, press, release and dragging of
// the three parts. Part states: 0 idle, 1 pointer over it, 2 pressed.
class KC_BASESLIDER : public KC_GUI_OBJECT {
public:
    float startInset = 0.0f;  // button distance x knob size
    float minimum = 0.0f;
    float maximum = 100.0f;
    float step = 5.0f;
    float value = 0.0f;
    // "START" and "END" as given; from the first restore on, the button
    // centres relative to the widget position.
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    float knobSize = 0.0f;
    int minusState = 0;
    int plusState = 0;
    int knobState = 0;
    bool grabbed = false;
    KS_VECTOR2 stepVector;  // the knob's movement per unit of value
    KS_VECTOR2 insetVector;
    KS_VECTOR2 direction;   // unit vector from the minus to the plus button; zero without length
    KS_HOTSPOT* minusSpot = nullptr;  // owned circles, made at the first restore
    KS_HOTSPOT* plusSpot = nullptr;
    KS_HOTSPOT* knobSpot = nullptr;
    KS_TRANSFORM3* minusTransform;    // owned, parent the widget transform
    KS_TRANSFORM3* plusTransform;
    KS_TRANSFORM3* knobTransform;
    KS_CALLBACK* valueChanged = nullptr;  // owned; from a "VALUE_CHANGED" script
    float buttonDistance = 1.5f;
    float radius = 20.0f;

    KC_BASESLIDER(int id, float buttonDistance, float minimum, float maximum, float step, float value, float x1,
                  float y1, float x2, float y2, float radius);
    ~KC_BASESLIDER() override;

    // Repeats the hover, press and release logic per frame.
    KS_GUI_EVENT* Update() override;
    KS_GUI_EVENT* OnRelease() override;
    KS_GUI_EVENT* OnPress() override;
    KS_GUI_EVENT* OnMove() override;

    // Clamped to minimum..maximum (the minimum for a slider without length);
    // places the knob and calls the value-changed callback.
    virtual void SetValue(float v);
    // The button centres (relative to the widget position), the direction,
    // then SetRange with the current range.
    void SetEnds(KS_VECTOR2 a, KS_VECTOR2 b);
    // The inset and step vectors; an empty range or a slider without length
    // gives zero vectors. Then SetValue(value).
    void SetRange(float mn, float mx);
    // The pointer within a thin ellipse around the two button centres.
    bool IsPointerNear() const;
    // Moves the knob to the pointer's projection on the slider and snaps the
    // value down to a multiple of the step (no snapping for a step below 1;
    // the minimum without travel). Code 10.
    void DragKnob();

protected:
    // Button centres and widget position for knob size k (steps 1 to 4 of
    // the geometry); the centres are returned, the end points are kept.
    void Layout(float k, KS_VECTOR2* a, KS_VECTOR2* b, KS_VECTOR2* u);
    KS_GUI_EVENT* Move();
    KS_GUI_EVENT* Press();
    KS_GUI_EVENT* Release();

private:
    void Hover(int* state, const KS_HOTSPOT* spot);
    KS_VECTOR2 Minus() const;
    KS_VECTOR2 Plus() const;
    void PlaceKnob(KS_VECTOR2 p);
};

class KC_GUI_SLIDER13 : public KC_BASESLIDER {
public:
    static constexpr int kFrames = 13;

    std::string textureName;
    KS_TEXTURE* texture = nullptr;  // the acquired strip (the default texture when none)
    KCQuad* minusQuad = nullptr;    // owned, made at the first restore
    KCQuad* plusQuad = nullptr;
    KCQuad* knobQuad = nullptr;
    KCQuad* startQuad = nullptr;
    KCQuad* endQuad = nullptr;
    KCQuad* middleQuad = nullptr;
    KCQuad* fillQuad = nullptr;
    KS_TRANSFORM3* startTransform;  // owned, parent the widget transform
    KS_TRANSFORM3* endTransform;
    KS_TRANSFORM3* middleTransform;
    KS_TRANSFORM3* fillTransform;
    float frameWidth = 0.0f;
    float frameHeight = 0.0f;
    KS_VECTOR2 startPosition, middlePosition, endPosition, fillPosition;
    float trackLength = 0.0f;
    float fillLength = 0.0f;
    bool built = false;

    KC_GUI_SLIDER13(int id, std::string texture, float buttonDistance, float minimum, float maximum, float step,
                    float value, float x1, float y1, float x2, float y2, float radius);
    ~KC_GUI_SLIDER13() override;

    // Back to the widget's no-op: this slider reacts to the walks only.
    KS_GUI_EVENT* Update() override;
    void Draw() override;
    KS_GUI_EVENT* OnRelease() override;
    KS_GUI_EVENT* OnPress() override;
    KS_GUI_EVENT* OnMove() override;
    // First time: the strip, the geometry with its real frame width and the
    // seven quads. Later: the strip again when it was released.
    void RestoreResources() override;
    void ReleaseResources() override;
    void SetAlpha(float a) override;
    void SetValue(float v) override;
    // The fill grows from the start of the track to the knob.
    void RefreshFill();

private:
    void ShowFrames();
    void Build();
};

// "SLIDER13": requires "ID", "TEXTURE", "START", "END"; reads "RADIUS" (20),
// "BTN_DISTANCE" (1.5), "MIN" (0), "MAX" (100), "STEP" (5), "VALUE" (0),
// the common keys, then the "VALUE_CHANGED" script.
KC_GUI_OBJECT* LoadGuiSlider13(const pugi::xml_node& node);

}  // namespace KEL
