#pragma once
// Files and folders: the engine's result codes for file loading, folder
// creation, archive sniffing and sorted listings of folders and zip archives.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace KEL {

// Result codes of the file layer.
constexpr int kFileLoaded = 1;
constexpr int kFileMissing = -1;        // repository or archive missing or unreadable
constexpr int kFileCannotOpen = -108;   // the file cannot be opened (or is not in the archive)
constexpr int kFileShortRead = -109;    // short read, corrupt or oversized data
constexpr int kFileAlreadyMounted = -110;

// Largest unpacked size the engine accepts for one file (packed file or zip
// entry); anything declaring more is refused before allocating.
constexpr std::uint64_t kMaxFileSize = 256ull * 1024 * 1024;

// The zip local-header signature as SniffArchive reports it ('P', 'K', 3).
constexpr int kZipSignature = 0x34B50;

// The engine's last error text for the application.
extern std::string g_LastError;

// The process's current directory with forward slashes (also stored as the
// paths' current folder).
const char* GetWorkingDirectory();
// Creates a folder and every missing parent; true when it exists afterwards.
bool MakeDirectories(const char* path);
// -1 when the file cannot be opened, kZipSignature when it starts with 'P',
// 'K', 3, else 0.
int SniffArchive(const char* path);
// Appends the entry names of a zip archive (stored form, folders with their
// trailing '/'), sorted; nothing when the archive cannot be opened.
void ListZipEntries(const char* path, std::deque<std::string>& out);
// Appends the names of the regular files (mode 0) or sub-folders (mode 1) of
// a folder, sorted; pattern "*" matches every name (other patterns match
// the names that end in "." + pattern). Other modes append nothing.
void ListDirectoryInto(const char* folder, std::deque<std::string>& out, int mode, const char* pattern);
// The regular files of a folder, sorted.
std::deque<std::string> ListDirectory(const std::string& folder);

// The listing order: ASCII case-insensitive, ties byte-wise.
bool ListingLess(std::string_view a, std::string_view b);
void SortListing(std::deque<std::string>& names);

}  // namespace KEL
