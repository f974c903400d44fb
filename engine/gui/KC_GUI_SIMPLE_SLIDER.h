#pragma once
// A horizontal track with a runner dragged along it and a value from 0 to 1
// (the volume controls). The track texture holds the empty track on its left
// half and the full track on its right half; the track is drawn half the
// texture wide, full up to the runner's centre.
#include <string>

#include <pugixml.hpp>

#include "engine/gui/KC_GUI_OBJECT.h"
#include "engine/gui/KS_HOTSPOT.h"

class KCQuad;

namespace KEL {

class KC_GUI_SIMPLE_SLIDER : public KC_GUI_OBJECT {
public:
    std::string trackName;   // "PROGRESS"
    std::string runnerName;  // "RUNNER"
    float runnerWidth = 0.0f;
    float runnerHeight = 0.0f;
    float trackHalfWidth = 0.0f;
    float trackHeight = 0.0f;
    KCQuad* trackQuad = nullptr;   // owned, made at the first restore
    KCQuad* runnerQuad = nullptr;  // owned
    KS_HOTSPOT* hotSpot = nullptr; // owned: the runner's rectangle
    KS_HOTSPOT* trackSpot = nullptr;  // owned: the drawn track's rectangle
    KS_TRANSFORM3* trackTransform;   // owned, parent the widget transform
    KS_TRANSFORM3* runnerTransform;  // owned, parent the track's transform
    float travel = 0.0f;  // track half width - runner width
    float value = 0.0f;   // 0..1, snapped to whole pixels of the track
    bool dragging = false;

    KC_GUI_SIMPLE_SLIDER(int id, std::string track, std::string runner);
    ~KC_GUI_SIMPLE_SLIDER() override;

    // A press of any button or key on the runner starts a drag (code 7); on
    // the track beside it, the runner comes to the pointer first.
    KS_GUI_EVENT* OnPress() override;
    // While dragging the runner follows the pointer (code 9).
    KS_GUI_EVENT* OnMove() override;
    // Any release ends a drag with a click (code 8).
    KS_GUI_EVENT* OnRelease() override;
    void Draw() override;
    void RestoreResources() override;
    void ReleaseResources() override;
    void SetAlpha(float a) override;

    // Places the runner under the screen column x (clamped to the travel) and
    // takes the value from it; nothing before the track is built. Without
    // travel the value is 0.
    void SetValueAtX(int x);
    // The value; once built, replaced by its pixel-snapped form.
    void SetValue(float v);

private:
    float TrackWorldX() const;
    void Build(KS_TEXTURE* track, KS_TEXTURE* runner);
};

// "SIMPLESLIDER": requires "PROGRESS", "RUNNER", "ID"; then the common keys.
KC_GUI_OBJECT* LoadGuiSimpleSlider(const pugi::xml_node& node);

}  // namespace KEL
