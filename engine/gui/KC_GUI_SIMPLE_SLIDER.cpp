/*
 * Lets the pointer drag a runner along a track and turns its place into a value. The runner's
 * transform hangs below the track's, and that below the widget's, so pointer columns are compared
 * with world positions while the runner is placed relative to the track's centre. OnPress, OnMove,
 * SetValue and Build go through SetValueAtX, which sets the value and the runner together. Build
 * runs at the first restore; later restores give back the textures that ReleaseResources dropped.
 */
#include "engine/gui/KC_GUI_SIMPLE_SLIDER.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/gui/KelGuiResources.h"
#include "engine/gui/KelGuiXml.h"
#include "engine/media/KCTextureResources.h"
#include "engine/render/KCQuad.h"

namespace KEL {

namespace {

int Trunc(float v) {
    // Not a number differs from itself and gives 0. The clamp keeps the cast in the range of int,
    // outside which its result is undefined.
    if (!(v == v)) return 0;
    return static_cast<int>(std::clamp(v, -2.0e9f, 2.0e9f));
}

}  // namespace

KC_GUI_SIMPLE_SLIDER::KC_GUI_SIMPLE_SLIDER(int id, std::string track, std::string runner)
    : KC_GUI_OBJECT(id),
      trackName(std::move(track)),
      runnerName(std::move(runner)),
      trackTransform(new KS_TRANSFORM3),
      runnerTransform(new KS_TRANSFORM3) {
    trackTransform->parent = transform;
    runnerTransform->parent = trackTransform;
}

KC_GUI_SIMPLE_SLIDER::~KC_GUI_SIMPLE_SLIDER() {
    ReleaseResources();
    delete trackQuad;
    delete runnerQuad;
    delete hotSpot;
    delete trackSpot;
    delete runnerTransform;
    delete trackTransform;
}

float KC_GUI_SIMPLE_SLIDER::TrackWorldX() const { return trackTransform->GetWorld().position.x; }

KS_GUI_EVENT* KC_GUI_SIMPLE_SLIDER::OnPress() {
    event.code = 0;
    // The track's rectangle also covers the runner, so the runner is tested first; a press on it
    // then starts the drag without moving it.
    if (HitTest(hotSpot, pointerX, pointerY)) {
        dragging = true;
        event.code = GUI_EVENT_PRESS;
    } else if (HitTest(trackSpot, pointerX, pointerY)) {
        // A press on the track brings the runner there and holds it, as a
        // press on the runner would.
        SetValueAtX(Trunc(GuiPointerX()));
        dragging = true;
        event.code = GUI_EVENT_PRESS;
    }
    return Answer();
}

KS_GUI_EVENT* KC_GUI_SIMPLE_SLIDER::OnMove() {
    event.code = 0;
    if (dragging) {
        SetValueAtX(Trunc(GuiPointerX()));
        event.code = GUI_EVENT_DRAG;
    }
    return Answer();
}

KS_GUI_EVENT* KC_GUI_SIMPLE_SLIDER::OnRelease() {
    event.code = 0;
    if (dragging) {
        dragging = false;
        event.code = GUI_EVENT_CLICK;
    }
    return Answer();
}

void KC_GUI_SIMPLE_SLIDER::SetValueAtX(int x) {
    if (trackQuad == nullptr) return;
    // The leftmost place of the runner's centre. With a travel of 100 and the track centred on 200
    // this is 150, so column 175 gives the value 0.25 and a runner 25 left of the track's centre.
    const float left = TrackWorldX() - travel / 2.0f;
    const float a = std::trunc(std::max(static_cast<float>(x), left));
    const float b = std::trunc(std::min(left + travel, a));
    value = travel > 0.0f ? (b - left) / travel : 0.0f;
    runnerTransform->position = {value * travel - travel / 2.0f, 0.0f, 0.0f};
}

void KC_GUI_SIMPLE_SLIDER::SetValue(float v) {
    value = v;
    // Going through a whole column snaps the value: with the left end at 150 and a travel of 100,
    // 0.333 becomes column 183 and then 0.33. Before the build the value is just stored, and Build
    // applies it.
    if (trackQuad != nullptr) SetValueAtX(Trunc(TrackWorldX() - travel / 2.0f + v * travel));
}

void KC_GUI_SIMPLE_SLIDER::Build(KS_TEXTURE* track, KS_TEXTURE* runner) {
    delete trackQuad;
    delete runnerQuad;
    delete hotSpot;
    delete trackSpot;
    trackQuad = NewWidgetQuad(track, trackTransform);
    trackHalfWidth = trackQuad->Width() / 2.0f;
    trackHeight = trackQuad->Height();
    ResizeQuad(trackQuad, trackHalfWidth, trackHeight);
    CentreQuad(trackQuad);
    runnerQuad = NewWidgetQuad(runner, runnerTransform);
    CentreQuad(runnerQuad);
    runnerWidth = runnerQuad->Width();
    runnerHeight = runnerQuad->Height();
    // The runner's edges stay on the track: a track 120 wide and a runner 20 wide leave its centre
    // 100 to move.
    travel = trackHalfWidth - runnerWidth;
    hotSpot = new KS_HOTSPOT(KS_HOTSPOT::Rectangle(runnerWidth, runnerHeight, runnerTransform));
    trackSpot = new KS_HOTSPOT(KS_HOTSPOT::Rectangle(trackHalfWidth, std::max(trackHeight, runnerHeight), trackTransform));
    SetValueAtX(Trunc(TrackWorldX() - travel / 2.0f + travel * value));
}

void KC_GUI_SIMPLE_SLIDER::RestoreResources() {
    if (trackQuad != nullptr && runnerQuad != nullptr && hotSpot != nullptr) {
        RestoreQuadTexture(trackQuad, trackName);
        RestoreQuadTexture(runnerQuad, runnerName);
    } else {
        Build(AcquireTexture(trackName), AcquireTexture(runnerName));
    }
    SetAlpha(alpha);
}

void KC_GUI_SIMPLE_SLIDER::ReleaseResources() {
    DropQuadTexture(trackQuad);
    DropQuadTexture(runnerQuad);
}

void KC_GUI_SIMPLE_SLIDER::SetAlpha(float a) {
    SetQuadAlpha(trackQuad, a);
    SetQuadAlpha(runnerQuad, a);
}

void KC_GUI_SIMPLE_SLIDER::Draw() {
    if (trackQuad == nullptr || runnerQuad == nullptr) return;
    // The track quad is drawn with changed vertices, so its own are saved here and put back
    // afterwards.
    KS_VERTEX saved[4];
    std::copy(trackQuad->vertexArray, trackQuad->vertexArray + 4, saved);
    const float uL = trackQuad->uL, uR = trackQuad->uR, vT = trackQuad->vT, vB = trackQuad->vB;
    const float uMid = uL + (uR - uL) / 2.0f;
    auto show = [&](float width, float u0, float u1) {
        LayOutQuad(trackQuad->vertexArray, width, trackHeight);
        KS_VERTEX* v = trackQuad->vertexArray;
        v[0].u = u0, v[0].v = vT;
        v[1].u = u1, v[1].v = vT;
        v[2].u = u1, v[2].v = vB;
        v[3].u = u0, v[3].v = vB;
        DrawMesh(*trackQuad);
    };
    // The empty track over the whole half width, then the full track from
    // the left edge up to the runner's centre. The pivot stays at the
    // full-size centre, so both start at the track's left edge.
    show(trackHalfWidth, uL, uMid);
    if (trackHalfWidth > 0.0f) {
        const float runnerX = runnerTransform->GetWorld().position.x;
        // The runner's centre as a share of the track. On a track 120 wide with a travel of 100,
        // the value 0.25 puts the centre 35 from the left edge, so about 0.29 of the full track is
        // shown.
        const float o = std::clamp((runnerX - (TrackWorldX() - trackHalfWidth / 2.0f)) / trackHalfWidth, 0.0f, 1.0f);
        if (o > 0.0f) show(trackHalfWidth * o, uMid, uMid + o * (uR - uL) / 2.0f);
    }
    std::copy(saved, saved + 4, trackQuad->vertexArray);
    DrawMesh(*runnerQuad);
}

KC_GUI_OBJECT* LoadGuiSimpleSlider(const pugi::xml_node& node) {
    if (!HasGuiKeys(node, {"PROGRESS", "RUNNER", "ID"})) return nullptr;
    auto* slider = new KC_GUI_SIMPLE_SLIDER(GuiInt(node, "ID"), node.attribute("PROGRESS").value(),
                                            node.attribute("RUNNER").value());
    ReadGuiObjectCommon(slider, node);
    return slider;
}

}  // namespace KEL
