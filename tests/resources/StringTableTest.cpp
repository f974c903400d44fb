// String tables and language folders.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <string>

#include "engine/core/KelEngine.h"
#include "engine/resources/KCLanguage.h"
#include "engine/resources/KCResourceManager.h"
#include "engine/resources/KCStringTable.h"
#include "tests/support/ResourcesFolder.h"

namespace {

// Builds the smallest sheet the lookups need: rows lie four levels down, under Workbook, Worksheet
// and Table. The text is inserted without escaping, so keys and values must not contain markup
// characters.
std::string Sheet(const std::string& rows) {
    return "<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table>" + rows + "</Table></Worksheet></Workbook>";
}

std::string Row(const std::string& key, const std::string& text) {
    return "<Row><Cell><Data>" + key + "</Data></Cell><Cell><Data>" + text + "</Data></Cell></Row>";
}

}  // namespace

TEST(StringTable, LookupsByKey) {
    pugi::xml_document doc;
    // Six rows: two with the same key, one without a text cell, one with no cells, a plain one,
    // and one with an empty key cell.
    ASSERT_TRUE(doc.load_string(Sheet(Row("title", "Picture logic") + Row("title", "second wins?") +
                                      "<Row><Cell><Data>only_key</Data></Cell></Row>" + "<Row/>" +
                                      Row("hello", "Привет") + "<Row><Cell/><Cell><Data>no key</Data></Cell></Row>")
                                    .c_str()));
    KCStringTable table;
    // Load is given the first row, not the table element, and goes on through the rows that follow
    // it.
    table.Load(doc.child("Workbook").child("Worksheet").child("Table").first_child());
    ASSERT_EQ(table.rowCount, 6);
    // Row numbers start at 1, and the row without cells is counted too: index 3 is row 4.
    EXPECT_EQ(table.rows[3]->row, 4);
    // A key that is found but has no text gives a fixed message, while an unknown key comes back
    // itself. The empty key matches the cell that is there but empty, not the row without cells.
    struct Case {
        const char* key;
        const char* text;
    } cases[] = {
        {"title", "Picture logic"},        // the first of two rows with the key
        {"only_key", "Value not loaded"},  // no text cell
        {"hello", "Привет"},
        {"", "no key"},                    // an empty key cell
        {"missing.key", "missing.key"},    // unknown: the key itself
        {"titl", "titl"},                  // exact, same length
        {"Value not loaded", "Value not loaded"},  // the empty row has neither cell
    };
    for (const Case& c : cases) EXPECT_STREQ(table.GetText(c.key), c.text) << c.key;
    const char* unknown = "unknown";
    // For an unknown key the result is the caller's own string, so it stays valid only as long as
    // that string does.
    EXPECT_EQ(table.GetText(unknown), unknown) << "the very pointer comes back";
    EXPECT_EQ(table.GetTextW("hello"), L"Привет");
    EXPECT_EQ(table.GetTextW(std::string("nope")), L"nope");

    // Other columns: cells count by position only.
    KCStringTable swapped;
    // Columns are numbered from 1 and are set before Load. Swapping them makes the text the key,
    // so "Picture logic" now gives "title".
    swapped.keyColumn = 2;
    swapped.textColumn = 1;
    swapped.Load(doc.child("Workbook").child("Worksheet").child("Table").first_child());
    EXPECT_STREQ(swapped.GetText("Picture logic"), "title");

    table.Clear();
    EXPECT_EQ(table.rowCount, 0);
    EXPECT_STREQ(table.GetText("title"), "title");
}

// Each strings.xml holds the one key "lang" with the name of its folder, so a lookup tells which
// file was loaded.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("strings.xml", Sheet(Row("lang", "main")));
        folder.Write("data/lang/english/strings.xml", Sheet(Row("lang", "english")));
        folder.Write("data/lang/russian/strings.xml", Sheet(Row("lang", "russian")));
        KEL::g_ResourceManager = &manager;
        language.baseFolder = "data/lang/";
        language.defaultLanguage = "russian";
        language.fallbackLanguage = "english";
    }
    void TearDown() override {
        // The language gives up its document and repository while the global manager is still set.
        language.Unload();
        KEL::g_ResourceManager = nullptr;
    }

    // Returns the language whose table was served, or "(none)" if there was no document.
    std::string Lang(const std::string& requested) {
        pugi::xml_document* doc = language.GetStrings(requested);
        if (doc == nullptr) return "(none)";
        KCStringTable table;
        // Steps down from the document through Workbook, Worksheet and Table to the first row.
        table.Load(doc->first_child().first_child().first_child().first_child());
        // The text is copied into the returned string before the local table is destroyed.
        return table.GetText("lang");
    }

    KELTest::ResourcesFolder folder;
    KCResourceManager manager;
    KCLanguage language;
};

TEST_F(LanguageTest, RequestedDefaultAndFallback) {
    EXPECT_EQ(Lang("english"), "english");
    EXPECT_EQ(language.currentLanguage, "english");
    pugi::xml_document* held = language.strings;
    EXPECT_EQ(Lang("english"), "english");
    EXPECT_EQ(language.strings, held) << "the current language again: no remount";
    // Asking twice for the current language still leaves one reference, so a single unload is
    // enough to let it go.
    EXPECT_EQ(manager.FindByData(held)->refCount, 1);

    EXPECT_EQ(Lang("german"), "russian") << "missing folder: the default";
    EXPECT_EQ(manager.FindRepository("data/lang/english"), nullptr) << "the old language was unmounted";
    // An empty request is served by the default as well.
    EXPECT_EQ(Lang(""), "russian");

    // Removes the folder of the language in use. The next request cannot mount the default again
    // and has to go on to the fallback.
    std::filesystem::remove_all(folder.Path("data/lang/russian"));
    EXPECT_EQ(Lang("german"), "english") << "then the fallback";
    EXPECT_TRUE(language.Unload());
    EXPECT_TRUE(manager.repositories.empty());
}

TEST_F(LanguageTest, WithNoLanguageFolderTheFirstMountedTableServes) {
    language.defaultLanguage = "none";
    language.fallbackLanguage = "none2";
    // The strings.xml at the root exists, but the main repository is not mounted, so it does not
    // serve here.
    EXPECT_EQ(Lang("german"), "(none)") << "nothing mounted, nothing found";
    EXPECT_TRUE(language.currentLanguage.empty());

    ASSERT_EQ(KEL::LoadRepository("data/lang/russian"), 1);
    // No language folder can be mounted, so the table comes from the repository the test mounted
    // itself.
    EXPECT_EQ(Lang("german"), "russian");
    // Unloading drops that document too, so its repository can go.
    EXPECT_TRUE(language.Unload());
    EXPECT_EQ(language.strings, nullptr);
    // The record is still there, as the repository was mounted by the test and not by the
    // language; only the reference is gone.
    EXPECT_EQ(manager.Find("data/lang/russian strings.xml")->refCount, 0);
    EXPECT_TRUE(KEL::UnloadRepository("data/lang/russian"));
    EXPECT_TRUE(manager.repositories.empty());
}
