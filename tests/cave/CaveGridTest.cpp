/*
 * Checks the steps that turn seed text into a smoothed grid: parsing the text, checking seed file
 * names, filling the interior from the values, smoothing, and mapping cells to world points.
 * Parsed values reach the fill through a fixed-size SeedValues array, where numbers that were not
 * given are 0. Several expectations rest on the order in which cells are visited, column by column
 * with y running fastest, because both the fill and the smoothing depend on it.
 */
#include "CaveGrid.h"
#include "CaveTestUtil.h"

#include <gtest/gtest.h>

#include <string>

using namespace cave;

namespace {

// Lines count from 1, which leaves 0 free to mean that no error is expected.
struct SeedCase {
    const char* name;
    std::string text;
    std::vector<int32_t> values; // read before any error
    int errorLine;               // 0: no error
};

TEST(SeedFile, ParsesLinesAndStopsAtTheFirstBadOne) {
    // A CR LF pair is one break; counted as two it would leave a blank line, which is an error.
    // The byte-order mark is a literal of its own because a hex escape takes in each hex digit
    // that follows, so the 5 would become part of it. The lowest 32-bit value is written as
    // -2147483647 - 1 because 2147483648 does not fit an int.
    const SeedCase cases[] = {
        {"empty file", "", {}, 0},
        {"one value, no final break", "42", {42}, 0},
        {"final break adds no line", "1\n2\n", {1, 2}, 0},
        {"CR, LF and CR LF all end lines", "1\r2\n3\r\n4", {1, 2, 3, 4}, 0},
        {"signs and blanks", "  +7\t\n-3 \n\t0", {7, -3, 0}, 0},
        {"32-bit limits", "2147483647\n-2147483648", {2147483647, -2147483647 - 1}, 0},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "5\n6",
         {5, 6},
         0},
        {"blank line inside", "1\n\n3", {1}, 2},
        {"two final breaks make a blank line", "1\n\n", {1}, 2},
        {"letters", "1\n2\nten\n4", {1, 2}, 3},
        {"decimal point", "3.5", {}, 1},
        {"sign alone", "-", {}, 1},
        {"two numbers on a line", "1 2", {}, 1},
        {"past 32 bits", "1\n2147483648", {1}, 2},
    };
    for (const SeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SeedParse parsed = parseSeedText(c.text, "MapsSeed/test.txt");
        // Compared for failing cases too: the values read before the bad line are kept in the
        // result, and the caller has to look at error before using them.
        EXPECT_EQ(parsed.values, c.values);
        if (c.errorLine == 0) {
            EXPECT_FALSE(parsed.error);
        } else {
            ASSERT_TRUE(parsed.error);
            EXPECT_EQ(parsed.error->line, c.errorLine);
            EXPECT_EQ(parsed.error->file, "MapsSeed/test.txt");
            EXPECT_EQ(parsed.error->text().rfind("MapsSeed/test.txt:" + std::to_string(c.errorLine) + ": ", 0), 0u)
                << parsed.error->text();
        }
    }
}

TEST(SeedFile, HoldsAtMost8000Values) {
    std::string full;
    for (int k = 0; k < kSeedCapacity; ++k) full += std::to_string(k % 100) + "\n";
    const SeedParse ok = parseSeedText(full, "full.txt");
    EXPECT_FALSE(ok.error);
    EXPECT_EQ(ok.values.size(), 8000u);

    const SeedParse over = parseSeedText(full + "7\n", "over.txt");
    ASSERT_TRUE(over.error);
    EXPECT_EQ(over.error->line, 8001);
    EXPECT_EQ(over.values.size(), 8000u);
}

TEST(SeedFile, NamesThatWouldLeaveTheSeedFolderAreRefused) {
    // Subfolders are allowed, so a slash alone is no reason to refuse. Refused are empty names,
    // absolute paths, "." and ".." parts, empty parts, backslashes and drive-style colons.
    const std::pair<const char*, bool> cases[] = {
        {"seed0.txt", true},  {"vulcan/seed1.txt", true}, {"", false},       {"../layouts/x.csv", false},
        {"a/../../b", false}, {"/etc/passwd", false},     {"..", false},     {"./seed0.txt", false},
        {"a//b", false},      {"a\\..\\b", false},        {"C:seed", false},
    };
    for (const auto& [name, safe] : cases) {
        std::string why;
        EXPECT_EQ(isSafeSeedFileName(name, &why), safe) << name;
        // The reason is filled in exactly when the name is refused.
        EXPECT_EQ(why.empty(), safe) << name;
    }
    EXPECT_EQ(seedResourcePath("seed0.txt"), "MapsSeed/seed0.txt");
}

TEST(RandomFill, ThreeByThreeIsDecidedByValueZero) {
    SeedValues values{};
    values[0] = 30;
    // The only interior cell is (1, 1), and it takes value 0, here 30. The comparison is strict:
    // 30 < 31 makes a wall, 30 < 30 leaves it open. The rim is wall whatever the fill.
    for (const auto& [fill, expected] : {std::pair{31, 1}, std::pair{30, 0}, std::pair{0, 0}}) {
        Grid map(3, 3);
        ASSERT_FALSE(RandomFillMap(map, values, fill));
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 3; ++y) EXPECT_EQ(map.at(x, y), (x == 1 && y == 1) ? expected : 1);
    }
}

TEST(RandomFill, InteriorCellsTakeValuesColumnByColumn) {
    // Value k is k itself, so a cell is wall exactly when its value number is below the fill.
    SeedValues values{};
    for (int k = 0; k < kSeedCapacity; ++k) values[static_cast<std::size_t>(k)] = k;
    Grid map(6, 5);
    ASSERT_FALSE(RandomFillMap(map, values, 7));
    // The interior is 3 cells high, so each column uses 3 values. Cell (3, 1) takes value 2 * 3 +
    // 0 = 6 and is wall; (3, 2) takes value 7 and is open.
    for (int x = 1; x < 5; ++x)
        for (int y = 1; y < 4; ++y) EXPECT_EQ(map.at(x, y), (x - 1) * 3 + (y - 1) < 7 ? 1 : 0) << x << "," << y;
}

TEST(RandomFill, CellsPastAShortSeedFileAreWalls) {
    const SeedParse parsed = parseSeedText("90\n90\n90", "short.txt");
    // The three values cover just column x = 1 of the 3 x 3 interior; the remaining ones are 0.
    const SeedValues values = seedValuesFrom(parsed.values);
    Grid map(5, 5);
    ASSERT_FALSE(RandomFillMap(map, values, 50));
    EXPECT_EQ(map.at(1, 1), 0);
    EXPECT_EQ(map.at(1, 2), 0);
    EXPECT_EQ(map.at(1, 3), 0);
    EXPECT_EQ(map.at(2, 1), 1); // value 3 was never given: 0 < 50
    // With a fill of 0 nothing is below it: the whole interior is open.
    ASSERT_FALSE(RandomFillMap(map, values, 0));
    EXPECT_EQ(map.at(2, 1), 0);
    EXPECT_EQ(map.at(0, 2), 1);
}

TEST(RandomFill, AnInteriorOf8000CellsIsRefusedAndTheGridKept) {
    const SeedValues values{};
    Grid fits(100, 83); // 98 x 81 = 7938
    EXPECT_FALSE(RandomFillMap(fits, values, 50));
    // Exactly 8000 interior cells are already too many, although a seed file may hold 8000 values.
    Grid tooBig(82, 102); // 80 x 100 = 8000
    // The copy shows that the refusal comes before any cell is written.
    const Grid before = tooBig;
    const auto error = RandomFillMap(tooBig, values, 50);
    ASSERT_TRUE(error);
    EXPECT_NE(error->message.find("8000"), std::string::npos) << error->message;
    EXPECT_EQ(tooBig, before);
}

// The straightforward reading of one pass, for comparison with the faster interior path.
void sequentialSmooth(Grid& map) {
    for (int x = 0; x < map.width(); ++x)
        for (int y = 0; y < map.height(); ++y) {
            // The count is taken once, before either write, and a count of exactly 4 changes
            // nothing. The loop order matters as well, since later cells read what earlier ones
            // wrote.
            const int c = GetSurroundingWallCount(map, x, y);
            if (c > 4) map.at(x, y) = 1;
            if (c < 4) map.at(x, y) = 0;
        }
}

TEST(Smoothing, WorksInPlaceAndKeepsTheBorder) {
    for (uint32_t seed = 0; seed < 20; ++seed) {
        const SeedValues values = cavetest::randomSeeds(seed);
        Grid map(37, 23);
        ASSERT_FALSE(RandomFillMap(map, values, 40 + static_cast<int>(seed)));
        // Both grids start from the same fill and advance one pass at a time, so a mismatch is
        // reported at the pass where it first appears.
        Grid reference = map;
        for (int pass = 0; pass < 5; ++pass) {
            SmoothMap(map);
            sequentialSmooth(reference);
            ASSERT_EQ(map, reference) << "seed " << seed << " pass " << pass;
        }
        // Neighbours off the grid count as walls. A rim cell has at least three of those and two
        // more on the rim itself, so it counts 5 or more and stays wall.
        for (int x = 0; x < map.width(); ++x) {
            EXPECT_EQ(map.at(x, 0), 1);
            EXPECT_EQ(map.at(x, map.height() - 1), 1);
        }
        for (int y = 0; y < map.height(); ++y) {
            EXPECT_EQ(map.at(0, y), 1);
            EXPECT_EQ(map.at(map.width() - 1, y), 1);
        }
    }
}

TEST(Smoothing, EarlierCellsOfAPassAreSeenUpdated) {
    // (1, 1) turns to wall first (5 walls around it); (1, 2) then counts 4 walls plus the new
    // one and turns to wall too. Counted from the grid before the pass it would keep its 4 and
    // stay open.
    Grid map = cavetest::gridFromRows({
        "######",
        "#....#",
        "#...##",
        "#.#...",
        "#.....",
    });
    // The 4 walls that (1, 2) starts with are the three beside it in column 0 and the one at (2,
    // 3). Rows are listed from y = 0 downwards.
    SmoothMap(map);
    EXPECT_EQ(map.at(1, 1), 1);
    EXPECT_EQ(map.at(1, 2), 1);
}

TEST(Smoothing, FourWallNeighboursKeepTheCell) {
    for (int centre : {0, 1}) {
        Grid map = cavetest::gridFromRows({
            "##.",
            "#..",
            "#..",
        });
        map.at(1, 1) = centre;
        // The count is 4 for both starting values, so the cell itself is not included.
        EXPECT_EQ(GetSurroundingWallCount(map, 1, 1), 4);
        // The cells visited before (1, 1) all count 5 walls or more and stay walls, so (1, 1)
        // still counts 4 when its turn comes.
        SmoothMap(map);
        EXPECT_EQ(map.at(1, 1), centre);
    }
}

TEST(Grid, CoordToWorldPointTruncatesHalfSizes) {
    const Grid map(5, 4);
    // Half of 5 is cut to 2, so x = -2 + 0 + 0.5 = -1.5; a half of 2.5 would give -2. The cell's y
    // becomes the world z, and the world y is 2 in both cases.
    EXPECT_EQ(CoordToWorldPoint(map, Coord(0, 0)), (Vec3{-1.5f, 2.0f, -1.5f}));
    const Grid odd(7, 3); // -7/2 = -3, -3/2 = -1
    EXPECT_EQ(CoordToWorldPoint(odd, Coord(3, 1)), (Vec3{0.5f, 2.0f, 0.5f}));
}

} // namespace
