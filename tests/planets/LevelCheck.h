// The level check: does every place a level layout uses stand in open cave with room for what
// stands there, and can the ship, carrying the ball, reach all of them from the start? Works on
// any planet's layouts; a layout-design tool can call checkLevel on a cave it has instantiated.
#pragma once

#include "CaveClearance.h"
#include "level/LevelLayout.h"

#include <set>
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

/// What a standing hazard keeps the ship off: a box (half sizes, axis-aligned: the game never
/// turns it) or a disc, grown by the margin the ship needs to pass.
struct HazardReach {
    std::string what; ///< "gamma ray 0", "turning laser 3" ...
    Position at;
    Position half{}; ///< box half sizes; zero for a disc
    float radius = 0;
    bool covers(cave::Vec2 p) const;
};

/// The level's standing hazards that cannot be crossed alive (the beams): what they cover with
/// the ship's margin. Sweeps and pools, crossed at a small cost, turrets, their shots and the
/// things that move about are not among them.
std::vector<HazardReach> standingHazards(Planet planet, const LevelLayout& l);

/// The clearway rule: with every standing hazard's reach closed, the ship with the ball still
/// flies from the start to the ball and from there to every ball respawn and goal-list entry.
/// One line per place that the hazards cut off, naming the hazards that stand nearest it.
std::vector<std::string> clearwayProblems(const std::vector<cave::Segment>& walls, Planet planet, const LevelLayout& l);

/// Two levels of one cave are twins when their start, ball and goal, turned back into the
/// cave's own frame, are each within this distance of the other level's.
inline constexpr float kTwinDistance = 25.0f;
bool twins(const LevelLayout& a, const LevelLayout& b);

/// The levels a layout file keeps exactly as laid out: its "# fixed" line, level numbers and
/// ranges ("# fixed 1 2 4", "# fixed 1-30"), which tools/layoutgen reads too. A word that is no
/// level or range goes to `errors` as "FILE:LINE: ..." and fixes nothing.
std::set<int> fixedRows(const std::string& text, const std::string& file, std::vector<std::string>& errors);

} // namespace tether::levelcheck
