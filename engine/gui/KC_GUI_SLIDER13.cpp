/*
 * Runs a slider with a minus button, a plus button and a knob, drawn from one strip of 13 equal
 * frames. KC_BASESLIDER holds the geometry, the value and the states of the three parts: 0 idle, 1
 * under the pointer, 2 pressed. Move, Press and Release advance these states and report through
 * the widget's event; KC_GUI_SLIDER13 wraps them and then updates the frames and the fill. Layout,
 * SetEnds, SetRange and SetValue form a chain, so a change to the geometry ends by placing the
 * knob again. The quads and hot spots are made in Build, at the first restore.
 */
#include "engine/gui/KC_GUI_SLIDER13.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "engine/core/KS_CALLBACK.h"
#include "engine/core/KelText.h"
#include "engine/gui/KelGuiResources.h"
#include "engine/gui/KelGuiXml.h"
#include "engine/media/KCTextureResources.h"
#include "engine/render/KCQuad.h"
#include "engine/render/KelRenderTypes.h"

namespace KEL {

namespace {

float Length(KS_VECTOR2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
KS_VECTOR2 Add(KS_VECTOR2 a, KS_VECTOR2 b) { return {a.x + b.x, a.y + b.y}; }
KS_VECTOR2 Sub(KS_VECTOR2 a, KS_VECTOR2 b) { return {a.x - b.x, a.y - b.y}; }
KS_VECTOR2 Mul(KS_VECTOR2 a, float f) { return {a.x * f, a.y * f}; }
KS_VECTOR2 Normalised(KS_VECTOR2 v) {
    const float len = Length(v);
    return len > 0.0f ? Mul(v, 1.0f / len) : KS_VECTOR2{};
}
void SetXY(KS_TRANSFORM3* t, KS_VECTOR2 p) {
    t->position.x = p.x;
    t->position.y = p.y;
}
KS_VECTOR2 XY(const KS_TRANSFORM3* t) { return {t->position.x, t->position.y}; }

KS_TRANSFORM3* ChildTransform(KS_TRANSFORM3* parent) {
    auto* t = new KS_TRANSFORM3;
    t->parent = parent;
    return t;
}

// The knob size a slider starts with: the default texture's width / 13.
float DefaultFrameWidth() {
    const KS_TEXTURE* t = DefaultTexture();
    return t != nullptr ? std::trunc(static_cast<float>(t->width) / KC_GUI_SLIDER13::kFrames) : 0.0f;
}

// Moves every u coordinate of the quad by whole frames of the strip.
void ShiftToFrame(KCQuad* quad, int frame) {
    for (KS_VERTEX& v : quad->vertexArray) v.u += static_cast<float>(frame) / KC_GUI_SLIDER13::kFrames;
}

float FloatOr(const pugi::xml_node& node, const char* key, float absent) {
    return node.attribute(key) ? GuiFloat(node, key) : absent;
}

}  // namespace

// ---- KC_BASESLIDER ----

KC_BASESLIDER::KC_BASESLIDER(int id, float distance, float mn, float mx, float stepValue, float v, float ax, float ay,
                             float bx, float by, float hitRadius)
    : KC_GUI_OBJECT(id),
      minimum(mn),
      maximum(mx),
      step(stepValue),
      value(v),
      x1(ax),
      y1(ay),
      x2(bx),
      y2(by),
      minusTransform(ChildTransform(transform)),
      plusTransform(ChildTransform(transform)),
      knobTransform(ChildTransform(transform)),
      buttonDistance(distance),
      radius(hitRadius) {
    // Gives the parts a place before the strip is loaded. Build repeats the layout with the real
    // frame width, so the three results are not needed here.
    KS_VECTOR2 a, b, u;
    Layout(DefaultFrameWidth(), &a, &b, &u);
}

KC_BASESLIDER::~KC_BASESLIDER() {
    delete minusSpot;
    delete plusSpot;
    delete knobSpot;
    delete minusTransform;
    delete plusTransform;
    delete knobTransform;
    delete valueChanged;
}

// Moves the ends inwards by half a knob, puts the widget at their middle and returns them relative
// to it. From (100, 50) to (500, 50) with a knob of 32, the ends become (116, 50) and (484, 50),
// the widget goes to (300, 50) and the ends are returned as (-184, 0) and (184, 0). The widget's x
// and y are overwritten, whatever they were before.
void KC_BASESLIDER::Layout(float k, KS_VECTOR2* a, KS_VECTOR2* b, KS_VECTOR2* u) {
    *u = Normalised({x2 - x1, y2 - y1});
    *a = Add({x1, y1}, Mul(*u, k / 2.0f));
    *b = Sub({x2, y2}, Mul(*u, k / 2.0f));
    const KS_VECTOR2 mid = Mul(Add(*a, *b), 0.5f);
    SetXY(transform, mid);
    *a = Sub(*a, mid);
    *b = Sub(*b, mid);
    // The value range starts this far from either button's centre: 1.5 frames of 32 give 48.
    startInset = buttonDistance * k;
    knobSize = k;
    SetEnds(*a, *b);
}

KS_VECTOR2 KC_BASESLIDER::Minus() const { return XY(minusTransform); }
KS_VECTOR2 KC_BASESLIDER::Plus() const { return XY(plusTransform); }
void KC_BASESLIDER::PlaceKnob(KS_VECTOR2 p) { SetXY(knobTransform, p); }

void KC_BASESLIDER::SetEnds(KS_VECTOR2 a, KS_VECTOR2 b) {
    SetXY(minusTransform, a);
    SetXY(plusTransform, b);
    direction = Normalised(Sub(b, a));
    SetRange(minimum, maximum);
}

void KC_BASESLIDER::SetRange(float mn, float mx) {
    minimum = mn;
    maximum = mx;
    const KS_VECTOR2 d = Sub(Plus(), Minus());
    float e = 0.0f;
    // The length of one unit of value. With ends 368 apart, insets of 48 and a range of 0 to 100
    // it is (368 - 96) / 100 = 2.72. An empty range leaves 0, which avoids the division and keeps
    // the knob at the inset.
    if (mx != mn) e = (Length(d) - 2.0f * startInset) / std::fabs(mx - mn);
    const KS_VECTOR2 n = Normalised(d);
    insetVector = Mul(n, startInset);
    stepVector = Mul(n, e);
    SetValue(value);
}

void KC_BASESLIDER::SetValue(float v) {
    value = v;
    // The minimum is tested last, so it wins if the range is reversed. Not a number passes both
    // tests and is caught by the third line, as is a slider without direction.
    if (value > maximum) value = maximum;
    if (value < minimum) value = minimum;
    if (!(value == value) || (direction.x == 0.0f && direction.y == 0.0f)) value = minimum;
    PlaceKnob(Add(Add(Minus(), insetVector), Mul(stepVector, value - minimum)));
    // Runs even if the value has not changed, so also after a new layout or range.
    if (valueChanged != nullptr && valueChanged->fn != nullptr) KS_CALLBACK::Invoke(valueChanged);
}

bool KC_BASESLIDER::IsPointerNear() const {
    // The button centres on the screen: the end points carried by the
    // widget's world transform, wherever the widget sits in its tree.
    const KS_TRANSFORM3 wa = minusTransform->GetWorld();
    const KS_TRANSFORM3 wb = plusTransform->GetWorld();
    const KS_VECTOR2 a{wa.position.x, wa.position.y};
    const KS_VECTOR2 b{wb.position.x, wb.position.y};
    const KS_VECTOR2 p{GuiPointerX(), GuiPointerY()};
    const float l = Length(Sub(a, b));
    // The detour over the pointer may be at most 5% longer than the straight line, which makes an
    // ellipse around both buttons. With buttons 368 apart it reaches about 59 to either side at
    // the middle.
    return Length(Sub(a, p)) + Length(Sub(b, p)) - l <= 0.05f * l;
}

void KC_BASESLIDER::Hover(int* state, const KS_HOTSPOT* spot) {
    // One event per move: once a part has reported, the next ones keep their state until a later
    // move. A pressed part (2) is left alone, so it does not report leaving.
    if (event.code != 0) return;
    const bool inside = HitTest(spot, pointerX, pointerY);
    if (*state == 0 && inside) {
        *state = 1;
        event.code = GUI_EVENT_ENTER;
    } else if (*state == 1 && !inside) {
        *state = 0;
        event.code = GUI_EVENT_LEAVE;
        grabbed = false;
    }
}

void KC_BASESLIDER::DragKnob() {
    event.code = GUI_EVENT_VALUE_CHANGED;
    const KS_TRANSFORM3 world = minusTransform->GetWorld();
    const KS_VECTOR2 p{pointerX - world.position.x, pointerY - world.position.y};
    const KS_VECTOR2 s = Sub(Plus(), Minus());
    const float ls = Length(s);
    const float lp = Length(p);
    // The pointer projected onto the line from minus to plus, as a distance from minus. The zero
    // test avoids dividing by a length of 0.
    float t = ls * lp != 0.0f ? (s.x * p.x + s.y * p.y) / ls : lp;
    if (t < 0.0f) t = 0.0f;
    const KS_VECTOR2 knob = Add(Minus(), Mul(direction, t));
    PlaceKnob(knob);

    const float stepLength = Length(stepVector);
    if (stepLength == 0.0f) {
        value = minimum;  // no travel: the neutral value
    } else {
        // Whole units first, then down to a multiple of the step. At 125 from minus, with an inset
        // of 48 and 2.72 per unit, this is 28, and a step of 5 makes it 25. The knob keeps
        // following the pointer and moves to the snapped place when SetValue ends the drag.
        const float q = std::floor((Length(Sub(knob, Minus())) - startInset) / stepLength + minimum);
        const float whole = std::trunc(step);
        value = q;
        // A step below 1 cannot snap: the value stays where the pointer is.
        if (std::fabs(whole) >= 1.0f && std::isfinite(whole)) value = q - std::fmod(std::trunc(q), whole);
    }
    // The projection has no upper bound, so this also brings a pointer past the plus button back
    // to the maximum, and the knob to its end of the range.
    if (value > maximum - step) {
        value = maximum;
        PlaceKnob(Sub(Plus(), insetVector));
    }
    if (value < minimum + step) {
        value = minimum;
        PlaceKnob(Add(Minus(), insetVector));
    }
}

KS_GUI_EVENT* KC_BASESLIDER::Move() {
    event.code = 0;
    captured = IsPointerNear();
    if (captured) {
        Hover(&minusState, minusSpot);
        Hover(&plusState, plusSpot);
        Hover(&knobState, knobSpot);
        if (event.code != 0) return Answer();
        if (knobState == 2 && grabbed) DragKnob();
    } else if (knobState == 2) {
        // The pointer has left the ellipse during a drag: the drag ends, and SetValue puts the
        // knob at the place of its value.
        grabbed = false;
        knobState = 1;
        SetValue(value);
        event.code = GUI_EVENT_VALUE_CHANGED;
    }
    return Answer();
}

KS_GUI_EVENT* KC_BASESLIDER::Press() {
    event.code = 0;
    if (captured && GuiKeyState(1) == 1) {
        // The first hovered part takes the press, in the order minus, plus, knob. grabbed is set
        // for the buttons too, but dragging also needs the knob's state 2.
        for (int* state : {&minusState, &plusState, &knobState}) {
            if (*state != 1) continue;
            *state = 2;
            event.code = GUI_EVENT_PRESS;
            grabbed = true;
            break;
        }
    }
    KS_CALLBACK::Invoke(onPress);
    return Answer();
}

KS_GUI_EVENT* KC_BASESLIDER::Release() {
    event.code = 0;
    if (GuiKeyState(1) == 255) {
        if (minusState == 2) {
            // The buttons act when released, by one step; SetValue clamps the result.
            SetValue(value - step);
            minusState = 1;
            event.code = GUI_EVENT_VALUE_CHANGED;
        } else if (plusState == 2) {
            SetValue(value + step);
            plusState = 1;
            event.code = GUI_EVENT_VALUE_CHANGED;
        } else if (knobState == 2) {
            SetValue(value);
            knobState = 1;
            event.code = GUI_EVENT_VALUE_CHANGED;
        }
        if (event.code != 0) grabbed = false;
    }
    KS_CALLBACK::Invoke(onRelease);
    return Answer();
}

KS_GUI_EVENT* KC_BASESLIDER::Update() {
    KS_GUI_EVENT* answer = Move();
    // Press and Release are tried while nothing has been answered, since each of them resets the
    // event code.
    if (answer == nullptr) answer = Press();
    if (answer == nullptr) answer = Release();
    return answer;
}

KS_GUI_EVENT* KC_BASESLIDER::OnRelease() { return Release(); }
KS_GUI_EVENT* KC_BASESLIDER::OnPress() { return Press(); }
KS_GUI_EVENT* KC_BASESLIDER::OnMove() { return Move(); }

// ---- KC_GUI_SLIDER13 ----

KC_GUI_SLIDER13::KC_GUI_SLIDER13(int id, std::string strip, float distance, float mn, float mx, float stepValue,
                                 float v, float ax, float ay, float bx, float by, float hitRadius)
    : KC_BASESLIDER(id, distance, mn, mx, stepValue, v, ax, ay, bx, by, hitRadius),
      textureName(std::move(strip)),
      texture(DefaultTexture()),
      startTransform(ChildTransform(transform)),
      endTransform(ChildTransform(transform)),
      middleTransform(ChildTransform(transform)),
      fillTransform(ChildTransform(transform)) {
    type = GUI_TYPE_SLIDER13;
}

KC_GUI_SLIDER13::~KC_GUI_SLIDER13() {
    ReleaseResources();
    for (KCQuad* q : {minusQuad, plusQuad, knobQuad, startQuad, endQuad, middleQuad, fillQuad}) delete q;
    delete startTransform;
    delete endTransform;
    delete middleTransform;
    delete fillTransform;
}

// Bypasses KC_BASESLIDER::Update, which calls Move, Press and Release directly and would miss the
// frame updates made in the On methods below.
KS_GUI_EVENT* KC_GUI_SLIDER13::Update() { return KC_GUI_OBJECT::Update(); }

void KC_GUI_SLIDER13::SetValue(float v) {
    KC_BASESLIDER::SetValue(v);
    RefreshFill();
}

void KC_GUI_SLIDER13::ShowFrames() {
    if (!built) return;
    // The strip holds the minus button in frames 0 to 2, plus in 3 to 5 and the knob in 6 to 8, by
    // state. Build takes the rest: 9 and 11 for the track's ends, 10 for its middle, with 12 left
    // for the fill.
    minusQuad->SetFrame(kFrames, minusState);
    plusQuad->SetFrame(kFrames, plusState + 3);
    knobQuad->SetFrame(kFrames, knobState + 6);
}

KS_GUI_EVENT* KC_GUI_SLIDER13::OnMove() {
    KS_GUI_EVENT* answer = KC_BASESLIDER::OnMove();
    if (answer != nullptr) {
        // A drag places the knob without SetValue, so the fill has to be fitted here.
        RefreshFill();
        ShowFrames();
    }
    return answer;
}

KS_GUI_EVENT* KC_GUI_SLIDER13::OnPress() {
    KS_GUI_EVENT* answer = KC_BASESLIDER::OnPress();
    if (answer != nullptr) {
        RefreshFill();
        ShowFrames();
    }
    return answer;
}

KS_GUI_EVENT* KC_GUI_SLIDER13::OnRelease() {
    KS_GUI_EVENT* answer = KC_BASESLIDER::OnRelease();
    if (answer != nullptr) {
        RefreshFill();
        ShowFrames();
        KS_CALLBACK::Invoke(onRelease);
    }
    return answer;
}

void KC_GUI_SLIDER13::Build() {
    const float k = texture != nullptr ? std::trunc(static_cast<float>(texture->width) / kFrames) : 0.0f;
    frameWidth = k;
    frameHeight = texture != nullptr ? static_cast<float>(texture->height) : 0.0f;
    KS_VECTOR2 a, b, u;
    Layout(k, &a, &b, &u);
    // From here on these fields hold the ends relative to the widget, as RefreshFill expects.
    // Layout reads them as the positions first given, so Build must not run a second time.
    x1 = a.x;
    y1 = a.y;
    x2 = b.x;
    y2 = b.y;
    minusSpot = new KS_HOTSPOT(KS_HOTSPOT::Circle(radius, minusTransform));
    plusSpot = new KS_HOTSPOT(KS_HOTSPOT::Circle(radius, plusTransform));
    knobSpot = new KS_HOTSPOT(KS_HOTSPOT::Circle(radius, knobTransform));

    const float f = buttonDistance;
    // Each track end is centred half a frame before the inset. With a frame of 32, a distance of
    // 1.5 and minus at -184, the start piece lies at -152 and reaches to -136, where the middle,
    // 272 long, begins.
    startPosition = Add(a, Mul(u, k * (f - 0.5f)));
    endPosition = Sub(b, Mul(u, k * (f - 0.5f)));
    middlePosition = Mul(Add(a, b), 0.5f);
    trackLength = Length(Sub(Add(a, Mul(u, k * f)), Sub(b, Mul(u, k * f))));

    minusQuad = NewWidgetQuad(texture, minusTransform);
    plusQuad = NewWidgetQuad(texture, plusTransform);
    knobQuad = NewWidgetQuad(texture, knobTransform);
    startQuad = NewWidgetQuad(texture, startTransform);
    endQuad = NewWidgetQuad(texture, endTransform);
    middleQuad = NewWidgetQuad(texture, middleTransform);
    fillQuad = NewWidgetQuad(texture, fillTransform);
    // ShowFrames and RefreshFill return at once while this is false, so it is set before they are
    // called.
    built = true;
    for (KCQuad* q : {minusQuad, plusQuad, knobQuad, startQuad, endQuad}) ResizeQuad(q, k, frameHeight);
    knobQuad->state |= RS_WRAP_U | RS_WRAP_V;
    middleQuad->state |= RS_WRAP_U | RS_WRAP_V;
    ShowFrames();
    startQuad->SetFrame(kFrames, 9);
    endQuad->SetFrame(kFrames, 11);
    ResizeQuad(middleQuad, k, trackLength);
    middleQuad->UpdateTexCoords();
    ShiftToFrame(middleQuad, 10);
    for (KCQuad* q : {minusQuad, plusQuad, knobQuad, startQuad, endQuad, middleQuad, fillQuad}) CentreQuad(q);
    SetXY(startTransform, startPosition);
    SetXY(endTransform, endPosition);
    SetXY(middleTransform, middlePosition);

    // Plus below minus: turned by acos(ux); otherwise by acos(-ux) + pi. The
    // track's middle and fill are drawn lengthwise and turn a quarter more.
    const float angle = b.y > a.y ? std::acos(u.x) : std::acos(-u.x) + std::numbers::pi_v<float>;
    // acos gives 0 to pi, so the vertical order picks the half turn. Straight down gives pi / 2,
    // straight up pi / 2 + pi, and left to right on a level acos(-1) + pi, a full turn.
    for (KS_TRANSFORM3* t : {minusTransform, plusTransform, knobTransform, startTransform, endTransform}) {
        t->rotation.z = angle;
    }
    middleTransform->rotation.z = angle - std::numbers::pi_v<float> / 2.0f;
    fillTransform->rotation.z = angle - std::numbers::pi_v<float> / 2.0f;
    RefreshFill();
}

void KC_GUI_SLIDER13::RefreshFill() {
    if (!built) return;
    const float k = knobSize;
    fillPosition = Add({x1, y1}, Mul(direction, k * buttonDistance));
    fillLength = Length(Sub(XY(knobTransform), fillPosition));
    ResizeQuad(fillQuad, k, fillLength);
    // Anchored at the middle of its top edge, the fill grows from its start towards the knob: with
    // the start at -136 and the knob at -68 it is 68 long.
    fillQuad->SetHotSpot(0.0f, 0.0f, 1);
    fillQuad->UpdateTexCoords();
    ShiftToFrame(fillQuad, 12);
    SetXY(fillTransform, fillPosition);
}

void KC_GUI_SLIDER13::RestoreResources() {
    if (!IsRealTexture(texture)) texture = AcquireTexture(textureName);
    if (built) {
        for (KCQuad* q : {minusQuad, plusQuad, knobQuad, startQuad, endQuad, middleQuad, fillQuad}) q->SetTexture(texture);
    } else {
        Build();
    }
    SetAlpha(alpha);
}

void KC_GUI_SLIDER13::ReleaseResources() {
    if (!IsRealTexture(texture)) return;
    ReleaseTexture(texture);
    // The quads get the default texture, so that none keeps pointing to the released one.
    texture = DefaultTexture();
    if (!built) return;
    for (KCQuad* q : {minusQuad, plusQuad, knobQuad, startQuad, endQuad, middleQuad, fillQuad}) q->SetTexture(texture);
}

void KC_GUI_SLIDER13::SetAlpha(float a) {
    if (!built) return;
    for (KCQuad* q : {minusQuad, plusQuad, knobQuad, startQuad, endQuad, middleQuad, fillQuad}) SetQuadAlpha(q, a);
}

void KC_GUI_SLIDER13::Draw() {
    if (!built) return;
    // The track comes first, then the fill and the buttons, and the knob last, on top.
    for (KCQuad* q : {startQuad, endQuad, middleQuad, fillQuad, minusQuad, plusQuad, knobQuad}) DrawMesh(*q);
}

KC_GUI_OBJECT* LoadGuiSlider13(const pugi::xml_node& node) {
    if (!HasGuiKeys(node, {"ID", "TEXTURE", "START", "END"})) return nullptr;
    KS_VECTOR2 start, end;  // a pair with fewer than two numbers leaves (0, 0)
    ParseVector2(&start, node.attribute("START").value());
    ParseVector2(&end, node.attribute("END").value());
    auto* slider = new KC_GUI_SLIDER13(GuiInt(node, "ID"), node.attribute("TEXTURE").value(),
                                       FloatOr(node, "BTN_DISTANCE", 1.5f), FloatOr(node, "MIN", 0.0f),
                                       FloatOr(node, "MAX", 100.0f), FloatOr(node, "STEP", 5.0f),
                                       FloatOr(node, "VALUE", 0.0f), start.x, start.y, end.x, end.y,
                                       FloatOr(node, "RADIUS", 20.0f));
    ReadGuiObjectCommon(slider, node);
    // Attached after construction, so the layout in the constructor cannot run the script, while
    // the one at the first restore can.
    slider->valueChanged = ReadGuiScript(node, "VALUE_CHANGED", true, slider);
    return slider;
}

}  // namespace KEL
