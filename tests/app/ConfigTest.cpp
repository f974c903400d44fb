// Settings start-up pieces: mounting order, the edition walk, the per-user
// settings file, the display mode and the letterbox.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/core/KelEngine.h"
#include "engine/media/G_SPRITE.h"
#include "engine/media/KelLetterbox.h"
#include "engine/platform/headless/KCHeadlessWindow.h"
#include "engine/resources/KCResourceManager.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "tests/app/AppFixture.h"

namespace {

using KELTest::AppFixture;
using KELTest::ResourcesFolder;

// Each test starts from an engine running without the game's callbacks and a settings singleton
// with empty maps, fills in just the keys and files it needs, and calls one start-up step
// directly. Results are read from the `edition`, `gameplay` and `game` maps or from the engine
// globals those steps write. Since the globals outlive a test, the teardown has to put them back.
class Config : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        config = StartConfig();
    }
    void TearDown() override {
        // Both pointers are globals that a test may or may not have filled. Deleting null does
        // nothing, so tests without a letterbox pass through here too, and resetting to null keeps
        // the next test's teardown from deleting the same sprite twice.
        for (KEL::G_SPRITE** s : {&KEL::g_LetterboxTile, &KEL::g_LetterboxLine}) {
            delete *s;
            *s = nullptr;
        }
        StopConfig();
        AppFixture::TearDown();
    }
    // A missing key comes back as "(none)", so it shows up as a readable mismatch in the
    // expectation and not as a null dereference.
    std::string Text(const char* key) {
        const KCProperty* p = config->edition.Find(key);
        return p != nullptr ? p->text : "(none)";
    }
    // Borrowed from StartConfig; StopConfig deletes it, so it must not be used after that call in
    // the teardown.
    gcConfig* config = nullptr;
};

TEST_F(Config, MountingWalksDeepestFirstSoADeepRepositoryWinsAOneWordName) {
    // The name word.xml exists three times, in a/deep, in a and in the archive, each with a
    // different root element. The root's name therefore tells which repository answered.
    ResourcesFolder folder;
    folder.Write("data/share/a/deep/word.xml", "<deep/>");
    folder.Write("data/share/a/word.xml", "<shallow/>");
    folder.Write("data/share/b/other.xml", "<b/>");
    folder.WriteZip("data/share/archive", {{"word.xml", "<zip/>"}, {"zipped.xml", "<zipped/>"}});
    folder.Write("data/share/readme.txt", "not a repository");

    // Each folder's entries (files, then folders) after everything below them.
    const std::vector<std::string> expected = {
        "data/share/a/deep/word.xml", "data/share/a/word.xml", "data/share/a/deep", "data/share/b/other.xml",
        "data/share/archive",         "data/share/readme.txt", "data/share/a",      "data/share/b",
    };
    // Traced for this tree: the contents of a/deep come first, then the entries of a (word.xml,
    // deep), then those of b, and the entries of data/share itself come last. Here a/deep stands
    // before both the archive and a.
    EXPECT_EQ(gcConfig::ListRepositories("data/share"), expected);

    // A bare name is looked up across the mounted repositories, and the a/deep copy has to be the
    // answer.
    config->MountData();
    pugi::xml_document* doc = KEL::AcquireXml("word.xml");
    ASSERT_NE(doc, nullptr);
    EXPECT_STREQ(doc->first_child().name(), "deep");
    KEL::ReleaseXml(doc);
    // The archive is a repository of its own; plain files mount nothing.
    doc = KEL::AcquireXml("data/share/archive zipped.xml");
    ASSERT_NE(doc, nullptr);
    KEL::ReleaseXml(doc);
    // Both paths are in the list checked above, so being listed does not make an entry a
    // repository.
    EXPECT_EQ(KEL::g_ResourceManager->FindRepository("data/share/readme.txt"), nullptr);
    EXPECT_EQ(KEL::g_ResourceManager->FindRepository("data/share/a/word.xml"), nullptr);
    // Both documents were released before this point; the unmount comes only after the unused
    // resources are freed.
    KEL::FreeUnusedResources();
    config->UnmountData();
    EXPECT_EQ(KEL::g_ResourceManager->FindRepository("data/share/a/deep"), nullptr);
}

TEST_F(Config, EditionsAccumulateKeysUntilTheMatch) {
    struct Case {
        const char* wanted;
        bool matched;
        const char* platform;
        const char* onlyInA;
        const char* gameplay;
    };
    // Each row is the state left by walking the entries in file order up to the match. For "c" the
    // walk passes a and b, so platform goes ios, then pc, and stays pc because c sets none. For
    // "z" nothing matches: the walk runs to the end, picks up android from d and returns false,
    // yet keeps what it gathered.
    const Case cases[] = {
        {"a", true, "ios", "kept", "data/share/main/other gp_a.xml"},
        {"b", true, "pc", "kept", "data/share/main/other gp_b.xml"},
        {"c", true, "pc", "kept", "data/share/main/other gp_b.xml"},  // c defines no gameplay
        {"z", false, "android", "kept", "data/share/main/other gp_b.xml"},
    };
    ResourcesFolder folder;
    // The third entry has no type key. It must neither match nor end the walk, or "c" and "d"
    // behind it would not be reached.
    folder.Write("data/share/main/other/editions.xml",
                 "<e><x><p key=\"type\" value=\"a\"/><p key=\"platform\" value=\"ios\"/>"
                 "<p key=\"only_a\" value=\"kept\"/><p key=\"gameplay\" value=\"data/share/main/other gp_a.xml\"/></x>"
                 "<x><p key=\"type\" value=\"b\"/><p key=\"platform\" value=\"pc\"/>"
                 "<p key=\"gameplay\" value=\"data/share/main/other gp_b.xml\"/></x>"
                 "<x><p key=\"nothing\" value=\"no type here\"/></x>"
                 "<x><p key=\"type\" value=\"c\"/></x>"
                 "<x><p key=\"type\" value=\"d\"/><p key=\"platform\" value=\"android\"/></x></e>");
    folder.Write("data/share/main/other/gp_a.xml", "<g><p key=\"settings\" value=\"A\"/></g>");
    folder.Write("data/share/main/other/gp_b.xml", "<g><p key=\"settings\" value=\"B\"/></g>");
    config->MountData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        // Loading adds to the maps, so keys from the previous case would otherwise still be there
        // and could satisfy this one.
        config->edition.entries.clear();
        config->gameplay.entries.clear();
        config->game.SetString("edition", c.wanted);
        EXPECT_EQ(config->LoadEdition(), c.matched);
        EXPECT_EQ(Text("platform"), c.platform);
        EXPECT_EQ(Text("only_a"), c.onlyInA);
        EXPECT_EQ(Text("gameplay"), c.gameplay);
        // The gameplay document is loaded even when no edition matched, as the "z" row shows.
        ASSERT_NE(config->gameplay.Find("settings"), nullptr);
    }
    config->UnmountData();
}

TEST_F(Config, UserSettingsRoundTripReadsBackOnlyFullscreen) {
    // The user folder is built from these two values, so they are set before it is asked for.
    config->game.SetString("company", "Co");
    config->game.SetString("product", "Prod");
    config->game.SetBool("fullscreen", true);
    config->game.SetString("lang", "en");
    const std::string folder = config->GetUserFolder();
    EXPECT_EQ(folder, userHome.Text() + "Co/Prod/");
    EXPECT_FALSE(config->LoadUserSettings());  // no file yet: nothing changes
    config->SaveUserSettings();
    const std::string text = userHome.Read("Co/Prod/game.xml");
    EXPECT_EQ(text.rfind("<?xml", 0), 0u) << text;
    EXPECT_NE(text.find("\n<param key=\"fullscreen\" value=\"1\" />\n"), std::string::npos) << text;

    // Both values now differ from those in force at the save. After the load fullscreen is back at
    // 1, while lang keeps "de".
    config->game.SetBool("fullscreen", false);
    config->game.SetString("lang", "de");
    EXPECT_TRUE(config->LoadUserSettings());
    EXPECT_EQ(config->game.Find("fullscreen")->asInt, 1);
    EXPECT_EQ(config->game.Find("lang")->text, "de");  // not read back

    // A saved file without the key resets the flag to the empty text.
    userHome.Write("Co/Prod/game.xml", "<game><param key=\"lang\" value=\"fr\"/></game>");
    // The result tells that a file was read, not that it held the key: it is true here although
    // fullscreen is absent.
    EXPECT_TRUE(config->LoadUserSettings());
    EXPECT_EQ(config->game.Find("fullscreen")->text, "");
    EXPECT_EQ(config->game.Find("fullscreen")->asInt, 0);
}

// Settings that are not a plain file are kept aside unread and told once; a
// file that cannot be moved aside is never saved over. The alarm turns a
// wait on the pipe into a failure.
TEST_F(Config, UnreadableUserSettingsAreKeptAsideOrNeverSavedOver) {
    config->game.SetString("company", "Co");
    config->game.SetString("product", "Prod");
    const std::string folder = config->GetUserFolder();
    // mkfifo does not create parent folders, so the user folder has to exist first.
    std::filesystem::create_directories(folder);
    const std::string path = folder + "game.xml";
    // Opening a pipe for plain reading blocks until a writer appears, and none does here; the load
    // has to recognise the pipe without waiting on it.
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    ::alarm(60);
    EXPECT_FALSE(config->LoadUserSettings());
    ::alarm(0);
    EXPECT_EQ(config->TakeUnreadableSettings(), path + ".bad");
    EXPECT_EQ(config->TakeUnreadableSettings(), "") << "told once";
    EXPECT_TRUE(std::filesystem::is_fifo(path + ".bad"));
    // Moving the pipe away freed the name, so saving works again and leaves an ordinary file.
    EXPECT_TRUE(config->SaveUserSettings());
    EXPECT_TRUE(std::filesystem::is_regular_file(path));

    // Every spare name taken: the pipe stays, and no save replaces it.
    std::filesystem::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    // The plain ".bad" name is still held by the pipe from the first half; with 1 to 999 filled as
    // well, no spare name is left.
    for (int n = 1; n < 1000; ++n) userHome.Write("Co/Prod/game.xml.bad." + std::to_string(n), "");
    ::alarm(60);
    EXPECT_FALSE(config->LoadUserSettings());
    ::alarm(0);
    // With no move possible, the path reported is that of the settings file itself.
    EXPECT_EQ(config->TakeUnreadableSettings(), path);
    EXPECT_FALSE(config->SaveUserSettings());
    EXPECT_TRUE(std::filesystem::is_fifo(path));
}

TEST_F(Config, UserFolderFollowsXdgDataHomeOnlyWhenAbsolute) {
    config->game.SetString("company", "Co");
    config->game.SetString("product", "Prod");
    // A relative value is ignored, and the folder falls back to .local/share below HOME.
    setenv("XDG_DATA_HOME", "relative/path", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(config->GetUserFolder(), "/home/player/.local/share/Co/Prod/");
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(config->GetUserFolder(), "/data/home/Co/Prod/");
}

TEST_F(Config, DisplayModeAndLetterboxFollowTheDesktop) {
    struct Case {
        int w, h;
        bool fullscreen;  // after the decision (saved false)
        bool sides, topBottom;
        float barWidth, barHeight;  // the tile's size once drawn
    };
    // The shape picks the bars: 1024 x 768 (4:3) and wider get side bars, 1280 x 1024 (5:4) and
    // 700 x 700 get top and bottom ones. The 800 x 600, 700 x 700 and 0 x 0 desktops end in full
    // screen although the saved flag is false.
    const Case cases[] = {
        {800, 600, true, true, false, 0.0f, 768.0f},
        {1920, 1200, false, true, false, -1.0f, -1.0f},    // windowed: no bars drawn
        {1920, 1080, false, true, false, -1.0f, -1.0f},
        {1280, 1024, false, false, true, -1.0f, -1.0f},
        {1024, 768, false, true, false, -1.0f, -1.0f},
        {700, 700, true, false, true, 1024.0f, 0.0f},      // (700 - 768) / 2 clamped at 0
        {0, 0, true, false, false, -1.0f, -1.0f},          // no desktop: no bars
    };
    ResourcesFolder folder;
    folder.Write("data/data.xml", "<d><ear><ear_tile/><ear_line/></ear></d>");
    KEL::LoadRepository("data");
    ASSERT_TRUE(config->LoadLetterbox());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        KEL::g_AppSettings->desktopWidth = c.w;
        KEL::g_AppSettings->desktopHeight = c.h;
        // ApplyDisplayMode writes its decision back into this setting, so the full screen forced
        // by the 800 x 600 row would carry over into the next.
        config->game.SetBool("fullscreen", false);
        // No drawn bar has a size of -1, so finding it afterwards proves that nothing was drawn.
        KEL::g_LetterboxTile->SetSize(-1.0f, -1.0f);
        config->ApplyDisplayMode();
        EXPECT_EQ(config->game.Find("fullscreen")->asInt != 0, c.fullscreen);
        EXPECT_EQ(KEL::g_AppSettings->fullscreen, c.fullscreen);
        EXPECT_EQ(KEL::g_LetterboxSides, c.sides);
        EXPECT_EQ(KEL::g_LetterboxTopBottom, c.topBottom);
        config->DrawLetterbox();
        EXPECT_FLOAT_EQ(KEL::g_LetterboxTile->width, c.barWidth);
        EXPECT_FLOAT_EQ(KEL::g_LetterboxTile->height, c.barHeight);
    }
    // In full screen the bars get their sizes from the desktop's margins.
    const struct {
        int w, h;
        float width, height;
    } fullscreen[] = {{1920, 1200, 306.0f, 768.0f}, {1920, 1080, 510.0f, 768.0f}, {1280, 1024, 1024.0f, 128.0f},
                      {1024, 768, 0.0f, 768.0f}};
    // The tile is not reset here, but neighbouring rows expect different sizes, so a stale one
    // would fail. For 1280 x 1024 the bar height is (1024 - 768) / 2 = 128.
    for (const auto& c : fullscreen) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " full screen");
        KEL::g_AppSettings->desktopWidth = c.w;
        KEL::g_AppSettings->desktopHeight = c.h;
        // Needed before ApplyDisplayMode, because these desktops stay windowed otherwise and draw
        // no bars.
        config->SetFullscreen(true);
        config->ApplyDisplayMode();
        config->DrawLetterbox();
        EXPECT_FLOAT_EQ(KEL::g_LetterboxTile->width, c.width);
        EXPECT_FLOAT_EQ(KEL::g_LetterboxTile->height, c.height);
    }
}

}  // namespace
