#pragma once
// Safe reading and writing of the per-user files. A save goes to a temporary
// file in the same folder, is flushed to the disk and then renamed over the
// old file, so that a crash or a full disk leaves either the old file or the
// new one whole, never a mix. Failures are reported on stderr and to the
// caller, never swallowed.
#include <filesystem>
#include <string>
#include <string_view>

namespace KEL {

// Writes `bytes` as the whole new content of `path` (the folder must exist).
// A symbolic link is written through: the file it points to (followed to the
// end of a chain, created when missing) is replaced, beside it, and the link
// stays. True on success. On failure the old file is untouched, the temporary file
// is removed, a one-line reason is printed on stderr and stored in *error
// when given.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

enum class KReadFileResult { Ok, Missing, Unreadable };

// Reads the whole file into `out`. Missing when there is no file at the path,
// Unreadable when it exists but cannot be read whole (a folder, no access,
// an I/O error).
KReadFileResult ReadWholeFile(const std::filesystem::path& path, std::string& out);

// Renames the file to its name + `suffix`, or + `suffix` + ".1", ".2" ...
// when that name is taken, so no earlier copy is replaced. Returns the new
// path, or an empty path (with a reason on stderr) when it could not be moved.
std::filesystem::path MoveFileAside(const std::filesystem::path& path, const std::string& suffix);

// Test seam: called with the temporary file's path after it has been written
// and flushed, just before it is renamed over the target. Null removes it.
using KS_BEFORE_COMMIT_FN = void (*)(const std::filesystem::path& temporary);
void SetBeforeCommitHook(KS_BEFORE_COMMIT_FN hook);

}  // namespace KEL
