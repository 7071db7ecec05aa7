// A slip in the layout file (a swapped sign, a shifted field) moves a level's places without
// any error. A few rows are typed here from the level design table, field by field.
#include "level/LevelLayout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

using namespace tether;

namespace {

using P = Position;

// The rows below are filled by position, so the order of these members must match theirs. Vectors
// hold the lists so that a wrong length is reported by the comparison.
struct Row {
    int level;
    const char* cave;
    float turn;
    P start, ball, coinSpawn;
    std::vector<P> enemies;
    std::vector<P> respawns;
    P goal;
    std::vector<P> goalList, healList, coinList;
};

// Each list is typed out in full, since its first entry does not always repeat the single place:
// level 15 spawns its coin at (65, -10) but its coin list starts at (45, -10), and level 19 has
// its ball at (-65, -45) but its first respawn at (18, -70).
const Row kRows[] = {
    {7,
     "V_1",
     90,
     {-75, -10},
     {-60, -10},
     {0, 0},
     {{-100, -30}, {100, 15}, {82, -65}, {-48, -10}, {10, -10}, {68, 0}, {60, 75}},
     {{-60, -10}, {-10, -60}, {-65, -75}},
     {80, 60},
     {{80, 60}, {20, 60}, {28, 50}, {-58, 70}, {55, 60}},
     {{-75, 35}, {-70, 60}, {-45, -50}, {-70, -70}, {28, 5}},
     {{0, 0}, {0, 35}, {-75, 70}, {-78, -72}, {65, 70}}},
    {15,
     "V_2",
     180,
     {65, -70},
     {25, -70},
     {65, -10},
     {{-85, -5}, {90, 45}, {3, -34}, {-48, -8}, {0, 2}, {26, 26}, {60, 65}},
     {{25, -70}, {-30, -70}, {-70, -50}},
     {-70, 65},
     {{-70, 65}, {-70, 50}, {-50, 55}, {40, 62}, {-68, 65}},
     {{25, -55}, {65, -10}, {-55, -45}, {60, 30}, {-12, 62}},
     {{45, -10}, {-30, -65}, {-70, 20}, {-45, 55}, {70, 45}}},
    {19,
     "V_3",
     120,
     {-28, -85},
     {-65, -45},
     {0, 0},
     {{-120, 18}, {115, -35}, {-8, -52}, {-45, -25}, {-12, 0}, {85, 5}, {40, 105}},
     {{18, -70}, {-65, -45}, {-65, -45}},
     {28, 95},
     {{28, 95}, {40, 90}, {-2, 75}, {90, -20}, {100, -10}},
     {{25, -50}, {-45, 40}, {20, 15}, {35, 35}, {18, 70}},
     {{0, 0}, {-100, 15}, {-80, -25}, {95, 5}, {-5, 70}}},
    {30,
     "V_5",
     180,
     {55, -85},
     {-52, -90},
     {65, 25},
     {{-90, -25}, {80, 50}, {-34, -82}, {5, 15}, {-33, 60}, {-52, -55}, {60, 75}},
     {{-52, -90}, {-52, -90}, {-52, -90}},
     {-52, 75},
     {{-52, 75}, {-62, 68}, {-65, 50}, {-50, 60}, {-40, 78}},
     {{35, -20}, {40, 0}, {0, -70}, {18, 65}, {-50, 55}},
     {{65, 25}, {40, 75}, {-15, 75}, {-65, -25}, {5, -70}}},
};

// Takes any list with a size and an index, so parsed lists and plain vectors share it. A wrong
// size returns from this helper before the loop could read past the end; the calling test goes on
// to its next field.
template <class List> void expectPositions(const char* what, const List& got, const std::vector<P>& want) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(got[i], want[i]) << what << " " << i << ": (" << got[i].x << ", " << got[i].y << ")";
}

TEST(VulcanLayouts, RowsMatchTheLevelDesign) {
    std::ifstream in(std::string(TETHER_ASSETS_DIR) + "/layouts/vulcan.txt");
    // Checked first, so a file that cannot be opened gives this message instead of thirty missing
    // levels.
    ASSERT_TRUE(in) << "assets/layouts/vulcan.txt cannot be read";
    std::ostringstream text;
    text << in.rdbuf();
    const LayoutTable table = parseLayouts(text.str(), "layouts/vulcan.txt", Planet::Vulcan);
    // Not fatal: every parse error is listed, and the rows that did parse are still compared.
    for (const std::string& e : table.errors) ADD_FAILURE() << e;
    EXPECT_EQ(table.levels.size(), 30u);
    for (const Row& r : kRows) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        auto it = table.levels.find(r.level);
        // Fatal because the iterator is dereferenced next.
        ASSERT_NE(it, table.levels.end());
        const LevelLayout& l = it->second;
        EXPECT_EQ(l.caveTemplate, r.cave);
        EXPECT_EQ(l.turn, r.turn);
        // All five are dereferenced below, so an unset one has to stop the test here.
        ASSERT_TRUE(l.start && l.ball && l.coinSpawn && l.ballRespawns && l.goal) << "every Vulcan level places all";
        // A single place is wrapped as a list of one, so that a mismatch is printed with its name
        // and coordinates like the lists are.
        expectPositions("start", std::vector<P>{*l.start}, {r.start});
        expectPositions("ball", std::vector<P>{*l.ball}, {r.ball});
        expectPositions("coin spawn", std::vector<P>{*l.coinSpawn}, {r.coinSpawn});
        std::vector<P> enemies;
        for (const EnemyPlace& e : l.enemies) {
            // An enemy without a place fails here, and the default position then holds its slot,
            // so the enemies after it are still compared at their own indices.
            EXPECT_TRUE(e.at && !e.hidden);
            enemies.push_back(e.at.value_or(P{}));
        }
        expectPositions("enemy", enemies, r.enemies);
        expectPositions("ball respawn", *l.ballRespawns, r.respawns);
        expectPositions("goal", std::vector<P>{*l.goal}, {r.goal});
        expectPositions("goal list", l.goalList, r.goalList);
        expectPositions("heal list", l.healList, r.healList);
        expectPositions("coin list", l.coinList, r.coinList);
    }
}

} // namespace
