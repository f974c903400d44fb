/*
 * Finds the folder that holds the data set and makes it the current directory. EnterDataFolder
 * gathers two candidates, Find tests them in order, and the folders it looked in feed the error
 * line. This has to happen before the engine opens the data by relative paths.
 */
#include "game/app/gcDataFolder.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace gcDataFolder {

namespace {

bool HoldsDataSet(const std::string& folder) {
    std::error_code ec;
    return !folder.empty() && fs::is_regular_file(fs::path(folder) / "Resources" / "game.xml", ec);
}

}  // namespace

std::string Find(const std::string& executableFolder, const std::string& currentFolder,
                 std::vector<std::string>* looked) {
    std::string previous;
    for (const std::string& folder : {executableFolder, currentFolder}) {
        // Started from its own folder, the game gets the same path twice; it is tested and listed
        // once.
        if (folder.empty() || folder == previous) continue;
        previous = folder;
        if (looked != nullptr) looked->push_back(folder);
        if (HoldsDataSet(folder)) return folder;
    }
    return {};
}

std::string ExecutableFolder() {
    std::error_code ec;
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    // Find skips an empty folder, so a failed link read leaves just the current directory to try.
    if (ec || executable.empty()) return {};
    return executable.parent_path().string();
}

bool EnterDataFolder() {
    std::error_code ec;
    const std::string current = fs::current_path(ec).string();
    std::vector<std::string> looked;
    const std::string found = Find(ExecutableFolder(), ec ? std::string() : current, &looked);
    if (!found.empty()) {
        if (found == current) return true;
        fs::current_path(found, ec);
        if (!ec) return true;
        std::fprintf(stderr, "Kelvane: cannot enter the game's data folder \"%s\": %s\n", found.c_str(),
                     ec.message().c_str());
        return false;
    }
    std::string where;
    for (const std::string& folder : looked) where += (where.empty() ? "\"" : " and \"") + folder + "\"";
    std::fprintf(stderr, "Kelvane: the game's data set is missing: no Resources/game.xml in %s\n", where.c_str());
    return false;
}

}  // namespace gcDataFolder
