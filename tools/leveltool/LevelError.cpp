/*
 * Builds the one-line error text, leaving out the line number when it is not positive.
 */
#include "tools/leveltool/LevelError.h"

namespace leveltool {

LevelError LevelError::At(const std::string& file, int line, const std::string& message) {
    if (line > 0) {
        return LevelError(file + ":" + std::to_string(line) + ": " + message);
    }
    return LevelError(file + ": " + message);
}

}  // namespace leveltool
