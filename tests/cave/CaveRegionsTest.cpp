#include "CaveRegions.h"
#include "CaveGenerator.h"
#include "CaveTestUtil.h"

#include <gtest/gtest.h>

using namespace cave;
using cavetest::Rect;
using cavetest::wallsWithOpenings;

namespace {

std::vector<Coord> coords(std::initializer_list<std::pair<int, int>> list) {
    std::vector<Coord> out;
    for (auto [x, y] : list) out.emplace_back(x, y);
    return out;
}

TEST(GetLine, WalksFromTheStartAndStopsBeforeTheEnd) {
    struct Case {
        Coord from, to;
        std::vector<Coord> expected;
    };
    const Case cases[] = {
        {{0, 0}, {5, 2}, coords({{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}})},
        {{0, 0}, {2, 5}, coords({{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}})},
        {{0, 0}, {4, 4}, coords({{0, 0}, {1, 1}, {2, 2}, {3, 3}})},
        {{3, 3}, {3, 3}, {}},
        {{5, 2}, {0, 0}, coords({{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}})},
        {{2, 7}, {2, 4}, coords({{2, 7}, {2, 6}, {2, 5}})},
    };
    for (const Case& c : cases) EXPECT_EQ(GetLine(c.from, c.to), c.expected);
}

TEST(DrawCircle, OpensAnElevenCellDiscInsideTheGrid) {
    Grid map(20, 20, 1);
    DrawCircle(map, Coord(10, 10), 5);
    int open = 0;
    for (int32_t v : map.cells()) open += v == 0;
    EXPECT_EQ(open, 81);
    EXPECT_EQ(map.at(5, 10), 0);
    EXPECT_EQ(map.at(15, 10), 0);
    EXPECT_EQ(map.at(4, 10), 1);
    // Near a corner the part outside the grid is simply dropped.
    Grid corner(20, 20, 1);
    DrawCircle(corner, Coord(0, 0), 5);
    EXPECT_EQ(corner.at(0, 0), 0);
    EXPECT_EQ(corner.at(5, 0), 0);
}

TEST(Regions, ComeInOrderOfTheirFirstCellAndFloodBreadthFirst) {
    const Grid map = cavetest::gridFromRows({
        "#####",
        "#..##",
        "#.#.#",
        "#####",
    });
    const auto open = GetRegions(map, 0);
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0], coords({{1, 1}, {1, 2}, {2, 1}}));
    EXPECT_EQ(open[1], coords({{3, 2}}));
    EXPECT_EQ(GetRegionTiles(map, 2, 1), coords({{2, 1}, {1, 1}, {1, 2}}));
    EXPECT_EQ(GetRegions(map, 1).size(), 1u); // (2, 2) joins the frame through (2, 3)
}

// A 40 x 40 cave with one open hall and a wall block of `island` cells standing in it.
Grid hallWithIsland(int islandWidth, int islandHeight) {
    Grid map = wallsWithOpenings(40, 40, {{1, 1, 38, 38}});
    for (int x = 10; x < 10 + islandWidth; ++x)
        for (int y = 10; y < 10 + islandHeight; ++y) map.at(x, y) = 1;
    return map;
}

// Walls everywhere, a 10 x 10 hall and a pocket of the given size beside it.
Grid hallWithPocket(int pocketWidth, int pocketHeight) {
    return wallsWithOpenings(40, 30, {{2, 2, 11, 11}, {20, 2, 19 + pocketWidth, 1 + pocketHeight}});
}

TEST(ProcessMap, RegionsBelowFiftyCellsGoAndFiftyStay) {
    struct Case {
        const char* name;
        Grid map;
        Coord probe;
        int32_t expectedProbe;
        std::size_t expectedRooms;
    };
    const Case cases[] = {
        {"wall island of 49 is opened", hallWithIsland(7, 7), {12, 12}, 0, 1},
        {"wall island of 50 stays", hallWithIsland(5, 10), {12, 12}, 1, 1},
        {"pocket of 49 is filled", hallWithPocket(7, 7), {22, 4}, 1, 1},
        {"pocket of 50 stays as a room", hallWithPocket(5, 10), {22, 4}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid map = c.map;
        ProcessReport report;
        ASSERT_FALSE(ProcessMap(map, report));
        EXPECT_EQ(map.at(c.probe.tileX, c.probe.tileY), c.expectedProbe);
        EXPECT_EQ(report.rooms.size(), c.expectedRooms);
        EXPECT_EQ(report.passages.size(), c.expectedRooms - 1);
    }
}

TEST(ProcessMap, ASingleRoomIsTheMainRoomWithNoPassage) {
    Grid map = wallsWithOpenings(30, 30, {{3, 3, 20, 20}});
    const Grid before = map;
    ProcessReport report;
    ASSERT_FALSE(ProcessMap(map, report));
    ASSERT_EQ(report.rooms.size(), 1u);
    EXPECT_TRUE(report.rooms[0].isMainRoom);
    EXPECT_TRUE(report.rooms[0].isAccessibleFromMainRoom);
    EXPECT_EQ(report.rooms[0].roomSize, 18 * 18);
    EXPECT_TRUE(report.passages.empty());
    EXPECT_EQ(map, before);
}

TEST(ProcessMap, TwoRoomsGetOnePassageBetweenTheirNearestEdgeTiles) {
    // Hall x 2..11, y 2..11 (100 cells) and a room x 15..21, y 2..9 (56 cells): the nearest tiles
    // are the facing columns 11 and 15; the hall's first such tile in flood order is (11, 2).
    Grid map = wallsWithOpenings(30, 20, {{2, 2, 11, 11}, {15, 2, 21, 9}});
    ProcessReport report;
    ASSERT_FALSE(ProcessMap(map, report));
    ASSERT_EQ(report.rooms.size(), 2u);
    EXPECT_EQ(report.rooms[0].roomSize, 100);
    EXPECT_TRUE(report.rooms[0].isMainRoom);
    EXPECT_FALSE(report.rooms[1].isMainRoom);
    EXPECT_TRUE(report.rooms[1].isAccessibleFromMainRoom);
    ASSERT_EQ(report.passages.size(), 1u);
    EXPECT_EQ(report.passages[0], (Passage{0, 1, Coord(11, 2), Coord(15, 2)}));
    // The passage is carved: the wall gap between the rooms is open along row 2.
    for (int x = 11; x <= 15; ++x) EXPECT_EQ(map.at(x, 2), 0) << x;
    EXPECT_EQ(GetRegions(map, 0).size(), 1u);
}

TEST(ProcessMap, EdgeTilesCountEachWallSide) {
    // A corner cell of a rectangular room touches walls on two sides and is listed twice.
    Grid map = wallsWithOpenings(20, 20, {{2, 2, 11, 11}});
    ProcessReport report;
    ASSERT_FALSE(ProcessMap(map, report));
    const auto& edge = report.rooms[0].edgeTiles;
    EXPECT_EQ(std::count(edge.begin(), edge.end(), Coord(2, 2)), 2);
    EXPECT_EQ(std::count(edge.begin(), edge.end(), Coord(5, 2)), 1);
    EXPECT_EQ(std::count(edge.begin(), edge.end(), Coord(5, 5)), 0);
    EXPECT_EQ(edge.size(), 40u);
}

TEST(ProcessMap, EqualDistancesGoToTheRoomThatComesFirst) {
    // A hall in the middle with one room on each side, both 4 columns away. The larger side
    // room sorts first and gets the hall's passage, whichever side it is on.
    for (bool leftLarger : {true, false}) {
        SCOPED_TRACE(leftLarger ? "left larger" : "right larger");
        const int leftHeight = leftLarger ? 9 : 8;
        const int rightHeight = leftLarger ? 8 : 9;
        Grid map =
            wallsWithOpenings(50, 20, {{2, 2, 8, 1 + leftHeight}, {13, 2, 32, 12}, {37, 2, 43, 1 + rightHeight}});
        ProcessReport report;
        ASSERT_FALSE(ProcessMap(map, report));
        ASSERT_EQ(report.rooms.size(), 3u);
        ASSERT_FALSE(report.passages.empty());
        const Passage& first = report.passages[0];
        EXPECT_EQ(first.roomA, 0);
        EXPECT_EQ(first.roomB, 1);
        EXPECT_EQ(first.tileB.tileX, leftLarger ? 8 : 37);
        EXPECT_EQ(first.tileA.tileX, leftLarger ? 13 : 32);
    }
}

TEST(ProcessMap, FailsWithoutARoomOrWithARoomOnTheEdge) {
    Grid walls(30, 30, 1);
    ProcessReport report;
    auto error = ProcessMap(walls, report);
    ASSERT_TRUE(error);
    EXPECT_NE(error->message.find("no open region"), std::string::npos) << error->message;

    // The wall ring of a 10 x 10 grid holds 36 cells, so it is opened and the hall reaches the
    // edge.
    Grid small = wallsWithOpenings(10, 10, {{1, 1, 8, 8}});
    error = ProcessMap(small, report);
    ASSERT_TRUE(error);
    EXPECT_NE(error->message.find("edge"), std::string::npos) << error->message;

    // A 14 x 13 ring holds exactly 50 cells and stays.
    Grid ring = wallsWithOpenings(14, 13, {{1, 1, 12, 11}});
    EXPECT_FALSE(ProcessMap(ring, report));
}

TEST(BorderedGrid, PutsATenCellWallFrameAroundTheMap) {
    const Grid map = wallsWithOpenings(6, 5, {{0, 0, 5, 4}}); // all open, even the edge
    const Grid bordered = MakeBorderedGrid(map);
    ASSERT_EQ(bordered.width(), 26);
    ASSERT_EQ(bordered.height(), 25);
    for (int x = 0; x < 26; ++x)
        for (int y = 0; y < 25; ++y) {
            const bool inside = x >= 10 && x < 16 && y >= 10 && y < 15;
            EXPECT_EQ(bordered.at(x, y), inside ? 0 : 1) << x << "," << y;
        }
}

// The fast room search must carve exactly what the literal one carves: same rooms, same
// passages in the same order, same grid.
TEST(RoomSearch, FastSearchMatchesTheLiteralOneOnManyCaves) {
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{60, 50}, {100, 79}, {40, 120}, {30, 30}};
    int compared = 0;
    int withPassages = 0;
    for (const Size& size : sizes) {
        for (uint32_t seed = 0; seed < 40; ++seed) {
            const SeedValues values = cavetest::randomSeeds(seed * 7 + static_cast<uint32_t>(size.w));
            const int fill = 44 + static_cast<int>(seed % 10);
            GenerationSettings settings{.width = size.w, .height = size.h, .randomFillPercent = fill};
            settings.search = RoomSearch::Literal;
            const CaveGeneration literal = generateCave(settings, values);
            settings.search = RoomSearch::Fast;
            const CaveGeneration fast = generateCave(settings, values);
            ASSERT_EQ(literal.ok(), fast.ok());
            if (!literal.ok()) continue;
            ++compared;
            withPassages += !literal.passages.empty();
            ASSERT_EQ(literal.passages, fast.passages) << size.w << "x" << size.h << " seed " << seed;
            ASSERT_EQ(literal.processed, fast.processed);
            ASSERT_EQ(literal.rooms.size(), fast.rooms.size());
            for (std::size_t i = 0; i < literal.rooms.size(); ++i) {
                EXPECT_EQ(literal.rooms[i].tiles, fast.rooms[i].tiles);
                EXPECT_EQ(literal.rooms[i].connectedRooms, fast.rooms[i].connectedRooms);
            }
        }
    }
    EXPECT_GT(compared, 100);
    EXPECT_GT(withPassages, 50);
}

TEST(RoomSearch, FastSearchMatchesOnHandMadeTies) {
    // Many equally far rooms in a row: every choice is decided by the tie rules.
    std::vector<Rect> rooms;
    for (int i = 0; i < 8; ++i) rooms.push_back({2 + i * 12, 2, 9 + i * 12, 9 + (i % 3)});
    rooms.push_back({2, 20, 97, 26});
    Grid a = wallsWithOpenings(100, 30, rooms);
    Grid b = a;
    ProcessReport literal, fast;
    ASSERT_FALSE(ProcessMap(a, literal, RoomSearch::Literal));
    ASSERT_FALSE(ProcessMap(b, fast, RoomSearch::Fast));
    EXPECT_EQ(literal.passages.size(), 8u);
    EXPECT_EQ(literal.passages, fast.passages);
    EXPECT_EQ(a, b);
}

} // namespace
