// The way to the goal through the cave, for the goal arrow: the cave's walls on the autopilot's
// clearance grid, a distance field from the goal through passages with room for the ship and
// its ball, and the next bend of that way as seen from the ship. A player who has learnt the
// cave looks that way, not through the rock at the goal.
#pragma once

#include "autopilot/NavMap.h"
#include "platform/Runtime.h"

#include <memory>

namespace tether::autopilot {

/// Every solid chain collider of the scene (the cave's walls), in world coordinates.
std::vector<cave::Segment> sceneWalls(Runtime& rt);

class WayToGoal {
public:
    explicit WayToGoal(Runtime& rt) : rt_(rt) {}
    Runtime& runtime() const { return rt_; }

    /// The point to look at from `from` on the way to `goal`: the farthest point of the way
    /// that a straight line from `from` reaches through open cave (the way's next bend), or
    /// `goal` itself when it is in plain sight or the scene has no cave to find a way in.
    Vec2 nextBend(Vec2 from, Vec2 goal);

private:
    Runtime& rt_;
    Ref<Object> scene_; // the play scene's controller whose cave the map holds
    std::unique_ptr<NavMap> map_;
    DistanceField field_;
};

} // namespace tether::autopilot
