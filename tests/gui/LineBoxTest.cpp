// The line box: focus by pointer and its lock, typing and the refusal table
// (edit-box characters, length and pixel limits, the input area's width,
// control keys, characters outside the Basic Multilingual Plane), caret
// moves, the caret after the text is replaced or emptied, blinking,
// SetText's limits, alignment, drawing the caret, the XML keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/gui/KCBitmapFont.h"
#include "engine/gui/KC_GUI_LINEBOX.h"
#include "engine/platform/KCFrameTimer.h"
#include "tests/gui/WidgetInputFixture.h"

namespace {

using KEL::KC_GUI_LINEBOX;

// The characters the edit box refuses.
const std::wstring kEditBoxRefused = L" \\*/.-+=_?&^!@#$%(){}[]|><,`~;:";

constexpr int kLeft = 37, kRight = 39, kBackspace = 8, kDelete = 46;

class LineBox : public KELTest::WidgetInput {
protected:
    // A built box at (300, 200) over the 120 x 30 background: with the
    // default margins of 4 the input area is 112 x 22.
    std::unique_ptr<KC_GUI_OBJECT> Box(const std::string& attributes = "", const std::string& children = "") {
        auto w = Create("<LINEBOX ID='2' TEXTURE='box.png' FONT='font.xml' FONT_TEXTURE='font.png' " + attributes +
                        "><POSITION>300 200</POSITION>" + children + "</LINEBOX>");
        EXPECT_NE(w, nullptr);
        if (w != nullptr) w->RestoreResources();
        return w;
    }
    // Types each character as its own key press; the number answered 10.
    int Type(KC_GUI_OBJECT* w, const std::wstring& s) {
        int changed = 0;
        for (wchar_t c : s) changed += Key(w, 'A', static_cast<unsigned>(c)) == KEL::GUI_EVENT_VALUE_CHANGED;
        return changed;
    }
};

TEST_F(LineBox, PointerPressesTakeAndGiveTheFocus) {
    auto w = Box();
    auto* box = As<KC_GUI_LINEBOX>(w);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Key(box, 'A', 'a'), 0) << "keys need the focus";
    EXPECT_EQ(PressAt(box, 300, 200), KEL::GUI_EVENT_PRESS);
    EXPECT_TRUE(box->captured);
    // The input area is 112 x 22 around the centre; the background's rim is not in it.
    EXPECT_EQ(PressAt(box, 300 + 57, 200), 0);
    EXPECT_FALSE(box->captured);
    box->Update();
    EXPECT_FALSE(box->caretShown) << "the caret disappears at the next update";
    EXPECT_EQ(PressAt(box, 300 + 55, 200 + 10), KEL::GUI_EVENT_PRESS);
    box->focusLocked = true;
    EXPECT_EQ(PressAt(box, 10, 10), 0);
    EXPECT_TRUE(box->captured) << "a locked focus stays";
    EXPECT_EQ(Type(box, L"ab"), 2);
}

TEST_F(LineBox, TypingAndCaretMoves) {
    auto w = Box();
    auto* box = As<KC_GUI_LINEBOX>(w);
    box->captured = true;
    EXPECT_EQ(Type(box, L"ab"), 2);
    EXPECT_EQ(box->GetText(), L"ab");
    EXPECT_EQ(box->caret, 2);

    struct Step {
        int key;
        unsigned c;
        const wchar_t* text;
        int caret;
        int code;
    };
    const Step steps[] = {
        {kLeft, 0, L"ab", 1, 0},
        {kBackspace, 0, L"b", 0, 0},
        {kBackspace, 0, L"b", 0, 0},      // nothing before the caret
        {kLeft, 0, L"b", 0, 0},
        {'C', 'c', L"cb", 1, 10},         // inserted at the caret
        {kRight, 0, L"cb", 2, 0},
        {kRight, 0, L"cb", 2, 0},
        {kDelete, 0, L"cb", 2, 0},        // nothing at the end
        {kLeft, 0, L"cb", 1, 0},
        {kDelete, 0, L"c", 1, 0},
        {'Z', 'z', L"cz", 2, 10},         // a glyph of advance 0 is typed
        {'X', 'x', L"czx", 3, 10},        // a character without a glyph too
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << "key " << s.key);
        EXPECT_EQ(Key(box, s.key, s.c), s.code);
        EXPECT_EQ(box->GetText(), s.text);
        EXPECT_EQ(box->caret, s.caret);
    }
}

TEST_F(LineBox, RefusalTable) {
    struct Case {
        const char* what;
        const char* attributes;
        const wchar_t* before;  // typed first, all accepted
        int key;
        unsigned c;
    };
    std::vector<Case> cases = {
        {"tab", "", L"", 9, 9},
        {"nothing typed", "", L"", 'A', 0},
        {"MAXLEN 3", "MAXLEN='3'", L"abc", 'D', 'd'},
        {"MAXLENPIX 16", "MAXLENPIX='16'", L"ab", 'C', 'c'},
        // 112 px: 11 glyphs of 8 are 88, and 88 + 2 x 8 < 112; 12 are 96 and 96 + 16 is not.
        {"input area width", "", L"abcdeabcdeab", 'C', 'c'},
        {"outside the plane", "", L"", 0xE2, 0x1F600},
        {"a lone surrogate", "", L"", 0xE2, 0xD83D},
    };
    for (int key : {13, 16, 17, 20, 27, 35, 36, 38, 40, 45}) cases.push_back({"control key", "", L"", key, 'a'});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.what << " key " << c.key);
        auto w = Box(c.attributes);
        auto* box = As<KC_GUI_LINEBOX>(w);
        box->captured = true;
        const std::wstring before = c.before;
        ASSERT_EQ(Type(box, before), static_cast<int>(before.size()));
        EXPECT_EQ(Key(box, c.key, c.c), 0);
        EXPECT_EQ(box->GetText(), before);
        EXPECT_EQ(box->caret, static_cast<int>(before.size()));
    }

    // The edit box's 31 characters, each refused; the same box still types.
    auto w = Box();
    auto* box = As<KC_GUI_LINEBOX>(w);
    box->captured = true;
    box->forbidden = kEditBoxRefused;
    ASSERT_EQ(kEditBoxRefused.size(), 31u);
    for (wchar_t c : kEditBoxRefused) EXPECT_EQ(Key(box, 'A', c), 0) << static_cast<int>(c);
    EXPECT_EQ(box->GetText(), L"");
    EXPECT_EQ(Type(box, L"ab"), 2);

    // "MAXLEN" 0 sets no limit (up to the area's width).
    auto unlimited = Box("MAXLEN='0'");
    unlimited->captured = true;
    EXPECT_EQ(Type(unlimited.get(), L"abcdeabcdea"), 11);
}

TEST_F(LineBox, CaretStaysWithinTheTextWhenTheTextChanges) {
    auto w = Box();
    auto* box = As<KC_GUI_LINEBOX>(w);
    box->captured = true;
    ASSERT_EQ(Type(box, L"abc"), 3);
    box->SetText(L"");
    EXPECT_EQ(box->GetText(), L"");
    EXPECT_EQ(box->caret, 0);
    for (int key : {kBackspace, kDelete, kLeft, kRight}) {
        EXPECT_EQ(Key(box, key), 0);
        EXPECT_EQ(box->caret, 0);
    }
    EXPECT_EQ(Type(box, L"d"), 1);
    EXPECT_EQ(box->GetText(), L"d");

    // A text shortened behind the box's back: the next edit clamps the caret.
    ASSERT_EQ(Type(box, L"ee"), 2);
    box->text = L"a";
    EXPECT_EQ(Key(box, kBackspace), 0);
    EXPECT_EQ(box->GetText(), L"");
    EXPECT_EQ(box->caret, 0);
    box->text = L"ab";
    box->caret = 7;
    box->Draw();
    EXPECT_EQ(box->caret, 2);
    TakeDraws();
}

TEST_F(LineBox, SetTextKeepsTheLimits) {
    struct Case {
        const char* attributes;
        const wchar_t* text;
        bool replaced;
    };
    const Case cases[] = {
        {"", L"abcde", true},
        {"MAXLEN='4'", L"abcde", false},
        {"MAXLEN='5'", L"abcde", true},
        {"", L"abcdeabcdeabcde", false},  // 120 px for an area of 112
        {"", L"abcdeabcdeabcd", true},    // 112 px
        {"MAXLENPIX='39'", L"abcde", false},
        {"", L"a\U0001F600", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.attributes);
        auto w = Box(c.attributes);
        auto* box = As<KC_GUI_LINEBOX>(w);
        box->captured = true;
        ASSERT_EQ(Type(box, L"e"), 1);
        box->SetText(c.text);
        EXPECT_EQ(box->GetText(), c.replaced ? std::wstring(c.text) : L"e");
        EXPECT_EQ(box->caret, c.replaced ? 0 : 1);
    }
    // Before the build there is neither font nor input area: nothing changes.
    auto w = Create("<LINEBOX ID='2' TEXTURE='box.png' FONT='font.xml' FONT_TEXTURE='font.png' TEXT='abc'/>");
    EXPECT_EQ(As<KC_GUI_LINEBOX>(w)->GetText(), L"");
}

TEST_F(LineBox, CaretShowsAfterEveryKeyAndThenBlinks) {
    auto w = Box("CARRY_BLINK_TIME='0.25'");
    auto* box = As<KC_GUI_LINEBOX>(w);
    box->captured = true;
    const float previous = KEL::g_FrameDelta;
    KEL::g_FrameDelta = 0.1f;
    const bool shown[] = {true, true, true, false, false, false, false, true};
    for (std::size_t i = 0; i < std::size(shown); ++i) {
        box->Update();
        EXPECT_EQ(box->caretShown, shown[i]) << i;
    }
    Key(box, kLeft);
    EXPECT_TRUE(box->caretShown);
    EXPECT_FLOAT_EQ(box->blinkTimer, 0.25f);
    box->captured = false;
    box->Update();
    EXPECT_FALSE(box->caretShown);
    KEL::g_FrameDelta = previous;
}

TEST_F(LineBox, AlignmentPlacesTheTextOriginInsideItsEdge) {
    auto w = Box();
    auto* box = As<KC_GUI_LINEBOX>(w);
    EXPECT_EQ(box->alignment, 3);
    EXPECT_FLOAT_EQ(box->textOrigin->position.x, 10.0f - 56.0f);
    struct Case {
        int code, alignment;
        float x;
    };
    const Case cases[] = {{4, 4, 0.0f}, {5, 5, 56.0f - 10.0f}, {6, 3, 10.0f - 56.0f}, {7, 4, 0.0f},
                          {2, 5, 46.0f}, {9, 5, 46.0f}, {-1, 5, 46.0f}};
    for (const Case& c : cases) {
        box->SetAlignment(c.code);
        EXPECT_EQ(box->alignment, c.alignment) << c.code;
        EXPECT_FLOAT_EQ(box->textOrigin->position.x, c.x) << c.code;
    }
    box->SetMargins(10, 2, 6, 8);
    EXPECT_FLOAT_EQ(box->inputArea->a, 104.0f);
    EXPECT_FLOAT_EQ(box->inputArea->b, 20.0f);
    EXPECT_FLOAT_EQ(box->inputTransform->position.x, 2.0f);
    EXPECT_FLOAT_EQ(box->inputTransform->position.y, -3.0f);
    EXPECT_FLOAT_EQ(box->textOrigin->position.x, 52.0f - 10.0f) << "the alignment is applied again";
}

TEST_F(LineBox, DrawsTheTextWithTheCaretBeforeTheCaretCharacter) {
    auto w = Box("FONT_COLOR='255 16 32 48'");
    auto* box = As<KC_GUI_LINEBOX>(w);
    box->captured = true;
    ASSERT_EQ(Type(box, L"ab"), 2);
    Key(box, kLeft);
    box->Draw();
    std::vector<KS_VERTEX> v;
    for (const auto& d : TakeDraws()) v.insert(v.end(), d.vertices.begin(), d.vertices.end());
    ASSERT_EQ(v.size(), 16u) << "background, 'a', '|', 'b'";
    // Text origin at x 300 - 56 + 10; glyphs 6 px wide; the caret 2 px
    // before the second character; the line at minus the bottom margin.
    EXPECT_FLOAT_EQ(v[4].x, 254.0f);
    EXPECT_FLOAT_EQ(v[8].x, 260.0f);
    EXPECT_FLOAT_EQ(v[12].x, 262.0f);
    EXPECT_FLOAT_EQ(v[4].y, 196.0f);
    EXPECT_EQ(v[4].color, 0xFF102030u);
    EXPECT_FLOAT_EQ(v[8].u, 48.0f / 64.0f) << "the caret is the '|' glyph";

    box->caretShown = false;
    box->Draw();
    std::size_t quads = 0;
    for (const auto& d : TakeDraws()) quads += d.vertices.size() / 4;
    EXPECT_EQ(quads, 3u);
}

TEST_F(LineBox, XmlKeys) {
    auto w = Box("MAXLEN='5' MAXLENPIX='100' CARRY_BLINK_TIME='0.75' FONT_COLOR='128 1 2 3' ALIGNMENT='RIGHT'",
                 "<INPUT_AREA>6 2 6 2</INPUT_AREA>");
    auto* box = As<KC_GUI_LINEBOX>(w);
    EXPECT_EQ(box->maxLength, 5u);
    EXPECT_EQ(box->maxPixelWidth, 100);
    EXPECT_FLOAT_EQ(box->blinkTime, 0.75f);
    EXPECT_EQ(box->fontColor, 0x80010203u);
    EXPECT_EQ(box->alignment, 3) << "the font did not exist yet: the box starts left-aligned";
    EXPECT_FLOAT_EQ(box->inputArea->a, 108.0f);
    EXPECT_FLOAT_EQ(box->inputArea->b, 26.0f);

    auto defaults = Box("MAXLENPIX='0' FONT_COLOR='1 2'", "<INPUT_AREA>6 2</INPUT_AREA>");
    auto* d = As<KC_GUI_LINEBOX>(defaults);
    EXPECT_EQ(d->maxLength, 0xFFFFFFFFu);
    EXPECT_EQ(d->maxPixelWidth, 2147483647);
    EXPECT_EQ(d->fontColor, 0xFFFFFFFFu) << "too few numbers leave the default";
    EXPECT_FLOAT_EQ(d->inputArea->a, 112.0f);
    EXPECT_EQ(Create("<LINEBOX ID='2' TEXTURE='box.png' FONT='font.xml'/>"), nullptr);
}

// The font of a text widget that cannot be read (missing, cut short) ends the
// start-up like every other font: the load error naming its file.
TEST_F(LineBox, AFontThatCannotBeReadIsTheLoadErrorNamingItsFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string text(KELTest::kWidgetFontXml);
    folder.Write("cut.xml", text.substr(0, text.size() / 2));
    Mount();
    for (const char* widget : {"LINEBOX", "LISTBOX"}) {
        for (const char* font : {"gone.xml", "cut.xml"}) {
            SCOPED_TRACE(std::string(widget) + " " + font);
            const std::string xml = std::string("<") + widget + " ID='2' TEXTURE='box.png' LIST_TEXTURE='selection.png' "
                                    "PANEL_TEXTURE='panel.png' SLIDER12_TEXTURE='strip.png' FONT='" + font + "' FONT_TEXTURE='font.png'/>";
            EXPECT_EXIT(
                {
                    auto w = Create(xml);
                    if (w != nullptr) w->RestoreResources();
                    std::_Exit(3);  // the widget was built without its font
                },
                testing::ExitedWithCode(255), std::string("cannot load \".*") + font + "\": the file is missing or malformed");
        }
    }
}

}  // namespace
