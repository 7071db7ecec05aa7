// The level check: does every place a level layout uses stand in open cave with room for what
// stands there, and can the ship, carrying the ball, reach all of them from the start? Works on
// any planet's layouts; a layout-design tool can call checkLevel on a cave it has instantiated.
#pragma once

#include "CaveClearance.h"
#include "level/LevelLayout.h"

#include <string>
#include <vector>

namespace tether {
class Object;
}

namespace tether::levelcheck {

/// Room (world units of clearance) around the centre of each kind of object: the circle that
/// holds its collider or sprite.
inline constexpr float kShipRoom = 3.3f;   // the largest ship, 4.6 x 5.6
inline constexpr float kBallRoom = 1.5f;   // ball radius
inline constexpr float kCoinRoom = 2.2f;   // 3 x 3 coin
inline constexpr float kHealRoom = 2.5f;   // 3.5 x 3.5 heart
inline constexpr float kShieldRoom = 2.9f; // 4 x 4 shield pickup
inline constexpr float kEnemyRoom = 3.6f;  // 5 x 5 turret
inline constexpr float kGoalRoom = 7.1f;   // 10 x 10 goal box
/// The ship with the ball on its spring at rest, lying across a passage, spans nose to ball:
/// half the ship (2.5) + anchor (1.25) + spring (6.5) + ball (1.5) = 11.75; half of it, rounded
/// up, is the room the pair needs along the way.
inline constexpr float kTravelRoom = 6.0f;

struct LevelPoint {
    std::string what; ///< "start", "enemy 3", "goal list 2" ...
    Position at;
    float room = 0;
};

/// Every position of a layout with the room its object needs, in layout order.
std::vector<LevelPoint> levelPoints(const LevelLayout& l);

/// The cave instance's edge colliders in world coordinates (after its turn).
std::vector<cave::Segment> worldWalls(const Object& cave);

struct LevelResult {
    int points = 0;
    float minClearance = 0; ///< smallest clearance over the level's points
    bool allReachable = false;
    std::vector<std::string> problems; ///< one line per point that fails, naming it
};

/// Checks a level's points against the walls of its cave, in world coordinates.
LevelResult checkLevel(const std::vector<cave::Segment>& walls, const LevelLayout& l);

} // namespace tether::levelcheck
