// The autopilot's map on real caves: what the route search settles are the cheapest ways to the
// target over the map's own steps, whether it floods the whole cave or stops beyond the ship;
// and a straight line is clear exactly when room() says so at each of its points.
#include "autopilot/NavMap.h"
#include "GameFixture.h"
#include "autopilot/WayToGoal.h"
#include "state/Planet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace tether::test {
namespace {

using autopilot::DistanceField;
using autopilot::NavMap;
constexpr float kInf = std::numeric_limits<float>::infinity();

// The conditions of a shortest way, sample by sample: no step from a settled sample (cost up to
// `settledUpTo`) makes a sample with room cheaper than the field says, and every reached sample
// is one step from a settled neighbour or a start of the way (its straight distance to the
// target). Returns the number of samples that break them.
int brokenSamples(const NavMap& map, const DistanceField& f, float minRoom, float settledUpTo) {
    int broken = 0;
    for (int32_t j = 0; j < map.rows(); ++j)
        for (int32_t i = 0; i < map.columns(); ++i) {
            const int32_t k = map.index(i, j);
            const float cost = f.cost[size_t(k)];
            bool supported = false;
            for (int32_t dj = -1; dj <= 1; ++dj)
                for (int32_t di = -1; di <= 1; ++di) {
                    const int32_t ni = i + di, nj = j + dj;
                    if ((di == 0 && dj == 0) || ni < 0 || nj < 0 || ni >= map.columns() || nj >= map.rows()) continue;
                    const float from = f.cost[size_t(map.index(ni, nj))];
                    if (!(from <= settledUpTo) || map.sampleRoom(k) < minRoom) continue;
                    const float via = from + map.stepCost(k, di != 0 && dj != 0);
                    if (via < cost) ++broken;
                    if (via == cost) supported = true;
                }
            if (!std::isfinite(cost) || supported) continue;
            const autopilot::Vec2 p = map.position(i, j);
            const float dx = p.x - f.target.x, dy = p.y - f.target.y;
            if (cost != std::sqrt(dx * dx + dy * dy)) ++broken;
        }
    return broken;
}

class NavMapSearch : public GameFixture {};

TEST_F(NavMapSearch, SettlesTheCheapestWays) {
    struct Case {
        Planet planet;
        int level;
        float minRoom;
        bool toShip;    // from the goal to the ship instead of the other way
        bool wholeCave; // no ship to stop beyond
    } cases[] = {
        {Planet::Dark, 23, 3.6f, false, false},
        {Planet::Vulcan, 7, 2.6f, true, true},
        {Planet::Water, 19, 5.0f, false, false},
        {Planet::Light, 9, 3.6f, true, false},
    };
    int stoppedShort = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(planetName(c.planet)) + " " + std::to_string(c.level));
        run("load Menu");
        *planetDef(c.planet).lvlSelected = std::to_string(c.level);
        run(std::string("load ") + playScene(c.planet));
        const Object* ship = rt->findWithTag("Player");
        const Object* goal = rt->findWithTag("Goal_Area");
        ASSERT_TRUE(ship && goal);
        autopilot::Vec2 target{goal->position().x, goal->position().y};
        autopilot::Vec2 from{ship->position().x, ship->position().y};
        if (c.toShip) std::swap(target, from);
        const NavMap map(autopilot::sceneWalls(*rt));
        // A search with less room first, as the pilot's fallbacks make them: each room has its
        // own steps.
        (void)map.field(target, c.minRoom - 1.0f, {}, from);
        const DistanceField f = map.field(target, c.minRoom, {}, c.wholeCave ? autopilot::Vec2{1e9f, 1e9f} : from);
        ASSERT_TRUE(std::isfinite(map.costAt(f, from)));
        // The search settles up to a margin beyond the cheapest sample near the ship.
        float settledUpTo = kInf;
        int32_t fi, fj;
        if (!c.wholeCave && map.cellOf(from, fi, fj)) {
            float nearShip = kInf;
            for (int32_t j = fj - 2; j <= fj + 2; ++j)
                for (int32_t i = fi - 2; i <= fi + 2; ++i)
                    if (i >= 0 && j >= 0 && i < map.columns() && j < map.rows())
                        nearShip = std::min(nearShip, f.cost[size_t(map.index(i, j))]);
            settledUpTo = nearShip + 60;
        }
        int reached = 0, beyond = 0;
        for (float cost : f.cost) {
            reached += std::isfinite(cost);
            beyond += std::isfinite(cost) && cost > settledUpTo;
        }
        EXPECT_GT(reached, 500);
        stoppedShort += beyond > 0;
        EXPECT_EQ(brokenSamples(map, f, c.minRoom, settledUpTo), 0);
    }
    EXPECT_GE(stoppedShort, 2) << "no case where the search stops beyond the ship";
}

// clearLine, point by point as room() reads the map: every line through rock, along walls and
// down open passages gives the same answer, at every room the pilot asks for.
TEST_F(NavMapSearch, ClearLineIsRoomAtEachPoint) {
    std::mt19937 random(26);
    int clear = 0, blocked = 0;
    for (Planet planet : {Planet::Dark, Planet::Water, Planet::Wind}) {
        SCOPED_TRACE(planetName(planet));
        run("load Menu");
        *planetDef(planet).lvlSelected = "27";
        run(std::string("load ") + playScene(planet));
        const NavMap map(autopilot::sceneWalls(*rt));
        ASSERT_FALSE(map.empty());
        const autopilot::Vec2 low = map.position(0, 0), high = map.position(map.columns() - 1, map.rows() - 1);
        std::uniform_real_distribution<float> x(low.x - 3, high.x + 3), y(low.y - 3, high.y + 3), along(-30, 30);
        for (int n = 0; n < 4000; ++n) {
            const autopilot::Vec2 a{x(random), y(random)};
            const autopilot::Vec2 b{a.x + along(random), a.y + along(random)};
            for (float minRoom : {1.2f, 1.5f, 2.0f, 2.6f, 3.6f, 5.0f}) {
                const float d = std::hypot(a.x - b.x, a.y - b.y);
                const int points = std::max(1, int(std::ceil(d / (NavMap::kStep * 0.5f))));
                bool plain = true;
                for (int s = 0; s <= points && plain; ++s) {
                    const float t = float(s) / float(points);
                    plain = map.room({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}) >= minRoom;
                }
                ASSERT_EQ(map.clearLine(a, b, minRoom), plain)
                    << "(" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ") room " << minRoom;
                (plain ? clear : blocked)++;
            }
        }
    }
    EXPECT_GT(clear, 5000);
    EXPECT_GT(blocked, 5000);
}

// crossesHurt, point by point as cellOf() and the field's hurts read them: lines near and far
// from several small zones spread over a cave give the same answers.
TEST_F(NavMapSearch, CrossesHurtIsTheHurtsAtEachPoint) {
    run("load Menu");
    *planetDef(Planet::Water).lvlSelected = "27";
    run(std::string("load ") + playScene(Planet::Water));
    const NavMap map(autopilot::sceneWalls(*rt));
    ASSERT_FALSE(map.empty());
    const autopilot::Vec2 low = map.position(0, 0), high = map.position(map.columns() - 1, map.rows() - 1);
    std::mt19937 random(27);
    std::uniform_real_distribution<float> x(low.x, high.x), y(low.y, high.y), along(-30, 30), unit(0, 1);
    std::vector<autopilot::Zone> zones;
    for (int n = 0; n < 6; ++n) {
        autopilot::Zone z;
        z.centre = {x(random), y(random)};
        if (n % 2) z.radius = 1 + 3 * unit(random);
        else {
            const float a = 6.3f * unit(random);
            z.axis = {std::cos(a), std::sin(a)};
            z.half = {1 + 8 * unit(random), 0.5f + unit(random)};
        }
        z.lethal = n == 0;
        zones.push_back(z);
    }
    int32_t ci, cj;
    ASSERT_TRUE(map.cellOf({x(random), y(random)}, ci, cj));
    const DistanceField f = map.field(zones[1].centre, 2.6f, {}, map.position(ci, cj), 5, zones);
    ASSERT_FALSE(f.hurts.empty());
    int crossing = 0, clear = 0;
    for (int n = 0; n < 20000; ++n) {
        // Half the lines start near a zone.
        const autopilot::Vec2 at =
            n % 2 ? zones[size_t(n / 2) % zones.size()].centre : autopilot::Vec2{x(random), y(random)};
        const autopilot::Vec2 a{at.x + along(random) / 3, at.y + along(random) / 3};
        const autopilot::Vec2 b{a.x + along(random), a.y + along(random)};
        int32_t i, j;
        bool plain = false;
        if (!(map.cellOf(a, i, j) && f.hurts[size_t(map.index(i, j))])) {
            const int points = std::max(1, int(std::ceil(std::hypot(a.x - b.x, a.y - b.y) / (NavMap::kStep * 0.5f))));
            for (int s = 1; s <= points && !plain; ++s) {
                const float t = float(s) / float(points);
                plain = map.cellOf({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, i, j) &&
                        f.hurts[size_t(map.index(i, j))];
            }
        }
        ASSERT_EQ(map.crossesHurt(f, a, b), plain)
            << "(" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ")";
        (plain ? crossing : clear)++;
    }
    EXPECT_GT(crossing, 1000);
    EXPECT_GT(clear, 1000);
}

} // namespace
} // namespace tether::test
