// The widget tree: the four traversals (disabled subtrees, invisible
// widgets, capture, the first answer ending the walk), the recursive
// setters, FindById, and the root's draw levels with their texture grouping.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/KCGUI_Root.h"
#include "engine/platform/KCInputState.h"
#include "engine/render/KelRenderTypes.h"
#include "tests/gui/ProbeWidget.h"

namespace {

using KEL::KC_GUI_OBJECT;
using KELTest::ProbeWidget;

// One row per traversal, so that one test body covers the four walks. The member pointer picks
// which answer code of a probe the walk reads, and name has to equal the word the probe logs after
// its colon, because the expected log entries are built from it.
struct WalkCase {
    const char* name;
    std::function<KS_GUI_EVENT*(KC_GUI_OBJECT*)> run;
    int ProbeWidget::*code;
};

const WalkCase kWalks[] = {
    {"release", [](KC_GUI_OBJECT* o) { return o->DispatchRelease(); }, &ProbeWidget::releaseCode},
    {"press", [](KC_GUI_OBJECT* o) { return o->DispatchPress(); }, &ProbeWidget::pressCode},
    {"move", [](KC_GUI_OBJECT* o) { return o->DispatchMove(); }, &ProbeWidget::moveCode},
    {"update", [](KC_GUI_OBJECT* o) { return o->DispatchUpdate(); }, &ProbeWidget::updateCode},
};

// Children are asked in the order they were added, so the disabled branch comes up first and must
// be passed over in silence before the hidden probe answers.
TEST(WidgetTree, DisabledSubtreeIsSkippedByEveryWalkWhileInvisibleWidgetsStillAnswer) {
    for (const WalkCase& walk : kWalks) {
        SCOPED_TRACE(walk.name);
        std::vector<std::string> log;
        ProbeWidget root(0, "root", &log);
        ProbeWidget* disabled = root.Add(1, "disabled");
        ProbeWidget* inner = disabled->Add(2, "inner");
        ProbeWidget* hidden = root.Add(3, "hidden");
        // The call also clears the flag of the child. Both the inner and the hidden probe get an
        // answer code below, so the inner one's silence can come only from its branch being
        // skipped.
        disabled->SetEnabled(false);
        hidden->SetVisible(false);
        inner->*walk.code = 8;
        hidden->*walk.code = 7;
        KS_GUI_EVENT* answer = walk.run(&root);
        // The pointers are compared because a walk returns the answering widget's own event
        // object. A null answer has to stop the test here, since the next line dereferences it.
        ASSERT_EQ(answer, &hidden->event);
        EXPECT_EQ(answer->id, 3);
        EXPECT_EQ(log, (std::vector<std::string>{std::string("hidden:") + walk.name}));
        EXPECT_FALSE(inner->enabled) << "SetEnabled reaches the children";
        // Code 7 is a capturing answer: the parent that passes it up marks itself captured.
        EXPECT_TRUE(root.captured);

        // A disabled root answers nothing at all.
        log.clear();
        // The hidden probe would still answer if asked, so a null result shows that the flag is
        // tested on the widget the walk starts from, too.
        root.SetEnabled(false);
        EXPECT_EQ(walk.run(&root), nullptr);
        EXPECT_TRUE(log.empty());
    }
}

TEST(WidgetTree, CaptureMovesBetweenSiblingsOnCapturingAnswers) {
    for (const WalkCase& walk : kWalks) {
        SCOPED_TRACE(walk.name);
        std::vector<std::string> log;
        ProbeWidget root(0, "root", &log);
        ProbeWidget* panel = root.Add(1, "panel");
        ProbeWidget* first = panel->Add(2, "first");
        ProbeWidget* firstChild = first->Add(3, "firstChild");
        ProbeWidget* second = panel->Add(4, "second");
        ProbeWidget* third = panel->Add(5, "third");
        ProbeWidget* other = root.Add(6, "other");
        // The flags are set in advance so that clearing them can be seen. The answering probe is
        // left out, which lets the check on it below show that the walk does not set its flag.
        for (ProbeWidget* w : {first, firstChild, third, other}) w->captured = true;
        second->*walk.code = 8;

        ASSERT_EQ(walk.run(&root), &second->event);
        EXPECT_TRUE(root.captured);
        EXPECT_TRUE(panel->captured);
        EXPECT_FALSE(first->captured);
        EXPECT_FALSE(firstChild->captured);
        EXPECT_FALSE(second->captured) << "the answering widget sets its own flag itself";
        // The update walk clears only the siblings before the answering one.
        const bool updating = std::string(walk.name) == "update";
        // One probe follows the answering widget in the panel and the other follows the panel in
        // the root, so the rule is checked on both levels: three of the walks clear them, the
        // update walk leaves them as they were.
        EXPECT_EQ(third->captured, updating);
        EXPECT_EQ(other->captured, updating);
        // The last entry is enough here: the first child and its own child were asked earlier and
        // logged before it.
        EXPECT_EQ(log.back(), std::string("second:") + walk.name) << "third is never asked";
    }
}

// None of these codes captures, unlike the 7 and 8 used above. The walk still stops at the first
// answer, but the root stays uncaptured and the sibling keeps the flag it had.
TEST(WidgetTree, FirstAnswerOfAnyCodeEndsTheWalkWithoutCapture) {
    for (int code : {3, 4, 9, 10, 0}) {
        SCOPED_TRACE(code);
        std::vector<std::string> log;
        ProbeWidget root(0, "root", &log);
        ProbeWidget* a = root.Add(1, "a");
        ProbeWidget* b = root.Add(2, "b");
        b->captured = true;
        a->releaseCode = code;
        a->answerZero = true;  // a non-null answer with code 0 ends the walk too
        EXPECT_EQ(root.DispatchRelease(), &a->event);
        EXPECT_EQ(log, std::vector<std::string>{"a:release"});
        EXPECT_FALSE(root.captured);
        EXPECT_TRUE(b->captured);
    }
}

// DispatchMove takes no coordinates: the pointer position comes from the input state, which must
// exist and be filled in before the walk starts.
TEST(WidgetTree, NoAnswerFallsBackToTheObjectsOwnHandlerAndMoveCachesThePointer) {
    KCInputState input;
    input.mouseX = 321;
    input.mouseY = 123;
    std::vector<std::string> log;
    ProbeWidget root(0, "root", &log);
    ProbeWidget* a = root.Add(1, "a");
    ProbeWidget* deep = a->Add(2, "deep");
    // With an answer set on the root alone, the walk has to try all three handlers, and the log
    // shows the order: a widget's children come before the widget itself.
    root.moveCode = 3;
    EXPECT_EQ(root.DispatchMove(), &root.event);
    EXPECT_EQ(log, (std::vector<std::string>{"deep:move", "a:move", "root:move"}));
    for (ProbeWidget* w : {&root, a, deep}) {
        EXPECT_EQ(w->pointerX, 321.0f);
        EXPECT_EQ(w->pointerY, 123.0f);
    }
}

// Id 5 is given twice, once below the first child and once directly under the root. A search level
// by level would find the second one; depth first finds the nested one.
TEST(WidgetTree, RecursiveSettersFindByIdAndDrawTree) {
    std::vector<std::string> log;
    ProbeWidget root(0, "root", &log);
    ProbeWidget* a = root.Add(7, "a");
    ProbeWidget* a1 = a->Add(5, "a1");
    ProbeWidget* b = root.Add(5, "b");
    ProbeWidget* b1 = b->Add(9, "b1");
    EXPECT_EQ(root.FindById(5), a1) << "depth first: a's subtree before b";
    EXPECT_EQ(root.FindById(9), b1);
    EXPECT_EQ(root.FindById(0), nullptr) << "the object itself is not compared";
    EXPECT_EQ(root.FindById(42), nullptr);

    // Hiding reaches the children, and DrawTree then leaves out the whole branch. The log also
    // shows a parent being drawn before its children, the reverse of the order in which handlers
    // are asked.
    b->SetVisible(false);
    EXPECT_FALSE(b1->visible);
    root.DrawTree();
    EXPECT_EQ(log, (std::vector<std::string>{"root:draw", "a:draw", "a1:draw"}));

    // The alpha and capture setters reach the hidden branch as well; visibility does not limit
    // them.
    root.SetAlphaRecursive(0.25f);
    for (ProbeWidget* w : {&root, a, a1, b, b1}) EXPECT_EQ(w->alpha, 0.25f);
    root.SetCapturedRecursive(true);
    for (ProbeWidget* w : {&root, a, a1, b, b1}) EXPECT_TRUE(w->captured);

    EXPECT_EQ(a1->parent, a);
    // Adding a child links two trees, the widgets and their transforms. If the second link were
    // missing, a child would not move with its parent.
    EXPECT_EQ(a1->transform->parent, a->transform);
}

TEST(WidgetTree, RootLevelsAreDepthOrderedAndDrawnLevelByLevel) {
    std::vector<std::string> log;
    KEL::KCGUI_Root gui;
    auto* a = new ProbeWidget(1, "A", &log);
    gui.root->Attach(a);
    a->Add(2, "B");
    ProbeWidget* c = a->Add(3, "C");
    c->Add(4, "E");
    gui.root->Attach(new ProbeWidget(5, "D", &log));
    auto* hidden = new ProbeWidget(6, "hidden", &log);
    hidden->visible = false;  // its Draw does not test the flag: drawn anyway
    gui.root->Attach(hidden);
    // The levels are a list built from the tree on request, so this call has to follow the last
    // Attach.
    gui.RebuildLayers();
    ASSERT_GE(gui.levels.size(), 3u);
    auto names = [](const std::vector<KC_GUI_OBJECT*>& level) {
        std::vector<std::string> out;
        for (KC_GUI_OBJECT* w : level) out.push_back(static_cast<ProbeWidget*>(w)->name);
        return out;
    };
    // A level's index is the depth below the root, and the root itself is in none of them: direct
    // children are in level 0, grandchildren in level 1.
    EXPECT_EQ(names(gui.levels[0]), (std::vector<std::string>{"A", "D", "hidden"}));
    EXPECT_EQ(names(gui.levels[1]), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(names(gui.levels[2]), (std::vector<std::string>{"E"}));
    // Level order puts D before B, where a walk down the tree would draw the whole branch of A
    // first.
    gui.Draw();
    EXPECT_EQ(log, (std::vector<std::string>{"A:draw", "D:draw", "hidden:draw", "B:draw", "C:draw", "E:draw"}));
}

// The expected orders follow from swaps, not from a stable sort. With t1 t2 t3 t2 t1 t3, slot 1
// wants another t1 and trades places with id 4, giving 0 4 2 3 1 5; slot 3 then wants a t3 and
// trades with id 5, giving 0 4 2 5 1 3.
TEST(WidgetTree, TextureSortGroupsEachLevelByTexture) {
    KS_TEXTURE t1, t2, t3;
    struct Case {
        std::vector<KS_TEXTURE*> textures;  // in tree order
        std::vector<int> sorted;            // ids after the sort
    } cases[] = {
        // image(t1), label, image(t2), image(t1): the two t1 images come
        // together and the label is no longer between images of one texture.
        {{&t1, nullptr, &t2, &t1}, {0, 3, 2, 1}},
        {{nullptr, &t1, nullptr, &t1}, {0, 2, 1, 3}},
        {{&t1, &t2, &t3, &t2, &t1, &t3}, {0, 4, 2, 5, 1, 3}},
        {{&t1, &t1, &t1}, {0, 1, 2}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        KEL::KCGUI_Root gui;
        for (std::size_t i = 0; i < c.textures.size(); ++i) {
            // The id is the position in tree order, so the sorted ids tell directly where each
            // widget came from.
            auto* w = new ProbeWidget(static_cast<int>(i), "", nullptr);
            w->texture = c.textures[i];
            gui.root->Attach(w);
        }
        // In the empty case level 0 is still read below, so a rebuild has to leave at least one
        // level even for a root without children.
        gui.RebuildLayers();
        std::vector<int> ids;
        for (KC_GUI_OBJECT* w : gui.levels[0]) ids.push_back(w->event.id);
        EXPECT_EQ(ids, c.sorted);
        // Equal textures are adjacent: a texture, once left, never comes back.
        std::vector<KS_TEXTURE*> runs;
        for (KC_GUI_OBJECT* w : gui.levels[0]) {
            if (runs.empty() || runs.back() != w->GetTexture()) runs.push_back(w->GetTexture());
        }
        // Neighbours of equal texture were folded into one run, so a texture found in two runs
        // means the level returned to it. A null texture counts like any other here.
        for (std::size_t i = 0; i < runs.size(); ++i) {
            for (std::size_t k = i + 1; k < runs.size(); ++k) EXPECT_NE(runs[i], runs[k]);
        }
    }
}

}  // namespace
