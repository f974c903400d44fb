// Reading a window description: the attributes of its root element (types
// first, then times and position), the widget tree, the background, the bot
// descriptions, the click sounds and the window's own settings.
#include <cstring>

#include "engine/core/KelText.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KelGuiXml.h"
#include "engine/media/G_SPRITE.h"
#include "engine/render/KCRenderer.h"
#include "engine/windows/KCWindow.h"

namespace {

constexpr float kScreenW = static_cast<float>(KCRenderer::kLogicalWidth);
constexpr float kScreenH = static_cast<float>(KCRenderer::kLogicalHeight);

// The index in the table is returned as the effect type, so the order of the names must match the
// values of the SH_ enumeration: "SH_FADE" gives 1, "SH_MOVE_RIGHT" gives 5. The match is exact,
// and an unknown name gives SH_NONE.
int EffectType(const char* name) {
    static const char* const kNames[] = {"SH_MOMENTAL", "SH_FADE", "SH_MOVE_UP", "SH_MOVE_DOWN", "SH_MOVE_LEFT",
                                         "SH_MOVE_RIGHT"};
    for (int i = 0; i < 6; ++i) {
        if (std::strcmp(name, kNames[i]) == 0) return i;
    }
    return SH_NONE;
}

// Any other text, an empty one included, counts as a fraction of the screen.
int PositionType(const char* name) {
    if (std::strcmp(name, "POS_MIDDLE_SCREEN") == 0) return POS_MIDDLE_SCREEN;
    if (std::strcmp(name, "POS_IN_PIX") == 0) return POS_IN_PIX;
    return POS_SCREEN_FRACTION;
}

}  // namespace

void KCWindow::LoadDescription(const pugi::xml_node& element) {
    // The types come first whatever the attribute order: the times depend
    // on them.
    if (pugi::xml_attribute a = element.attribute("_typeOpen")) openType = EffectType(a.value());
    if (pugi::xml_attribute a = element.attribute("_typeClose")) closeType = EffectType(a.value());
    if (pugi::xml_attribute a = element.attribute("_typePos")) positionType = PositionType(a.value());
    if (pugi::xml_attribute a = element.attribute("_name")) name = a.value();
    // The show time also becomes the hide time, and a "_timeHide" read afterwards replaces it.
    // With "_timeShow" 0.5 and "_timeHide" 0.2 the window shows in 0.5 and hides in 0.2; without
    // "_timeHide" both are 0.5. An SH_MOMENTAL opening ignores "_timeShow" for both.
    if (element.attribute("_timeShow") && openType != SH_MOMENTAL) {
        showTime = hideTime = KEL::GuiFloat(element, "_timeShow");
    }
    if (element.attribute("_timeHide") && closeType != SH_MOMENTAL) hideTime = KEL::GuiFloat(element, "_timeHide");
    if (element.attribute("_delayHide")) hideDelay = KEL::GuiFloat(element, "_delayHide");
    if (element.attribute("_delayShow")) showDelay = KEL::GuiFloat(element, "_delayShow");
    if (pugi::xml_attribute a = element.attribute("_modal")) modal = KEL::ParseFlag(a.value()) ? 1 : 0;
    if (element.attribute("layer")) layer = static_cast<int>(KEL::GuiUnsigned(element, "layer"));
    // Read after "layer", so "_layer" wins when a description has both.
    if (element.attribute("_layer")) layer = static_cast<int>(KEL::GuiUnsigned(element, "_layer"));
    if (pugi::xml_attribute a = element.attribute("_position"); a && positionType != POS_MIDDLE_SCREEN) {
        KS_VECTOR2 p{0.0f, 0.0f};
        KEL::ParseVector2(&p, a.value());
        if (positionType == POS_IN_PIX) {
            target.position = {p.x, p.y, 0.0f};
        } else {
            // The fraction is kept beside the position computed from it: 0.5 in x gives half of
            // kScreenW.
            target.auto_x = p.x;
            target.auto_y = p.y;
            target.position.x = kScreenW * p.x;
            target.position.y = kScreenH * p.y;
        }
    }

    OnLoad(element);
    // The tree is built before OnLoadGui runs, because overrides look their widgets up by id in
    // it.
    if (pugi::xml_node node = element.child("GUI")) {
        gui->Load(node);
        OnLoadGui(node);
    }
    if (pugi::xml_node node = element.child("background")) LoadBackground(node);
    if (pugi::xml_node node = element.child("bots")) {
        for (pugi::xml_node bot = node.first_child(); bot; bot = bot.next_sibling()) {
            // Comments and text between the elements are nodes too and describe no bot.
            if (bot.type() != pugi::node_element) continue;
            KCPropertyMap description;
            description.Load(bot);
            botDescriptions.push_back(description);
        }
    }
    if (pugi::xml_node node = element.child("sounds")) {
        // From the first "item" on, every following element, whatever its name.
        for (pugi::xml_node item = node.child("item"); item; item = item.next_sibling()) {
            if (item.type() != pugi::node_element) continue;
            // A later item with the same id replaces the earlier sound; an item without a "sound"
            // attribute stores an empty name.
            clickSounds[KEL::GuiInt(item, "id")] = item.attribute("sound").value();
        }
    }
    pugi::xml_node settings = element.child("settings");
    // The upper-case spelling is tried only when there is no lower-case element.
    if (!settings) settings = element.child("SETTINGS");
    if (settings) OnLoadSettings(settings);
}

void KCWindow::LoadBackground(const pugi::xml_node& element) {
    // The window owns its background sprite, so the previous one goes before a new one takes its
    // place.
    delete background;
    background = new KEL::G_SPRITE(std::string(element.text().as_string()));
    // A colour whose attribute is absent keeps the value the window already had.
    if (pugi::xml_attribute a = element.attribute("START_COLOR")) KEL::ParseColorARGB(&backgroundStartColor, a.value());
    if (pugi::xml_attribute a = element.attribute("END_COLOR")) KEL::ParseColorARGB(&backgroundEndColor, a.value());
    if (pugi::xml_attribute a = element.attribute("SIZE")) {
        // Too few numbers leave the sprite's own size.
        KS_VECTOR2 size{background->width, background->height};
        KEL::ParseVector2(&size, a.value());
        if (size.x != background->width || size.y != background->height) background->SetSize(size.x, size.y);
    }
    // Applied after both colours are read, so the mesh begins with the described start colour; it
    // is then placed at the middle of the logical screen.
    background->mesh.SetColor(backgroundStartColor);
    background->mesh.transform->position = {kScreenW / 2.0f, kScreenH / 2.0f, 0.0f};
    background->hotSpot = 4;
    background->SetHotSpot(0.0f, 0.0f, 4);
}
