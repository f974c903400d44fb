#pragma once
// Widgets on the recording device with the textures and the small font their
// tests need, an input state to press keys and move the pointer with, and
// the factory run on XML text.
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "engine/gui/KC_GUI_OBJECT.h"
#include "engine/gui/KelGuiXml.h"
#include "engine/platform/KCInputState.h"
#include "tests/media/MediaRenderer.h"

namespace KELTest {

// Advance 8 for ' ', 'a' to 'e', '|' and '?' (each 6 x 12 at its own place),
// line height 16; 'z' has a glyph of advance 0; other characters none.
inline constexpr const char* kWidgetFontXml = R"(<font>
  <common lineHeight="16"/>
  <pages><page id="0" file="font.png"/></pages>
  <chars>
    <char id="32" x="0" y="0" width="6" height="12" xadvance="8"/>
    <char id="97" x="8" y="0" width="6" height="12" xadvance="8"/>
    <char id="98" x="16" y="0" width="6" height="12" xadvance="8"/>
    <char id="99" x="24" y="0" width="6" height="12" xadvance="8"/>
    <char id="100" x="32" y="0" width="6" height="12" xadvance="8"/>
    <char id="101" x="40" y="0" width="6" height="12" xadvance="8"/>
    <char id="124" x="48" y="0" width="6" height="12" xadvance="8"/>
    <char id="63" x="56" y="0" width="6" height="12" xadvance="8"/>
    <char id="122" x="0" y="16" width="6" height="12" xadvance="0"/>
    <char id="53" x="8" y="16" width="6" height="12" xadvance="8"/>
    <char id="48" x="16" y="16" width="6" height="12" xadvance="8"/>
    <char id="37" x="24" y="16" width="6" height="12" xadvance="8"/>
  </chars>
</font>)";

class WidgetInput : public MediaRenderer {
protected:
    void SetUp() override {
        MediaRenderer::SetUp();
        WritePng("strip.png", 260, 20);      // 13 frames of 20 x 20
        WritePng("track.png", 200, 10);      // two halves of 100 x 10
        WritePng("runner.png", 20, 10);
        WritePng("bar.png", 256, 32);
        WritePng("box.png", 120, 30);
        WritePng("font.png", 64, 32);
        WritePng("panel.png", 100, 60);
        WritePng("selection.png", 100, 20);
        WritePng("row.png", 100, 20);
        folder.Write("font.xml", kWidgetFontXml);
        Mount();
    }

    // The factory on the text's root element.
    static std::unique_ptr<KEL::KC_GUI_OBJECT> Create(const std::string& xml) {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
        return std::unique_ptr<KEL::KC_GUI_OBJECT>(KEL::CreateGuiObject(doc.document_element()));
    }
    template <typename T>
    static T* As(const std::unique_ptr<KEL::KC_GUI_OBJECT>& w) {
        return dynamic_cast<T*>(w.get());
    }

    // Only the left button's state (1 pressed, 255 released, 0 up) set.
    void Button(std::uint8_t state) {
        for (auto& k : input.keys) k = 0;
        input.keys[1] = state;
        input.lastKey = state == 1 ? 1 : 0;
        input.typed.clear();
    }
    void Pointer(float x, float y) {
        input.mouseX = static_cast<int>(x);
        input.mouseY = static_cast<int>(y);
    }
    // A move to (x, y), then a left press there: the press walk's code.
    int PressAt(KEL::KC_GUI_OBJECT* w, float x, float y) {
        Pointer(x, y);
        Button(0);
        w->DispatchMove();
        Button(1);
        return Code(w->DispatchPress());
    }
    // A key press that typed c (0: nothing): the press walk's answer code.
    int Key(KEL::KC_GUI_OBJECT* w, int key, unsigned c = 0) {
        for (auto& k : input.keys) k = 0;
        input.keys[key & 0xFF] = 1;
        input.lastKey = key;
        input.typed.clear();
        if (c != 0) input.typed.push_back(static_cast<wchar_t>(c));
        KS_GUI_EVENT* e = w->DispatchPress();
        return e != nullptr ? e->code : 0;
    }
    static int Code(KS_GUI_EVENT* e) { return e != nullptr ? e->code : 0; }

    KCInputState input;
};

}  // namespace KELTest
