#include "autopilot/WayToGoal.h"

#include "platform/Physics.h"

#include <cmath>

namespace tether::autopilot {

std::vector<cave::Segment> sceneWalls(Runtime& rt) {
    std::vector<cave::Segment> walls;
    for (Object* o : rt.allObjects()) {
        if (!o->activeInHierarchy()) continue;
        const std::vector<Collider*> colliders = o->getAll<Collider>();
        if (colliders.empty()) continue;
        const Vec3 origin = o->position();
        const Quat turn = o->rotation();
        const Vec3 s = o->localScale();
        auto world = [&](tether::Vec2 p) {
            Vec3 w = turn.rotate(Vec3{p.x * s.x, p.y * s.y, 0});
            return cave::Vec2{origin.x + w.x, origin.y + w.y};
        };
        for (const Collider* c : colliders) {
            const ColliderDef& d = c->def();
            if (d.shape != ShapeType::Chain || d.isTrigger) continue;
            for (size_t k = 0; k + 1 < d.points.size(); ++k)
                walls.push_back({world(d.points[k]), world(d.points[k + 1])});
            if (d.loop && d.points.size() > 2) walls.push_back({world(d.points.back()), world(d.points.front())});
        }
    }
    return walls;
}

Vec2 WayToGoal::nextBend(Vec2 from, Vec2 goal) {
    Object* scene = rt_.findWithTag("PhaseController");
    if (!scene) return goal;
    if (scene != scene_.get()) {
        scene_ = scene;
        map_ = std::make_unique<NavMap>(sceneWalls(rt_));
        field_ = {};
    }
    if (map_->empty()) return goal;
    const float apart = std::hypot(goal.x - field_.target.x, goal.y - field_.target.y);
    if (!field_.valid() || apart > 1 || !std::isfinite(map_->costAt(field_, from))) {
        // The room the ship with its ball likes, then less where only a narrow way is left.
        for (float room : {3.6f, 2.6f}) {
            map_->field(field_, goal, room, {}, from, 14);
            if (std::isfinite(map_->costAt(field_, from))) break;
        }
    }
    if (!std::isfinite(map_->costAt(field_, from))) return goal; // no way known: as the crow flies
    Vec2 bend = goal;
    // A lookahead longer than any cave: the walk stops where the way leaves the line of sight.
    if (!map_->waypoint(field_, from, 1000, 1.5f, bend)) return goal;
    return bend;
}

} // namespace tether::autopilot
