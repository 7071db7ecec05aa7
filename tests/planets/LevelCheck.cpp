#include "LevelCheck.h"

#include "platform/Object.h"
#include "platform/Physics.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace tether::levelcheck {

std::vector<LevelPoint> levelPoints(const LevelLayout& l) {
    std::vector<LevelPoint> out;
    // An object the level leaves where the scene put it is checked there, when the table says
    // where that is (resolvedLayout); otherwise it is not one of the level's places.
    if (l.start) out.push_back({"start", *l.start, kShipRoom});
    if (l.ball) out.push_back({"ball", *l.ball, kBallRoom});
    if (l.coinSpawn) out.push_back({"coin spawn", *l.coinSpawn, kCoinRoom});
    for (size_t i = 0; i < l.enemies.size(); ++i)
        if (l.enemies[i].at) out.push_back({"enemy " + std::to_string(i), *l.enemies[i].at, kEnemyRoom});
    if (l.ballRespawns)
        for (size_t i = 0; i < l.ballRespawns->size(); ++i)
            out.push_back({"ball respawn " + std::to_string(i), (*l.ballRespawns)[i], kBallRoom});
    if (l.goal) out.push_back({"goal", *l.goal, kGoalRoom});
    for (size_t i = 0; i < l.goalList.size(); ++i)
        out.push_back({"goal list " + std::to_string(i), l.goalList[i], kGoalRoom});
    for (size_t i = 0; i < l.healList.size(); ++i)
        out.push_back({"heal list " + std::to_string(i), l.healList[i], kHealRoom});
    for (size_t i = 0; i < l.coinList.size(); ++i)
        out.push_back({"coin list " + std::to_string(i), l.coinList[i], kCoinRoom});
    if (l.shieldList)
        for (size_t i = 0; i < l.shieldList->size(); ++i)
            out.push_back({"shield list " + std::to_string(i), (*l.shieldList)[i], kShieldRoom});
    return out;
}

std::vector<cave::Segment> worldWalls(const Object& cave) {
    std::vector<cave::Segment> walls;
    const Vec3 origin = cave.position();
    const Quat turn = cave.rotation();
    auto world = [&](Vec2 p) {
        Vec3 w = turn.rotate(Vec3{p.x, p.y, 0});
        return cave::Vec2{origin.x + w.x, origin.y + w.y};
    };
    for (const Collider* c : cave.getAll<Collider>()) {
        const ColliderDef& d = c->def();
        if (d.shape != ShapeType::Chain || d.isTrigger) continue;
        for (size_t k = 0; k + 1 < d.points.size(); ++k) walls.push_back({world(d.points[k]), world(d.points[k + 1])});
        if (d.loop && d.points.size() > 2) walls.push_back({world(d.points.back()), world(d.points.front())});
    }
    return walls;
}

namespace {
std::string where(const LevelPoint& p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s (%g, %g)", p.what.c_str(), p.at.x, p.at.y);
    return buf;
}
} // namespace

LevelResult checkLevel(const std::vector<cave::Segment>& walls, const LevelLayout& l) {
    LevelResult r;
    const std::vector<LevelPoint> points = levelPoints(l);
    r.points = int(points.size());
    r.minClearance = std::numeric_limits<float>::max();
    const cave::ClearanceMap map(walls, 1.0f, kTravelRoom + 2.0f);
    const Position from = l.start.value_or(Position{});
    const cave::Vec2 start{from.x, from.y};
    const cave::ClearanceMap::Reach reach = map.reachFrom(start, kTravelRoom);
    r.allReachable = true;
    for (const LevelPoint& p : points) {
        const cave::Vec2 at{p.at.x, p.at.y};
        const bool open = map.isOpen(at);
        const float room = open ? map.clearance(at) : 0.0f;
        r.minClearance = std::min(r.minClearance, room);
        if (!open) {
            r.problems.push_back(where(p) + " is inside rock");
        } else if (room < p.room) {
            char buf[80];
            std::snprintf(buf, sizeof buf, " has %.2f units of room, needs %.2f", room, p.room);
            r.problems.push_back(where(p) + buf);
        }
        if (!reach.reaches(at)) {
            r.allReachable = false;
            if (open)
                r.problems.push_back(where(p) + (reach.reachedCount() == 0
                                                     ? std::string(" cannot be reached: the start has no room to fly")
                                                     : std::string(" cannot be reached from the start with the ball")));
        }
    }
    return r;
}

} // namespace tether::levelcheck
