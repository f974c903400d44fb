#pragma once
// A nine-part frame: corners keep their size, the edges and the middle tile
// their textures to any size at or above the corners' size. Centred on the
// widget position. Pointer handling as the plain panel's.
#include <array>
#include <string>

#include <pugixml.hpp>

#include "engine/gui/KC_GUI_OBJECT.h"
#include "engine/gui/KS_HOTSPOT.h"

class KCQuad;

namespace KEL {

class KC_GUI_PANEL9 : public KC_GUI_OBJECT {
public:
    // Piece order: row from the top, then column from the left.
    enum Piece { TX_1_1, TX_1_2, TX_1_3, TX_2_1, TX_2_2, TX_2_3, TX_3_1, TX_3_2, TX_3_3, kPieces };

    bool movable = false;
    KS_CALLBACK* dragCallback = nullptr;  // owned; XML gives this class none
    bool hovered = false;
    bool dragging = false;
    float width = 0.0f;                   // requested; 0 means the minimum
    float height = 0.0f;
    float minimumWidth = 0.0f;            // known once built
    float minimumHeight = 0.0f;
    int grabX = 0;
    int grabY = 0;
    std::array<KCQuad*, kPieces> pieces{};  // owned, each on its own transform below the widget's
    std::array<std::string, kPieces> textureNames;
    KS_HOTSPOT* hotSpot = nullptr;        // owned: width x height, centred on the widget position
    KS_TRANSFORM3* hotSpotTransform = nullptr;  // owned: the hot spot's centred pivot
    bool built = false;

    KC_GUI_PANEL9(int id, std::array<std::string, kPieces> textures);
    ~KC_GUI_PANEL9() override;

    // The nine pieces once built; the visible flag is not tested.
    void Draw() override;
    KS_GUI_EVENT* OnRelease() override;
    KS_GUI_EVENT* OnPress() override;
    KS_GUI_EVENT* OnMove() override;
    // Clamped to the minimum size once built.
    void SetSize(int width, int height) override;
    void RestoreResources() override;
    void ReleaseResources() override;
    void SetAlpha(float a) override;

    // Sizes and places the pieces (once built); edges and middle tile.
    void Layout();
};

// "PANEL9": requires "ID"; "TX_1_1" to "TX_3_3", "MOVABLE" (false), then the
// common keys.
KC_GUI_OBJECT* LoadGuiPanel9(const pugi::xml_node& node);

}  // namespace KEL
