#pragma once
// The level tool's command line: reads one picture, checks it and writes its
// level file. See README.md for the options.
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "tools/leveltool/LevelPicture.h"
#include "tools/leveltool/LevelWriter.h"

namespace leveltool {

// How much row-and-column logic it takes to solve a picture.
struct SolvingWork {
    int sweeps = 0;       // passes over the rows and then the columns that settled a cell
    int lineUpdates = 0;  // line solves that settled a cell
};

class LevelTool {
public:
    // Runs the tool on the arguments after the program name. Help goes to
    // out, an error to err as one line; the result is the process exit status
    // (0 when the level file was written or help was asked for).
    static int Run(std::span<const std::string> arguments, std::ostream& out, std::ostream& err);

    // Chooses the cell size (unless fixed), lays out the clue numbers for it
    // and places the board (at `position` when given, else centred).
    static void Prepare(const LevelPicture& picture, LevelSettings& settings, std::optional<BoardPoint> position);

    // Everything the tool refuses in a parsed picture: a board that does not
    // fit on the screen with its clue strips, and a picture that row and
    // column logic cannot solve to itself. Throws LevelError. The solving
    // work goes to `work` when given.
    static void Check(const LevelPicture& picture, const LevelSettings& settings, SolvingWork* work = nullptr);
};

}  // namespace leveltool
