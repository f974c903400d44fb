// The window manager: the open stack by layer, the update walk and the
// windows leaving it, modal windows, the queue, openings deferred to the end
// of a walk, a window reopening itself from its hide callback, activation,
// the event texts, loading the window list and descriptions, and DeleteAll.
#include <gtest/gtest.h>

#include "engine/core/KelEngine.h"
#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/resources/KCStringTable.h"
#include "engine/sound/KCSoundManager.h"
#include "engine/windows/KCWindowRegistry.h"
#include "engine/windows/KCWindow_Confirm.h"
#include "engine/windows/KCWindow_Simple.h"
#include "tests/windows/WindowFixture.h"

namespace {

using KELTest::LogWindow;
using KELTest::ProbeWidget;

// Keeps the order of the given list, so a comparison of the open stack checks the order as well as
// the members; index 0 is the topmost window.
std::vector<std::string> Names(const std::vector<KCWindow*>& windows) {
    std::vector<std::string> out;
    for (KCWindow* w : windows) out.push_back(w->name);
    return out;
}

using Texts = std::vector<std::string>;

// Runs the manager on windows put straight into its loaded list. Two records are kept apart: `log`
// holds the windows' own hooks and `events` the manager's texts, and a test usually empties one
// before the step it wants to check.
class WindowManagerTest : public KELTest::WindowFixture {
protected:
    // The base set-up comes first, as it starts the clock and the timer that the frames need.
    void SetUp() override {
        WindowFixture::SetUp();
        manager.onEvent = events.Listener();
    }
    // A window that opens at once (no transition time) unless told otherwise.
    LogWindow* Window(const std::string& name, const std::string& attributes = "") {
        // Instant effects still need one update to finish, hence the single Frame that many tests
        // run after opening or hiding.
        return Add(manager, "<w _name='" + name + "' _typeOpen='SH_MOMENTAL' _typeClose='SH_MOMENTAL' " + attributes +
                                "><GUI><PROBE ID='3'/></GUI></w>");
    }
    // The cast holds only for windows built with a PROBE of ID 3, as Window does.
    ProbeWidget* Probe(KCWindow* w) { return static_cast<ProbeWidget*>(w->gui->root->FindById(3)); }
    // Counts since the log was last cleared, not since the last frame.
    int Count(const std::string& entry) { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }

    // No string table and no factory: these windows come from Add, so nothing has to be loaded
    // from files.
    KCWindowManager manager{nullptr, nullptr};
    KELTest::EventLog events;
};

// A and C share layer 1 and B is on 0. C was opened after A and so goes above it, while B stays at
// the bottom although it was opened after A.
TEST_F(WindowManagerTest, StackIsSortedByLayerWithTheNewestOnTopOfItsLayer) {
    Window("A", "layer='1'");
    Window("B", "layer='0'");
    Window("C", "layer='1'");
    EXPECT_EQ(manager.Open("A", false)->name, "A");
    manager.Open("B", false);
    manager.Open("C", false);
    EXPECT_EQ(Names(manager.openStack), (Texts{"C", "A", "B"}));
    EXPECT_EQ(events.Take(), (Texts{"open.A", "open.B", "open.C"}));
    EXPECT_EQ(manager.openings, 3u) << "one opening counted for every \"open.\"";
    EXPECT_NE(manager.Open("A", false), nullptr);
    // Open still returns the window when it is open already, so the return value does not tell
    // whether it was newly opened; the missing "open." text does.
    EXPECT_TRUE(events.Take().empty()) << "opening an open window changes nothing";
    EXPECT_EQ(manager.openings, 3u);
    EXPECT_EQ(manager.Open("missing", false), nullptr);
    EXPECT_EQ(manager.FindOpenWindow("B")->name, "B");
    EXPECT_EQ(manager.FindOpenWindow("missing"), nullptr);
    log.clear();
    manager.Draw();
    EXPECT_EQ(log, (Texts{"B:draw", "A:draw", "C:draw"})) << "drawn from the bottom up";
}

TEST_F(WindowManagerTest, ClosedWindowsLeaveOnePerFrameUpperFirst) {
    LogWindow* a = Window("A", "layer='1'");
    LogWindow* b = Window("B");
    Window("C");
    for (const char* n : {"A", "B", "C"}) manager.Open(n, false);
    // Lets the openings finish, so that the Hide calls below start from settled windows.
    Frame(manager);
    events.Take();
    a->Hide(false);
    b->Hide(false);
    log.clear();
    // The stack is A, C, B. A closes in this update and is taken out, which ends the walk, so
    // neither C nor B is updated in this frame.
    Frame(manager);
    EXPECT_EQ(events.Take(), (Texts{"close.A"}));
    EXPECT_EQ(Count("B:update"), 0) << "the walk ends with the window that left";
    EXPECT_EQ(Names(manager.openStack), (Texts{"C", "B"}));
    // B closes in its own update, in the next frame. Finished from outside
    // meanwhile, it waits on the stack closed and takes no input.
    Probe(b)->pressCode = KEL::GUI_EVENT_PRESS;
    EXPECT_TRUE(Click(manager, 10, 10).first) << "closing: it takes the press";
    // Finishes the closing effect from outside the walk. The window becomes closed at once, but
    // only the manager's next update takes it off the stack and sends "close.B".
    b->effects.SendMessage(MSG_FINISH, 0.0f, 0.0f, 0.0f, nullptr, 0);
    ASSERT_TRUE(b->closed);
    // The same click that was taken while B was closing now goes unanswered: closed windows are
    // passed over even while they are still listed.
    EXPECT_FALSE(Click(manager, 10, 10).first);
    Frame(manager);
    EXPECT_EQ(events.Take(), (Texts{"close.B"}));
    EXPECT_EQ(Names(manager.openStack), (Texts{"C"}));
}

TEST_F(WindowManagerTest, AnUpdateAnsweringOneKeepsTheWindowsBelowWaiting) {
    LogWindow* top = Window("Top", "layer='2'");
    Window("Below");
    manager.Open("Top", false);
    manager.Open("Below", false);
    // LogWindow puts this answer in place of the base one unless the window has closed. Top is the
    // upper window through its layer, although it was opened first.
    top->updateAnswer = WINDOW_UPDATE_STOP;
    log.clear();
    Frames(manager, 3);
    EXPECT_EQ(Count("Top:update"), 3);
    EXPECT_EQ(Count("Below:update"), 0);
}

TEST_F(WindowManagerTest, ModalWindowStopsPressesAndReleasesBelowIt) {
    LogWindow* top = Window("Top", "layer='3'");
    LogWindow* modal = Window("Modal", "layer='2' _modal='yes'");
    LogWindow* below = Window("Below", "layer='1'");
    for (const char* n : {"Below", "Modal", "Top"}) manager.Open(n, false);
    Frame(manager);
    // Below is ready to react to both press and release, so the zero count after the click is due
    // to the modal window above it. Only the release carries the click code, because a clicking
    // press would call OnControl as well.
    Probe(below)->pressCode = KEL::GUI_EVENT_PRESS;
    Probe(below)->releaseCode = KEL::GUI_EVENT_CLICK;
    log.clear();
    // Both answers are true although no widget reacted: the modal window uses up the press and the
    // release.
    EXPECT_EQ(Click(manager, 100, 100), std::make_pair(true, true));
    EXPECT_EQ(Count("Below:control 3"), 0);
    EXPECT_TRUE(events.Take().size() == 3) << "only the three openings";
    // Once the modal window has left, the click reaches the window below.
    modal->Hide(false);
    // The first update ends the closing and takes Modal off the stack; the second lets the windows
    // below be walked again before the click.
    Frames(manager, 2);
    events.Take();
    EXPECT_EQ(Click(manager, 100, 100), std::make_pair(true, true));
    EXPECT_EQ(Count("Below:control 3"), 1);
    EXPECT_EQ(events.Take(), (Texts{"click.Below.3"}));
    (void)top;
}

// Hover states kept from a window's last showing (the button clicked to
// leave it) would take the next click wherever the pointer is: a window
// that has finished opening walks the pointer over its widgets once, unless
// a modal window stands above it.
TEST_F(WindowManagerTest, AWindowThatHasOpenedLearnsWhereThePointerIsUnlessAModalWindowCoversIt) {
    // The fade takes 0.1 s, which is 5 frames of 20 ms, so the 10 frames after each opening are
    // enough to finish it. The probe carries the window's name, so its log entries tell which
    // window was walked.
    const auto window = [&](const std::string& name, const std::string& attributes) {
        return Add(manager, "<w _name='" + name + "' _typeOpen='SH_FADE' _timeShow='0.1' " + attributes +
                                "><GUI><PROBE ID='3' NAME='" + name + "'/></GUI></w>");
    };
    KELTest::g_ProbeLog = &log;  // the probes log from their loading on
    window("Plain", "layer='1'");
    window("Modal", "layer='2' _modal='yes'");
    window("Covered", "layer='1'");
    manager.Open("Plain", false);
    Frames(manager, 10);
    // Nothing has moved the pointer, so the one entry comes from the window having finished its
    // opening, and it must not be repeated in the frames after that.
    EXPECT_EQ(Count("Plain:move"), 1);
    manager.Open("Modal", false);
    Frames(manager, 10);
    log.clear();
    // Covered has layer 1 and goes in below Modal on layer 2, so the walk over its widgets has to
    // be left out.
    manager.Open("Covered", false);
    Frames(manager, 10);
    EXPECT_EQ(Count("Covered:move"), 0);
    // The pointer is global and would outlive this fixture's log; left set, probes in later tests
    // would write into a destroyed vector.
    KELTest::g_ProbeLog = nullptr;
}

TEST_F(WindowManagerTest, ActivationReachesDownToTheTopmostModalWindow) {
    Window("Low");
    Window("Mid", "layer='1'");
    Window("Modal", "layer='2' _modal='1'");
    manager.Open("Low", false);
    manager.Open("Mid", false);
    // Searching for "activate" finds "deactivate" too. The log is emptied on every call, so each
    // result covers only what happened since the call before.
    auto activations = [&] {
        Texts out;
        for (const std::string& e : log) {
            if (e.find("activate") != std::string::npos || e.find("hidden") != std::string::npos) out.push_back(e);
        }
        log.clear();
        return out;
    };
    log.clear();
    manager.Open("Modal", false);
    EXPECT_EQ(activations(), (Texts{"Modal:activate", "Mid:deactivate", "Low:deactivate"}))
        << "the pass runs on the stack before the re-sort, with the new window at index 0";
    EXPECT_TRUE(manager.FindWindow("Modal")->active);
    EXPECT_FALSE(manager.FindWindow("Mid")->active);
    Frame(manager);
    manager.FindWindow("Modal")->Hide(false);
    log.clear();
    // OnHidden of the leaving window comes first. With no modal window left, the activation then
    // reaches all the way down, from Mid to Low.
    Frame(manager);
    EXPECT_EQ(activations(), (Texts{"Modal:hidden", "Mid:activate", "Low:activate"}));
}

TEST_F(WindowManagerTest, QueuedWindowsOpenOneAfterAnother) {
    LogWindow* a = Window("A");
    Window("B");
    // The queue was empty, so A opens at once; B is only lined up behind it.
    EXPECT_EQ(manager.Queue("A"), a);
    EXPECT_NE(manager.Queue("B"), nullptr);
    EXPECT_EQ(manager.Queue("missing"), nullptr);
    EXPECT_EQ(Names(manager.openStack), (Texts{"A"}));
    Frames(manager, 3);
    EXPECT_EQ(Names(manager.openStack), (Texts{"A"}));
    a->Hide(false);
    // One frame does the whole hand-over: A closes and leaves, and B is opened before the frame is
    // done.
    Frame(manager);
    EXPECT_EQ(events.Take(), (Texts{"open.A", "close.A", "open.B"}));
    EXPECT_EQ(Names(manager.openStack), (Texts{"B"}));
    EXPECT_EQ(manager.queue.size(), 1u) << "B stays at the front until it closes";
    manager.FindWindow("B")->Hide(false);
    Frame(manager);
    // The entry goes only when its window has closed, so an empty queue means that nothing is open
    // from it or waiting in it.
    EXPECT_TRUE(manager.queue.empty());
}

TEST_F(WindowManagerTest, WindowOpenedFromOnControlEntersAfterTheWalk) {
    LogWindow* w = Window("W");
    Window("X", "layer='5'");
    manager.Open("W", false);
    Frame(manager);
    Probe(w)->pressCode = KEL::GUI_EVENT_PRESS;
    Probe(w)->releaseCode = KEL::GUI_EVENT_CLICK;
    // Starts as true so that the check below fails if OnControl never runs.
    bool listedDuringWalk = true;
    w->control = [&](int) {
        // Called from within the walk that delivers the click. Entering X in the stack here would
        // change the list being walked, so it is put off, and "open.X" follows "click.W.3".
        manager.Open("X", false);
        listedDuringWalk = manager.FindOpenWindow("X") != nullptr;
    };
    events.Take();
    Click(manager, 50, 50);
    EXPECT_FALSE(listedDuringWalk);
    EXPECT_EQ(events.Take(), (Texts{"click.W.3", "open.X"}));
    // Once entered, X takes its place by layer, 5 against W's default, and so ends up above the
    // window that opened it.
    EXPECT_EQ(Names(manager.openStack), (Texts{"X", "W"}));
}

TEST_F(WindowManagerTest, WindowReopeningItselfFromItsHideCallbackStaysOnceOnTheStack) {
    LogWindow* w = Window("W");
    Window("Under", "layer='0'");
    manager.Open("Under", false);
    manager.Open("W", false);
    Frame(manager);
    w->onHidden = {&manager, [](void* m) { static_cast<KCWindowManager*>(m)->Open("W", false); }};
    events.Take();
    w->Hide(false);
    int answer = -1;
    Tick();
    // The qualified call skips both LogWindow's override and the manager, so the answer seen is
    // the base class's own, given while the hide callback is reopening the window.
    answer = w->KCWindow::Update();
    EXPECT_EQ(answer, WINDOW_UPDATE_CLOSED) << "the closing ended in this update, reopened or not";
    // The same through the manager's walk.
    KCWindowManager second{nullptr, nullptr};
    KELTest::EventLog secondEvents;
    // A second manager with its own event record keeps this part apart from W, whose closing was
    // run outside the first manager's walk.
    second.onEvent = secondEvents.Listener();
    LogWindow* v = Add(second, "<w _name='V' _typeOpen='SH_MOMENTAL' _typeClose='SH_MOMENTAL'/>");
    second.Open("V", false);
    Frame(second);
    v->onHidden = {&second, [](void* m) { static_cast<KCWindowManager*>(m)->Open("V", false); }};
    v->Hide(false);
    Frame(second);
    // The reopening counts as a full close and open: the window first leaves the stack and then
    // enters again, so listeners see both texts.
    EXPECT_EQ(secondEvents.Take(), (Texts{"open.V", "close.V", "open.V"}));
    EXPECT_EQ(Names(second.openStack), (Texts{"V"}));
    EXPECT_TRUE(v->shown);
    // More walks must neither add V a second time nor drop it because of the earlier closed
    // answer.
    Frames(second, 2);
    EXPECT_EQ(Names(second.openStack), (Texts{"V"}));

    // Opened again directly with Show: it still comes back once.
    v->onHidden = {v, [](void* self) { static_cast<KCWindow*>(self)->Show(false); }};
    v->Hide(false);
    Frame(second);
    EXPECT_EQ(Names(second.openStack), (Texts{"V"}));
}

TEST_F(WindowManagerTest, ReleasesWaitForTransitionsAndConfirmationsAreChecked) {
    // Uses the default half-second moves instead of the instant helper, so that the unloading
    // meets a running opening.
    LogWindow* w = Add(manager, "<w _name='W'/>");
    manager.Open("W", false);
    EXPECT_TRUE(w->resourcesLoaded) << "opening loads the resources first";
    EXPECT_EQ(manager.UnloadWindow("W"), w);
    EXPECT_TRUE(w->releasePending);
    EXPECT_EQ(manager.UnloadWindow("missing"), nullptr);
    // 40 frames are 0.8 s, enough for either transition. The release then has to wait for the
    // closing as well, not just for the end of the opening.
    Frames(manager, 40);
    w->Hide(false);
    Frames(manager, 40);
    EXPECT_FALSE(w->resourcesLoaded);

    // A window of another class is not taken for a confirmation.
    EXPECT_EQ(manager.OpenConfirm("W", nullptr, nullptr), nullptr);
    // The refusal comes before the opening: W exists and could be shown, but it stays closed
    // because its class does not fit.
    EXPECT_FALSE(w->shown);
    EXPECT_EQ(manager.OpenConfirm("missing", nullptr, nullptr), nullptr);
}

// Calls back into the manager while it is being destroyed, which needs `manager` to be set on
// every instance.
class DeletingWindow : public LogWindow {
public:
    ~DeletingWindow() override {
        // Reaching the manager from a destructor finds nothing half-deleted.
        manager->Open("other", false);
        // "other" may be the very window being destroyed or one still waiting for its turn. In
        // both cases the lists must be empty already, or the manager would hand out a dying
        // object.
        EXPECT_EQ(manager->FindWindow("other"), nullptr);
    }
};

TEST_F(WindowManagerTest, DeleteAllMovesTheListsAsideFirst) {
    for (const char* n : {"one", "other"}) {
        // Filled in by hand, without a description: for this test the manager needs only the name,
        // and the destructor only the manager pointer.
        auto* w = new DeletingWindow;
        w->name = n;
        w->manager = &manager;
        manager.loaded.push_back(w);
    }
    // Puts entries in the open stack and the queue as well, since both point to windows owned
    // through the loaded list and would dangle if only that list were emptied.
    manager.Open("one", false);
    manager.Queue("other");
    manager.DeleteAll();
    EXPECT_TRUE(manager.loaded.empty());
    EXPECT_TRUE(manager.openStack.empty());
    EXPECT_TRUE(manager.queue.empty());
}

// Loading the list and the descriptions through the resource manager.
KCWindow* MakeSimple(const pugi::xml_document& doc) {
    pugi::xml_node e = doc.document_element();
    // Null tells the loader that the type is unknown here; only G_WINDOW_SIMPLE is made by this
    // factory.
    if (std::string(e.attribute("_type").value()) != "G_WINDOW_SIMPLE") return nullptr;
    KCWindow* w = KCWindow_Simple::Create();
    // The description has to be read before InitTransforms, which places the window from the
    // effects and position given there, the same order as in Describe.
    w->LoadDescription(e);
    w->InitTransforms();
    return w;
}

TEST_F(WindowManagerTest, ListLoadsEveryDescriptionThroughTheRegistryOrTheFactory) {
    // Of the four entries the second has no file and is passed over, and the third has another
    // element name but is loaded all the same: the attribute counts, not the tag.
    folder.Write("list.xml", R"(<windows><window file='fade.xml'/><window/><w file='confirm.xml'/>
        <window file='unknown.xml'/></windows>)");
    folder.Write("fade.xml", "<window _type='G_WINDOW_SIMPLE' _name='Fade' layer='9'/>");
    folder.Write("confirm.xml", R"(<window _type='G_WINDOW_CONFIRM' _name='Ask'><GUI>
        <WLABEL ID='2' FONT='f' FONT_TEXTURE='t' TEXT='ask.text'/></GUI>
        <sounds><item id='3' sound='buttonclick'/></sounds></window>)");
    folder.Write("unknown.xml", "<window _type='G_WINDOW_NOBODY' _name='Lost'/>");
    Mount();
    pugi::xml_document sheet;
    // The first cell is the key and the second the text. The %ls has to survive loading untouched,
    // because it is a placeholder and not yet a finished message.
    ASSERT_TRUE(sheet.load_string("<T><Row><Cell><Data>ask.text</Data></Cell><Cell><Data>Leave %ls?</Data></Cell></Row></T>"));
    KCStringTable strings;
    strings.Load(sheet.document_element().first_child());

    KCWindowManager withoutFactory{&strings, nullptr};
    // Without a factory the whole list is refused, even though one of its windows could be made
    // through the registry.
    EXPECT_FALSE(withoutFactory.LoadList("list.xml"));

    KCWindowManager loader{&strings, &MakeSimple};
    loader.playSound = {&log, [](void* self, std::string s) { static_cast<Texts*>(self)->push_back(s); }};
    ASSERT_TRUE(loader.LoadList("list.xml"));
    EXPECT_EQ(Names(loader.loaded), (Texts{"Fade", "Ask"})) << "an unknown type is logged and skipped";
    EXPECT_EQ(loader.FindWindow("Fade")->layer, 9);
    auto* ask = dynamic_cast<KCWindow_Confirm*>(loader.FindWindow("Ask"));
    ASSERT_NE(ask, nullptr) << "made through the registry";
    EXPECT_EQ(ask->manager, &loader);
    ASSERT_NE(ask->message, nullptr);
    EXPECT_EQ(ask->message->text, L"Leave %ls?") << "labels are localised at load";
    ASSERT_NE(ask->playSound.fn, nullptr) << "the manager's play-sound closure is copied";
    // Calling the function with its stored object shows that the copy carries both halves of the
    // closure: the "x" ends up in this test's log.
    ask->playSound.fn(ask->playSound.object, "x");
    EXPECT_EQ(log.back(), "x");
    // The game plays click sounds through its sound manager; without the
    // group or the sound the call is harmless.
    KCSoundManager sounds;
    ask->playSound = KEL::MakeClosure<&KCSoundManager::PlaySound>(&sounds);
    ask->playSound.fn(ask->playSound.object, "buttonclick");
    // The reference counts are back at zero, so the files are given up once the windows have been
    // built from them.
    EXPECT_EQ(RefCount("list.xml"), 0);
    EXPECT_EQ(RefCount("confirm.xml"), 0);
    // An unknown type in a file that exists only gives null, while an absent file ends the
    // program, as checked next.
    EXPECT_EQ(loader.LoadWindow("unknown.xml"), nullptr);

    // EXPECT_EXIT runs the call in a child process, so the exit does not end this test. It checks
    // the exit code and that the error output names the file.
    EXPECT_EXIT(loader.LoadWindow("absent.xml"), ::testing::ExitedWithCode(255), "absent.xml");
    EXPECT_EXIT(loader.LoadList("absent_list.xml"), ::testing::ExitedWithCode(255), "absent_list.xml");
}

TEST(WindowRegistry, RegistrationsReplaceAndUnknownKeysGiveNull) {
    EXPECT_TRUE(KCWindowRegistry::IsRegistered("G_WINDOW_CONFIRM"));
    EXPECT_EQ(KCWindowRegistry::Create("G_WINDOW_UNKNOWN"), nullptr);
    EXPECT_EQ(KCWindowRegistry::Create(""), nullptr);
    // Three registrations under one key: the second replaces the first, and the null one is
    // ignored instead of clearing the entry, so a simple window is created below.
    KCWindowRegistry::Register("TEST_SIMPLE", &KCWindow_Confirm::Create);
    KCWindowRegistry::Register("TEST_SIMPLE", &KCWindow_Simple::Create);
    KCWindowRegistry::Register("TEST_SIMPLE", nullptr);
    std::unique_ptr<KCWindow> w(KCWindowRegistry::Create("TEST_SIMPLE"));
    EXPECT_NE(dynamic_cast<KCWindow_Simple*>(w.get()), nullptr);
    // Registering the built-in types once more must leave their keys usable, so code that needs
    // them can call this without checking first.
    KEL::RegisterWindowTypes();  // again: harmless
    std::unique_ptr<KCWindow> c(KCWindowRegistry::Create("G_WINDOW_CONFIRM"));
    EXPECT_NE(dynamic_cast<KCWindow_Confirm*>(c.get()), nullptr);
}

}  // namespace
