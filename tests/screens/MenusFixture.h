#pragma once
// The menu screens without a start-up: the settings singleton with a fresh
// context and the game object, windows described from short documents and
// handed to the context's window manager as if loaded, and frames of a
// fixed length.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/KCFrameTimer.h"
#include "engine/windows/KCWindowManager.h"
#include "engine/windows/KCWindow_Simple.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/app/gcGame.h"
#include "tests/app/AppFixture.h"

namespace KELTest {

class MenusFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        config = StartConfig();
        config->edition.SetString("platform", "pc");
        config->edition.SetInt("heart", 1);
        context = config->context;
        game = new gcGame;
        context->game = game;
        game->playerTemplate.health.count = 3;
        context->players.delegate = game;
        context->windows.onEvent = KEL::MakeClosure<&MenusFixture::OnWindowText>(this);
    }
    void TearDown() override {
        context->windows.DeleteAll();
        context->game = nullptr;
        delete game;
        KEL::g_FrameDelta = 0.0f;
        StopConfig();
        AppFixture::TearDown();
    }
    void OnWindowText(std::string text) { texts.push_back(text); }

    // A window of class T described by `xml`, loaded into the manager.
    template <class T>
    T* Add(const std::string& xml) {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
        T* window = new T;
        window->LoadDescription(doc.document_element());
        window->InitTransforms();
        window->manager = &context->windows;
        context->windows.loaded.push_back(window);
        return window;
    }
    // A window without behaviour that opens and closes at once.
    KCWindow* AddSimple(const std::string& name, int layer = 1) {
        return Add<KCWindow_Simple>("<window _type=\"G_WINDOW_SIMPLE\" _name=\"" + name +
                                    "\" _typeOpen=\"SH_MOMENTAL\" _typeClose=\"SH_MOMENTAL\" layer=\"" +
                                    std::to_string(layer) + "\" />");
    }
    // Frames of 0.1 s through the window manager.
    void Frames(int count = 3) {
        for (int i = 0; i < count; ++i) {
            KEL::g_FrameDelta = 0.1f;
            context->windows.Update();
        }
    }
    bool IsOpen(const std::string& name) {
        KCWindow* window = context->windows.FindOpenWindow(name);
        return window != nullptr && window->shown && !window->IsHiding();
    }
    // The names of the open windows in alphabetical order.
    std::string OpenNames() {
        std::vector<std::string> open;
        for (KCWindow* window : context->windows.openStack) {
            if (window->shown && !window->IsHiding()) open.push_back(window->name);
        }
        std::sort(open.begin(), open.end());
        std::string names;
        for (const std::string& name : open) names += (names.empty() ? "" : " ") + name;
        return names;
    }

    gcConfig* config = nullptr;
    gcContext* context = nullptr;
    gcGame* game = nullptr;
    std::vector<std::string> texts;
};

}  // namespace KELTest
