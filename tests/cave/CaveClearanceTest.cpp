#include "CaveClearance.h"
#include "CaveTemplate.h"
#include "CaveTestUtil.h"

#include <gtest/gtest.h>

#include <limits>

using namespace cave;

namespace {

// Two 40 x 40 rooms joined by a corridor 4 units wide, and a 4 x 4 pillar in the left room.
std::vector<Segment> dumbbell() {
    return segmentsOfChains({
        {{0, 0},
         {40, 0},
         {40, 18},
         {60, 18},
         {60, 0},
         {100, 0},
         {100, 40},
         {60, 40},
         {60, 22},
         {40, 22},
         {40, 40},
         {0, 40},
         {0, 0}},
        {{10, 10}, {14, 10}, {14, 14}, {10, 14}, {10, 10}},
    });
}

TEST(CaveClearance, OpenSpaceAndRoomFollowTheOutlines) {
    const ClearanceMap map(dumbbell());
    struct Case {
        Vec2 p;
        bool open;
        float room;
    } cases[] = {
        {{25, 25}, true, 15.0f}, // the ceiling and the corridor's wall, nearer than the pillar
        {{50, 20}, true, 2.0f},  // mid-corridor
        {{50, 10}, false, 8.0f}, // rock between the rooms
        {{12, 12}, false, 2.0f}, // inside the pillar
        {{-5, 5}, false, 5.0f},  // outside the cave
        {{80, 20}, true, 20.0f}, // centre of the right room
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y);
        EXPECT_EQ(map.isOpen(c.p), c.open);
        EXPECT_NEAR(map.clearance(c.p), c.room, 1e-4f);
    }
}

TEST(CaveClearance, ReachStopsAtPassagesNarrowerThanTheTravelRoom) {
    const ClearanceMap map(dumbbell(), 0.5f, 8.0f);
    struct Case {
        Vec2 start;
        float travel;
        Vec2 target;
        bool reached;
    } cases[] = {
        {{20, 30}, 1.5f, {80, 20}, true},  // fits through the 4-unit corridor
        {{20, 30}, 6.0f, {80, 20}, false}, // the ship with the ball does not
        {{20, 30}, 6.0f, {30, 5}, true},   // a nook of its own room, within its room's reach
        {{20, 30}, 6.0f, {12, 12}, false}, // inside the pillar
        {{50, 10}, 1.5f, {80, 20}, false}, // a start in rock reaches nothing
        {{50, 20}, 6.0f, {80, 20}, false}, // a start with no room to fly reaches nothing
        {{20, 30}, 0.2f, {80, 20}, false}, // below half a sample: refused, not guessed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.start.x << ", " << c.start.y << " travel " << c.travel << " to "
                                        << c.target.x << ", " << c.target.y);
        EXPECT_EQ(map.reachFrom(c.start, c.travel).reaches(c.target), c.reached);
    }
}

TEST(CaveClearance, BakingWithATravelRadiusLeavesEveryPointReachable) {
    // Fill 52 on these seeds leaves natural gaps narrower than the ship with the ball.
    const std::vector<TemplatePoint> points = {{-100, -70, 6}, {100, 70, 6}, {-100, 70, 6},
                                               {100, -70, 6},  {0, 0, 8},    {40, -20, 6}};
    int widened = 0;
    for (uint32_t seed = 0; seed < 6; ++seed) {
        SCOPED_TRACE(seed);
        BakeRequest request{.name = "test",
                            .seedFile = "seed.txt",
                            .width = 100,
                            .height = 79,
                            .fill = 52,
                            .cellSize = 2.5f,
                            .points = points,
                            .travelRadius = 5.0f};
        const BakeResult baked = bakeCaveTemplate(request, cavetest::randomSeeds(seed));
        ASSERT_TRUE(baked.value) << baked.error->text();
        widened += baked.widenings;
        const CaveMesh mesh = buildTemplateMesh(*baked.value);
        const ClearanceMap map(segmentsOfChains(mesh.edgeColliders), 1.0f, 8.0f);
        const ClearanceMap::Reach reach = map.reachFrom({points[0].x, points[0].y}, 5.0f);
        for (const TemplatePoint& p : points) EXPECT_TRUE(reach.reaches({p.x, p.y})) << p.x << ", " << p.y;
        EXPECT_FALSE(verifyCaveTemplate(*baked.value, "baked"));
    }
    EXPECT_GT(widened, 0) << "no seed needed a passage widened: the test shows nothing";
}

} // namespace

// The walls of a baked 100 x 79 cave, made from `seeds` random seeds.
static std::vector<Segment> bakedWalls(int seeds) {
    BakeRequest request{.name = "test",
                        .seedFile = "seed.txt",
                        .width = 100,
                        .height = 79,
                        .fill = 50,
                        .cellSize = 2.5f};
    const BakeResult baked = bakeCaveTemplate(request, cavetest::randomSeeds(seeds));
    if (!baked.value) return {};
    return segmentsOfChains(buildTemplateMesh(*baked.value, true).edgeColliders);
}

// The distance and the crossing count look only at the walls near a point: they must give
// exactly what all the walls give, everywhere (on bucket edges, on wall points, far outside).
TEST(CaveClearance, NearbyWallsGiveWhatAllTheWallsGive) {
    const std::vector<Segment> walls = bakedWalls(3);
    ASSERT_GT(walls.size(), 100u);
    const ClearanceMap map(walls, 2.0f);
    auto bruteDistance = [&](Vec2 p) {
        float best = std::numeric_limits<float>::max();
        for (const Segment& s : walls) best = std::min(best, distanceToSegment(p, s));
        return best;
    };
    auto bruteOpen = [&](Vec2 p) {
        int crossings = 0;
        for (const Segment& s : walls) {
            if ((s.a.y > p.y) == (s.b.y > p.y)) continue;
            if (s.a.x + (p.y - s.a.y) * (s.b.x - s.a.x) / (s.b.y - s.a.y) > p.x) ++crossings;
        }
        return crossings % 2 == 1;
    };
    std::vector<Vec2> points;
    uint32_t state = 12345;
    auto next = [&] { return state = state * 1664525u + 1013904223u; };
    for (int k = 0; k < 3000; ++k)
        points.push_back({float(int(next() % 8000)) / 10 - 400, float(int(next() % 8000)) / 10 - 400});
    for (size_t k = 0; k < walls.size(); k += 7) points.push_back(walls[k].a); // on the walls
    points.push_back({1e7f, -1e7f});
    for (Vec2 p : points) {
        EXPECT_EQ(map.clearance(p), bruteDistance(p)) << p.x << "," << p.y;
        EXPECT_EQ(map.isOpen(p), bruteOpen(p)) << p.x << "," << p.y;
    }
}

// Every sample of the grid, rock or room, is what all the walls give: the room is the nearest
// wall's distance up to the cap, and rock lies outside an odd number of crossings to the left.
TEST(CaveClearance, EverySampleIsWhatAllTheWallsGive) {
    const std::vector<Segment> walls = bakedWalls(5);
    ASSERT_GT(walls.size(), 100u);
    for (float step : {2.0f, 1.5f}) {
        const float cap = 12.0f;
        const ClearanceMap map(walls, step, cap);
        int rock = 0, capped = 0;
        for (int32_t j = 0; j < map.rows(); ++j)
            for (int32_t i = 0; i < map.columns(); ++i) {
                const Vec2 p = map.samplePosition(i, j);
                int left = 0;
                float nearest = cap;
                for (const Segment& s : walls) {
                    nearest = std::min(nearest, distanceToSegment(p, s));
                    if ((s.a.y > p.y) == (s.b.y > p.y)) continue;
                    left += s.a.x + (p.y - s.a.y) * (s.b.x - s.a.x) / (s.b.y - s.a.y) <= p.x;
                }
                const float expected = left % 2 == 0 ? 0.0f : nearest;
                ASSERT_EQ(map.sampleClearance(i, j), expected) << "step " << step << " at " << p.x << ", " << p.y;
                rock += expected == 0;
                capped += expected == cap;
            }
        EXPECT_GT(rock, 100);
        EXPECT_GT(capped, 10);
    }
}
