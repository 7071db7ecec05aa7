/*
 * Follows a baked cave along its whole path: a request with points is baked from seed values into
 * a grid, written as text, parsed back and verified. The mapping between cells and world positions
 * is tested first, since points are given in world units while walls and rooms are counted in
 * cells. Refusals are tested through their messages, because bake, verify and load hand errors
 * back as values. The baking tests share one request, so only the points and the seed values
 * differ between them.
 */
#include "CaveTemplate.h"
#include "CaveTestUtil.h"

#include <gtest/gtest.h>

using namespace cave;

namespace {

// The cave of 100 x 79 cells at 2.5 units a cell covers x from -125 to 125 and y from -98.75 to
// 98.75, and callers choose their points against these limits. The seed values are not part of the
// request; they go to bakeCaveTemplate as a second argument.
BakeRequest request(std::vector<TemplatePoint> points) {
    return BakeRequest{.name = "test",
                       .seedFile = "seed.txt",
                       .width = 100,
                       .height = 79,
                       .fill = 52,
                       .cellSize = 2.5f,
                       .points = std::move(points)};
}

TEST(CaveTemplate, CellsAndWorldPositionsMapBothWays) {
    CaveTemplate t;
    t.cellSize = 2.5f;
    // One even and one odd side: x = 0 falls on the border between cells 59 and 60, while y = 0 is
    // the centre of cell 49.
    t.grid = Grid(120, 99, 1);
    // Cell centres are the mesh's control nodes; the first square's bottom-left is vertex 3.
    const CaveMesh mesh = buildTemplateMesh(t);
    EXPECT_EQ(templateCellCentre(t, Coord(0, 0)), (Vec2{mesh.cave.vertices[3].x, mesh.cave.vertices[3].z}));
    for (Coord c : {Coord(0, 0), Coord(59, 49), Coord(119, 98), Coord(7, 80)}) {
        const Vec2 centre = templateCellCentre(t, c);
        EXPECT_EQ(templateCellAt(t, centre.x, centre.y), c);
        // A cell reaches 1.25 from its centre, so an offset of 1.2 on both axes must still find
        // the same cell.
        EXPECT_EQ(templateCellAt(t, centre.x + 1.2f, centre.y - 1.2f), c);
    }
    EXPECT_EQ(templateCellAt(t, 0.1f, 0.1f), Coord(60, 49)); // odd height: 0 is mid-cell 49
    // The grid is 120 x 2.5 = 300 units wide and 99 x 2.5 = 247.5 high, so it ends at x = -150 and
    // y = 123.75. Both probes lie just past an edge and get no cell.
    EXPECT_FALSE(templateCellAt(t, -150.1f, 0));
    EXPECT_FALSE(templateCellAt(t, 0, 124));
}

TEST(CaveTemplate, BakingOpensAndJoinsEveryPoint) {
    // Points spread over a cave of many rooms at fill 52: most start in rock or in separate
    // rooms.
    const std::vector<TemplatePoint> points = {{-100, -70, 6}, {100, 70, 6}, {-100, 70, 4},
                                               {100, -70, 4},  {0, 0, 8},    {40, -20, 3}};
    for (uint32_t seed = 0; seed < 6; ++seed) {
        SCOPED_TRACE(seed);
        const BakeResult baked = bakeCaveTemplate(request(points), cavetest::randomSeeds(seed));
        ASSERT_TRUE(baked.value) << baked.error->text();
        // The result is an error or nothing, so false means that the points are open and joined.
        EXPECT_FALSE(verifyCaveTemplate(*baked.value, "baked"));
        // Round trip through the file format keeps everything.
        const std::string text = writeCaveTemplate(*baked.value);
        const TemplateLoad back = parseCaveTemplate(text, "caves/test.json");
        ASSERT_TRUE(back.value) << back.error->text();
        EXPECT_EQ(back.value->grid, baked.value->grid);
        EXPECT_EQ(back.value->cellSize, 2.5f);
        EXPECT_EQ(back.value->points.size(), points.size());
        EXPECT_FALSE(verifyCaveTemplate(*back.value, "caves/test.json"));
        // The frame's outer cells stay wall, so the mesh rim is never an outline.
        for (int x = 0; x < back.value->grid.width(); ++x) EXPECT_EQ(back.value->grid.at(x, 0), 1);
        // And baking is deterministic.
        EXPECT_EQ(bakeCaveTemplate(request(points), cavetest::randomSeeds(seed)).value->grid, baked.value->grid);
    }
}

TEST(CaveTemplate, PointsOutsideTheCaveAreRefused) {
    // The cave ends at x = 125, so the point at 140 lies outside it. Messages count points from 0,
    // which makes point 1 the second in the list.
    const BakeResult baked = bakeCaveTemplate(request({{0, 0, 3}, {140, 0, 3}}), cavetest::randomSeeds(1));
    ASSERT_FALSE(baked.value);
    EXPECT_NE(baked.error->message.find("point 1"), std::string::npos) << baked.error->message;
}

TEST(CaveTemplate, VerifyFindsWallsAndSeparatePoints) {
    CaveTemplate t;
    t.cellSize = 1.0f;
    // With cell size 1 a point (x, y) falls in cell (x + 15, y + 10). Columns 11 to 14 stay wall
    // and keep the two rooms apart.
    t.grid = cavetest::wallsWithOpenings(30, 20, {{2, 2, 10, 17}, {15, 2, 27, 17}});
    // These are cells (6, 10) and (21, 10), one in each room. Both are open out to radius 1, so
    // the missing connection is all there is to report.
    t.points = {{-9, 0, 1}, {6, 0, 1}};
    auto error = verifyCaveTemplate(t, "caves/x.json");
    ASSERT_TRUE(error);
    EXPECT_NE(error->message.find("not connected"), std::string::npos) << error->message;
    // The second point is now cell (10, 10), the last open column of the left room. Both points
    // share a room, but radius 2 reaches into columns 11 and 12, so it is the disc and not the
    // centre that meets wall.
    t.points = {{-9, 0, 1}, {-5, 0, 2}};
    error = verifyCaveTemplate(t, "caves/x.json");
    ASSERT_TRUE(error);
    EXPECT_NE(error->message.find("wall"), std::string::npos) << error->message;
}

TEST(CaveTemplate, BadFilesAreReportedWithFileFieldAndCause) {
    // Each file is refused, never thrown over: a level that loads one goes on without a cave.
    struct Case {
        std::string text;
        const char* error;
    };
    // Format and version are valid here, so a case built on this start is refused for a later
    // field.
    const std::string head = "{\"format\": \"tether-cave-template\", \"version\": 1, ";
    // A complete grid of one column with two wall cells. Cases built on it get past the grid
    // fields and fail in points or source.
    const std::string sized = head + "\"cellSize\": 1, \"width\": 1, \"height\": 2, \"columns\": [\"11\"], ";
    // Fields are checked in order and the first fault is reported: a file with a width but no
    // cellSize is refused for cellSize. A syntax error carries a line number, 4 in the first case
    // because three line breaks come before the bad word. A wrong value in readable JSON is named
    // by its path instead, such as points[0].y.
    const Case cases[] = {
        {"{\n\"format\": \n\n oops}", "caves/bad.json:4: not valid JSON"},
        {"", "caves/bad.json:1: not valid JSON"},
        {head + "\"cellSize\": 1e999}", "caves/bad.json: not valid JSON (a number out of range)"},
        {"[1, 2]", "caves/bad.json: a cave template is a JSON object"},
        {"{\"format\": 5}", "caves/bad.json: format: expected a text"},
        {"{}", "caves/bad.json: format: missing (expected a text)"},
        {"{\"format\": \"x\"}", "caves/bad.json: format: expected \"tether-cave-template\""},
        {"{\"format\": \"tether-cave-template\"}", "caves/bad.json: version: missing (this game reads version 1)"},
        {"{\"format\": \"tether-cave-template\", \"version\": 2}",
         "caves/bad.json: version: unsupported (this game reads version 1)"},
        {"{\"format\": \"tether-cave-template\", \"version\": \"1\"}",
         "caves/bad.json: version: unsupported (this game reads version 1)"},
        {head + "\"name\": 3}", "caves/bad.json: name: expected a text"},
        {head + "\"width\": 1}", "caves/bad.json: cellSize: missing (expected a number)"},
        {head + "\"cellSize\": \"big\"}", "caves/bad.json: cellSize: expected a number"},
        {head + "\"cellSize\": null}", "caves/bad.json: cellSize: expected a number"},
        {head + "\"cellSize\": 1, \"height\": 2}",
         "caves/bad.json: width: missing (expected a whole number from 0 to 100000)"},
        {head + "\"cellSize\": 1, \"width\": 2.5, \"height\": 2}",
         "caves/bad.json: width: expected a whole number from 0 to 100000"},
        {head + "\"cellSize\": 1, \"width\": -1, \"height\": 2, \"columns\": []}",
         "caves/bad.json: width: expected a whole number from 0 to 100000"},
        {head + "\"cellSize\": 1, \"width\": 2, \"height\": 18446744073709551615}",
         "caves/bad.json: height: expected a whole number from 0 to 100000"},
        {head + "\"cellSize\": 1, \"width\": 2, \"height\": [2]}",
         "caves/bad.json: height: expected a whole number from 0 to 100000"},
        {head + "\"cellSize\": 0, \"width\": 1, \"height\": 1}",
         "caves/bad.json: cellSize: expected a number from 0.01 to 100"},
        {head + "\"cellSize\": 1, \"width\": 100000, \"height\": 100000}",
         "caves/bad.json: width, height: a grid of 100000 x 100000 cells is too large to hold"},
        {head + "\"cellSize\": 1, \"width\": 3, \"height\": 2}",
         "caves/bad.json: columns: missing (expected a list of 3)"},
        {head + "\"cellSize\": 1, \"width\": 3, \"height\": 2, \"columns\": [\"11\"]}",
         "caves/bad.json: columns: expected a list of 3 columns"},
        {head + "\"cellSize\": 1, \"width\": 1, \"height\": 2, \"columns\": \"11\"}",
         "caves/bad.json: columns: expected a list of 1 columns"},
        {head + "\"cellSize\": 1, \"width\": 2, \"height\": 2, \"columns\": [\"11\", 11]}",
         "caves/bad.json: columns[1]: expected a text of '0' and '1'"},
        {head + "\"cellSize\": 1, \"width\": 2, \"height\": 2, \"columns\": [\"11\", \"1\"]}",
         "caves/bad.json: columns[1]: expected 2 cells, found 1"},
        {head + "\"cellSize\": 1, \"width\": 1, \"height\": 2, \"columns\": [\"1x\"]}",
         "caves/bad.json: columns[0]: cell 1: expected '0' or '1'"},
        {sized + "\"points\": {}}", "caves/bad.json: points: expected a list"},
        {sized + "\"points\": [{\"x\": 1, \"y\": 2}, 7]}",
         "caves/bad.json: points[1]: expected an object {\"x\", \"y\", \"radius\"}"},
        {sized + "\"points\": [{\"y\": 2}]}", "caves/bad.json: points[0].x: missing (expected a number)"},
        {sized + "\"points\": [{\"x\": 1, \"y\": true}]}", "caves/bad.json: points[0].y: expected a number"},
        {sized + "\"points\": [{\"x\": 1, \"y\": 1e300}]}",
         "caves/bad.json: points[0].y: expected a number of a sensible size"},
        {sized + "\"points\": [{\"x\": 1, \"y\": 2, \"radius\": \"3\"}]}",
         "caves/bad.json: points[0].radius: expected a number"},
        {sized + "\"points\": [{\"x\": 1, \"y\": 2, \"radius\": -3}]}",
         "caves/bad.json: points[0].radius: expected a number from 0 to 64"},
        {sized + "\"source\": 4}", "caves/bad.json: source: expected an object"},
        {sized + "\"source\": {\"seedFile\": 1}}", "caves/bad.json: source.seedFile: expected a text"},
        {sized + "\"source\": {\"fill\": \"47\"}}",
         "caves/bad.json: source.fill: expected a whole number from 0 to 100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TemplateLoad load;
        // The assignment sits inside the macro so that an exception fails this case, and the trace
        // above shows which text caused it.
        ASSERT_NO_THROW(load = parseCaveTemplate(c.text, "caves/bad.json"));
        ASSERT_FALSE(load.value);
        ASSERT_TRUE(load.error);
        // The whole text has to match, file name included, so rewording a message means changing
        // its case here.
        EXPECT_EQ(load.error->text(), c.error);
    }
    // A file that cannot be opened is reported the same way, as an error in the result.
    EXPECT_TRUE(loadCaveTemplate("/nonexistent/cave.json").error);
}

TEST(CaveTemplate, OptionalFieldsMayBeLeftOut) {
    // Name, source and the point's radius are absent. The cases above refuse them when present
    // with a wrong type; left out, they take their defaults.
    const TemplateLoad load = parseCaveTemplate(
        "{\"format\": \"tether-cave-template\", \"version\": 1, \"cellSize\": 2, \"width\": 1, \"height\": 2, "
        "\"columns\": [\"01\"], \"points\": [{\"x\": 1, \"y\": 2}]}",
        "caves/small.json");
    ASSERT_TRUE(load.value) << load.error->text();
    EXPECT_EQ(load.value->name, "");
    // A column's text runs along y: in "01" the first character is cell (0, 0), open, and the
    // second is cell (0, 1), wall.
    EXPECT_EQ(load.value->grid.at(0, 0), 0);
    EXPECT_EQ(load.value->grid.at(0, 1), 1);
    ASSERT_EQ(load.value->points.size(), 1u);
    EXPECT_EQ(load.value->points[0].radius, 0.0f);
    EXPECT_EQ(load.value->seedFile, "");
}

} // namespace
