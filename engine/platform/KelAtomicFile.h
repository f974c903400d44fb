#pragma once
// Safe reading and writing of the per-user files. A save goes to a temporary
// file in the same folder, is flushed to the disk and then renamed over the
// old file, so that a crash or a full disk leaves either the old file or the
// new one whole, never a mix. Failures are reported on stderr and to the
// caller, never swallowed.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace KEL {

// Writes `bytes` as the whole new content of `path` (the folder must exist).
// A symbolic link is written through: the file it points to (followed to the
// end of a chain, created when missing) is replaced, beside it, and the link
// stays. The new file keeps the old one's mode (permission bits). True on success. On failure the old file is untouched, the temporary file
// is removed, a one-line reason is printed on stderr and stored in *error
// when given.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

enum class KReadFileResult { Ok, Missing, Unreadable };

// The most bytes a save file is read up to: far beyond what the game writes
// (tens of thousands of profiles), so a larger file is not one of its saves.
constexpr std::size_t kMostSaveBytes = std::size_t{1} << 30;

// Reads the whole file into `out`. Missing when there is no file at the path,
// Unreadable when it exists but cannot be read whole: not a plain file (a
// folder, a named pipe, a device; a link is followed), no access, an I/O
// error, or more than `mostBytes` long. Never waits for a writer and never
// reads past `mostBytes`.
KReadFileResult ReadWholeFile(const std::filesystem::path& path, std::string& out,
                              std::size_t mostBytes = kMostSaveBytes);

// Renames the file to its name + `suffix`, or + `suffix` + ".1", ".2" ...
// when that name is taken, so no earlier copy is replaced. Returns the new
// path, or an empty path (with a reason on stderr) when it could not be moved.
std::filesystem::path MoveFileAside(const std::filesystem::path& path, const std::string& suffix);

// Test seam: called with the temporary file's path after it has been written
// and flushed, just before it is renamed over the target. Null removes it.
using KS_BEFORE_COMMIT_FN = void (*)(const std::filesystem::path& temporary);
void SetBeforeCommitHook(KS_BEFORE_COMMIT_FN hook);

}  // namespace KEL
