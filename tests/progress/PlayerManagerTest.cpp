// The player list (add, select, remove, the delegate) and the safety of
// "players.xml" on disk: atomic replacement, a failing write, a process
// killed before the rename, an unreadable file kept aside, no save before
// the profiles loaded, a save that is not a plain file, the mode a replaced
// save keeps.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/KelAtomicFile.h"
#include "game/progress/KCPlayerManager.h"
#include "game/progress/gcPlayer.h"
#include "tests/progress/ProfileSamples.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using KELTest::RecordingDelegate;

std::unique_ptr<gcPlayer> Named(const std::wstring& name, int life = 5) {
    auto player = std::make_unique<gcPlayer>();
    player->name = name;
    player->items["life"] = life;
    return player;
}

TEST(PlayerManager, AddSelectRemoveAndTheDelegate) {
    KCPlayerManager manager;
    RecordingDelegate delegate;
    manager.delegate = &delegate;

    EXPECT_TRUE(manager.AddPlayer(Named(L"Ann")));  // the only player: selected
    EXPECT_TRUE(manager.AddPlayer(Named(L"Bob")));
    EXPECT_FALSE(manager.AddPlayer(Named(L"Ann", 9)));  // taken name: dropped
    EXPECT_EQ(manager.FindPlayer(L"Ann")->GetItemCount("life"), 5);
    EXPECT_EQ(manager.FindPlayer(L"ann"), nullptr);
    EXPECT_EQ(manager.GetPlayerNames(), (std::vector<std::wstring>{L"Ann", L"Bob"}));

    EXPECT_FALSE(manager.SelectPlayerByName(L"Nobody"));
    EXPECT_EQ(manager.current->name, L"Ann");
    gcPlayer stranger;
    stranger.name = L"Bob";  // found by name, not by address
    EXPECT_TRUE(manager.SelectPlayer(&stranger));
    EXPECT_EQ(manager.current, manager.FindPlayer(L"Bob"));

    EXPECT_TRUE(manager.RemovePlayer(L"Bob"));  // the current one: none is current, "removed"
    EXPECT_EQ(manager.current, nullptr);
    EXPECT_FALSE(manager.RemovePlayer(L"Bob"));
    EXPECT_TRUE(manager.RemovePlayer(L"Ann"));  // not current: no call
    EXPECT_TRUE(manager.players.empty());
    EXPECT_EQ(delegate.calls, (std::vector<std::wstring>{L"changed:Ann", L"changed:Bob", L"removed"}));
}

TEST(PlayerManager, CopiesOfAPlayerAreIndependent) {
    gcPlayer original = *Named(L"Ann");
    original.health.count = 2;
    original.health.refills = {100};
    KCPropertyMap progress;
    progress.SetInt("stars", 1);
    original.SetLevelProgress("l", progress);

    gcPlayer copy(original);
    EXPECT_EQ(copy.health.owner, &copy);
    copy.levels["l"].SetInt("stars", 3);
    copy.health.refills.push_back(200);
    gcPlayer assigned;
    assigned = copy;
    EXPECT_EQ(assigned.health.owner, &assigned);
    EXPECT_EQ(original.levels["l"].Find("stars")->asInt, 1);
    EXPECT_EQ(original.health.refills.size(), 1u);
    EXPECT_EQ(assigned.levels["l"].Find("stars")->asInt, 3);
    // The copy's entries notify through the copy's map.
    EXPECT_EQ(assigned.levels["l"].Find("stars")->owner, &assigned.levels["l"]);
    // Every player object has its own serial; an assignment keeps it.
    const std::uint64_t before = assigned.serial.value;
    assigned = original;
    EXPECT_EQ(assigned.serial.value, before);
    EXPECT_NE(copy.serial.value, original.serial.value);
    EXPECT_NE(assigned.serial.value, original.serial.value);
    EXPECT_NE(original.serial.value, 0u);
}

class SavedPlayers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(manager.Load(folder.Text()));
        manager.AddPlayer(Named(L"Old"));
        ASSERT_EQ(manager.Save(folder.Text()), "");
        oldFile = folder.Read("players.xml");
        manager.AddPlayer(Named(L"New"));
    }
    // Runs `body` in a child process and returns its exit status.
    static int InChild(void (*body)(KCPlayerManager&, const std::string&), KCPlayerManager& m,
                       const std::string& where) {
        pid_t pid = ::fork();
        if (pid == 0) {
            body(m, where);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }

    KELTest::TempFolder folder;
    KCPlayerManager manager;
    std::string oldFile;
};

TEST_F(SavedPlayers, ASaveReplacesTheFileAndLeavesNoTemporary) {
    ASSERT_EQ(manager.Save(folder.Text()), "");
    EXPECT_EQ(folder.Read("players.xml"), manager.SaveDocument());
    EXPECT_FALSE(folder.Exists("players.xml.tmp"));
    // A missing folder is created.
    const std::string deeper = folder.Text() + "a/b/";
    ASSERT_EQ(manager.Save(deeper), "");
    EXPECT_TRUE(std::filesystem::exists(deeper + "players.xml"));
}

TEST_F(SavedPlayers, AFailingWriteIsReportedAndKeepsTheOldFile) {
    // The file-size limit makes the write itself fail (EFBIG) part way.
    const int status = InChild(
        [](KCPlayerManager& m, const std::string& where) {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{64, 64};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::_exit(m.Save(where).empty() ? 1 : 0);
        },
        manager, folder.Text());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed save was reported as success";
    EXPECT_EQ(folder.Read("players.xml"), oldFile);
    EXPECT_FALSE(folder.Exists("players.xml.tmp"));
}

TEST_F(SavedPlayers, AProcessKilledBeforeTheRenameLeavesTheOldFile) {
    const int status = InChild(
        [](KCPlayerManager& m, const std::string& where) {
            KEL::SetBeforeCommitHook([](const std::filesystem::path&) { ::_exit(42); });
            m.Save(where);
        },
        manager, folder.Text());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 42);
    EXPECT_EQ(folder.Read("players.xml"), oldFile);
    // The new text was complete in the temporary file; the next save
    // replaces both.
    EXPECT_EQ(folder.Read("players.xml.tmp"), manager.SaveDocument());
    KCPlayerManager reloaded;
    ASSERT_TRUE(reloaded.Load(folder.Text()));
    EXPECT_EQ(reloaded.GetPlayerNames(), std::vector<std::wstring>{L"Old"});
    ASSERT_EQ(manager.Save(folder.Text()), "");
    EXPECT_EQ(folder.Read("players.xml"), manager.SaveDocument());
    EXPECT_FALSE(folder.Exists("players.xml.tmp"));
}

// A replaced save keeps its permission bits, a read-only one included, and
// a temporary file left read-only by a save cut short does not stop the next.
TEST_F(SavedPlayers, AReplacedSaveKeepsTheModeOfTheFileItReplaces) {
    const fs::path file = folder.Path() / "players.xml";
    for (mode_t mode : {0444, 0600, 0640, 0664}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        folder.Write("players.xml.tmp", "left by a save cut short");
        ASSERT_EQ(::chmod((folder.Path() / "players.xml.tmp").c_str(), 0444), 0);
        ASSERT_EQ(manager.Save(folder.Text()), "");
        EXPECT_EQ(folder.Read("players.xml"), manager.SaveDocument());
        struct stat seen {};
        ASSERT_EQ(::stat(file.c_str(), &seen), 0);
        EXPECT_EQ(seen.st_mode & 07777, mode);
        EXPECT_FALSE(folder.Exists("players.xml.tmp"));
    }
}

TEST(PlayersFile, AnUnreadableFileIsKeptAsideNeverOverwritten) {
    KELTest::TempFolder folder;
    const std::string corrupt[] = {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<Players current=\"A\">\n\t<player name=\"A",
                                   "", "not xml at all"};
    const std::string spare[] = {"players.xml.bad", "players.xml.bad.1", "players.xml.bad.2"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        folder.Write("players.xml", corrupt[i]);
        KCPlayerManager manager;
        RecordingDelegate delegate;
        manager.delegate = &delegate;
        EXPECT_FALSE(manager.Load(folder.Text()));
        EXPECT_EQ(delegate.calls, std::vector<std::wstring>{L"loaded"});
        EXPECT_TRUE(manager.players.empty());
        EXPECT_FALSE(folder.Exists("players.xml"));
        // Earlier copies are never replaced by later ones.
        for (int j = 0; j <= i; ++j) EXPECT_EQ(folder.Read(spare[j]), corrupt[j]);

        manager.AddPlayer(Named(L"Fresh"));
        ASSERT_EQ(manager.Save(folder.Text()), "");
        EXPECT_EQ(folder.Read(spare[i]), corrupt[i]);
    }
}

// A save that is not a plain file, or is longer than any save can be, is an
// unreadable one: it is never opened in a way that waits (a named pipe
// without a writer) nor read without end (a device), and is moved aside as
// it is. The alarm turns a wait into a failure.
TEST(PlayersFile, ASaveThatIsNotAPlainFileIsKeptAsideUnread) {
    const struct {
        const char* what;
        fs::file_type kept;  // what players.xml.bad is, not followed
    } cases[] = {{"a named pipe", fs::file_type::fifo},
                 {"a link to an endless device", fs::file_type::symlink},
                 {"a link to a named pipe", fs::file_type::symlink},
                 {"a file longer than any save", fs::file_type::regular}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KELTest::TempFolder folder;
        const fs::path file = folder.Path() / "players.xml";
        const std::string what = c.what;
        if (what == "a named pipe") {
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        } else if (what == "a link to an endless device") {
            fs::create_symlink("/dev/zero", file);
        } else if (what == "a link to a named pipe") {
            ASSERT_EQ(::mkfifo((folder.Path() / "pipe").c_str(), 0644), 0);
            fs::create_symlink("pipe", file);
        } else {
            folder.Write("players.xml", "<Players/>");
            fs::resize_file(file, KEL::kMostSaveBytes + 1);  // sparse: no disk used
        }
        ::alarm(60);
        KCPlayerManager manager;
        EXPECT_FALSE(manager.Load(folder.Text()));
        ::alarm(0);
        EXPECT_TRUE(manager.players.empty());
        EXPECT_EQ(manager.UnreadableFile(), folder.Text() + "players.xml.bad");
        EXPECT_EQ(fs::symlink_status(folder.Path() / "players.xml.bad").type(), c.kept);
        manager.AddPlayer(Named(L"Ann"));
        ASSERT_EQ(manager.Save(folder.Text()), "");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        EXPECT_EQ(folder.Read("players.xml"), manager.SaveDocument());
    }
}

TEST(PlayersFile, NotSavedWhenTheProfilesNeverLoaded) {
    KELTest::TempFolder folder;
    folder.Write("players.xml", "<Players><player name=\"Keep\"/></Players>");
    KCPlayerManager manager;  // start-up failed before the profiles step
    manager.AddPlayer(Named(L"Default"));
    EXPECT_NE(manager.Save(folder.Text()), "");
    EXPECT_EQ(folder.Read("players.xml"), "<Players><player name=\"Keep\"/></Players>");
}

TEST(PlayersFile, AFolderInPlaceOfTheFileIsReported) {
    KELTest::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "players.xml" / "inside");
    KCPlayerManager manager;
    EXPECT_FALSE(manager.Load(folder.Text()));  // moved aside as unreadable
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "players.xml.bad" / "inside"));
    std::filesystem::create_directories(folder.Path() / "players.xml");
    manager.AddPlayer(Named(L"A"));
    EXPECT_NE(manager.Save(folder.Text()), "");  // rename over a folder fails, loudly
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "players.xml"));
}

// A players.xml that is a link to where the player keeps the file: saves go
// through the link, which stays, whether its target exists yet or not.
TEST(PlayersFile, ALinkIsWrittenThroughAndKept) {
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        bool targetExists;
        bool relative;
    } cases[] = {{"to a missing file", false, false}, {"to an existing file", true, false},
                 {"relative, to a missing file", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KELTest::TempFolder folder;
        fs::create_directories(folder.Path() / "elsewhere");
        const fs::path target = folder.Path() / "elsewhere" / "mine.xml";
        if (c.targetExists) folder.Write("elsewhere/mine.xml", "<Players><player name=\"Kept\"/></Players>");
        fs::create_directories(folder.Path() / "user");
        fs::create_symlink(c.relative ? fs::path("../elsewhere/mine.xml") : target, folder.Path() / "user" / "players.xml");
        KCPlayerManager manager;
        EXPECT_EQ(manager.Load(folder.Text() + "user/"), c.targetExists);
        manager.AddPlayer(Named(L"Ann"));
        ASSERT_EQ(manager.Save(folder.Text() + "user/"), "");
        EXPECT_FALSE(manager.SaveFailed());
        EXPECT_TRUE(fs::is_symlink(folder.Path() / "user" / "players.xml"));
        EXPECT_EQ(folder.Read("elsewhere/mine.xml"), manager.SaveDocument());
        EXPECT_FALSE(fs::exists(folder.Path() / "user" / "players.xml.tmp"));
        EXPECT_FALSE(fs::exists(folder.Path() / "elsewhere" / "mine.xml.tmp"));
        KCPlayerManager reloaded;
        ASSERT_TRUE(reloaded.Load(folder.Text() + "user/"));
        EXPECT_NE(reloaded.FindPlayer(L"Ann"), nullptr);
    }
}

// An unreadable file that cannot be moved aside (here every spare name is
// taken; a read-only folder does the same) stays, and every save is a failed
// one, so the player can be told.
TEST(PlayersFile, AnUnreadableFileThatCannotBeMovedAsideMakesEverySaveFail) {
    KELTest::TempFolder folder;
    folder.Write("players.xml", "not xml at all");
    folder.Write("players.xml.bad", "");
    for (int n = 1; n < 1000; ++n) folder.Write("players.xml.bad." + std::to_string(n), "");
    KCPlayerManager manager;
    EXPECT_FALSE(manager.Load(folder.Text()));
    EXPECT_EQ(manager.UnreadableFile(), folder.Text() + "players.xml");
    manager.AddPlayer(Named(L"Ann"));
    EXPECT_NE(manager.Save(folder.Text()), "");
    EXPECT_TRUE(manager.SaveFailed());
    EXPECT_EQ(folder.Read("players.xml"), "not xml at all");
}

}  // namespace
