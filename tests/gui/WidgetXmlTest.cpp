// Widget XML: the factory and its registry, the common keys in their order,
// "CONTEXT" nesting and its cap, scripts, the label's keys and resources,
// label localization.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/KS_CALLBACK.h"
#include "engine/gui/KCBitmapFont.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/gui/KelGuiResources.h"
#include "engine/gui/KelGuiXml.h"
#include "engine/media/KCFontLibrary.h"
#include "engine/resources/KCStringTable.h"
#include "tests/gui/ProbeWidget.h"
#include "tests/media/MediaRenderer.h"

namespace {

using KEL::KC_GUI_OBJECT;
using KEL::KC_GUI_WLABEL;
using KELTest::ProbeWidget;

// Parses the text and runs the factory on its root element.
std::unique_ptr<KC_GUI_OBJECT> Create(const std::string& xml) {
    // The document is destroyed on return, so a widget must have its own copy of whatever it needs
    // from the XML. The parse check is an EXPECT because ASSERT cannot be used in a function that
    // returns a value. The result is null when the factory rejects the element.
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
    return std::unique_ptr<KC_GUI_OBJECT>(KEL::CreateGuiObject(doc.document_element()));
}

class WidgetXml : public ::testing::Test {
protected:
    // This runs before each test of the fixture, so registering the same name and loader again has
    // to succeed.
    void SetUp() override { ASSERT_TRUE(KEL::RegisterGuiLoader("PROBE", &KELTest::LoadProbe)); }
};

TEST_F(WidgetXml, ElementNamesAreMatchedWithoutCaseAndRegistrationIsIdempotent) {
    EXPECT_NE(Create("<probe ID='1'/>"), nullptr);
    EXPECT_NE(Create("<Probe ID='1'/>"), nullptr);
    // A name that is merely a prefix of a registered one must not match.
    EXPECT_EQ(Create("<PROB ID='1'/>"), nullptr);
    EXPECT_EQ(Create("<PROBE/>"), nullptr) << "a missing ID rejects the element";
    EXPECT_EQ(Create("<BUTTON ID='1' TEXTURE='x'/>"), nullptr);
    EXPECT_NE(Create("<wlabel ID='1' FONT='f' FONT_TEXTURE='t'/>"), nullptr);

    // Registering under another spelling of the name hits the same entry, and the lookup after it
    // still finds the loader.
    EXPECT_TRUE(KEL::RegisterGuiLoader("probe", &KELTest::LoadProbe));
    EXPECT_EQ(KEL::FindGuiLoader("PROBE"), &KELTest::LoadProbe);
    // An empty name and a null loader are both refused, with false as the answer.
    EXPECT_FALSE(KEL::RegisterGuiLoader("", &KELTest::LoadProbe));
    EXPECT_FALSE(KEL::RegisterGuiLoader("NOTHING", nullptr));
    KEL::RegisterGuiLoaders();  // again: harmless
    EXPECT_EQ(KEL::FindGuiLoader("wLaBeL"), &KEL::LoadGuiWLabel);
}

// Only the first character decides: y, Y, t, T and 1 mean true. So ' yes' is false for its leading
// space and 'on' is false for its o. An absent attribute defaults to true, whereas one that is
// present but empty is false.
TEST_F(WidgetXml, VisibleAndEnableAreFirstCharacterFlags) {
    struct Case {
        const char* attribute;  // null: absent
        bool value;
    } cases[] = {
        {nullptr, true}, {"yes", true}, {"Yes", true}, {"true", true}, {"T", true}, {"1", true},
        {"no", false},   {"", false},   {"false", false}, {"0", false}, {" yes", false}, {"on", false},
    };
    for (const Case& c : cases) {
        // A std::string must not be built from a null pointer, so the absent case gets an empty
        // text here and its own XML without the attribute below.
        const std::string value = c.attribute ? c.attribute : "";
        SCOPED_TRACE(c.attribute ? c.attribute : "(absent)");
        const std::string attr = c.attribute ? "='" + value + "'" : "";
        auto visible = Create(c.attribute ? "<PROBE ID='1' VISIBLE" + attr + "/>" : "<PROBE ID='1'/>");
        ASSERT_NE(visible, nullptr);
        EXPECT_EQ(visible->visible, c.value);
        auto enabled = Create(c.attribute ? "<PROBE ID='1' ENABLE" + attr + "/>" : "<PROBE ID='1'/>");
        ASSERT_NE(enabled, nullptr);
        EXPECT_EQ(enabled->enabled, c.value);
    }
}

// One number where two are needed gives (0, 0), not (7, 0). Extra numbers are ignored, and an
// entry that is not a number reads as 0, so '-4 x' gives (-4, 0). An empty SIZE element still
// calls SetSize, while a missing one does not.
TEST_F(WidgetXml, SizePositionAndTransform) {
    struct Case {
        const char* children;
        int w, h;          // -1: SetSize not called
        float x, y;
    } cases[] = {
        {"<SIZE>30 40</SIZE><POSITION>5 6</POSITION>", 30, 40, 5, 6},
        {"<SIZE>120</SIZE><POSITION>7</POSITION>", 0, 0, 0, 0},  // too few numbers: (0, 0)
        {"<SIZE/>", 0, 0, 0, 0},
        {"", -1, -1, 0, 0},
        {"<SIZE>1 2 3</SIZE><POSITION>-4 x</POSITION>", 1, 2, -4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children);
        auto w = Create(std::string("<PROBE ID='1'>") + c.children + "</PROBE>");
        auto* probe = static_cast<ProbeWidget*>(w.get());
        EXPECT_EQ(probe->sizeW, c.w);
        EXPECT_EQ(probe->sizeH, c.h);
        EXPECT_EQ(probe->transform->position.x, c.x);
        EXPECT_EQ(probe->transform->position.y, c.y);
    }
    // POSITION is read after TRANSFORM and wins for x and y.
    auto t = Create("<PROBE ID='1'><POSITION>3 4</POSITION><TRANSFORM>10 20 1 5 6 0 0 0 0.5 2 3 1</TRANSFORM></PROBE>");
    // The twelve numbers are position, pivot, rotation and scale, three each. POSITION stands
    // first in the text and still wins, so the loader's order counts and not the document's. It
    // replaces z too: the 1 from TRANSFORM ends as 0.
    EXPECT_EQ(t->transform->position.x, 3.0f);
    EXPECT_EQ(t->transform->position.y, 4.0f);
    EXPECT_EQ(t->transform->position.z, 0.0f);
    EXPECT_EQ(t->transform->pivot.x, 5.0f);
    EXPECT_EQ(t->transform->rotation.z, 0.5f);
    EXPECT_EQ(t->transform->scale.y, 3.0f);
}

// The middle probe's CONTEXT mixes usable and unusable elements: of its four entries the unknown
// one and the one without an ID are dropped, which leaves ids 3 and 4 in document order.
TEST_F(WidgetXml, ContextBuildsATreeWhoseTransformsChain) {
    auto top = Create(R"(<PROBE ID='1' NAME='top'><POSITION>100 200</POSITION><CONTEXT>
        <PROBE ID='2' NAME='middle'><POSITION>10 20</POSITION><CONTEXT>
          <UNKNOWN ID='9'><CONTEXT><PROBE ID='99'/></CONTEXT></UNKNOWN>
          <PROBE ID='3' NAME='deep'><POSITION>1 2</POSITION></PROBE>
          <PROBE NAME='no id'/>
          <PROBE ID='4' NAME='second'/>
        </CONTEXT></PROBE></CONTEXT></PROBE>)");
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->children.size(), 1u);
    KC_GUI_OBJECT* middle = top->children[0];
    ASSERT_EQ(middle->children.size(), 2u) << "unknown and rejected elements are skipped with their CONTEXT";
    KC_GUI_OBJECT* deep = middle->children[0];
    EXPECT_EQ(deep->event.id, 3);
    EXPECT_EQ(middle->children[1]->event.id, 4);
    // The probe inside the unknown element must not be moved up to the nearest known parent.
    EXPECT_EQ(top->FindById(99), nullptr);
    EXPECT_EQ(deep->parent, middle);
    EXPECT_EQ(middle->parent, top.get());
    EXPECT_EQ(top->parent, nullptr);
    EXPECT_EQ(deep->transform->parent, middle->transform);
    EXPECT_EQ(middle->transform->parent, top->transform);
    // The world position adds up along the parents: 100 + 10 + 1 = 111 and 200 + 20 + 2 = 222.
    const KS_TRANSFORM3 world = deep->transform->GetWorld();
    EXPECT_EQ(world.position.x, 111.0f);
    EXPECT_EQ(world.position.y, 222.0f);
    top->transform->rotation.z = 3.14159265f;  // the whole tree turns with its top
    // Half a turn about the top's position (100, 200) flips the offset (11, 22) to (-11, -22),
    // which gives (89, 178). The rounded value of pi makes a tolerance necessary.
    const KS_TRANSFORM3 turned = deep->transform->GetWorld();
    EXPECT_NEAR(turned.position.x, 89.0f, 1e-3);
    EXPECT_NEAR(turned.position.y, 178.0f, 1e-3);
}

// A chain of `depth` nested probes.
std::string Chain(int depth) {
    // Ids count from 1 at the outside, and the innermost probe has an empty CONTEXT.
    std::string xml;
    for (int i = 1; i <= depth; ++i) xml += "<PROBE ID='" + std::to_string(i) + "'><CONTEXT>";
    for (int i = 1; i <= depth; ++i) xml += "</CONTEXT></PROBE>";
    return xml;
}

// Follows the first child only, which is enough for a chain, and counts the starting widget; a
// null pointer gives 0.
int Depth(const KC_GUI_OBJECT* w) {
    int d = 0;
    for (; w != nullptr; w = w->children.empty() ? nullptr : w->children[0]) ++d;
    return d;
}

TEST_F(WidgetXml, NestingDeeperThan64LevelsIsSkipped) {
    // The depths lie just below the cap, on it, one above it and far above it. Beyond the cap the
    // surplus levels are dropped and the outer 64 are kept, so the result is never null.
    for (int depth : {63, 64, 65, 500}) {
        SCOPED_TRACE(depth);
        auto top = Create(Chain(depth));
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(Depth(top.get()), std::min(depth, KEL::kGuiMaxNesting));
    }
    // The cap counts from the factory's outermost call: the next tree loads whole.
    EXPECT_EQ(Depth(Create(Chain(64)).get()), 64);
}

// The comment node and the unknown element yield no widget, so two of the four top-level nodes
// remain. The levels are checked without a call to RebuildLayers: Load builds them itself.
TEST_F(WidgetXml, RootLoadAttachesTopLevelWidgetsAndBuildsLevels) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<GUI><PROBE ID='1'><CONTEXT><PROBE ID='2'/></CONTEXT></PROBE>
        <!-- a comment --><NOPE ID='5'/><PROBE ID='3'/></GUI>)"));
    KEL::KCGUI_Root gui;
    gui.Load(doc.document_element());
    ASSERT_EQ(gui.root->children.size(), 2u);
    EXPECT_EQ(gui.root->children[0]->parent, gui.root);
    EXPECT_EQ(gui.root->children[1]->transform->parent, gui.root->transform);
    ASSERT_GE(gui.levels.size(), 2u);
    EXPECT_EQ(gui.levels[0].size(), 2u);
    EXPECT_EQ(gui.levels[1].size(), 1u);
    // A level points at the very widgets of the tree, not at copies.
    EXPECT_EQ(gui.root->FindById(2), gui.levels[1][0]);
}

TEST_F(WidgetXml, ScriptsKeepTheLastEntryOfTheirEvent) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<PANEL><SCRIPTS>
        <S EVENT='GRAB'>first()</S><S EVENT='grab'>wrong case</S><S EVENT='GRAB'>second()</S>
        <S EVENT='GRAB'></S><S EVENT='VALUE_CHANGED'></S></SCRIPTS></PANEL>)"));
    int user = 0;
    // With false, empty scripts are passed over, so the empty last GRAB does not displace
    // 'second()'. Event names, unlike element names, are compared with case, which rules out the
    // lower-case entry.
    KS_CALLBACK* grab = KEL::ReadGuiScript(doc.document_element(), "GRAB", false, &user);
    ASSERT_NE(grab, nullptr);
    EXPECT_EQ(grab->name, "second()");
    EXPECT_EQ(grab->user, &user);
    // Only the name and the user pointer are filled in; the function stays null. The object
    // belongs to the caller, hence the delete.
    EXPECT_EQ(grab->fn, nullptr);
    delete grab;
    KS_CALLBACK* changed = KEL::ReadGuiScript(doc.document_element(), "VALUE_CHANGED", true, nullptr);
    ASSERT_NE(changed, nullptr) << "an empty script counts where accepted";
    EXPECT_EQ(changed->name, "");
    delete changed;
    // Accepting empty scripts does not invent one: an event without an entry still gives null.
    EXPECT_EQ(KEL::ReadGuiScript(doc.document_element(), "CLICK", true, nullptr), nullptr);
}

// ID, FONT and FONT_TEXTURE are required. A missing HOT_SPOT gives 4 and a missing FONT_COLOR
// opaque white, but a value that is present and unreadable gives 0 instead of the default. Colours
// are hexadecimal with alpha first.
TEST_F(WidgetXml, LabelKeys) {
    struct Case {
        const char* xml;
        bool created;
        int alignment;
        KS_COLOR colour;
    } cases[] = {
        {"<WLABEL ID='1' FONT='f' FONT_TEXTURE='t'/>", true, 4, 0xFFFFFFFF},
        {"<WLABEL ID='1' FONT_TEXTURE='t'/>", false, 0, 0},
        {"<WLABEL ID='1' FONT='f'/>", false, 0, 0},
        {"<WLABEL FONT='f' FONT_TEXTURE='t'/>", false, 0, 0},
        {"<WLABEL ID='1' FONT='f' FONT_TEXTURE='t' HOT_SPOT='HS_MID'/>", true, 0, 0xFFFFFFFF},  // not a number
        {"<WLABEL ID='1' FONT='f' FONT_TEXTURE='t' HOT_SPOT='7' FONT_COLOR='80FF0000'/>", true, 7, 0x80FF0000},
        {"<WLABEL ID='1' FONT='f' FONT_TEXTURE='t' FONT_COLOR='nonsense'/>", true, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto w = Create(c.xml);
        ASSERT_EQ(w != nullptr, c.created);
        // The alignment and colour in the rows of rejected labels are fillers and never compared.
        if (!w) continue;
        auto* label = static_cast<KC_GUI_WLABEL*>(w.get());
        EXPECT_EQ(label->type, KEL::GUI_TYPE_WLABEL);
        EXPECT_EQ(label->font.alignment, c.alignment);
        EXPECT_EQ(label->font.colour, c.colour);
        // Creating a label merely records the names of its resources, so these made-up names do no
        // harm; loading waits for RestoreResources.
        EXPECT_FALSE(label->loaded);
    }
    auto w = Create("<WLABEL ID='12' FONT='f' FONT_TEXTURE='t' TEXT='Größe' LINE_HEIGHT='30'/>");
    auto* label = static_cast<KC_GUI_WLABEL*>(w.get());
    EXPECT_EQ(label->event.id, 12);
    // The XML text is UTF-8 and the label stores wide characters, so the two non-ASCII letters
    // must each arrive as one character.
    EXPECT_EQ(label->text, L"Größe");
    EXPECT_EQ(label->lineHeight, 30u);
    EXPECT_EQ(label->fontName, "f");
    EXPECT_EQ(label->fontTextureName, "t");
}

// A label's TEXT doubles as the key into the string table. The walk has to pass through widgets
// that are not labels, since one label sits inside a nested probe.
TEST_F(WidgetXml, LabelsAreLocalizedThroughTheirSubtree) {
    pugi::xml_document sheet;
    ASSERT_TRUE(sheet.load_string(
        "<T><Row><Cell><Data>menu.play</Data></Cell><Cell><Data>Играть</Data></Cell></Row>"
        "<Row><Cell><Data>menu.quit</Data></Cell><Cell><Data>Quit %d</Data></Cell></Row></T>"));
    KCStringTable table;
    // The table is handed the first Row and goes on to the rows after it: menu.quit is in the
    // second.
    table.Load(sheet.document_element().first_child());
    auto top = Create(R"(<PROBE ID='1'><CONTEXT>
        <WLABEL ID='2' FONT='f' FONT_TEXTURE='t' TEXT='menu.play'/>
        <PROBE ID='3'><CONTEXT><WLABEL ID='4' FONT='f' FONT_TEXTURE='t' TEXT='menu.quit'/></CONTEXT></PROBE>
        <WLABEL ID='5' FONT='f' FONT_TEXTURE='t' TEXT='menu.missing'/></CONTEXT></PROBE>)");
    KEL::LocalizeGuiLabels(top.get(), &table);
    EXPECT_EQ(static_cast<KC_GUI_WLABEL*>(top->FindById(2))->text, L"Играть");
    // The %d stays as it is, because the translated text is stored and not formatted.
    EXPECT_EQ(static_cast<KC_GUI_WLABEL*>(top->FindById(4))->text, L"Quit %d");
    // A key the table does not hold leaves the text unchanged, so the key itself is what gets
    // shown.
    EXPECT_EQ(static_cast<KC_GUI_WLABEL*>(top->FindById(5))->text, L"menu.missing");
    // A null tree or a null table is accepted and does nothing.
    KEL::LocalizeGuiLabels(nullptr, &table);
    KEL::LocalizeGuiLabels(top.get(), nullptr);
}

// These tests need real files and the recording device, but no PROBE loader, as they create
// nothing but labels.
class LabelResources : public KELTest::MediaRenderer {};

TEST_F(LabelResources, RestoreRestoreReleaseIsBalancedAndTextIsNeverAFormat) {
    MountDataSet("font");
    const std::string tex = "data/share/font regular_20.png";
    const std::string doc = "data/share/font regular_20.xml";
    auto w = Create("<WLABEL ID='1' FONT='" + doc + "' FONT_TEXTURE='" + tex + "' TEXT='100%' FONT_COLOR='FF102030'/>");
    auto* label = static_cast<KC_GUI_WLABEL*>(w.get());
    // Counts are compared with this starting value, so the test does not depend on what else may
    // hold the texture.
    const int before = RefCount(tex);
    label->RestoreResources();
    EXPECT_TRUE(label->loaded);
    EXPECT_EQ(RefCount(tex), before + 1);
    EXPECT_EQ(RefCount(doc), 0) << "the description is given back";
    // A repeated restore must not take a second reference, or the single release further down
    // would leave one behind.
    label->RestoreResources();
    EXPECT_EQ(RefCount(tex), before + 1);
    // Alpha 0.5 becomes the byte 0x80 and replaces the FF of FF102030.
    label->SetAlpha(0.5f);
    EXPECT_EQ(label->font.colour, 0x80102030u) << "red, green and blue stay";
    EXPECT_EQ(label->font.alignment, 4);

    label->Draw();
    const auto draws = TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    // Four vertices per glyph make 16 for '100%'. Had the text been taken as a format string, the
    // lone percent sign would not have come out as a plain character.
    EXPECT_EQ(draws[0].vertices.size(), 16u) << "'1', '0', '0', '%': four glyphs";
    EXPECT_EQ(draws[0].vertices[0].color, 0x80102030u);
    // A label's own Draw tests the flag, and the recorder is empty again because TakeDraws removed
    // the earlier draw.
    label->visible = false;
    label->Draw();
    EXPECT_TRUE(TakeDraws().empty());

    label->ReleaseResources();
    EXPECT_EQ(RefCount(tex), before);
    // The second release finds nothing to give back, so the count must not fall below where it
    // started.
    label->ReleaseResources();
    EXPECT_EQ(RefCount(tex), before);
    label->RestoreResources();  // loaded: only the texture again
    EXPECT_EQ(RefCount(tex), before + 1);
    label->ReleaseResources();
    EXPECT_EQ(RefCount(tex), before);
}

// Every label of one description, and the font list's font of it, draw
// with one glyph table; each keeps its own look and its own text's quads.
TEST_F(LabelResources, LabelsAndTheFontListShareOneGlyphTablePerDescription) {
    MountDataSet("font");
    const std::string regular = "FONT='data/share/font regular_20.xml' FONT_TEXTURE='data/share/font regular_20.png'";
    auto a = Create("<WLABEL ID='1' " + regular + " TEXT='Play' FONT_COLOR='FF102030' HOT_SPOT='0'/>");
    auto b = Create("<WLABEL ID='2' " + regular + " TEXT='A longer label' LINE_HEIGHT='40'/>");
    auto bold = Create(
        "<WLABEL ID='3' FONT='data/share/font bold_20.xml' FONT_TEXTURE='data/share/font bold_20.png' TEXT='x'/>");
    auto* first = static_cast<KC_GUI_WLABEL*>(a.get());
    auto* second = static_cast<KC_GUI_WLABEL*>(b.get());
    auto* other = static_cast<KC_GUI_WLABEL*>(bold.get());
    for (KC_GUI_WLABEL* label : {first, second, other}) label->RestoreResources();
    ASSERT_TRUE(first->loaded && second->loaded && other->loaded);
    // Without this check two labels with no glyphs at all would pass the comparison of equal
    // tables.
    ASSERT_NE(first->font.glyphs, nullptr);
    EXPECT_EQ(first->font.glyphs, second->font.glyphs);
    EXPECT_NE(first->font.glyphs, other->font.glyphs);
    // A glyph points back at the table that holds it, not at the label's font, which is why it can
    // serve several labels.
    EXPECT_EQ(first->font.FindGlyph('P')->font, first->font.glyphs.get());

    {
        // The block ends the font list's life before the checks on the table's lifetime below; a
        // list still alive would be one more holder.
        KCFontLibrary library;
        ASSERT_TRUE(library.Load("data/share/font fonts.xml"));
        ASSERT_NE(library.Find("regular_20"), nullptr);
        EXPECT_EQ(library.Find("regular_20")->glyphs, first->font.glyphs);
        EXPECT_EQ(library.Find("bold_20")->glyphs, other->font.glyphs);
        library.ReleaseTextures();
    }

    // The look stays each label's own.
    EXPECT_EQ(first->font.colour, 0xFF102030u);
    EXPECT_EQ(first->font.alignment, 0);
    EXPECT_EQ(second->font.colour, 0xFFFFFFFFu);
    EXPECT_EQ(second->font.alignment, 4);
    // LINE_HEIGHT is stored in the label's own font. Written into the shared table, the 40 would
    // turn up in the first label as well.
    EXPECT_EQ(second->font.lineHeight, 40u);
    EXPECT_NE(first->font.lineHeight, 40u);
    first->Draw();
    second->Draw();
    const auto draws = TakeDraws();
    ASSERT_EQ(draws.size(), 1u) << "one texture: one batch";
    // 'Play' has 4 characters and 'A longer label' has 1 + 1 + 6 + 1 + 5 = 14, so 18 quads of four
    // vertices make 72.
    EXPECT_EQ(draws[0].vertices.size(), 4u * (4 + 14)) << "'Play' and 'A longer label' (spaces have quads)";
    // A label's quads are sized to its text, not to a fixed capacity.
    EXPECT_EQ(first->font.vertices.size(), 4u * 4);
    // Four glyphs need 16 vertices and, at six per quad, 24 indices. The limits of 20 and 48 allow
    // a little slack but not a buffer of fixed size.
    EXPECT_LE(first->font.vertices.capacity(), 4u * 5);
    EXPECT_LE(first->font.indices.capacity(), 6u * 8);
    EXPECT_EQ(first->font.text.capacity(), 0u) << "a label never formats, so it has no formatting buffer";

    // A released label keeps its glyphs; the table goes with its last
    // holder (the next label of that description reads it again).
    const KCGlyphTable* shared = first->font.glyphs.get();
    // A weak pointer watches the table without holding it; a shared one would keep it alive and
    // spoil the last check.
    std::weak_ptr<const KCGlyphTable> watch = first->font.glyphs;
    for (KC_GUI_WLABEL* label : {first, second, other}) label->ReleaseResources();
    EXPECT_EQ(first->font.glyphs.get(), shared);
    // The second label still holds the table. Once that label goes too the table must expire, so
    // no cache may own it.
    a.reset();
    EXPECT_FALSE(watch.expired());
    b.reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(LabelResources, LabelWithoutItsDescriptionStaysUnloadedAndTriesAgain) {
    MountDataSet("font");
    const std::string tex = "data/share/font regular_20.png";
    auto w = Create("<WLABEL ID='1' FONT='data/share/font nothing.xml' FONT_TEXTURE='" + tex + "' TEXT='x'/>");
    auto* label = static_cast<KC_GUI_WLABEL*>(w.get());
    const int before = RefCount(tex);
    label->RestoreResources();
    // The second attempt shows that repeated failures do not pile up texture references.
    label->RestoreResources();
    EXPECT_FALSE(label->loaded);
    EXPECT_EQ(RefCount(tex), before) << "no texture reference is kept by an unloaded label";
    label->Draw();
    EXPECT_TRUE(TakeDraws().empty());
    // The same label is given a name that exists. The earlier failure must not be remembered, or
    // this restore would do nothing.
    label->fontName = "data/share/font regular_20.xml";
    label->RestoreResources();
    EXPECT_TRUE(label->loaded);
    label->SetText("Длинный текст, длиннее прежнего");
    label->Draw();
    // The text has 31 characters but 58 bytes in UTF-8, as its 27 Cyrillic letters take two each.
    // The quads must follow the characters, starting from buffers made for the single 'x'.
    EXPECT_EQ(TakeDraws().at(0).vertices.size() / 4, 31u) << "the buffers grew for the longer text";
    label->ReleaseResources();
}

TEST_F(LabelResources, ResourcesOfTheWrongKindAreRefusedAndLeftAlone) {
    MountDataSet("font");
    const std::string tex = "data/share/font regular_20.png";
    // The test holds one reference itself, so a label that wrongly released the texture would show
    // up in the count.
    KS_TEXTURE* held = KEL::AcquireTexture(tex);
    ASSERT_TRUE(KEL::IsRealTexture(held));
    // The texture named as the font description, the description as the texture.
    auto w = Create("<WLABEL ID='1' FONT='" + tex + "' FONT_TEXTURE='data/share/font regular_20.xml' TEXT='x'/>");
    auto* label = static_cast<KC_GUI_WLABEL*>(w.get());
    label->RestoreResources();
    EXPECT_FALSE(label->loaded);
    EXPECT_EQ(RefCount(tex), 1);
    // Besides comparing the pointer this takes a second reference, which the next two releases
    // give back.
    EXPECT_EQ(KEL::AcquireTexture(tex), held) << "the texture is untouched";
    // The result is true only when the last reference goes. A pointer that belongs to no resource,
    // or null, gives false and changes nothing.
    EXPECT_FALSE(KEL::ReleaseResourceByData(held)) << "two references, one given back";
    EXPECT_TRUE(KEL::ReleaseResourceByData(held)) << "the last one";
    EXPECT_FALSE(KEL::ReleaseResourceByData(label)) << "no resource holds that";
    EXPECT_FALSE(KEL::ReleaseResourceByData(nullptr));
}

TEST_F(LabelResources, GuiFontOfTheDataSetHoldsBarAndQuestionMark) {
    MountDataSet("font");
    pugi::xml_document* doc = manager.AcquireXml("data/share/font gui_16.xml");
    ASSERT_NE(doc, nullptr);
    KS_TEXTURE* texture = KEL::AcquireTexture("data/share/font gui_16.png");
    ASSERT_TRUE(KEL::IsRealTexture(texture));
    KCBitmapFont font(doc->document_element(), texture);
    EXPECT_GT(font.lineHeight, 0);
    // The list mixes ASCII characters with 0x44F, a Cyrillic letter, so both alphabets are
    // covered.
    for (unsigned c : {unsigned('|'), unsigned('?'), unsigned('A'), unsigned('z'), 0x44Fu}) {
        EXPECT_GT(font.GlyphAdvance(c), 0) << c;
    }
    // The width of a text is the plain sum of its advances, with no kerning between the two bars.
    EXPECT_EQ(font.TextWidth(L"||"), 2 * font.GlyphAdvance('|'));
    // The returned advance is that of the replacement, so the text after a missing character moves
    // on by the width actually drawn.
    EXPECT_EQ(font.DrawGlyph(0x4E2D, 0, 0), font.GlyphAdvance('?')) << "a missing character draws '?'";
    // Both resources were acquired by hand, not through a label, so the test has to give them
    // back; the font is not used after this.
    KEL::ReleaseTexture(texture);
    manager.ReleaseXml(doc);
}

}  // namespace
