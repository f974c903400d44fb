// Advertising: provider ids by name, and the desktop registry that stays
// empty because every provider's wrapper refuses to start.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/core/KCPropertyMap.h"
#include "game/progress/KCAdRegistry.h"
#include "game/progress/KCAdWrapperTest.h"

namespace {

// Matching is by exact, case-sensitive name: "admob" gives 2, while "AdMob", "iad " with its
// trailing space and the empty name all give 11, the answer for a name that is not known.
TEST(AdRegistry, ProviderIdsByExactName) {
    struct Case {
        const char* name;
        int id;
    };
    for (const Case c : {Case{"iad", 0}, Case{"iad_fs", 1}, Case{"admob", 2}, Case{"chartboost", 3},
                         Case{"adbuddiz", 4}, Case{"adcolony", 5}, Case{"gamehouse", 6}, Case{"flurry", 7},
                         Case{"sponsorpay", 8}, Case{"tapjoy", 9}, Case{"AdMob", 11}, Case{"IAD", 11},
                         Case{"iad ", 11}, Case{"", 11}, Case{"unity", 11}}) {
        EXPECT_EQ(KCAdRegistry::ProviderId(c.name), c.id) << c.name;
    }
    // Test wrappers exist for the ten known providers only.
    KCAdRegistry registry;
    // The range runs past both ends of the known ids 0 to 9, so it also covers -1 and the 11 that
    // ProviderId gives for unknown names.
    for (int id = -1; id <= 12; ++id) {
        std::unique_ptr<KIAdWrapper> wrapper = registry.NewWrapper(id);
        EXPECT_EQ(wrapper != nullptr, id >= 0 && id <= 9) << id;
        // For an id without a wrapper the pointer is null, and dynamic_cast of null gives null, so
        // the block is skipped.
        if (auto* test = dynamic_cast<KCAdWrapperTest*>(wrapper.get())) {
            EXPECT_EQ(test->registry, &registry);
            EXPECT_FALSE(test->Init(KCPropertyMap()));
        }
    }
}

TEST(AdRegistry, EveryDesktopProviderIsRefusedSoTheRegistryStaysEmpty) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<ads><ad>
      <provider><param key="name" value="admob"/><param key="unit" value="banner-1"/></provider>
      <provider><param key="name" value="chartboost"/></provider>
      <provider><param key="name" value="admob"/></provider>
      <provider><param key="name" value="AdMob"/></provider>
      <provider><param key="unit" value="no name"/></provider>
      <provider/>
    </ad></ads>)"));
    KCAdRegistry registry;
    // Load answers true although no provider gets registered: refused, repeated, unknown and
    // nameless entries do not make it fail, and neither does the null node below.
    EXPECT_TRUE(registry.Load(doc.document_element().child("ad")));
    EXPECT_TRUE(registry.Load(pugi::xml_node()));
    EXPECT_TRUE(registry.wrappers.empty());
    for (int id = -1; id <= 12; ++id) EXPECT_EQ(registry.Find(id), nullptr) << id;
    EXPECT_TRUE(KCAdRegistry::Instance().wrappers.empty());
}

TEST(AdRegistry, AProviderIsRegisteredAtMostOnce) {
    KCAdRegistry registry;
    // The wrapper goes straight into the map, because CreateWrapper would refuse it on the desktop
    // and leave nothing to collide with.
    auto first = std::make_unique<KCAdWrapperTest>(&registry);
    // Taken before the move, which leaves first null; the registry owns the wrapper from then on.
    KIAdWrapper* held = first.get();
    registry.wrappers[KCAdRegistry::kAdMob] = std::move(first);
    KCPropertyMap settings;
    settings.SetString("name", "admob");
    EXPECT_FALSE(registry.CreateWrapper(settings));
    // The same pointer shows that the second attempt did not replace the first wrapper.
    EXPECT_EQ(registry.Find(KCAdRegistry::kAdMob), held);
    EXPECT_EQ(registry.wrappers.size(), 1u);
    // A provider the desktop refuses is not registered; an unknown one gets
    // no wrapper at all.
    settings.SetString("name", "tapjoy");
    EXPECT_FALSE(registry.CreateWrapper(settings));
    settings.SetString("name", "unknown");
    EXPECT_FALSE(registry.CreateWrapper(settings));
    EXPECT_EQ(registry.wrappers.size(), 1u);
}

}  // namespace
