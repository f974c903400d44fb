// The purchase products and the simulated store: the document's rules, the
// products the test store confirms, and a purchase's timing over game ticks:
// nothing before 2.0 s, then the success and the closing report; purchases
// asked for while one is pending are ignored.
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/platform/KCFrameTimer.h"
#include "game/progress/KCStoreManager.h"
#include "game/progress/KC_IGP_WRAPPER_TEST.h"

namespace {

// The delegate's calls as text, in order.
struct RecordingDelegate : KC_IGP_DELEGATE {
    void OnProductsUpdated() override { calls.push_back("updated"); }
    void OnPurchaseStarted() override { calls.push_back("started"); }
    void OnPurchaseFailed(const KS_PRODUCT* product, bool cancelled) override {
        // The report that closes a purchase carries no product, so a null pointer is written as
        // the word null; with the flag set it reads "failed:null:cancelled".
        calls.push_back(std::string("failed:") + (product != nullptr ? product->name : "null") +
                        (cancelled ? ":cancelled" : ""));
        // The hook runs after the call is recorded, so whatever it triggers would land in the list
        // behind the report that caused it.
        if (onFailed) onFailed();
    }
    void OnPurchaseSucceeded(const KS_PRODUCT* product) override {
        calls.push_back("succeeded:" + (product != nullptr ? product->name : std::string("null")));
        if (onSucceeded) onSucceeded();
    }
    std::vector<std::string> calls;
    // Empty unless a test fills them in; they let a test call back into the store while a report
    // is still being delivered.
    std::function<void()> onSucceeded;
    std::function<void()> onFailed;
};

// Seven children, of which the five lower-case "item" elements count. "error" uses the short type
// "c", and "bare" has neither an id nor a type.
const char* const kProducts = R"(<products app_key="0123">
  <item name="life" product_id="id.life" type="Consumable"/>
  <item name="pack02" product_id="id.pack02" type="nonconsumable"/>
  <item name="error" product_id="id.error" type="c"/>
  <item name="sub" product_id="id.sub" type="subscription"/>
  <item name="bare"/>
  <Item name="capital" product_id="id.capital" type="c"/>
  <product name="other" product_id="id.other" type="c"/>
</products>)";

class StoreManager : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps gtest from running the test body, so the tests can rely on a
    // parsed document.
    void SetUp() override { ASSERT_TRUE(doc.load_string(kProducts)); }
    // The frame time is a process-wide variable; without this the last tick's length would leak
    // into whatever test runs next.
    void TearDown() override { KEL::g_FrameDelta = 0.0f; }

    // Loads the products, then lets the game object become the delegate.
    void Load() {
        ASSERT_TRUE(manager.Load(doc.document_element(), KCStoreManager::kDefaultAppKey, nullptr));
        // Set after Load, so the confirmations made while loading stay out of the list and a
        // purchase test sees "started" as its first entry.
        manager.delegate = &delegate;
    }
    // An unchecked downcast: it holds only while the manager's wrapper is the test store or a type
    // derived from it.
    KC_IGP_WRAPPER_TEST& Store() { return static_cast<KC_IGP_WRAPPER_TEST&>(*manager.wrapper); }
    void Tick(float seconds) {
        // Tick takes no argument, so the elapsed time has to be in the global before the call.
        KEL::g_FrameDelta = seconds;
        manager.wrapper->Tick();
    }
    using Calls = std::vector<std::string>;

    pugi::xml_document doc;
    KCStoreManager manager;
    RecordingDelegate delegate;
};

TEST_F(StoreManager, ProductsOfTheDocumentWithTheirKinds) {
    Load();
    struct Case {
        const char* name;
        const char* id;
        int kind;
    };
    // "Consumable" and the short "c" both give 0, "nonconsumable" gives 1, and "subscription"
    // gives 2, as does the item without a type.
    const Case cases[] = {{"life", "id.life", 0}, {"pack02", "id.pack02", 1}, {"error", "id.error", 0},
                          {"sub", "id.sub", 2},   {"bare", "", 2}};
    // Fatal, because the loop below indexes products by the case number.
    ASSERT_EQ(manager.products.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const KS_PRODUCT& p = manager.products[i];
        EXPECT_EQ(p.name, cases[i].name);
        EXPECT_EQ(p.productId, cases[i].id);
        EXPECT_EQ(p.kind, cases[i].kind);
        // The test store confirmed every product at once.
        EXPECT_TRUE(p.valid);
        EXPECT_EQ(p.priceText, "TEST");
        EXPECT_EQ(p.amountText, "0");
        EXPECT_EQ(p.value, 0);
        // Comparing addresses shows that a lookup returns the manager's own record and not a copy.
        EXPECT_EQ(manager.FindProduct(p.name), &p);
        EXPECT_EQ(manager.FindProductById(p.productId), &p);
    }
    // Only children named exactly "item" are products; names compare exactly.
    for (const char* name : {"capital", "other", "Life", "life "}) EXPECT_EQ(manager.FindProduct(name), nullptr);
    EXPECT_EQ(manager.FindProductById("id.capital"), nullptr);
    // The delegate was not set while the products were confirmed.
    EXPECT_TRUE(delegate.calls.empty());
    manager.wrapper->RequestProducts();
    // One call for the whole request, not one for each of the five products.
    EXPECT_EQ(delegate.calls, Calls{"updated"});
}

TEST_F(StoreManager, TheApplicationKeyComesFromTheDocumentOrTheDefault) {
    // The built-in key must be 40 lower-case hexadecimal digits; its form is checked here and not
    // its value.
    EXPECT_EQ(std::string(KCStoreManager::kDefaultAppKey).size(), 40u);
    EXPECT_EQ(std::string(KCStoreManager::kDefaultAppKey).find_first_not_of("0123456789abcdef"), std::string::npos);
    struct Case {
        const char* root;
        const char* key;
    };
    // An app_key attribute that is present is taken as it stands; the key passed to Load is used
    // when the attribute is missing.
    for (const Case c : {Case{"<products app_key=\"0123\"/>", "0123"}, Case{"<products app_key=\"\"/>", ""},
                         Case{"<products/>", "default"}}) {
        SCOPED_TRACE(c.root);
        pugi::xml_document d;
        ASSERT_TRUE(d.load_string(c.root));
        KCStoreManager m;
        EXPECT_TRUE(m.Load(d.document_element(), "default", nullptr));
        EXPECT_EQ(m.wrapper->appKey, c.key);
        EXPECT_EQ(m.wrapper->manager, &m);
    }
    KCStoreManager m;
    EXPECT_FALSE(m.Load(pugi::xml_node(), "default", nullptr));
    // After a null node the wrapper still has no manager, unlike after the successful loads above.
    EXPECT_EQ(m.wrapper->manager, nullptr);
}

// A store that refuses to start.
struct RefusingStore : KC_IGP_WRAPPER_TEST {
    // The base Init is not called, so nothing it does for a working store, such as confirming
    // products, takes place.
    bool Init(const std::string&, void*, KCStoreManager*) override { return false; }
};

TEST_F(StoreManager, ProductsStayUnconfirmedWithoutAWorkingStore) {
    // The store has to be exchanged before Load, because Load is what starts it.
    manager.wrapper = std::make_unique<RefusingStore>();
    EXPECT_FALSE(manager.Load(doc.document_element(), "default", nullptr));
    // Load returned false, yet the products were read: a refused start costs the confirmation and
    // the price text, not the list.
    ASSERT_EQ(manager.products.size(), 5u);
    EXPECT_FALSE(manager.products[0].valid);
    EXPECT_EQ(manager.products[0].priceText, "");

    KCStoreManager none;
    // Having no wrapper at all is not an error: Load returns true here, where a store that refuses
    // makes it return false.
    none.wrapper.reset();
    EXPECT_TRUE(none.Load(doc.document_element(), "default", nullptr));
    EXPECT_EQ(none.products.size(), 5u);
    EXPECT_FALSE(none.products[0].valid);
}

TEST_F(StoreManager, APurchaseSucceedsAfterTwoSecondsOfTicks) {
    const float sixtyFourth = 1.0f / 64.0f;  // exact in binary
    struct Case {
        const char* name;
        std::vector<float> before;  // ticks that end before 2.0 s
        float last;                 // the tick that reaches 2.0 s
    };
    // 127 frames of 1/64 s add up to 1.984375 s and the 128th gives exactly 2.0 s. The last case
    // jumps from 1.5 s to 2.5 s and must still end the purchase once.
    const Case cases[] = {
        {"1.99 s then 0.01 s", {1.99f}, 0.01f},
        {"frames of 1/64 s", std::vector<float>(127, sixtyFourth), sixtyFourth},
        {"one long frame", {}, 2.0f},
        {"a frame past the end", {1.5f}, 1.0f},
    };
    // Loaded once for all cases, so each later case also shows that the purchase before it left no
    // elapsed time behind.
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate.calls.clear();
        manager.wrapper->Purchase("id.pack02");
        EXPECT_EQ(delegate.calls, Calls{"started"});
        EXPECT_TRUE(manager.wrapper->IsPurchasePending());
        EXPECT_EQ(Store().pendingProduct, manager.FindProduct("pack02"));
        for (float dt : c.before) Tick(dt);
        EXPECT_EQ(delegate.calls, Calls{"started"});
        Tick(c.last);
        // Both reports arrive within the one tick. The cancelled failure without a product follows
        // a success too, so a delegate must not read it as this product having failed.
        EXPECT_EQ(delegate.calls, (Calls{"started", "succeeded:pack02", "failed:null:cancelled"}));
        EXPECT_FALSE(manager.wrapper->IsPurchasePending());
        EXPECT_EQ(Store().pendingProduct, nullptr);
        // Nothing more follows.
        Tick(5.0f);
        // Five more seconds would be enough for a second pair of reports if the timer kept running
        // after the end.
        EXPECT_EQ(delegate.calls.size(), 3u);
    }
}

TEST_F(StoreManager, APurchaseWhileOneIsPendingIsIgnored) {
    Load();
    manager.wrapper->Purchase("id.life");
    Tick(1.0f);
    // Neither a known nor an unknown id may touch the pending product. The unknown one matters
    // because on an idle store it resets that product to null.
    manager.wrapper->Purchase("id.error");
    manager.wrapper->Purchase("no such id");
    EXPECT_EQ(Store().pendingProduct, manager.FindProduct("life"));
    // A purchase asked for from inside the reports is ignored too.
    delegate.onSucceeded = [&] { manager.wrapper->Purchase("id.error"); };
    delegate.onFailed = [&] { manager.wrapper->Purchase("id.error"); };
    // 1.0 s + 1.0 s reaches the limit, so the ignored requests in between did not restart the
    // timer.
    Tick(1.0f);
    EXPECT_EQ(delegate.calls, (Calls{"started", "succeeded:life", "failed:null:cancelled"}));
    // The request made inside the closing report was ignored as well, so the purchase counts as
    // pending until both reports have returned.
    EXPECT_FALSE(manager.wrapper->IsPurchasePending());
    Tick(3.0f);
    EXPECT_EQ(delegate.calls.size(), 3u);

    // Once it has ended the next purchase runs.
    delegate.onSucceeded = nullptr;
    delegate.onFailed = nullptr;
    manager.wrapper->Purchase("id.error");
    Tick(2.0f);
    EXPECT_EQ(delegate.calls, (Calls{"started", "succeeded:life", "failed:null:cancelled", "started",
                                     "succeeded:error", "failed:null:cancelled"}));
}

TEST_F(StoreManager, UnknownProductsAndAMissingDelegateStartNothing) {
    ASSERT_TRUE(manager.Load(doc.document_element(), "default", nullptr));
    // No delegate yet: the product is remembered but no purchase runs.
    manager.wrapper->Purchase("id.life");
    // The lookup comes before the check for a delegate, which is why the product is set although
    // nothing started.
    EXPECT_EQ(Store().pendingProduct, manager.FindProduct("life"));
    EXPECT_FALSE(manager.wrapper->IsPurchasePending());
    Tick(3.0f);

    manager.delegate = &delegate;
    manager.wrapper->Purchase("id.capital");
    manager.wrapper->Purchase("ID.LIFE");
    // An unknown id clears the product remembered above. "id.capital" was not loaded as a product,
    // and "ID.LIFE" fails because ids compare with case.
    EXPECT_EQ(Store().pendingProduct, nullptr);
    EXPECT_FALSE(manager.wrapper->IsPurchasePending());
    Tick(3.0f);
    EXPECT_TRUE(delegate.calls.empty());

    // Restore and Draw do nothing in the test store.
    manager.wrapper->Restore();
    manager.wrapper->Draw();
    EXPECT_TRUE(delegate.calls.empty());
    manager.wrapper->Purchase("id.life");
    // The same id that started nothing without a delegate starts now, so the refused requests left
    // the store usable.
    EXPECT_EQ(delegate.calls, Calls{"started"});
}

TEST_F(StoreManager, TheProcessWideManagerUsesTheTestStore) {
    KCStoreManager& instance = KCStoreManager::Instance();
    EXPECT_EQ(&instance, &KCStoreManager::Instance());
    // The cast yields null for any other store type, so this checks the actual type that Store()
    // takes for granted.
    EXPECT_NE(dynamic_cast<KC_IGP_WRAPPER_TEST*>(instance.wrapper.get()), nullptr);
}

TEST_F(StoreManager, TheInAppFixtureHasEveryProductTheGameApplies) {
    const char* data = std::getenv("KEL_TEST_DATA");
    // Building a string from a null pointer is undefined, so the test has to stop here when the
    // variable is not set.
    ASSERT_NE(data, nullptr);
    pugi::xml_document fixture;
    ASSERT_TRUE(fixture.load_file((std::string(data) + "/inapp/products.xml").c_str()));
    KCStoreManager m;
    ASSERT_TRUE(m.Load(fixture.document_element(), KCStoreManager::kDefaultAppKey, nullptr));
    EXPECT_EQ(m.wrapper->appKey, KCStoreManager::kDefaultAppKey);
    struct Case {
        const char* name;
        int kind;
    };
    for (const Case c : {Case{"life", 0}, Case{"error", 0}, Case{"life_refill", 0}, Case{"second_chance", 0},
                         Case{"pack02", 1}}) {
        SCOPED_TRACE(c.name);
        const KS_PRODUCT* p = m.FindProduct(c.name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->kind, c.kind);
        EXPECT_TRUE(p->valid);
        EXPECT_FALSE(p->productId.empty());
        // Would return another record if two products shared an id and the other one were found
        // first.
        EXPECT_EQ(m.FindProductById(p->productId), p);
    }
}

}  // namespace
