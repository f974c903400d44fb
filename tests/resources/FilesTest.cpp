// The file layer: the resources folder, listings, archive sniffing, packed
// files and zip entries, with the failures bad data must give.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/core/KS_CALLBACK.h"
#include "engine/platform/KCPaths.h"
#include "engine/platform/KelFiles.h"
#include "engine/resources/KCResource.h"
#include "tests/resources/PackedText.h"
#include "tests/support/ResourcesFolder.h"
#include "tests/support/ZipImage.h"
#include "tools/packer/KCPacker.h"

namespace fs = std::filesystem;
using KELTest::Packed;
using KELTest::ResourcesFolder;
using KELTest::ZipEntry;

namespace {

// Writes the lowest byte first: the cast keeps the low eight bits of each shifted value, so 5012
// (0x1394) becomes the bytes 94 13 00 00.
std::string LittleEndian(std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
    return s;
}

// Loads a file of a container; the bytes (or empty) and the result code.
struct Loaded {
    // Load overwrites this with LoadResource's result, so 0 is only the value before the call.
    int rc = 0;
    std::string bytes;
};

// Fills in a record by hand and loads it through KCPaths directly, with no repository mounted. The
// checks inside are EXPECT and not ASSERT, because ASSERT returns without a value and does not
// compile in a function that returns one.
Loaded Load(const std::string& container, const std::string& name) {
    KCResource r;
    r.container = container;
    r.name = name;
    Loaded out;
    out.rc = KCPaths::Instance().LoadResource(&r);
    // Copied by size and not as a C string, so embedded zeros survive. The copy has to be made
    // before FreePayload gives the bytes up.
    if (r.data != nullptr) out.bytes.assign(static_cast<const char*>(r.data), static_cast<size_t>(r.size));
    EXPECT_TRUE(out.rc == KEL::kFileLoaded || r.data == nullptr) << "a failed load keeps no bytes";
    // With an empty name only the container is asked for, and the load can succeed without any
    // bytes, so the kind is checked for named files alone.
    if (out.rc == KEL::kFileLoaded && !name.empty()) {
        EXPECT_EQ(r.kind, KCResource::kKindBytes);
    }
    r.FreePayload(false);
    return out;
}

// The seed makes the bytes the same on every run, since the standard fixes the output of mt19937.
// Random bytes hardly compress, which makes them the opposite case to a long run of one letter.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen());
    return s;
}

// A global because the callback is a plain function with no object of the test to reach. The test
// sets it to zero before its first Init.
int g_ReadyCalls = 0;
int CountReady(void*) {
    ++g_ReadyCalls;
    return 0;
}

}  // namespace

TEST(Paths, StartUpCreatesTheResourcesFolderOnceAndMakesItCurrent) {
    ResourcesFolder folder;
    KCPaths& paths = KCPaths::Instance();
    fs::path start = fs::path(folder.Root()) / "deep" / "start";
    fs::create_directories(start);
    // Init takes the working folder as its base, so this has to be set before the call for the
    // expected paths to hold.
    fs::current_path(start);
    KEL::g_OnResourcesReady = KS_CALLBACK::Create(&CountReady);
    g_ReadyCalls = 0;

    paths.Init();
    // path::string() gives no trailing slash here, while the folder fields of KCPaths end with
    // one, so it is added before comparing.
    EXPECT_EQ(paths.baseFolder, start.string() + "/");
    EXPECT_EQ(paths.resourcesFolder, start.string() + "/Resources/");
    EXPECT_EQ(paths.currentFolder, paths.resourcesFolder);
    EXPECT_TRUE(fs::is_directory(paths.resourcesFolder));
    EXPECT_EQ(fs::current_path().string() + "/", paths.resourcesFolder);
    EXPECT_EQ(g_ReadyCalls, 1);

    // An existing folder is only made current.
    fs::current_path(start);
    // The first Init left Resources as the working folder, so the test went back to the start
    // folder to find the same Resources again. The count of 1 shows that the callback runs when
    // the folder is created and not when it is found.
    paths.Init();
    EXPECT_EQ(g_ReadyCalls, 1);
    // The test owns the callback it created. The global is cleared with it, or a later Init in the
    // same process could call a deleted object.
    delete KEL::g_OnResourcesReady;
    KEL::g_OnResourcesReady = nullptr;
}

TEST(Paths, MakeDirectoriesCreatesEveryMissingParent) {
    ResourcesFolder folder;
    // Mixes both separators and ends with a slash: a backslash has to split folders just as a
    // slash does, giving a/b/c/d and not one folder named "a\b".
    std::string deep = folder.Path("a\\b/c/d/");
    EXPECT_TRUE(KEL::MakeDirectories(deep.c_str()));
    EXPECT_TRUE(fs::is_directory(folder.Path("a/b/c/d")));
    EXPECT_TRUE(KEL::MakeDirectories(folder.Path("a/b").c_str())) << "an existing folder";
    folder.Write("file", "x");
    EXPECT_FALSE(KEL::MakeDirectories(folder.Path("file/below").c_str())) << "a file is in the way";
}

// Three bytes are enough to recognise a zip and two are not. A file that is readable but no
// archive gives 0, even when it is empty, while a file that cannot be opened gives -1, so callers
// can tell the two apart.
TEST(Files, SniffArchive) {
    ResourcesFolder folder;
    struct Case {
        const char* name;
        std::string bytes;
        int expected;
    } cases[] = {
        {"zip", std::string("PK\x03\x04rest", 8), KEL::kZipSignature},
        {"three", std::string("PK\x03", 3), KEL::kZipSignature},
        {"two", "PK", 0},
        {"empty", "", 0},
        {"text", "<xml/>", 0},
    };
    for (const Case& c : cases) {
        folder.Write(c.name, c.bytes);
        EXPECT_EQ(KEL::SniffArchive(folder.Path(c.name).c_str()), c.expected) << c.name;
    }
    EXPECT_EQ(KEL::SniffArchive(folder.Path("missing").c_str()), -1);
}

TEST(Files, ListingsAreSortedCaseInsensitivelyWithTiesByteWise) {
    ResourcesFolder folder;
    // Some names differ only in case, so the folder must be on a case-sensitive file system;
    // elsewhere the second write would replace the first file.
    for (const char* name : {"b.xml", "B.xml", "a.xml", "_x", "C", "a.XmL"}) folder.Write(std::string("d/") + name, "x");
    fs::create_directories(folder.Path("d/sub2"));
    fs::create_directories(folder.Path("d/Sub1"));

    std::deque<std::string> files = KEL::ListDirectory(folder.Path("d"));
    // The order follows from comparing in lower case: '_' (0x5F) comes before 'a' (0x61), though
    // it would come after 'Z' (0x5A) in upper case. Names equal but for case fall back to their
    // bytes, so a.XmL precedes a.xml because 'X' is 0x58 and 'x' is 0x78. The two sub-folders are
    // left out.
    EXPECT_EQ(files, (std::deque<std::string>{"_x", "a.XmL", "a.xml", "B.xml", "b.xml", "C"}));
    std::deque<std::string> dirs;
    // Mode 1 lists the folders instead of the files, in the same order.
    KEL::ListDirectoryInto(folder.Path("d").c_str(), dirs, 1, "*");
    EXPECT_EQ(dirs, (std::deque<std::string>{"Sub1", "sub2"}));
    // One list serves both calls: mode 2 adds nothing even for a folder with content, and a
    // missing folder adds nothing and raises no error.
    std::deque<std::string> none;
    KEL::ListDirectoryInto(folder.Path("d").c_str(), none, 2, "*");
    KEL::ListDirectoryInto(folder.Path("nowhere").c_str(), none, 0, "*");
    EXPECT_TRUE(none.empty());

    // Zip entries follow the same ordering as files on disk. A folder entry keeps its slash, and
    // "A/" comes before "a/b.txt" because, case aside, it is a prefix of it.
    folder.WriteZip("z.zip", {{"z.txt", "1"}, {"A/", ""}, {"a/b.txt", "2"}, {"M.txt", "3"}});
    std::deque<std::string> entries;
    KEL::ListZipEntries(folder.Path("z.zip").c_str(), entries);
    EXPECT_EQ(entries, (std::deque<std::string>{"A/", "a/b.txt", "M.txt", "z.txt"}));
}

TEST(PackedFiles, RoundTripsThroughThePacker) {
    ResourcesFolder folder;
    // Covers no data, a short text, a long run that packs very small, bytes that hardly pack, and
    // embedded zeros. The last string is given its length, 4 + 1 + 5 + 1 + 6 = 17, since a plain C
    // string would end after "with".
    const std::string cases[] = {
        "",
        "<doc>hello</doc>",
        std::string(200000, 'z'),
        RandomBytes(70000, 7),
        std::string("with\0zeros\0inside", 17),
    };
    int i = 0;
    for (const std::string& plain : cases) {
        std::string name = "f" + std::to_string(i++);
        folder.Write(name, Packed(plain));
        Loaded got = Load("", name);
        ASSERT_EQ(got.rc, KEL::kFileLoaded) << name;
        // One zero byte follows the plain data and is included in the size, so the empty case
        // loads as one byte and not as none.
        EXPECT_EQ(got.bytes, plain + '\0') << name << ": unpacked, with the terminating zero counted";
    }
}

TEST(PackedFiles, ThePackerToolWritesTheSameForm) {
    ResourcesFolder folder;
    folder.Write("in.xml", "<a>abcabcabcabcabc</a>");
    // PackFile reports through its return value: an empty string means success, anything else is
    // an error text, as for the missing input below.
    EXPECT_EQ(KelPack::PackFile(folder.Path("in.xml"), folder.Path("out.xml")), "");
    Loaded got = Load("", "out.xml");
    EXPECT_EQ(got.rc, KEL::kFileLoaded);
    EXPECT_EQ(got.bytes, std::string("<a>abcabcabcabcabc</a>") + '\0');
    EXPECT_NE(KelPack::PackFile(folder.Path("none"), folder.Path("x")), "");
}

TEST(PackedFiles, BadDataIsAFailureCode) {
    ResourcesFolder folder;
    std::string text = "<doc>" + std::string(5000, 'q') + "</doc>";
    // The packed form is the six letters of the magic, four bytes of plain size with the lowest
    // first, then the stream. That is why the stream starts at offset 10 wherever it is cut out
    // below.
    std::string good = Packed(text);
    std::string corrupt = good;
    // Starts at 12, so the magic, the size field and the first two stream bytes stay intact and
    // the failure comes from unpacking. XOR with a non-zero constant changes each byte it touches.
    for (size_t i = 12; i < corrupt.size(); i += 7) corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
    std::string header = "kellzo";
    // The declared size has to match exactly. The text has 5 + 5000 + 6 = 5011 bytes, and both
    // 5012 and 5010 are refused, as are bytes after the end of the stream. The two huge sizes must
    // end in the same short read although the file holds only a few bytes.
    struct Case {
        const char* name;
        std::string bytes;
        int expected;
    } cases[] = {
        {"size field cut short", header + "\x10\x00", KEL::kFileCannotOpen},
        {"header only", header + LittleEndian(100), KEL::kFileShortRead},
        {"stream cut short", good.substr(0, good.size() / 2), KEL::kFileShortRead},
        {"corrupt stream", corrupt, KEL::kFileShortRead},
        {"declared larger", header + LittleEndian(static_cast<std::uint32_t>(text.size() + 1)) + good.substr(10),
         KEL::kFileShortRead},
        {"declared smaller", header + LittleEndian(static_cast<std::uint32_t>(text.size() - 1)) + good.substr(10),
         KEL::kFileShortRead},
        {"declared 4 GiB", header + LittleEndian(0xFFFFFFFFu) + good.substr(10), KEL::kFileShortRead},
        {"declared 200 MiB from 40 bytes", header + LittleEndian(200u << 20) + std::string(40, '\0'),
         KEL::kFileShortRead},
        {"trailing garbage", good + "junk", KEL::kFileShortRead},
    };
    // Each case overwrites the same file, so every load must read from disk again.
    for (const Case& c : cases) {
        folder.Write("bad", c.bytes);
        EXPECT_EQ(Load("", "bad").rc, c.expected) << c.name;
    }
    // Not the magic: read as it is.
    folder.Write("kell", "kellz");
    // Five letters of the magic are not enough to count as packed, so the file comes back
    // unchanged with the usual zero added.
    EXPECT_EQ(Load("", "kell").bytes, std::string("kellz") + '\0');
    EXPECT_EQ(Load("", "missing").rc, KEL::kFileCannotOpen);
    // A missing container has its own code, apart from a missing file inside a container that
    // exists.
    EXPECT_EQ(Load("nosuchfolder", "x").rc, KEL::kFileMissing);
}

TEST(ZipFiles, EntriesReadWithTheirExactSize) {
    ResourcesFolder folder;
    std::string big = RandomBytes(300000, 3);
    // Holds two names that differ only in case and one of 600 characters, so lookups must compare
    // exactly and must not cut long names.
    folder.WriteZip("data/pack.zip", {{"a.xml", "<a/>"},
                                      {"sub/b.bin", big, false},
                                      {"empty", ""},
                                      {"A.xml", "upper"},
                                      {std::string(600, 'n'), "long name"}});
    // Entry names match by case and by full path: "b.bin" does not find "sub/b.bin". Unlike files
    // on disk, entries come back without an added zero, so "<a/>" is exactly four bytes. The empty
    // name succeeds with no bytes.
    struct Case {
        const char* name;
        int rc;
        std::string bytes;
    } cases[] = {
        {"a.xml", KEL::kFileLoaded, "<a/>"},
        {"A.xml", KEL::kFileLoaded, "upper"},
        {"sub/b.bin", KEL::kFileLoaded, big},
        {"empty", KEL::kFileLoaded, ""},
        {"b.bin", KEL::kFileCannotOpen, ""},
        {"a.XML", KEL::kFileCannotOpen, ""},
        {"", KEL::kFileLoaded, ""},
    };
    for (const Case& c : cases) {
        Loaded got = Load("data/pack.zip", c.name);
        EXPECT_EQ(got.rc, c.rc) << c.name;
        EXPECT_EQ(got.bytes, c.bytes) << c.name;
    }
    EXPECT_EQ(Load("data/pack.zip", std::string(600, 'n')).bytes, "long name");
    folder.Write("notzip", "plain");
    // A file that exists but is no zip gives the same code as a container that is not there.
    EXPECT_EQ(Load("notzip", "a.xml").rc, KEL::kFileMissing);
}

TEST(ZipFiles, BadEntriesAreShortReads) {
    ResourcesFolder folder;
    std::string data = "<doc>some text</doc>";
    // Flipping one bit of the checksum is enough to make it wrong, while the data and its declared
    // size stay right.
    ZipEntry badCrc{"crc.xml", data};
    badCrc.raw = true;
    badCrc.crc = KELTest::Crc32(data) ^ 1;
    badCrc.declaredSize = data.size();
    // The copy keeps the raw form and the declared size and differs only in having the right
    // checksum. It is the control: as it loads, the other entries must fail because of the one
    // field changed in each.
    ZipEntry goodRaw = badCrc;
    goodRaw.name = "good.xml";
    goodRaw.crc = KELTest::Crc32(data);
    ZipEntry longer = goodRaw;
    longer.name = "longer.xml";
    // Declares 30 bytes where the entry holds 20.
    longer.declaredSize = data.size() + 10;
    ZipEntry huge = goodRaw;
    huge.name = "huge.xml";
    // 3 GiB, which no longer fits a signed 32-bit integer; the ull suffix keeps the shift itself
    // from overflowing.
    huge.declaredSize = 3ull << 30;
    folder.WriteZip("bad.zip", {badCrc, goodRaw, longer, huge});

    EXPECT_EQ(Load("bad.zip", "good.xml").bytes, data) << "the crafted archive is readable";
    EXPECT_EQ(Load("bad.zip", "crc.xml").rc, KEL::kFileShortRead);
    EXPECT_EQ(Load("bad.zip", "longer.xml").rc, KEL::kFileShortRead);
    EXPECT_EQ(Load("bad.zip", "huge.xml").rc, KEL::kFileShortRead);

    // A truncated archive cannot be opened at all.
    std::string whole;
    {
        std::ifstream in(folder.Path("bad.zip"), std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A zip is opened through its end record, which sits at the tail and takes 22 bytes when there
    // is no comment. Cutting 30 bytes removes it, so even the good entry is out of reach.
    folder.Write("cut.zip", whole.substr(0, whole.size() - 30));
    EXPECT_EQ(Load("cut.zip", "good.xml").rc, KEL::kFileMissing);
}

// Archives as common tools write them: zip64 headers on small entries (as
// `zip -fz` makes them) and entries of methods the engine cannot expand.
TEST(ZipFiles, Zip64AndOtherMethods) {
    ResourcesFolder folder;
    std::string text = "<doc>stored</doc>";
    // The random part hardly compresses and the run of one letter compresses well, so a single
    // entry of 300000 bytes covers both.
    std::string big = RandomBytes(200000, 5) + std::string(100000, 'x');
    // The bytes of a bzip2 stream's start: handed out, they would pass for data.
    std::string bzip = std::string("BZh91AY&SY") + RandomBytes(40, 6);
    // The third field is the zip method number: 0 is stored, 8 deflate, 12 bzip2 and 14 LZMA. Only
    // the first two can be expanded here.
    std::vector<KELTest::ZipImageEntry> entries = {
        {"a.xml", text, 0},
        {"sub/big.bin", big, 8},
        {"empty", "", 0},
        {"b.bz2.xml", bzip, 12},
        {"c.lzma.xml", bzip, 14},
        {"badcrc.xml", text, 8, 1},
    };
    // The same entries are written with and without zip64 headers, and the results must not
    // differ.
    for (bool zip64 : {true, false}) {
        SCOPED_TRACE(zip64 ? "zip64" : "plain");
        folder.Write("z.zip", KELTest::ZipImage(entries, zip64));
        std::deque<std::string> names;
        KEL::ListZipEntries(folder.Path("z.zip").c_str(), names);
        // Entries of a method that cannot be expanded are still listed; they fail only when
        // loaded.
        EXPECT_EQ(names.size(), entries.size());
        const struct {
            const char* name;
            int rc;
            std::string bytes;
        } cases[] = {
            {"a.xml", KEL::kFileLoaded, text},
            {"sub/big.bin", KEL::kFileLoaded, big},
            {"empty", KEL::kFileLoaded, ""},
            {"b.bz2.xml", KEL::kFileShortRead, ""},
            {"c.lzma.xml", KEL::kFileShortRead, ""},
            {"badcrc.xml", KEL::kFileShortRead, ""},
        };
        for (const auto& c : cases) {
            Loaded got = Load("z.zip", c.name);
            EXPECT_EQ(got.rc, c.rc) << c.name;
            // Compared inside EXPECT_TRUE so that a mismatch prints the size and not up to 300000
            // raw bytes.
            EXPECT_TRUE(got.bytes == c.bytes) << c.name << ": " << got.bytes.size() << " bytes";
        }
    }
}
