// The layout tables: every bad row is named by file and line, and only the
// good rows become levels.
#include "level/LevelLayout.h"
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tether;

namespace {

// A good Wind row (3 enemies); tests replace one field at a time.
std::vector<std::string> windRow(int level = 1) {
    return {std::to_string(level),
            "Wind1_Cave",
            "90",
            "-40,110",
            "-15,115",
            "0,0",
            "1,1 2,2 3,3",
            "4,4 5,5 6,6",
            "7,7",
            "10,0 11,0 12,0 13,0 14,0",
            "20,0 21,0 22,0 23,0 24,0",
            "30,0 31,0 32,0 33,0 34,0"};
}

std::string join(const std::vector<std::string>& fields) {
    std::string row;
    for (size_t i = 0; i < fields.size(); ++i) row += (i ? " | " : "") + fields[i];
    return row;
}

std::string with(size_t field, const std::string& value) {
    std::vector<std::string> f = windRow();
    f[field] = value;
    return join(f);
}

TEST(LevelLayout, AGoodRowGivesEveryValueOfItsLevel) {
    const LayoutTable t =
        parseLayouts("# a note\n\n   \n" + join(windRow(7)) + "\r\n", "layouts/wind.txt", Planet::Wind);
    EXPECT_TRUE(t.errors.empty()) << t.errors.front();
    ASSERT_EQ(t.levels.count(7), 1u);
    const LevelLayout& l = t.levels.at(7);
    EXPECT_EQ(l.level, 7);
    EXPECT_EQ(l.caveTemplate, "Wind1_Cave");
    EXPECT_EQ(l.turn, 90);
    ASSERT_TRUE(l.start && l.ball && l.goal && l.ballRespawns);
    EXPECT_EQ(l.start->x, -40);
    EXPECT_EQ(l.start->y, 110);
    EXPECT_EQ(l.ball->y, 115);
    ASSERT_EQ(l.enemies.size(), 3u);
    ASSERT_TRUE(l.enemies[2].at);
    EXPECT_EQ(l.enemies[2].at->x, 3);
    EXPECT_FALSE(l.enemies[2].hidden);
    EXPECT_EQ((*l.ballRespawns)[1].x, 5);
    EXPECT_EQ(l.goal->y, 7);
    EXPECT_EQ(l.goalList[4].x, 14);
    EXPECT_EQ(l.healList[0].x, 20);
    EXPECT_EQ(l.coinList[3].x, 33);
}

TEST(LevelLayout, BadRowsAreNamedByFileAndLine) {
    struct Case {
        std::string row;
        const char* error; // after "layouts/wind.txt:4: "
    };
    std::vector<std::string> eleven = windRow(), thirteen = windRow();
    eleven.pop_back();
    thirteen.push_back("0,0");
    const Case cases[] = {
        {join(eleven), "expected 12 fields separated by '|', found 11"},
        {join(thirteen), "expected 12 fields separated by '|', found 13"},
        {join(windRow()) + " |", "expected 12 fields separated by '|', found 13"},
        {"just words", "expected 12 fields separated by '|', found 1"},
        {with(0, "one"), "level 'one' is not a level number 1 to 30 (or 'scene')"},
        {with(0, "0"), "level '0' is not a level number 1 to 30 (or 'scene')"},
        {with(0, "31"), "level '31' is not a level number 1 to 30 (or 'scene')"},
        {with(0, "-1"), "level '-1' is not a level number 1 to 30 (or 'scene')"},
        {with(0, "1.5"), "level '1.5' is not a level number 1 to 30 (or 'scene')"},
        {with(0, ""), "level '' is not a level number 1 to 30 (or 'scene')"},
        {with(1, ""), "the cave template is empty"},
        {with(2, "left"), "turn 'left' is not a number"},
        {with(2, ""), "turn '' is not a number"},
        {with(3, "1;2"), "start position: '1;2' is not a position x,y"},
        {with(3, "1,"), "start position: '1,' is not a position x,y"},
        {with(3, "1,2 3,4"), "expected 1 start position, found 2"},
        {with(3, ""), "expected 1 start position, found 0"},
        {with(4, "x,2"), "ball position: 'x,2' is not a position x,y"},
        {with(5, "0,0 0,0"), "expected 1 coin spawn position, found 2"},
        {with(6, "1,1 2,2"), "expected 3 enemy positions, found 2"},
        {with(6, "1,1 2,2 3,3 4,4"), "expected 3 enemy positions, found 4"},
        {with(6, "1,1 2,2 3,x"), "enemy positions: '3,x' is not a position x,y"},
        {with(7, "4,4 5,5"), "expected 3 ball respawn positions, found 2"},
        {with(8, ""), "expected 1 goal position, found 0"},
        {with(9, "10,0 11,0 12,0 13,0"), "expected 5 goal list positions, found 4"},
        {with(10, "20,0 21,0 22,0 23,0 24,0 25,0"), "expected 5 heal list positions, found 6"},
        {with(11, "30,0 31,0 32,0 33,0 3a,0"), "coin list positions: '3a,0' is not a position x,y"},
    };
    for (const Case& c : cases) {
        // Lines 1-3 are a comment, a blank line and a good row; line 4 is the bad one.
        const LayoutTable t =
            parseLayouts("# levels\n\n" + join(windRow(2)) + "\n" + c.row + "\n", "layouts/wind.txt", Planet::Wind);
        ASSERT_EQ(t.errors.size(), 1u) << c.row;
        EXPECT_EQ(t.errors[0], std::string("layouts/wind.txt:4: ") + c.error) << c.row;
        EXPECT_EQ(t.levels.size(), 1u) << "only the good row is a level: " << c.row;
        EXPECT_EQ(t.levels.count(2), 1u);
    }
}

TEST(LevelLayout, ALevelLaidOutTwiceKeepsItsFirstRow) {
    std::vector<std::string> second = windRow(3);
    second[1] = "Other_Cave";
    const LayoutTable t = parseLayouts(join(windRow(3)) + "\n" + join(windRow(4)) + "\n" + join(second) + "\n",
                                       "layouts/wind.txt", Planet::Wind);
    ASSERT_EQ(t.errors.size(), 1u);
    EXPECT_EQ(t.errors[0], "layouts/wind.txt:3: level 3 is laid out twice; the first row stands");
    EXPECT_EQ(t.levels.at(3).caveTemplate, "Wind1_Cave");
    EXPECT_EQ(t.levels.size(), 2u);
}

TEST(LevelLayout, EnemyCountIsThePlanetsOwn) {
    // A Wind row has 3 enemies; the same row is wrong for Vulcan's 7.
    const LayoutTable t = parseLayouts(join(windRow()), "layouts/vulcan.txt", Planet::Vulcan);
    ASSERT_EQ(t.errors.size(), 1u);
    EXPECT_EQ(t.errors[0], "layouts/vulcan.txt:1: expected 7 enemy positions, found 3");
}

TEST(LevelLayout, TheCaveNameIsCheckedWhenTheLevelStartsNotHere) {
    // The parser does not know the template registry: an unknown cave name
    // passes here, and the level start logs that it cannot make the cave.
    const LayoutTable t = parseLayouts(with(1, "No_Such_Cave"), "layouts/wind.txt", Planet::Wind);
    EXPECT_TRUE(t.errors.empty());
    EXPECT_EQ(t.levels.at(1).caveTemplate, "No_Such_Cave");
}

// Known fault, left for the owner of LevelLayout.cpp: from_chars reads "nan"
// and "inf", so such a row places objects at non-finite positions (the dump
// shows null) instead of being refused. Enable once the parser refuses them.
TEST(LevelLayout, NonFiniteNumbersAreRefused) {
    for (auto [field, value] : {std::pair{2, "nan"}, std::pair{3, "nan,1"}, std::pair{4, "1,inf"}}) {
        const LayoutTable t = parseLayouts(with(size_t(field), value), "layouts/wind.txt", Planet::Wind);
        EXPECT_EQ(t.errors.size(), 1u) << value;
        EXPECT_TRUE(t.levels.empty()) << value;
    }
}

TEST(LevelLayout, TheShippedTablesParseCleanly) {
    Resources res(TETHER_ASSETS_DIR);
    for (Planet p : kPlanets) {
        std::string name = planetName(p);
        for (char& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        std::string error;
        auto text = res.readText("layouts/" + name + ".txt", &error);
        if (!text) continue; // not every planet has its table yet
        const LayoutTable t = parseLayouts(*text, "layouts/" + name + ".txt", p);
        EXPECT_TRUE(t.errors.empty()) << t.errors.front();
        EXPECT_FALSE(t.levels.empty()) << name;
    }
}

} // namespace
