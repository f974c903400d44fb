/*
 * Lists folders and zip archives in one shared order, creates chains of folders and recognises zip
 * files by their first bytes. Both listings gather names in a local deque, sort that and append
 * it, so names the caller already holds keep their places. Filesystem calls report through an
 * error_code instead of throwing, and a listing that cannot be opened appends nothing.
 */
#include "engine/platform/KelFiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/platform/KCPaths.h"
#include "engine/platform/KCZipArchive.h"

namespace fs = std::filesystem;

namespace KEL {

std::string g_LastError;

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool MatchesPattern(const std::string& name, const char* pattern) {
    if (pattern == nullptr || std::string_view(pattern) == "*") return true;
    // The dot is part of the match and case counts: "txt" takes "a.txt" but neither "atxt" nor
    // "a.TXT".
    std::string suffix = std::string(".") + pattern;
    return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

bool ListingLess(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char ca = LowerAscii(a[i]);
        char cb = LowerAscii(b[i]);
        // Compared as unsigned, so bytes above 127 sort after ASCII even where char is signed.
        if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Names that differ only in case still get a fixed order: "A" (65) comes before "a" (97).
    return a < b;
}

void SortListing(std::deque<std::string>& names) {
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return ListingLess(a, b); });
}

const char* GetWorkingDirectory() {
    KCPaths& paths = KCPaths::Instance();
    paths.currentFolder = KCPaths::CurrentDirectory();
    // The pointer leads into the shared paths object and holds only until currentFolder changes
    // again.
    return paths.currentFolder.c_str();
}

bool MakeDirectories(const char* path) {
    if (path == nullptr || *path == '\0') return false;
    std::error_code ec;
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    if (fs::is_directory(p, ec)) return true;
    // Each prefix ending in '/' (and the whole path) is created when missing.
    std::string prefix;
    // "a/b/c" is tried as "a/", then "a/b/", then "a/b/c", so a parent exists before its child.
    for (size_t i = 0; i < p.size(); ++i) {
        prefix += p[i];
        bool last = i + 1 == p.size();
        if (p[i] != '/' && !last) continue;
        if (prefix == "/" || fs::exists(prefix, ec)) continue;
        // create_directory also returns false for a folder that appeared since the check above;
        // only a path that is still no folder fails.
        if (!fs::create_directory(prefix, ec) && !fs::is_directory(prefix, ec)) return false;
    }
    return fs::is_directory(p, ec);
}

int SniffArchive(const char* path) {
    if (path == nullptr) return -1;
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return -1;
    unsigned char head[3] = {0, 0, 0};
    size_t got = std::fread(head, 1, 3, f);
    std::fclose(f);
    // The bytes 0x50, 0x4B, 0x03, lowest first, make 0x34B50. A file shorter than three bytes
    // gives 0.
    if (got == 3 && head[0] == 'P' && head[1] == 'K' && head[2] == 3) return kZipSignature;
    return 0;
}

void ListZipEntries(const char* path, std::deque<std::string>& out) {
    KCZipArchive zip;
    if (path == nullptr || !zip.Open(path)) return;
    std::deque<std::string> names;
    zip.ListEntries(names);
    SortListing(names);
    out.insert(out.end(), names.begin(), names.end());
}

void ListDirectoryInto(const char* folder, std::deque<std::string>& out, int mode, const char* pattern) {
    if (folder == nullptr || (mode != 0 && mode != 1)) return;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return;
    std::deque<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        // A failed step ends the walk, and the names read so far are still listed.
        if (ec) break;
        const fs::directory_entry& e = *it;
        // Both tests follow symbolic links, so a link is listed as what it points to.
        bool wanted = mode == 0 ? e.is_regular_file(ec) : e.is_directory(ec);
        if (!wanted) continue;
        std::string name = e.path().filename().string();
        if (name == "." || name == ".." || !MatchesPattern(name, pattern)) continue;
        names.push_back(std::move(name));
    }
    SortListing(names);
    out.insert(out.end(), names.begin(), names.end());
}

std::deque<std::string> ListDirectory(const std::string& folder) {
    std::deque<std::string> out;
    ListDirectoryInto(folder.c_str(), out, 0, "*");
    return out;
}

}  // namespace KEL
