#pragma once
// The level tool's command line: reads one picture, checks it and writes its
// level file. See README.md for the options.
#include <ostream>
#include <span>
#include <string>

#include "tools/leveltool/LevelPicture.h"
#include "tools/leveltool/LevelWriter.h"

namespace leveltool {

class LevelTool {
public:
    // Runs the tool on the arguments after the program name. Help goes to
    // out, an error to err as one line; the result is the process exit status
    // (0 when the level file was written or help was asked for).
    static int Run(std::span<const std::string> arguments, std::ostream& out, std::ostream& err);

    // Everything the tool refuses in a parsed picture: a board that does not
    // fit on the screen with its clue strips, and a picture that row and
    // column logic cannot solve to itself. Throws LevelError.
    static void Check(const LevelPicture& picture, const LevelSettings& settings);
};

}  // namespace leveltool
