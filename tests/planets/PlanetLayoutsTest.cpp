// The Wind, Water, Light and Dark layout files: the rows the level design fixes, the rules
// every row keeps (the designed ones included), and the format's additions for objects a
// level does not place, an enemy placed and hidden, Dark's shield list and the scene row.
#include "level/LevelLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

using namespace tether;

namespace {

using P = Position;

// An unopened file raises no error here: the text stays empty, and the check for 30 levels is the
// one that fails. The parser gets the relative name, so its errors do not carry the assets
// directory.
LayoutTable load(Planet p) {
    const std::string file = planetDef(p).layoutFile;
    std::ifstream in(std::string(TETHER_ASSETS_DIR) + "/" + file);
    std::ostringstream text;
    text << in.rdbuf();
    return parseLayouts(text.str(), file, p);
}

// Both ends belong to the area: a place exactly on an edge passes.
struct Area {
    float x0, x1, y0, y1;
};
struct Rules {
    Planet planet;
    Area own, shared; // levels 1-5, levels 6-30
    // Levels where a list's first entry may differ from the single place it normally repeats. The
    // goal and respawn sets are held both ways, so a listed level must differ; the coin set only
    // skips the check.
    std::set<int> goalNotFirst, coinNotFirst, respawnNotBall;
};
// Bounds read x0, x1, y0, y1. Wind's own area reaches down to y -160 because the hidden enemy of
// level 4 stands at (-115, -160), right on that edge.
const Rules kRules[] = {
    {Planet::Wind, {-220, 170, -160, 148}, {-107, 104, -100, 100}, {1, 2}, {}, {}},
    {Planet::Water, {-195, 160, -115, 125}, {-105, 105, -100, 100}, {}, {}, {19}},
    {Planet::Light, {-160, 172, -180, 195}, {-108, 118, -105, 95}, {}, {}, {}},
    {Planet::Dark, {-195, 165, -195, 190}, {-160, 108, -104, 100}, {}, {16}, {10}},
};

// Gathers the positions a row itself gives. Unset ones are skipped, while a hidden enemy still
// counts because only its position is looked at.
std::vector<P> placesOf(const LevelLayout& l) {
    std::vector<P> out;
    for (const auto& p : {l.start, l.ball, l.coinSpawn, l.goal})
        if (p) out.push_back(*p);
    for (const EnemyPlace& e : l.enemies)
        if (e.at) out.push_back(*e.at);
    if (l.ballRespawns) out.insert(out.end(), l.ballRespawns->begin(), l.ballRespawns->end());
    // Pointers spare copying the lists, and the braces need all three to be of one type. The
    // shield list is optional and holds two positions, so it is added on its own.
    for (const auto* list : {&l.goalList, &l.healList, &l.coinList}) out.insert(out.end(), list->begin(), list->end());
    if (l.shieldList) out.insert(out.end(), l.shieldList->begin(), l.shieldList->end());
    return out;
}

TEST(PlanetLayouts, EveryRowKeepsTheLevelRules) {
    for (const Rules& r : kRules) {
        SCOPED_TRACE(planetName(r.planet));
        const LayoutTable t = load(r.planet);
        for (const std::string& e : t.errors) ADD_FAILURE() << e;
        // Fatal, so a wrong count also ends the test for the planets after this one.
        ASSERT_EQ(t.levels.size(), 30u);
        for (const auto& [level, raw] : t.levels) {
            SCOPED_TRACE("level " + std::to_string(level));
            EXPECT_EQ(raw.caveTemplate, caveTemplateName(r.planet, level));
            EXPECT_EQ(raw.turn, caveTurn(r.planet, level));
            // Checked in both directions: a Dark row without the list fails, and so does another
            // planet's row that has one.
            EXPECT_EQ(raw.shieldList.has_value(), r.planet == Planet::Dark);
            const Area a = level <= kLevelsPerGroup ? r.own : r.shared;
            for (const P& p : placesOf(raw)) {
                EXPECT_TRUE(p.x >= a.x0 && p.x <= a.x1 && p.y >= a.y0 && p.y <= a.y1) << p.x << "," << p.y;
                // Design places are whole numbers, so a misplaced decimal point shows up here:
                // 12.5 rounds to 13 and fails.
                EXPECT_TRUE(p.x == std::round(p.x) && p.y == std::round(p.y)) << p.x << "," << p.y;
            }
            // The checks above use the row as written; those below need the scene row's values
            // filled in. Wind level 1, for instance, gives no start, ball, goal or respawns of its
            // own, and the next lines dereference them.
            const LevelLayout l = resolvedLayout(t, raw);
            ASSERT_TRUE(l.start && l.ball && l.coinSpawn && l.goal && l.ballRespawns);
            // Compares two truths, so an outdated exception fails too: if Wind level 1 began its
            // goal list with its goal, the left side would be true and the right side false.
            EXPECT_EQ(l.goalList[0] == *l.goal, !r.goalNotFirst.count(level));
            if (!r.coinNotFirst.count(level)) {
                EXPECT_EQ(l.coinList[0], *l.coinSpawn);
            }
            // Dark level 10 is such an exception: its ball is at (-10, -85) and its first respawn
            // at (10, -85).
            EXPECT_EQ((*l.ballRespawns)[0] == *l.ball, !r.respawnNotBall.count(level));
            // In Dark the enemy's index decides its stretch of the cave: indices 0 to 2 keep x
            // within -110 to 80, later ones within -195 to -90. Index 3 of level 22, at x -150,
            // passes only by the second range. Enemies without a place are left out.
            if (r.planet == Planet::Dark)
                for (size_t i = 0; i < raw.enemies.size(); ++i)
                    if (raw.enemies[i].at) {
                        const float x = raw.enemies[i].at->x;
                        EXPECT_TRUE(i < 3 ? (x >= -110 && x <= 80) : (x >= -195 && x <= -90))
                            << "enemy " << i << " x " << x;
                    }
        }
    }
}

// The rows that differ in kind, field by field.
TEST(PlanetLayouts, RowsThatDifferInKind) {
    const LayoutTable wind = load(Planet::Wind);
    const LevelLayout& w1 = wind.levels.at(1);
    EXPECT_FALSE(w1.start || w1.ball || w1.goal || w1.ballRespawns);
    EXPECT_TRUE(w1.enemies.empty());
    // Comparing an optional with a position also proves it is set, since an empty optional equals
    // no value.
    EXPECT_EQ(w1.coinSpawn, (P{125, 95}));
    EXPECT_EQ(w1.goalList[0], (P{-85, -105}));
    const LevelLayout& w4 = wind.levels.at(4);
    // Fatal because the lines below index up to the third enemy.
    ASSERT_EQ(w4.enemies.size(), 3u);
    EXPECT_FALSE(w4.enemies[0].hidden || w4.enemies[1].hidden);
    EXPECT_TRUE(w4.enemies[2].hidden);
    // Hidden is a flag beside the position, not instead of it, so the place must survive parsing.
    EXPECT_EQ(w4.enemies[2].at, (P{-115, -160}));
    EXPECT_EQ(wind.levels.at(2).goal, (P{8, -160}));
    // The fourth enemy is the scene's, on every level.
    ASSERT_TRUE(wind.scene);
    EXPECT_EQ(wind.scene->enemies.size(), 4u);
    // A Wind row lists three enemies, so the resolved level reaches four only by taking the
    // scene's last one.
    EXPECT_EQ(resolvedLayout(wind, wind.levels.at(17)).enemies.size(), 4u);

    const LayoutTable dark = load(Planet::Dark);
    const LevelLayout& d16 = dark.levels.at(16);
    // The row leaves the coin spawn out yet still has a coin list, which is why level 16 is
    // excepted from the rule on first coins.
    EXPECT_FALSE(d16.coinSpawn);
    EXPECT_EQ(d16.coinList[0], (P{0, 0}));
    EXPECT_EQ(d16.shieldList, (PositionList<2>{P{60, 22}, P{-38, -68}}));
    const LevelLayout& d22 = dark.levels.at(22);
    ASSERT_EQ(d22.enemies.size(), 5u);
    EXPECT_EQ(d22.enemies[3].at, (P{-150, 0}));
    // The entry keeps its slot though it has no place, so the resolved layout can take the scene's
    // enemy of the same index, 4.
    EXPECT_FALSE(d22.enemies[4].at);
    EXPECT_EQ(resolvedLayout(dark, d22).enemies[4].at, dark.scene->enemies[4]);
    const LevelLayout& d10 = dark.levels.at(10);
    EXPECT_EQ(d10.ball, (P{-10, -85}));
    EXPECT_EQ((*d10.ballRespawns)[0], (P{10, -85}));

    const LayoutTable water = load(Planet::Water);
    const LevelLayout& w19 = water.levels.at(19);
    EXPECT_EQ(w19.enemies.size(), 11u);
    EXPECT_EQ(w19.enemies[10].at, (P{48, -20}));
    EXPECT_EQ((*w19.ballRespawns)[0], (P{20, -90}));
    const LayoutTable light = load(Planet::Light);
    const LevelLayout& l5 = light.levels.at(5);
    EXPECT_EQ(l5.enemies[0].at, (P{35, 195}));
    EXPECT_EQ(l5.healList[4], (P{10, -105}));
}

// A bad row is named by file and line and dropped; the good rows stand.
TEST(PlanetLayouts, BadRowsAreNamedAndDropped) {
    // The three closing lists of a level row, five positions each.
    const std::string lists = " | 1,1 1,1 1,1 1,1 1,1 | 1,1 1,1 1,1 1,1 1,1 | 1,1 1,1 1,1 1,1 1,1";
    const std::string good = "6 | W_1 | 0 | 1,1 | 1,1 | 1,1 | 1,1 1,1 1,1 | 1,1 1,1 1,1 | 1,1" + lists;
    // Each row is broken in one way, and the message is a part of the expected error, not its full
    // text.
    struct Case {
        const char* row;
        const char* message;
    } cases[] = {
        {"7 | W_1 | 90 | 1,1 | 1,1 | 1,1 | hidden 1,1 1,1 | 1,1 1,1 1,1 | 1,1", "'hidden' must follow a position"},
        {"7 | W_1 | 90 | 1,1 | 1,1 | 1,1 | 1,1 1,1 | 1,1 1,1 1,1 | 1,1", "expected 3 enemy positions, found 2"},
        {"7 | W_1 | 90 | 1,1 | 1,1 | 1,1 | 1,1 - 1,1 x | 1,1 1,1 1,1 | 1,1", "'x' is not a position"},
        {"7 | W_1 | 90 | 1,1 | 1,1 | 1,1 | 1,1 1,1 1,1 | - 1,1 | 1,1", "ball respawn positions"},
        {"7 | - | 90 | 1,1 | 1,1 | 1,1 | 1,1 1,1 1,1 | 1,1 1,1 1,1 | 1,1", "the cave template is empty"},
        {"scene | W_1 | - | 1,1 | 1,1 | 1,1 | 1,1 1,1 1,1 | 1,1 1,1 1,1 | 1,1", "the scene row has no cave"},
        {"scene | - | - | 1,1 | 1,1 | 1,1 | 1,1 1,1 | 1,1 1,1 1,1 | 1,1", "at least 3 enemy positions"},
        {"scene | - | - | - | 1,1 | 1,1 | 1,1 1,1 1,1 | 1,1 1,1 1,1 | 1,1", "start position"},
    };
    for (const Case& c : cases) {
        std::string row = c.row;
        // A scene row ends in three dashes where a level row has its lists. The rfind from
        // position 0 asks whether the row starts with the word.
        row += row.rfind("scene", 0) == 0 ? " | - | - | -" : lists;
        const LayoutTable t = parseLayouts(good + "\n" + row + "\n", "layouts/wind.txt", Planet::Wind);
        // Exactly one error, so a single slip must not set off follow-up messages; fatal because
        // errors[0] is read next.
        ASSERT_EQ(t.errors.size(), 1u) << c.row;
        EXPECT_NE(t.errors[0].find("layouts/wind.txt:2: "), std::string::npos) << t.errors[0];
        EXPECT_NE(t.errors[0].find(c.message), std::string::npos) << t.errors[0];
        // Only the good row is left, and a refused scene row must not be kept as the scene either.
        EXPECT_EQ(t.levels.size(), 1u);
        EXPECT_FALSE(t.scene);
    }
    // Dark rows carry the shield list; a Dark row without it is refused.
    std::string dark = "6 | D_1 | 0 | 1,1 | 1,1 | 1,1 | 1,1 1,1 1,1 1,1 1,1 | 1,1 1,1 1,1 | 1,1" + lists;
    EXPECT_EQ(parseLayouts(dark, "layouts/dark.txt", Planet::Dark).errors.size(), 1u);
    // The same row with two positions appended parses cleanly, which shows the absent shield list
    // was its only fault.
    const LayoutTable t = parseLayouts(dark + " | 2,2 3,3", "layouts/dark.txt", Planet::Dark);
    EXPECT_TRUE(t.errors.empty());
    EXPECT_EQ(t.levels.at(6).shieldList, (PositionList<2>{P{2, 2}, P{3, 3}}));
}

} // namespace
