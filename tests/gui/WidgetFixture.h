#pragma once
// The media fixture with the built data set's widget art and fonts mounted,
// an input state, and helpers to load widgets from XML text and to drive the
// pointer and the buttons.
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KelGuiXml.h"
#include "engine/platform/KCFrameTimer.h"
#include "engine/platform/KCInputState.h"
#include "tests/media/MediaRenderer.h"

namespace KELTest {

class WidgetFixture : public MediaRenderer {
protected:
    void SetUp() override {
        MediaRenderer::SetUp();
        for (const char* repository : {"gui", "font", "gameplay"}) MountDataSet(repository);
        KEL::g_FrameDelta = 0.0f;
    }
    void TearDown() override {
        gui.reset();
        KEL::g_FrameDelta = 0.0f;
        MediaRenderer::TearDown();
    }

    // Loads the elements into a fresh root; the first top-level widget.
    KEL::KC_GUI_OBJECT* Load(const std::string& xml) {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(("<GUI>" + xml + "</GUI>").c_str())) << xml;
        gui = std::make_unique<KEL::KCGUI_Root>();
        gui->Load(doc.document_element());
        return gui->root->children.empty() ? nullptr : gui->root->children[0];
    }

    // Moves the pointer and runs the move walk; the answer's code (0: none).
    int Move(float x, float y) {
        input.mouseX = static_cast<int>(x);
        input.mouseY = static_cast<int>(y);
        return Code(gui->root->DispatchMove());
    }
    // Presses or releases a key (1 left, 2 right) in this step and runs the walk.
    int Press(int key = 1) {
        input.keys[key] = 1;
        const int code = Code(gui->root->DispatchPress());
        input.keys[key] = 2;
        return code;
    }
    int Release(int key = 1) {
        input.keys[key] = 255;
        const int code = Code(gui->root->DispatchRelease());
        input.keys[key] = 0;
        return code;
    }
    // "move" (to x, y), "press", "release", "rpress", "rrelease" (right button).
    int Perform(const std::string& action, float x, float y) {
        if (action == "move") return Move(x, y);
        if (action == "press") return Press(1);
        if (action == "release") return Release(1);
        if (action == "rpress") return Press(2);
        if (action == "rrelease") return Release(2);
        ADD_FAILURE() << action;
        return -1;
    }
    static int Code(const KS_GUI_EVENT* e) { return e != nullptr ? e->code : 0; }

    KCInputState input;
    std::unique_ptr<KEL::KCGUI_Root> gui;
};

}  // namespace KELTest
