#include "CaveMesh.h"
#include "CaveTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace cave;
using cavetest::gridFromRows;

namespace {

// A 2 x 2 grid is one square; corners by bit: 8 top-left (0, 1), 4 top-right (1, 1),
// 2 bottom-right (1, 0), 1 bottom-left (0, 0).
Grid oneSquare(int configuration) {
    Grid map(2, 2, 0);
    map.at(0, 1) = (configuration & 8) ? 1 : 0;
    map.at(1, 1) = (configuration & 4) ? 1 : 0;
    map.at(1, 0) = (configuration & 2) ? 1 : 0;
    map.at(0, 0) = (configuration & 1) ? 1 : 0;
    return map;
}

float signedArea(const MeshData& mesh, std::size_t t) {
    const Vec3& a = mesh.vertices[static_cast<std::size_t>(mesh.triangles[3 * t])];
    const Vec3& b = mesh.vertices[static_cast<std::size_t>(mesh.triangles[3 * t + 1])];
    const Vec3& c = mesh.vertices[static_cast<std::size_t>(mesh.triangles[3 * t + 2])];
    return ((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z)) / 2;
}

TEST(CaveMesh, EachOfTheSixteenCasesGivesItsFanClockwise) {
    // Points per case; a fan of n points makes n - 2 triangles.
    const int points[16] = {0, 3, 3, 4, 3, 6, 4, 5, 3, 4, 6, 5, 4, 5, 5, 4};
    // Wall area of the square (side 1) each case covers.
    const float area[16] = {0,      0.125f, 0.125f, 0.5f,   0.125f, 0.75f,  0.5f,   0.875f,
                            0.125f, 0.5f,   0.75f,  0.875f, 0.5f,   0.875f, 0.875f, 1.0f};
    for (int configuration = 0; configuration < 16; ++configuration) {
        SCOPED_TRACE(configuration);
        const CaveMesh mesh = buildCaveMesh(oneSquare(configuration), 1.0f, true);
        EXPECT_EQ(mesh.cave.vertices.size(), static_cast<std::size_t>(points[configuration]));
        const std::size_t triangles = mesh.cave.triangles.size() / 3;
        EXPECT_EQ(triangles, static_cast<std::size_t>(std::max(0, points[configuration] - 2)));
        float total = 0;
        for (std::size_t t = 0; t < triangles; ++t) {
            const float a = signedArea(mesh.cave, t);
            EXPECT_LT(a, 0) << "triangle " << t << " is not clockwise";
            total -= a;
        }
        EXPECT_FLOAT_EQ(total, area[configuration]);
        // A lone square's vertices all lie on its rim (or, for 15, are corners of solid wall).
        EXPECT_EQ(mesh.checkedVertexCount, points[configuration]);
        EXPECT_EQ(mesh.outlines.size(), (configuration == 0 || configuration == 15) ? 0u : 1u);
    }
}

TEST(CaveMesh, NoWallGivesNothingAndAllWallGivesNoOutline) {
    const CaveMesh open = buildCaveMesh(Grid(5, 4, 0), 1.0f, true);
    EXPECT_TRUE(open.cave.vertices.empty());
    EXPECT_TRUE(open.cave.triangles.empty());
    EXPECT_TRUE(open.outlines.empty());
    EXPECT_TRUE(open.edgeColliders.empty());

    const CaveMesh walls = buildCaveMesh(Grid(5, 4, 1), 1.0f, true);
    EXPECT_EQ(walls.cave.vertices.size(), 20u);
    EXPECT_EQ(walls.cave.triangles.size() / 3, 2u * 4 * 3);
    EXPECT_EQ(walls.checkedVertexCount, 20);
    EXPECT_TRUE(walls.outlines.empty());
    EXPECT_TRUE(walls.edgeColliders.empty());
}

TEST(CaveMesh, ASingleWallCellMakesADiamondOfSharedVertices) {
    const Grid map = gridFromRows({"...", ".#.", "..."});
    MeshGenerator generator;
    generator.GenerateMesh(map, 1.0f);
    // Squares (0,0), (0,1), (1,0), (1,1) meet the wall as their TR, BR, TL and BL corner.
    EXPECT_EQ(generator.squareGrid.square(0, 0).configuration, 4);
    EXPECT_EQ(generator.squareGrid.square(0, 1).configuration, 2);
    EXPECT_EQ(generator.squareGrid.square(1, 0).configuration, 8);
    EXPECT_EQ(generator.squareGrid.square(1, 1).configuration, 1);
    ASSERT_EQ(generator.vertices.size(), 5u);
    // Indices in the order squares and their points first meet the nodes: case 4 gives the wall
    // cell, its centreRight and centreTop; case 2 adds the midpoint above the wall, case 8 the
    // one to its right.
    const std::vector<Vec3> expected = {{0, 0, 0}, {0, 0, -0.5f}, {-0.5f, 0, 0}, {0, 0, 0.5f}, {0.5f, 0, 0}};
    EXPECT_EQ(generator.vertices, expected);
    EXPECT_EQ(generator.triangles, (std::vector<int32_t>{0, 1, 2, 0, 2, 3, 0, 4, 1, 3, 4, 0}));
    // One outline around the four midpoints, closed on its first vertex; the centre is inside.
    ASSERT_EQ(generator.outlines.size(), 1u);
    const auto& outline = generator.outlines[0];
    ASSERT_EQ(outline.size(), 5u);
    EXPECT_EQ(outline.front(), outline.back());
    EXPECT_EQ(std::set<int32_t>(outline.begin(), outline.end()), (std::set<int32_t>{1, 2, 3, 4}));
    ASSERT_EQ(generator.edgeColliders.size(), 1u);
    EXPECT_EQ(generator.edgeColliders[0].front(), generator.edgeColliders[0].back());
}

TEST(CaveMesh, TextureCoordinatesSpanTheColumnsOnBothAxes) {
    // 3 columns: half = 1, nodes at x = -1, 0, 1. 7 rows run past that and are clamped.
    const CaveMesh mesh = buildCaveMesh(Grid(3, 7, 1), 1.0f, true);
    for (std::size_t i = 0; i < mesh.cave.vertices.size(); ++i) {
        const Vec3& v = mesh.cave.vertices[i];
        const Vec2& uv = mesh.cave.uv[i];
        EXPECT_FLOAT_EQ(uv.x, (v.x + 1) * 5);
        EXPECT_FLOAT_EQ(uv.y, std::clamp((v.z + 1) * 5, 0.0f, 10.0f));
    }
    EXPECT_EQ(mesh.cave.uv.size(), mesh.cave.vertices.size());
}

// A bordered cave: a frame of wall, one open hall, and a wall pillar inside it.
Grid hallWithPillar() {
    Grid map(16, 14, 1);
    for (int x = 3; x < 13; ++x)
        for (int y = 3; y < 11; ++y) map.at(x, y) = 0;
    map.at(7, 6) = map.at(8, 6) = map.at(7, 7) = 1;
    return map;
}

TEST(CaveOutlines, EveryOpenRimAndIslandIsOneClosedLoop) {
    for (bool is2D : {true, false}) {
        SCOPED_TRACE(is2D ? "2-D" : "wall mode");
        MeshGenerator generator;
        generator.is2D = is2D;
        generator.GenerateMesh(hallWithPillar(), 1.0f);
        ASSERT_EQ(generator.outlines.size(), 2u); // the hall's rim and the pillar
        std::size_t segments = 0;
        std::set<int32_t> seen;
        for (const auto& outline : generator.outlines) {
            EXPECT_GE(outline.size(), 4u);
            EXPECT_EQ(outline.front(), outline.back());
            for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
                EXPECT_TRUE(seen.insert(outline[i]).second) << "vertex on two outlines";
                EXPECT_TRUE(generator.isOutlineEdge(outline[i], outline[i + 1]));
            }
            segments += outline.size() - 1;
        }
        // The grid's outer rim lies inside all-wall squares and is never traced.
        for (int32_t v : seen) {
            const Vec3& p = generator.vertices[static_cast<std::size_t>(v)];
            EXPECT_LT(std::abs(p.x), 7.0f);
            EXPECT_LT(std::abs(p.z), 6.0f);
        }
        if (is2D) {
            ASSERT_EQ(generator.edgeColliders.size(), 2u);
            for (std::size_t i = 0; i < 2; ++i) {
                ASSERT_EQ(generator.edgeColliders[i].size(), generator.outlines[i].size());
                const Vec3& p = generator.vertices[static_cast<std::size_t>(generator.outlines[i][1])];
                EXPECT_EQ(generator.edgeColliders[i][1], (Vec2{p.x, p.z}));
            }
            EXPECT_TRUE(generator.wallVertices.empty());
        } else {
            EXPECT_EQ(generator.wallVertices.size(), 4 * segments);
            EXPECT_EQ(generator.wallTriangles.size(), 3 * 2 * segments);
            EXPECT_TRUE(generator.edgeColliders.empty());
            // The first segment hangs 5 below its two outline vertices.
            const Vec3& a = generator.vertices[static_cast<std::size_t>(generator.outlines[0][0])];
            EXPECT_EQ(generator.wallVertices[2], (Vec3{a.x, a.y - 5, a.z}));
            EXPECT_EQ(std::vector<int32_t>(generator.wallTriangles.begin(), generator.wallTriangles.begin() + 6),
                      (std::vector<int32_t>{0, 2, 3, 3, 1, 0}));
        }
    }
}

TEST(CaveOutlines, ASecondGenerationReplacesTheFirstOnesData) {
    MeshGenerator generator;
    generator.GenerateMesh(hallWithPillar(), 1.0f);
    ASSERT_EQ(generator.edgeColliders.size(), 2u);
    Grid plain(16, 14, 1);
    for (int x = 3; x < 13; ++x)
        for (int y = 3; y < 11; ++y) plain.at(x, y) = 0;
    generator.GenerateMesh(plain, 1.0f);
    EXPECT_EQ(generator.outlines.size(), 1u);
    EXPECT_EQ(generator.edgeColliders.size(), generator.outlines.size());
    EXPECT_EQ(generator.checkedVertexCount,
              static_cast<int32_t>(std::count(generator.checkedVertices.begin(), generator.checkedVertices.end(), 1)));
}

TEST(CaveMesh, SquareSizeScalesAroundTheCentre) {
    const CaveMesh mesh = buildCaveMesh(gridFromRows({"..", "#."}), 2.5f, true);
    // Case 8 on a 2 x 2 grid of 2.5-unit squares: TL at (-1.25, 1.25), cT, cL.
    ASSERT_EQ(mesh.cave.vertices.size(), 3u);
    EXPECT_EQ(mesh.cave.vertices[0], (Vec3{-1.25f, 0, 1.25f}));
    EXPECT_EQ(mesh.cave.vertices[1], (Vec3{0.0f, 0, 1.25f}));
    EXPECT_EQ(mesh.cave.vertices[2], (Vec3{-1.25f, 0, 0.0f}));
}

} // namespace
