// Profiles in the whole game on the built data set, from a prepared per-user
// folder: deleting the current profile names the one the game now plays as
// (or asks for one), a switch is saved at once, long names fit where they are
// shown, damaged or hand-edited saves are brought into range or kept aside,
// and the player is told once when the profiles could not be read or saved.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/KelEngine.h"
#include "engine/core/KelUtf8.h"
#include "engine/gui/KCBitmapFont.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_LINEBOX.h"
#include "engine/gui/KC_GUI_LISTBOX.h"
#include "engine/gui/KC_GUI_PANEL9.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/media/KCFont.h"
#include "engine/windows/KCWindowManager.h"
#include "engine/windows/KCWindow_Editbox.h"
#include "game/app/gcConfig.h"
#include "game/app/gcContext.h"
#include "game/app/gcGame.h"
#include "game/progress/KCPlayerManager.h"
#include "game/progress/gcPlayer.h"
#include "game/screens/gcWindow_ConfirmEx.h"
#include "game/screens/gcWindow_TitleTop.h"
#include "tests/support/GameWalk.h"

namespace {

namespace fs = std::filesystem;

// Three profiles, "Bob" current.
const char* kThree =
    "<?xml version=\"1.0\"?>\n<Players current=\"Bob\">"
    "<player name=\"Ann\" sound_volume=\"0.5\" music_volume=\"0.5\"><playeritems><item name=\"life\" count=\"3\"/>"
    "</playeritems><health count=\"3\" time_refill_heart=\"1200\"/></player>"
    "<player name=\"Bob\" sound_volume=\"0.5\" music_volume=\"0.5\"><playeritems><item name=\"life\" count=\"3\"/>"
    "</playeritems><health count=\"3\" time_refill_heart=\"1200\"/></player>"
    "<player name=\"Cid\" sound_volume=\"0.5\" music_volume=\"0.5\"><playeritems><item name=\"life\" count=\"3\"/>"
    "</playeritems><health count=\"3\" time_refill_heart=\"1200\"/></player></Players>\n";

class ProfilesWalk : public KELTest::GameWalk {
protected:
    void SetUp() override {
        GameWalk::SetUp();
        UseBuiltGame();
    }
    gcContext* Context() { return gcConfig::Instance()->context; }
    void Prepare(const std::string& name, const std::string& text) {
        fs::create_directories(userFolder);
        std::ofstream(userFolder + name, std::ios::binary) << text;
    }
    std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
    int Count(const std::string& text) { return static_cast<int>(std::count(events.begin(), events.end(), text)); }
    bool StartToTitle() {
        if (!Start() || !RunUntilGamePhase(3000.0f)) return false;
        return Shown("Title", 5.0f) && RunUntil([this] { return !IsOpen("Fade_Transition"); }, 3.0f);
    }
    void Tap(float x, float y) {
        MoveTo(x, y);
        Run(0.2f);
        Press(1);
        Release(1);
    }
    bool Tap(const std::string& window, int control) {
        float x = 0.0f, y = 0.0f;
        if (!ControlCentre(window, control, &x, &y)) return false;
        Tap(x, y);
        return true;
    }
    bool Shown(const std::string& name, float maxSeconds) {
        if (!RunUntilOpen(name, maxSeconds)) return false;
        return RunUntil([this, name] {
            KCWindow* w = OpenWindow(name);
            return w != nullptr && !w->inTransition;
        }, maxSeconds);
    }
    bool Gone(const std::string& name) {
        return RunUntil([this, name] { return Context()->windows.FindOpenWindow(name) == nullptr; }, 3.0f);
    }
    // A save the game cannot write: the notice opens, naming the file by
    // its end, closes on OK, and stays closed through the next save.
    void ExpectUnsavedToldOnce(const std::wstring& fileEnd) {
        Game()->Save();
        ASSERT_TRUE(Shown("Players_Unsaved", 3.0f));
        auto* notice = dynamic_cast<gcWindow_ConfirmEx*>(OpenWindow("Players_Unsaved"));
        ASSERT_NE(notice, nullptr);
        ASSERT_GE(notice->extraText.size(), fileEnd.size());
        EXPECT_EQ(notice->extraText.substr(notice->extraText.size() - fileEnd.size()), fileEnd);
        ASSERT_TRUE(Tap("Players_Unsaved", 3));
        ASSERT_TRUE(Gone("Players_Unsaved"));
        Game()->Save();
        ASSERT_TRUE(Run(1.0f));
        EXPECT_EQ(Count("open.Players_Unsaved"), 1);
    }
    gcWindow_TitleTop* Top() { return dynamic_cast<gcWindow_TitleTop*>(OpenWindow("Title_Top")); }
    // The greeting's link opens the profiles (or asks a name first).
    bool OpenProfiles() {
        gcWindow_TitleTop* top = Top();
        if (top == nullptr) return false;
        float x = 0.0f, y = 0.0f;
        top->TextOrigin(&x, &y);
        Tap(x, y + static_cast<float>(top->fontBig.font->lineHeight));
        return true;
    }
    void ClickRow(int row) {
        float x = 0.0f, y = 0.0f;
        ASSERT_TRUE(ControlCentre("Players", 4, &x, &y));
        auto* list = dynamic_cast<KEL::KC_GUI_LISTBOX*>(OpenWindow("Players")->gui->root->FindById(4));
        ASSERT_NE(list, nullptr);
        Tap(x, y - list->panelHeight / 2.0f + (static_cast<float>(row) + 0.5f) * static_cast<float>(list->rowHeight));
    }
    // Deletes the selected profile through the question.
    void DeleteSelected() {
        ASSERT_TRUE(Tap("Players", 6));
        ASSERT_TRUE(Shown("Players_Confirm_Del", 2.0f));
        ASSERT_TRUE(Tap("Players_Confirm_Del", 3));
        ASSERT_TRUE(Gone("Players_Confirm_Del"));
    }
    std::wstring Current() {
        KCPlayer* current = Context()->players.current;
        return current != nullptr ? current->name : L"<none>";
    }
    // The width of widget 1 (the window's frame) less its borders.
    static float Room(KCWindow* window) {
        auto* frame = window != nullptr && window->gui != nullptr
                          ? dynamic_cast<KEL::KC_GUI_PANEL9*>(window->gui->root->FindById(1))
                          : nullptr;
        return frame != nullptr ? frame->width - 32.0f : 0.0f;
    }
    // The greeting as the bar prints it for a player of that name.
    std::wstring Greeting(const std::wstring& name) {
        std::wstring text = Context()->strings.GetTextW("title_txt_hello_profile");
        const std::size_t at = text.find(L"%ls");
        if (at != std::wstring::npos) text.replace(at, 3, name);
        return text;
    }
};

TEST_F(ProfilesWalk, DeletingTheCurrentProfileGreetsAndSavesTheNextOneAndASwitchIsSavedAtOnce) {
    Prepare("players.xml", kThree);
    ASSERT_TRUE(StartToTitle());
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->playerName, L"Bob");

    ASSERT_TRUE(OpenProfiles());
    ASSERT_TRUE(Shown("Players", 2.0f));
    DeleteSelected();  // Bob, the current one
    EXPECT_EQ(Current(), L"Cid");
    EXPECT_EQ(Top()->playerName, L"Cid");
    EXPECT_TRUE(Contains(SavedPlayers(), "<Players current=\"Cid\">")) << SavedPlayers();
    EXPECT_FALSE(Contains(SavedPlayers(), "Bob"));

    // Choosing Ann and going back is saved as it happens.
    ClickRow(0);
    ASSERT_TRUE(Run(0.2f));
    ASSERT_TRUE(Tap("Players", 8));
    ASSERT_TRUE(Gone("Players"));
    EXPECT_EQ(Current(), L"Ann");
    EXPECT_EQ(Top()->playerName, L"Ann");
    EXPECT_TRUE(Contains(SavedPlayers(), "<Players current=\"Ann\">")) << SavedPlayers();

    // The last in the list goes: the one before it is next.
    ASSERT_TRUE(Shown("Title", 3.0f));
    ASSERT_TRUE(Run(0.5f));
    ASSERT_TRUE(OpenProfiles());
    ASSERT_TRUE(Shown("Players", 2.0f));
    ClickRow(1);
    ASSERT_TRUE(Run(0.2f));
    ASSERT_TRUE(Tap("Players", 8));  // Cid is current now
    ASSERT_TRUE(Gone("Players"));
    ASSERT_TRUE(Shown("Title", 3.0f));
    ASSERT_TRUE(Run(0.5f));
    ASSERT_TRUE(OpenProfiles());
    ASSERT_TRUE(Shown("Players", 2.0f));
    DeleteSelected();
    EXPECT_EQ(Current(), L"Ann");
    EXPECT_TRUE(Contains(SavedPlayers(), "<Players current=\"Ann\">")) << SavedPlayers();

    // With none left the game asks for the profile it will play as.
    DeleteSelected();
    EXPECT_EQ(Context()->players.players.size(), 0u);
    ASSERT_TRUE(Shown("Players_EditBox", 2.0f));
    Type(U"Dee");
    ASSERT_TRUE(Tap("Players_EditBox", 3));
    ASSERT_TRUE(Gone("Players_EditBox"));
    EXPECT_EQ(Current(), L"Dee");
    EXPECT_EQ(Top()->playerName, L"Dee");
    EXPECT_TRUE(Contains(SavedPlayers(), "<Players current=\"Dee\">")) << SavedPlayers();
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

TEST_F(ProfilesWalk, TheNameBoxTakesNoNameThatWouldNotFitWhereTheNameIsShown) {
    ASSERT_TRUE(StartToTitle());
    ASSERT_TRUE(OpenProfiles());  // no player: the name prompt first
    ASSERT_TRUE(Shown("Players_EditBox", 2.0f));
    auto* prompt = dynamic_cast<KCWindow_Editbox*>(OpenWindow("Players_EditBox"));
    ASSERT_NE(prompt, nullptr);
    ASSERT_NE(prompt->lineBox, nullptr);
    gcWindow_TitleTop* top = Top();
    ASSERT_NE(top, nullptr);
    KCFont* big = top->fontBig.font;
    ASSERT_NE(big, nullptr);
    const float greetingRoom = Room(top);
    ASSERT_GT(greetingRoom, 0.0f);
    // The widest letters, and the widest mix for the box's own font.
    const std::u32string names[] = {U"WWWWWWWWWWWWWWWW", U"ЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩ", U"ii\"ЦЦЦЦЦЦЦЦЦЦЦЦЩ",
                                    U"MMMMMMMMMMMMMMMM", U"mmmmmmmmmmmmmmmm"};
    for (const std::u32string& name : names) {
        prompt->lineBox->SetText(L"");
        Type(name);
        const std::wstring taken = prompt->lineBox->text;
        SCOPED_TRACE(KEL::WideToUtf8(taken));
        EXPECT_GT(taken.size(), 4u);
        // The greeting with the name and the deletion question's name fit.
        EXPECT_LE(static_cast<float>(big->GetLineWidth(Greeting(taken).c_str())), greetingRoom);
        EXPECT_LE(static_cast<float>(big->GetLineWidth(taken.c_str())), 560.0f - 32.0f);
    }
    // The real places with the widest name.
    prompt->lineBox->SetText(L"");
    Type(U"WWWWWWWWWWWWWWWW");
    const std::wstring name = prompt->lineBox->text;
    EXPECT_LT(name.size(), 16u);  // the box stopped short
    ASSERT_TRUE(Tap("Players_EditBox", 3));
    ASSERT_TRUE(Shown("Players", 3.0f));
    EXPECT_EQ(Current(), name);
    EXPECT_EQ(top->playerName, name);
    EXPECT_EQ(top->greeting, Context()->strings.GetTextW("title_txt_hello_profile"));
    EXPECT_LE(static_cast<float>(big->GetLineWidth(Greeting(top->playerName).c_str())), greetingRoom);
    ASSERT_TRUE(Run(0.3f));
    ASSERT_TRUE(Tap("Players", 6));
    ASSERT_TRUE(Shown("Players_Confirm_Del", 2.0f));
    auto* confirm = dynamic_cast<gcWindow_ConfirmEx*>(OpenWindow("Players_Confirm_Del"));
    ASSERT_NE(confirm, nullptr);
    ASSERT_NE(confirm->font, nullptr);
    EXPECT_EQ(confirm->extraText, name);
    EXPECT_LE(static_cast<float>(confirm->font->GetLineWidth(name.c_str())), Room(confirm));
    ASSERT_TRUE(Tap("Players_Confirm_Del", 4));
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

// The name box takes 15 characters whichever way it was opened (the first
// Play, the profiles' Add after it), says so at the 16th, and its field is
// about full by then: it never stops with much of it empty.
TEST_F(ProfilesWalk, TheNameBoxStopsAtFifteenCharactersEveryWayInWithItsFieldAboutFull) {
    ASSERT_TRUE(StartToTitle());
    const auto typeSixteen = [&](const std::string& way) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(Shown("Players_EditBox", 2.0f));
        auto* prompt = dynamic_cast<KCWindow_Editbox*>(OpenWindow("Players_EditBox"));
        ASSERT_NE(prompt, nullptr);
        ASSERT_NE(prompt->lineBox, nullptr);
        ASSERT_NE(prompt->hint, nullptr);
        Type(U"1234567890ABCDEF");
        EXPECT_EQ(prompt->lineBox->text, L"1234567890ABCDE");
        EXPECT_TRUE(prompt->hint->visible);
        EXPECT_EQ(prompt->hint->text, Context()->strings.GetTextW("players_editbox_full"));
        const float area = prompt->lineBox->inputArea->a;
        const float used = static_cast<float>(prompt->lineBox->font->TextWidth(prompt->lineBox->text.c_str()));
        EXPECT_LT(area - used, area / 4.0f) << used << " of " << area << " pixels used";
        prompt->lineBox->SetText(L"");
        Type(way == "first Play" ? U"Ann" : U"Bob");
        ASSERT_TRUE(Tap("Players_EditBox", 3));
        ASSERT_TRUE(Gone("Players_EditBox"));
    };
    ASSERT_TRUE(Tap("Title", 1));  // no player yet: the name first
    typeSixteen("first Play");
    ASSERT_TRUE(Shown("Packs", 3.0f));
    ASSERT_TRUE(Run(0.5f));
    ASSERT_TRUE(Tap("Sidebar", 5));  // back to the title
    ASSERT_TRUE(Shown("Title", 3.0f));
    ASSERT_TRUE(Run(0.5f));
    ASSERT_TRUE(OpenProfiles());
    ASSERT_TRUE(Shown("Players", 3.0f));
    ASSERT_TRUE(Tap("Players", 5));
    typeSixteen("the profiles' Add");
    EXPECT_EQ(Context()->players.players.size(), 2u);
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

TEST_F(ProfilesWalk, ValuesOutOfRangeInTheFileAreBroughtIntoRangeAndWrittenBackSo) {
    Prepare("players.xml",
            "<?xml version=\"1.0\"?>\n<Players current=\"Eve\"><player name=\"Eve\" sound_volume=\"0.5\" "
            "music_volume=\"-7\"><playeritems><item name=\"life\" count=\"3\"/></playeritems>"
            "<levels><level name=\"pack01.level01\"><param key=\"is_open\" value=\"true\"/>"
            "<param key=\"stars\" value=\"7\"/></level></levels>"
            "<health count=\"-2147483648\" time_refill_heart=\"1200\"/>"
            "<statistic><param key=\"money\" value=\"1e400\"/></statistic></player></Players>\n");
    ASSERT_TRUE(StartToTitle());
    gcPlayer* eve = Game()->CurrentPlayer();
    ASSERT_NE(eve, nullptr);
    EXPECT_EQ(eve->music_volume, 0.0f);
    EXPECT_EQ(eve->health.count, 0);
    EXPECT_EQ(eve->health.refills.size(), 3u);
    EXPECT_EQ(eve->GetStatistic("money"), 2147483647);
    EXPECT_EQ(Finish(), KEL::kExitNormal);
    const std::string saved = SavedPlayers();
    EXPECT_TRUE(Contains(saved, "music_volume=\"0\"")) << saved;
    EXPECT_TRUE(Contains(saved, "<health increment=\"true\" count=\"0\"")) << saved;
    EXPECT_TRUE(Contains(saved, "<param key=\"stars\" value=\"3\"")) << saved;
    EXPECT_TRUE(Contains(saved, "<param key=\"money\" value=\"2147483647\"")) << saved;
    EXPECT_FALSE(Contains(saved, "-2147483648"));
    EXPECT_FALSE(Contains(saved, "1e400"));
}

TEST_F(ProfilesWalk, AFileOfAnotherKindIsKeptAsideAndThePlayerIsToldOnce) {
    const std::string other = "<?xml version=\"1.0\"?>\n<Settings><player name=\"Ann\"/></Settings>\n";
    Prepare("players.xml", other);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntilGamePhase(3000.0f));
    ASSERT_TRUE(Shown("Players_Unreadable", 5.0f));
    auto* notice = dynamic_cast<gcWindow_ConfirmEx*>(OpenWindow("Players_Unreadable"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->extraText.substr(notice->extraText.size() - 15), L"players.xml.bad");
    EXPECT_EQ(ReadFile(userFolder + "players.xml.bad"), other);
    EXPECT_FALSE(fs::exists(userFolder + "players.xml"));
    ASSERT_TRUE(Tap("Players_Unreadable", 3));
    ASSERT_TRUE(Gone("Players_Unreadable"));

    // A new profile is saved beside the kept copy; the notice stays closed.
    ASSERT_NE(Game()->CreatePlayer(L"Ann"), nullptr);
    Game()->Save();
    ASSERT_TRUE(Run(1.0f));
    EXPECT_TRUE(Contains(SavedPlayers(), "name=\"Ann\""));
    EXPECT_EQ(ReadFile(userFolder + "players.xml.bad"), other);
    EXPECT_EQ(Count("open.Players_Unreadable"), 1);
    EXPECT_EQ(Count("open.Players_Unsaved"), 0);
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

TEST_F(ProfilesWalk, ProfilesThatCannotBeSavedAreToldOnce) {
    ASSERT_TRUE(StartToTitle());
    EXPECT_EQ(Count("open.Players_Unreadable"), 0);  // no file yet: nothing to tell
    // A file where the per-user folder should be.
    std::string folder = userFolder;
    folder.pop_back();
    fs::remove_all(folder);
    fs::create_directories(fs::path(folder).parent_path());
    std::ofstream(folder) << "in the way";
    ASSERT_TRUE(fs::is_regular_file(folder));
    ASSERT_NE(Game()->CreatePlayer(L"Ann"), nullptr);
    ExpectUnsavedToldOnce(L"players.xml");
    EXPECT_EQ(ReadFile(folder), "in the way");
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

// A hand-edited maximum far past anything the shop sells comes down to the
// shop's top before anything counts hearts by it; its hearts are pending.
TEST_F(ProfilesWalk, AHugeMaximumOfHeartsComesDownToWhatTheShopSells) {
    Prepare("players.xml",
            "<?xml version=\"1.0\"?>\n<Players current=\"Eve\"><player name=\"Eve\" sound_volume=\"0.5\" "
            "music_volume=\"0.5\"><playeritems><item name=\"life\" count=\"100000000\"/></playeritems>"
            "<health count=\"0\" time_refill_heart=\"1200\"/></player></Players>\n");
    ASSERT_TRUE(StartToTitle());
    gcPlayer* eve = Game()->CurrentPlayer();
    ASSERT_NE(eve, nullptr);
    EXPECT_EQ(eve->GetItemCount("life"), 6);  // three, and the shop's three tiers
    EXPECT_EQ(eve->health.count, 0);
    EXPECT_EQ(eve->health.refills.size(), 6u);
    EXPECT_EQ(Finish(), KEL::kExitNormal);
    EXPECT_TRUE(Contains(SavedPlayers(), "<item name=\"life\" count=\"6\"")) << SavedPlayers();
}

// A damaged file that cannot be moved aside stays where it is: the player
// hears that it was kept, then, at the first save, that nothing is saved.
TEST_F(ProfilesWalk, ADamagedFileThatCannotBeMovedAsideIsToldAndSoIsEverySaveLost) {
    Prepare("players.xml", "not a profile list");
    // Every name the file could be kept under is taken.
    Prepare("players.xml.bad", "");
    for (int n = 1; n < 1000; ++n) Prepare("players.xml.bad." + std::to_string(n), "");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntilGamePhase(3000.0f));
    ASSERT_TRUE(Shown("Players_Unreadable", 5.0f));
    ASSERT_TRUE(Tap("Players_Unreadable", 3));
    ASSERT_TRUE(Gone("Players_Unreadable"));
    ASSERT_NE(Game()->CreatePlayer(L"Ann"), nullptr);
    ExpectUnsavedToldOnce(L"/players.xml");
    EXPECT_EQ(Finish(), KEL::kExitNormal);
    EXPECT_EQ(SavedPlayers(), "not a profile list");
}

// A save that is not a plain file (a named pipe that nothing writes, a link
// to an endless device) never holds the start: the title shows, the file is
// kept aside as it is, the player is told once which file it was, and the
// game saves a new plain file in its place. The alarm turns a start that
// waits for ever into a failure.
struct UnplainSave {
    const char* file;
    bool pipe;  // else a link to /dev/zero
    const char* notice;
};

class UnplainSaves : public ProfilesWalk, public testing::WithParamInterface<UnplainSave> {};

TEST_P(UnplainSaves, AreKeptAsideAndTold) {
    const UnplainSave& c = GetParam();
    fs::create_directories(userFolder);
    const std::string path = userFolder + c.file;
    if (c.pipe) {
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    } else {
        fs::create_symlink("/dev/zero", path);
    }
    ::alarm(120);
    ASSERT_TRUE(StartToTitle());
    ::alarm(0);
    ASSERT_TRUE(Shown(c.notice, 5.0f));
    auto* notice = dynamic_cast<gcWindow_ConfirmEx*>(OpenWindow(c.notice));
    ASSERT_NE(notice, nullptr);
    const std::wstring kept = KEL::Utf8ToWide(std::string(c.file) + ".bad");
    ASSERT_GE(notice->extraText.size(), kept.size());
    EXPECT_EQ(notice->extraText.substr(notice->extraText.size() - kept.size()), kept);
    const fs::file_status aside = fs::symlink_status(path + ".bad");
    EXPECT_TRUE(c.pipe ? fs::is_fifo(aside) : fs::is_symlink(aside));
    ASSERT_TRUE(Tap(c.notice, 3));
    ASSERT_TRUE(Gone(c.notice));
    ASSERT_NE(Game()->CreatePlayer(L"Ann"), nullptr);
    EXPECT_EQ(Finish(), KEL::kExitNormal);
    EXPECT_EQ(Count(std::string("open.") + c.notice), 1);
    EXPECT_EQ(Count("open.Players_Unsaved"), 0);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(userFolder + "players.xml")));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(userFolder + "game.xml")));
    EXPECT_TRUE(Contains(SavedPlayers(), "name=\"Ann\"")) << SavedPlayers();
}

INSTANTIATE_TEST_SUITE_P(ProfilesWalk, UnplainSaves,
                         testing::Values(UnplainSave{"players.xml", true, "Players_Unreadable"},
                                         UnplainSave{"players.xml", false, "Players_Unreadable"},
                                         UnplainSave{"game.xml", true, "Settings_Unreadable"},
                                         UnplainSave{"game.xml", false, "Settings_Unreadable"}),
                         [](const testing::TestParamInfo<UnplainSave>& info) {
                             return std::string(info.param.file[0] == 'p' ? "Players" : "Settings") +
                                    (info.param.pipe ? "AsANamedPipe" : "AsALinkToAnEndlessDevice");
                         });

// A heart period that cannot be used (missing, not a number, out of range)
// reads as the data set's and is saved so; a setting that cannot be used
// reads as the data set's and is saved so.
TEST_F(ProfilesWalk, AnUnusableHeartPeriodOrSettingReadsAsTheDataSetsAndIsSavedSo) {
    auto profile = [](const char* name, const char* health) {
        return std::string("<player name=\"") + name + "\" sound_volume=\"0.5\" music_volume=\"0.5\">"
               "<playeritems><item name=\"life\" count=\"3\"/></playeritems>" + health + "</player>";
    };
    Prepare("players.xml", "<?xml version=\"1.0\"?>\n<Players current=\"Ann\">" +
                               profile("Ann", "<health count=\"1\" time_refill_heart=\"1e30\"/>") +
                               profile("Bob", "<health count=\"1\" time_refill_heart=\"-1\"/>") +
                               profile("Cid", "") +
                               profile("Dee", "<health count=\"1\" time_refill_heart=\"0\"/>") +
                               profile("Eve", "<health count=\"1\" time_refill_heart=\"60\"/>") + "</Players>\n");
    Prepare("game.xml", "<?xml version=\"1.0\"?>\n<game>\n<param key=\"fullscreen\" value=\"NaN\" />\n</game>\n");
    ASSERT_TRUE(StartToTitle());
    for (const wchar_t* name : {L"Ann", L"Bob", L"Cid", L"Dee"}) {
        auto* player = dynamic_cast<gcPlayer*>(Context()->players.FindPlayer(name));
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->health.period, 1200) << KEL::WideToUtf8(name);
        if (player->name != L"Cid") EXPECT_LT(player->health.count, 3) << "a lost heart waits for its period";
    }
    EXPECT_EQ(dynamic_cast<gcPlayer*>(Context()->players.FindPlayer(L"Eve"))->health.period, 60);
    EXPECT_EQ(Finish(), KEL::kExitNormal);
    const std::string saved = SavedPlayers();
    EXPECT_FALSE(Contains(saved, "time_refill_heart=\"0\"")) << saved;
    EXPECT_FALSE(Contains(saved, "time_refill_heart=\"-1\"")) << saved;
    EXPECT_TRUE(Contains(saved, "time_refill_heart=\"60\"")) << saved;
    std::size_t fallbacks = 0;
    for (std::size_t at = saved.find("time_refill_heart=\"1200\""); at != std::string::npos;
         at = saved.find("time_refill_heart=\"1200\"", at + 1)) {
        ++fallbacks;
    }
    EXPECT_EQ(fallbacks, 4u) << saved;
    const std::string settings = ReadFile(userFolder + "game.xml");
    EXPECT_FALSE(Contains(settings, "NaN")) << settings;
    EXPECT_TRUE(Contains(settings, "<param key=\"fullscreen\" value=\"0\" />")) << settings;
}

// The settings file that cannot be written is told once, like the profiles.
TEST_F(ProfilesWalk, SettingsThatCannotBeSavedAreToldOnce) {
    ASSERT_TRUE(StartToTitle());
    fs::remove(userFolder + "game.xml");
    fs::create_directories(userFolder + "game.xml/inside");
    ExpectUnsavedToldOnce(L"/game.xml");
    EXPECT_EQ(Finish(), KEL::kExitNormal);
}

}  // namespace

// A name typed key by key keeps its blanks, hyphens, apostrophes, accented
// letters and marks; the greeting shows it as typed (never read as a
// format); "players.xml" holds it escaped and reads it back the same.
TEST_F(ProfilesWalk, ATypedNameKeepsItsBlanksAndMarksThroughTheSave) {
    ASSERT_TRUE(StartToTitle());
    // A first start greets no one: no "Not you?" before the first profile.
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->greeting, Context()->strings.GetTextW("title_txt_hello"));
    EXPECT_EQ(Top()->changeText, Context()->strings.GetTextW("title_txt_profile_create"));
    EXPECT_EQ(Top()->changeText.find(L"Not you"), std::wstring::npos);
    ASSERT_TRUE(OpenProfiles());
    ASSERT_TRUE(Shown("Players_EditBox", 2.0f));
    const std::wstring name = L"Zoë O'N-a %s&<";
    Type(U"Zoë O'N-a %s&<");
    ASSERT_TRUE(Tap("Players_EditBox", 3));
    ASSERT_TRUE(Shown("Players", 3.0f));
    EXPECT_EQ(Current(), name);
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->playerName, name);
    EXPECT_EQ(Top()->changeText, Context()->strings.GetTextW("title_txt_profile_change"));
    const std::string saved = SavedPlayers();
    EXPECT_TRUE(Contains(saved, "Zoë O'N-a %s&amp;&lt;")) << saved;
    EXPECT_EQ(Finish(), KEL::kExitNormal);
    KCPlayerManager again;
    ASSERT_TRUE(again.LoadDocument(saved));
    ASSERT_NE(again.current, nullptr);
    EXPECT_EQ(again.current->name, name);
}
