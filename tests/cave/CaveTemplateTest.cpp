#include "CaveTemplate.h"
#include "CaveTestUtil.h"

#include <gtest/gtest.h>

using namespace cave;

namespace {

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
    t.grid = Grid(120, 99, 1);
    // Cell centres are the mesh's control nodes; the first square's bottom-left is vertex 3.
    const CaveMesh mesh = buildTemplateMesh(t);
    EXPECT_EQ(templateCellCentre(t, Coord(0, 0)), (Vec2{mesh.cave.vertices[3].x, mesh.cave.vertices[3].z}));
    for (Coord c : {Coord(0, 0), Coord(59, 49), Coord(119, 98), Coord(7, 80)}) {
        const Vec2 centre = templateCellCentre(t, c);
        EXPECT_EQ(templateCellAt(t, centre.x, centre.y), c);
        EXPECT_EQ(templateCellAt(t, centre.x + 1.2f, centre.y - 1.2f), c);
    }
    EXPECT_EQ(templateCellAt(t, 0.1f, 0.1f), Coord(60, 49)); // odd height: 0 is mid-cell 49
    EXPECT_FALSE(templateCellAt(t, -150.1f, 0));
    EXPECT_FALSE(templateCellAt(t, 0, 124));
}

TEST(CaveTemplate, BakingOpensAndJoinsEveryPoint) {
    // Points spread over a cave of many rooms at fill 52: most start in rock or in separate
    // rooms.
    const std::vector<TemplatePoint> points = {
        {-100, -70, 6}, {100, 70, 6}, {-100, 70, 4}, {100, -70, 4}, {0, 0, 8}, {40, -20, 3}};
    for (uint32_t seed = 0; seed < 6; ++seed) {
        SCOPED_TRACE(seed);
        const BakeResult baked = bakeCaveTemplate(request(points), cavetest::randomSeeds(seed));
        ASSERT_TRUE(baked.value) << baked.error->text();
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
        EXPECT_EQ(bakeCaveTemplate(request(points), cavetest::randomSeeds(seed)).value->grid,
                  baked.value->grid);
    }
}

TEST(CaveTemplate, PointsOutsideTheCaveAreRefused) {
    const BakeResult baked = bakeCaveTemplate(request({{0, 0, 3}, {140, 0, 3}}), cavetest::randomSeeds(1));
    ASSERT_FALSE(baked.value);
    EXPECT_NE(baked.error->message.find("point 1"), std::string::npos) << baked.error->message;
}

TEST(CaveTemplate, VerifyFindsWallsAndSeparatePoints) {
    CaveTemplate t;
    t.cellSize = 1.0f;
    t.grid = cavetest::wallsWithOpenings(30, 20, {{2, 2, 10, 17}, {15, 2, 27, 17}});
    t.points = {{-9, 0, 1}, {6, 0, 1}};
    auto error = verifyCaveTemplate(t, "caves/x.json");
    ASSERT_TRUE(error);
    EXPECT_NE(error->message.find("not connected"), std::string::npos) << error->message;
    t.points = {{-9, 0, 1}, {-5, 0, 2}};
    error = verifyCaveTemplate(t, "caves/x.json");
    ASSERT_TRUE(error);
    EXPECT_NE(error->message.find("wall"), std::string::npos) << error->message;
}

TEST(CaveTemplate, BadFilesAreReportedWithFileAndCause) {
    struct Case {
        const char* name;
        std::string text;
        const char* cause;
        int line;
    };
    const std::string head = "{\"format\": \"tether-cave-template\", \"version\": 1, \"cellSize\": 1, ";
    const Case cases[] = {
        {"broken JSON", "{\n\"format\": \n\n oops}", "not valid JSON", 4},
        {"wrong format", "{\"format\": \"x\"}", "format", 0},
        {"wrong version", "{\"format\": \"tether-cave-template\", \"version\": 2}", "version", 0},
        {"short column", head + "\"width\": 2, \"height\": 2, \"columns\": [\"11\", \"1\"]}", "column 1", 0},
        {"bad cell", head + "\"width\": 1, \"height\": 2, \"columns\": [\"1x\"]}", "'0' or '1'", 0},
        {"missing columns", head + "\"width\": 3, \"height\": 2, \"columns\": [\"11\"]}", "3 columns", 0},
        {"negative size", head + "\"width\": -1, \"height\": 2, \"columns\": []}", "width", 0},
        {"zero cell size", "{\"format\": \"tether-cave-template\", \"version\": 1, \"cellSize\": 0}", "cellSize", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TemplateLoad load = parseCaveTemplate(c.text, "caves/bad.json");
        ASSERT_FALSE(load.value);
        EXPECT_EQ(load.error->file, "caves/bad.json");
        EXPECT_NE(load.error->message.find(c.cause), std::string::npos) << load.error->message;
        EXPECT_EQ(load.error->line, c.line);
    }
    EXPECT_TRUE(loadCaveTemplate("/nonexistent/cave.json").error);
}

} // namespace
