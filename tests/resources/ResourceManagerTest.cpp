// The resource manager: names, mounting, conversion, reference counts and
// collections, plug-in kinds, the fatal load error and use from two threads.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/KS_CALLBACK.h"
#include "engine/core/KelEngine.h"
#include "engine/platform/KelFiles.h"
#include "engine/resources/KCResourceKinds.h"
#include "engine/resources/KCResourceManager.h"
#include "tests/resources/PackedText.h"
#include "tests/support/ResourcesFolder.h"
#include "tools/packer/KCPacker.h"

using KELTest::Packed;
using KELTest::ResourcesFolder;

namespace {

// A resources folder with the main repository, two folder repositories and
// a zip repository, and a manager that is the engine's.
class ResourceManagerTest : public ::testing::Test {
protected:
    // Only writes files and makes this manager the one the KEL functions use; each test mounts
    // what it needs. The three fonts.xml files have different root elements, so the root name
    // tells which repository a lookup chose.
    void SetUp() override {
        folder.Write("fonts.xml", "<main/>");
        folder.Write("main_only.xml", "<m/>");
        folder.Write("data/share/font/fonts.xml", "<font/>");
        folder.Write("data/share/font/only_font.xml", "<f/>");
        folder.Write("data/share/main/other/sound.xml", Packed("<sound/>"));
        // The element is never closed, so the file can be listed and found but not parsed.
        folder.Write("data/share/main/other/broken.xml", "<open>");
        folder.WriteZip("data/share/pack.zip", {{"fonts.xml", "<zip/>"}, {"sub/level.xml", "<level/>"}});
        KEL::g_ResourceManager = &manager;
    }
    // The manager is destroyed after this, so the global must not go on pointing at it.
    void TearDown() override { KEL::g_ResourceManager = nullptr; }

    // Takes a reference and gives it back at once, so counts are unchanged after the call. The
    // returned name lives inside the document, which stays in memory until a collection frees it,
    // so use it before the next FreeUnusedResources. An empty string means that nothing was found
    // or parsed.
    const char* RootName(const char* name) {
        pugi::xml_document* doc = manager.AcquireXml(name);
        const char* root = doc != nullptr ? doc->first_child().name() : "";
        if (doc != nullptr) manager.ReleaseXml(doc);
        return root;
    }

    // Declared before the manager, so it is destroyed after it and the files outlast the manager
    // that reads them.
    ResourcesFolder folder;
    KCResourceManager manager;
};

}  // namespace

TEST_F(ResourceManagerTest, NamesOfOneTwoAndThreeWords) {
    // The mount order matters to the one-word cases: fonts.xml is in all three repositories and
    // must come from the main one.
    ASSERT_EQ(KEL::LoadRepository(""), 1);
    ASSERT_EQ(KEL::LoadRepository("data/share/font"), 1);
    ASSERT_EQ(KEL::LoadRepository("data/share/pack.zip"), 1);
    // Two words name a repository and a file, and a miss there does not fall back to the others:
    // main_only.xml is mounted, yet asking for it in the font folder finds nothing. Names of three
    // words find nothing, and a second space already makes an empty word in the middle.
    struct Case {
        const char* name;
        const char* root;  // "" when nothing is found
    } cases[] = {
        {"data/share/font fonts.xml", "font"},
        {"data/share/pack.zip fonts.xml", "zip"},
        {"data/share/pack.zip sub/level.xml", "level"},
        {"fonts.xml", "main"},                       // main repository first
        {"only_font.xml", "f"},                      // then the repositories in mount order
        {"data/share/font main_only.xml", ""},       // only the named repository is searched
        {"data/share/main/other sound.xml", ""},     // not mounted: looked up whole
        {"data/share/font  fonts.xml", ""},          // two spaces in a row: three words
        {"a b c", ""},
        {"", ""},
        {"data/share/font", ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(RootName(c.name), c.root) << c.name;
    EXPECT_EQ(manager.Find(nullptr), nullptr);

    // The same name found nothing above; mounting its folder is all that changes.
    ASSERT_EQ(KEL::LoadRepository("data/share/main/other"), 1);
    EXPECT_STREQ(RootName("data/share/main/other sound.xml"), "sound") << "packed in a folder repository";
}

// The results are 1 when something was mounted or updated, -1 when there is nothing to mount, and
// -110 when the repository is already mounted and its files are the same.
TEST_F(ResourceManagerTest, MountingResults) {
    EXPECT_EQ(KEL::LoadRepository(nullptr), -1);
    EXPECT_EQ(KEL::LoadRepository("missing"), -1);
    folder.Write("plain.bin", "not a zip");
    EXPECT_EQ(KEL::LoadRepository("plain.bin"), -1);
    // The file lies one level down, in .keep, so the folder has no files of its own and cannot be
    // mounted.
    folder.Write("emptydir/.keep/x", "");  // only a sub-folder
    EXPECT_EQ(KEL::LoadRepository("emptydir"), -1);

    EXPECT_EQ(KEL::LoadRepository("data/share/font"), 1);
    EXPECT_EQ(KEL::LoadRepository("data/share/font"), -110);
    EXPECT_EQ(manager.repositories.size(), 1u);

    // A held record survives a second mount that adds a file.
    pugi::xml_document* held = manager.AcquireXml("data/share/font fonts.xml");
    // The test goes on to compare this pointer and release it, so it stops here if there is no
    // document.
    ASSERT_NE(held, nullptr);
    folder.Write("data/share/font/new.xml", "<new/>");
    // The new file makes the second mount succeed, but it updates the repository that is there and
    // does not add another.
    EXPECT_EQ(KEL::LoadRepository("data/share/font"), 1);
    EXPECT_EQ(manager.repositories.size(), 1u);
    EXPECT_STREQ(RootName("data/share/font new.xml"), "new");
    // The same document pointer shows that the record and its converted payload were kept.
    // Replacing them would leave the holder with a dead pointer.
    EXPECT_EQ(manager.Find("data/share/font fonts.xml")->data, held);
    EXPECT_TRUE(manager.ReleaseXml(held));

    // A file that replaced another (same count) is still picked up.
    std::filesystem::remove(folder.Path("data/share/font/new.xml"));
    folder.Write("data/share/font/newer.xml", "<newer/>");
    // The folder has three files before and after the swap, so comparing counts alone would miss
    // the change.
    EXPECT_EQ(KEL::LoadRepository("data/share/font"), 1);
    EXPECT_STREQ(RootName("data/share/font newer.xml"), "newer");
    // Nothing changed since the last mount, which brings the "already mounted" result back.
    EXPECT_EQ(KEL::LoadRepository("data/share/font"), -110);
}

TEST_F(ResourceManagerTest, ReferenceCountsAndCollections) {
    ASSERT_EQ(KEL::LoadRepository("data/share/font"), 1);
    const char* name = "data/share/font fonts.xml";
    // Find takes no reference: after the two acquisitions below the count is 2, not 3.
    KCResource* r = manager.Find(name);
    ASSERT_NE(r, nullptr);

    pugi::xml_document* a = manager.AcquireXml(name);
    pugi::xml_document* b = manager.AcquireXml(name);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b) << "converted once";
    EXPECT_EQ(r->refCount, 2);
    // The release returns true only when the last reference goes, so the first of two returns
    // false.
    EXPECT_FALSE(manager.ReleaseXml(a));
    KEL::FreeUnusedResources();
    EXPECT_TRUE(r->loaded) << "one reference is left";
    EXPECT_EQ(manager.FindByData(a), r);

    EXPECT_TRUE(manager.ReleaseXml(b));
    // The result counts records without references, not freed documents: only_font.xml was never
    // loaded but is one of the two.
    EXPECT_EQ(KEL::FreeUnusedResources(), 2) << "both records of the repository had no references";
    EXPECT_FALSE(r->loaded);
    EXPECT_EQ(r->data, nullptr);
    // The document is gone, so its pointer serves only as a value to look up and must not be
    // followed.
    EXPECT_EQ(manager.FindByData(a), nullptr);

    // The file changed meanwhile: the next acquisition parses it again.
    folder.Write("data/share/font/fonts.xml", "<changed/>");
    // The record outlives its payload, so the same name works again without a new mount and reads
    // the file as it is now.
    EXPECT_STREQ(RootName(name), "changed");

    // Releasing what nobody holds, or another kind, changes nothing.
    EXPECT_FALSE(manager.ReleaseXml(nullptr));
    int local = 0;
    // The address of a local belongs to no record, so it is looked up and refused.
    EXPECT_FALSE(manager.ReleaseXml(&local));
}

TEST_F(ResourceManagerTest, ConversionFailuresAndKinds) {
    ASSERT_EQ(KEL::LoadRepository("data/share/main/other"), 1);
    // Mounting lists files without parsing them, so a malformed one still gets a record; the
    // failure appears at the first conversion.
    KCResource* broken = manager.Find("data/share/main/other broken.xml");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->GetXml(), nullptr);
    // A failed conversion leaves the record as if it had never been loaded: no data and no kind.
    EXPECT_EQ(broken->data, nullptr);
    EXPECT_EQ(broken->kind, KCResource::kKindNone);
    EXPECT_EQ(manager.AcquireXml("data/share/main/other broken.xml"), nullptr);
    EXPECT_EQ(broken->refCount, 0) << "no payload, no reference";

    // A document asked for as another kind: null, the document stays.
    KCResource* sound = manager.Find("data/share/main/other sound.xml");
    pugi::xml_document* doc = sound->GetXml();
    ASSERT_NE(doc, nullptr);
    // A payload is not converted from one kind to another. While the record holds a document, a
    // request for any other kind gets null and leaves the document and its kind as they were.
    EXPECT_EQ(sound->GetPayload(KCResource::kKindTexture), nullptr);
    EXPECT_EQ(sound->GetPayload(77), nullptr) << "no converter for that kind";
    EXPECT_EQ(sound->data, doc);
    EXPECT_EQ(sound->kind, KCResource::kKindXml);
    // The pointer is right but the kind is not, so the release is refused.
    EXPECT_FALSE(manager.ReleaseTexture(doc));

    // The file vanished before its first use: null, nothing recorded.
    std::filesystem::remove(folder.Path("data/share/main/other/broken.xml"));
    EXPECT_EQ(broken->GetXml(), nullptr);
}

namespace {

// Keeps the bytes and the option it was made from, so the test can see that both reached the
// converter.
struct FakePayload {
    std::string bytes;
    int option = 0;
};
// Counts the releases, which shows when the manager frees a payload and that it does not do so
// twice.
int g_Released = 0;

}  // namespace

TEST_F(ResourceManagerTest, PlugInKindsConvertAndRelease) {
    constexpr int kKind = 42;
    KS_RESOURCE_CONVERTER c;
    // Returning null refuses the bytes and counts as a failed conversion. The options pointer is
    // passed on untyped, so the caller and the converter must agree that it points to an int; null
    // gives option 0.
    c.convert = [](KS_RESOURCE_BYTES& bytes, const void* options) -> void* {
        // The size is tested first, since an empty file has no first byte to look at.
        if (bytes.size == 0 || bytes.data[0] == '!') return nullptr;
        auto* p = new FakePayload;
        p->bytes.assign(reinterpret_cast<const char*>(bytes.data), static_cast<size_t>(bytes.size));
        p->option = options != nullptr ? *static_cast<const int*>(options) : 0;
        return p;
    };
    c.release = [](void* p) {
        ++g_Released;
        delete static_cast<FakePayload*>(p);
    };
    // Kinds that are built in cannot be replaced, so the call returns false and documents go on
    // being parsed as before.
    EXPECT_FALSE(KCResourceKinds::Register(KCResource::kKindXml, c)) << "documents are built in";
    ASSERT_TRUE(KCResourceKinds::Register(kKind, c));
    g_Released = 0;

    folder.Write("kinds/good.bin", "payload");
    folder.Write("kinds/bad.bin", "!refused");
    ASSERT_EQ(KEL::LoadRepository("kinds"), 1);
    int option = 5;
    auto* p = static_cast<FakePayload*>(manager.Acquire("kinds good.bin", kKind, &option));
    ASSERT_NE(p, nullptr);
    // The converter sees the added zero as well: seven letters give a size of 8.
    EXPECT_EQ(p->bytes, std::string("payload") + '\0');
    EXPECT_EQ(p->option, 5);
    EXPECT_EQ(manager.Acquire("kinds bad.bin", kKind), nullptr);
    EXPECT_EQ(manager.Find("kinds good.bin")->GetXml(), nullptr) << "held as another kind";

    EXPECT_FALSE(manager.ReleaseXml(p)) << "the kind must match";
    // This only drops the reference. The converter's release runs at the collection that follows,
    // and the refused bad.bin never had a payload, so the count becomes 1.
    EXPECT_TRUE(manager.ReleasePayload(p, kKind));
    KEL::FreeUnusedResources();
    EXPECT_EQ(g_Released, 1);

    // At shutdown only memory kinds are freed by the manager.
    {
        // A second manager in its own scope, so that its destruction can be watched. The global
        // points to it only for the load and is set back before it goes.
        KCResourceManager other;
        KEL::g_ResourceManager = &other;
        ASSERT_EQ(other.LoadRepository("kinds"), 1);
        void* q = other.Acquire("kinds good.bin", kKind);
        ASSERT_NE(q, nullptr);
        KEL::g_ResourceManager = &manager;
        // The record still holds this pointer when the manager is destroyed. The manager must
        // leave it alone, or it would be freed twice and the count below would be 3.
        c.release(q);  // the subsystem frees its own payloads before it goes
    }
    EXPECT_EQ(g_Released, 2);
    // The registry is shared by the whole process, so the kind is taken out again before other
    // tests run.
    KCResourceKinds::Unregister(kKind);
}

TEST_F(ResourceManagerTest, UnloadingAHeldRepositoryWaitsForItsRelease) {
    ASSERT_EQ(KEL::LoadRepository("data/share/pack.zip"), 1);
    pugi::xml_document* doc = manager.AcquireXml("data/share/pack.zip sub/level.xml");
    ASSERT_NE(doc, nullptr);
    // The unload returns true although a held document keeps the repository mounted, so the result
    // alone does not tell that it is gone.
    EXPECT_TRUE(KEL::UnloadRepository("data/share/pack.zip"));
    EXPECT_NE(manager.FindRepository("data/share/pack.zip"), nullptr) << "still held";

    KEL::ReleaseResource(doc);
    KEL::FreeUnusedResources();
    // With the reference released and the payload collected, a second request leaves no repository
    // behind. Names that were never mounted, and null, also count as unloaded.
    EXPECT_TRUE(KEL::UnloadRepository("data/share/pack.zip"));
    EXPECT_EQ(manager.FindRepository("data/share/pack.zip"), nullptr);
    EXPECT_EQ(manager.Find("data/share/pack.zip sub/level.xml"), nullptr);
    EXPECT_TRUE(KEL::UnloadRepository("never mounted"));
    EXPECT_TRUE(KEL::UnloadRepository(nullptr));
}

TEST_F(ResourceManagerTest, MainRepositoryRecordsGoWhenTheirPayloadIsFreed) {
    ASSERT_EQ(KEL::LoadRepository(""), 1);
    // Only the two files directly in the resources folder count; those under data/ do not belong
    // to the main repository.
    EXPECT_EQ(manager.mainFiles.size(), 2u);
    pugi::xml_document* doc = manager.AcquireXml("main_only.xml");
    ASSERT_NE(doc, nullptr);
    // For the main repository the unload returns false while a record is held. The unheld
    // fonts.xml goes at once, and main_only.xml can still be found until it is released.
    EXPECT_FALSE(KEL::UnloadRepository(""));
    EXPECT_EQ(manager.mainFiles.size(), 1u) << "the held record stays, marked";
    EXPECT_NE(manager.Find("main_only.xml"), nullptr);
    manager.ReleaseXml(doc);
    // This collection frees the document and drops the marked record with it, where an unmarked
    // record would stay.
    KEL::FreeUnusedResources();
    EXPECT_TRUE(manager.mainFiles.empty());
    EXPECT_EQ(manager.Find("main_only.xml"), nullptr);

    // Loaded again before the collection: the record is kept.
    ASSERT_EQ(KEL::LoadRepository(""), 1);
    doc = manager.AcquireXml("main_only.xml");
    EXPECT_FALSE(KEL::UnloadRepository(""));
    // Mounting again takes the mark off the held record, so the later collection frees its
    // document but leaves the record, and both names are known again.
    ASSERT_EQ(KEL::LoadRepository(""), 1);
    manager.ReleaseXml(doc);
    KEL::FreeUnusedResources();
    EXPECT_EQ(manager.mainFiles.size(), 2u);
    EXPECT_STREQ(RootName("main_only.xml"), "m");
}

TEST_F(ResourceManagerTest, MainRepositoryOfAnEmptyFolder) {
    // Removes both files of the main repository; the data folder stays, so the folder itself is
    // not empty, yet there is no file to list.
    std::filesystem::remove(folder.Path("fonts.xml"));
    std::filesystem::remove(folder.Path("main_only.xml"));
    EXPECT_EQ(KEL::LoadRepository(""), 0);
    folder.Write("fonts.xml", "<main/>");
    // Mounted before the main repository, so the name fonts.xml is already taken when the main
    // files are listed.
    ASSERT_EQ(KEL::LoadRepository("data/share/font"), 1);
    // Cleared so that the text checked below can only come from the next call.
    KEL::g_LastError.clear();
    EXPECT_EQ(KEL::LoadRepository(""), 1) << "a file was listed";
    EXPECT_TRUE(manager.mainFiles.empty()) << "its name is known from a repository already";
    EXPECT_EQ(KEL::g_LastError, "Main repository is empty");
}

TEST_F(ResourceManagerTest, TwoThreadsAcquireAndReleaseTogether) {
    ASSERT_EQ(KEL::LoadRepository("data/share/font"), 1);
    ASSERT_EQ(KEL::LoadRepository("data/share/pack.zip"), 1);
    std::atomic<int> failures{0};
    // Runs on two new threads and on the test's own, with two of the three using the same
    // document. The failure count is atomic because they all add to it.
    auto worker = [&](const char* name) {
        for (int i = 0; i < 200; ++i) {
            pugi::xml_document* doc = manager.AcquireXml(name);
            // Reading the document here relies on the reference just taken: another thread may be
            // collecting at the same moment and must not free it.
            if (doc == nullptr || !doc->first_child()) ++failures;
            manager.ReleaseXml(doc);
            // Each worker collects 20 times, at 0, 10 and so on up to 190. This makes documents
            // disappear and be parsed again while the other threads ask for them.
            if (i % 10 == 0) manager.FreeUnused();
        }
    };
    std::thread a(worker, "data/share/font fonts.xml");
    std::thread b(worker, "data/share/pack.zip sub/level.xml");
    worker("data/share/font fonts.xml");
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    // Every acquisition was paired with a release, so a lost update of the count would show up
    // here as a value other than 0.
    EXPECT_EQ(manager.Find("data/share/font fonts.xml")->refCount, 0);
}

TEST(FatalLoadError, ShowsTheFilesPathAndExitsWithMinusOne) {
    EXPECT_EQ(KEL::FatalLoadErrorText("data/share/main/other/sound.xml"),
              "Ошибка загрузки \"data/share/main/other/sound.xml\".\n"
              "Файл не найден или ошибка синтаксиса. Например: не закрыт какой-либо узел");
    // This style runs the test program anew for each death test instead of only forking, which
    // suits a process that uses threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // One line on stderr, naming the file's path, not the resource's name.
    EXPECT_EXIT(KEL::FatalLoadError("data/share/main/other sound.xml"), ::testing::ExitedWithCode(255),
                "Kelvane: cannot load \"data/share/main/other/sound.xml\": the file is missing or malformed\n"
                "Kelvane: the program ended with code -1\n");
    // Called from a second thread, the error must still end the whole process, so the join never
    // returns. The exit status keeps only the low eight bits, so code -1 is seen as 255.
    EXPECT_EXIT(
        {
            std::thread t([] { KEL::FatalLoadError("loader.xml"); });
            t.join();
        },
        ::testing::ExitedWithCode(255), "\"loader.xml\"");
}

// The path a load error names for a resource name: where the file it found
// is, or the name's two words joined as a path.
TEST_F(ResourceManagerTest, TheLoadErrorNamesTheFilesPath) {
    // All four are mounted so that a one-word name can be traced to the place it was found:
    // only_font.xml resolves to the font folder, and main_only.xml to no folder at all.
    ASSERT_EQ(KEL::LoadRepository(""), 1);
    ASSERT_EQ(KEL::LoadRepository("data/share/font"), 1);
    ASSERT_EQ(KEL::LoadRepository("data/share/main/other"), 1);
    ASSERT_EQ(KEL::LoadRepository("data/share/pack.zip"), 1);
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"data/share/main/other sound.xml", "data/share/main/other/sound.xml"},
        {"data/share/main/other broken.xml", "data/share/main/other/broken.xml"},  // there, but malformed
        {"only_font.xml", "data/share/font/only_font.xml"},                        // one word, found
        {"main_only.xml", "main_only.xml"},
        {"data/share/pack.zip sub/level.xml", "data/share/pack.zip/sub/level.xml"},
        {"data/share/gameplay effects.xml", "data/share/gameplay/effects.xml"},  // not mounted
        {"pack01/level01.xml", "pack01/level01.xml"},                              // a path already
        {"nowhere.xml", "nowhere.xml"},
    };
    // Only the location is worked out, so a malformed file is named like any other, and an entry
    // of a zip is written as if the archive were a folder.
    for (const auto& c : cases) EXPECT_EQ(KEL::ResourceFilePath(c.name), c.path) << c.name;
}
