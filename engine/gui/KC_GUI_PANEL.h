#pragma once
// A background widget of one textured rectangle, the size of its texture. It
// reports the pointer entering and leaving it, can be clicked, and is dragged
// by the left button when movable.
#include <string>

#include <pugixml.hpp>

#include "engine/gui/KC_GUI_OBJECT.h"
#include "engine/gui/KS_HOTSPOT.h"

class KCQuad;

namespace KEL {

class KC_GUI_PANEL : public KC_GUI_OBJECT {
public:
    bool movable = true;
    KS_CALLBACK* dragCallback = nullptr;  // owned; from a "GRAB" script
    std::string textureName;
    float width = 0.0f;                   // the texture's size once built
    float height = 0.0f;
    int grabX = 0;                        // the pointer's offset from the position when grabbed
    int grabY = 0;
    KCQuad* quad = nullptr;               // owned, on the widget transform
    KS_HOTSPOT* hotSpot = nullptr;        // owned: width x height
    bool hovered = false;
    bool dragging = false;
    bool built = false;

    KC_GUI_PANEL(int id, std::string texture);
    ~KC_GUI_PANEL() override;

    void Draw() override;
    KS_GUI_EVENT* OnRelease() override;
    KS_GUI_EVENT* OnPress() override;
    KS_GUI_EVENT* OnMove() override;
    void SetSize(int width, int height) override;
    // The texture once restored.
    KS_TEXTURE* GetTexture() override;
    // The first restore sizes the panel to its texture.
    void RestoreResources() override;
    void ReleaseResources() override;
    void SetAlpha(float a) override;
};

// "PANEL": requires "ID" and "TEXTURE"; "MOVABLE" (true), the common keys,
// then a "GRAB" script as the drag callback.
KC_GUI_OBJECT* LoadGuiPanel(const pugi::xml_node& node);

}  // namespace KEL
