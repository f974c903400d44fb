#pragma once
// The one error the level tool reports: a single line, already prefixed with
// the file (and line) it is about.
#include <stdexcept>
#include <string>

namespace leveltool {

class LevelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // "file:line: message", or "file: message" when line is 0.
    static LevelError At(const std::string& file, int line, const std::string& message);
};

}  // namespace leveltool
