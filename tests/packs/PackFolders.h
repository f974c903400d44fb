#pragma once
// A resources folder with a resource manager installed as the engine's, and
// writers for pack folders: level files at the top, "main/pack.xml" (the
// item document), "main/pages.xml" with a number of level cells, tutorial
// step files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/KelEngine.h"
#include "engine/resources/KCResourceManager.h"
#include "tests/support/ResourcesFolder.h"

namespace KELTest {

constexpr const char* kPackItem = "pack.xml";

class PackFolders : public ::testing::Test {
protected:
    void SetUp() override {
        previous = KEL::g_ResourceManager;
        KEL::g_ResourceManager = &manager;
    }
    void TearDown() override { KEL::g_ResourceManager = previous; }

    // The item document with the "property" items given as key/value pairs.
    void WriteItem(const std::string& pack, const std::vector<std::pair<std::string, std::string>>& items) {
        std::string xml = "<pack size=\"200 150\"><property>";
        for (const auto& [key, value] : items) xml += "<item key=\"" + key + "\" value=\"" + value + "\"/>";
        folder.Write(pack + "/main/" + kPackItem, xml + "</property></pack>");
    }
    // "pages.xml" with that many level cells.
    void WriteCells(const std::string& pack, int cells) {
        std::string xml = "<pages cols=\"4\" rows=\"3\" interval_x=\"10\" interval_y=\"10\">";
        for (int i = 0; i < cells; ++i) xml += "<level size=\"96 96\"/>";
        folder.Write(pack + "/main/pages.xml", xml + "</pages>");
    }
    // A pack folder: the item document, the cells and the level files.
    void WritePack(const std::string& pack, const std::vector<std::string>& levelFiles, int cells,
                   const std::vector<std::pair<std::string, std::string>>& items = {}) {
        WriteItem(pack, items);
        WriteCells(pack, cells);
        for (const std::string& file : levelFiles) folder.Write(pack + "/" + file, "<level/>");
    }
    // Pack "pack01" with n files level01.xml ... and n cells.
    void WriteRegular(const std::string& pack, int n, const std::vector<std::pair<std::string, std::string>>& items = {}) {
        std::vector<std::string> files;
        for (int i = 1; i <= n; ++i) files.push_back("level" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".xml");
        WritePack(pack, files, n, items);
    }

    ResourcesFolder folder;
    KCResourceManager manager;
    KCResourceManager* previous = nullptr;
};

}  // namespace KELTest
