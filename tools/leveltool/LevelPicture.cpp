/*
 * Turns picture text into a grid of cells and stops with a LevelError at the first fault it meets.
 * Load reads the whole file and passes it to Parse, which splits it into lines and walks them once
 * through three stages, Header, Grid and After, that only move forward. The lines are views into
 * the caller's text, which must stay alive during the parse; the picture copies what it keeps.
 */
#include "tools/leveltool/LevelPicture.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/leveltool/LevelError.h"

namespace leveltool {

namespace {

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view Trim(std::string_view text) {
    text = TrimRight(text);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    return text;
}

// Blanks before the ';' are allowed, so an indented comment counts too.
bool IsComment(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    return !trimmed.empty() && trimmed.front() == ';';
}

// A character as an error message shows it: printable ASCII quoted, other
// bytes as hex.
std::string Describe(char c) {
    // Where char is signed, a byte such as 0x80 would otherwise print as 0xFFFFFF80.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
        return std::string("'") + c + "'";
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "byte 0x%02X", byte);
    return hex;
}

// Keeps empty lines, so that an index plus 1 is the source line number. A final newline adds no
// line: "a\nb\n" gives two.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            lines.push_back(text);
            break;
        }
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

LevelPicture LevelPicture::Parse(std::string_view text, const std::string& file) {
    LevelPicture picture;
    picture.file = file;
    const std::vector<std::string_view> lines = SplitLines(text);
    auto fail = [&](int line, const std::string& message) { return LevelError::At(file, line, message); };

    enum class Stage { Header, Grid, After } stage = Stage::Header;
    bool haveName = false;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const int lineNumber = static_cast<int>(index) + 1;
        const std::string_view line = TrimRight(lines[index]);
        // Inside the grid these lines are not skipped, because there they end the picture.
        if (stage != Stage::Grid && (line.empty() || IsComment(line))) {
            continue;
        }
        if (stage == Stage::Header && line.find(':') != std::string_view::npos) {
            const std::size_t colon = line.find(':');
            const std::string key(Trim(line.substr(0, colon)));
            const std::string_view value = Trim(line.substr(colon + 1));
            if (key == "name") {
                if (haveName) {
                    throw fail(lineNumber, "header \"name\" given twice");
                }
                haveName = true;
                picture.name = std::string(value);
            } else if (key == "bonuses") {
                // The optional doubles as the "already seen" mark. The name needs its own flag,
                // since an empty name is a legal value.
                if (picture.bonuses) {
                    throw fail(lineNumber, "header \"bonuses\" given twice");
                }
                unsigned count = 0;
                const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
                // from_chars stops at the first character it cannot use, so the test of end
                // refuses "2x"; a minus sign is refused as well, the type being unsigned.
                if (value.empty() || error != std::errc() || end != value.data() + value.size()) {
                    throw fail(lineNumber, "header \"bonuses\" needs a whole number, not \"" +
                                               std::string(value) + "\"");
                }
                picture.bonuses = count;
                picture.bonusesLine = lineNumber;
            } else {
                throw fail(lineNumber, "unknown header \"" + key + "\" (known: name, bonuses)");
            }
            continue;
        }
        // Blank lines and comments were skipped above, so whatever arrives here in this stage is
        // content.
        if (stage == Stage::After) {
            throw fail(lineNumber, "picture row after the end of the picture (a blank line or comment ends it)");
        }
        if (stage == Stage::Grid && (line.empty() || IsComment(line))) {
            stage = Stage::After;
            continue;
        }
        // The first line without a colon becomes row 0 and goes on to the row checks below. As
        // rows have no gaps, LineOfRow can later find a row's line by adding to this number.
        if (stage == Stage::Header) {
            stage = Stage::Grid;
            picture.firstRowLine = lineNumber;
        }
        for (std::size_t c = 0; c < line.size(); ++c) {
            if (line[c] != '#' && line[c] != '.') {
                throw fail(lineNumber, "unknown character " + Describe(line[c]) + " in column " +
                                           std::to_string(c + 1) + " (rows hold only '#' and '.')");
            }
        }
        const int width = static_cast<int>(line.size());
        if (width > kMaxSide) {
            throw fail(lineNumber, "picture wider than " + std::to_string(kMaxSide) + " columns (" +
                                       std::to_string(width) + ")");
        }
        // Tested before the row is counted, so row 200 is still accepted and row 201 is refused.
        if (picture.rows == kMaxSide) {
            throw fail(lineNumber, "picture taller than " + std::to_string(kMaxSide) + " rows");
        }
        // The first row sets the width that the later rows must match.
        if (picture.rows > 0 && width != picture.columns) {
            throw fail(lineNumber, "ragged picture: this row has " + std::to_string(width) +
                                       " cells, the first row has " + std::to_string(picture.columns));
        }
        picture.columns = width;
        ++picture.rows;
        for (char c : line) {
            picture.cells.push_back(c == '#' ? CellState::Filled : CellState::Empty);
        }
    }

    if (picture.rows == 0) {
        throw fail(std::max<int>(1, static_cast<int>(lines.size())), "empty picture: no rows");
    }
    if (picture.FilledCount() == 0) {
        throw fail(picture.firstRowLine, "empty picture: no filled cell");
    }
    return picture;
}

LevelPicture LevelPicture::Load(const std::string& path) {
    std::error_code error;
    std::ifstream in;
    // On some platforms a directory can be opened as a stream, so only regular files are tried.
    // The error_code overload does not throw on a file system error, which leaves the refusal to
    // the LevelError below.
    if (std::filesystem::is_regular_file(path, error)) {
        in.open(path, std::ios::binary);
    }
    if (!in.is_open()) {
        throw LevelError::At(path, 0, "cannot read the picture file");
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        throw LevelError::At(path, 0, "cannot read the picture file");
    }
    return Parse(text, path);
}

int LevelPicture::FilledCount() const {
    return static_cast<int>(std::count(cells.begin(), cells.end(), CellState::Filled));
}

}  // namespace leveltool
