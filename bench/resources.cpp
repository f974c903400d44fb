// Mounting repositories of many files and looking every name up: a folder
// and a zip archive of N files each. Look-ups should stay flat as N grows.
#include <benchmark/benchmark.h>
#include <minizip/zip.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/KCPaths.h"
#include "engine/resources/KCResourceManager.h"

namespace fs = std::filesystem;

namespace {

// Multiplying by 7919 modulo the prime 100003 scatters the order while keeping names distinct for
// i below 100003: 1 gives file_7919.xml and 13 gives file_2944.xml.
std::string FileName(int i) { return "file_" + std::to_string(i * 7919 % 100003) + ".xml"; }

// A temporary resources folder holding "folder<N>" and "archive<N>.zip".
struct Fixture {
    std::string root;

    Fixture() {
        char pattern[] = "/tmp/kelbench.XXXXXX";
        // mkdtemp rewrites the X's in place, so pattern is the real folder name from here on. The
        // process moves into it before KCPaths is consulted.
        if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) std::abort();
        root = pattern;
        KCPaths& paths = KCPaths::Instance();
        if (paths.baseFolder != root + "/") {
            if (chdir(pattern) != 0) std::abort();
            paths.Init();
        }
    }
    ~Fixture() {
        // The error_code overload keeps a failed removal from throwing out of a destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Builds both repositories of size n once; the library calls a benchmark function several
    // times while it settles on an iteration count, and later calls return at once.
    void Make(int n) {
        if (made.count(n) != 0) return;
        made[n] = true;
        std::string resources = KCPaths::Instance().resourcesFolder;
        std::string folder = resources + "folder" + std::to_string(n);
        fs::create_directories(folder);
        zipFile zf = zipOpen64((resources + "archive" + std::to_string(n) + ".zip").c_str(), APPEND_STATUS_CREATE);
        if (zf == nullptr) std::abort();
        std::string body = "<doc/>";
        for (int i = 0; i < n; ++i) {
            std::ofstream(folder + "/" + FileName(i)) << body;
            zip_fileinfo info{};
            // Method and level 0 store the entry uncompressed. An entry must be closed before the
            // next is opened, hence the chain of three calls.
            if (zipOpenNewFileInZip(zf, ("sub/" + FileName(i)).c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0,
                                    0) != ZIP_OK ||
                zipWriteInFileInZip(zf, body.data(), static_cast<unsigned>(body.size())) != ZIP_OK ||
                zipCloseFileInZip(zf) != ZIP_OK) {
                std::abort();
            }
        }
        // Writes the archive's central directory, which a reader needs to find the entries.
        zipClose(zf, nullptr);
    }

    std::map<int, bool> made;
};

// A function-local static, set up on the first call and destroyed at exit, so all benchmarks here
// share the files.
Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

std::string Repository(bool zip, int n) { return zip ? "archive" + std::to_string(n) + ".zip" : "folder" + std::to_string(n); }

void Mount(benchmark::State& state, bool zip) {
    int n = static_cast<int>(state.range(0));
    TheFixture().Make(n);
    std::string repo = Repository(zip, n);
    for (auto _ : state) {
        // Built and destroyed inside the loop, so the time covers a fresh manager's set-up and
        // teardown as well as the mount.
        KCResourceManager manager;
        if (manager.LoadRepository(repo.c_str()) != 1) state.SkipWithError("mount failed");
        benchmark::DoNotOptimize(manager.repositories.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Every name of the repository, as "repository name" (two words) or as the
// bare file name (one word, searched in the main repository first and then
// in mount order, with the other repository mounted before it).
void LookUp(benchmark::State& state, bool zip, bool oneWord) {
    int n = static_cast<int>(state.range(0));
    TheFixture().Make(n);
    KCResourceManager manager;
    manager.LoadMainRepository();
    manager.LoadRepository(Repository(!zip, n).c_str());
    std::string repo = Repository(zip, n);
    if (manager.LoadRepository(repo.c_str()) != 1) state.SkipWithError("mount failed");
    // Names are put together before the timed loop, which leaves the string building out of the
    // measurement. For the archive of 1000, i = 1 gives "archive1000.zip sub/file_7919.xml", or
    // just "sub/file_7919.xml" as one word.
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) {
        std::string file = zip ? "sub/" + FileName(i) : FileName(i);
        names.push_back(oneWord ? file : repo + " " + file);
    }
    for (auto _ : state) {
        for (const std::string& name : names) {
            KCResource* r = manager.Find(name.c_str());
            if (r == nullptr) state.SkipWithError("not found");
            benchmark::DoNotOptimize(r);
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_MountFolder(benchmark::State& s) { Mount(s, false); }
void BM_MountZip(benchmark::State& s) { Mount(s, true); }
void BM_LookUpFolderTwoWords(benchmark::State& s) { LookUp(s, false, false); }
void BM_LookUpZipTwoWords(benchmark::State& s) { LookUp(s, true, false); }
void BM_LookUpFolderOneWord(benchmark::State& s) { LookUp(s, false, true); }
void BM_LookUpZipOneWord(benchmark::State& s) { LookUp(s, true, true); }

}  // namespace

// One iteration of a look-up covers all n names, so flat look-ups show as ten times the time from
// 1000 to 10000, with items per second unchanged.
BENCHMARK(BM_MountFolder)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MountZip)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookUpFolderTwoWords)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookUpZipTwoWords)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookUpFolderOneWord)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookUpZipOneWord)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
