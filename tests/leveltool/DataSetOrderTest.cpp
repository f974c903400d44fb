// The shipped packs, measured by the line solver: levels rise in solving
// work within each pack, each pack is harder than the one before it, and
// the last pack needs row and column reasoning again and again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/leveltool/LevelPicture.h"
#include "tools/leveltool/LineSolver.h"

namespace {

namespace fs = std::filesystem;
using namespace leveltool;

struct Measured {
    std::string file;
    int sweeps = 0;
    int lineUpdates = 0;
    int columns = 0;
    int rows = 0;
};

struct Pack {
    std::string name;
    std::vector<Measured> levels;  // in level order
};

// The regular packs ("pack*" folders) in order, each with its pictures in
// file-name order, which is the levels' order in the game.
std::vector<Pack> MeasurePacks() {
    std::vector<Pack> packs;
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(KEL_CONTENT_LEVELS)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && name.rfind("pack", 0) == 0) folders.push_back(entry.path());
    }
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
        Pack pack{folder.filename().string(), {}};
        std::vector<fs::path> pictures;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file() && entry.path().extension() == ".txt") pictures.push_back(entry.path());
        }
        std::sort(pictures.begin(), pictures.end());
        for (const fs::path& file : pictures) {
            const LevelPicture picture = LevelPicture::Load(file.string());
            const auto solved = LineSolver::SolvePicture(
                picture.columns, picture.rows, LineSolver::RowRunsOf(picture.columns, picture.rows, picture.cells),
                LineSolver::ColumnRunsOf(picture.columns, picture.rows, picture.cells));
            EXPECT_EQ(solved.outcome, LineSolver::Outcome::Solved) << file;
            pack.levels.push_back(
                {file.filename().string(), solved.sweeps, solved.lineUpdates, picture.columns, picture.rows});
        }
        packs.push_back(pack);
    }
    return packs;
}

double Median(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 != 0 ? values[half] : (values[half - 1] + values[half]) / 2.0;
}

TEST(DataSetOrder, LevelsRiseInSolvingWorkWithinEachPack) {
    const std::vector<Pack> packs = MeasurePacks();
    ASSERT_GE(packs.size(), 2u);
    for (const Pack& pack : packs) {
        ASSERT_GE(pack.levels.size(), 2u) << pack.name;
        for (std::size_t i = 1; i < pack.levels.size(); ++i) {
            // A small step back (a tenth) is allowed; the work must not fall.
            const Measured& before = pack.levels[i - 1];
            const Measured& level = pack.levels[i];
            EXPECT_GE(level.lineUpdates * 10, before.lineUpdates * 9)
                << pack.name << ": " << level.file << " (" << level.lineUpdates << " line updates) after "
                << before.file << " (" << before.lineUpdates << ")";
        }
        EXPECT_GT(pack.levels.back().lineUpdates, pack.levels.front().lineUpdates) << pack.name;
    }
}

TEST(DataSetOrder, EachPackIsHarderThanTheOneBefore) {
    const std::vector<Pack> packs = MeasurePacks();
    for (std::size_t i = 1; i < packs.size(); ++i) {
        std::vector<int> before;
        std::vector<int> now;
        for (const Measured& level : packs[i - 1].levels) before.push_back(level.lineUpdates);
        for (const Measured& level : packs[i].levels) now.push_back(level.lineUpdates);
        EXPECT_GT(Median(now), Median(before)) << packs[i].name << " after " << packs[i - 1].name;
    }
}

// A player who finishes a pack meets nothing easier than the middle of it
// when the next one opens.
TEST(DataSetOrder, EachPackOpensAtLeastAtThePreviousPacksMedian) {
    const std::vector<Pack> packs = MeasurePacks();
    for (std::size_t i = 1; i < packs.size(); ++i) {
        std::vector<int> before;
        for (const Measured& level : packs[i - 1].levels) before.push_back(level.lineUpdates);
        ASSERT_FALSE(packs[i].levels.empty()) << packs[i].name;
        const Measured& first = packs[i].levels.front();
        EXPECT_GE(first.lineUpdates, Median(before))
            << packs[i].name << " opens with " << first.file << " (" << first.lineUpdates << " line updates) after "
            << packs[i - 1].name;
    }
}

// After the first pack every level asks for rows and columns to be read more
// than once.
TEST(DataSetOrder, NoLevelAfterTheFirstPackSolvesInOneSweep) {
    const std::vector<Pack> packs = MeasurePacks();
    for (std::size_t i = 1; i < packs.size(); ++i) {
        for (const Measured& level : packs[i].levels) {
            EXPECT_GE(level.sweeps, 2) << packs[i].name << ": " << level.file;
        }
    }
}

// A large board that two passes over its rows and columns settle leaves the
// player nothing to think about.
TEST(DataSetOrder, NoLargeBoardAfterTheFirstPackSolvesInTwoSweeps) {
    const std::vector<Pack> packs = MeasurePacks();
    for (std::size_t i = 1; i < packs.size(); ++i) {
        for (const Measured& level : packs[i].levels) {
            if (level.columns >= 16 && level.rows >= 16) {
                EXPECT_GE(level.sweeps, 3) << packs[i].name << ": " << level.file << " (" << level.columns << " x "
                                           << level.rows << ")";
            }
        }
    }
}

// The deepest puzzle of the game, the one that asks for rows and columns to
// be read again the most times, comes in its last pack.
TEST(DataSetOrder, TheLastPackHoldsTheDeepestLevel) {
    const std::vector<Pack> packs = MeasurePacks();
    ASSERT_GE(packs.size(), 2u);
    int deepest = 0;
    for (const Measured& level : packs.back().levels) deepest = std::max(deepest, level.sweeps);
    for (std::size_t i = 0; i + 1 < packs.size(); ++i) {
        for (const Measured& level : packs[i].levels) {
            EXPECT_LT(level.sweeps, deepest) << packs[i].name << ": " << level.file << " takes " << level.sweeps
                                             << " sweeps; " << packs.back().name << "'s deepest takes " << deepest;
        }
    }
}

TEST(DataSetOrder, TheLastPackNeedsSixSweepsOrMore) {
    const std::vector<Pack> packs = MeasurePacks();
    ASSERT_FALSE(packs.empty());
    for (const Measured& level : packs.back().levels) {
        EXPECT_GE(level.sweeps, 6) << packs.back().name << ": " << level.file;
    }
}

}  // namespace
