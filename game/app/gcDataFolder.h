#pragma once
// Where the game's data set is: the folder whose "Resources/game.xml" the
// engine will read once that folder is the current directory. The game
// looks beside its own executable first, so the build tree's game (with
// "Resources/" beside it) starts from any folder, then in the current
// directory (the installed launcher starts the game from its data folder).
#include <string>
#include <vector>

namespace gcDataFolder {

// The folder (no trailing '/') holding "Resources/game.xml": the
// executable's folder when it has one, else the current directory; empty
// when neither has. `looked` receives every folder looked in, in order.
std::string Find(const std::string& executableFolder, const std::string& currentFolder,
                 std::vector<std::string>* looked);

// The folder of the running executable (from /proc/self/exe), empty where
// the system does not tell.
std::string ExecutableFolder();

// Makes the data folder the current directory before the engine starts.
// False, after one line on stderr naming the folders looked in, when no
// data set was found.
bool EnterDataFolder();

}  // namespace gcDataFolder
