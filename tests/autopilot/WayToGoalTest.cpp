// The goal arrow's way: on levels where rock stands between the start and the goal, the point
// it looks at is in plain sight of the ship, and going from bend to bend gets to the goal.
#include "autopilot/WayToGoal.h"
#include "GameFixture.h"
#include "state/Planet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tether::test {
namespace {

class WayToGoal : public GameFixture {};

TEST_F(WayToGoal, FollowsThePassagesWhereRockStandsBetween) {
    struct Case {
        Planet planet;
        int level;
    } cases[] = {{Planet::Dark, 23}, {Planet::Vulcan, 7}, {Planet::Water, 19}, {Planet::Light, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(planetName(c.planet)) + " " + std::to_string(c.level));
        run("load Menu");
        *planetDef(c.planet).lvlSelected = std::to_string(c.level);
        run(std::string("load ") + playScene(c.planet));
        const Object* ship = rt->findWithTag("Player");
        const Object* goal = rt->findWithTag("Goal_Area");
        ASSERT_TRUE(ship && goal);
        const autopilot::Vec2 to{goal->position().x, goal->position().y};
        autopilot::Vec2 at{ship->position().x, ship->position().y};
        const autopilot::NavMap map(autopilot::sceneWalls(*rt));
        ASSERT_FALSE(map.clearLine(at, to, 0.5f)) << "the straight line to the goal is open: no case for the way";
        autopilot::WayToGoal way(*rt);
        int bends = 0;
        for (; bends < 40 && std::hypot(at.x - to.x, at.y - to.y) > 6; ++bends) {
            const autopilot::Vec2 next = way.nextBend(at, to);
            ASSERT_TRUE(map.clearLine(at, next, 0.5f))
                << "bend " << bends << " at (" << at.x << ", " << at.y << ") looks through rock at (" << next.x << ", "
                << next.y << ")";
            ASSERT_GT(std::hypot(next.x - at.x, next.y - at.y), 0.5f) << "the way stops at bend " << bends;
            at = next;
        }
        EXPECT_LE(std::hypot(at.x - to.x, at.y - to.y), 6) << "the bends do not lead to the goal";
        EXPECT_GE(bends, 2);
    }
}

} // namespace
} // namespace tether::test
