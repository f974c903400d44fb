// Store items: the tier search by the player's count, endless items, the
// attribute rules, siblings read as items, and documents nested too deep.
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "game/progress/KCStoreItem.h"

namespace {

// Owns the parsed XML. Nodes from Root() are valid only while this object lives, so tests keep it
// in a local variable. The constructor uses EXPECT because gtest's ASSERT macros return from the
// function, which a constructor doesn't allow.
struct Document {
    explicit Document(const std::string& text) {
        const pugi::xml_parse_result result = doc.load_string(text.c_str());
        EXPECT_TRUE(result) << result.description();
    }
    pugi::xml_node Root() const { return doc.document_element(); }
    pugi::xml_document doc;
};

// Tiers are nested in two ways: each life tier sits inside the one before it, while the two higher
// hint tiers are siblings inside the first.
const char* const kTiers = R"(<store>
  <item name="life" value="3" price="10"><item name="life" value="5" price="20"><item name="life" value="7" price="30"/></item></item>
  <item name="life_refill" value="-1" price="5" endless="true"/>
  <item name="error" value="many" price="1"/>
  <item name="hint" value="2" price="1"><item name="hint" value="4" price="2"/><item name="hint" value="9" price="3"/></item>
</store>)";

TEST(StoreItems, FindsTheFirstTierAboveTheCountOrAnEndlessItem) {
    Document d(kTiers);
    KCStoreItemList list;
    ASSERT_TRUE(list.Load(d.Root()));
    struct Case {
        const char* name;
        int count;
        std::optional<int> price;  // of the item found; none: null
    };
    // The value must be strictly above the count. For life at 3, the tier of 3 fails and its child
    // of 5 matches, at price 20. For hint at 4, the tiers of 2 and 4 both fail and the sibling of
    // 9 matches, at price 3.
    const Case cases[] = {
        {"life", 0, 10},    {"life", 2, 10},      {"life", 3, 20},  {"life", 4, 20},
        {"life", 5, 30},    {"life", 6, 30},      {"life", 7, {}},  {"life", 1000, {}},
        {"life_refill", 0, 5}, {"life_refill", 1000000, 5},
        // A value that is not a number is 0: never above a count of 0.
        {"error", 0, {}},
        // Siblings are searched after the item's own children.
        {"hint", 2, 2},     {"hint", 4, 3},       {"hint", 9, {}},
        // Names are compared exactly.
        {"Life", 0, {}},    {"life ", 0, {}},     {"", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.count));
        KCStoreItem* item = list.FindItem(c.name, c.count);
        // Checks found against expected in both directions. Once it holds, a null item means that
        // null was expected, and the row is done.
        ASSERT_EQ(item != nullptr, c.price.has_value());
        if (item == nullptr) continue;
        EXPECT_EQ(item->GetText("name"), c.name);
        EXPECT_EQ(item->Find("price")->asInt, *c.price);
    }
}

TEST(StoreItems, AttributesBecomeTheSevenProperties) {
    Document d(R"(<store>
      <item name="life" price="300" annotation="shop_life" image="life.png" InAppKey="life_product" value="4" endless="Yes"/>
      <item/>
    </store>)");
    KCStoreItemList list;
    ASSERT_TRUE(list.Load(d.Root()));
    // The element without attributes still becomes an item.
    ASSERT_EQ(list.items.size(), 2u);
    const KCStoreItem& full = *list.items[0];
    EXPECT_EQ(full.GetText("name"), "life");
    EXPECT_EQ(full.GetText("price"), "300");
    EXPECT_EQ(full.GetText("annotation"), "shop_life");
    EXPECT_EQ(full.GetText("image"), "life.png");
    // The one attribute stored under another name: InAppKey in the XML, "inapp" among the
    // properties.
    EXPECT_EQ(full.GetText("inapp"), "life_product");
    EXPECT_EQ(full.GetValue(), 4);
    EXPECT_TRUE(full.IsEndless());
    EXPECT_EQ(full.entries.size(), 7u);

    // Missing attributes: every property is there, empty, and not endless.
    const KCStoreItem& bare = *list.items[1];
    EXPECT_EQ(bare.entries.size(), 7u);
    // Six of the seven keys; the seventh, endless, is checked through IsEndless below.
    for (const char* key : {"name", "price", "annotation", "image", "inapp", "value"}) {
        ASSERT_NE(bare.Find(key), nullptr) << key;
        EXPECT_EQ(bare.Find(key)->text, "") << key;
    }
    EXPECT_FALSE(bare.IsEndless());
    EXPECT_EQ(bare.GetValue(), 0);
}

TEST(StoreItems, EndlessReadsTheFirstCharacter) {
    struct Case {
        const char* text;
        bool endless;
    };
    // Upper and lower case both count, and leading blanks aren't skipped: " true" starts with a
    // space and so isn't endless.
    for (const Case c : {Case{"true", true}, Case{"True", true}, Case{"1", true}, Case{"yes", true},
                         Case{"Y", true}, Case{"t", true}, Case{"false", false}, Case{"0", false},
                         Case{"no", false}, Case{"", false}, Case{" true", false}}) {
        SCOPED_TRACE(c.text);
        Document d(std::string("<store><item name=\"x\" value=\"1\" endless=\"") + c.text + "\"/></store>");
        KCStoreItemList list;
        ASSERT_TRUE(list.Load(d.Root()));
        EXPECT_EQ(list.items[0]->IsEndless(), c.endless);
        // An endless item is found whatever the count.
        EXPECT_EQ(list.FindItem("x", 5) != nullptr, c.endless);
    }
}

// Elements ahead of the first item are passed over, as note and heading are here. From that item
// on, each sibling element is read as an item, as bonus and tier are, while loose text is ignored.
// The rule holds inside an item too.
TEST(StoreItems, EveryElementAfterTheFirstItemIsAnItemWhateverItsName) {
    Document d(R"(<store>
      <note name="before"/>
      <item name="a" value="1"><heading name="skipped"/><item name="a" value="2"/><tier name="a" value="3"/></item>
      <bonus name="b" value="1"/>
      text between
      <item name="c" value="1"/>
    </store>)");
    KCStoreItemList list;
    ASSERT_TRUE(list.Load(d.Root()));
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0]->GetText("name"), "a");
    EXPECT_EQ(list.items[1]->GetText("name"), "b");
    EXPECT_EQ(list.items[2]->GetText("name"), "c");
    ASSERT_EQ(list.items[0]->children.size(), 2u);
    EXPECT_EQ(list.items[0]->children[1]->GetValue(), 3);
    // The values 1 and 2 aren't above 2, so the search ends at the tier element with 3.
    EXPECT_EQ(list.FindItem("a", 2)->GetValue(), 3);
    EXPECT_EQ(list.FindItem("before", 0), nullptr);
    EXPECT_EQ(list.FindItem("skipped", 0), nullptr);
}

TEST(StoreItems, LoadingAddsToTheListAndClearEmptiesIt) {
    Document d(R"(<store><item name="a" value="1"/></store>)");
    Document none(R"(<store><other/></store>)");
    KCStoreItemList list;
    // An empty node is the failure case. A document that merely has no items loads successfully
    // and adds nothing.
    EXPECT_FALSE(list.Load(pugi::xml_node()));
    EXPECT_TRUE(list.items.empty());
    EXPECT_TRUE(list.Load(none.Root()));
    EXPECT_TRUE(list.items.empty());
    ASSERT_TRUE(list.Load(d.Root()));
    // Loading the same document again doesn't replace or merge: the list then holds the item
    // twice.
    ASSERT_TRUE(list.Load(d.Root()));
    EXPECT_EQ(list.items.size(), 2u);
    list.Clear();
    EXPECT_TRUE(list.items.empty());
    EXPECT_EQ(list.FindItem("a", 0), nullptr);
}

TEST(StoreItems, TiersNestedTooDeepAreSkipped) {
    // Far deeper than any stack would take item by item.
    const int depth = 100000;
    std::string text;
    // The value equals the nesting level, counted from 1, so the checks below can tell from a
    // value how deep the item was.
    for (int i = 0; i < depth; ++i) text += "<item name=\"deep\" value=\"" + std::to_string(i + 1) + "\">";
    for (int i = 0; i < depth; ++i) text += "</item>";
    Document d("<store>" + text + "</store>");
    KCStoreItemList list;
    ASSERT_TRUE(list.Load(d.Root()));
    int levels = 0;
    // Follows the first child in a loop instead of recursing, so the walk itself needs no deep
    // stack.
    for (const KCStoreItem* item = list.items.at(0).get(); item != nullptr;
         item = item->children.empty() ? nullptr : item->children.front().get()) {
        ++levels;
    }
    // The outermost item has depth 0, so kMaxDepth levels below it are kept as well.
    EXPECT_EQ(levels, KCStoreItem::kMaxDepth + 1);
    // The deepest tier kept has the value kMaxDepth + 1. It is the only one above a count of
    // kMaxDepth, and with one more in the count nothing is left to find.
    EXPECT_EQ(list.FindItem("deep", KCStoreItem::kMaxDepth)->GetValue(), KCStoreItem::kMaxDepth + 1);
    EXPECT_EQ(list.FindItem("deep", KCStoreItem::kMaxDepth + 1), nullptr);
}

}  // namespace
