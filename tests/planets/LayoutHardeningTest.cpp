// Layout rows a hostile user might write: numbers that are not numbers or are
// far out of range, a cave that is not a cave template, and an empty file.
#include "level/LevelLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tether;

namespace {

// Joins twelve valid default fields with " | " after replacing those named by index. For example
// {{2, "1e7"}} gives "1 | Vulcan1_Cave | 1e7 | 1,1 | ...". An index must be below 12, since f[i]
// is not range checked.
std::string vulcanRow(const std::vector<std::pair<size_t, std::string>>& changes) {
    std::vector<std::string> f = {"1",
                                  "Vulcan1_Cave",
                                  "0",
                                  "1,1",
                                  "2,2",
                                  "0,0",
                                  "1,1 2,2 3,3 4,4 5,5 6,6 7,7",
                                  "4,4 5,5 6,6",
                                  "7,7",
                                  "10,0 11,0 12,0 13,0 14,0",
                                  "20,0 21,0 22,0 23,0 24,0",
                                  "30,0 31,0 32,0 33,0 34,0"};
    for (auto& [i, v] : changes) f[i] = v;
    std::string row;
    for (size_t i = 0; i < f.size(); ++i) row += (i ? " | " : "") + f[i];
    return row;
}

// Each case spoils one field of an otherwise valid row, so exactly one error is expected and the
// row must not become a level.
TEST(LayoutHardening, OutOfRangeNumbersAndForeignTemplatesAreRefused) {
    struct Case {
        // Index into the row built by vulcanRow: 0 is the level, 1 the cave, 2 the turn, 3 the
        // start, 4 the ball and 8 the goal.
        size_t field;
        const char* value;
        const char* error; // after "layouts/vulcan.txt:1: "
    };
    const Case cases[] = {
        {0, "3e9", "level '3e9' is not a level number 1 to 30 (or 'scene')"},
        {0, "nan", "level 'nan' is not a level number 1 to 30 (or 'scene')"},
        {0, "-inf", "level '-inf' is not a level number 1 to 30 (or 'scene')"},
        {1, "Nave_1", "'Nave_1' is not a cave template"},
        {1, "Canvas", "'Canvas' is not a cave template"},
        {2, "inf", "turn 'inf' is not a number"},
        {2, "-nan", "turn '-nan' is not a number"},
        {2, "1e7", "turn '1e7' is not a number"},
        {3, "1e39,0", "start position: '1e39,0' is not a position x,y"},
        {4, "0,2e6", "ball position: '0,2e6' is not a position x,y"},
        {8, "nan,nan", "goal position: 'nan,nan' is not a position x,y"},
    };
    for (const Case& c : cases) {
        const LayoutTable t = parseLayouts(vulcanRow({{c.field, c.value}}), "layouts/vulcan.txt", Planet::Vulcan);
        // ASSERT rather than EXPECT, because the next line reads errors[0].
        ASSERT_EQ(t.errors.size(), 1u) << c.value;
        EXPECT_EQ(t.errors[0], std::string("layouts/vulcan.txt:1: ") + c.error);
        EXPECT_TRUE(t.levels.empty()) << c.value;
    }
    // Every cave the planet table names, and any "..._Cave", is a cave template.
    for (const char* cave : {"Vulcan5_Cave", "V_3", "W_1", "D_5", "Sample_Cave"}) {
        const LayoutTable t = parseLayouts(vulcanRow({{1, cave}}), "layouts/vulcan.txt", Planet::Vulcan);
        // The streamed text is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(t.errors.empty()) << cave << ": " << t.errors.front();
    }
    // The bounds themselves are places.
    const LayoutTable edge =
        parseLayouts(vulcanRow({{2, "-1e6"}, {3, "1e6,-1e6"}}), "layouts/vulcan.txt", Planet::Vulcan);
    // A turn of -1e6 and a start at 1e6,-1e6 are accepted, while the 1e7 and 2e6 cases above are
    // refused: the limit itself belongs to the range.
    EXPECT_TRUE(edge.errors.empty()) << edge.errors.front();
}

// Blank lines and notes are not malformed rows, so each text yields a single error about the whole
// file. That is why the message has the file name but no line number.
TEST(LayoutHardening, AnEmptyFileIsReportedByName) {
    for (const char* text : {"", "\n\n", "   \n\t\n", "# only notes\n"}) {
        const LayoutTable t = parseLayouts(text, "layouts/wind.txt", Planet::Wind);
        ASSERT_EQ(t.errors.size(), 1u) << text;
        EXPECT_EQ(t.errors[0], "layouts/wind.txt: no level rows (the file is empty or holds only notes)");
    }
}

} // namespace
