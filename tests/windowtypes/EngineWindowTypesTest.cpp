// The engine's own window types reach the registry in a program that never
// names their classes: the engine is a static library, and an object file
// nobody references would be dropped by the linker with its registration.
// This test therefore includes no header of a standard window.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <string>
#include <typeinfo>

#include "engine/windows/KCWindowManager.h"
#include "engine/windows/KCWindowRegistry.h"

namespace {

TEST(EngineWindowTypes, ConfirmationIsRegisteredWithoutBeingNamed) {
    EXPECT_TRUE(KCWindowRegistry::IsRegistered("G_WINDOW_CONFIRM"));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<window _type='G_WINDOW_CONFIRM' _name='Ask' _typeOpen='SH_MOMENTAL'/>"));
    KCWindowManager manager{nullptr, nullptr};
    std::unique_ptr<KCWindow> window(manager.CreateWindow(doc));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->name, "Ask");
    EXPECT_EQ(window->openType, SH_MOMENTAL);
    EXPECT_NE(std::string(typeid(*window).name()).find("Confirm"), std::string::npos);
    // It behaves as a confirmation: the yes button closes it.
    window->Show(false);
    window->OnControl(3);
    EXPECT_TRUE(window->IsHiding());
}

}  // namespace
