/*
 * Carries out the tool's command line: it either prints help, reports on many pictures or turns
 * one picture into a level file. Both kinds of work load a picture, let Prepare settle cell size,
 * clue distances and board position, set the bonuses and then call Check, which relies on the
 * values Prepare stored. The report gathers the solving work Check hands back, while a single
 * picture goes on to LevelWriter. Refusals travel as LevelError up to Run, which prints them and
 * returns 1.
 */
#include "tools/leveltool/LevelTool.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <tuple>
#include <vector>

#include "tools/leveltool/LevelError.h"
#include "tools/leveltool/LineSolver.h"

namespace leveltool {

namespace {

constexpr const char* kUsage =
    "usage: leveltool [options] PICTURE OUTPUT (leveltool --help lists the options)";

// The defaults quoted in this text are typed by hand; a change to those in LayoutOptions needs the
// same change here.
constexpr const char* kHelp =
    "usage: leveltool [options] PICTURE OUTPUT\n"
    "Turns a text picture ('#' filled, '.' empty) into a level file; refuses a\n"
    "picture that is ragged, empty, too big, off the screen, or not solvable to\n"
    "itself by row and column logic alone.\n"
    "  --cell W[,H]          cell size in pixels (default: the largest of\n"
    "                        --cell-sizes with which board and clues fit)\n"
    "  --cell-sizes A,B,...  the cell sizes to choose from (24,28,32,36,40,48,56,64)\n"
    "  --block X[,Y]         cells per block (5)\n"
    "  --shift X[,Y]         block shift, negative for a gap (-2)\n"
    "  --position X,Y        board centre (default: computed, see README.md)\n"
    "  --bonuses N           bonus cells when the picture has no \"bonuses:\" header (0)\n"
    "  --clue-first N        board edge to the nearest clue number's centre, for\n"
    "                        cells of 24; scaled with the cell (16)\n"
    "  --clue-step N         distance between two clue numbers of a line, for\n"
    "                        cells of 24; scaled with the cell (20)\n"
    "  --margin N            free pixels kept at every screen edge (8)\n"
    "  --area-right N        x where the play area ends, a gap left of the\n"
    "                        control column; boards are centred left of it (824)\n"
    "  --area-bottom N       y where the play area ends below (768)\n"
    "  --panel W,H           the mistakes panel's corner area the clue strips keep\n"
    "                        clear of (162,222)\n"
    "  --block-texture NAME  texture of the block tile\n"
    "  --yes-texture NAME    texture of the fill selection mark\n"
    "  --no-texture NAME     texture of the cross selection mark\n"
    "usage: leveltool --report PICTURE...\n"
    "Checks the pictures and prints each one's size, cell size and solving\n"
    "work (sweeps and line updates), and each folder's median line updates;\n"
    "then, one \"ramp:\" line each, what breaks the climb of the regular packs\n"
    "(folders named pack*, in the order given): a level easier than the one\n"
    "before it, a pack opening below the previous one's median, a one-sweep\n"
    "level or a two-sweep board of 16 x 16 or more after the first pack, a\n"
    "level before the last pack as deep (sweeps) as the last pack's deepest.\n";

// Accepts a text only when all of it is one number: "5px" leaves end short of the text's end, and
// a value too large for T comes back as an error. An empty result lets each option word its own
// message.
template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "a" or "a,b": one number for both axes, or one for each.
template <typename T>
std::optional<std::pair<T, T>> ParsePair(std::string_view text, bool requireBoth) {
    // Only the first comma splits, so "1,2,3" is refused: its second part "2,3" is not a number.
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
        // Without a comma "24" stands for (24, 24), unless the option needs both numbers spelled
        // out.
        const auto value = requireBoth ? std::nullopt : ParseNumber<T>(text);
        return value ? std::optional(std::pair(*value, *value)) : std::nullopt;
    }
    const auto a = ParseNumber<T>(text.substr(0, comma));
    const auto b = ParseNumber<T>(text.substr(comma + 1));
    return a && b ? std::optional(std::pair(*a, *b)) : std::nullopt;
}

// The position stays empty without --position, which tells Prepare to compute one. The default
// bonuses are kept apart from the settings because a picture's own header takes precedence over
// them.
struct Arguments {
    LevelSettings settings;
    std::optional<BoardPoint> position;
    unsigned defaultBonuses = 0;
    std::vector<std::string> files;
    bool help = false;
    bool report = false;
};

// Reads the arguments from left to right, a later option overwriting an earlier one. Rules that
// involve several options wait until the loop is done, so the order of options does not affect
// them.
Arguments ParseArguments(std::span<const std::string> arguments) {
    Arguments parsed;
    LayoutOptions& layout = parsed.settings.layout;
    auto bad = [](const std::string& option, const std::string& why) {
        return LevelError("leveltool: " + option + " " + why);
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--help" || option == "-h") {
            parsed.help = true;
            continue;
        }
        if (option == "--report") {
            parsed.report = true;
            continue;
        }
        // Only a double dash marks an option here, so an argument such as "-x" is taken as a file
        // name.
        if (option.size() < 2 || option.compare(0, 2, "--") != 0) {
            parsed.files.push_back(option);
            continue;
        }
        if (i + 1 >= arguments.size()) {
            throw bad(option, "needs a value");
        }
        // Every option from here on takes a value, and the next argument is consumed even if it
        // starts with a dash, as "--shift -2" needs.
        const std::string& value = arguments[++i];
        // These helpers write to their targets only after the whole value has passed.
        auto positivePair = [&](int& a, int& b) {
            const auto pair = ParsePair<int>(value, false);
            if (!pair || pair->first <= 0 || pair->second <= 0) {
                throw bad(option, "needs one or two positive whole numbers, not \"" + value + "\"");
            }
            std::tie(a, b) = *pair;
        };
        auto count = [&](int& target) {
            const auto number = ParseNumber<int>(value);
            if (!number || *number < 0) {
                throw bad(option, "needs a whole number of 0 or more, not \"" + value + "\"");
            }
            target = *number;
        };
        auto name = [&](std::string& target) {
            if (value.empty()) {
                throw bad(option, "needs a texture name");
            }
            target = value;
        };
        if (option == "--cell") {
            positivePair(layout.cellWidth, layout.cellHeight);
            // Stays off even if --cell-sizes follows, so a fixed cell wins over the list in either
            // order.
            layout.chooseCell = false;
        } else if (option == "--cell-sizes") {
            std::vector<int> sizes;
            std::string_view rest = value;
            while (true) {
                const std::size_t comma = rest.find(',');
                // Without a further comma the length is npos and the whole rest is taken. An empty
                // piece is not a number, so "24,,28" and "24," are refused.
                const auto number = ParseNumber<int>(rest.substr(0, comma));
                if (!number || *number <= 0) {
                    throw bad(option, "needs positive whole numbers separated by commas, not \"" + value + "\"");
                }
                sizes.push_back(*number);
                if (comma == std::string_view::npos) {
                    break;
                }
                rest = rest.substr(comma + 1);
            }
            // The sizes may come in any order, since ChooseCell sorts its own copy.
            layout.cellSizes = sizes;
        } else if (option == "--panel") {
            const auto pair = ParsePair<int>(value, true);
            if (!pair || pair->first < 0 || pair->second < 0) {
                throw bad(option, "needs two whole numbers W,H of 0 or more, not \"" + value + "\"");
            }
            std::tie(layout.panelRight, layout.panelBottom) = *pair;
        } else if (option == "--block") {
            // BoardSpan throws std::invalid_argument for a block of no cells, which Run does not
            // catch, so zero has to be refused here.
            positivePair(layout.blockColumns, layout.blockRows);
        } else if (option == "--shift") {
            const auto pair = ParsePair<int>(value, false);
            if (!pair) {
                throw bad(option, "needs one or two whole numbers, not \"" + value + "\"");
            }
            std::tie(layout.shiftX, layout.shiftY) = *pair;
        } else if (option == "--position") {
            // Fractions are accepted, unlike in the computed position, which uses whole pixels.
            // Check still tests that the board fits there.
            const auto pair = ParsePair<double>(value, true);
            if (!pair) {
                throw bad(option, "needs two numbers X,Y, not \"" + value + "\"");
            }
            parsed.position = BoardPoint{pair->first, pair->second};
        } else if (option == "--bonuses") {
            const auto number = ParseNumber<unsigned>(value);
            if (!number) {
                throw bad(option, "needs a whole number, not \"" + value + "\"");
            }
            parsed.defaultBonuses = *number;
        } else if (option == "--clue-first") {
            count(layout.clueFirst);
        } else if (option == "--clue-step") {
            count(layout.clueStep);
        } else if (option == "--margin") {
            count(layout.margin);
        } else if (option == "--area-right") {
            count(layout.areaRight);
        } else if (option == "--area-bottom") {
            count(layout.areaBottom);
        } else if (option == "--block-texture") {
            name(parsed.settings.textures.block);
        } else if (option == "--yes-texture") {
            name(parsed.settings.textures.selectionYes);
        } else if (option == "--no-texture") {
            name(parsed.settings.textures.selectionNo);
        } else {
            throw LevelError("leveltool: unknown option " + option + "; " + kUsage);
        }
    }
    // The game refuses a block shift that moves a block onto or before the
    // one in front of it.
    int smallest = layout.chooseCell && !layout.cellSizes.empty()
                       ? *std::min_element(layout.cellSizes.begin(), layout.cellSizes.end())
                       : std::min(layout.cellWidth, layout.cellHeight);
    // With a fixed cell, 0 makes the test below use each axis's own size, as width and height may
    // differ.
    if (!layout.chooseCell) {
        smallest = 0;
    }
    // When the cell is still to be chosen, the smallest candidate gives the strictest limit: cells
    // of 24 in blocks of 5 make 120 pixels, so a shift of 119 passes and 120 is refused. Negative
    // shifts pass.
    if (layout.shiftX >= (smallest > 0 ? smallest : layout.cellWidth) * layout.blockColumns ||
        layout.shiftY >= (smallest > 0 ? smallest : layout.cellHeight) * layout.blockRows) {
        throw LevelError("leveltool: --shift must be less than a block's size in pixels");
    }
    // A report takes any number of pictures from one up, so it returns before the test for exactly
    // two files.
    if (parsed.report) {
        if (parsed.files.empty()) {
            throw LevelError(std::string("leveltool: --report needs at least one picture; ") + kUsage);
        }
        return parsed;
    }
    if (!parsed.help && parsed.files.size() != 2) {
        throw LevelError(std::string("leveltool: expected a picture and an output file; ") + kUsage);
    }
    return parsed;
}

// Stream formatting drops needless decimals: whole coordinates read "8..824", while a half pixel
// still shows, as in "8.5".
std::string Range(double from, double to) {
    std::ostringstream text;
    text << from << ".." << to;
    return text.str();
}

double MedianOf(std::vector<int> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 != 0 ? values[half] : (values[half - 1] + values[half]) / 2.0;
}

// The longest clue line decides how deep a strip must be. A result of 0 is fine, since ClueDepth
// counts it as 1.
std::size_t MostRuns(const std::vector<LineSolver::Runs>& lines) {
    std::size_t most = 0;
    for (const LineSolver::Runs& runs : lines) {
        most = std::max(most, runs.size());
    }
    return most;
}

// What the ramp rules need from one report row.
struct RampLevel {
    std::string name;
    SolvingWork work;
    int columns = 0;
    int rows = 0;
};

// A board of this size or more asks for more than two sweeps after the first
// pack: a large picture that two passes settle leaves nothing to think about.
constexpr int kLargeBoardSide = 16;

struct RampPack {
    std::string folder;
    std::vector<RampLevel> levels;  // in level order
};

// What breaks the climb of the regular packs, given in the players' order:
// within a pack the work may step back by a tenth at most; every pack after
// the first opens with at least the work of the previous pack's median and
// holds no level that one sweep solves, nor a board of 16 x 16 or more that
// two sweeps solve; the last pack holds the deepest level (the most sweeps),
// deeper than every level before it.
std::vector<std::string> RampProblems(const std::vector<RampPack>& packs) {
    std::vector<std::string> problems;
    // Prints a whole median as "120", where std::to_string would give "120.000000".
    auto number = [](double value) {
        std::ostringstream text;
        text << value;
        return text.str();
    };
    for (std::size_t p = 0; p < packs.size(); ++p) {
        const RampPack& pack = packs[p];
        for (std::size_t i = 1; i < pack.levels.size(); ++i) {
            const RampLevel& before = pack.levels[i - 1];
            const RampLevel& level = pack.levels[i];
            // Multiplying both sides keeps the tenth exact in whole numbers: after a level of 100
            // updates, 90 passes (900 against 900) and 89 is reported. The first pack is held to
            // this too.
            if (level.work.lineUpdates * 10 < before.work.lineUpdates * 9) {
                problems.push_back(level.name + " takes " + std::to_string(level.work.lineUpdates) +
                                   " line updates, less than " + before.name + " before it (" +
                                   std::to_string(before.work.lineUpdates) + ")");
            }
        }
        // The rules below look at the pack before and at the first level, so the first pack and an
        // empty one must stop here.
        if (p == 0 || pack.levels.empty()) {
            continue;
        }
        std::vector<int> previous;
        for (const RampLevel& level : packs[p - 1].levels) {
            previous.push_back(level.work.lineUpdates);
        }
        const double median = MedianOf(previous);
        if (pack.levels.front().work.lineUpdates < median) {
            problems.push_back(pack.folder + " opens with " + pack.levels.front().name + " (" +
                               std::to_string(pack.levels.front().work.lineUpdates) + " line updates), below " +
                               packs[p - 1].folder + "'s median " + number(median));
        }
        for (const RampLevel& level : pack.levels) {
            // The two findings exclude each other. The second needs both sides to reach the limit,
            // so a 20 x 10 board solved in two sweeps is not reported.
            if (level.work.sweeps <= 1) {
                problems.push_back(level.name + " solves in one sweep");
            } else if (level.work.sweeps == 2 && level.columns >= kLargeBoardSide && level.rows >= kLargeBoardSide) {
                problems.push_back(level.name + " (" + std::to_string(level.columns) + " x " +
                                   std::to_string(level.rows) + ") solves in two sweeps");
            }
        }
    }
    // With a single pack there is nothing before the last one to compare.
    if (packs.size() >= 2) {
        int deepest = 0;
        for (const RampLevel& level : packs.back().levels) {
            deepest = std::max(deepest, level.work.sweeps);
        }
        for (std::size_t p = 0; p + 1 < packs.size(); ++p) {
            for (const RampLevel& level : packs[p].levels) {
                // A tie counts as a problem: when the last pack's deepest level takes 5 sweeps, an
                // earlier level of 5 is listed.
                if (level.work.sweeps >= deepest) {
                    problems.push_back(level.name + " takes " + std::to_string(level.work.sweeps) +
                                       " sweeps, as deep as or deeper than " + packs.back().folder +
                                       "'s deepest (" + std::to_string(deepest) + ")");
                }
            }
        }
    }
    return problems;
}

// Loads and checks all pictures before printing, so one refused picture throws and no table
// appears. Ramp problems are only listed; the result stays 0.
int RunReport(const Arguments& parsed, std::ostream& out) {
    struct Row {
        std::string folder;
        std::string name;
        std::string size;
        int cell = 0;
        int columns = 0;
        int rows = 0;
        SolvingWork work;
    };
    std::vector<Row> rows;
    for (const std::string& file : parsed.files) {
        const LevelPicture picture = LevelPicture::Load(file);
        // Each picture starts from a fresh copy, because Prepare overwrites cell size, clues and
        // position, and one board's choice must not carry over to the next.
        LevelSettings settings = parsed.settings;
        LevelTool::Prepare(picture, settings, parsed.position);
        // Only the picture's header counts here; the --bonuses default is not applied in a report.
        settings.bonuses = picture.bonuses.value_or(0);
        Row row;
        LevelTool::Check(picture, settings, &row.work);
        const std::filesystem::path path(file);
        // Only the last folder name is kept: "levels/pack1/a.txt" gives the folder "pack1" and the
        // name "pack1/a.txt". Folders of the same name in different places therefore count as one.
        row.folder = path.parent_path().filename().string();
        row.name = row.folder.empty() ? path.filename().string() : row.folder + "/" + path.filename().string();
        row.size = std::to_string(picture.columns) + " x " + std::to_string(picture.rows);
        row.cell = settings.layout.cellHeight;
        row.columns = picture.columns;
        row.rows = picture.rows;
        rows.push_back(row);
    }
    // Starts at the length of the heading "picture", so short names still line up under it.
    std::size_t nameWidth = 7;
    for (const Row& row : rows) {
        nameWidth = std::max(nameWidth, row.name.size());
    }
    auto pad = [](const std::string& text, std::size_t width) {
        // The sizes are unsigned, so subtracting without the test would wrap to a huge count for a
        // longer text.
        return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
    };
    out << pad("picture", nameWidth) << "  size     cell  sweeps  line updates\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        char numbers[64];
        // The columns take 35 characters at their least widths, which leaves room in the buffer
        // for longer numbers; snprintf would cut off the rest.
        std::snprintf(numbers, sizeof numbers, "%-7s  %4d  %6d  %12d", row.size.c_str(), row.cell, row.work.sweeps,
                      row.work.lineUpdates);
        out << pad(row.name, nameWidth) << "  " << numbers << '\n';
        // A folder's median follows its last row in a run of neighbours, but is taken over all
        // rows with that folder name. Pictures of one folder should therefore stand together on
        // the command line.
        if (i + 1 == rows.size() || rows[i + 1].folder != row.folder) {
            std::vector<int> updates;
            for (const Row& other : rows) {
                if (other.folder == row.folder) {
                    updates.push_back(other.work.lineUpdates);
                }
            }
            out << pad(row.folder.empty() ? "." : row.folder, nameWidth) << "  median line updates "
                << MedianOf(updates) << '\n';
        }
    }
    std::vector<RampPack> packs;
    for (const Row& row : rows) {
        // Searching from position 0 backwards tests only the beginning, so "pack1" is taken and
        // "mypack" is not.
        if (row.folder.rfind("pack", 0) != 0) {
            continue;
        }
        // A change of folder opens a new pack, so the order of the arguments is the order in which
        // the climb is judged.
        if (packs.empty() || packs.back().folder != row.folder) {
            packs.push_back({row.folder, {}});
        }
        packs.back().levels.push_back({row.name, row.work, row.columns, row.rows});
    }
    for (const std::string& problem : RampProblems(packs)) {
        out << "ramp: " << problem << '\n';
    }
    return 0;
}

}  // namespace

// The steps depend on each other: the cell size scales the clue distances, these give the strips'
// depths, and the depths decide where board and strips are centred. The strips are sized for the
// picture's real clue counts, not for the most its side could hold.
void LevelTool::Prepare(const LevelPicture& picture, LevelSettings& settings, std::optional<BoardPoint> position) {
    const auto rowRuns = LineSolver::RowRunsOf(picture.columns, picture.rows, picture.cells);
    const auto columnRuns = LineSolver::ColumnRunsOf(picture.columns, picture.rows, picture.cells);
    const int rowCount = static_cast<int>(MostRuns(rowRuns));
    const int columnCount = static_cast<int>(MostRuns(columnRuns));
    LayoutOptions& layout = settings.layout;
    LevelLayout::ChooseCell(picture.columns, picture.rows, rowCount, columnCount, layout);
    // The height alone scales the clues, also when --cell gives different width and height.
    settings.clues = LevelLayout::CluesFor(layout.cellHeight, rowCount, columnCount, layout);
    settings.position = position.value_or(LevelLayout::PositionFor(picture.columns, picture.rows, settings.clues, layout));
}

// Throws at the first rule the picture breaks, with the tests that need no solving first. Call it
// after Prepare and after the bonuses are set, because it reads both from the settings.
void LevelTool::Check(const LevelPicture& picture, const LevelSettings& settings, SolvingWork* work) {
    const LayoutOptions& layout = settings.layout;
    const auto rowRuns = LineSolver::RowRunsOf(picture.columns, picture.rows, picture.cells);
    const auto columnRuns = LineSolver::ColumnRunsOf(picture.columns, picture.rows, picture.cells);
    auto fail = [&](int line, const std::string& message) {
        return LevelError::At(picture.file, line, message);
    };

    if (settings.bonuses > static_cast<unsigned>(picture.FilledCount())) {
        // A count from the header is blamed on its own line; one from the command line has none,
        // so the first row stands in.
        throw fail(picture.bonuses ? picture.bonusesLine : picture.firstRowLine, "bonuses " + std::to_string(settings.bonuses) + " exceed the " +
                                             std::to_string(picture.FilledCount()) + " filled cells");
    }

    const BoardExtent extent = LevelLayout::Extent(picture.columns, picture.rows, settings.clues, settings.position, layout);
    if (!LevelLayout::Fits(extent, layout)) {
        throw fail(picture.firstRowLine,
                   "board " + std::to_string(picture.columns) + " x " + std::to_string(picture.rows) +
                       " with its clue strips covers x " + Range(extent.left, extent.right) + ", y " +
                       Range(extent.top, extent.bottom) + ", beyond the " +
                       std::to_string(layout.screenWidth) + " x " + std::to_string(layout.screenHeight) +
                       " screen less its margin of " + std::to_string(layout.margin) +
                       ", the control column from x " + std::to_string(layout.areaRight) + " and the panel to (" +
                       std::to_string(layout.panelRight) + ", " + std::to_string(layout.panelBottom) + ")");
    }

    // The solver gets only the clues and not the picture's cells, so what it fills in is what a
    // player can deduce.
    const LineSolver::PictureResult solved =
        LineSolver::SolvePicture(picture.columns, picture.rows, rowRuns, columnRuns);
    // Stored before the verdicts below, so the caller has the figures even when one of them
    // throws. A caller that does not want them passes null.
    if (work != nullptr) {
        *work = {solved.sweeps, solved.lineUpdates};
    }
    if (solved.outcome == LineSolver::Outcome::Contradiction) {
        throw fail(picture.firstRowLine, "the picture's clues contradict each other");
    }
    int open = 0;
    std::optional<std::size_t> first;
    std::optional<std::size_t> differing;
    for (std::size_t i = 0; i < solved.cells.size(); ++i) {
        if (solved.cells[i] == CellState::Unknown) {
            ++open;
            // Keeps the first index found, as value_or yields the stored one once it is set.
            first = first.value_or(i);
        } else if (solved.cells[i] != picture.cells[i] && !differing) {
            differing = i;
        }
    }
    // Turns a row-major index into a source line and a readable place: in a grid 5 wide, index 12
    // is row 2, column 2 counted from 0, and is reported as row 3, column 3.
    auto where = [&](std::size_t index) {
        const int row = static_cast<int>(index) / picture.columns;
        const int column = static_cast<int>(index) % picture.columns;
        return std::pair(picture.LineOfRow(row), "row " + std::to_string(row + 1) + ", column " +
                                                     std::to_string(column + 1));
    };
    // Open cells are reported ahead of differing ones, with their number and the first place to
    // look at in the picture.
    if (open > 0) {
        const auto [line, cell] = where(*first);
        throw fail(line, "not solvable by row and column logic alone: " + std::to_string(open) +
                             " cells stay open, the first at " + cell);
    }
    if (differing) {
        const auto [line, cell] = where(*differing);
        throw fail(line, "the clues solve to another picture (it differs at " + cell + ")");
    }
}

// Only LevelError becomes a message and the result 1; other exceptions pass on to the caller.
int LevelTool::Run(std::span<const std::string> arguments, std::ostream& out, std::ostream& err) {
    try {
        Arguments parsed = ParseArguments(arguments);
        if (parsed.help) {
            out << kHelp;
            return 0;
        }
        if (parsed.report) {
            return RunReport(parsed, out);
        }
        const LevelPicture picture = LevelPicture::Load(parsed.files[0]);
        // A reference, so what Prepare settles is what Check and the writer see.
        LevelSettings& settings = parsed.settings;
        Prepare(picture, settings, parsed.position);
        // The picture's header wins, even with a count of 0; the command line only fills in for a
        // missing one.
        settings.bonuses = picture.bonuses.value_or(parsed.defaultBonuses);
        Check(picture, settings);

        pugi::xml_document document;
        LevelWriter::Build(document, picture, settings);
        // Reached only when Check has not thrown, so a refused picture is never saved to the
        // output path.
        LevelWriter::Save(document, parsed.files[1]);
        return 0;
    } catch (const LevelError& error) {
        err << error.what() << '\n';
        return 1;
    }
}

}  // namespace leveltool
