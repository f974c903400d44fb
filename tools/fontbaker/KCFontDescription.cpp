/*
 * Writes a baked font as an XML text: line metrics and atlas size first, then the single page,
 * then one element per glyph. The Game form adds the face details before them and the kerning
 * pairs after them; any other form leaves both out. The result is returned as a UTF-8 string, and
 * the atlas pixels are not part of it.
 */
#include "tools/fontbaker/KCFontDescription.h"

#include <pugixml.hpp>

#include <sstream>
#include <vector>

namespace KELTools {

namespace {

// Taking long long lets int values, character codes and list sizes all pass through one set_value
// overload without loss.
void SetInt(pugi::xml_node node, const char* name, long long value) {
    node.append_attribute(name).set_value(value);
}

// <list count="N"> with one <item> per element, filled by `fill`.
template <typename T, typename Fill>
void AppendCountedList(pugi::xml_node root, const char* list, const char* item,
                       const std::vector<T>& items, Fill fill) {
    // The list element is written even when there are no items, so a font without kerning pairs
    // still gets a list with count 0.
    pugi::xml_node node = root.append_child(list);
    SetInt(node, "count", static_cast<long long>(items.size()));
    for (const T& t : items) fill(node.append_child(item), t);
}

}  // namespace

std::string KCFontDescription::Write(const KSBakedFont& font, KEFontForm form,
                                     const std::string& pageFile) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version").set_value("1.0");
    decl.append_attribute("encoding").set_value("utf-8");
    pugi::xml_node root = doc.append_child("font");

    if (form == KEFontForm::Game) {
        pugi::xml_node info = root.append_child("info");
        info.append_attribute("face").set_value(font.face.c_str());
        SetInt(info, "size", font.size);
        SetInt(info, "bold", font.bold ? 1 : 0);
        SetInt(info, "italic", font.italic ? 1 : 0);
    }

    pugi::xml_node common = root.append_child("common");
    SetInt(common, "lineHeight", font.lineHeight);
    SetInt(common, "base", font.base);
    SetInt(common, "scaleW", font.scaleW);
    SetInt(common, "scaleH", font.scaleH);
    SetInt(common, "pages", 1);

    pugi::xml_node page = root.append_child("pages").append_child("page");
    SetInt(page, "id", 0);
    // The name is recorded as given; nothing here creates or looks for the image.
    page.append_attribute("file").set_value(pageFile.c_str());

    AppendCountedList(root, "chars", "char", font.glyphs, [](pugi::xml_node c, const KSBakedGlyph& g) {
        // Codes are written as decimal numbers, so 'A' gets id 65.
        SetInt(c, "id", g.code);
        SetInt(c, "x", g.x);
        SetInt(c, "y", g.y);
        SetInt(c, "width", g.width);
        SetInt(c, "height", g.height);
        SetInt(c, "xoffset", g.xoffset);
        SetInt(c, "yoffset", g.yoffset);
        SetInt(c, "xadvance", g.xadvance);
        SetInt(c, "page", 0);
    });

    if (form == KEFontForm::Game) {
        AppendCountedList(root, "kernings", "kerning", font.kernings,
                          [](pugi::xml_node e, const KSKerningPair& k) {
                              SetInt(e, "first", k.first);
                              SetInt(e, "second", k.second);
                              SetInt(e, "amount", k.amount);
                          });
    }

    std::ostringstream out;
    // The encoding passed here has to agree with the one declared at the top of the document,
    // since the declaration is plain content and does not steer the output.
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

}  // namespace KELTools
