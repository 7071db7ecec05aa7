#include "app/Shapes.h"
#include "app/render/Batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

using namespace tether;
using namespace tether::app;

namespace {
float area(const std::vector<Vec2>& p, const std::vector<int>& tris) {
    float a = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vec2 A = p[size_t(tris[i])], B = p[size_t(tris[i + 1])], C = p[size_t(tris[i + 2])];
        a += std::fabs((B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x)) / 2;
    }
    return a;
}
float polygonArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return std::fabs(a) / 2;
}
} // namespace

TEST(Triangulate, CoversConcavePolygonsOfEitherWinding) {
    std::vector<Vec2> arrow = {{0, .5f}, {.5f, 0}, {.2f, 0}, {.2f, -.5f}, {-.2f, -.5f}, {-.2f, 0}, {-.5f, 0}};
    std::vector<Vec2> reversed(arrow.rbegin(), arrow.rend());
    for (const auto& poly : {arrow, reversed}) {
        std::vector<int> t = triangulate(poly);
        EXPECT_EQ(t.size(), 3 * (poly.size() - 2));
        EXPECT_NEAR(area(poly, t), polygonArea(poly), 1e-5);
    }
}

TEST(Triangulate, DegenerateInputGivesNoTrianglesOrAFanButReturns) {
    EXPECT_TRUE(triangulate({}).empty());
    EXPECT_TRUE(triangulate({{0, 0}, {1, 1}}).empty());
    std::vector<Vec2> line = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    EXPECT_NEAR(area(line, triangulate(line)), 0, 1e-6);
    std::vector<Vec2> bowtie = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    EXPECT_LE(triangulate(bowtie).size(), 6u);
}

namespace tether::app {
extern int probeShapeDraws; // ProbeShapes.cpp
}

TEST(ShapeLibrary, EveryNamedShapeFitsItsBoxAndIsWellFormed) {
    // Each theme's file registers its own shapes and nothing calls into it:
    // finding them all shows that no registration was lost at link time.
    for (const char* name :
         {"ship1",     "ship2",    "ship3",  "ship4",  "ship5",    "ship6",  "ball",       "goal",
          "coin",      "heart",    "shield", "turret", "shot",     "hazard", "star field", "ball_normal",
          "ball_moon", "ball_sun", "circle", "ring",   "triangle", "arrow",  "square"}) {
        const Shape* s = findShape(name);
        ASSERT_NE(s, nullptr) << name;
        ASSERT_FALSE(s->parts.empty()) << name;
        for (const ShapePart& p : s->parts) {
            ASSERT_EQ(p.triangles.size() % 3, 0u) << name;
            for (int i : p.triangles) ASSERT_TRUE(i >= 0 && size_t(i) < p.points.size()) << name;
            for (const auto& loop : p.outlines)
                for (int i : loop) ASSERT_TRUE(i >= 0 && size_t(i) < p.points.size()) << name;
            for (Vec2 q : p.points) {
                EXPECT_LE(std::fabs(q.x), 0.5f + 1e-4f) << name;
                EXPECT_LE(std::fabs(q.y), 0.5f + 1e-4f) << name;
            }
        }
    }
    EXPECT_EQ(findShape("no such shape"), nullptr);
}

// A round part small on screen is drawn with fewer sides: as few as keep its
// edge within a quarter of a pixel of the true circle, and all of them when it is large.
TEST(ShapeLibrary, RoundPartsTakeAsFewSidesAsTheirSizeOnScreenNeeds) {
    const Shape* circle = findShape("circle");
    ASSERT_TRUE(circle && circle->parts.size() == 1);
    const ShapePart& part = circle->parts[0];
    std::vector<int> versions{part.sides};
    for (const ShapePart& f : part.fewer) {
        ASSERT_LT(f.sides, versions.back());
        versions.push_back(f.sides);
        ASSERT_EQ(f.points.size(), size_t(f.sides));
        for (Vec2 q : f.points) EXPECT_NEAR(q.length(), 0.5f, 1e-5f);
    }
    ASSERT_GT(versions.size(), 3u);
    auto strays = [](float radius, int sides) { return radius * (1 - std::cos(app::detail::kPi / float(sides))); };
    app::detail::Batch batch(nullptr);
    batch.submit = false;
    int last = 0;
    for (float radius : {2.0f, 6.0f, 12.0f, 20.0f, 40.0f, 80.0f, 400.0f}) {
        batch.flush();
        batch.fillShape("circle", Affine::scale({2 * radius, -2 * radius}), Color::white());
        const int sides = batch.vertexCount() / 2; // a point on the circle and one on its soft edge each
        auto shown = std::find(versions.begin(), versions.end(), sides);
        ASSERT_NE(shown, versions.end()) << radius << " px";
        // Close enough to the circle, or the most sides there are; and the next version down would not be.
        EXPECT_TRUE(strays(radius, sides) <= 0.25f || sides == part.sides) << radius << " px";
        if (shown + 1 != versions.end()) {
            EXPECT_GT(strays(radius, *(shown + 1)), 0.25f) << radius << " px: more sides than needed";
        }
        EXPECT_GE(sides, last);
        last = sides;
    }
    EXPECT_EQ(last, part.sides);
}

TEST(ShapeLibrary, SixShipsPointUpAndLookDifferent) {
    std::set<std::string> outlines;
    for (int i = 1; i <= 6; ++i) {
        const Shape* s = findShape("ship" + std::to_string(i));
        ASSERT_NE(s, nullptr);
        // Forward is +y: the drawing reaches further up than down from its middle
        // or is at least as long as it is wide.
        float top = -1, bottom = 1, left = 1, right = -1;
        std::string sig;
        for (const ShapePart& p : s->parts) {
            for (Vec2 q : p.points) {
                top = std::max(top, q.y);
                bottom = std::min(bottom, q.y);
                left = std::min(left, q.x);
                right = std::max(right, q.x);
            }
            sig += std::to_string(p.points.size()) + ",";
        }
        EXPECT_GE(top, 0.4f) << i;
        EXPECT_NEAR(left, -right, 1e-4) << "ship" << i << " is not symmetric";
        outlines.insert(sig);
    }
    EXPECT_EQ(outlines.size(), 6u);
}

TEST(ShapeLibrary, AShapeFromAnotherFileIsFoundAndDrawnOnce) {
    const Shape* probe = findShape("test probe");
    ASSERT_NE(probe, nullptr);
    ASSERT_EQ(probe->parts.size(), 1u);
    EXPECT_EQ(probe->parts[0].points.size(), 6u); // a three-spiked star
    EXPECT_EQ(findShape("test probe"), probe) << "a drawing stays where it is";
    EXPECT_EQ(probeShapeDraws, 1);
    std::vector<std::string_view> names = shapeNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "test probe"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "ship1"), 1);
}

TEST(ShapeLibrary, ATakenNameKeepsItsFirstDrawing) {
    const Shape* ship = findShape("ship1");
    ASSERT_NE(ship, nullptr);
    EXPECT_FALSE(registerShape("ship1", [] { return Shape{}; }));
    EXPECT_FALSE(registerShape("no drawing", nullptr));
    EXPECT_EQ(findShape("ship1"), ship);
    EXPECT_FALSE(findShape("ship1")->parts.empty());
    EXPECT_EQ(findShape("no drawing"), nullptr);
}
