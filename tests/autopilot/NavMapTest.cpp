// The autopilot's map on real caves: what the route search settles are the cheapest ways to the
// target over the map's own steps, whether it floods the whole cave or stops beyond the ship;
// and a straight line is clear exactly when room() says so at each of its points.
#include "autopilot/NavMap.h"
#include "GameFixture.h"
#include "autopilot/WayToGoal.h"
#include "state/Planet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <queue>
#include <random>
#include <utility>
#include <vector>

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

// The field as a plain Dijkstra makes it, for comparing bit for bit: every sample's penalty
// summed enemy by enemy and zone by zone, a binary heap that floods every sample it can reach,
// and then the margin beyond the ship: the samples up to it keep their cost, every other one
// keeps the cheapest step onto it from those (or its start of the way).
DistanceField plainField(const NavMap& map, autopilot::Vec2 target, float minRoom,
                         const std::vector<autopilot::Vec2>& avoid, autopilot::Vec2 from, float seedRadius,
                         const std::vector<autopilot::Zone>& zones) {
    const int32_t columns = map.columns(), rows = map.rows();
    const size_t n = size_t(columns) * size_t(rows);
    auto dist = [](autopilot::Vec2 a, autopilot::Vec2 b) {
        const float dx = a.x - b.x, dy = a.y - b.y;
        return std::sqrt(dx * dx + dy * dy);
    };
    DistanceField f;
    f.target = target;
    std::vector<float> seed(n, kInf);
    for (float radius : {seedRadius, seedRadius + 5, seedRadius + 11}) {
        bool any = false;
        int32_t ci, cj;
        map.cellOf(target, ci, cj);
        const int32_t r = int32_t(std::ceil(radius / NavMap::kStep));
        for (int32_t j = std::max(0, cj - r); j <= std::min(rows - 1, cj + r); ++j)
            for (int32_t i = std::max(0, ci - r); i <= std::min(columns - 1, ci + r); ++i) {
                const autopilot::Vec2 p = map.position(i, j);
                const float d = dist(p, target);
                if (d > radius || map.sampleRoom(map.index(i, j)) < 1.6f) continue;
                const float t = d > 2.5f ? 2.5f / d : 1.0f;
                if (!map.clearLine(p, {target.x + (p.x - target.x) * t, target.y + (p.y - target.y) * t}, 1.2f))
                    continue;
                seed[size_t(map.index(i, j))] = d;
                any = true;
            }
        if (any) break;
    }
    std::vector<float> penalty(n, 0.0f);
    for (autopilot::Vec2 e : avoid) {
        int32_t ci, cj;
        map.cellOf(e, ci, cj);
        const int32_t r = 9; // the enemy's 18 units
        for (int32_t j = std::max(0, cj - r); j <= std::min(rows - 1, cj + r); ++j)
            for (int32_t i = std::max(0, ci - r); i <= std::min(columns - 1, ci + r); ++i) {
                const float d = dist(map.position(i, j), e);
                if (d < 18) penalty[size_t(map.index(i, j))] += NavMap::kStep * 4 * (1 - d / 18);
            }
    }
    for (const autopilot::Zone& z : zones) {
        const float reach = z.lethal ? 4.5f : 3.5f;
        const bool box = z.half.x > 0 || z.half.y > 0;
        int32_t ci, cj;
        map.cellOf(z.centre, ci, cj);
        const int32_t r =
            int32_t(std::ceil(((box ? std::hypot(z.half.x, z.half.y) : z.radius) + reach) / NavMap::kStep));
        for (int32_t j = std::max(0, cj - r); j <= std::min(rows - 1, cj + r); ++j)
            for (int32_t i = std::max(0, ci - r); i <= std::min(columns - 1, ci + r); ++i) {
                const autopilot::Vec2 p = map.position(i, j);
                const float dx = p.x - z.centre.x, dy = p.y - z.centre.y;
                const bool inside = box ? std::fabs(dx * z.axis.x + dy * z.axis.y) <= z.half.x + reach &&
                                              std::fabs(-dx * z.axis.y + dy * z.axis.x) <= z.half.y + reach
                                        : dx * dx + dy * dy <= (z.radius + reach) * (z.radius + reach);
                if (!inside) continue;
                penalty[size_t(map.index(i, j))] += NavMap::kStep * (z.lethal ? 120 : 30);
                if (f.hurts.empty()) f.hurts.assign(n, 0);
                f.hurts[size_t(map.index(i, j))] = 1;
            }
    }
    // The step from a sample onto each of its neighbours.
    auto steps = [&](int32_t k, const std::function<void(int32_t, float)>& onto) {
        const int32_t i = k % columns, j = k / columns;
        for (int32_t dj = -1; dj <= 1; ++dj)
            for (int32_t di = -1; di <= 1; ++di) {
                const int32_t ni = i + di, nj = j + dj;
                if ((di == 0 && dj == 0) || ni < 0 || nj < 0 || ni >= columns || nj >= rows) continue;
                const int32_t nk = map.index(ni, nj);
                const float w = map.sampleRoom(nk) < minRoom ? kInf : map.stepCost(nk, di != 0 && dj != 0);
                onto(nk, w + penalty[size_t(nk)]);
            }
    };
    std::vector<float> d = seed;
    std::priority_queue<std::pair<float, int32_t>, std::vector<std::pair<float, int32_t>>, std::greater<>> open;
    for (size_t k = 0; k < n; ++k)
        if (std::isfinite(seed[k])) open.push({seed[k], int32_t(k)});
    while (!open.empty()) {
        const auto [c, k] = open.top();
        open.pop();
        if (c != d[size_t(k)]) continue;
        steps(k, [&](int32_t nk, float w) {
            if (c + w < d[size_t(nk)]) open.push({d[size_t(nk)] = c + w, nk});
        });
    }
    float nearest = kInf;
    int32_t fi, fj;
    map.cellOf(from, fi, fj);
    for (int32_t j = std::max(0, fj - 2); j <= std::min(rows - 1, fj + 2); ++j)
        for (int32_t i = std::max(0, fi - 2); i <= std::min(columns - 1, fi + 2); ++i)
            nearest = std::min(nearest, d[size_t(map.index(i, j))]);
    const float limit = nearest + 60;
    f.cost = seed;
    for (size_t k = 0; k < n; ++k) {
        if (!(d[k] <= limit)) continue;
        f.cost[k] = d[k];
        steps(int32_t(k), [&](int32_t nk, float w) {
            if (!(d[size_t(nk)] <= limit)) f.cost[size_t(nk)] = std::min(f.cost[size_t(nk)], d[k] + w);
        });
    }
    return f;
}

class NavMapSearch : public GameFixture {
protected:
    void loadLevel(Planet planet, int level) {
        run("load Menu");
        *planetDef(planet).lvlSelected = std::to_string(level);
        run(std::string("load ") + playScene(planet));
    }
    autopilot::Vec2 at(const char* tag) {
        const Object* o = rt->findWithTag(tag);
        EXPECT_NE(o, nullptr) << tag;
        return o ? autopilot::Vec2{o->position().x, o->position().y} : autopilot::Vec2{};
    }
};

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

// Every field the map makes, one after another on the same map and into the same field as the
// pilot makes them, is the plain search's bit for bit: with and without enemies and zones that
// hurt, at every room the pilot asks for, from ships near and far, with the whole cave flooded,
// and the same search again from a ship that moved on or back.
TEST_F(NavMapSearch, EveryFieldIsThePlainSearchBitForBit) {
    std::mt19937 random(28);
    for (Planet planet : {Planet::Dark, Planet::Water, Planet::Wind}) {
        SCOPED_TRACE(planetName(planet));
        loadLevel(planet, 27);
        const NavMap map(autopilot::sceneWalls(*rt));
        ASSERT_FALSE(map.empty());
        std::vector<autopilot::Vec2> enemies;
        for (Object* o : rt->objectsInOrder())
            if (!o->parent() && o->name().starts_with("Enemy")) enemies.push_back({o->position().x, o->position().y});
        ASSERT_FALSE(enemies.empty());
        const autopilot::Vec2 ship = at("Player"), ball = at("Bola"), goal = at("Goal_Area");
        // Zones spread over open cave, one that kills in a blink among them.
        std::vector<autopilot::Zone> zones;
        const autopilot::Vec2 low = map.position(0, 0), high = map.position(map.columns() - 1, map.rows() - 1);
        std::uniform_real_distribution<float> x(low.x, high.x), y(low.y, high.y), unit(0, 1);
        while (zones.size() < 6) {
            autopilot::Zone z;
            z.centre = {x(random), y(random)};
            if (map.room(z.centre) < 4) continue;
            if (zones.size() % 2) z.radius = 1 + 3 * unit(random);
            else {
                const float a = 6.3f * unit(random);
                z.axis = {std::cos(a), std::sin(a)};
                z.half = {1 + 8 * unit(random), 0.5f + unit(random)};
            }
            z.lethal = zones.empty();
            zones.push_back(z);
        }
        // A ship a little way along the line to its target, and one beyond it.
        auto along = [](autopilot::Vec2 a, autopilot::Vec2 b, float t) {
            return autopilot::Vec2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        };
        const autopilot::Vec2 nowhere{1e9f, 1e9f};
        struct Case {
            autopilot::Vec2 target;
            float room;
            bool enemies, zones;
            autopilot::Vec2 from;
            float seeds;
        } cases[] = {
            {ball, 3.6f, true, true, ship, 5},
            {ball, 3.6f, true, true, along(ship, ball, 0.3f), 5}, // the same search, the ship on its way
            {ball, 3.6f, true, true, along(ship, ball, 0.6f), 5},
            {ball, 3.6f, true, true, ship, 5}, // and back where it was
            {ball, 2.6f, true, true, ship, 5},
            {goal, 5.0f, true, false, ball, 14},
            {goal, 5.0f, true, false, along(ball, goal, 0.5f), 14},
            {goal, 4.0f, false, true, ball, 5},
            {goal, 3.6f, false, false, ship, 14},
            {ship, 3.6f, false, false, nowhere, 5},
            {ball, 3.6f, true, true, nowhere, 5},
        };
        DistanceField f;
        for (const Case& c : cases) {
            SCOPED_TRACE("case " + std::to_string(&c - cases));
            const std::vector<autopilot::Vec2> avoid = c.enemies ? enemies : std::vector<autopilot::Vec2>{};
            const std::vector<autopilot::Zone> hurt = c.zones ? zones : std::vector<autopilot::Zone>{};
            map.field(f, c.target, c.room, avoid, c.from, c.seeds, hurt);
            const DistanceField plain = plainField(map, c.target, c.room, avoid, c.from, c.seeds, hurt);
            ASSERT_EQ(f.cost.size(), plain.cost.size());
            int differing = 0;
            for (size_t k = 0; k < f.cost.size(); ++k)
                if (std::memcmp(&f.cost[k], &plain.cost[k], sizeof(float)) != 0 && ++differing <= 3)
                    ADD_FAILURE() << "sample " << k << ": " << f.cost[k] << ", plainly " << plain.cost[k];
            EXPECT_EQ(differing, 0);
            EXPECT_EQ(f.hurts, plain.hurts);
            // A field of its own comes out the same.
            const DistanceField fresh = map.field(c.target, c.room, avoid, c.from, c.seeds, hurt);
            EXPECT_EQ(std::memcmp(fresh.cost.data(), plain.cost.data(), f.cost.size() * sizeof(float)), 0);
            EXPECT_GT(std::count_if(f.cost.begin(), f.cost.end(), [](float c) { return std::isfinite(c); }), 500);
        }
    }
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
