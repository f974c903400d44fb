#pragma once
// The data set's standard windows for tests: the factory the game gives the
// window manager for the engine types it creates itself ("G_WINDOW_EDITBOX",
// "G_WINDOW_SIMPLE"), and the windows' English texts.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

#include "engine/resources/KCStringTable.h"
#include "engine/windows/KCWindow_Editbox.h"
#include "engine/windows/KCWindow_Simple.h"

namespace KELTest {

inline KCWindow* MakeStandardWindow(const pugi::xml_document& description) {
    pugi::xml_node element = description.document_element();
    const std::string type = element.attribute("_type").value();
    KCWindow* window = nullptr;
    if (type == "G_WINDOW_EDITBOX") window = new KCWindow_Editbox;
    if (type == "G_WINDOW_SIMPLE") window = KCWindow_Simple::Create();
    if (window != nullptr) {
        window->LoadDescription(element);
        window->InitTransforms();
    }
    return window;
}

#ifdef KEL_WINDOW_STRINGS
// The rows of content/windows/strings_en.xml.
inline void LoadWindowStrings(KCStringTable& table) {
    pugi::xml_document sheet;
    ASSERT_TRUE(sheet.load_file(KEL_WINDOW_STRINGS)) << KEL_WINDOW_STRINGS;
    table.Load(sheet.document_element().child("Worksheet").child("Table").child("Row"));
}
#endif

}  // namespace KELTest
