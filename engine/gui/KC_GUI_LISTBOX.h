#pragma once
// A list of wide-text rows over a panel: the first rows (up to the draw
// count) are drawn, each over an optional row texture, the selected row over
// a selection texture and in its own colour. A left press on a row selects
// it; the up and down arrows move the selection while the pointer is over
// the list. Row texts are drawn as they are, never used as formats.
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/KelTypes.h"
#include "engine/gui/KC_GUI_OBJECT.h"
#include "engine/gui/KS_HOTSPOT.h"

class KCBitmapFont;
class KCQuad;

namespace KEL {

class KC_GUI_LISTBOX : public KC_GUI_OBJECT {
public:
    std::string rowTextureName;        // "ROW_TEXTURE"
    std::string listTextureName;       // "LIST_TEXTURE", the selection
    std::string fontTextureName;       // "FONT_TEXTURE"
    std::string sliderTextureName;     // "SLIDER12_TEXTURE", not drawn
    std::string panelTextureName;      // "PANEL_TEXTURE"
    std::string fontName;              // "FONT", the font description
    KS_HOTSPOT* hotSpot = nullptr;     // owned: the panel's rectangle
    bool built = false;
    unsigned maxRows = 0xFFFFFFFFu;    // the most rows AddItem accepts
    int drawCount = 3;                 // rows drawn from the first
    int selected = 0;                  // -1 none; outside the rows reads as none
    int textInsetDivisor = 20;         // the text starts panel width / 20 inside
    int rowHeight = 0;
    // The background panel: one centred, not movable textured rectangle on a
    // transform whose parent is the list box's; drawn and restored by the
    // list box (it is not a child in the tree).
    KCQuad* panel = nullptr;           // owned, made at the first restore
    KS_TRANSFORM3* panelTransform;     // owned
    float panelWidth = 0.0f;
    float panelHeight = 0.0f;
    KCBitmapFont* font = nullptr;      // owned
    KS_COLOR color = 0xFF000000u;
    KS_COLOR selectedColor = 0xFF000000u;
    KCQuad* selectionQuad = nullptr;   // owned
    KCQuad* rowQuad = nullptr;         // owned; only with a row texture
    KS_TRANSFORM3* selectionTransform; // owned, parent the list box's transform
    KS_TRANSFORM3* rowTransform;
    float sliderButtonDistance = 1.5f; // "SLIDER_BTN_DIST", kept only
    std::vector<std::wstring> items;
    int leftMargin = 0;
    int upperMargin = 0;

    KC_GUI_LISTBOX(int id, std::string selection, std::string panelTexture, std::string slider,
                   std::string fontTexture, std::string font, float sliderButtonDistance);
    ~KC_GUI_LISTBOX() override;

    void Draw() override;
    // The arrows move the selection while the pointer is over the list;
    // always null.
    KS_GUI_EVENT* OnRelease() override;
    // A left press on the list selects the row under the pointer (the last
    // row below them) with code 7.
    KS_GUI_EVENT* OnPress() override;
    // Captured: the pointer is over the list; always null.
    KS_GUI_EVENT* OnMove() override;
    // Only once built: the panel, hot spot and quads take the size.
    void SetSize(int width, int height) override;
    void RestoreResources() override;
    void ReleaseResources() override;
    void SetAlpha(float a) override;

    // Appends a row (from UTF-8) while there are fewer than the maximum.
    void AddItem(const char* utf8);
    // Draw count n; with a panel, the row height follows (0 for no rows).
    void SetVisibleCount(int n);
    // The row texture; draw count := count, or 99999 for 0.
    void SetRowTexture(std::string name, int count);
    // Both colours, and the font's vertices.
    void SetFontColor(KS_COLOR argb);
    // The selected row's text; null when no row is selected.
    const wchar_t* GetSelectedText() const;
    // The first row's text; empty without rows.
    const wchar_t* GetFirstItemText() const;
    // Selects the last row equal to the text; unchanged when none is.
    void SelectItem(const std::wstring& text);
    // The selected index when it names a row, else -1.
    int SelectedRow() const;

private:
    void Build();
    void RestorePanel();
    unsigned textOpacity = 255;  // the alpha byte of the last SetAlpha
};

// "LISTBOX": requires "ID", "LIST_TEXTURE", "PANEL_TEXTURE",
// "SLIDER12_TEXTURE", "FONT", "FONT_TEXTURE"; "SLIDER_BTN_DIST" before
// construction; the common keys; then the child "ITEMS", "VISIBLE_COUNT",
// "LEFT_MARGIN", "UPPER_MARGIN", "FONT_COLOR", "FONT_SELECTED_COLOR",
// "SLIDER_DISTANCE", "ROW_TEXTURE" with "DRAW_COUNT", "MAX_ROW".
KC_GUI_OBJECT* LoadGuiListBox(const pugi::xml_node& node);

}  // namespace KEL
