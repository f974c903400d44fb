// The shipped store and trophies documents: every tier and trophy the game
// looks for is there, with the value type the game reports, and a new
// player starts with no trophy.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/core/KelEngine.h"
#include "engine/resources/KCResourceManager.h"
#include "game/progress/KCStoreItem.h"
#include "game/progress/KCStoreManager.h"
#include "game/progress/KCTrophyList.h"
#include "game/progress/gcPlayer.h"
#include "tests/support/ResourcesFolder.h"

namespace {

// Used twice: below KEL_RESOURCES_DIR as the source of the copies, and inside the test's own
// folder as their destination.
const char* const kRepository = "data/share/main/other";

// Each test gets its own copy of the two documents and its own resource manager, which stands in
// for the global one while the test runs.
class ProgressDocuments : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* file : {"store.xml", "trophies.xml"}) {
            // Binary mode keeps line ends as they are, so the copy matches the source byte for
            // byte.
            std::ifstream in(std::string(KEL_RESOURCES_DIR) + "/" + kRepository + "/" + file, std::ios::binary);
            ASSERT_TRUE(in) << file;
            std::ostringstream bytes;
            bytes << in.rdbuf();
            folder.Write(std::string(kRepository) + "/" + file, bytes.str());
        }
        // The old pointer is saved before it is replaced. TearDown puts it back, because manager
        // is a member of the fixture and the global would otherwise point to a destroyed object.
        previous = KEL::g_ResourceManager;
        KEL::g_ResourceManager = &manager;
        ASSERT_EQ(manager.LoadRepository(kRepository), 1);
    }
    void TearDown() override { KEL::g_ResourceManager = previous; }

    KELTest::ResourcesFolder folder;
    KCResourceManager manager;
    KCResourceManager* previous = nullptr;
};

TEST_F(ProgressDocuments, TheStoreHasThreeTiersOfLivesAndMistakesAndTwoEndlessItems) {
    // In a resource name a space, not a slash, parts the repository from the file.
    pugi::xml_document* doc = KEL::AcquireXml("data/share/main/other store.xml");
    ASSERT_NE(doc, nullptr);
    KCStoreItemList store;
    ASSERT_TRUE(store.Load(doc->document_element()));
    // The list is searched long after this release, so it must not depend on nodes of the
    // document.
    KEL::ReleaseXml(doc);

    for (const char* kind : {"life", "error"}) {
        SCOPED_TRACE(kind);
        int tiers = 0;
        int count = 0;
        int price = 0;
        // Feeding each value back in as the next count climbs the tiers. With values 3, 5 and 7
        // the counts would be 0, 3, 5 and 7, and the last search returns null and ends the loop.
        while (KCStoreItem* item = store.FindItem(kind, count)) {
            // Has to be fatal: an endless item is found for whatever count, so the loop would
            // never reach null.
            ASSERT_FALSE(item->IsEndless());
            EXPECT_GT(item->GetValue(), count);
            EXPECT_GT(item->Find("price")->asInt, price);  // dearer with every tier
            EXPECT_FALSE(item->GetText("annotation").empty());
            count = item->GetValue();
            price = item->Find("price")->asInt;
            ++tiers;
        }
        EXPECT_EQ(tiers, 3);
    }
    for (const char* kind : {"life_refill", "refill_hint"}) {
        SCOPED_TRACE(kind);
        // The huge count rules out ordinary tiers, leaving an endless item as the expected match.
        KCStoreItem* item = store.FindItem(kind, 1000000);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->IsEndless());
        EXPECT_EQ(item->GetValue(), -1);  // buying it leaves the item counts alone
        EXPECT_GT(item->Find("price")->asInt, 0);
    }

    // Every product an item names exists in the in-app fixture edition.
    pugi::xml_document products;
    // KEL_TEST_DATA must be set in the environment, since a std::string can't be built from a null
    // pointer.
    ASSERT_TRUE(products.load_file((std::string(std::getenv("KEL_TEST_DATA")) + "/inapp/products.xml").c_str()));
    KCStoreManager purchases;
    ASSERT_TRUE(purchases.Load(products.document_element(), KCStoreManager::kDefaultAppKey, nullptr));
    // A std::function rather than auto, because the lambda calls itself by name to reach nested
    // tiers. It captures by reference, so purchases must outlive it.
    std::function<void(const KCStoreItem&)> check = [&](const KCStoreItem& item) {
        const std::string product = item.GetText("inapp");
        // An empty product means the item isn't tied to an in-app purchase, and there is nothing
        // to look up.
        if (!product.empty()) {
            EXPECT_NE(purchases.FindProduct(product), nullptr) << product;
        }
        for (const auto& child : item.children) check(*child);
    };
    for (const auto& item : store.items) check(*item);
}

TEST_F(ProgressDocuments, EveryTrophyTheGameEvaluatesHasOneConditionOfItsValueType) {
    KCTrophyList trophies;
    ASSERT_TRUE(trophies.Load("data/share/main/other trophies.xml"));
    struct Case {
        const char* name;
        int type;
    };
    using C = KS_TROPHY_CONDITION;
    const Case cases[] = {
        {"achievements_txt_training01_name", C::kBool},   {"achievements_txt_pack01_name", C::kFloat},
        {"achievements_txt_pack02_name", C::kFloat},      {"achievements_txt_pack03_name", C::kFloat},
        {"achievements_txt_pack04_name", C::kFloat},      {"achievements_txt_pack05_name", C::kFloat},
        {"achievements_txt_hints01_no_name", C::kUint},   {"achievements_txt_noerrors01_name", C::kUint},
        {"achievements_txt_hints01_name", C::kUint},      {"achievements_txt_intime01_name", C::kFloat},
        {"achievements_txt_lives01_buy_name", C::kInt},   {"achievements_txt_stars01_name", C::kUint},
        {"achievements_txt_stars02_name", C::kUint},      {"achievements_txt_stars03_name", C::kUint},
        {"achievements_txt_currency01_name", C::kUint},   {"achievements_txt_currency02_name", C::kUint},
        {"achievements_txt_currency03_name", C::kUint},   {"achievements_txt_alltrophies_name", C::kBool},
    };
    // With the sizes equal and each of the 18 different names found below, the document can't hold
    // a further trophy unnoticed. A new trophy needs a row in the table.
    ASSERT_EQ(trophies.trophies.size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const G_TROPHY* t = trophies.FindTrophy(c.name);
        ASSERT_NE(t, nullptr);
        // Fatal, because the next lines read conditions[0].
        ASSERT_EQ(t->conditions.size(), 1u);
        EXPECT_EQ(t->conditions[0].valueType, c.type);
        // The game reports values without a name.
        EXPECT_EQ(t->conditions[0].name, "");
        EXPECT_FALSE(t->desc.empty());
        EXPECT_GT(t->bonus, 0);
    }

    // A new player's values complete nothing.
    const gcPlayer player;
    // The setter fills in whichever member suits the trophy's condition type, and a fresh value is
    // made for each report, so nothing carries over from one trophy to the next.
    auto report = [&](const char* name, auto set) {
        KS_TROPHY_VALUE v;
        set(v);
        EXPECT_FALSE(trophies.Report(name, v)) << name;
    };
    report("achievements_txt_training01_name", [&](KS_TROPHY_VALUE& v) { v.valueBool = player.passed_tutorial; });
    report("achievements_txt_pack01_name", [](KS_TROPHY_VALUE& v) { v.valueFloat = 0.0f; });
    // Streaks and money are reported from their "_max" companions, which keep the best value
    // reached even after spending or a reset. hint_use has no companion and is reported directly.
    for (const auto& [name, key] : {std::pair{"achievements_txt_hints01_no_name", "without_hint_in_row_max"},
                                    std::pair{"achievements_txt_noerrors01_name", "without_error_in_row_max"},
                                    std::pair{"achievements_txt_hints01_name", "hint_use"},
                                    std::pair{"achievements_txt_currency01_name", "money_max"},
                                    std::pair{"achievements_txt_currency02_name", "money_max"},
                                    std::pair{"achievements_txt_currency03_name", "money_max"}}) {
        report(name, [&](KS_TROPHY_VALUE& v) { v.valueUint = player.statistic.Find(key)->asUnsigned; });
    }
    // The best time starts at 9999 in a new player, not at 0, so it doesn't pass for a very fast
    // level.
    report("achievements_txt_intime01_name",
           [&](KS_TROPHY_VALUE& v) { v.valueFloat = player.statistic.Find("level_time_min")->asFloat; });
    for (const char* stars : {"achievements_txt_stars01_name", "achievements_txt_stars02_name",
                              "achievements_txt_stars03_name"}) {
        report(stars, [](KS_TROPHY_VALUE& v) { v.valueUint = 0; });
    }
    report("achievements_txt_alltrophies_name", [](KS_TROPHY_VALUE& v) { v.valueBool = false; });

    // Buying the first tier of lives completes the lives trophy.
    pugi::xml_document* doc = KEL::AcquireXml("data/share/main/other store.xml");
    ASSERT_NE(doc, nullptr);
    KCStoreItemList store;
    store.Load(doc->document_element());
    KEL::ReleaseXml(doc);
    KS_TROPHY_VALUE lives;
    // Count 0 selects the first tier whose value is above 0. That value goes into valueInt because
    // this trophy's condition is kInt.
    lives.valueInt = store.FindItem("life", 0)->GetValue();
    EXPECT_TRUE(trophies.Report("achievements_txt_lives01_buy_name", lives));

    // Completing the pack and the tutorial completes their trophies.
    KS_TROPHY_VALUE done;
    // One value serves three reports: the pack trophy has a kFloat condition, the tutorial and
    // all-trophies ones have kBool.
    done.valueFloat = 1.0f;
    done.valueBool = true;
    EXPECT_TRUE(trophies.Report("achievements_txt_pack01_name", done));
    EXPECT_TRUE(trophies.Report("achievements_txt_training01_name", done));
    EXPECT_TRUE(trophies.Report("achievements_txt_alltrophies_name", done));
}

TEST_F(ProgressDocuments, EveryTrophyHasItsPicturesAndTextsAndEveryPackItsTrophy) {
    KCTrophyList trophies;
    ASSERT_TRUE(trophies.Load("data/share/main/other trophies.xml"));
    pugi::xml_document strings;
    ASSERT_TRUE(strings.load_file((std::string(KEL_RESOURCES_DIR) + "/data/en/strings.xml").c_str()));
    // Finds a spreadsheet row whose first cell holds exactly this key. The key is pasted between
    // single quotes, so it must not contain one itself.
    auto hasText = [&](const std::string& key) {
        const std::string query = "//Row[Cell[1]/Data='" + key + "']";
        return !strings.select_nodes(query.c_str()).empty();
    };
    // The title text serves as the sign that this data set shows trophies at all. Without it the
    // per-trophy texts aren't required, but the pictures still are.
    const bool showsTrophies = hasText("trophy_title");
    // A picture's resource name "data/share/trophies x.png" is the file
    // data/share/trophies/x.png of the data set: a PNG of 96 x 96.
    auto isPicture = [](const std::string& texture) {
        // Only the first space separates folder and file; later ones stay in the file name. A name
        // without a space, such as the empty value of a missing attribute, is no picture.
        const std::size_t space = texture.find(' ');
        if (space == std::string::npos) return false;
        std::ifstream in(std::string(KEL_RESOURCES_DIR) + "/" + texture.substr(0, space) + "/" +
                             texture.substr(space + 1),
                         std::ios::binary);
        // 24 bytes reach just to the end of the height: 8 of signature, 4 of chunk length, 4 of
        // chunk type, then width and height with 4 each. A shorter file fails the read and is
        // rejected.
        unsigned char header[24] = {};
        if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
        // PNG stores numbers with the highest byte first, so the bytes 0, 0, 0, 0x60 give 96.
        const unsigned width = (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
        const unsigned height = (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23];
        return header[1] == 'P' && header[2] == 'N' && header[3] == 'G' && width == 96 && height == 96;
    };
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((std::string(KEL_RESOURCES_DIR) + "/" + kRepository + "/trophies.xml").c_str()));
    // Reads the attributes from the XML file itself, while the pack check further down uses the
    // loaded list.
    for (pugi::xml_node trophy : doc.child("trophies").children("trophy")) {
        const std::string name = trophy.attribute("name").value();
        SCOPED_TRACE(name);
        EXPECT_TRUE(isPicture(trophy.attribute("image_open").value()));
        EXPECT_TRUE(isPicture(trophy.attribute("image_close").value()));
        // The std::string on one side makes this compare the characters; two plain char pointers
        // would be compared by address.
        EXPECT_NE(std::string(trophy.attribute("image_open").value()), trophy.attribute("image_close").value());
        // Wherever the data set shows trophies, each has its title and
        // description.
        if (showsTrophies) {
            EXPECT_TRUE(hasText(name));
            EXPECT_TRUE(hasText(trophy.attribute("desc").value()));
        }
    }
    EXPECT_TRUE(hasText("achievements_txt_pack02_name"));
    // Every regular pack of the data set is evaluated for its trophy.
    int packs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KEL_RESOURCES_DIR)) {
        const std::string folder = entry.path().filename().string();
        // rfind with position 0 can match only at the start, which makes it a prefix test:
        // "pack01" passes and "mypack" doesn't. The whole folder name then goes into the trophy
        // name, as in achievements_txt_pack01_name.
        if (!entry.is_directory() || folder.rfind("pack", 0) != 0) continue;
        ++packs;
        EXPECT_NE(trophies.FindTrophy("achievements_txt_" + folder + "_name"), nullptr) << folder;
    }
    // Keeps the loop from passing without having checked anything, for instance when no pack
    // folder is found.
    EXPECT_GE(packs, 2);
}

}  // namespace
