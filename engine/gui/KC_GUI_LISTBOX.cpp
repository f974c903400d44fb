/*
 * Turns a pointer press or an arrow key into a selected row, and draws the first rows as a stack
 * over a centred panel. The first restore makes the panel, then the font, quads and hot spot;
 * later restores only give the existing quads their textures back. The move walk records whether
 * the pointer is over the list, and the press and release handlers act only while that flag is
 * set. Drawing and pointer mapping share the row height, so both must keep reading the same field.
 * The loader sets the attributes before anything is built.
 */
#include "engine/gui/KC_GUI_LISTBOX.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/KelText.h"
#include "engine/core/KelUtf8.h"
#include "engine/gui/KCBitmapFont.h"
#include "engine/gui/KelGuiFont.h"
#include "engine/gui/KelGuiResources.h"
#include "engine/gui/KelGuiXml.h"
#include "engine/media/KCTextureResources.h"
#include "engine/render/KCQuad.h"

namespace KEL {

namespace {

constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;

KS_TRANSFORM3* ChildTransform(KS_TRANSFORM3* parent) {
    auto* t = new KS_TRANSFORM3;
    t->parent = parent;
    return t;
}

}  // namespace

// The base constructor has already made the list's own transform, so the three child transforms
// can take it as their parent here. Only texture and font names are stored; nothing is acquired
// yet.
KC_GUI_LISTBOX::KC_GUI_LISTBOX(int id, std::string selection, std::string panelTexture, std::string slider,
                               std::string fontTexture, std::string fontDescription, float distance)
    : KC_GUI_OBJECT(id),
      listTextureName(std::move(selection)),
      fontTextureName(std::move(fontTexture)),
      sliderTextureName(std::move(slider)),
      panelTextureName(std::move(panelTexture)),
      fontName(std::move(fontDescription)),
      panelTransform(ChildTransform(transform)),
      selectionTransform(ChildTransform(transform)),
      rowTransform(ChildTransform(transform)),
      sliderButtonDistance(distance) {
    type = GUI_TYPE_LISTBOX;
}

KC_GUI_LISTBOX::~KC_GUI_LISTBOX() {
    // Textures are dropped first because they are reached through the quads and font deleted
    // below. The list's own transform, parent of the three deleted here, goes later in the base
    // destructor.
    ReleaseResources();
    delete font;
    delete panel;
    delete selectionQuad;
    delete rowQuad;
    delete hotSpot;
    delete rowTransform;
    delete selectionTransform;
    delete panelTransform;
}

// The starting value 0 with an empty list gives -1 here, so readers use this method rather than
// the raw field.
int KC_GUI_LISTBOX::SelectedRow() const {
    return selected >= 0 && static_cast<std::size_t>(selected) < items.size() ? selected : -1;
}

void KC_GUI_LISTBOX::AddItem(const char* utf8) {
    // A null pointer adds an empty row. Once the list is full the text is dropped without notice.
    if (items.size() < maxRows) items.push_back(Utf8ToWide(utf8 != nullptr ? utf8 : ""));
}

void KC_GUI_LISTBOX::SetVisibleCount(int n) {
    drawCount = n;
    // Before the panel exists only the count is kept, and Build works out the height from it. A
    // panel 100 high with 3 rows gives 33, as the fraction is cut.
    if (panel != nullptr) rowHeight = n > 0 ? static_cast<int>(panelHeight / static_cast<float>(n)) : 0;
}

void KC_GUI_LISTBOX::SetRowTexture(std::string name, int count) {
    rowTextureName = std::move(name);
    // The large count only lifts the limit: Draw still stops at the last item.
    drawCount = count != 0 ? count : 99999;
}

// Before the first build only the two colours are stored; Build passes the normal one to the new
// font.
void KC_GUI_LISTBOX::SetFontColor(KS_COLOR argb) {
    color = argb;
    selectedColor = argb;
    if (font != nullptr && font->quad != nullptr) font->quad->SetColor(argb);
}

const wchar_t* KC_GUI_LISTBOX::GetSelectedText() const {
    const int row = SelectedRow();
    // The pointer refers to the stored string, so it holds only until the items change.
    return row >= 0 ? items[static_cast<std::size_t>(row)].c_str() : nullptr;
}

const wchar_t* KC_GUI_LISTBOX::GetFirstItemText() const { return items.empty() ? L"" : items.front().c_str(); }

void KC_GUI_LISTBOX::SelectItem(const std::wstring& value) {
    // Runs backwards so that the last of several equal rows wins. The test comes before the
    // decrement, so the unsigned index never wraps inside the loop and an empty list is skipped.
    for (std::size_t i = items.size(); i-- > 0;) {
        if (items[i] == value) {
            selected = static_cast<int>(i);
            return;
        }
    }
}

KS_GUI_EVENT* KC_GUI_LISTBOX::OnMove() {
    // Null is returned even on a hit, so the move walk goes on to the other widgets.
    captured = HitTest(hotSpot, pointerX, pointerY);
    return nullptr;
}

KS_GUI_EVENT* KC_GUI_LISTBOX::OnPress() {
    // Clears the previous answer, so a press outside the list makes Answer return null.
    event.code = 0;
    if (captured && GuiKeyState(1) == 1 && HitTest(hotSpot, pointerX, pointerY)) {
        const int rows = static_cast<int>(items.size());
        if (rowHeight <= 0) {
            selected = -1;  // no rows to map the pointer to
        } else {
            // Measures from the panel's top edge. With the centre at 200, a height of 90 and rows
            // of 30, a pointer at 220 gives 65, and 65 / 30 is cut to row 2.
            const float y = pointerY - transform->GetWorld().position.y + panelHeight / 2.0f;
            const float r = std::trunc(y / static_cast<float>(rowHeight));
            // The range is tested as a float, before the conversion to int. With no items, rows -
            // 1 is -1, which means no selection.
            selected = r >= 0.0f && r < static_cast<float>(rows) ? static_cast<int>(r) : rows - 1;
        }
        event.code = GUI_EVENT_PRESS;
    }
    return Answer();
}

KS_GUI_EVENT* KC_GUI_LISTBOX::OnRelease() {
    if (!captured) return nullptr;
    const int last = static_cast<int>(items.size()) - 1;
    if (GuiKeyState(kKeyDown) == 255) {
        // The empty case is handled first because std::clamp needs a low bound that is not above
        // the high one. From -1 either arrow selects row 0, and at the ends the selection stays
        // put.
        selected = last < 0 ? -1 : std::clamp(selected + 1, 0, last);
    } else if (GuiKeyState(kKeyUp) == 255) {
        selected = last < 0 ? -1 : std::clamp(selected - 1, 0, last);
    }
    return nullptr;
}

void KC_GUI_LISTBOX::SetSize(int width, int height) {
    // The hot spot resized below does not exist before Build.
    if (!built) return;
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    hotSpot->a = w;
    hotSpot->b = h;
    // Whole-number division: 100 over 3 rows gives 33. This also replaces a height taken earlier
    // from the row texture.
    rowHeight = drawCount > 0 ? height / drawCount : 0;
    panelWidth = w;
    panelHeight = h;
    if (panel != nullptr) {
        ResizeQuad(panel, w, h);
        CentreQuad(panel);
    }
    if (font != nullptr) {
        const auto line = static_cast<float>(font->lineHeight);
        for (KCQuad* q : {selectionQuad, rowQuad}) {
            if (q == nullptr) continue;
            // The row and selection quads get the height of one text line, while the spacing
            // between rows still follows rowHeight.
            ResizeQuad(q, w, line);
            CentreQuad(q);
        }
    }
}

void KC_GUI_LISTBOX::RestorePanel() {
    if (panel == nullptr) {
        panel = NewWidgetQuad(AcquireTexture(panelTextureName), panelTransform);
        CentreQuad(panel);
        panelWidth = panel->Width();
        panelHeight = panel->Height();
    } else {
        RestoreQuadTexture(panel, panelTextureName);
    }
}

void KC_GUI_LISTBOX::Build() {
    built = true;
    KS_TEXTURE* selection = AcquireTexture(listTextureName);
    KS_TEXTURE* row = rowTextureName.empty() ? nullptr : AcquireTexture(rowTextureName);
    KS_TEXTURE* fontTexture = AcquireTexture(fontTextureName);
    // Shares the panel height evenly between the rows; a row quad made below replaces this with
    // its own height.
    rowHeight = panel != nullptr && drawCount > 0 ? static_cast<int>(panelHeight / static_cast<float>(drawCount)) : 0;
    delete font;
    font = NewGuiFont(fontName, fontTexture);
    font->quad->SetColor(color);
    if (rowQuad == nullptr && row != nullptr) {
        rowQuad = NewWidgetQuad(row, rowTransform);
        CentreQuad(rowQuad);
        rowHeight = static_cast<int>(rowQuad->Height());
    }
    selectionQuad = NewWidgetQuad(selection, selectionTransform);
    CentreQuad(selectionQuad);
    delete hotSpot;
    hotSpot = new KS_HOTSPOT(KS_HOTSPOT::Rectangle(panelWidth, panelHeight, panelTransform));
}

void KC_GUI_LISTBOX::RestoreResources() {
    // The panel must come first, because Build takes the row height and the hot spot's size from
    // it.
    RestorePanel();
    if (built) {
        RestoreQuadTexture(selectionQuad, listTextureName);
        RestoreQuadTexture(rowQuad, rowTextureName);
        if (font != nullptr) RestoreQuadTexture(font->quad, fontTextureName);
    } else {
        Build();
    }
    // Quads made just now have not received the widget's opacity, so it is applied after each
    // restore.
    SetAlpha(alpha);
}

void KC_GUI_LISTBOX::ReleaseResources() {
    DropQuadTexture(selectionQuad);
    DropQuadTexture(rowQuad);
    if (font != nullptr) DropQuadTexture(font->quad);
    DropQuadTexture(panel);
}

void KC_GUI_LISTBOX::SetAlpha(float a) {
    // Kept for Draw, which recolours the font for each row and would otherwise lose the alpha set
    // below.
    textOpacity = AlphaByte(a);
    SetQuadAlpha(rowQuad, a);
    SetQuadAlpha(selectionQuad, a);
    if (font != nullptr) SetQuadAlpha(font->quad, a);
    SetQuadAlpha(panel, a);
}

void KC_GUI_LISTBOX::Draw() {
    if (!built) return;
    if (panel != nullptr) DrawMesh(*panel);
    const KS_TRANSFORM3 p = panelTransform->GetWorld();
    const float pw = panel != nullptr ? panel->Width() : 0.0f;
    const float ph = panel != nullptr ? panel->Height() : 0.0f;
    const float halfRow = std::trunc(static_cast<float>(rowHeight) / 2.0f);
    float x0 = 0.0f, y0 = 0.0f;
    if (font != nullptr) {
        // Left edge plus the inset: a panel 200 wide centred at 100 gives 100 - (100 - 10) = 10.
        x0 = p.position.x - (pw / 2.0f - pw / static_cast<float>(textInsetDivisor));
        // Centres the first line in its row. With the centre at 200, a height of 90, rows of 30
        // and a line height of 16, this is 200 - (45 - 15 + 8) = 162.
        y0 = p.position.y - (ph / 2.0f - halfRow + std::trunc(static_cast<float>(font->lineHeight) / 2.0f));
    }
    // The text keeps the opacity the quads were given.
    auto textColour = [this](KS_COLOR c) {
        // Multiplies the two alphas and keeps the colour bits: alpha 128 at opacity 128 gives 128
        // * 128 / 255 = 64.
        return (c & 0x00FFFFFFu) | (((c >> 24) * textOpacity / 255u) << 24);
    };
    const int row = SelectedRow();
    // A negative draw count becomes 0 before the conversion to an unsigned size, where it would
    // turn into a huge number.
    const std::size_t n = std::min(items.size(), static_cast<std::size_t>(std::max(drawCount, 0)));
    for (std::size_t i = 0; i < n; ++i) {
        // The row's centre relative to the list, unlike the text, which is placed in world
        // coordinates. A height of 90 with rows of 30 gives -30, 0 and 30.
        const float y = static_cast<float>(i) * static_cast<float>(rowHeight) - ph / 2.0f + halfRow;
        if (rowQuad != nullptr) {
            rowTransform->position = {0.0f, y, 0.0f};
            DrawMesh(*rowQuad);
        }
        const bool isSelected = static_cast<int>(i) == row;
        // Drawn after the row texture and before the text, so the highlight lies between them.
        if (isSelected) {
            selectionTransform->position = {0.0f, y, 0.0f};
            DrawMesh(*selectionQuad);
        }
        if (font == nullptr || font->quad == nullptr) continue;
        font->quad->SetColor(textColour(isSelected ? selectedColor : color));
        font->DrawText(static_cast<float>(leftMargin) + std::trunc(x0),
                       std::trunc(static_cast<float>(i) * static_cast<float>(rowHeight) + y0) +
                           static_cast<float>(upperMargin),
                       items[i].c_str());
    }
    // The last row drawn may have been the selected one, so the normal colour is put back.
    if (font != nullptr && font->quad != nullptr) font->quad->SetColor(textColour(color));
}

KC_GUI_OBJECT* LoadGuiListBox(const pugi::xml_node& node) {
    if (!HasGuiKeys(node, {"ID", "LIST_TEXTURE", "PANEL_TEXTURE", "SLIDER12_TEXTURE", "FONT", "FONT_TEXTURE"})) {
        return nullptr;
    }
    const float distance = node.attribute("SLIDER_BTN_DIST") ? GuiFloat(node, "SLIDER_BTN_DIST") : 1.5f;
    auto* list = new KC_GUI_LISTBOX(GuiInt(node, "ID"), node.attribute("LIST_TEXTURE").value(),
                                    node.attribute("PANEL_TEXTURE").value(),
                                    node.attribute("SLIDER12_TEXTURE").value(), node.attribute("FONT_TEXTURE").value(),
                                    node.attribute("FONT").value(), distance);
    ReadGuiObjectCommon(list, node);
    for (pugi::xml_node item = node.child("ITEMS").first_child(); item; item = item.next_sibling()) {
        // Comments and loose text between the rows are skipped.
        if (item.type() == pugi::node_element) list->AddItem(item.text().as_string());
    }
    if (node.attribute("VISIBLE_COUNT")) list->SetVisibleCount(static_cast<int>(GuiUnsigned(node, "VISIBLE_COUNT")));
    if (node.attribute("LEFT_MARGIN")) list->leftMargin = GuiInt(node, "LEFT_MARGIN");
    if (node.attribute("UPPER_MARGIN")) list->upperMargin = GuiInt(node, "UPPER_MARGIN");
    if (node.attribute("FONT_COLOR")) {
        KS_COLOR c = list->color;
        ParseColorARGB(&c, node.attribute("FONT_COLOR").value());
        list->SetFontColor(c);
    }
    // Must follow FONT_COLOR, because SetFontColor overwrites the selected colour too.
    if (node.attribute("FONT_SELECTED_COLOR")) {
        ParseColorARGB(&list->selectedColor, node.attribute("FONT_SELECTED_COLOR").value());
    }
    (void)GuiFloat(node, "SLIDER_DISTANCE");  // read by the format, no effect
    if (node.attribute("ROW_TEXTURE") && node.attribute("DRAW_COUNT")) {
        // This draw count replaces one given by VISIBLE_COUNT.
        list->SetRowTexture(node.attribute("ROW_TEXTURE").value(), GuiInt(node, "DRAW_COUNT"));
    }
    if (node.attribute("MAX_ROW")) list->maxRows = GuiUnsigned(node, "MAX_ROW");
    return list;
}

}  // namespace KEL
