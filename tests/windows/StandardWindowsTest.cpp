// The standard windows of the built data set, played with the pointer and the
// keys as the pump delivers them: the exit confirmation's answers, a
// confirmation text formatted twice, and the name prompt's refused
// characters, validator, OK and cancel.
#include <gtest/gtest.h>

#include <thread>

#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_BUTTON5.h"
#include "engine/gui/KC_GUI_LINEBOX.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/windows/KCWindow_Confirm.h"
#include "tests/windows/DataSetWindows.h"
#include "tests/windows/WindowFixture.h"

namespace {

using Texts = std::vector<std::string>;

// Frames the pointer rests over a button before the press: a single move
// that leaves another button ends the move walk there, and the buttons'
// own hover check (every 0.1 s) catches up.
constexpr int kRest = 6;

class StandardWindows : public KELTest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        for (const char* repository : {"gui", "font", "windows", "screens", "screens_level", "shop"}) MountDataSet(repository);
        KELTest::LoadWindowStrings(strings);
        manager.onEvent = events.Listener();
        ASSERT_TRUE(manager.LoadList("data/share/windows windows.xml"));
    }
    // Runs frames until the window's opening or closing has ended.
    void Settle(KCWindow* w) {
        for (int i = 0; i < 100 && w->inTransition; ++i) Frame(manager);
        Frame(manager);
        renderer.ProcessPendingTextures();
    }
    // Types one character as the pump does: the key goes down with its
    // text, then comes up; both reach the manager.
    void Type(char32_t c, unsigned key = 65) {
        input.OnKeyDown(key, std::u32string(1, c));
        manager.OnMouseDown(static_cast<int>(key));
        input.AgeKeys();
        input.OnKeyUp(key);
        manager.OnMouseUp(static_cast<int>(key));
        input.AgeKeys();
    }
    void Type(const std::u32string& text) {
        for (char32_t c : text) Type(c);
    }

    KCStringTable strings;
    KCWindowManager manager{&strings, &KELTest::MakeStandardWindow};
    KELTest::EventLog events;
};

struct Answers {
    std::vector<int> values;
    std::vector<bool> yesNo;
    static void Answer(void* self, int v) { static_cast<Answers*>(self)->values.push_back(v); }
    static void YesNo(void* self, bool v) { static_cast<Answers*>(self)->yesNo.push_back(v); }
};

TEST_F(StandardWindows, TheListLoadsEveryWindowWithItsTexts) {
    // The standard three and the two confirmations of a lost level, at
    // least: the list is joined from every part of the data set, and the
    // windows of the types this test knows load with them.
    ASSERT_GE(manager.loaded.size(), 5u);
    KCWindow* fade = manager.FindWindow("Fade_Transition");
    ASSERT_NE(dynamic_cast<KCWindow_Simple*>(fade), nullptr);
    EXPECT_EQ(fade->openType, SH_FADE);
    EXPECT_EQ(fade->layer, 9);
    EXPECT_EQ(fade->backgroundStartColor, 0x00000000u);
    EXPECT_EQ(fade->backgroundEndColor, 0xFF000000u);
    auto* confirm = dynamic_cast<KCWindow_Confirm*>(manager.FindWindow("Confirm_Exit"));
    ASSERT_NE(confirm, nullptr);
    ASSERT_NE(confirm->message, nullptr);
    EXPECT_EQ(confirm->message->text, L"Do you really want to quit the game?");
    auto* edit = dynamic_cast<KCWindow_Editbox*>(manager.FindWindow("Players_EditBox"));
    ASSERT_NE(edit, nullptr);
    EXPECT_NE(edit->lineBox, nullptr);
    EXPECT_NE(edit->okButton, nullptr);
    EXPECT_NE(edit->hint, nullptr);
    EXPECT_EQ(edit->textColor, 0xFF2E3B55u);
    EXPECT_EQ(edit->errorTextColor, 0xFFD0574Fu);
    EXPECT_TRUE(edit->modal && confirm->modal);
}

TEST_F(StandardWindows, WindowsLoadOnTheLoaderThreadWithoutTouchingTheDevice) {
    KCWindowManager threaded{&strings, &KELTest::MakeStandardWindow};
    const std::size_t before = dev->textures.size();
    std::thread loader([&] {
        threaded.LoadList("data/share/windows windows.xml");
        for (KCWindow* w : threaded.loaded) w->LoadResources();
    });
    loader.join();
    ASSERT_GE(threaded.loaded.size(), 5u);
    EXPECT_EQ(dev->textures.size(), before) << "no device texture was made off the main thread";
    EXPECT_GT(renderer.PendingTextureCount(), 0u);
    renderer.ProcessPendingTextures();
    EXPECT_EQ(renderer.PendingTextureCount(), 0u);
    EXPECT_GT(dev->textures.size(), before);
    // The windows draw with their textures on the main thread.
    threaded.Open("Confirm_Exit", true);
    Frame(threaded);
    dev->draws.clear();
    threaded.Draw();
    renderer.Flush();
    EXPECT_GT(dev->draws.size(), 0u);
}

TEST_F(StandardWindows, ConfirmationAnswersAndClosesEveryTime) {
    Answers answers;
    struct Case {
        int x;
        int expected;  // 0: cancel, given by control id 5
    } cases[] = {{512 - 115, 1}, {512 + 115, -1}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        KCWindow_Confirm* confirm = manager.OpenConfirm("Confirm_Exit", &answers, &Answers::Answer);
        ASSERT_NE(confirm, nullptr);
        confirm->yesNo = {&answers, &Answers::YesNo};
        Settle(confirm);
        events.Take();
        if (c.expected != 0) {
            EXPECT_EQ(Click(manager, c.x, 384 + 62, 1, kRest), std::make_pair(true, true));
            EXPECT_EQ(events.Take(), (Texts{"click.Confirm_Exit." + std::to_string(c.expected == 1 ? 3 : 4)}));
        } else {
            confirm->OnControl(KCWindow_Confirm::kCancel);
        }
        ASSERT_FALSE(answers.values.empty());
        EXPECT_EQ(answers.values.back(), c.expected);
        EXPECT_EQ(answers.yesNo.back(), c.expected == 1);
        EXPECT_TRUE(confirm->IsHiding());
        Settle(confirm);
        EXPECT_EQ(manager.FindOpenWindow("Confirm_Exit"), nullptr);
        EXPECT_EQ(events.Take(), (Texts{"close.Confirm_Exit"}));
    }
    // Without callbacks the box still closes.
    KCWindow* confirm = manager.Open("Confirm_Exit", false);
    static_cast<KCWindow_Confirm*>(confirm)->answer = {};
    Settle(confirm);
    Click(manager, 512 - 115, 384 + 62, 1, kRest);
    Settle(confirm);
    EXPECT_EQ(manager.FindOpenWindow("Confirm_Exit"), nullptr);
    EXPECT_EQ(answers.values.size(), 3u);
}

TEST_F(StandardWindows, ConfirmationTextKeepsItsFormatForEveryCall) {
    folder.Write("ask.xml", R"(<window _type='G_WINDOW_CONFIRM' _name='Ask'><GUI>
        <WLABEL ID='2' FONT='data/share/font regular_20.xml' FONT_TEXTURE='data/share/font regular_20.png'
                TEXT='Delete %ls? (%d left)'/></GUI></window>)");
    Mount();
    auto* ask = dynamic_cast<KCWindow_Confirm*>(manager.LoadWindow("ask.xml"));
    ASSERT_NE(ask, nullptr);
    ask->SetText(L"Anna", 3);
    EXPECT_EQ(ask->message->text, L"Delete Anna? (3 left)");
    ask->SetText(std::wstring(L"Bo %d %ls"), 2);
    EXPECT_EQ(ask->message->text, L"Delete Bo %d %ls? (2 left)") << "a name is never used as a format";
    ask->SetText();
    EXPECT_EQ(ask->message->text, L"Delete ? ( left)") << "conversions without arguments are dropped";
    ask->SetText(std::wstring(600, L'x'), 1);
    EXPECT_EQ(ask->message->text.size(), KCWindow_Confirm::kMaxText - 1);

    // A confirmation without a message label ignores SetText.
    KCWindow_Confirm bare;
    bare.SetText(L"x");
    EXPECT_TRUE(bare.format.empty());
}

struct Prompt {
    std::vector<std::pair<int, std::wstring>> answers;
    std::vector<std::wstring> taken;
    static void Answer(void* self, int ok, std::wstring text) { static_cast<Prompt*>(self)->answers.emplace_back(ok, text); }
    static bool IsFree(void* self, const std::wstring& name) {
        const auto& taken = static_cast<Prompt*>(self)->taken;
        return std::find(taken.begin(), taken.end(), name) == taken.end();
    }
};

TEST_F(StandardWindows, NamePromptTakesNamesAndRefusesTakenOnes) {
    auto* edit = dynamic_cast<KCWindow_Editbox*>(manager.Open("Players_EditBox", false));
    ASSERT_NE(edit, nullptr);
    Prompt prompt;
    prompt.taken = {L"Anna"};
    edit->answer = {&prompt, &Prompt::Answer};
    edit->validatorUser = &prompt;
    edit->validator = &Prompt::IsFree;
    EXPECT_EQ(edit->okButton->state, KEL::KC_GUI_BUTTON5::kDisabled) << "opening disables the OK look";
    EXPECT_FALSE(edit->hint->visible);
    Settle(edit);
    EXPECT_TRUE(edit->lineBox->captured) << "the line box has the keyboard focus";

    // A name holds blanks, hyphens, apostrophes, full stops and the other
    // marks the font draws, typed key by key.
    Type(U"Jo Ann-O'Neil.");
    EXPECT_EQ(edit->GetText(), L"Jo Ann-O'Neil.");
    EXPECT_NE(edit->okButton->state, KEL::KC_GUI_BUTTON5::kDisabled);
    EXPECT_FALSE(edit->hint->visible);
    // A character the font has no letter for types nothing and says why,
    // until the next key.
    const std::wstring takenHint = edit->hint->text;
    Type(U'\u4E2D');
    EXPECT_EQ(edit->GetText(), L"Jo Ann-O'Neil.");
    EXPECT_TRUE(edit->hint->visible);
    EXPECT_EQ(edit->hint->text, strings.GetTextW("players_editbox_no_letter"));
    Type(U'!');
    EXPECT_FALSE(edit->hint->visible);
    // So does a key once the box is full.
    std::wstring before;
    for (int i = 0; i < 20 && before != edit->GetText(); ++i) {
        before = edit->GetText();
        Type(U'+');
    }
    EXPECT_EQ(edit->GetText(), before);
    EXPECT_LE(before.size(), 16u);
    EXPECT_TRUE(edit->hint->visible);
    EXPECT_EQ(edit->hint->text, strings.GetTextW("players_editbox_full"));
    for (std::size_t i = 0; i < before.size(); ++i) Type(U'\b', 8);
    EXPECT_FALSE(edit->hint->visible);
    // Blanks alone are no name.
    Type(U"   ");
    EXPECT_EQ(edit->okButton->state, KEL::KC_GUI_BUTTON5::kDisabled);
    EXPECT_FALSE(edit->hint->visible) << "a blank text shows no hint";
    edit->OnControl(KCWindow_Editbox::kOk);
    EXPECT_TRUE(prompt.answers.empty());
    for (int i = 0; i < 3; ++i) Type(U'\b', 8);
    EXPECT_EQ(edit->GetText(), L"");

    // A taken name turns red, keeps OK disabled and shows the hint.
    Type(U"Anna");
    EXPECT_EQ(edit->GetText(), L"Anna");
    EXPECT_EQ(edit->lineBox->fontColor, 0xFFD0574Fu);
    EXPECT_EQ(edit->okButton->state, KEL::KC_GUI_BUTTON5::kDisabled);
    EXPECT_TRUE(edit->hint->visible);
    EXPECT_EQ(edit->hint->text, takenHint);

    // Another letter makes it free: ink colour, OK enabled, no hint.
    Type(U'b');
    EXPECT_EQ(edit->GetText(), L"Annab");
    EXPECT_EQ(edit->lineBox->fontColor, 0xFF2E3B55u);
    EXPECT_NE(edit->okButton->state, KEL::KC_GUI_BUTTON5::kDisabled);
    EXPECT_FALSE(edit->hint->visible);

    // The name is taken meanwhile: OK checks again and the box stays open.
    prompt.taken.push_back(L"Annab");
    Click(manager, 512 - 115, 384 + 88, 1, kRest);
    EXPECT_TRUE(prompt.answers.empty());
    EXPECT_FALSE(edit->IsHiding());
    EXPECT_TRUE(edit->hint->visible);
    EXPECT_EQ(edit->lineBox->fontColor, 0xFFD0574Fu);
    // The focus stays in the line box after the button press.
    Type(U'c');
    EXPECT_EQ(edit->GetText(), L"Annabc");

    // An empty text is refused by OK as well.
    for (int i = 0; i < 6; ++i) Type(U'\b', 8);
    EXPECT_EQ(edit->GetText(), L"");
    edit->OnControl(KCWindow_Editbox::kOk);
    EXPECT_TRUE(prompt.answers.empty());
    EXPECT_FALSE(edit->IsHiding());

    // A free name: OK answers 1 with it, without the blanks at its ends,
    // and the box closes.
    Type(U" Bo ");
    Click(manager, 512 - 115, 384 + 88, 1, kRest);
    ASSERT_EQ(prompt.answers.size(), 1u);
    EXPECT_EQ(prompt.answers[0], std::make_pair(1, std::wstring(L"Bo")));
    Settle(edit);
    EXPECT_EQ(manager.FindOpenWindow("Players_EditBox"), nullptr);

    // Opening again empties the box; cancel answers 0 with what it holds.
    manager.Open("Players_EditBox", false);
    EXPECT_EQ(edit->GetText(), L"");
    EXPECT_EQ(edit->okButton->state, KEL::KC_GUI_BUTTON5::kDisabled);
    Settle(edit);
    Type(U"Cy");
    Click(manager, 512 + 115, 384 + 88, 1, kRest);
    ASSERT_EQ(prompt.answers.size(), 2u);
    EXPECT_EQ(prompt.answers[1], std::make_pair(0, std::wstring(L"Cy")));
}

}  // namespace
